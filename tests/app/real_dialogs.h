#pragma once

// The program's own dialogs, shown for real in a test, and a user who answers
// them (support/ModalUser.h): the question boxes (and, where asked for, the
// file chooser of Save As and the message boxes) are the program's real ones,
// every other prompt is scripted as usual.

#include "support/Fakes.h"
#include "support/ModalUser.h"
#include "ui/common/msgbox/UiPresenter.h"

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
    void newMsgBox(const QString& title, const QString& text) override
    {
        if (realMessages)
            m_dialogs.newMsgBox(title, text);
        else
            ScriptedPresenter::newMsgBox(title, text);
    }
    void alert(const QString& text, const QString& title = QString()) override
    {
        if (realMessages)
            m_dialogs.alert(text, title);
        else
            ScriptedPresenter::alert(text, title);
    }
    QString chooseSaveFile(const QString& title, const QString& suggested, const QString& filter) override
    {
        return realSaveChooser ? m_dialogs.chooseSaveFile(title, suggested, filter)
                               : ScriptedPresenter::chooseSaveFile(title, suggested, filter);
    }

    // Save As shows the real file chooser.
    bool realSaveChooser = false;
    // The program's message boxes and alerts are shown for real too.
    bool realMessages = false;

private:
    UiPresenter m_dialogs;
};

} // namespace testing_support
