/*
 * Fills a dialog with the names, birth dates and contact data of the client and spouse, and on
 * Save writes them into the open plan's shared records in qvGlobalFunctions. Open copies the
 * records into the controls; cmdOK_Action takes one snapshot of the controls with entries() and
 * works from that to the end. It checks the snapshot first, then lets applyCouple add or remove
 * the spouse, stores the client, has updateAges derive ages from the birth dates, and re-projects.
 * A refused check or a declined removal returns early and leaves the window open for correction.
 */
#include "ui/editors/frmClientInfo.h"

#include "calc/helpers/AgeHelpers.h"
#include "calc/inputs/InvestmentTotalsLoad.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanLoader.h"
#include "calc/plan/PlanValues.h"
#include "calc/plan/PlanWindow.h"
#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/settings/TextHelpers.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/msgbox/MsgBoxWrapper.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;
using calc::plan::ClientInfoEntries;
using calc::plan::PersonEntries;

namespace {

// Marks a control that has no index. Controls sharing a name are told apart by index, and for the
// entry fields and pop-ups 0 is the client and 1 the spouse.
constexpr std::int64_t NI = NoIndex;

// clang-format off
#define AMB_ENTRY "font=Verdana;size=11;back=#FFFFFF;fore=#000000"
// These macros are string literals so that a row can extend one by simple adjacency: AMB_ENTRY
// ";max=2" joins into a single style text at compile time.
#define AMB_YEAR "font=Verdana;size=11;back=#FFFFFF;fore=#000000;align=2;max=4;figure"
#define AMB_LABEL "font=Verdana;size=11;multi"
#define AMB_RIGHT "font=Verdana;size=11;multi;align=3"
#define AMB_MARK "font=System;size=0;fore=#FB000D"
#define AMB_LEGEND "font=System;size=12;fore=#FB000D"
#define AMB_POPUP "font=Verdana;size=11"
// A child's position is given in window coordinates, not relative to its group box: txtFirstName 1
// sits at x 535 inside fraSpouse, which starts at 399 and is just 386 wide. The last column names
// events, and the constructor binds handlers under the control name plus "_" plus the event, such
// as "cmdOK_Action", so renaming a control here means renaming its binding there.
constexpr ControlRow kControls[] = {
    {"cmdCancel", NI, Kind::PushButton, "", 664, 520, 121, 41, 5, "Cancel", "", "Action,Open"},
    {"cmdOK", NI, Kind::PushButton, "", 520, 520, 121, 41, 4, "Save", "", "Open,Action"},
    {"jcFrames1", NI, Kind::CustomGroupBox, "", 16, 3, 769, 81, 0, "Combined Names for Printing Report", "", ""},
    {"txtClientName", NI, Kind::TextField, "jcFrames1", 400, 43, 369, 24, 1, "", "font=Verdana;size=13;back=#FFFFFF;fore=#000000", "TextChange"},
    {"Label1", NI, Kind::Label, "jcFrames1", 96, 35, 289, 41, 2, "Combined Client Name(s) as you want it to appear on Printed Report Cover page:", AMB_RIGHT, ""},
    {"Label16", NI, Kind::Label, "jcFrames1", 770, 38, 15, 26, 3, "*", AMB_MARK, ""},
    {"fraContactInfo", NI, Kind::CustomGroupBox, "", 16, 286, 769, 226, 3, "CONTACT INFORMATION (Optional)", "", ""},
    {"txtClientZip", NI, Kind::TextField, "fraContactInfo", 278, 469, 121, 24, 6, "", AMB_ENTRY, "TextChange"},
    {"txtClientState", NI, Kind::TextField, "fraContactInfo", 166, 469, 49, 24, 5, "", AMB_ENTRY ";max=2", "TextChange"},
    {"txtClientAddress1", NI, Kind::TextField, "fraContactInfo", 166, 381, 296, 24, 2, "", AMB_ENTRY, "TextChange"},
    {"txtClientAddress2", NI, Kind::TextField, "fraContactInfo", 166, 411, 296, 24, 3, "", AMB_ENTRY, "TextChange"},
    {"txtClientCity", NI, Kind::TextField, "fraContactInfo", 166, 440, 233, 24, 4, "", AMB_ENTRY, "TextChange"},
    {"txtClientEmail", NI, Kind::TextField, "fraContactInfo", 166, 349, 233, 24, 1, "", AMB_ENTRY, "TextChange"},
    {"txtClientPhone", NI, Kind::TextField, "fraContactInfo", 166, 317, 233, 24, 0, "", AMB_ENTRY, "TextChange"},
    {"pbClientPhoto", NI, Kind::Canvas, "fraContactInfo", 619, 303, 150, 200, 7, "", "transparent;nofocus", ""},
    {"Picture1", NI, Kind::Canvas, "fraContactInfo", 531, 327, 65, 65, 8, "", "transparent;nofocus;hidden", ""},
    {"Label12", NI, Kind::Label, "fraContactInfo", 246, 474, 26, 20, 9, "Zip:", AMB_LABEL, ""},
    {"Label13", NI, Kind::Label, "fraContactInfo", 432, 487, 185, 20, 10, "Click to Load Different Photo ->", AMB_LABEL ";hidden", ""},
    {"Label8", NI, Kind::Label, "fraContactInfo", 30, 413, 131, 20, 11, "Street Address Line 2:", AMB_LABEL, ""},
    {"Label6", NI, Kind::Label, "fraContactInfo", 126, 474, 40, 20, 12, "State:", AMB_LABEL, ""},
    {"Label9", NI, Kind::Label, "fraContactInfo", 130, 442, 32, 20, 13, "City:", AMB_LABEL, ""},
    {"Label7", NI, Kind::Label, "fraContactInfo", 30, 384, 131, 20, 14, "Street Address Line 1:", AMB_LABEL, ""},
    {"Label3", 0, Kind::Label, "fraContactInfo", 63, 318, 97, 20, 25, "Phone:", AMB_RIGHT, ""},
    {"Label2", 0, Kind::Label, "fraContactInfo", 62, 349, 97, 20, 26, "Email:", AMB_RIGHT, ""},
    {"fraSpouse", NI, Kind::CustomGroupBox, "", 399, 90, 386, 193, 2, "SPOUSE INFORMATION (Optional)", "", ""},
    {"txtClientID", 1, Kind::TextField, "fraSpouse", 535, 250, 233, 24, 6, "", AMB_ENTRY, "TextChange"},
    {"txtClientCompany", 1, Kind::TextField, "fraSpouse", 535, 218, 233, 24, 5, "", AMB_ENTRY, "TextChange"},
    {"txtLastName", 1, Kind::TextField, "fraSpouse", 535, 154, 235, 24, 1, "", AMB_ENTRY, "TextChange"},
    {"txtFirstName", 1, Kind::TextField, "fraSpouse", 535, 122, 235, 24, 0, "", AMB_ENTRY, "TextChange"},
    {"monthCombo", 1, Kind::PopupMenu, "fraSpouse", 535, 186, 101, 21, 2, "", AMB_POPUP, "Change"},
    {"dayCombo", 1, Kind::PopupMenu, "fraSpouse", 647, 186, 57, 21, 3, "", AMB_POPUP, "Change"},
    {"txtBirthYear", 1, Kind::TextField, "fraSpouse", 719, 186, 49, 24, 4, "", AMB_YEAR, "TextChange"},
    {"Label10", 1, Kind::Label, "fraSpouse", 410, 245, 118, 34, 7, "SSN/Employer ID:\n(optional) ", AMB_RIGHT, ""},
    {"Label2", 1, Kind::Label, "fraSpouse", 415, 122, 113, 20, 18, "Spouse First Name:", AMB_RIGHT, ""},
    {"Label3", 1, Kind::Label, "fraSpouse", 415, 152, 113, 36, 19, "Spouse Last Name:\n(only if different)", AMB_RIGHT, ""},
    {"Label4", 1, Kind::Label, "fraSpouse", 418, 188, 110, 20, 20, "Spouse Birthdate:", AMB_RIGHT, ""},
    {"Label17", NI, Kind::Label, "fraSpouse", 770, 116, 15, 26, 22, "**", AMB_MARK, ""},
    {"Label18", NI, Kind::Label, "fraSpouse", 770, 181, 15, 26, 23, "**", AMB_MARK, ""},
    {"fraPrimary", NI, Kind::CustomGroupBox, "", 16, 90, 378, 193, 1, "PRIMARY CLIENT", "", ""},
    {"txtBirthYear", 0, Kind::TextField, "fraPrimary", 328, 186, 49, 24, 4, "1968", AMB_YEAR, "TextChange"},
    {"dayCombo", 0, Kind::PopupMenu, "fraPrimary", 256, 186, 57, 21, 3, "", AMB_POPUP, "Change"},
    {"monthCombo", 0, Kind::PopupMenu, "fraPrimary", 142, 186, 101, 21, 2, "", AMB_POPUP, "Change"},
    {"txtLastName", 0, Kind::TextField, "fraPrimary", 142, 154, 235, 24, 1, "", AMB_ENTRY, "TextChange"},
    {"txtFirstName", 0, Kind::TextField, "fraPrimary", 142, 122, 235, 24, 0, "", AMB_ENTRY, "TextChange"},
    {"txtClientCompany", 0, Kind::TextField, "fraPrimary", 144, 218, 233, 24, 5, "", AMB_ENTRY, "TextChange"},
    {"txtClientID", 0, Kind::TextField, "fraPrimary", 144, 250, 233, 24, 6, "", AMB_ENTRY, "TextChange"},
    {"Label4", 2, Kind::Label, "fraPrimary", 24, 186, 113, 20, 9, "Client Birthdate:", AMB_RIGHT, ""},
    {"Label3", 2, Kind::Label, "fraPrimary", 16, 154, 125, 20, 10, "Client Last Name:", AMB_RIGHT, ""},
    {"Label2", 2, Kind::Label, "fraPrimary", 17, 122, 125, 20, 11, "Client First Name:", AMB_RIGHT, ""},
    {"Label5", 0, Kind::Label, "fraPrimary", 17, 211, 121, 34, 12, "Company/Employer:\n (optional)", AMB_RIGHT, ""},
    {"Label10", 0, Kind::Label, "fraPrimary", 24, 245, 113, 34, 13, "SSN/Employer ID:\n (optional)", AMB_RIGHT, ""},
    {"Label14", NI, Kind::Label, "fraPrimary", 379, 116, 15, 26, 14, "*", AMB_MARK, ""},
    {"Label15", NI, Kind::Label, "fraPrimary", 379, 180, 15, 26, 15, "*", AMB_MARK, ""},
    {"ActiveResize1", NI, Kind::Canvas, "", 16, 568, 100, 100, 7, "", "transparent;nofocus", ""},
    {"Label19", NI, Kind::Label, "", 299, 513, 116, 20, 8, "* Required Fields", AMB_LEGEND, ""},
    {"Label20", NI, Kind::Label, "", 299, 535, 194, 20, 9, "** Required For Couples", AMB_LEGEND, ""},
    {"Label5", 1, Kind::Label, "", 394, 211, 133, 34, 10, "Company/Employer:\n (optional)", AMB_RIGHT, ""},
};
#undef AMB_ENTRY
#undef AMB_YEAR
#undef AMB_LABEL
#undef AMB_RIGHT
#undef AMB_MARK
#undef AMB_LEGEND
#undef AMB_POPUP
// clang-format on

const char* const kTextFields[] = { "txtClientName",
    "txtClientZip",
    "txtClientState",
    "txtClientAddress1",
    "txtClientAddress2",
    "txtClientCity",
    "txtClientEmail",
    "txtClientPhone",
    "txtClientID",
    "txtClientCompany",
    "txtLastName",
    "txtFirstName",
    "txtBirthYear" };

// Reaches the main window through its investment totals interface, which applyCouple needs both to
// work out and to take over the spouse's investments.
calc::inputs::InvestmentTotalsWindow& investmentTotalsWindow()
{
    // The pointer form of the cast gives null for a main window without this interface, so the
    // failure can be raised below with a readable message instead of std::bad_cast.
    auto* window = dynamic_cast<calc::inputs::InvestmentTotalsWindow*>(&editors::mainWindow());
    if (!window)
        throw NilObjectException(QStringLiteral("The main window shows no investment totals."));
    return *window;
}

// Reads a stored column back as display text, so captions and fields show what the record holds
// after a store rather than what was typed.
QString columnText(const Client& record, const char* column)
{
    return record.GetColumn(QLatin1String(column)).toString();
}

} // namespace

