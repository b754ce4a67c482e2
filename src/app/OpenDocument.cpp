#include "app/OpenDocument.h"

#include "launch/LaterStart.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/worksheet/WorksheetOpenState.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>

// The client files the program goes on to open, once the checks and the
// save question are behind them; off by default.
Q_LOGGING_CATEGORY(lcOpenDocument, "ambervale.open", QtWarningMsg)

namespace OpenDocument {

const QString WrongExtensionText
    = QStringLiteral("This is not a valid Ambervale data file. Only files with the \".kx8\" extension can be opened.");

namespace {

using platform::Answer;

// The files a question names one to a line; past this many, how many more.
constexpr int NamedFiles = 12;

// What the save question adds to its first sentence: the open client file
// and the files that would replace it.
QString planAndFilesToOpen(const QString& plan, const QStringList& files)
{
    QStringList lines;
    if (!plan.isEmpty())
        lines << QStringLiteral("Current plan: ") + plan;
    const auto name = [](const QString& file) { return QFileInfo(file).fileName(); };
    if (files.size() == 1) {
        lines << QStringLiteral("File to open: ") + name(files.front());
    } else {
        lines << QStringLiteral("Files to open:");
        for (qsizetype i = 0; i < std::min<qsizetype>(files.size(), NamedFiles); ++i)
            lines << name(files[i]);
        if (files.size() > NamedFiles)
            lines << QStringLiteral("and %1 more").arg(files.size() - NamedFiles);
    }
    return lines.join(QLatin1Char('\n'));
}

bool reportedError(const RuntimeException& error)
{
    platform::errorReporter().reportException(error, false);
    return false;
}

BeforeOpening reportedErrorBeforeOpening(const RuntimeException& error)
{
    reportedError(error);
    return BeforeOpening::Cancel;
}

} // namespace

bool hasClientFileExtension(const QString& path)
{
    return QFileInfo(path).fileName().right(4).compare(QStringLiteral(".kx8"), Qt::CaseInsensitive) == 0;
}

bool checkClientFile(const QString& path)
{
    try {
        if (!hasClientFileExtension(path)) {
            platform::presenter().alert(WrongExtensionText);
            return false;
        }
        const QFileInfo item(path);
        // A file in a folder the user may not look in is there all the same.
        if (!item.exists() && worksheet::whyNotLookedAt(item).isEmpty()) {
            // Said as a missing recent file is: the start that handed it over
            // has ended, and nothing else tells the user.
            platform::presenter().newMsgBox(QStringLiteral("Client File Not Found"),
                QStringLiteral("The file \"%1\" cannot be found.  It may have been moved or deleted.")
                    .arg(QDir::toNativeSeparators(item.absoluteFilePath())));
            return false;
        }
        const QString refused = worksheet::whyUnopenable(item);
        if (!refused.isEmpty()) {
            platform::presenter().newMsgBox(QStringLiteral("Error Opening File"), refused);
            return false;
        }
        return true;
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        return reportedError(error);
    }
}

void AskedFiles::join(const QString& file)
{
    m_files << file;
    if (m_show)
        m_show(m_files);
}

BeforeOpening offerToSaveBefore(ClientFileLoader& loader, const QStringList& files)
{
    AskedFiles asked(files);
    return offerToSaveBefore(loader, asked);
}

BeforeOpening offerToSaveBefore(ClientFileLoader& loader, AskedFiles& files)
{
    try {
        if (files.files().isEmpty())
            return BeforeOpening::Go;
        const std::optional<bool> unsaved = loader.unsavedChanges();
        if (!unsaved)
            return BeforeOpening::Wait;
        if (!*unsaved)
            return BeforeOpening::Go;
        const QString plan = loader.clientFileName();
        platform::Question question;
        question.title = QStringLiteral("Unsaved Changes");
        question.text
            = QStringLiteral("Do you want to save the changes to the current plan before opening another file?");
        question.explanation = planAndFilesToOpen(plan, files.files());
        question.buttons = { Answer::Yes, Answer::No, Answer::Cancel };
        question.defaultAnswer = Answer::Yes;
        // Files that join while the box is up are named in it as they come.
        question.whileShown = [&files, plan](std::function<void(const QString&)> showExplanation) {
            if (!showExplanation)
                return files.showWith({});
            files.showWith([plan, show = std::move(showExplanation)](
                               const QStringList& all) { show(planAndFilesToOpen(plan, all)); });
        };
        const Answer answer = platform::presenter().ask(question);
        // However the presenter ended, no file joins an answered question.
        files.showWith({});
        if (answer == Answer::Cancel)
            return BeforeOpening::Cancel;
        return answer == Answer::No || loader.saveChanges() ? BeforeOpening::Go : BeforeOpening::Cancel;
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        return reportedErrorBeforeOpening(error);
    }
}

bool openHandedOverFile(ClientFileLoader& loader, const QString& path, bool offerSave)
{
    if (!checkClientFile(path))
        return false;
    if (offerSave && offerToSaveBefore(loader, { path }) != BeforeOpening::Go)
        return false;
    try {
        if (!worksheet::unlockWithConsent(path))
            return false;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        qCDebug(lcOpenDocument).noquote() << "Opening client file" << absolute;
        QString why;
        if (loader.openClientFile(absolute, &why))
            return true;
        if (why.isEmpty())
            return false; // the connect has told the user already
        platform::presenter().newMsgBox(QStringLiteral("Error Opening File"),
            QStringLiteral("File Open Failed: ") + QFileInfo(path).fileName() + QStringLiteral("\n\n") + why);
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        reportedError(error);
    }
    return false;
}

QStringList filesFromArguments(const QStringList& arguments)
{
    // The launcher's own choice, so that a later start hands over exactly
    // the files this program would open.
    std::vector<std::string> given;
    for (const QString& argument : arguments)
        given.push_back(QFile::encodeName(argument).toStdString());
    QStringList files;
    for (const std::string& file : launch::files(given))
        files << QFile::decodeName(QByteArray::fromStdString(file));
    return files;
}

FileOpenEventFilter::FileOpenEventFilter(OpenSteps steps, Start start, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps))
    , m_started(start == Start::Now)
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(0);
    connect(&m_soon, &QTimer::timeout, this, &FileOpenEventFilter::openWaiting);
    // Raised while the field's focus changes: the files open from the event
    // loop, once the field's leaving is over.
    connect(&FieldHolds::instance(), &FieldHolds::released, this, [this] {
        if (!(m_waiting.isEmpty() && m_checked.isEmpty()))
            m_soon.start();
    });
}

