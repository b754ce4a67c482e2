#include "app/OpenDocument.h"

#include "launch/LaterStart.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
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

// The client files the program goes on to open, once the checks and the
// save question are behind them; off by default.
Q_LOGGING_CATEGORY(lcOpenDocument, "ambervale.open", QtWarningMsg)

namespace OpenDocument {

const QString WrongExtensionText
    = QStringLiteral("This is not a valid Ambervale data file. Only files with the \".kx8\" extension can be opened.");

namespace {

using platform::Answer;

bool offerToSave(ClientFileLoader& loader)
{
    if (!loader.hasUnsavedChanges())
        return true;
    const Answer answer = platform::presenter().ask(QStringLiteral("Unsaved Changes"),
        QStringLiteral("Do you want to save the changes to the current plan before opening another file?"),
        { Answer::Yes, Answer::No, Answer::Cancel },
        Answer::Yes);
    if (answer == Answer::Cancel)
        return false;
    return answer == Answer::No || loader.saveChanges();
}

} // namespace

bool hasClientFileExtension(const QString& path)
{
    return QFileInfo(path).fileName().right(4).compare(QStringLiteral(".kx8"), Qt::CaseInsensitive) == 0;
}

bool openHandedOverFile(ClientFileLoader& loader, const QString& path, bool offerSave)
{
    try {
        if (!hasClientFileExtension(path)) {
            platform::presenter().alert(WrongExtensionText);
            return false;
        }
        const QFileInfo item(path);
        if (!item.exists()) {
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
        if (offerSave && !offerToSave(loader))
            return false;
        if (!worksheet::unlockWithConsent(path))
            return false;
        qCDebug(lcOpenDocument).noquote() << "Opening client file" << item.absoluteFilePath();
        QString why;
        if (loader.openClientFile(item.absoluteFilePath(), &why))
            return true;
        if (why.isEmpty())
            return false; // the connect has told the user already
        platform::presenter().newMsgBox(QStringLiteral("Error Opening File"),
            QStringLiteral("File Open Failed: ") + QFileInfo(path).fileName()
                + (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why));
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        platform::errorReporter().reportException(error, false);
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

FileOpenEventFilter::FileOpenEventFilter(std::function<void(const QString&)> open, Start start, QObject* parent)
    : QObject(parent)
    , m_open(std::move(open))
    , m_started(start == Start::Now)
{
}

bool FileOpenEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        add({ static_cast<QFileOpenEvent*>(event)->file() });
        return true;
    }
    // A modal window has closed: the main window takes input again, or (a
    // window shown while no other was) nothing was blocked at all.
    const bool modalClosed = event->type() == QEvent::WindowUnblocked
        || (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
            && static_cast<QWidget*>(watched)->isModal());
    if (modalClosed && !m_waiting.isEmpty())
        QTimer::singleShot(0, this, [this] { openWaiting(); });
    return QObject::eventFilter(watched, event);
}

void FileOpenEventFilter::add(const QStringList& files)
{
    // A file given again while it waits or is opening (two starts for the
    // same file) opens once.
    const auto same = [](const QString& one, const QString& other) {
        return QFileInfo(one).absoluteFilePath() == QFileInfo(other).absoluteFilePath();
    };
    for (const QString& file : files) {
        const auto isFile = [&](const QString& other) { return same(file, other); };
        if ((!m_current.isEmpty() && isFile(m_current)) || std::any_of(m_waiting.cbegin(), m_waiting.cend(), isFile))
            continue;
        qCDebug(lcOpenDocument).noquote() << "Client file waiting to open" << QFileInfo(file).absoluteFilePath();
        m_waiting << file;
    }
    openWaiting();
}

void FileOpenEventFilter::startOpening()
{
    m_started = true;
    openWaiting();
}

bool FileOpenEventFilter::mayOpenNow() const
{
    return m_started && !QApplication::activeModalWidget() && (!m_mayOpen || m_mayOpen());
}

void FileOpenEventFilter::openWaiting()
{
    // One at a time: a file's open runs windows of its own, and the next
    // waits for them.
    if (m_opening)
        return;
    m_opening = true;
    const auto done = qScopeGuard([this] { m_opening = false; });
    while (!m_waiting.isEmpty() && mayOpenNow()) {
        m_current = m_waiting.takeFirst();
        const auto opened = qScopeGuard([this] { m_current.clear(); });
        m_open(m_current);
    }
}

} // namespace OpenDocument