const QString frmClientInfo::kRemoveSpouseTitle = QStringLiteral("Remove Spouse?");
// Yes deletes the spouse's records: everything typed for the spouse goes, and
// only the holdings of the investments window, which are rows of their own,
// stay, as the client's; what becomes of the client's own figures, and of the
// years the spouse's investments contribute, is told before the last sentence.
const QString kRemoveSpouseAsk = QStringLiteral("Remove the spouse?");
// Kept apart from the closing question so that removeSpouseQuestion can put the plan's own details
// between the two. It ends in a space because the next sentence is appended directly.
const QString kRemoveSpouseStatement = QStringLiteral(
    "Without a spouse's birth year the plan becomes a single person's plan. Yes now deletes the spouse's name and "
    "birth date and everything on the spouse's tab: retirement age, job income and raises, the current balances, "
    "annual contributions, company match and returns typed there, Social Security and pension. None of these "
    "amounts becomes the client's. Only the spouse's investments listed in the Assets & Investments window stay in "
    "the plan, and count as the client's. ");
// Must stay below the two strings it joins: objects in one source file are initialised in the
// order of their definitions, and placed higher this would read strings not yet constructed.
const QString frmClientInfo::kRemoveSpouseText = kRemoveSpouseStatement + kRemoveSpouseAsk;

