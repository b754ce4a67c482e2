#pragma once

#include <QFile>
#include <QString>

#include <ctime>
#include <sys/time.h>

namespace testing_support {

// Gives the file (a link itself, not what it names) the times of one last
// changed that many seconds before now, by this computer's clock.
inline bool changedAgo(const QString& path, std::time_t seconds)
{
    const std::time_t then = std::time(nullptr) - seconds;
    const struct timeval times[2] = { { then, 0 }, { then, 0 } };
    return ::lutimes(QFile::encodeName(path).constData(), times) == 0;
}

// Gives the file the times of one last changed two days ago: longer than any
// write takes, so that a temporary file whose writer is not known is taken
// for one left behind.
inline bool makeOld(const QString& path)
{
    return changedAgo(path, 2 * 24 * 60 * 60);
}

} // namespace testing_support
