#pragma once

#include <QColor>

#include <initializer_list>

class CustomGroupBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// What the planning tools' windows share of their look.
namespace tools::look {

// The boxes' frame and header green as the tools show them from opening on.
inline const QColor OpenGreen { 0, 128, 0 };
void greenBoxes(std::initializer_list<CustomGroupBox*> boxes);

// An editable combo box holding the items, the first selected, without completion of typed text.
void fillList(QComboBox& combo, std::initializer_list<const char*> items);

// A result box: no frame; one that takes no Tab is reached by a click only.
void showAsResult(QLineEdit& field, bool takesTab = false);

// The buttons show 22 high whatever their layout says, their tops kept.
void buttonHeight(QPushButton& button);

} // namespace tools::look