// Builds the question from the planned join: the fixed statement, then one passage for each list
// that has entries, then the question itself. When all four lists are empty the result equals
// kRemoveSpouseText.
QString frmClientInfo::removeSpouseQuestion(const calc::inputs::SpouseInvestmentsJoin& join)
{
    // Joins names as in a sentence: A, B and C become "A, B and C", two items become "A and B", a
    // single item stays as it is and an empty list gives an empty text.
    const auto listed = [](const QStringList& items) {
        if (items.size() < 2)
            return items.join(QString());
        return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
    };
    QString told;
    if (!join.clientRows.empty()) {
        // Descriptions are quoted because they are free text and would otherwise run into the
        // sentence around them.
        QStringList names;
        for (const auto& record : join.clientRows)
            names << QLatin1Char('"') + record->GetColumn(QStringLiteral("Description")).toString() + QLatin1Char('"');
        // Both values go into one arg call, which replaces the markers in a single pass. With two
        // chained calls, a description that itself contains "%2" would be taken for a marker.
        told += QStringLiteral("The balances and contributions typed on the client's tab beyond what the client's "
                               "investments in that window hold become %1 of the client's there, at the returns "
                               "typed on the tab: %2. ")
                    .arg(names.size() == 1 ? QStringLiteral("an investment") : QStringLiteral("investments"),
                        listed(names));
    }
    // The passages from here on join their entries with semicolons, which keeps entries apart even
    // if one contains a comma.
    if (!join.convertedContribs.isEmpty())
        told += QStringLiteral("The spouse's contributions entered as a percent of the spouse's pay become a percent "
                               "of the client's pay: ")
            + join.convertedContribs.join(QStringLiteral("; ")) + QStringLiteral(". ");
    if (!join.changes.isEmpty())
        told += QStringLiteral("With the spouse's investments added, these figures of the client's change: ")
            + join.changes.join(QStringLiteral("; ")) + QStringLiteral(". ");
    if (!join.contribYears.isEmpty())
        told += QStringLiteral("The spouse's investments in that window then contribute while the client works, not "
                               "while the spouse works: ")
            + join.contribYears.join(QStringLiteral("; ")) + QStringLiteral(". ");
    return kRemoveSpouseStatement + told + kRemoveSpouseAsk;
}