FileOpenEventFilter::FileOpenEventFilter(std::function<void(const QString&)> open, Start start, QObject* parent)
    : FileOpenEventFilter(OpenSteps { {}, {}, {}, std::move(open) }, start, parent)
{
}

bool FileOpenEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        // The other files of the same hand-over come as events of their own,
        // queued already: they join this one before any question is asked.
        enqueue({ static_cast<QFileOpenEvent*>(event)->file() });
        m_soon.start();
        return true;
    }
    // A modal window has closed: the main window takes input again, or (a
    // window shown while no other was) nothing was blocked at all.
    const bool modalClosed = event->type() == QEvent::WindowUnblocked
        || (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
            && static_cast<QWidget*>(watched)->isModal());
    if (modalClosed && !(m_waiting.isEmpty() && m_checked.isEmpty()))
        m_soon.start();
    return QObject::eventFilter(watched, event);
}

void FileOpenEventFilter::enqueue(const QStringList& files)
{
    // A file given again while it waits or is opening (two starts for the
    // same file) opens once.
    const auto same = [](const QString& one, const QString& other) {
        return QFileInfo(one).absoluteFilePath() == QFileInfo(other).absoluteFilePath();
    };
    for (const QString& file : files) {
        // A hand-over that comes while a held figure's message is up has
        // been told by it why it waits; any other, a file given again
        // included, is told when the files are next asked about.
        const bool waiting = !(m_waiting.isEmpty() && m_checked.isEmpty());
        m_untold = (m_untold && waiting) || !FieldHolds::instance().sayingWhy();
        const auto isFile = [&](const QString& other) { return same(file, other); };
        const auto among
            = [&isFile](const QStringList& list) { return std::any_of(list.cbegin(), list.cend(), isFile); };
        if ((!m_current.isEmpty() && isFile(m_current)) || among(m_waiting) || among(m_checked)
            || (m_asked && among(m_asked->files())))
            continue;
        qCDebug(lcOpenDocument).noquote() << "Client file waiting to open" << QFileInfo(file).absoluteFilePath();
        // The save question on screen names it too, and its answer covers it.
        if (m_asked && m_asked->open())
            m_asked->join(file);
        else
            m_waiting << file;
    }
}

