#include "calc/inputs/ContribConversion.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"
#include "ui/editors/frmAsset2.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;

namespace {

constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"Canvas1", NI, Kind::Canvas, "", 194, 109, 252, 41, 0, "", "transparent;nofocus", "Paint"},
    {"cbDontAskThisDoc", NI, Kind::CheckBox, "Canvas1", 205, 118, 241, 20, 0, "Don't ask again for this document.", "checked", ""},
    {"Label1", NI, Kind::Label, "", 96, 55, 524, 45, 0,
        "Would you like Amber Vale to add the values you've entered on the main form to your investments?\r\r",
        "font=System;size=15;align=2;multi", ""},
    {"cnvIcon", NI, Kind::Canvas, "", 20, 29, 64, 64, 0, "", "transparent;nofocus", "Paint"},
    {"pbYES", NI, Kind::PushButton, "", 326, 162, 80, 20, 1, "Yes", "", "Action"},
    {"pbNO", NI, Kind::PushButton, "", 234, 162, 80, 20, 2, "No", "", "Action"},
    {"Label2", NI, Kind::Label, "", 96, 20, 524, 20, 0,
        "We've added a new \"Contributions\" column to the Investments screen! ", "font=System;size=15;bold;align=2", ""},
};
// clang-format on

} // namespace

frmContribAssistant::frmContribAssistant(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_form(this)
{
    setObjectName(QStringLiteral("frmContribAssistant"));
    setWindowTitle(QStringLiteral("New Column Added to Investments"));
    setFixedSize(640, 202);
    setModal(true);
    m_form.addBinder(QStringLiteral("Canvas1_Paint"), [](QWidget* w) {
        // A light panel behind the check box: white at transparency &h99.
        onPaint(w, [w](QPainter& g) { g.fillRect(w->rect(), QColor(255, 255, 255, 255 - 0x99)); });
    });
    m_form.addBinder(QStringLiteral("cnvIcon_Paint"), [](QWidget* w) {
        onPaint(w, [w](QPainter& g) {
            const QIcon icon = QApplication::windowIcon();
            if (icon.isNull())
                return;
            g.setRenderHint(QPainter::SmoothPixmapTransform);
            const QPixmap picture = icon.pixmap(128, 128);
            g.drawPixmap(w->rect(), picture.scaled(w->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        });
    });
    m_form.addBinder(QStringLiteral("pbYES_Action"), [this](QWidget* w) { onAction(w, [this] { pbYES_Action(); }); });
    m_form.addBinder(QStringLiteral("pbNO_Action"), [this](QWidget* w) { onAction(w, [this] { pbNO_Action(); }); });
    m_form.build(kControls);
    for (const char* name : { "pbYES", "pbNO" }) {
        auto* button = m_form.control<QPushButton>(QString::fromLatin1(name));
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Yes stands left of No, 12 points apart.
    QWidget* yes = control(QStringLiteral("pbYES"));
    QWidget* no = control(QStringLiteral("pbNO"));
    yes->move(no->x(), yes->y());
    no->move(yes->x() + yes->width() + 12, no->y());
    setTabOrder(control(QStringLiteral("cbDontAskThisDoc")), yes);
    setTabOrder(yes, no);
}

frmContribAssistant::~frmContribAssistant() = default;

QWidget* frmContribAssistant::control(const QString& name) const
{
    return m_form.lookUp(name);
}

void frmContribAssistant::storeDontAsk()
{
    const auto settings = qv::gSettings();
    if (!settings)
        throw NilObjectException(QStringLiteral("The plan has no settings record."));
    settings->DontAskAddContribsToInvestments(
        Variant(m_form.control<QCheckBox>(QStringLiteral("cbDontAskThisDoc"))->isChecked()));
}

void frmContribAssistant::pbYES_Action()
{
    storeDontAsk();
    calc::inputs::addTypedContributions();
    close();
}

void frmContribAssistant::pbNO_Action()
{
    storeDontAsk();
    close();
}

void frmContribAssistant::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const QImage& background = theme::appTheme().GradientBG;
    if (!background.isNull())
        g.drawImage(rect(), background, background.rect());
    else
        g.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
}

void frmContribAssistant::keyPressEvent(QKeyEvent* event)
{
    // Return presses neither button; Escape closes without an answer.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}