// Registers every handler by name first and builds the controls last, since the binders are handed
// the finished widgets. A handler added after buildControls would come too late for the controls
// of the table.
frmClientInfo::frmClientInfo()
    : LaidOutDialog(QStringLiteral("frmClientInfo"), 792, 566)
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Client Information"));
    setWindowFlag(Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    installMenuBar(DialogMenuItems::installBasicMenuBar(*this), [this] { cmdCancel_Action(); });
    bindAction(QStringLiteral("cmdCancel_Action"), [this](QWidget*) { cmdCancel_Action(); });
    bindOpen(QStringLiteral("cmdCancel_Open"), [this](QWidget*) { cmdCancel_Open(); });
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    // Every change of an entry or a pop-up marks the window changed.
    for (const char* name : kTextFields)
        form().addBinder(QLatin1String(name) + QStringLiteral("_TextChange"), [this](QWidget* w) {
            // textChanged also fires when code sets the text, so filling the fields in Open raises
            // this flag too; Open clears it at its end. The same holds for the pop-ups below,
            // whose index changes as soon as the first item is added.
            connect(static_cast<QLineEdit*>(w), &QLineEdit::textChanged, this, [this] { m_changed = true; });
        });
    for (const char* name : { "monthCombo", "dayCombo" })
        form().addBinder(QLatin1String(name) + QStringLiteral("_Change"), [this](QWidget* w) {
            connect(static_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this, [this] { m_changed = true; });
        });
    buildControls(kControls);
    // Changes a copy of the dialog's palette so that the other colour roles stay as they are; the
    // background is painted with it because autoFillBackground is switched on below.
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(243, 243, 243));
    setPalette(silver);
    setAutoFillBackground(true);
}

frmClientInfo::~frmClientInfo() = default;

// The accessors from here to fraContactInfo look their control up by name on each call and hold no
// pointer. The widget type asked for has to match the Kind of the row in kControls.
QPushButton* frmClientInfo::cmdCancel() const
{
    return control<QPushButton>(QStringLiteral("cmdCancel"));
}
QPushButton* frmClientInfo::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}
QLineEdit* frmClientInfo::txtClientName() const
{
    return control<QLineEdit>(QStringLiteral("txtClientName"));
}
QLineEdit* frmClientInfo::txtClientZip() const
{
    return control<QLineEdit>(QStringLiteral("txtClientZip"));
}
QLineEdit* frmClientInfo::txtClientState() const
{
    return control<QLineEdit>(QStringLiteral("txtClientState"));
}
QLineEdit* frmClientInfo::txtClientAddress1() const
{
    return control<QLineEdit>(QStringLiteral("txtClientAddress1"));
}
QLineEdit* frmClientInfo::txtClientAddress2() const
{
    return control<QLineEdit>(QStringLiteral("txtClientAddress2"));
}
QLineEdit* frmClientInfo::txtClientCity() const
{
    return control<QLineEdit>(QStringLiteral("txtClientCity"));
}
QLineEdit* frmClientInfo::txtClientEmail() const
{
    return control<QLineEdit>(QStringLiteral("txtClientEmail"));
}
QLineEdit* frmClientInfo::txtClientPhone() const
{
    return control<QLineEdit>(QStringLiteral("txtClientPhone"));
}
// The indexed accessors take the person: 0 for the client, 1 for the spouse. The loops in Open and
// entries() rely on both indexes existing for each of these controls.
QLineEdit* frmClientInfo::txtClientID(std::int64_t index) const
{
    return control<QLineEdit>(QStringLiteral("txtClientID"), index);
}
QLineEdit* frmClientInfo::txtClientCompany(std::int64_t index) const
{
    return control<QLineEdit>(QStringLiteral("txtClientCompany"), index);
}
QLineEdit* frmClientInfo::txtLastName(std::int64_t index) const
{
    return control<QLineEdit>(QStringLiteral("txtLastName"), index);
}
QLineEdit* frmClientInfo::txtFirstName(std::int64_t index) const
{
    return control<QLineEdit>(QStringLiteral("txtFirstName"), index);
}
QLineEdit* frmClientInfo::txtBirthYear(std::int64_t index) const
{
    return control<QLineEdit>(QStringLiteral("txtBirthYear"), index);
}
QComboBox* frmClientInfo::monthCombo(std::int64_t index) const
{
    return control<QComboBox>(QStringLiteral("monthCombo"), index);
}
QComboBox* frmClientInfo::dayCombo(std::int64_t index) const
{
    return control<QComboBox>(QStringLiteral("dayCombo"), index);
}
CustomGroupBox* frmClientInfo::jcFrames1() const
{
    return control<CustomGroupBox>(QStringLiteral("jcFrames1"));
}
CustomGroupBox* frmClientInfo::fraPrimary() const
{
    return control<CustomGroupBox>(QStringLiteral("fraPrimary"));
}
CustomGroupBox* frmClientInfo::fraSpouse() const
{
    return control<CustomGroupBox>(QStringLiteral("fraSpouse"));
}
CustomGroupBox* frmClientInfo::fraContactInfo() const
{
    return control<CustomGroupBox>(QStringLiteral("fraContactInfo"));
}

