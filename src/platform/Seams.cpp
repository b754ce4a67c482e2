/*
 * Keeps the installed implementation of each replaceable service, supplies the defaults, and
 * builds the address and save-file helpers on top of them. The clock, folders, opener, keyboard
 * and error reporter each live in a static shared pointer made on first use, which the getter
 * dereferences and the setter swaps. The presenter sits behind one fixed forwarding object
 * instead, so a reference from presenter() stays good across swaps. A reference from another
 * getter is good only while the object it names stays installed or is owned elsewhere.
 */
#include "platform/Seams.h"

#include "platform/Exceptions.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace platform {

// With two entries for one answer the first wins. An empty result means that no replacement
// caption is listed.
QString Question::captionOf(Answer answer) const
{
    for (const auto& [which, caption] : captions)
        if (which == answer)
            return caption;
    return QString();
}

// Reduces the question to what the four-argument ask can carry: the icon, captions, mustAnswer and
// whileShown are dropped here. A presenter that needs them has to override this overload.
Answer Presenter::ask(const Question& question)
{
    const QString text = question.explanation.isEmpty() ? question.text
                                                        : question.text + QStringLiteral("\n\n") + question.explanation;
    return ask(question.title, text, question.buttons, question.defaultAnswer);
}

int Folders::writeRefusal(const QString& folder) const
{
    // errno is read in the same expression, right after access() fails, before any other call can
    // overwrite it. access() judges by the real user id, not the effective one.
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0 ? 0 : errno;
}

namespace {

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Answers without waiting for anyone. The using line is needed because overriding one ask would
// otherwise hide the Question overload of the base class.
class HeadlessPresenter : public Presenter
{
public:
    using Presenter::ask;
    void newMsgBox(const QString& title, const QString& text) override
    {
        log(QStringLiteral("Message [%1]: %2").arg(title, text));
    }
    void alert(const QString& text, const QString& title = QString()) override
    {
        log(title.isEmpty() ? QStringLiteral("Alert: %1").arg(text)
                            : QStringLiteral("Alert [%1]: %2").arg(title, text));
    }
    // The button list is ignored, so the default answer comes back even when it is not among the
    // buttons.
    Answer ask(const QString& title, const QString& text, const QList<Answer>&, Answer defaultAnswer) override
    {
        log(QStringLiteral("Question [%1]: %2").arg(title, text));
        return defaultAnswer;
    }
    // This and the choosers below report a cancel; *text is left untouched. chooseFileToWrite
    // therefore ends on its first pass with this presenter.
    bool askText(const QString&, const QString&, bool, QString*) override { return false; }
    QString chooseFolder(const QString&, const QString&) override { return QString(); }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return QString(); }
};

// What presenter() hands out: the installed presenter, held for the length
// of each call, which may install another meanwhile.
class HoldingPresenter : public Presenter
{
public:
    std::shared_ptr<Presenter> install(std::shared_ptr<Presenter> presenter)
    {
        // Null is turned into a fresh headless presenter, so m_installed is never null and next()
        // needs no check. The caller receives the one replaced.
        return std::exchange(m_installed, presenter ? std::move(presenter) : std::make_shared<HeadlessPresenter>());
    }

    // next() returns a copy of the shared pointer, and that temporary lives until the forwarded
    // call returns. Returning a plain reference would let a swap made while the box is open
    // destroy the presenter in use.
    void newMsgBox(const QString& title, const QString& text) override { next()->newMsgBox(title, text); }
    void alert(const QString& text, const QString& title = QString()) override { next()->alert(text, title); }
    Answer ask(const QString& title, const QString& text, const QList<Answer>& buttons, Answer defaultAnswer) override
    {
        return next()->ask(title, text, buttons, defaultAnswer);
    }
    // Passed on whole, so that the installed presenter's own form is used; the inherited version
    // would flatten the question before it got there.
    Answer ask(const Question& question) override { return next()->ask(question); }
    bool askText(const QString& title, const QString& prompt, bool secret, QString* text) override
    {
        return next()->askText(title, prompt, secret, text);
    }
    QString chooseFolder(const QString& title, const QString& startIn) override
    {
        return next()->chooseFolder(title, startIn);
    }
    QString chooseOpenFile(const QString& title, const QString& startIn, const QString& filter) override
    {
        return next()->chooseOpenFile(title, startIn, filter);
    }
    QString chooseSaveFile(const QString& title, const QString& suggested, const QString& filter) override
    {
        return next()->chooseSaveFile(title, suggested, filter);
    }

private:
    // The presenter that shows the box about to be shown.
    std::shared_ptr<Presenter> next() { return m_installed; }

    std::shared_ptr<Presenter> m_installed = std::make_shared<HeadlessPresenter>();
};

HoldingPresenter& holdingPresenter()
{
    static HoldingPresenter presenter;
    return presenter;
}

