/*
 * Lays out two buttons side by side and passes each click through its action method to the
 * function the holder has set, which does the actual stepping. With no function set, a click does
 * nothing.
 */
#include "ui/common/scaling/FSNavContainer.h"

#include "ui/common/theme/ThemeResources.h"

#include <QToolButton>

namespace {

QToolButton* makeNavButton(QWidget* parent, const char* name, const QString& caption, QRect bounds)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setGeometry(bounds);
    button->setFocusPolicy(Qt::ClickFocus); // can take the focus, but is not a tab stop
    QFont font = theme::designFont(button->font(), 8, button);
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

FSNavContainer::FSNavContainer(QWidget* parent)
    : StretchContainer(36, 18, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The two 18-pixel squares exactly fill the 36 by 18 size given to the base, so a change to
    // one needs the same change in the other.
    m_left = makeNavButton(this, "FSNavLeft", QStringLiteral("<"), { 0, 0, 18, 18 });
    m_right = makeNavButton(this, "FSNavRight", QStringLiteral(">"), { 18, 0, 18, 18 });
    connect(m_left, &QToolButton::clicked, this, [this] { FSNavLeft_Action(); });
    connect(m_right, &QToolButton::clicked, this, [this] { FSNavRight_Action(); });
}

void FSNavContainer::FSNavLeft_Action()
{
    if (onNavLeft)
        onNavLeft(*this);
}

void FSNavContainer::FSNavRight_Action()
{
    if (onNavRight)
        onNavRight(*this);
}