// Records where the two buttons were laid out, before either is moved. Both open handlers call it
// because each needs the other button's place, and whichever runs first measures for both.
void frmClientInfo::measureButtons()
{
    // A nonzero left position means the measuring is done. Without this guard, once Cancel had
    // moved from 664 to 520, a second measuring would read 520 for both buttons and Save would
    // land on top of Cancel.
    if (LeftBtnLeft != 0)
        return;
    LeftBtnLeft = cmdOK()->x();
    RightBtnLeft = cmdCancel()->x();
}

// Puts Cancel in the left place, where the table has Save; cmdOK_Open does the opposite, so the
// two swap. Only the x position and the height change, the latter from the table's 41 to 22.
void frmClientInfo::cmdCancel_Open()
{
    measureButtons();
    cmdCancel()->setGeometry(static_cast<int>(LeftBtnLeft), cmdCancel()->y(), cmdCancel()->width(), 22);
}

// Moves the button to the right place and makes it the one that Enter presses.
void frmClientInfo::cmdOK_Open()
{
    measureButtons();
    cmdOK()->setGeometry(static_cast<int>(RightBtnLeft), cmdOK()->y(), cmdOK()->width(), 22);
    cmdOK()->setDefault(true);
    // The table's caption "Save" stands while aNewFile is set; otherwise the button reads
    // "Continue". The action behind it is the same.
    if (!qv::aNewFile)
        cmdOK()->setText(QStringLiteral("Continue"));
}

// Sets the text fields of one person. Month and day are left to selectBirthDate, because Open
// calls this before the pop-ups have any items to select.
void frmClientInfo::fillTexts(int person, const PersonEntries& shown)
{
    txtFirstName(person)->setText(shown.firstName);
    txtLastName(person)->setText(shown.lastName);
    txtClientCompany(person)->setText(shown.company);
    txtClientID(person)->setText(shown.id);
    txtBirthYear(person)->setText(shown.year);
}

// Selects the stored month and day by their text, so the pop-ups must be filled beforehand.
void frmClientInfo::selectBirthDate(int person, const Client& record)
{
    const auto select = [](QComboBox* combo, const QString& text) {
        const int row = combo->findText(text, Qt::MatchFixedString);
        // findText returns -1 for a text that is not in the list, for instance an empty one. The
        // current choice then stays, where setting -1 would leave the pop-up with nothing
        // selected.
        if (row >= 0)
            combo->setCurrentIndex(row);
    };
    select(monthCombo(person), calc::plan::shownMonth(record));
    select(dayCombo(person), calc::plan::shownPerson(record).day);
}

// Shows the stored records. The order matters: texts first, then the pop-up items, then the
// selections that need those items, and last the reset of the changed flag. Without a client
// record its fields keep the values the table gave them.
void frmClientInfo::Open()
{
    // Either pointer may be null here, as a plan need not have a spouse; the parts of the result
    // are used only behind the checks on the same records below.
    const ClientInfoEntries shown = calc::plan::shownClientInfo(qv::gClient.get(), qv::gSpouse.get());
    if (qv::gClient) {
        txtClientName()->setText(shown.fullName);
        txtClientEmail()->setText(shown.email);
        txtClientPhone()->setText(shown.phone);
        txtClientAddress1()->setText(shown.address1);
        txtClientAddress2()->setText(shown.address2);
        txtClientCity()->setText(shown.city);
        txtClientState()->setText(shown.state);
        txtClientZip()->setText(shown.zip);
        fillTexts(0, shown.people[0]);
    }
    // The spouse's stored year shows whatever the name, so that Save never
    // takes an unnamed spouse for none.
    if (qv::gSpouse)
        fillTexts(1, shown.people[1]);
    // Both persons get their items even without a spouse, so that one can be entered. The day list
    // does not follow the month: 31 is offered for February as well.
    for (int person = 0; person <= 1; ++person) {
        for (std::int64_t month = 1; month <= 12; ++month)
            monthCombo(person)->addItem(qv::GetMonthStr(month));
        for (int day = 1; day <= 31; ++day)
            dayCombo(person)->addItem(QString::number(day));
        // Starts both pop-ups at the first month and day 1, so entries() reads a month and a day
        // even for a spouse nobody has entered. A filled month or day is therefore no sign that
        // there is a spouse.
        monthCombo(person)->setCurrentIndex(0);
        dayCombo(person)->setCurrentIndex(0);
    }
    if (qv::gClient)
        selectBirthDate(0, *qv::gClient);
    if (qv::gSpouse)
        selectBirthDate(1, *qv::gSpouse);
    txtClientName()->setFocus();
    // Has to come last: everything above that set a text or an index has raised the flag through
    // the connected signals, and a window opened and saved untouched would count as a change.
    m_changed = false;
}