void FileOpenEventFilter::add(const QStringList& files)
{
    enqueue(files);
    openWaiting();
}

void FileOpenEventFilter::startOpening()
{
    m_started = true;
    openWaiting();
}

bool FileOpenEventFilter::mayOpenNow() const
{
    // Files that a held figure stops, every one of them told why, wait
    // without a word: asked about again, the hold would only say it again.
    const bool toldWhyTheyWait = !m_untold && FieldHolds::instance().any();
    return m_started && !QApplication::activeModalWidget() && !toldWhyTheyWait && (!m_mayOpen || m_mayOpen());
}

template <class Step> auto FileOpenEventFilter::inWindow(Step&& step)
{
    std::optional<utility::CommandWindowScope> command;
    if (m_steps.window) {
        QWidget* window = m_steps.window();
        // A box standing on a minimized window would not be seen.
        if (window && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        command.emplace(window);
    }
    return step();
}

void FileOpenEventFilter::checkWaiting(qsizetype count)
{
    for (; count > 0 && !m_waiting.isEmpty() && mayOpenNow(); --count) {
        m_current = m_waiting.takeFirst();
        const auto checked = qScopeGuard([this] { m_current.clear(); });
        if (!m_steps.check || inWindow([this] { return m_steps.check(m_current); }))
            m_checked << m_current;
    }
}

void FileOpenEventFilter::openWaiting()
{
    // One at a time: a file's open runs windows of its own, and the next
    // waits for them. An answer to the save question holds only while its
    // files open one after another: once they wait, what they would replace
    // may have changed.
    if (m_opening)
        return;
    m_opening = true;
    const auto done = qScopeGuard([this] {
        m_opening = false;
        m_answered = false;
    });
    while (mayOpenNow()) {
        if (m_checked.isEmpty() || !m_answered) {
            // Files that came while the files before them were saved or
            // opened join no answer given before them.
            checkWaiting(m_waiting.size());
            if (m_checked.isEmpty() || !mayOpenNow())
                return;
            AskedFiles asked(m_checked);
            BeforeOpening answer = BeforeOpening::Go;
            {
                m_asked = &asked;
                const auto askedAbout = qScopeGuard([this] { m_asked = nullptr; });
                if (m_steps.clearTheWay)
                    answer = inWindow([this, &asked] { return m_steps.clearTheWay(asked); });
            }
            m_answered = answer == BeforeOpening::Go;
            const QStringList joined = asked.files().mid(m_checked.size());
            if (answer == BeforeOpening::Cancel) {
                // None of the files named opens, those that joined included.
                m_checked.clear();
                continue;
            }
            if (answer == BeforeOpening::Wait) {
                // All of them wait as they were, to be asked about together
                // once the way is clear (those that joined checked then).
                // Stopped by a held figure, they have been told why as any
                // command is (the field's message again, the keyboard back
                // in the field), and wait for its hold to end; the files
                // that came while that message was up with them.
                qCDebug(lcOpenDocument) << "Client files waiting for a field of the main window";
                m_waiting = joined + m_waiting;
                m_untold = !FieldHolds::instance().any();
                return;
            }
            // Those that joined are checked now, and open under the answer
            // with the others (those waiting behind them are not covered).
            m_waiting = joined + m_waiting;
            checkWaiting(joined.size());
            if (!mayOpenNow())
                return;
        }
        m_current = m_checked.takeFirst();
        const auto opened = qScopeGuard([this] { m_current.clear(); });
        inWindow([this] { m_steps.open(m_current); });
    }
}

} // namespace OpenDocument
