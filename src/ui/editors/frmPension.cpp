/*
 * Sets how a pension is adjusted for the cost of living before and after it starts: not at all, by
 * the plan's inflation estimate, or by a custom percentage. The two phases share one set of code,
 * with phase 0 or 1 picking the controls and record columns from kPhases. Open() loads the choices
 * from the client's pension record, and m_customEdited notes per phase whether typed text still
 * awaits its range check. OK finishes the outstanding checks, stores both phases and only then
 * recalculates the projection.
 */
#include "ui/editors/frmPension.h"

#include "calc/plan/OptionChoices.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/msgbox/MsgBoxWrapper.h"
#include "ui/common/utility/ModalRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;
using calc::plan::PensionPhase;

namespace {

// Marks a control that is found by name alone. Rows with a number instead belong to a group, such
// as optPensBefore 0 to 2, and are reached through member() with that index.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"jcFrames1", NI, Kind::CustomGroupBox, "", 24, 79, 377, 153, 1, "COLA Before Pension Starts", "", ""},
    {"txtPensBeforeCustom", NI, Kind::TextField, "jcFrames1", 122, 199, 43, 19, 0, "", "font=System;size=11;max=3;figure;align=3;back=#FFFFFF;fore=#000000", "LostFocus,MouseDown"},
    {"optPensBefore", 0, Kind::RadioButton, "jcFrames1", 44, 107, 22, 22, 1, "", "font=Verdana;size=11;checked", ""},
    {"optPensBefore", 1, Kind::RadioButton, "jcFrames1", 44, 138, 22, 22, 2, "", "font=Verdana;size=11", ""},
    {"optPensBefore", 2, Kind::RadioButton, "jcFrames1", 44, 173, 22, 22, 3, "", "font=Verdana;size=11", ""},
    {"Label5", 1, Kind::Label, "jcFrames1", 71, 178, 321, 17, 4, "Use Custom Percentage Entered Below", "font=System;size=12;multi", ""},
    {"Label5", 0, Kind::Label, "jcFrames1", 71, 141, 321, 17, 5, "Use \"Estimated Annual Inflation\" from Main Screen", "font=System;size=12;multi", ""},
    {"Label1", NI, Kind::Label, "jcFrames1", 71, 109, 257, 17, 6, "Do not Adjust for Inflation", "font=System;size=12;multi", ""},
    {"Label2", NI, Kind::Label, "jcFrames1", 167, 199, 20, 16, 7, "%", "font=Verdana;size=11;multi", ""},
    {"jcFrames2", NI, Kind::CustomGroupBox, "", 24, 248, 377, 153, 2, "COLA After Pension Starts", "", ""},
    {"txtPensAfterCustom", NI, Kind::TextField, "jcFrames2", 122, 370, 43, 19, 0, "", "font=System;size=11;max=3;figure;align=3;back=#FFFFFF;fore=#000000", "LostFocus,MouseDown"},
    {"optPensAfter", 0, Kind::RadioButton, "jcFrames2", 44, 276, 22, 22, 1, "", "font=Verdana;size=11;checked", ""},
    {"optPensAfter", 1, Kind::RadioButton, "jcFrames2", 44, 310, 22, 22, 2, " ", "font=Verdana;size=11", ""},
    {"optPensAfter", 2, Kind::RadioButton, "jcFrames2", 44, 344, 22, 22, 3, "", "font=Verdana;size=11", ""},
    {"Label5", 3, Kind::Label, "jcFrames2", 71, 349, 321, 17, 4, "Use Custom Percentage Entered Below", "font=System;size=12;multi", ""},
    {"Label5", 2, Kind::Label, "jcFrames2", 71, 312, 321, 17, 5, "Use \"Estimated Annual Inflation\" from Main Screen", "font=System;size=12;multi", ""},
    {"Label6", NI, Kind::Label, "jcFrames2", 71, 278, 257, 17, 6, "Do not Adjust for Inflation", "font=System;size=12;multi", ""},
    {"Label3", NI, Kind::Label, "jcFrames2", 168, 370, 20, 16, 7, "%", "font=Verdana;size=11;multi", ""},
    {"Label4", NI, Kind::Label, "", 24, 416, 351, 44, 3, "Note: COLA means Cost of Living Adjustment to apply to the Pension (or Defined Benefit).", "font=System;size=12;multi", ""},
    {"Label8", NI, Kind::Label, "", 20, 15, 376, 52, 4, "NOTE: We are using the term \"Pension\" because it's concise, but these inputs can be used for any similar Defined Benefit payment.", "font=System;size=12;multi", ""},
    {"cmdOK", NI, Kind::PushButton, "", 288, 448, 113, 36, 0, "OK", "", "Action,Open"},
};
// clang-format on

