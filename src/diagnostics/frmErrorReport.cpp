#include "diagnostics/frmErrorReport.h"

#include "data/settings/App.h"
#include "diagnostics/ThemeBackground.h"
#include "net/ReportSenders.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr QSize DesignSize(541, 316);

// The canvas that shows the application's icon.
class IconCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintApplicationIcon(*this, painter);
    }
};

frmErrorReport::Hooks defaultHooks()
{
    frmErrorReport::Hooks h;
    h.runModal = [](frmErrorReport& window) { window.exec(); };
    h.post = [](const net::JsonValue& record) {
        net::ErrorSender sender;
        sender.SubmitData(record);
    };
    h.requestQuit = [](int exitCode) { platform::errorReporter().requestQuit(exitCode); };
    return h;
}

QPointer<frmErrorReport>& openInstance()
{
    static QPointer<frmErrorReport> window;
    return window;
}

QFont systemFont(int pointSize, bool bold)
{
    QFont font = QApplication::font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

const QString frmErrorReport::Label2Text
    = QStringLiteral(" I have encountered an unexpected error [quitmessage].\nInformation will be sent automatically "
                     "to the developer.\n");

frmErrorReport::frmErrorReport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_layout(DesignSize)
{
    setObjectName(QStringLiteral("frmErrorReport"));
    setWindowTitle(QString());
    setModal(true);
    setMinimumSize(64, 64);
    resize(DesignSize);
    CreateControls();
}

frmErrorReport::~frmErrorReport() = default;

frmErrorReport& frmErrorReport::instance()
{
    QPointer<frmErrorReport>& window = openInstance();
    if (!window) {
        window = new frmErrorReport();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *window;
}

frmErrorReport::Hooks& frmErrorReport::hooks()
{
    static Hooks h = defaultHooks();
    return h;
}

void frmErrorReport::resetHooks()
{
    hooks() = defaultHooks();
}

void frmErrorReport::CreateControls()
{
    using E = AnchoredLayout::Edge;
    m_label1 = new QLabel(QStringLiteral("Oops, something happened\u2026"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(systemFont(15, true));
    m_label1->setAlignment(Qt::AlignCenter);
    m_layout.add(m_label1, QRect(104, 20, 380, 31), E::Left | E::Top | E::Right);

    m_cmdContinue = new QPushButton(QStringLiteral("Done"), this);
    m_cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    m_cmdContinue->setDefault(true);
    m_cmdContinue->setAutoDefault(true);
    m_layout.add(m_cmdContinue, QRect(230, 276, 80, 20), E::Left | E::Bottom);
    connect(m_cmdContinue, &QPushButton::clicked, this, [this] { cmdContinue_Action(); });

    m_cnvIcon = new IconCanvas(this);
    m_cnvIcon->setObjectName(QStringLiteral("cnvIcon"));
    m_cnvIcon->setFocusPolicy(Qt::NoFocus);
    m_layout.add(m_cnvIcon, QRect(20, 20, 64, 64), E::Left | E::Top);

    m_label2 = new QLabel(Label2Text, this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label2->setWordWrap(true);
    m_layout.add(m_label2, QRect(104, 64, 380, 70), E::Left | E::Top | E::Right);

    m_txtDetails = new QTextEdit(this);
    m_txtDetails->setObjectName(QStringLiteral("txtDetails"));
    m_txtDetails->setAcceptRichText(true);
    m_txtDetails->setTabChangesFocus(true);
    m_txtDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtDetails->setStyleSheet(QStringLiteral("QTextEdit { background: white; }"));
    m_layout.add(m_txtDetails, QRect(20, 138, 501, 126), E::AllEdges);

    // The hint lies over the text area and lets clicks through to it.
    m_label3 = new QLabel(QStringLiteral("Please enter any details about what you were doing when this happened\n"
                                         "including any specific action you can remember.\n"
                                         "(Clicked on X, Closed Y, Moved Z)"),
        this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setAlignment(Qt::AlignCenter);
    m_label3->setStyleSheet(QStringLiteral("QLabel { color: rgb(76, 76, 76); background: white; }"));
    m_label3->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layout.add(m_label3, QRect(22, 172, 480, 79), E::Left | E::Top);

    // Connected once the text area is set up: only the user's typing hides the hint.
    connect(m_txtDetails->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed != 0 || added != 0)
            txtDetails_TextChange();
    });
}

void frmErrorReport::cmdContinue_Action()
{
    hide();
}

void frmErrorReport::txtDetails_TextChange()
{
    // The hint goes at the first change and does not come back.
    m_label3->hide();
}

void frmErrorReport::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintThemeBackground(*this, painter);
    QDialog::paintEvent(event);
}

void frmErrorReport::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_layout.apply(size());
}

void frmErrorReport::hideOtherWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window in its modal run (an editor, a question, a report still
        // waiting for the user) stays, under this one: hiding it would end its
        // run as if the user had left it.
        if (window != this && window->isVisible() && window->isWindow() && !window->isModal()) {
            m_hidden.emplace_back(window);
            window->hide();
        }
    }
}

void frmErrorReport::showHiddenWindows()
{
    for (const QPointer<QWidget>& window : m_hidden) {
        if (window)
            window->show();
    }
    m_hidden.clear();
}

void frmErrorReport::postRecord(const net::JsonValue& record)
{
    // A post that fails in an unexpected way must not keep the report from
    // finishing (quitting or carrying on); the user has seen the report.
    try {
        hooks().post(record);
    } catch (const EndException&) {
        throw;
    } catch (const std::exception& e) {
        platform::log(QStringLiteral("The error report could not be posted: %1").arg(QString::fromUtf8(e.what())));
    }
}

void frmErrorReport::ReportException(const RuntimeException& error, bool quit)
{
    if (dynamic_cast<const EndException*>(&error))
        throw dynamic_cast<const EndException&>(error);
    if (m_reporting) {
        // A report raised by an event while this one is under way (waiting for
        // the user, or posting) is shown in a window of its own above this one,
        // which lives exactly as long as its report.
        frmErrorReport nested;
        nested.ReportException(error, quit);
        return;
    }
    // The window lives until the report is finished: what the user typed is
    // read after the modal display, and the desktop's exec() deletes a window
    // that deletes itself on close before it returns.
    m_reporting = true;
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const auto finished = qScopeGuard([this, deleteOnClose] {
        m_reporting = false;
        setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    });

    // The blank before the placeholder goes with it, so neither wording has a doubled or stray blank.
    QString text = Label2Text;
    text.replace(
        text.indexOf(QStringLiteral(" [quitmessage]")), 14, quit ? QStringLiteral(" and have to quit") : QString());
    m_label2->setText(text);
    platform::log(QStringLiteral("Error report: %1: %2 (%3)%4")
                      .arg(error.className(), error.message())
                      .arg(error.errorNumber())
                      .arg(quit ? QStringLiteral(", quitting") : QString()));

    hideOtherWindows();
    hooks().runModal(*this);
    const net::JsonValue record = net::buildErrorRecord(error, m_txtDetails->toPlainText(), quit);
    // Only the first report of a run is posted; every report is shown.
    if (!app().hadanerror) {
        app().hadanerror = true;
        postRecord(record);
    }

    // The report is finished: a later one gets a new window, and this one
    // goes once control is back in the event loop.
    if (openInstance() == this)
        openInstance() = nullptr;
    if (quit) {
        hooks().requestQuit(FatalExitCode);
        if (deleteOnClose)
            deleteLater();
        throw EndException(FatalExitCode);
    }
    showHiddenWindows();
    close();
    if (deleteOnClose)
        deleteLater();
}
