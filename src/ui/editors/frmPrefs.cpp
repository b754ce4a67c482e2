/*
 * Edits three stored settings that decide where open and save dialogs start: a default folder, a
 * switch for following the last used folder, and a switch for asking before the default changes.
 * Open reads them from the store into the window, and the buttons then change only the window and
 * defaultSaveLocation. pbDone_Action is the one place that writes, so closing by another route
 * leaves the store as it was. hold keeps defaultSaveLocation and the text area in step, and the
 * two radio handlers decide whether the folder controls can be used.
 */
#include "ui/editors/frmPrefs.h"

#include "data/AppFolders.h"
#include "data/settings/RegistryStore.h"
#include "platform/Seams.h"
#include "ui/common/utility/ModalRunner.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ui::layout;

namespace {

// Every row of the table carries this value, as no control here is a member of an indexed group.
// Positions are counted from the window's corner even for controls inside GroupBox1: pbReset runs
// from x 626 to 706, inside a box that runs from 20 to 718.
constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"pbDone", NI, Kind::PushButton, "", 546, 192, 80, 20, 4, "OK", "", "Action"},
    {"pbCancel", NI, Kind::PushButton, "", 638, 192, 80, 20, 5, "Cancel", "", "Action"},
    {"GroupBox1", NI, Kind::GroupBox, "", 20, 12, 698, 167, 7, "", "", ""},
    {"tfDefSaveLoc", NI, Kind::TextArea, "GroupBox1", 92, 46, 522, 59, 0, "", "ro", ""},
    {"pbReset", NI, Kind::PushButton, "GroupBox1", 626, 80, 80, 20, 1, "Reset", "", "Action"},
    {"pbChoose", NI, Kind::PushButton, "GroupBox1", 626, 53, 80, 20, 2, "Choose", "", "Action"},
    {"rbUseDefaultPath", NI, Kind::RadioButton, "GroupBox1", 40, 21, 510, 20, 3, "Use Default Open/Save Location:", "checked", "Action"},
    {"rbUseMostRecentLocation", NI, Kind::RadioButton, "GroupBox1", 40, 144, 342, 20, 4, "Always Use Most Recently Selected Location", "", "Action"},
    {"cbAskToUpdate", NI, Kind::CheckBox, "GroupBox1", 92, 112, 522, 20, 5, "Ask to update default location whenever a new location is selected", "checked", ""},
};
// clang-format on

QString key(const char* name)
{
    return qvGlobalFunctions::RegistryKeyPrefix + QLatin1String(name);
}

// Writes the form that says reads back: Open compares the stored text with the same two words.
QString yesNo(bool yes)
{
    return yes ? QStringLiteral("YES") : QStringLiteral("NO");
}

// Ignores case, so "yes" counts as "YES". An empty value equals neither word, so Open decides its
// meaning by the word it asks about.
bool says(const char* name, const char* value)
{
    return qvGlobalFunctions::GetRegistryValue(key(name), QString()).compare(QLatin1String(value), Qt::CaseInsensitive)
        == 0;
}

} // namespace

const QString frmPrefs::kSaveFailedMessage = QStringLiteral("Error saving location data");

