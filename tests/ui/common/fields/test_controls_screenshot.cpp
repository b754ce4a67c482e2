/*
 * Paints a sample option dialog into a picture and checks the fields' texts and a few of its
 * pixels. A table of rows drives the build: a row's factory makes the field, which is named,
 * placed and opened, and a second pass gives it its value. The dialog is shown and made active
 * before the focus is set, and the picture is taken last, so that it catches the age field in its
 * focused look.
 */
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/fields/ageTextField.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/dualTextField.h"
#include "ui/common/fields/generalTextField.h"
#include "ui/common/fields/perTextField.h"
#include "ui/common/tabs/CustomTabPanelTabs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// One line of the dialog. The name is also the stem of the label's object name, and the value is
// the raw text handed to SetValue().
struct FieldRow
{
    const char* name;
    const char* label;
    // A plain function pointer lets one table hold the makers of different field classes.
    EntryField* (*make)(QWidget*);
    const char* value;
};

// Returns the base type so that the instantiations share one signature. The parent owns the new
// field.
template <typename T> EntryField* makeField(QWidget* parent)
{
    return new T(parent);
}

} // namespace

// A dialog as the option windows build it: a tab strip over a group box that
// holds one field of each kind. The picture is written under the build folder
// for a person to look at.
TEST(ControlsScreenshot, DialogWithEveryFieldKindGroupBoxAndTabStrip)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Assumptions"));
    dialog.resize(420, 300);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);

    auto* strip = new CustomTabPanelTabs(&dialog);
    strip->setObjectName(QStringLiteral("tabInput"));
    strip->move(10, 10);
    // Set before Event_Open() is called below, since the strip gets its tabs through this
    // callback.
    strip->Open = [strip] {
        strip->appendTab(QStringLiteral("Client"));
        strip->appendTab(QStringLiteral("Spouse"));
        strip->appendTab(QStringLiteral("Other Assumptions"));
        strip->appendTab(QStringLiteral("Notes"), true);
        strip->setValue(0);
    };
    strip->Event_Open();
    // Changes the width but keeps the height the strip has once opened.
    strip->resize(400, strip->height());

    auto* box = new CustomGroupBox(&dialog);
    box->setGeometry(10, 50, 400, 235);
    box->Caption = QStringLiteral("Assumptions");
    box->Style = 1;
    box->HasHeader = true;
    box->HeaderFullWidth = true;
    box->Bold = true;
    box->TextColour = Qt::white;
    box->BoxColour = QColor(0x00, 0x80, 0x00);
    box->HeaderColour = QColor(0x00, 0x80, 0x00);

    const FieldRow rows[] = {
        { "txtJobIncome", "Annual job income", &makeField<dolTextField>, "1234567.6" },
        { "txtRetAge", "Retirement age", &makeField<ageTextField>, "7" },
        { "txtInflation", "Inflation", &makeField<perTextField>, "3.25" },
        { "txtBirthYear", "Year of birth", &makeField<generalTextField>, "1962" },
        { "txtMatch", "Company match (percent of pay)", &makeField<dualTextField>, "4.5" },
    };
    std::vector<EntryField*> fields;
    // Positions are relative to the box. The tops run 40, 76, 112, 148, 184, so the last row ends
    // at 208, inside the box's height of 235.
    int top = 40;
    for (const FieldRow& row : rows) {
        auto* label = new QLabel(QLatin1String(row.label), box);
        label->setObjectName(QLatin1String(row.name) + QLatin1String("Label"));
        label->setGeometry(12, top, 200, 24);
        EntryField* field = row.make(box);
        field->setObjectName(QLatin1String(row.name));
        field->setGeometry(230, top, 150, 24);
        field->Event_Open();
        fields.push_back(field);
        top += 36;
    }
    // Index 4 is the txtMatch row, made as a dualTextField; reordering the rows would make this
    // cast wrong. The mode is set before SetValue() because a change of mode alone does not
    // reformat the text.
    static_cast<dualTextField*>(fields[4])->SetDollars(false);
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetValue(QLatin1String(rows[i].value));

    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The age field holds the focus, so its focused look shows in the picture.
    fields[1]->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(fields[0]->text(), QStringLiteral("$1,234,568"));
    // SetValue() stores the padded text, so the zero stays in view even though this field has the
    // focus.
    EXPECT_EQ(fields[1]->text(), QStringLiteral("07"));
    // SetValue() shows a rate to one decimal here: 3.25 becomes 3.3.
    EXPECT_EQ(fields[2]->text(), QStringLiteral("3.3%"));
    EXPECT_EQ(fields[3]->text(), QStringLiteral("1962"));
    EXPECT_EQ(fields[4]->text(), QStringLiteral("4.5%"));
    EXPECT_EQ(strip->value(), 0);

    const QImage picture = dialog.grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/entry_controls.png");
    ASSERT_TRUE(picture.save(path)) << path.toStdString();

    // The group box's green header bar, right of its caption.
    const QPoint header = box->mapTo(&dialog, QPoint(380, box->headerGeometry().header.center().y()));
    // The point lies 20 pixels from the right end of the 400-wide box.
    EXPECT_EQ(QColor(picture.pixel(header)).rgb(), QColor(0x00, 0x80, 0x00).rgb());
    // The selected tab is light; an inactive tab is the flat grey tint.
    const CustomTab* selected = strip->tab(0);
    const CustomTab* inactive = strip->tab(2);
    const QPoint onSelected = strip->mapTo(&dialog, QPoint(selected->x() + selected->width() / 2, 4));
    const QPoint onInactive = strip->mapTo(&dialog, QPoint(inactive->x() + inactive->width() - 20, 4));
    // The bound is above the dialog's own ground, whose 0xEE is a lightness of 238, so a selected
    // tab left unpainted would fail.
    EXPECT_GT(QColor(picture.pixel(onSelected)).lightness(), 240);
    EXPECT_EQ(QColor(picture.pixel(onInactive)).rgb(), QColor(0xCC, 0xCC, 0xCC).rgb());
    // The focused field's yellow background.
    const QPoint inAge = fields[1]->mapTo(&dialog, QPoint(fields[1]->width() - 6, fields[1]->height() / 2));
    // Six pixels in from the right edge, which keeps the point off the frame line.
    EXPECT_EQ(QColor(picture.pixel(inAge)).rgb(), QColor(0xFF, 0xFF, 0xA6).rgb());
}
