#pragma once

#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QMap>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

namespace testing_support {

// A clock that always reads the time it was set to.
class FixedClock : public platform::Clock
{
public:
    explicit FixedClock(QDateTime now)
        : m_now(std::move(now))
    {
    }
    QDateTime now() const override { return m_now; }
    void set(QDateTime now) { m_now = std::move(now); }

private:
    QDateTime m_now;
};

// A presenter told its next answers; it records everything it showed.
class ScriptedPresenter : public platform::Presenter
{
public:
    struct Shown
    {
        QString kind; // "msgbox", "alert", "ask", "askText", "chooseFolder", "chooseOpenFile", "chooseSaveFile"
        QString title;
        QString text;
        // Questions asked in full: the explanation line, the icon and the buttons' captions.
        QString explanation = {};
        platform::Icon icon = platform::Icon::Question;
        QList<platform::Answer> buttons = {};
        QList<QPair<platform::Answer, QString>> captions = {};
    };

    void setNextAnswer(platform::Answer answer) { m_answers.push_back(answer); }
    void setNextText(const QString& text) { m_texts.push_back(text); }
    void setNextPath(const QString& path) { m_paths.push_back(path); }

    void newMsgBox(const QString& title, const QString& text) override { shown.push_back({ "msgbox", title, text }); }
    void alert(const QString& text, const QString& title = QString()) override
    {
        shown.push_back({ "alert", title, text });
    }
    using platform::Presenter::ask;
    platform::Answer ask(const QString& title,
        const QString& text,
        const QList<platform::Answer>& buttons,
        platform::Answer defaultAnswer) override;
    platform::Answer ask(const platform::Question& question) override;
    bool askText(const QString& title, const QString& prompt, bool secret, QString* text) override;
    QString chooseFolder(const QString& title, const QString& startIn) override;
    QString chooseOpenFile(const QString& title, const QString& startIn, const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& suggested, const QString& filter) override;

    std::vector<Shown> shown;

private:
    QString nextPath(const QString& kind, const QString& title, const QString& text);

    std::deque<platform::Answer> m_answers;
    std::deque<QString> m_texts;
    std::deque<QString> m_paths;
};

// Folders inside one temporary directory, removed at the end of the test.
class TempFolders : public platform::Folders
{
public:
    TempFolders();
    QString appDataRoot() const override;
    QString documents() const override;
    QString masterFolder() const override;
    QString temporary() const override;
    int writeRefusal(const QString& folder) const override;
    QString root() const { return m_dir.path(); }

    // Folders (absolute paths) in which making a file is refused with the
    // error number given, as a read-only disk or a folder of another user's
    // would refuse it, whoever runs the test.
    QMap<QString, int> refusing;

private:
    QTemporaryDir m_dir;
};

// Records reports instead of showing them; a report with quit raises EndException.
class RecordingErrorReporter : public platform::ErrorReporter
{
public:
    struct Report
    {
        QString className;
        QString message;
        qint64 errorNumber;
        bool quit;
    };
    void reportException(const RuntimeException& error, bool quit) override;
    void showFilePermissionsError(const QString& path, const QString& why) override
    {
        permissionErrors.push_back(path);
        permissionCauses.push_back(why);
    }
    void requestQuit(int exitCode) override { quitRequests.push_back(exitCode); }

    std::vector<Report> reports;
    std::vector<QString> permissionErrors;
    std::vector<QString> permissionCauses;
    std::vector<int> quitRequests;
};

// Installs fakes for the length of a scope and puts the defaults back after.
class SeamGuard
{
public:
    SeamGuard();
    ~SeamGuard();
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<ScriptedPresenter> presenter;
    std::shared_ptr<TempFolders> folders;
    std::shared_ptr<RecordingErrorReporter> reporter;
};

} // namespace testing_support
