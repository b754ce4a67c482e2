#pragma once

#include "platform/Seams.h"

#include <QDateTime>
#include <QTemporaryDir>

// The seams a benchmark that opens a client file installs: a fixed "now" and
// folders in a temporary directory.
namespace bench_seams {

class FixedClock : public platform::Clock
{
public:
    QDateTime now() const override { return m_now; }

private:
    QDateTime m_now { QDate(2026, 6, 15), QTime(10, 0) };
};

class TempFolders : public platform::Folders
{
public:
    QString appDataRoot() const override { return m_dir.filePath(QStringLiteral("appdata")); }
    QString documents() const override { return m_dir.path(); }
    QString masterFolder() const override { return m_dir.filePath(QStringLiteral("master")); }
    QString temporary() const override { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace bench_seams