// Handlers are bound under the control's name plus the event in the table's last column, so pbDone
// with Action becomes pbDone_Action. The calls that reach for a control, such as setDefault, come
// after buildControls, because the controls exist only from then on.
frmPrefs::frmPrefs()
    : LaidOutDialog(QStringLiteral("frmPrefs"), 730, 232)
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Default Open/Save Location"));
    setWindowFlag(Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    installMenuBar(DialogMenuItems::installBasicMenuBar(*this), [this] { pbCancel_Action(); });
    fixSize();
    bindAction(QStringLiteral("pbDone_Action"), [this](QWidget*) { pbDone_Action(); });
    bindAction(QStringLiteral("pbCancel_Action"), [this](QWidget*) { pbCancel_Action(); });
    bindAction(QStringLiteral("pbReset_Action"), [this](QWidget*) { pbReset_Action(); });
    bindAction(QStringLiteral("pbChoose_Action"), [this](QWidget*) { pbChoose_Action(); });
    bindAction(QStringLiteral("rbUseDefaultPath_Action"), [this](QWidget*) { rbUseDefaultPath_Action(); });
    bindAction(
        QStringLiteral("rbUseMostRecentLocation_Action"), [this](QWidget*) { rbUseMostRecentLocation_Action(); });
    buildControls(kControls);
    pbDone()->setDefault(true);
    tfDefSaveLoc()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tfDefSaveLoc()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

frmPrefs::~frmPrefs() = default;

void frmPrefs::showModalFromMenu()
{
    utility::runModal(instance());
}

QPushButton* frmPrefs::pbDone() const
{
    return control<QPushButton>(QStringLiteral("pbDone"));
}
QPushButton* frmPrefs::pbCancel() const
{
    return control<QPushButton>(QStringLiteral("pbCancel"));
}
QGroupBox* frmPrefs::GroupBox1() const
{
    return control<QGroupBox>(QStringLiteral("GroupBox1"));
}
QPlainTextEdit* frmPrefs::tfDefSaveLoc() const
{
    return control<QPlainTextEdit>(QStringLiteral("tfDefSaveLoc"));
}
QPushButton* frmPrefs::pbReset() const
{
    return control<QPushButton>(QStringLiteral("pbReset"));
}
QPushButton* frmPrefs::pbChoose() const
{
    return control<QPushButton>(QStringLiteral("pbChoose"));
}
QRadioButton* frmPrefs::rbUseDefaultPath() const
{
    return control<QRadioButton>(QStringLiteral("rbUseDefaultPath"));
}
QRadioButton* frmPrefs::rbUseMostRecentLocation() const
{
    return control<QRadioButton>(QStringLiteral("rbUseMostRecentLocation"));
}
QCheckBox* frmPrefs::cbAskToUpdate() const
{
    return control<QCheckBox>(QStringLiteral("cbAskToUpdate"));
}

// Goes through here for a stored, chosen or reset folder alike. The member is what OK stores and
// the text area only shows it, so setting one without the other would store a folder the user does
// not see.
void frmPrefs::hold(const QString& folder)
{
    defaultSaveLocation = QDir::toNativeSeparators(folder);
    tfDefSaveLoc()->setPlainText(defaultSaveLocation);
}

void frmPrefs::Open()
{
    const QString folder = qvGlobalFunctions::GetDocSaveLocation();
    if (!folder.isEmpty())
        hold(folder);
    // The handler is called directly after the check, so the folder controls are disabled whether
    // or not setting the button from code triggers it.
    if (says("USELASTSAVEPATH", "YES")) {
        rbUseMostRecentLocation()->setChecked(true);
        rbUseMostRecentLocation_Action();
    }
    // Asking is the default: the box is cleared only by a stored "NO", while an empty or unknown
    // value leaves it checked.
    cbAskToUpdate()->setChecked(!says("ASKTOUPDATESAVEPATH", "NO"));
}

void frmPrefs::enableFolderControls(bool enabled)
{
    pbChoose()->setEnabled(enabled);
    pbReset()->setEnabled(enabled);
    tfDefSaveLoc()->setEnabled(enabled);
    cbAskToUpdate()->setEnabled(enabled);
}

void frmPrefs::rbUseDefaultPath_Action()
{
    enableFolderControls(rbUseDefaultPath()->isChecked());
}

// Tests the opposite of rbUseDefaultPath_Action, so with one of the two buttons checked both
// handlers reach the same state.
void frmPrefs::rbUseMostRecentLocation_Action()
{
    enableFolderControls(!rbUseMostRecentLocation()->isChecked());
}

void frmPrefs::pbChoose_Action()
{
    const QString chosen = platform::presenter().chooseFolder(
        QStringLiteral("Select a default location for open and save dialogs"), defaultSaveLocation);
    // An empty result means no folder was picked, and the one held before stays.
    if (!chosen.isEmpty())
        hold(chosen);
}

// Changes only the window; the folder reaches the store when OK is pressed.
void frmPrefs::pbReset_Action()
{
    hold(QDir(qvGlobalFunctions::GetDocumentsFolder()).filePath(QStringLiteral("Client Files")));
}

void frmPrefs::pbDone_Action()
{
    // Each key is written on its own: a failure shows the message and the remaining keys are still
    // tried, so up to three messages can appear before the window closes.
    const auto store = [](const char* name, const QString& value) {
        if (!qvGlobalFunctions::SetRegistryValue(key(name), QString(), value))
            platform::presenter().alert(kSaveFailedMessage);
    };
    // With no folder held, the stored one is left alone rather than overwritten with an empty
    // value.
    if (!defaultSaveLocation.isEmpty())
        store("DEFAULTSAVEPATH", defaultSaveLocation);
    store("USELASTSAVEPATH", yesNo(rbUseMostRecentLocation()->isChecked()));
    store("ASKTOUPDATESAVEPATH", yesNo(cbAskToUpdate()->isChecked()));
    closeDialog();
}

void frmPrefs::pbCancel_Action()
{
    closeDialog();
}

void frmPrefs::keyPressEvent(QKeyEvent* event)
{
    // Cancel is this window's cancel button.
    if (event->key() == Qt::Key_Escape) {
        // Handled here and not passed on, so Escape takes the same path as the Cancel button.
        pbCancel_Action();
        return;
    }
    LaidOutDialog::keyPressEvent(event);
}
