#include "ui/common/utility/GifDialog.h"

#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "platform/SystemInfo.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/ModalRunner.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>

namespace {

const QString kOpening = QStringLiteral("An error occured opening ");
const QString kPermission = QStringLiteral(
    "Please ensure the file is writable by you and that Ambrevale is white-listed in any antivirus software running "
    "on your system.");
const QString kRetry = QStringLiteral(
    "If this error continues to occur, you may try moving or renaming the file to allow a new file to be created.");
const QString kShowFile
    = QStringLiteral("Click 'Show File' to Open the containing folder to check permissions on the file.");
const QString kDocuments
    = QStringLiteral("Be sure Ambervale has permission to access Documents in 'Security and Privacy Settings'.");
const QString kRestart = QStringLiteral("Please re-launch Ambervale after adjusting the settings.");
const QString kPrivacyPage
    = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_DocumentsFolder");

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect bounds, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(bounds);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect bounds)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(bounds);
    return button;
}

// The alert of systems where Documents is no privacy permission: show the
// folder, close, or send an error report.
void showPermissionAlert(const QString& itemPath)
{
    QMessageBox alert(
        QMessageBox::Critical, QString(), kOpening + itemPath, QMessageBox::NoButton, utility::ownerWindow());
    alert.setInformativeText(kPermission + QStringLiteral("\r\n\r\n") + kRetry + QLatin1Char(' ') + kShowFile);
    QPushButton* close = alert.addButton(QStringLiteral("Close"), QMessageBox::RejectRole);
    QPushButton* report = alert.addButton(QStringLiteral("Report Error"), QMessageBox::DestructiveRole);
    QPushButton* show = alert.addButton(QStringLiteral("Show the file"), QMessageBox::AcceptRole);
    alert.setDefaultButton(show);
    alert.setEscapeButton(close);
    utility::runModal(alert);
    if (alert.clickedButton() == show) {
        platform::opener().revealFile(itemPath);
    } else if (alert.clickedButton() == report) {
        platform::errorReporter().reportException(IOException(kOpening + itemPath), false);
    }
}

void showPermissionPicture(const QString& itemPath, int major)
{
    GifDialog dialog(utility::ownerWindow());
    dialog.setTitleText(kOpening + itemPath);
    dialog.setMessageText(kPermission + QStringLiteral("\r\r") + kDocuments);
    dialog.LoadGIF(
        major < 14 ? QStringLiteral("SettingPermissions.gif") : QStringLiteral("SettingPermissions-Sonoma.gif"));
    dialog.ActionButton()->setText(QStringLiteral("Open Security and Privacy"));
    if (dialog.showmodal() == dialog.ActionButton()) {
#ifdef Q_OS_MACOS
        platform::openAddress(kPrivacyPage);
#else
        // No privacy settings page to open here: the folder holding the item is where to look.
        platform::opener().revealFile(itemPath);
#endif
    }
    platform::presenter().alert(kRestart);
}

} // namespace

GifDialog::GifDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint)
{
    resize(532, 490);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setModal(true);
    m_picture = makeLabel(this, "HTMLViewer1", QString(), { 20, 173, 480, 250 }, false);
    m_picture->setAlignment(Qt::AlignCenter);
    m_cancel = makeButton(this, "CancelButton", QStringLiteral("Close"), { 46, 450, 214, 20 });
    m_action = makeButton(this, "ActionButton", QStringLiteral("Open Preferences"), { 272, 450, 214, 20 });
    m_action->setDefault(true);
    m_message = makeLabel(this, "lblMessage", QString(), { 29, 59, 471, 94 }, false);
    m_title = makeLabel(this, "lblTitle", QString(), { 29, 20, 471, 34 }, true);
    setMessageText(QStringLiteral("Message"));
    setTitleText(QStringLiteral("Title"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    connect(m_action, &QPushButton::clicked, this, [this] { ActionButton_Action(); });
}

GifDialog::~GifDialog() = default;

// The texts are kept as given; a carriage return shows as a line break.
QString GifDialog::TitleText() const
{
    return m_titleText;
}

void GifDialog::setTitleText(const QString& text)
{
    m_titleText = text;
    m_title->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

QString GifDialog::MessageText() const
{
    return m_messageText;
}

void GifDialog::setMessageText(const QString& text)
{
    m_messageText = text;
    m_message->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void GifDialog::LoadGIF(const QString& name)
{
    delete m_movie;
    m_movie = new QMovie(theme::resourcePath(name), QByteArray(), this);
    if (m_movie->isValid()) {
        m_picture->setMovie(m_movie);
        m_movie->start();
    } else {
        m_picture->clear();
    }
}

QPushButton* GifDialog::showmodal()
{
    utility::runModal(*this);
    return SelectedButton;
}

void GifDialog::CancelButton_Action()
{
    SelectedButton = m_cancel;
    hide();
}

void GifDialog::ActionButton_Action()
{
    SelectedButton = m_action;
    hide();
}

void GifDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void GifDialog::ShowFilePermissionsError(const QString& itemPath)
{
    const int major = platform::systemInfo().osMajorVersion();
    if (major == 10 && platform::systemInfo().osMinorVersion() < 15)
        showPermissionAlert(itemPath);
    else
        showPermissionPicture(itemPath, major);
}
