#include "ui/common/utility/DialogKeys.h"

#include "ui/common/CustomButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace utility {

namespace {

QPointer<DialogKeys>& installed()
{
    static QPointer<DialogKeys> keys;
    return keys;
}

bool isCancelCaption(QString caption)
{
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    return caption.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0
        || caption.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0
        || caption.startsWith(QLatin1String("Close "), Qt::CaseInsensitive);
}

bool usable(const QWidget& button, const QWidget& window)
{
    return button.isVisibleTo(&window) && button.isEnabled() && button.window() == &window;
}

void press(QWidget* button)
{
    if (auto* plain = qobject_cast<QAbstractButton*>(button)) {
        plain->click();
        return;
    }
    if (auto* painted = dynamic_cast<CustomButton*>(button); painted && painted->onAction)
        painted->onAction(*painted);
}

} // namespace

void DialogKeys::install()
{
    if (installed() || !qApp)
        return;
    installed() = new DialogKeys(qApp);
    qApp->installEventFilter(installed());
}

void DialogKeys::uninstall()
{
    delete installed().data();
}

QWidget* DialogKeys::cancelButton(const QWidget& window)
{
    if (window.property(kNoCancelKeyProperty).toBool())
        return nullptr;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!usable(*w, window))
            continue;
        if (auto* plain = qobject_cast<QAbstractButton*>(w); plain && isCancelCaption(plain->text()))
            return w;
        if (auto* painted = dynamic_cast<CustomButton*>(w); painted && isCancelCaption(painted->Title))
            return w;
    }
    return nullptr;
}

QPushButton* DialogKeys::defaultButton(const QWidget& window)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isDefault() && usable(*button, window))
            return button;
    return nullptr;
}

bool DialogKeys::isHeldReturn(const QKeyEvent& key)
{
    return key.isAutoRepeat() && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

bool DialogKeys::isOnlyButton(const QWidget& window, const QPushButton& button)
{
    for (const QPushButton* other : window.findChildren<QPushButton*>())
        if (other != &button && other->isVisibleTo(&window) && other->window() == &window)
            return false;
    return true;
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && window && isHeldReturn(*static_cast<QKeyEvent*>(event))
        && qobject_cast<QDialog*>(window->window()) && (window->isWindow() || qobject_cast<QAbstractButton*>(window)))
        return true;
    if (!window || !window->isWindow())
        return false;
    if (event->type() == QEvent::KeyPress) {
        // The key reaches the window itself only when none of its controls took it.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        QWidget* button = cancelButton(*window);
        if (!button)
            return false;
        press(button);
        return true;
    }
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(window)) {
        // Asked once the window is on the screen: before that the platform ignores it.
        QMetaObject::invokeMethod(
            window,
            [dialog = QPointer<QWidget>(window)] {
                if (dialog && dialog->isVisible() && !dialog->isActiveWindow())
                    dialog->activateWindow();
            },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace utility
