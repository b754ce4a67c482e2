#pragma once

// A user who answers the modal windows a test brings up while the windows'
// own modal loops run (QDialog::exec and the like): each window of the kind
// asked for is handed over once while it stays in front, from a timer that
// runs inside the window's modal loop.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <type_traits>

namespace testing_support {

template <class Window> class ModalUser
{
public:
    explicit ModalUser(std::function<void(Window&)> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    // What each window handed over showed: a box's text, another window's class.
    QStringList seen;

private:
    void poll()
    {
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
        m_steps(*window);
    }

    std::function<void(Window&)> m_steps;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Answers the question boxes that come up.
using PromptUser = ModalUser<QMessageBox>;

} // namespace testing_support