// Copies the controls as they stand, without trimming or checking. Later steps use this copy, so a
// change to a field or to the focus during the Save cannot alter what is stored.
ClientInfoEntries frmClientInfo::entries() const
{
    ClientInfoEntries e;
    e.fullName = txtClientName()->text();
    for (int person = 0; person <= 1; ++person) {
        // Taken by reference so that the assignments fill the entry in the result and not a copy
        // of it.
        PersonEntries& p = e.people[static_cast<std::size_t>(person)];
        p.firstName = txtFirstName(person)->text();
        p.lastName = txtLastName(person)->text();
        p.month = monthCombo(person)->currentText();
        p.day = dayCombo(person)->currentText();
        p.year = txtBirthYear(person)->text();
        p.company = txtClientCompany(person)->text();
        p.id = txtClientID(person)->text();
    }
    e.phone = txtClientPhone()->text();
    e.email = txtClientEmail()->text();
    e.address1 = txtClientAddress1()->text();
    e.address2 = txtClientAddress2()->text();
    e.city = txtClientCity()->text();
    e.state = txtClientState()->text();
    e.zip = txtClientZip()->text();
    return e;
}

// Closes without storing and without asking, so whatever was typed is dropped. The menu bar's
// callback leads here too.
void frmClientInfo::cmdCancel_Action()
{
    closeDialog();
}

// Brings the plan's spouse records in line with the entries. False means the Save must stop and
// the window stay open, because the removal was declined or failed; true means gSpouse, gSocSec1
// and gPension1 are all set, or all null. The caller must have made sure of gClient, and a record
// that cannot be created raises an exception.
bool frmClientInfo::applyCouple(const ClientInfoEntries& e)
{
    calc::plan::PlanWindow& main = editors::planWindow();
    if (!calc::plan::entriesMakeCouple(e)) {
        // Remembered now because gSpouse is reset further down, while the projection step after
        // that still has to know whether there was one.
        const bool hadSpouse = qv::gSpouse != nullptr;
        // Worked out before asking, so that the question names what Yes does
        // to the client's own figures and to the years contributions run:
        // her new investments take the first name typed in this Save, and
        // her contributions run by the ages this Save leaves her.
        std::optional<calc::inputs::SpouseInvestmentsJoin> join;
        if (hadSpouse) {
            const auto ages = calc::plan::clientAgesAfterSave(
                e.people[0], qv::gAge[0], qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64());
            // Only plans the move and changes nothing yet, so declining the question needs no
            // undoing. The same plan is later handed to takeSpouseInvestmentsJoin, which keeps
            // what is done in line with what the question said.
            join = calc::inputs::planSpouseInvestmentsJoin(
                investmentTotalsWindow(), { e.people[0].firstName, ages.age, ages.retAge });
        }
        // With no spouse the condition stops at its first part and nothing is asked. Anything but
        // an explicit Yes counts as a refusal.
        if (hadSpouse
            && platform::presenter().ask(kRemoveSpouseTitle,
                   join ? removeSpouseQuestion(*join) : kRemoveSpouseText,
                   { platform::Answer::Yes, platform::Answer::No },
                   platform::Answer::No)
                != platform::Answer::Yes) {
            // The missing birth year is what the question is about, so the keyboard goes where it
            // can be typed in again.
            txtBirthYear(1)->setFocus();
            return false;
        }
        try {
            // The stored rows go first and the records in memory after them. If this fails,
            // gSpouse and the others are still in place and the window can stay open on an
            // unchanged plan.
            calc::plan::removeSpouseRows();
        } catch (const EndException&) {
            // This handler has to stand before the one for RuntimeException: it lets an
            // EndException travel on to the caller instead of ending up in the message below.
            throw;
        } catch (const RuntimeException& error) {
            MsgBoxWrapper::newMsgBox(QStringLiteral("Spouse Not Removed"),
                QStringLiteral("The spouse could not be removed, and nothing has been changed: ") + error.message());
            return false;
        }
        // From here on a null gSpouse tells the rest of the Save, updateAges included, that the
        // plan is a single person's.
        qv::gSpouse.reset();
        qv::gSocSec1.reset();
        qv::gPension1.reset();
        main.HideSpouseItems();
        // The projection now must be the one the file gives when opened again:
        // no spouse figures, and the investments list, the spouse's
        // investments the client's, taken into the plan at once, as Add to
        // Plan of the investments window takes it.
        if (hadSpouse && qv::QVRec) {
            // The spouse's figures are cleared before the investments are taken over, so the
            // projection run with them no longer finds the old ones.
            calc::plan::clearSpouseFigures(*qv::QVRec);
            if (join)
                calc::inputs::takeSpouseInvestmentsJoin(*join, investmentTotalsWindow());
            else
                main.performAssetCalcs();
        }
        return true;
    }
    // An existing spouse is kept and merely updated at the end. NewSpouse has to set gSpouse
    // itself, as nothing here assigns it and storePerson below dereferences it; the two calls for
    // Social Security and pension return their record instead.
    if (!qv::gSpouse && !AppDb::NewSpouse())
        throw RuntimeException(QStringLiteral("The spouse could not be stored."));
    // Created only when missing, so saving a couple again leaves an existing Social Security
    // record and its fields alone. A new one shows an amount of 0 and the start and stop ages its
    // record came with.
    if (!qv::gSocSec1) {
        qv::gSocSec1 = AppDb::NewSocSec(1);
        if (!qv::gSocSec1)
            throw RuntimeException(QStringLiteral("The spouse's Social Security could not be stored."));
        main.setFieldValue(QStringLiteral("txtSocSec1"), QStringLiteral("0"));
        main.setFieldValue(
            QStringLiteral("txtSocSecAge1"), qv::gSocSec1->GetColumn(QStringLiteral("StartAge")).toString());
        main.setFieldValue(
            QStringLiteral("txtSocSecStopAge1"), qv::gSocSec1->GetColumn(QStringLiteral("StopAge")).toString());
    }
    // Tested separately from Social Security, so a plan that lacks just one of the two records
    // gains just that one.
    if (!qv::gPension1) {
        qv::gPension1 = AppDb::NewPension(1);
        if (!qv::gPension1)
            throw RuntimeException(QStringLiteral("The spouse's pension could not be stored."));
        main.setFieldValue(QStringLiteral("txtPension1"), QStringLiteral("0"));
        main.setFieldValue(
            QStringLiteral("txtPensionAge1"), qv::gPension1->GetColumn(QStringLiteral("StartAge")).toString());
        main.setFieldValue(
            QStringLiteral("txtPensionStopAge1"), qv::gPension1->GetColumn(QStringLiteral("StopAge")).toString());
    }
    // Runs for a new and for an existing spouse alike, once all three records are known to exist.
    calc::plan::storePerson(*qv::gSpouse, e.people[1]);
    return true;
}

