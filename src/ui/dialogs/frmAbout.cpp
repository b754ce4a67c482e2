/*
 * Shows the About box: a stretchable window around a container with contact links, version text
 * and scrolling credits. The container builds its controls from one table and attaches handlers as
 * each is made; Open() then puts in the real texts, has them fitted and places the credits. Two
 * copies of the credits text follow each other upwards: a timer moves their tops, and the canvas
 * paints both from the same state. Both the measuring and the painting must use the same text,
 * font and width, or the copies would overlap or drift apart.
 */
#include "ui/dialogs/frmAbout.h"

#include "net/ServiceSettings.h"
#include "platform/Seams.h"
#include "ui/common/layout/TextFit.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/dialogs/MakerDetails.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <climits>

namespace {

using dialogs::ControlRow;
using dialogs::Font;
using dialogs::Kind;

constexpr Font Link { "System", 11, false, false, true };
constexpr Font Caption { "Verdana", 11, true };

// The 16 controls with a rectangle, in creation order (the credits timer,
// created between Label2 and labOwnerAdd1, has none).
// clang-format off
const ControlRow Controls[] = {
    { "cmdOK", Kind::PushButton, "", 508, 362, 81, 25, 0, "OK", { "System", 13 } },
    { "Picture1", Kind::Canvas, "", 0, 0, 600, 107, -1, "", {} },
    { "labQuorvexWebsite", Kind::LinkLabel, "", 68, 342, 212, 13, -1, "Untitled", Link },
    { "labSupportEmail", Kind::LinkLabel, "", 68, 319, 212, 13, -1, "Untitled", Link },
    { "labSalesEmail", Kind::LinkLabel, "", 68, 299, 212, 13, -1, "Untitled", Link },
    { "Label5", Kind::Label, "", 7, 319, 57, 17, -1, "Support:", Caption },
    { "Label4", Kind::Label, "", 7, 299, 49, 17, -1, "Sales:", Caption },
    { "Label1", Kind::Label, "", 7, 341, 37, 17, -1, "Web: ", Caption },
    { "labOwnerAdd2", Kind::Label, "", 7, 273, 273, 14, -1, "City", Caption },
    { "labCopyRight", Kind::Label, "", 7, 376, 284, 17, -1, "Copyright", { "Verdana", 11 } },
    { "labOwnerAdd", Kind::Label, "", 7, 254, 273, 17, -1, "Street", Caption },
    { "lblVersion", Kind::Label, "", 7, 144, 284, 15, -1, "Version 2001.2 ", { "Verdana", 11 } },
    { "Label2", Kind::Label, "", 7, 107, 580, 31, -1, "Ambervale 2026", { "Arial", 32, true } },
    { "labOwnerAdd1", Kind::Label, "", 7, 232, 273, 17, -1, "Quorvex Technologies", Caption },
    { "ThxCanvas", Kind::Canvas, "", 292, 163, 300, 193, -1, "", {} },
    { "cmdDiagnostics", Kind::PushButton, "", 412, 362, 92, 25, 1, "Diagnostics", { "System", 13 } },
};
// clang-format on

void setTextColour(QLabel* label, const QColor& colour)
{
    // The palette is copied, changed and set back, so the label's other colours stay as they were.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// ------------------------------------------------------------ content

frmAboutContainer::frmAboutContainer(QWidget* parent)
    : StretchContainer(DesignWidth, DesignHeight, parent)
    , m_controls(this)
{
    setObjectName(QStringLiteral("frmAboutContainer1"));
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
}

void frmAboutContainer::CreateControls()
{
    // The callback runs while the table is still being built, so it may look up the control just
    // made and earlier ones, but not those in later rows. lblVersion_Open and cmdDiagnostics_Open
    // rely on their control being reachable by name already.
    m_controls.build(Controls, [this](const ControlRow& row, QWidget* control) {
        const QString name = QString::fromLatin1(row.name);
        // The links are told by class because they share the same three handlers; the remaining
        // controls are told by name. The static casts below rest on the Kind in the table, so a
        // row whose kind changes needs its cast changed too.
        if (auto* link = qobject_cast<dialogs::LinkLabel*>(control)) {
            setTextColour(link, QColor(0x00, 0x00, 0xFF));
            link->onMouseEnter = [this, link] { linkMouseEnter(link); };
            link->onMouseExit = [this, link] { linkMouseExit(link); };
            link->onMouseDown = [this, link](int, int) { linkMouseDown(link); };
        } else if (name == QLatin1String("cmdOK")) {
            auto* ok = static_cast<QPushButton*>(control);
            ok->setDefault(true);
            connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Action(); });
        } else if (name == QLatin1String("Picture1")) {
            static_cast<StretchPDS::PaintedCanvas*>(control)->onPaint = [control](QPainter& g) {
                // The picture is drawn into the control's current rectangle, so it stretches with
                // the box although it is painted once at 600 x 107.
                g.drawImage(control->rect(), MakerDetails::picture(QStringLiteral("emailheader")));
            };
        } else if (name == QLatin1String("lblVersion")) {
            static_cast<QLabel*>(control)->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            lblVersion_Open();
        } else if (name == QLatin1String("Label2")) {
            setTextColour(static_cast<QLabel*>(control), QColor(0x00, 0x80, 0x00));
            // The credits timer runs from the moment the content exists.
            m_timer = new QTimer(this);
            m_timer->setObjectName(QStringLiteral("Timer1"));
            m_timer->setInterval(TickMs);
            connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Action(); });
            // The canvas that Timer1_Action updates comes later in the table. This works because a
            // timeout is delivered by the event loop, which gets control after the table is built.
            m_timer->start();
        } else if (name == QLatin1String("ThxCanvas")) {
            auto* canvas = static_cast<StretchPDS::PaintedCanvas*>(control);
            // Qt no longer clears the background before a paint event, which avoids flicker on the
            // steady repaints. In return ThxCanvas_Paint has to fill the whole canvas itself.
            canvas->setAttribute(Qt::WA_OpaquePaintEvent);
            canvas->onPaint = [this](QPainter& g) { ThxCanvas_Paint(g); };
        } else if (name == QLatin1String("cmdDiagnostics")) {
            connect(
                static_cast<QPushButton*>(control), &QPushButton::clicked, this, [this] { cmdDiagnostics_Action(); });
            cmdDiagnostics_Open();
        }
    });
}

