#pragma once

// A user who answers the modal windows a test brings up while the windows'
// own modal loops run (QDialog::exec and the like): each window of the kind
// asked for is handed over once while it stays in front, from a step of the
// event loop that runs inside the window's modal loop.
//
// Which window is in front changes only as windows show and hide: the user
// looks again after each of those, once the event loop runs on, and not on
// every turn of the loop, which would keep a loop that waits for something
// else (a worker thread, the window manager) from ever waiting.

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <type_traits>

namespace testing_support {

template <class Window> class ModalUser : public QObject
{
public:
    explicit ModalUser(std::function<void(Window&)> steps)
        : m_steps(std::move(steps))
    {
        m_look.setSingleShot(true);
        m_look.setInterval(0);
        QObject::connect(&m_look, &QTimer::timeout, [this] { look(); });
        qApp->installEventFilter(this);
        // A window in front already.
        m_look.start();
    }
    ~ModalUser() override { qApp->removeEventFilter(this); }
    ModalUser(const ModalUser&) = delete;
    ModalUser& operator=(const ModalUser&) = delete;

    // What each window handed over showed: a box's text, another window's class.
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            m_look.start();
        return false;
    }

private:
    void look()
    {
        // A window that shows while the steps run is looked at once they are done.
        if (m_handing)
            return;
        QWidget* front = QApplication::activeModalWidget();
        if (front != m_last)
            m_last = nullptr;
        auto* window = qobject_cast<Window*>(front);
        if (!window || m_last || !window->isVisible())
            return;
        m_last = window;
        if constexpr (std::is_base_of_v<QMessageBox, Window>)
            seen << window->text();
        else
            seen << QString::fromLatin1(window->metaObject()->className());
        m_handing = true;
        m_steps(*window);
        m_handing = false;
        m_look.start();
    }

    std::function<void(Window&)> m_steps;
    QPointer<QWidget> m_last;
    QTimer m_look;
    bool m_handing = false;
};

// Answers the question boxes that come up.
using PromptUser = ModalUser<QMessageBox>;

} // namespace testing_support
