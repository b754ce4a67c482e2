/*
 * Asks for the program password in a frameless modal dialog and reports whether it matched.
 * askAtStart() runs the dialog's own event loop; the two buttons lead to cmdOK_Action and
 * cmdCancel_Action, which set Authenticated before they close the dialog. An empty or wrong entry
 * returns to the password field without closing, so the loop goes on until a match or a cancel.
 * The result travels in Authenticated, not in the dialog's result code.
 */
#include "ui/dialogs/PasswordPrompt.h"

#include "data/settings/App.h"
#include "data/settings/RegistryStore.h"
#include "platform/Seams.h"
#include "ui/common/layout/DesignFonts.h"
#include "ui/common/layout/TextFit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

// Paints the application's window icon, or the style's question mark when none is set. The pixmap
// is requested at 128 x 128 and drawn into the widget's rectangle, 64 x 64 here, so it is normally
// scaled down, hence the smooth transform.
class IconCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            icon = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), icon.pixmap(128, 128));
    }
};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    label->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    return label;
}

} // namespace

frmAppPasswordGet::frmAppPasswordGet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAppPasswordGet"));
    setWindowTitle(QString());
    setModal(true);
    setFixedSize(536, 152);
    CreateControls();
}

void frmAppPasswordGet::CreateControls()
{
    // The buttons are 22 high once open (their design height is 41).
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(403, 108, 121, 22);
    // Push buttons in a QDialog are auto-default unless told otherwise. Without this, Return would
    // press Cancel while it has the focus; now it still goes to Login.
    m_cmdCancel->setAutoDefault(false);
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Action(); });

    m_cmdOK = new QPushButton(QStringLiteral("Login"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(272, 108, 119, 22);
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Action(); });

    m_txtPwd = new QLineEdit(this);
    m_txtPwd->setObjectName(QStringLiteral("txtPwd"));
    m_txtPwd->setGeometry(234, 77, 281, 19);
    m_txtPwd->setEchoMode(QLineEdit::Password);

    m_label2 = makeLabel(this, "Label2", QStringLiteral("Enter Password:"), QRect(127, 77, 113, 20));
    m_label2->setFont(ui::layout::designFont(QStringLiteral("Verdana"), 11, true));

    m_label1 = makeLabel(this,
        "Label1",
        QStringLiteral("Enter the password that you set for this program.  If you don't know it, click Cancel to "
                       "exit the software."),
        QRect(127, 32, 371, 38));
    m_label1->setWordWrap(true);

    m_cnvIcon = new IconCanvas(this);
    m_cnvIcon->setObjectName(QStringLiteral("cnvIcon"));
    m_cnvIcon->setGeometry(30, 32, 64, 64);
    m_cnvIcon->setFocusPolicy(Qt::NoFocus);

    m_label3 = makeLabel(this, "Label3", QStringLiteral("Ambervale - Login"), QRect(194, 0, 176, 20));
    m_label3->setFont(ui::layout::designFont(QStringLiteral("System"), 12, true));
    m_label3->setAlignment(Qt::AlignCenter);

    // The chain runs Cancel, Login, password field and round again; showEvent puts the focus in
    // the field, so the typing does not depend on this order.
    setTabOrder(m_cmdCancel, m_cmdOK);
    setTabOrder(m_cmdOK, m_txtPwd);
    ui::layout::fitTexts({ m_label3, m_label1, m_label2, m_cmdOK, m_cmdCancel });
}

void frmAppPasswordGet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_txtPwd->setFocus();
}

void frmAppPasswordGet::keyPressEvent(QKeyEvent* event)
{
    // No button is the cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on Escape, so the key must be consumed
        // before the base class sees it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAppPasswordGet::cmdOK_Action()
{
    const QString typed = m_txtPwd->text();
    if (typed.isEmpty()) {
        platform::presenter().alert(QStringLiteral("You must type in your password!"));
        m_txtPwd->setFocus();
        return;
    }
    // The entry is stored before it is checked, so a wrong one stays in the application state
    // until the next try replaces it.
    app().gUserEnteredPassword = typed;
    // The stored value is a digest; passwords compare without regard to letter case.
    Authenticated = qvGlobalFunctions::ProgramPasswordMatches(typed, app().gPassword);
    if (Authenticated)
        accept();
    else
        m_txtPwd->setFocus();
}

void frmAppPasswordGet::cmdCancel_Action()
{
    Authenticated = false;
    reject();
}

bool frmAppPasswordGet::askAtStart()
{
    // The prompt lives on the stack and is gone on return, so the flag is read before that. It
    // starts false and turns true only on a match.
    frmAppPasswordGet prompt;
    prompt.exec();
    return prompt.Authenticated;
}
