/*
 * Lets the user set, change or remove the program password in a small modal dialog. The
 * constructor names the handlers, builds the controls from a table and masks the two entries; the
 * opening handlers then make the Save and Cancel buttons trade places. Save checks the two entries
 * against each other first, and both Save and Remove Password go through currentPasswordGiven
 * before they write to the store. Each command that finishes leaves through closeDialog, and
 * hiding the window clears what was typed.
 */
#include "ui/editors/frmAppPassword.h"

#include "data/settings/RegistryStore.h"
#include "platform/Seams.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/utility/ModalRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ui::layout;

namespace {

// Index of a control that stands alone. Label2 and Label3 carry index 0 in the table instead, so
// their accessors need an index and use member rather than control.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"cmdCancel", NI, Kind::PushButton, "", 316, 242, 121, 20, 0, "Cancel", "", "Action,Open"},
    {"jcFrames1", NI, Kind::CustomGroupBox, "", 14, 126, 425, 105, 1, "Login - click Cancel if you changed your mind", "", ""},
    {"txtPwd2", NI, Kind::TextField, "jcFrames1", 174, 197, 209, 19, 2, "", "back=#FFFFFF;fore=#000000", ""},
    {"txtPwd", NI, Kind::TextField, "jcFrames1", 174, 165, 209, 19, 1, "", "back=#FFFFFF;fore=#000000", ""},
    {"Label3", 0, Kind::Label, "jcFrames1", 38, 197, 121, 17, 3, "Retype Password:", "font=Verdana;size=11;bold", ""},
    {"Label2", 0, Kind::Label, "jcFrames1", 38, 165, 113, 17, 4, "Enter Password:", "font=Verdana;size=11;bold", ""},
    {"cmdOK", NI, Kind::PushButton, "", 174, 242, 119, 20, 2, "Save", "", "Action,Open"},
    {"Label1", NI, Kind::Label, "", 22, 8, 415, 102, 4,
        "CAUTION: If you enter a password below, then the program will ask you for this password each time the "
        "software is opened.  If you cannot provide the password, you will not be able to open the program.   If you "
        "lose or forget your password, then you will not have access to your program.  Consider writing it down "
        "somewhere.  We cannot reset passwords for you.",
        "font=System;size=13;multi", ""},
    {"cmdReset", NI, Kind::PushButton, "", 14, 242, 143, 20, 5, "Remove Password", "", "Action"},
};
// clang-format on

// The framework's message box: a stop icon, one OK button and no title.
void tell(const QString& text)
{
    // Ok is both the one answer offered and the default, so the result of ask carries nothing and
    // is dropped.
    platform::presenter().ask(QString(), text, { platform::Answer::Ok }, platform::Answer::Ok);
}

} // namespace

const QString frmAppPassword::kEmptyMessage = QStringLiteral("You must type in your password!");
const QString frmAppPassword::kMismatchMessage = QStringLiteral("Your password inputs don't match!  Try again.");
const QString frmAppPassword::kRemovedMessage = QStringLiteral(
    "Your password has been removed. Be aware that anoyone with access to this computer may now open this program.");
const QString frmAppPassword::kWrongCurrentMessage
    = QStringLiteral("That is not the current program password. Nothing has been changed.");

frmAppPassword::frmAppPassword()
    : LaidOutDialog(QStringLiteral("frmAppPassword"), 459, 282)
{
    // Registered before anything else, as showModalFromMenu reaches the window through instance().
    registerInstance(this);
    setWindowTitle(QStringLiteral("Password"));
    // A title bar with a close box, which leaves as Cancel does: the dialog's
    // close hides it, which empties the entries, and stores nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fixSize();
    // Handler names are the control's name, an underscore and an event from the last column of
    // kControls. They are bound before buildControls runs, so that they are known when the
    // controls are made; a renamed row needs its binding renamed too.
    bindAction(QStringLiteral("cmdCancel_Action"), [this](QWidget*) { cmdCancel_Action(); });
    bindOpen(QStringLiteral("cmdCancel_Open"), [this](QWidget*) { cmdCancel_Open(); });
    bindAction(QStringLiteral("cmdOK_Action"), [this](QWidget*) { cmdOK_Action(); });
    bindOpen(QStringLiteral("cmdOK_Open"), [this](QWidget*) { cmdOK_Open(); });
    bindAction(QStringLiteral("cmdReset_Action"), [this](QWidget*) { cmdReset_Action(); });
    buildControls(kControls);
    // From here on the accessors are used, which look controls up by name, so this has to follow
    // buildControls.
    jcFrames1()->Bold = false;
    for (QLineEdit* entry : { txtPwd(), txtPwd2() })
        entry->setEchoMode(QLineEdit::Password);
}

frmAppPassword::~frmAppPassword() = default;

void frmAppPassword::showModalFromMenu()
{
    utility::runModal(instance());
}

