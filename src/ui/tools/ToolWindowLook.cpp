/*
 * Gives the planning tools' windows a common look through small helpers, each changing the
 * controls it is handed and keeping no state.
 */
#include "ui/tools/ToolWindowLook.h"

#include "ui/common/fields/CustomGroupBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tools::look {

void greenBoxes(std::initializer_list<CustomGroupBox*> boxes)
{
    for (CustomGroupBox* box : boxes) {
        box->BoxColour = OpenGreen;
        box->HeaderColour = OpenGreen;
        box->update();
    }
}

void fillList(QComboBox& combo, std::initializer_list<const char*> items)
{
    // Editable comes first: the completer belongs to the line edit this creates, and Qt gives an
    // editable box one by default.
    combo.setEditable(true);
    combo.setCompleter(nullptr);
    combo.setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : items)
        combo.addItem(QString::fromUtf8(item));
    combo.setCurrentIndex(0);
}

void showAsResult(QLineEdit& field, bool takesTab)
{
    field.setFrame(false);
    if (!takesTab)
        field.setFocusPolicy(Qt::ClickFocus);
}

void buttonHeight(QPushButton& button)
{
    button.resize(button.width(), 22);
}

} // namespace tools::look
