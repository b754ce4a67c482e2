/*
 * Asks for a name and password in a modal dialog and hands them back through the caller's
 * references. A guarded static pointer holds the open prompt; GetAuthentication fills it, runs it,
 * reads the fields and then closes it. The buttons only record the answer and hide the dialog, so
 * the typed text is still there to be read after the run. Closing deletes the dialog, so a prompt
 * serves one question.
 */
#include "ui/net/activity/AuthenticationWindow.h"

#include "ui/common/utility/ModalRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The guarded pointer turns null when the dialog is destroyed, so instance() cannot hand out a
// deleted prompt.
QPointer<ActivityViewer_AuthenticationWindow>& openPrompt()
{
    static QPointer<ActivityViewer_AuthenticationWindow> prompt;
    return prompt;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    label->setAlignment(align);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

ActivityViewer_AuthenticationWindow::ActivityViewer_AuthenticationWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ActivityViewer_AuthenticationWindow"));
    // Closing deletes the dialog, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Authentication Required"));
    setModal(true);
    // The controls are placed at fixed coordinates, so this size and the rectangles in
    // CreateControls must change together.
    setFixedSize(302, 162);
    CreateControls();
}

ActivityViewer_AuthenticationWindow& ActivityViewer_AuthenticationWindow::instance()
{
    QPointer<ActivityViewer_AuthenticationWindow>& prompt = openPrompt();
    if (!prompt)
        prompt = new ActivityViewer_AuthenticationWindow();
    return *prompt;
}

void ActivityViewer_AuthenticationWindow::CreateControls()
{
    m_message = makeLabel(this, "MessageLabel", QString(), QRect(20, 7, 262, 42), Qt::AlignHCenter | Qt::AlignTop);
    m_message->setWordWrap(true);
    m_label1 = makeLabel(
        this, "Label1", QStringLiteral("UserName:"), QRect(20, 52, 100, 20), Qt::AlignRight | Qt::AlignVCenter);
    m_label2 = makeLabel(
        this, "Label2", QStringLiteral("Password:"), QRect(20, 84, 100, 20), Qt::AlignRight | Qt::AlignVCenter);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("UNameField"));
    m_name->setGeometry(132, 51, 150, 22);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("PasswordField"));
    m_password->setGeometry(132, 82, 150, 22);
    m_password->setEchoMode(QLineEdit::Password);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setGeometry(65, 124, 80, 20);
    // Keeps Cancel from becoming the default button when it has the focus, so Enter still goes to
    // OK.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    // The button row is centred: 65 pixels lie left of Cancel, and OK ends at 157 + 80 = 237,
    // which leaves 65 of the 302.
    m_ok->setGeometry(157, 124, 80, 20);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OKButton_Action(); });
}

bool ActivityViewer_AuthenticationWindow::GetAuthentication(QString& name, QString& password, const QString& message)
{
    m_message->setText(message);
    // Only the name is filled in; the password passed by the caller is left out of the field.
    m_name->setText(name);
    // The modal run leaves the prompt in place until control is back in the
    // event loop, so what was typed can be read here. A prompt deleted during
    // its run by someone else gave no answer.
    QPointer<ActivityViewer_AuthenticationWindow> self(this);
    utility::runModal(*this);
    if (!self)
        return false;
    // Starts out false, so a run that ends without OK counts as a refusal. The copy is what gets
    // returned, after the dialog has been closed.
    const bool accepted = userResponse;
    if (accepted) {
        name = m_name->text();
        password = m_password->text();
    }
    // The password leaves nothing behind in the widget.
    m_password->clear();
    // Closed: the next question builds a new prompt.
    if (openPrompt() == this)
        openPrompt() = nullptr;
    // Comes after the fields are read, because delete-on-close makes this the end of the dialog.
    close();
    return accepted;
}

void ActivityViewer_AuthenticationWindow::OKButton_Action()
{
    // Set before hiding, so the answer is in place once the dialog is gone from the screen.
    userResponse = true;
    hide();
}

void ActivityViewer_AuthenticationWindow::CancelButton_Action()
{
    userResponse = false;
    hide();
}

// QDialog also calls this when a visible dialog is closed, so that counts as Cancel too. The base
// version is not called, which leaves userResponse as the record of the answer.
void ActivityViewer_AuthenticationWindow::reject()
{
    // Escape presses Cancel.
    CancelButton_Action();
}