// Turns the entered birth dates into ages and the years derived from them, moves retirement ages
// that no longer fit, and shows the results in the main window. It reads gSpouse to decide about
// the second person, so applyCouple must have run before.
void frmClientInfo::updateAges(const ClientInfoEntries& e)
{
    calc::plan::PlanWindow& main = editors::planWindow();
    const auto retAge = [](Client& record) { return record.GetColumn(QStringLiteral("RetAge")).toInt64(); };
    // Sets the three values that depend on a birth date together, so that a person's age and the
    // two derived years cannot come from different dates.
    const auto setDates = [](int person, const QDate& born) {
        qv::gAge[person] = qv::CalcAge(born);
        qv::RBDYear[person] = qv::CalcRBDYear(born);
        qv::NoPenaltyYear[person] = qv::Calc59HalfYear(born);
    };
    Client& client = *qv::gClient;
    // The ages the Remove Spouse question worked with.
    const auto ages = calc::plan::clientAgesAfterSave(e.people[0], qv::gAge[0], retAge(client));
    // True for any difference between the stored and the worked-out retirement age. The record is
    // written only then, and the flag is needed again at the end to refresh the field when no
    // birth date was entered.
    const bool raised = retAge(client) != ages.retAge;
    if (raised)
        client.SetColumn(QStringLiteral("RetAge"), Variant(ages.retAge));
    // Without a complete client birth date the whole block is skipped, the spouse's part included,
    // and the ages in gAge stay as they were.
    if (const auto born = calc::plan::enteredBirthDate(e.people[0])) {
        setDates(0, *born);
        main.setFieldValue(QStringLiteral("txtAge"), QString::number(qv::gAge[0]));
        // Reads the record after the retirement age above was stored, so the field shows the new
        // value.
        main.setFieldValue(QStringLiteral("txtRetAge"), columnText(client, "RetAge"));
        if (qv::gSpouse) {
            Client& spouse = *qv::gSpouse;
            // If the spouse's date is not complete, the earlier age is kept, and the comparison
            // below works with that one.
            if (const auto spouseBorn = calc::plan::enteredBirthDate(e.people[1]))
                setDates(1, *spouseBorn);
            main.EnableSpouseItems();
            // A retirement age now past moves to the next year, within the
            // year before the end of the illustration.
            if (retAge(spouse) < qv::gAge[1]) {
                // Reached only when the retirement age is below the current age. At age 66 a
                // stored 64 becomes 67, or the limit yearBeforeEnd gives if that is lower; a
                // stored 66 is left alone, since the comparison is strict. gPlan must be set here.
                const std::int64_t end = qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64();
                spouse.SetColumn(QStringLiteral("RetAge"),
                    calc::plan::storedNumber(
                        std::min(static_cast<double>(qv::gAge[1] + 1), calc::plan::yearBeforeEnd(end))));
            }
            main.setFieldValue(QStringLiteral("txtAge1"), QString::number(qv::gAge[1]));
            main.setFieldValue(QStringLiteral("txtRetAge1"), columnText(spouse, "RetAge"));
            calc::plan::showStartAges(main, 1);
        }
        // The start ages the new ages put in the past show as opening the
        // saved plan shows them.
        calc::plan::showStartAges(main, 0);
    } else if (raised) {
        // No birth date was entered, so the age field has nothing new to show, but the changed
        // retirement age still has to appear.
        main.setFieldValue(QStringLiteral("txtRetAge"), columnText(client, "RetAge"));
    }
}

