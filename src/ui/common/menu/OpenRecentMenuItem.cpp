#include "ui/common/menu/OpenRecentMenuItem.h"

#include "data/FileStorage.h"
#include "platform/Seams.h"

#include <QFileInfo>

namespace menu {

namespace {

std::shared_ptr<RecentFileHost>& hostSlot()
{
    static std::shared_ptr<RecentFileHost> host;
    return host;
}

} // namespace

void setRecentFileHost(std::shared_ptr<RecentFileHost> host)
{
    hostSlot() = std::move(host);
}

RecentFileHost* recentFileHost()
{
    return hostSlot().get();
}

OpenRecentMenuItem::OpenRecentMenuItem(const QString& text, const QString& path, bool exists)
    : m_path(path)
    , m_title(text)
{
    setText(text);
    setAutoEnabled(true);
    if (!exists) {
        setAutoEnabled(false);
        setText(Text() + QStringLiteral(" (Not Found)"));
    }
}

bool OpenRecentMenuItem::fileExists() const
{
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    if (info.exists() && info.isFile())
        return true;
    // A file in a folder the user may not look into is there all the same:
    // opening it tells why it cannot be read, and the entry stays. Any other
    // failure to look counts as "not found".
    return !FileStorage::whyNotLookedAt(info.absoluteFilePath()).isEmpty();
}

bool OpenRecentMenuItem::notFound(RecentFileHost& host)
{
    platform::presenter().newMsgBox(QStringLiteral("Client File Not Found"),
        QStringLiteral("The file you selected in the Recent Item list cannot be found.  It may have been moved or "
                       "deleted."));
    // By the title the list stores, not the caption: an entry built for a
    // missing file reads "... (Not Found)" and would never be found.
    host.removeFromMRU(m_title, m_path);
    return true;
}

bool OpenRecentMenuItem::run(RecentFileHost& host)
{
    if (!fileExists())
        return notFound(host);
    const QString openName = host.openClientFileName();
    if (!openName.isEmpty()) {
        // The question is the box's message, not its title, which a window
        // manager shortens; Cancel (and so Escape) opens nothing.
        platform::Question question;
        question.text = QStringLiteral("Do you want to save changes to this file before closing?");
        question.explanation = QStringLiteral("\nFilename: ") + openName
            + QStringLiteral("\nIf you don't save, your changes will be lost. ");
        question.icon = platform::Icon::Caution;
        question.buttons = { platform::Answer::Yes, platform::Answer::No, platform::Answer::Cancel };
        question.defaultAnswer = platform::Answer::Yes;
        question.captions = { { platform::Answer::Yes, QStringLiteral("Save") },
            { platform::Answer::No, QStringLiteral("Don't Save") } };
        const platform::Answer answer = platform::presenter().ask(question);
        if (answer == platform::Answer::Cancel)
            return true;
        // A save that failed leaves the open plan unsaved: opening another
        // file now would lose it.
        if (answer == platform::Answer::Yes && !host.savePlanData())
            return true;
    }
    if (!fileExists())
        return notFound(host);
    host.openDocument(m_path);
    return true;
}

bool OpenRecentMenuItem::Event_Action()
{
    // The running action keeps its own reference: the list may rebuild
    // "Open Recent" (and drop this entry) while it runs.
    std::shared_ptr<RecentFileHost> host = hostSlot();
    if (!host)
        return false;
    try {
        return run(*host);
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        platform::errorReporter().reportException(error, true);
    }
    return false;
}

} // namespace menu
