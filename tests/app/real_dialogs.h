#pragma once

// The program's own dialogs, shown for real in a test, and a user who answers
// them: the question boxes (and, where asked for, the file chooser of Save
// As) are the program's real ones, every other prompt is scripted as usual.
// The user is handed each modal window that comes up, once while it stays in
// front, from a timer that runs inside the window's own modal loop.

#include "support/Fakes.h"
#include "ui/common/msgbox/UiPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <type_traits>

namespace testing_support {

class RealQuestions : public ScriptedPresenter
{
public:
    using ScriptedPresenter::ask;
    platform::Answer ask(const QString& title,
        const QString& text,
        const QList<platform::Answer>& buttons,
        platform::Answer defaultAnswer) override
    {
        return m_dialogs.ask(title, text, buttons, defaultAnswer);
    }
    platform::Answer ask(const platform::Question& question) override { return m_dialogs.ask(question); }
    QString chooseSaveFile(const QString& title, const QString& suggested, const QString& filter) override
    {
        return realSaveChooser ? m_dialogs.chooseSaveFile(title, suggested, filter)
                               : ScriptedPresenter::chooseSaveFile(title, suggested, filter);
    }

    // Save As shows the real file chooser.
    bool realSaveChooser = false;

private:
    UiPresenter m_dialogs;
};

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