// Runs the Save. The checks come first, then the steps that can still be declined, then the
// storing, then the projection, and each early return leaves the window open.
void frmClientInfo::cmdOK_Action()
{
    if (m_changed)
        editors::mainWindow().markPlanChanged();
    const ClientInfoEntries e = entries();
    // Every check runs on the entries before anything changes.
    if (const auto refused = calc::plan::checkClientInfo(e, platform::clock().today().year())) {
        MsgBoxWrapper::newMsgBox(refused->title, refused->text);
        // Moves the keyboard to the birth year that was refused. For any other reason the focus is
        // left where it was.
        if (refused->focus == calc::plan::ClientInfoFocus::ClientYear)
            txtBirthYear(0)->setFocus();
        else if (refused->focus == calc::plan::ClientInfoFocus::SpouseYear)
            txtBirthYear(1)->setFocus();
        return;
    }
    // Tested after the entry checks and before anything is stored: applyCouple, storeClient and
    // updateAges all dereference gClient without a test of their own.
    if (!qv::gClient)
        throw NilObjectException(QStringLiteral("The plan has no client record."));
    calc::plan::PlanWindow& main = editors::planWindow();
    // The figures the ages the birth dates give move, named once the window
    // has closed.
    std::optional<calc::plan::PlanMovedAges> before;
    // With no client file open the entries are checked but not stored; the Save then goes straight
    // on to the projection and closes the window.
    if (!qv::ClientFile.isEmpty()) {
        // The ages the birth dates give stay within the plan's bounds.
        if (const auto refused = calc::plan::checkAgesWithinPlan(
                e, qv::gPlan ? qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64() : 0)) {
            // Still ahead of applyCouple, so a refusal here leaves the spouse's records as they
            // are and asks nothing about removing them.
            MsgBoxWrapper::newMsgBox(refused->title, refused->text);
            txtBirthYear(refused->focus == calc::plan::ClientInfoFocus::SpouseYear ? 1 : 0)->setFocus();
            return;
        }
        // Taken before applyCouple, which may create the spouse; comparing the two afterwards
        // shows whether the plan has just gained one.
        const bool hadSpouse = qv::gSpouse != nullptr;
        if (!applyCouple(e))
            return;
        // The entries apply as in a Save that asked nothing: the removal's
        // question and steps may have left a field of the main window
        // holding the keyboard, whose own leaving would store its figure
        // (the age or retirement age it shows) over what this Save sets.
        main.leaveFields();
        // Taken after the couple step and before the client and the ages are stored, so the later
        // comparison covers what the new ages move and leaves out what removing a spouse changed.
        before = calc::plan::openPlanMovedAges();
        // Comes before the tab captions, which read the first names back from the records.
        calc::plan::storeClient(*qv::gClient, e);
        main.setTabCaption(0, calc::plan::personTabCaption(columnText(*qv::gClient, "FirstName"), false));
        if (qv::gSpouse)
            main.setTabCaption(1, calc::plan::personTabCaption(columnText(*qv::gSpouse, "FirstName"), true));
        updateAges(e);
        // A spouse the plan has just gained is a new record: the spouse's tab
        // and the plan's figures take its values, as the saved file opened
        // again shows them, not what an earlier spouse left on the tab.
        if (!hadSpouse && qv::gSpouse)
            main.LoadPersonData(1);
        if (!qv::gSpouse)
            main.HideSpouseItems();
    }
    // From here on the steps run with or without a client file. They follow updateAges because
    // they have to see the new ages.
    main.SetAlreadyRetiredItems();
    main.UnsetAlreadyRetiredItems();
    // Projects once everything above is settled; any earlier, it would work with ages or spouse
    // figures that are still to change.
    editors::mainWindow().CalcFuture();
    if (!qv::ClientFile.isEmpty())
        main.setPlanTitle(calc::plan::planWindowTitle(
            columnText(*qv::gClient, "ClientFullName"), QFileInfo(qv::ClientFile).fileName(), app().UseSimpleTitle));
    // After closing, the code uses only local values and no member or control of this window, and
    // it should stay that way.
    closeDialog();
    // Empty when no client file was open, in which case no ages were stored and there is nothing
    // to report. An empty text likewise means no message.
    if (before) {
        const QString moved = calc::plan::clientInfoMovedAgesText(*before, calc::plan::openPlanMovedAges());
        if (!moved.isEmpty())
            platform::presenter().alert(moved, calc::plan::clientInfoMovedAgesTitle());
    }
}