// This and the accessors below search by name on each call and throw for an unknown name or a
// wrong class, so callers need no null check.
QPushButton* frmAboutContainer::cmdOK() const
{
    return m_controls.control<QPushButton>(QStringLiteral("cmdOK"));
}
StretchPDS::PaintedCanvas* frmAboutContainer::Picture1() const
{
    return m_controls.control<StretchPDS::PaintedCanvas>(QStringLiteral("Picture1"));
}
dialogs::LinkLabel* frmAboutContainer::labQuorvexWebsite() const
{
    return m_controls.control<dialogs::LinkLabel>(QStringLiteral("labQuorvexWebsite"));
}
dialogs::LinkLabel* frmAboutContainer::labSupportEmail() const
{
    return m_controls.control<dialogs::LinkLabel>(QStringLiteral("labSupportEmail"));
}
dialogs::LinkLabel* frmAboutContainer::labSalesEmail() const
{
    return m_controls.control<dialogs::LinkLabel>(QStringLiteral("labSalesEmail"));
}
QLabel* frmAboutContainer::label(const char* name) const
{
    // Links pass as well, since LinkLabel derives from QLabel and the cast accepts derived
    // classes.
    return m_controls.control<QLabel>(QString::fromLatin1(name));
}
QLabel* frmAboutContainer::lblVersion() const
{
    return label("lblVersion");
}
StretchPDS::PaintedCanvas* frmAboutContainer::ThxCanvas() const
{
    return m_controls.control<StretchPDS::PaintedCanvas>(QStringLiteral("ThxCanvas"));
}
QPushButton* frmAboutContainer::cmdDiagnostics() const
{
    return m_controls.control<QPushButton>(QStringLiteral("cmdDiagnostics"));
}

// Gives the label the bare version while the table is built; Open() later replaces it with the
// longer wording.
void frmAboutContainer::lblVersion_Open()
{
    lblVersion()->setText(net::programIdentity().version);
}

void frmAboutContainer::cmdDiagnostics_Open()
{
    // Shown only when Control is held as the box opens, for the box's life.
    cmdDiagnostics()->setVisible(platform::keyboard().controlHeld());
}

