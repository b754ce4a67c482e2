#include "net/DownloadPart.h"

#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace net {

namespace {

const QString PartSuffix = QStringLiteral(".ambervale.part");
// The readable share of a part's name; the rest tells parts apart.
constexpr int ShownNameBytes = 100;
constexpr int MaxCreateAttempts = 100;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

DownloadPart::DownloadPart(QString path, int fd)
    : m_path(std::move(path))
    , m_fd(fd)
{
}

DownloadPart::~DownloadPart()
{
    if (!m_inPlace)
        discard();
    if (m_fd >= 0)
        ::close(m_fd);
}

std::unique_ptr<DownloadPart> DownloadPart::create(const QString& folder, const QString& name, QString* reason)
{
    const QDir dir(folder);
    const QString shown = fitted(name, QString(), ShownNameBytes);
    for (int attempt = 0; attempt < MaxCreateAttempts; ++attempt) {
        const QString tag = attempt == 0 ? QString() : QLatin1Char('-') + QString::number(attempt);
        const QString path = dir.filePath(QLatin1Char('.') + shown + tag + PartSuffix);
        const QByteArray native = encoded(path);
        // Made as every file the program makes is: its owner the user's it
        // runs for where that user may write there, readable by that owner
        // alone unless the folder's default access list gives more.
        const int fd = platform::openNewFile(path, platform::NewFileAccess::OwnerOnly);
        if (fd < 0) {
            if (errno == EEXIST)
                continue; // another download's part, or one left behind: the next name
            if (reason)
                *reason = systemReason();
            return nullptr;
        }
        // The lock marks the part as owned. Between the file's making and its
        // lock another program's sweep may have taken it for a leftover: that
        // sweep holds the lock and removes the file, or has removed it. On a
        // file system that keeps no locks (an NFS home without a lock
        // manager) the part is received without one; a sweep there cannot
        // lock it either, so it never takes it for a leftover.
        if (!platform::lockNewFile(fd, native)) {
            ::close(fd);
            continue;
        }
        return std::unique_ptr<DownloadPart>(new DownloadPart(path, fd));
    }
    if (reason)
        *reason = QStringLiteral("no free name for a partial download");
    return nullptr;
}

bool DownloadPart::putInPlace(const QString& target, bool replace, bool* taken, QString* reason)
{
    *taken = false;
    if (m_inPlace || m_path.isEmpty()) {
        *reason = QStringLiteral("the part is gone");
        return false;
    }
    // The part is on disk whole before it has the name, so that a power cut
    // leaves no part of it under the name. Where the name may not be
    // replaced, the move the client files take: on a file system without a
    // rename that may not replace or without links, another way that
    // replaces nothing either.
    int result = platform::flushToDisk(m_fd);
    if (result == 0 && replace)
        result = ::rename(encoded(m_path).constData(), encoded(target).constData()) == 0 ? 0 : errno;
    else if (result == 0)
        result = platform::moveWithoutReplacing(m_path, target);
    if (result == 0) {
        m_inPlace = true;
        m_path = target;
        return true;
    }
    *taken = result == EEXIST;
    *reason = QString::fromLocal8Bit(std::strerror(result));
    return false;
}

void DownloadPart::discard()
{
    if (m_inPlace || m_path.isEmpty())
        return;
    const QByteArray native = encoded(m_path);
    // Only the part itself: never a file that took its name since.
    if (m_fd >= 0 && platform::stillNamed(m_fd, native))
        ::unlink(native.constData());
    m_path.clear();
}

int DownloadPart::removeUnowned(const QString& folder)
{
    int removed = 0;
    const QStringList names = QDir(folder).entryList(
        QStringList { QStringLiteral(".*") + PartSuffix }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isPartName(name))
            continue;
        // A part whose lock is free has no owner; one whose lock is held is
        // being received (by this program or another of its windows). Where
        // no lock can be had at all, nothing tells the two apart: it stays.
        const QString path = QDir(folder).filePath(name);
        const platform::OpenFile part = platform::claimLeftover(path);
        if (part && ::unlink(encoded(path).constData()) == 0)
            ++removed;
    }
    return removed;
}

bool DownloadPart::isPartName(const QString& fileName)
{
    return fileName.size() > PartSuffix.size() + 1 && fileName.startsWith(QLatin1Char('.'))
        && fileName.endsWith(PartSuffix);
}

int DownloadPart::nameLimit(const QString& folder)
{
    const long limit = ::pathconf(encoded(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(std::min(limit, 4096L)) : 255;
}

QString DownloadPart::fitted(const QString& name, const QString& suffix, int limit)
{
    const qsizetype room = limit - suffix.toUtf8().size();
    qsizetype bytes = 0;
    qsizetype kept = 0;
    // Whole characters only, counted once each: a surrogate pair is never
    // split, and a character keeps the marks that follow it or goes with them.
    while (kept < name.size()) {
        const char32_t c = name.at(kept).unicode();
        const bool pair = QChar::isHighSurrogate(c) && kept + 1 < name.size() && name.at(kept + 1).isLowSurrogate();
        const qsizetype size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > room)
            break;
        bytes += size;
        kept += pair ? 2 : 1;
    }
    // Cut before a mark: its character goes too, with the marks kept after it.
    while (kept > 0 && kept < name.size() && name.at(kept).category() == QChar::Mark_NonSpacing)
        --kept;
    return name.left(kept) + suffix;
}

} // namespace net
