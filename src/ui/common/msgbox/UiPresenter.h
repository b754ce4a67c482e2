#pragma once

#include "platform/Seams.h"

// The presenter of the running program: the program's own message box for
// newMsgBox, the framework's message boxes for alerts and questions, its
// input dialog and the program's file dialog (FileChooser) for the rest. Each
// stands on the window of the command that shows it (utility::ownerWindow).
// Start-up installs it with platform::setPresenter.
class UiPresenter : public platform::Presenter
{
public:
    using platform::Presenter::ask;
    UiPresenter();
    void newMsgBox(const QString& title, const QString& text) override;
    void alert(const QString& text, const QString& title = QString()) override;
    platform::Answer ask(const QString& title,
        const QString& text,
        const QList<platform::Answer>& buttons,
        platform::Answer defaultAnswer) override;
    platform::Answer ask(const platform::Question& question) override;
    bool askText(const QString& title, const QString& prompt, bool secret, QString* text) override;
    QString chooseFolder(const QString& title, const QString& startIn) override;
    QString chooseOpenFile(const QString& title, const QString& startIn, const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& suggested, const QString& filter) override;
};
