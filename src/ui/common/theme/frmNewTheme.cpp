#include "ui/common/theme/frmNewTheme.h"

#include "ui/common/CustomButton.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/utility/ModalRunner.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

QLabel* makeLabel(QWidget* parent,
    const char* name,
    const QString& text,
    QRect bounds,
    double points,
    bool bold,
    const QString& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(bounds);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(theme::designFont(label->font(), points, parent));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

CustomButton* makeChoice(QWidget* parent, const char* name, const QString& title, QRect bounds)
{
    auto* button = new CustomButton(parent);
    button->setObjectName(QLatin1String(name));
    button->Backdrop = theme::picture(QStringLiteral("i2020bgmetal"));
    button->Title = title;
    button->Align = CustomButton::AlignCentre;
    button->TextSize = 20;
    button->TextColor = 0x646464;
    button->ClickColor = 0x00AA00;
    button->HoverColor = 0x000000;
    button->mBorderColor = 0xCC000000;
    button->State = 0;
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(bounds);
    return button;
}

} // namespace

frmNewTheme::frmNewTheme(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Ambervale - New Theme!"));
    setFixedSize(600, 400);
    setModal(true);
    m_title = makeLabel(
        this, "Label1", QStringLiteral("New Look!"), { 20, 30, 560, 60 }, 50, true, QStringLiteral("#4c4c4c"));
    m_text = makeLabel(this,
        "Label2",
        QStringLiteral("We've added a new Metal Theme!\rYou can always switch back to the Classic Theme from the "
                       "\"Themes\" menu under \"View\" in the Menubar.")
            .replace(QLatin1Char('\r'), QLatin1Char('\n')),
        { 20, 124, 560, 125 },
        20,
        false,
        QStringLiteral("#000000"));
    m_text->setWordWrap(true);
    m_metal = makeChoice(this, "CustomButton1", QStringLiteral("Try Metal"), { 65, 261, 200, 51 });
    m_metal->onAction = [this](CustomButton&) { CustomButton1_Action(); };
    m_classic = makeChoice(this, "CustomButton2", QStringLiteral("Keep Classic"), { 336, 261, 200, 51 });
    m_classic->onAction = [this](CustomButton&) { CustomButton2_Action(); };
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void frmNewTheme::CustomButton1_Action()
{
    theme::appTheme().setCurrentTheme(theme::kMetal);
    close();
}

void frmNewTheme::CustomButton2_Action()
{
    theme::appTheme().setCurrentTheme(theme::kClassic);
    close();
}

bool frmNewTheme::Event_CancelClose(bool) const
{
    return false;
}

void frmNewTheme::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const QImage metal = theme::picture(QStringLiteral("i2020bgmetal"));
    g.drawImage(QRectF(0, 0, width(), height()), metal, QRectF(metal.rect()));
}

void frmNewTheme::reject()
{
    // Escape leaves as the close box does: no theme is chosen or stored, the
    // classic look stays, and the chooser comes again at the next start.
    close();
}

void frmNewTheme::closeEvent(QCloseEvent* event)
{
    event->setAccepted(!Event_CancelClose(false));
}

void frmNewTheme::checkThemeAtStart()
{
    theme::AppTheme& state = theme::appTheme();
    state.setCurrentTheme(state.storedTheme());
    if (state.CurrentTheme().isEmpty()) {
        frmNewTheme chooser;
        utility::runModal(chooser);
    }
}
