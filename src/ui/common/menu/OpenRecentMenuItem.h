#pragma once

#include "ui/common/menu/MenuItem.h"

#include <memory>

namespace menu {

// What a recent-file entry needs of the program: the open client file, the
// main window's save and recent-file list, and the application's opening of
// a document. The main window and the application install it; until they do,
// the entries are disabled.
class RecentFileHost
{
public:
    virtual ~RecentFileHost() = default;
    // The name (with extension) of the open client file; empty while the
    // defaults data are in use.
    virtual QString openClientFileName() const = 0;
    // Saves the open plan into the open client file; false when it failed
    // (the save has told the user why).
    virtual bool savePlanData() = 0;
    // Takes the entry out of the stored list and rebuilds "Open Recent".
    virtual void removeFromMRU(const QString& title, const QString& path) = 0;
    // Hands the file to the application's opening of documents.
    virtual void openDocument(const QString& path) = 0;
};

void setRecentFileHost(std::shared_ptr<RecentFileHost> host);
RecentFileHost* recentFileHost();

// One entry of File > "Open Recent": remembers a client file by its path
// and, when chosen, offers to save the open client file and opens it.
class OpenRecentMenuItem : public MenuItem
{
public:
    OpenRecentMenuItem(const QString& text, const QString& path, bool exists);

    const QString& path() const { return m_path; }
    // The title the recent-file list knows the entry by (the caption without
    // the " (Not Found)" that a missing file's entry shows).
    const QString& title() const { return m_title; }

    bool Event_Action() override;
    bool hasOwnAction() const override { return recentFileHost() != nullptr; }
    bool captionHasMnemonic() const override { return false; }
    QString className() const override { return staticClassName(); }
    static QString staticClassName() { return QStringLiteral("OpenRecentMenuItem"); }

private:
    bool fileExists() const;
    bool notFound(RecentFileHost& host);
    bool run(RecentFileHost& host);

    QString m_path;
    QString m_title;
};

} // namespace menu
