/*
 * Lets a test run without a person at the screen: dialogs are answered from queues the test fills
 * beforehand, and what was shown or reported is kept for it to check. SeamGuard makes the fakes
 * and hands them to the platform layer, so answers must be queued on its presenter before the code
 * under test asks. Each answer is used once, in the order queued.
 */
#include "support/Fakes.h"

#include <QDir>

namespace testing_support {

// Goes through the other overload, so both forms are recorded as "ask" and draw on the same
// answers.
platform::Answer ScriptedPresenter::ask(const QString& title,
    const QString& text,
    const QList<platform::Answer>& buttons,
    platform::Answer defaultAnswer)
{
    platform::Question question;
    question.title = title;
    question.text = text;
    question.buttons = buttons;
    question.defaultAnswer = defaultAnswer;
    return ask(question);
}

platform::Answer ScriptedPresenter::ask(const platform::Question& question)
{
    shown.push_back(
        {"ask", question.title, question.text, question.explanation, question.icon, question.buttons, question.captions});
    const platform::Answer defaultAnswer = question.defaultAnswer;
    // With nothing queued the question's own default is the answer, so a test scripts only the
    // choices that differ.
    if (m_answers.empty())
        return defaultAnswer;
    const auto a = m_answers.front();
    m_answers.pop_front();
    return a;
}

// An empty queue acts as a cancelled prompt: false, with *text left as it was. A null text still
// uses up one queued entry.
bool ScriptedPresenter::askText(const QString& title, const QString& prompt, bool, QString* text)
{
    shown.push_back({"askText", title, prompt});
    if (m_texts.empty())
        return false;
    if (text)
        *text = m_texts.front();
    m_texts.pop_front();
    return true;
}

// The three choosers share one queue, so paths must be queued in the order the dialogs come up,
// whatever their kind. An empty queue gives an empty path.
QString ScriptedPresenter::nextPath(const QString& kind, const QString& title, const QString& text)
{
    shown.push_back({kind, title, text});
    if (m_paths.empty())
        return QString();
    const QString p = m_paths.front();
    m_paths.pop_front();
    return p;
}

QString ScriptedPresenter::chooseFolder(const QString& title, const QString& startIn)
{
    return nextPath("chooseFolder", title, startIn);
}

QString ScriptedPresenter::chooseOpenFile(const QString& title, const QString& startIn, const QString&)
{
    return nextPath("chooseOpenFile", title, startIn);
}

QString ScriptedPresenter::chooseSaveFile(const QString& title, const QString& suggested, const QString&)
{
    return nextPath("chooseSaveFile", title, suggested);
}

TempFolders::TempFolders()
{
    for (const char* sub : {"appdata", "documents", "master", "tmp"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
}

QString TempFolders::appDataRoot() const { return m_dir.filePath(QStringLiteral("appdata")); }
QString TempFolders::documents() const { return m_dir.filePath(QStringLiteral("documents")); }
QString TempFolders::masterFolder() const { return m_dir.filePath(QStringLiteral("master")); }
QString TempFolders::temporary() const { return m_dir.filePath(QStringLiteral("tmp")); }

int TempFolders::writeRefusal(const QString& folder) const
{
    // The lookup is by cleaned absolute path: "/a/b/" finds the key "/a/b", but "/a/b/c" does not.
    // A missing key gives 0, which leaves the answer to the real check.
    const int refused = refusing.value(QDir::cleanPath(QDir(folder).absolutePath()));
    return refused != 0 ? refused : platform::Folders::writeRefusal(folder);
}

void RecordingErrorReporter::reportException(const RuntimeException& error, bool quit)
{
    // Recorded before the throw, so the report can still be read once EndException has unwound the
    // caller.
    reports.push_back({error.className(), error.message(), error.errorNumber(), quit});
    if (quit)
        throw EndException(1);
}

SeamGuard::SeamGuard()
    : clock(std::make_shared<FixedClock>(QDateTime(QDate(2026, 6, 15), QTime(10, 30, 0))))
    , presenter(std::make_shared<ScriptedPresenter>())
    , folders(std::make_shared<TempFolders>())
    , reporter(std::make_shared<RecordingErrorReporter>())
{
    platform::setClock(clock);
    platform::setPresenter(presenter);
    platform::setFolders(folders);
    platform::setErrorReporter(reporter);
}

SeamGuard::~SeamGuard()
{
    // Null is set rather than the earlier fakes, so an inner guard's end also removes those of an
    // outer one.
    platform::setClock(nullptr);
    platform::setPresenter(nullptr);
    platform::setFolders(nullptr);
    platform::setErrorReporter(nullptr);
}

} // namespace testing_support