QPushButton* frmAppPassword::cmdCancel() const
{
    return control<QPushButton>(QStringLiteral("cmdCancel"));
}
CustomGroupBox* frmAppPassword::jcFrames1() const
{
    return control<CustomGroupBox>(QStringLiteral("jcFrames1"));
}
QLineEdit* frmAppPassword::txtPwd2() const
{
    return control<QLineEdit>(QStringLiteral("txtPwd2"));
}
QLineEdit* frmAppPassword::txtPwd() const
{
    return control<QLineEdit>(QStringLiteral("txtPwd"));
}
// The index must match the one in the control table, which is 0 for the single row of this name.
QLabel* frmAppPassword::Label3(std::int64_t index) const
{
    return member<QLabel>(QStringLiteral("Label3"), index);
}
QLabel* frmAppPassword::Label2(std::int64_t index) const
{
    return member<QLabel>(QStringLiteral("Label2"), index);
}
QPushButton* frmAppPassword::cmdOK() const
{
    return control<QPushButton>(QStringLiteral("cmdOK"));
}
QLabel* frmAppPassword::Label1() const
{
    return control<QLabel>(QStringLiteral("Label1"));
}
QPushButton* frmAppPassword::cmdReset() const
{
    return control<QPushButton>(QStringLiteral("cmdReset"));
}

// Records the edges once, before either button has moved. By the table that gives 174 for Save and
// 316 for Cancel. Without the early return, the second button to open would measure the first at
// its new place, and both would end up at the same edge. Zero stands for "not measured yet".
void frmAppPassword::measureButtons()
{
    if (LeftBtnLeft != 0)
        return;
    LeftBtnLeft = cmdOK()->x();
    RightBtnLeft = cmdCancel()->x();
}

void frmAppPassword::cmdOK_Open()
{
    // The default button is the one the Enter key presses in a dialog.
    cmdOK()->setDefault(true);
    measureButtons();
    // Save takes the edge Cancel was laid out at, 316, and keeps its own width of 119. The height
    // becomes 22 in place of the table's 20, as it does for Cancel.
    cmdOK()->setGeometry(static_cast<int>(RightBtnLeft), cmdOK()->y(), cmdOK()->width(), 22);
}

void frmAppPassword::cmdCancel_Open()
{
    measureButtons();
    cmdCancel()->setGeometry(static_cast<int>(LeftBtnLeft), cmdCancel()->y(), cmdCancel()->width(), 22);
}

bool frmAppPassword::currentPasswordGiven()
{
    // The store, not the value read at start: a password set in this run counts too.
    const QString stored = qvGlobalFunctions::ReadProgramPassword();
    // An empty stored value means that no password is set, so there is nothing to ask for.
    if (stored.isEmpty())
        return true;
    QString typed;
    // Cancelling the question returns false without a message, whereas a wrong answer is reported
    // below. In both cases the caller returns early and the dialog stays open with its entries
    // intact.
    if (!platform::presenter().askText(
            QStringLiteral("Password"), QStringLiteral("Enter the current program password:"), true, &typed))
        return false;
    if (qvGlobalFunctions::ProgramPasswordMatches(typed, stored))
        return true;
    tell(kWrongCurrentMessage);
    return false;
}

void frmAppPassword::cmdOK_Action()
{
    const QString password = txtPwd()->text();
    const QString again = txtPwd2()->text();
    // An empty password must not reach StoreProgramPassword, because cmdReset_Action uses just
    // that to remove the password.
    if (password.isEmpty() || again.isEmpty()) {
        tell(kEmptyMessage);
        txtPwd()->setFocus();
        return;
    }
    if (password.compare(again, Qt::CaseInsensitive) != 0) {
        tell(kMismatchMessage);
        txtPwd()->setFocus();
        return;
    }
    // Asked last, so the user is not questioned about the current password for entries that would
    // be turned down anyway.
    if (!currentPasswordGiven())
        return;
    qvGlobalFunctions::StoreProgramPassword(password);
    closeDialog();
}

void frmAppPassword::cmdReset_Action()
{
    if (!currentPasswordGiven())
        return;
    // Storing an empty string is the removal: currentPasswordGiven then finds nothing stored and
    // lets the next change through without a question.
    qvGlobalFunctions::StoreProgramPassword(QString());
    tell(kRemovedMessage);
    closeDialog();
}

void frmAppPassword::cmdCancel_Action()
{
    closeDialog();
}

void frmAppPassword::Open()
{
    // The window opens with the keys in the first entry: first in the focus
    // order is Cancel, which on this desktop would take the focus and make
    // what is typed go nowhere.
    txtPwd()->setFocus(Qt::OtherFocusReason);
}

void frmAppPassword::hideEvent(QHideEvent* event)
{
    // Nothing typed outlives the window.
    txtPwd()->clear();
    // Clearing happens on hide and not on destruction, so an instance that lives on while hidden
    // holds no typed text.
    txtPwd2()->clear();
    LaidOutDialog::hideEvent(event);
}