// The order matters: texts first, then fitting, then the reload of the design, and only then the
// credits, whose wrapping depends on the canvas width.
void frmAboutContainer::Open()
{
    const MakerDetails::Details& maker = MakerDetails::details();
    labSalesEmail()->setText(maker.salesEmail);
    labSupportEmail()->setText(maker.supportEmail);
    labQuorvexWebsite()->setText(maker.websiteHost);
    lblVersion()->setText(QStringLiteral("Version %1 (64-bit)").arg(net::programIdentity().version));
    label("labCopyRight")->setText(maker.rights);
    label("labOwnerAdd")->setText(maker.street);
    label("labOwnerAdd2")->setText(maker.cityLine);
    label("Label2")->setText(QStringLiteral("Ambervale Pro 2026"));
    // The texts are in: fitted, and the fitted bounds made the container's design.
    ui::layout::fitTexts(QList<QWidget*>(m_controls.all().begin(), m_controls.all().end()));
    Stretch_ReloadControls(true, true);
    measureCredits();
    // The first copy starts just below the visible area and the second one text height lower. With
    // a canvas 193 high and a text height of 650, the tops are 193 and 843.
    ThxTextTop1 = ThxCanvas()->height();
    ThxTextTop2 = ThxTextTop1 + double(ThxTextHeight);
}

void frmAboutContainer::measureCredits()
{
    // Measured as drawn: the default font of a picture's drawing surface.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&scratch);
    // Leaves a margin of 10 on both sides, as in ThxCanvas_Paint: a canvas 300 wide wraps at 280.
    // The lower bound of 1 keeps the width positive on a very narrow canvas.
    const int width = std::max(1, ThxCanvas()->width() - 20);
    // The height is practically unlimited, and a quarter of INT_MAX leaves room for rectangle
    // arithmetic without overflow.
    const QRect wrapped = g.boundingRect(QRect(0, 0, width, INT_MAX / 4), Qt::TextWordWrap, creditsText());
    // The extra 50 is the gap between the end of one copy and the start of the next.
    ThxTextHeight = static_cast<qint64>(wrapped.height() + 50);
}

// Restores the distance between the copies after the text height has changed. The upper copy stays
// where it is, so the visible text does not jump, and the lower one moves: tops of -100 and 550
// with a new height of 500 become -100 and 400.
void frmAboutContainer::restackCredits()
{
    if (ThxTextTop1 < ThxTextTop2)
        ThxTextTop2 = ThxTextTop1 + double(ThxTextHeight);
    else
        ThxTextTop1 = ThxTextTop2 + double(ThxTextHeight);
}

void frmAboutContainer::Resized()
{
    // A resize can arrive before the canvas is built, and ThxCanvas() would then throw.
    if (!m_controls.has(QStringLiteral("ThxCanvas")))
        return;
    measureCredits();
    restackCredits();
}

void frmAboutContainer::Timer1_Action()
{
    // Half a pixel per tick is why the tops are floating-point values; whole numbers would lose
    // the step.
    ThxTextTop1 -= 0.5;
    ThxTextTop2 -= 0.5;
    const double period = double(ThxTextHeight);
    // A copy that has scrolled out by more than its height goes below the other one. With a period
    // of 650, tops of -650 and 0 become -650.5 and -0.5, and the first then moves to 649.5, again
    // one period behind.
    if (ThxTextTop1 < -period)
        ThxTextTop1 = ThxTextTop2 + period;
    if (ThxTextTop2 < -period)
        ThxTextTop2 = ThxTextTop1 + period;
    ThxCanvas()->update();
}

void frmAboutContainer::ThxCanvas_Paint(QPainter& g)
{
    const QWidget* canvas = ThxCanvas();
    g.fillRect(canvas->rect(), Qt::white);
    g.setPen(Qt::black);
    // The default font of a drawing surface, as the credits were measured.
    g.setFont(QFont());
    const int width = std::max(1, canvas->width() - 20);
    const int ascent = g.fontMetrics().ascent();
    for (const double top : { ThxTextTop1, ThxTextTop2 }) {
        // The top is treated as the baseline of the first line, so the box starts one ascent
        // higher. The added 1000 keeps the box taller than the text, so the last lines are not
        // clipped.
        const QRectF box(10, top - ascent, width, double(ThxTextHeight) + 1000);
        g.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, creditsText());
    }
}

void frmAboutContainer::Paint(QPainter& g, const QVector<QRect>&)
{
    // The image is stretched over the whole container. Without one, nothing is painted here.
    const QImage& background = theme::appTheme().GradientBG;
    if (!background.isNull())
        g.drawImage(rect(), background);
}

// Compares the control itself, not its text, so the address comes from the maker's record whatever
// the label shows. Any link other than the website and support ones gets the sales address.
QString frmAboutContainer::linkAddress(const dialogs::LinkLabel* link) const
{
    const MakerDetails::Details& maker = MakerDetails::details();
    if (link == labQuorvexWebsite())
        return QStringLiteral("https://") + maker.websiteHost;
    if (link == labSupportEmail())
        return QStringLiteral("mailto:") + maker.supportEmail;
    return QStringLiteral("mailto:") + maker.salesEmail;
}

