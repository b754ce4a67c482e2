#include "ui/common/msgbox/customMsgBox.h"

#include "platform/widgets/ControlUtils.h"
#include "ui/common/utility/CommandWindow.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <deque>
#include <utility>

namespace {

// The application's icon, scaled to fit the canvas keeping its proportions. A
// program without an icon draws nothing here rather than failing.
class IconCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            return;
        const QImage picture = icon.pixmap(QSize(128, 128)).toImage();
        if (picture.isNull())
            return;
        const QImage scaled = qvGlobalFunctions::ProportionalScaled(picture, width(), height());
        if (scaled.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(rect(), scaled);
    }
};

struct Request
{
    QString title;
    QString message;
    // The window of the command that asked for the box.
    QPointer<QWidget> owner;
};

std::deque<Request>& pending()
{
    static std::deque<Request> queue;
    return queue;
}

bool& showing()
{
    static bool value = false;
    return value;
}

} // namespace

customMsgBox::customMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setFixedSize(376, 137);
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    cnvIcon = new IconCanvas(this);
    cnvIcon->setObjectName(QStringLiteral("cnvIcon"));
    cnvIcon->setGeometry(13, 14, 64, 64);
    cnvIcon->setFocusPolicy(Qt::NoFocus);

    theMsg = new QLabel(this);
    theMsg->setObjectName(QStringLiteral("theMsg"));
    theMsg->setGeometry(89, 9, 275, 95);
    theMsg->setWordWrap(true);
    theMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    theMsg->setTextFormat(Qt::PlainText);
    theMsg->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette black = theMsg->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    theMsg->setPalette(black);
    theMsg->setAutoFillBackground(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(259, 106, 80, 22);
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    // Skipped by the Tab key; Return, Enter (default button) and Escape (reject) still press it.
    cmdOK->setFocusPolicy(Qt::ClickFocus);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Action(); });
}

void customMsgBox::fill(const QString& title, const QString& message)
{
    theMsg->setText(message);
    setWindowTitle(title);
}

void customMsgBox::cmdOK_Action()
{
    hide();
    accept();
}

void customMsgBox::Show_It(const QString& title, const QString& message)
{
    fill(title, message);
    exec();
}

bool customMsgBox::isShowing()
{
    return showing();
}

void customMsgBox::showMsgBox(const QString& title, const QString& message)
{
    pending().push_back({ title, message, utility::ownerWindow() });
    if (showing())
        return;
    showing() = true;
    struct Reset
    {
        ~Reset() { showing() = false; }
    } reset;
    while (!pending().empty()) {
        const Request request = std::move(pending().front());
        pending().pop_front();
        // A fresh window for every request, centred on the window of its
        // command (or the one that window was opened on, should it have
        // gone while the request waited).
        customMsgBox box(utility::ownerWindow(request.owner));
        box.Show_It(request.title, request.message);
    }
}