// The controls and columns of the two phases: 0 before the pension starts, 1 after.
struct Phase
{
    const char* field;
    // The name of the radio group. Its indices 0, 1 and 2 are the stored option values: no
    // adjustment, estimated inflation, custom percentage.
    const char* options;
    PensionPhase columns;
};
// The positions are used as numbers elsewhere: the lost-focus handlers pass 0 or 1, and
// m_customEdited is indexed the same way. Swapping the two entries would make each handler check
// the other phase's field.
const Phase kPhases[] = {
    { "txtPensBeforeCustom", "optPensBefore", calc::plan::kPensionBefore },
    { "txtPensAfterCustom", "optPensAfter", calc::plan::kPensionAfter },
};

} // namespace

// Handlers are bound by name before buildControls() makes the controls. The edit tracking is
// connected afterwards, because it needs the real text fields.
frmPension::frmPension()
    : LaidOutDialog(QStringLiteral("frmPension"), 421, 495)
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Pension Settings"));
    setWindowFlag(Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    fixSize();
    bindLostFocus(
        QStringLiteral("txtPensBeforeCustom_LostFocus"), [this](QWidget*) { return txtPensBeforeCustom_LostFocus(); });
    bindLostFocus(
        QStringLiteral("txtPensAfterCustom_LostFocus"), [this](QWidget*) { return txtPensAfterCustom_LostFocus(); });
    bindMouseDown(QStringLiteral("txtPensBeforeCustom_MouseDown"), [this](QWidget*, QMouseEvent* e) {
        return txtPensBeforeCustom_MouseDown(e->position().x(), e->position().y());
    });
    bindMouseDown(QStringLiteral("txtPensAfterCustom_MouseDown"), [this](QWidget*, QMouseEvent* e) {
        return txtPensAfterCustom_MouseDown(e->position().x(), e->position().y());
    });
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    buildControls(kControls);
    cmdOK()->setDefault(true);
    // textEdited is emitted for typing but not for setText(), so loading a stored percentage or
    // writing back a tidied one does not count as an edit. The loop variable is captured by value,
    // giving each field its own flag.
    for (int which = 0; which < 2; ++which)
        connect(control<QLineEdit>(QLatin1String(kPhases[which].field)), &QLineEdit::textEdited, this, [this, which] {
            m_customEdited[which] = true;
        });
}

frmPension::~frmPension() = default;

void frmPension::showModalFromMenu()
{
    utility::runModal(instance());
}

CustomGroupBox* frmPension::jcFrames1() const
{
    return control<CustomGroupBox>(QStringLiteral("jcFrames1"));
}
QLineEdit* frmPension::txtPensBeforeCustom() const
{
    return control<QLineEdit>(QStringLiteral("txtPensBeforeCustom"));
}
QRadioButton* frmPension::optPensBefore(std::int64_t index) const
{
    return member<QRadioButton>(QStringLiteral("optPensBefore"), index);
}
// One group runs through both frames: 0 and 1 are in the first, 2 and 3 in the second. The index
// is not an option number, as label 1 stands beside option 2 of its frame.
QLabel* frmPension::Label5(std::int64_t index) const
{
    return member<QLabel>(QStringLiteral("Label5"), index);
}
QLabel* frmPension::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QLabel* frmPension::Label2() const
{
    return control<QLabel>(QStringLiteral("Label2"));
}
CustomGroupBox* frmPension::jcFrames2() const
{
    return control<CustomGroupBox>(QStringLiteral("jcFrames2"));
}
QLineEdit* frmPension::txtPensAfterCustom() const
{
    return control<QLineEdit>(QStringLiteral("txtPensAfterCustom"));
}
QRadioButton* frmPension::optPensAfter(std::int64_t index) const
{
    return member<QRadioButton>(QStringLiteral("optPensAfter"), index);
}
QLabel* frmPension::Label6() const
{
    return control<QLabel>(QStringLiteral("Label6"));
}
QLabel* frmPension::Label3() const
{
    return control<QLabel>(QStringLiteral("Label3"));
}
QLabel* frmPension::Label4() const
{
    return control<QLabel>(QStringLiteral("Label4"));
}
QLabel* frmPension::Label8() const
{
    return control<QLabel>(QStringLiteral("Label8"));
}
QPushButton* frmPension::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}

// Loads both radio choices first and both percentages after that. Only the client's record,
// gPension0, is read, although OK hands gPension1 to the store as well.
void frmPension::Open()
{
    // A step that fails ends the opening: the controls not set yet stay as laid out.
    if (!qv::gPension0)
        throw NilObjectException(QStringLiteral("The plan has no pension record of the client."));
    const Pension& record = *qv::gPension0;
    for (int which = 0; which < 2; ++which) {
        const std::int64_t option = calc::plan::storedPensionOption(record, kPhases[which].columns);
        QRadioButton* button = member<QRadioButton>(QLatin1String(kPhases[which].options), option);
        // Also serves as the range check on the stored option: a value of 5 has no button and
        // stops the opening with a message naming the group.
        if (!button)
            throw NilObjectException(QStringLiteral("No choice %1 of %2.").arg(option).arg(kPhases[which].options));
        button->setChecked(true);
    }
    for (int which = 0; which < 2; ++which) {
        control<QLineEdit>(QLatin1String(kPhases[which].field))
            ->setText(calc::plan::storedPensionCola(record, kPhases[which].columns));
        // Stored text counts as already checked. Clearing the flag also drops one that an earlier
        // edit may have left set.
        m_customEdited[which] = false;
    }
}