void frmAboutContainer::linkMouseEnter(dialogs::LinkLabel* link)
{
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
}

void frmAboutContainer::linkMouseExit(dialogs::LinkLabel* link)
{
    QFont font = link->font();
    font.setUnderline(false);
    link->setFont(font);
}

void frmAboutContainer::linkMouseDown(dialogs::LinkLabel* link)
{
    platform::openAddress(linkAddress(link));
}

// When the container is itself the top-level widget, window() returns it and nothing is closed.
// Otherwise closing the surrounding box also deletes it and this container, once control is back
// in the event loop.
void frmAboutContainer::cmdOK_Action()
{
    if (QWidget* box = window(); box != this)
        box->close();
}

// The factory may give no window, and the button then does nothing. Otherwise the pointer owns the
// window for the length of the modal run and deletes it afterwards.
void frmAboutContainer::cmdDiagnostics_Action()
{
    // The diagnostics window lies above this layer: the application registers it.
    if (std::unique_ptr<QWidget> window = utility::WindowFactories::create(QStringLiteral("DiagnosticsWindow")))
        utility::runModalWindow(*window);
}

const QString& frmAboutContainer::creditsText()
{
    // One string serves measureCredits and ThxCanvas_Paint, so an edit here changes the scroll
    // period by itself. Line breaks are explicit, and longer lines wrap to the canvas width.
    static const QString credits = QStringLiteral(
        "A BIG THANK YOU.... to the following people...\n"
        "\n"
        "Genius developers, object and class contributors:\n"
        "The Qt Project, the Qt application framework\n"
        "The SQLite developers, the SQLite database engine\n"
        "The curl project, the libcurl transfer library\n"
        "Google, the GoogleTest testing framework\n"
        "Red Hat, the Liberation fonts\n"
        "The DejaVu fonts team, the DejaVu fonts\n"
        "\n"
        "Genius developers with many answers online:\n"
        "TOP THREE\n"
        "The Qt Forum, thanks for every answer\n"
        "The SQLite Forum, thanks for the clear advice\n"
        "The curl mailing list, thanks for the patience\n"
        "\n"
        "EVERYONE ELSE\n"
        "The Qt documentation, the SQLite documentation, the curl documentation, the GoogleTest primer\n"
        "\n"
        "Mac beta testers:\n"
        "Every adviser who tried an early release\n"
        "\n"
        "Great suggestions and bug reports:\n"
        "Every user who wrote in with an idea or a fault\n"
        "\n"
        "Graphic designer: the Quorvex design team\n"
        "Chief architect: the Quorvex engineering team\n"
        "\n"
        "Office mascots: a stack of well-thumbed tax tables\n"
        "Favourite television show: anything about compound interest\n"
        "Favourite drink: very strong coffee\n"
        "Favourite holiday places: anywhere with no deadlines\n"
        "\n"
        "If we left anyone out, please tell us so we can thank you too.\n"
        "THANKS AGAIN TO EVERYONE WHO HELPED OUT!\n"
        "-------------------------------------------\n"
        "\n");
    return credits;
}

// ------------------------------------------------------------ window

frmAbout::frmAbout()
    : StretchWindow(frmAboutContainer::DesignWidth, frmAboutContainer::DesignHeight)
{
    setObjectName(QStringLiteral("frmAbout"));
    // The single instance depends on this: deletion clears the guarded pointer in SingleInstance,
    // so the next call to instance() makes a new box instead of reviving a closed one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About this Software"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowMaximizeButtonHint);
    m_container = new frmAboutContainer(this);
    m_container->setGeometry(0, 0, frmAboutContainer::DesignWidth, frmAboutContainer::DesignHeight);
}

void frmAbout::showFromMenu()
{
    // While a box is open this returns that same one, so choosing the menu item again only brings
    // it to the front.
    frmAbout& box = instance();
    box.show();
    box.raise();
}

// The theme name is not needed, because the container reads the current background each time it
// paints; a repaint of both widgets is enough.
void frmAbout::UpdateTheme(const QString&)
{
    update();
    m_container->update();
}

void frmAbout::resizeEvent(QResizeEvent* event)
{
    StretchWindow::resizeEvent(event);
    // Locked to all four edges: the content always covers the content area.
    if (m_container)
        m_container->setGeometry(0, 0, stretchWidth(), stretchHeight());
}
