#pragma once

#include <QProcess>
#include <QStringList>

namespace testing_support {

// The number of a process of this computer that has ended: a writer a
// leftover's name tells that is known to be gone.
inline qint64 endedProcess()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    const qint64 number = ended.waitForStarted(60000) ? ended.processId() : 0;
    ended.waitForFinished(60000);
    return number;
}

} // namespace testing_support