// Gives the index of the checked button, or -1 if none is checked. The three buttons of the group
// must exist, because the lookup is used without a null test.
std::int64_t frmPension::selectedOption(int which) const
{
    for (std::int64_t option = 0; option <= 2; ++option)
        if (member<QRadioButton>(QLatin1String(kPhases[which].options), option)->isChecked())
            return option;
    return -1;
}

// Checks one phase's custom percentage and writes the text returned by the check back into the
// field, whether it was accepted or not. A refusal shows the range message and hands the field
// back; an acceptance clears the edited flag.
FieldOutcome frmPension::checkCustom(int which)
{
    QLineEdit* field = control<QLineEdit>(QLatin1String(kPhases[which].field));
    const calc::plan::PercentCheck checked = calc::plan::checkCustomPercentage(field->text());
    field->setText(checked.text);
    if (!checked.accepted) {
        platform::presenter().ask(calc::plan::kPercentRangeTitle,
            calc::plan::kPercentRangeMessage,
            { platform::Answer::Ok },
            platform::Answer::Ok);
        const int start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
        field->setSelection(start, 4);
        // Leaves the entry marked as unchecked, so that pressing OK tests it again and cannot
        // store the refused value as a custom percentage.
        m_customEdited[which] = true;
        return FieldOutcome::HandedBack;
    }
    // Spares the user a second check: once the field has passed on losing focus, OK goes straight
    // through.
    m_customEdited[which] = false;
    return FieldOutcome::Taken;
}

FieldOutcome frmPension::txtPensBeforeCustom_LostFocus()
{
    return checkCustom(0);
}

FieldOutcome frmPension::txtPensAfterCustom_LostFocus()
{
    return checkCustom(1);
}

// Clicking into the field also picks option 2, so the percentage typed there is the one in force.
// Reaching the field with the Tab key does not come through here and leaves the choice alone.
bool frmPension::txtPensBeforeCustom_MouseDown(int, int)
{
    optPensBefore(2)->setChecked(true);
    return false;
}

bool frmPension::txtPensAfterCustom_MouseDown(int, int)
{
    optPensAfter(2)->setChecked(true);
    return false;
}

// Decides whether OK may go on for this phase. The percentage is checked only if the custom option
// is chosen and its text was edited since the last accepted check; with another option chosen, an
// unfinished entry does not hold up the dialog.
bool frmPension::customAccepted(int which)
{
    if (selectedOption(which) != calc::plan::kPensionCustom || !m_customEdited[which])
        return true;
    if (isTaken(checkCustom(which)))
        return true;
    QLineEdit* field = control<QLineEdit>(QLatin1String(kPhases[which].field));
    // After a refusal the focus returns to the field with its whole text selected, so the next key
    // typed replaces it.
    field->setFocus();
    field->selectAll();
    return false;
}

void frmPension::cmdOK_Action()
{
    // Return presses OK while a custom field still holds what was typed:
    // the check runs first, and a refused percentage stores nothing.
    for (int which = 0; which < 2; ++which)
        if (!customAccepted(which))
            return;
    // Covers the main window lookup, the storing and the recalculation together. A missing object
    // in one of them leads to a single message; other exceptions are not caught here and would
    // skip closeDialog().
    try {
        editors::mainWindow().markPlanChanged();
        // Both phases are stored before CalcFuture() runs, so the projection does not mix a new
        // choice with an old one.
        for (int which = 0; which < 2; ++which) {
            // The field's text goes along whichever option is selected; the option tells the store
            // how to treat it.
            const calc::plan::PensionChoice choice { selectedOption(which),
                control<QLineEdit>(QLatin1String(kPhases[which].field))->text() };
            calc::plan::storePensionPhase(
                qv::gPension0.get(), qv::gPension1.get(), qv::gPlan.get(), kPhases[which].columns, choice);
        }
        editors::mainWindow().CalcFuture();
    } catch (const NilObjectException&) {
        MsgBoxWrapper::newMsgBox(calc::plan::kOptionsNilTitle, calc::plan::kOptionsNilMessage);
    }
    // Reached after the nil message too, so the dialog closes in that case as well. Only a refused
    // percentage, which returns earlier, keeps it open.
    closeDialog();
}