class StandardFolders : public Folders
{
public:
    QString appDataRoot() const override
    {
        // The generic location has no organisation or application name appended, unlike Qt's
        // AppDataLocation.
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    QString documents() const override { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
    QString masterFolder() const override
    {
        // The variable is read on each call and wins over both other places; its folder is not
        // checked for existence.
        const QByteArray configured = qgetenv("AMBERVALE_MASTER_FOLDER");
        if (!configured.isEmpty())
            return QString::fromLocal8Bit(configured);
        // Installed: next to the program's shared data; from a build: the checkout's resources.
        const QString installed = QDir(QCoreApplication::applicationDirPath())
                                      .absoluteFilePath(QStringLiteral("../share/ambervale/master"));
        // cleanPath resolves the "..": a program in /opt/x/bin gets a folder below /opt/x/share.
        if (QDir(installed).exists())
            return QDir::cleanPath(installed);
        return QStringLiteral(AMB_SOURCE_DIR "/resources/master");
    }
    QString temporary() const override { return QDir::tempPath(); }
};

class DesktopOpener : public Opener
{
public:
    bool openUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }
    bool openFile(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
    bool revealFile(const QString& path) override
    {
        // Opens the folder that contains the file; the file itself is not selected.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    }
};

class GuiKeyboard : public Keyboard
{
public:
    bool controlHeld() const override { return held(Qt::ControlModifier); }
    bool shiftHeld() const override { return held(Qt::ShiftModifier); }
    bool optionHeld() const override { return held(Qt::AltModifier); }

private:
    static bool held(Qt::KeyboardModifier m)
    {
        // The cast gives null without an application or with a console-only one, and && then skips
        // the query, which needs a GUI. The query asks the window system for the present state
        // instead of using the last event's.
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
            && QGuiApplication::queryKeyboardModifiers().testFlag(m);
    }
};

class LoggingErrorReporter : public ErrorReporter
{
public:
    void reportException(const RuntimeException& error, bool quit) override
    {
        log(QStringLiteral("%1: %2 (%3)").arg(error.className(), error.message()).arg(error.errorNumber()));
        // Thrown after the line is logged, so with quit set this call does not return.
        if (quit)
            throw EndException(1);
    }
    void showFilePermissionsError(const QString& path, const QString& why) override
    {
        log(QStringLiteral("An error occured opening %1%2")
                .arg(path, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    }
    void requestQuit(int exitCode) override
    {
        // exit() only tells the event loop to leave; the code after this call still runs. Without
        // an application object nothing happens.
        if (QCoreApplication::instance())
            QCoreApplication::exit(exitCode);
    }
};

// One static exists for each pair of T and Default, so a getter and its setter must name the same
// pair, or they would work on different objects.
template <typename T, typename Default> std::shared_ptr<T>& slot()
{
    static std::shared_ptr<T> instance = std::make_shared<Default>();
    return instance;
}

// Hands back the previous object. A setter that drops the result destroys that object unless
// someone else owns it.
template <typename T, typename Default> std::shared_ptr<T> install(std::shared_ptr<T> value)
{
    return std::exchange(slot<T, Default>(), value ? std::move(value) : std::make_shared<Default>());
}

} // namespace

Clock& clock()
{
    return *slot<Clock, SystemClock>();
}
Presenter& presenter()
{
    return holdingPresenter();
}
Folders& folders()
{
    return *slot<Folders, StandardFolders>();
}
Opener& opener()
{
    return *slot<Opener, DesktopOpener>();
}
Keyboard& keyboard()
{
    return *slot<Keyboard, GuiKeyboard>();
}
ErrorReporter& errorReporter()
{
    return *slot<ErrorReporter, LoggingErrorReporter>();
}

void setClock(std::shared_ptr<Clock> v)
{
    install<Clock, SystemClock>(std::move(v));
}
std::shared_ptr<Presenter> setPresenter(std::shared_ptr<Presenter> v)
{
    return holdingPresenter().install(std::move(v));
}
void setFolders(std::shared_ptr<Folders> v)
{
    install<Folders, StandardFolders>(std::move(v));
}
void setOpener(std::shared_ptr<Opener> v)
{
    install<Opener, DesktopOpener>(std::move(v));
}
void setKeyboard(std::shared_ptr<Keyboard> v)
{
    install<Keyboard, GuiKeyboard>(std::move(v));
}
std::shared_ptr<ErrorReporter> setErrorReporter(std::shared_ptr<ErrorReporter> v)
{
    return install<ErrorReporter, LoggingErrorReporter>(std::move(v));
}

bool openAddress(const QString& url)
{
    if (opener().openUrl(url))
        return true;
    presenter().alert(
        QStringLiteral("The address \"%1\" could not be opened: no web browser took it. You can copy the address "
                       "into a browser.")
            .arg(url));
    return false;
}

QString chooseFileToWrite(const QString& title,
    const QString& suggested,
    const QString& filter,
    const std::function<QString(const QString&)>& written)
{
    // Holds the name as chosen, not the path derived from it: if "plan" is written as "plan.txt"
    // and the user answers No, the dialog offers "plan" again.
    QString offered = suggested;
    // Left only by a cancel, a name not yet taken, a folder, or a Yes.
    for (;;) {
        const QString chosen = presenter().chooseSaveFile(title, offered, filter);
        if (chosen.isEmpty())
            return {};
        // An empty function means that the chosen name is written as it is.
        const QString path = written ? written(chosen) : chosen;
        // A folder is not replaced by a save: the save says so, with why.
        const QFileInfo target(path);
        if (!target.exists() || target.isDir())
            return path;
        Question question;
        question.title = title;
        question.text = QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(target.fileName());
        question.icon = Icon::Caution;
        question.buttons = { Answer::Yes, Answer::No };
        question.defaultAnswer = Answer::No;
        if (presenter().ask(question) == Answer::Yes)
            return path;
        // No: back to the dialog, the name as it was typed.
        offered = chosen;
    }
}

void log(const QString& line)
{
    // noquote() keeps qInfo from putting quotes around the line and escaping characters in it.
    qInfo().noquote() << line;
}

} // namespace platform
