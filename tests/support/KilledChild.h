#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// The environment of a test program started again by one of its tests: the
// parent's (its own folder included), less the sharding that would pick the
// child's cases.
inline QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    return environment;
}

// Runs one test of this test program in a process of its own, with
// `variable` set to `value` and its temporary files in `temporaryFolder`,
// until it prints `mark`; then kills it with SIGKILL, as a crash or the
// system would end the program. Gives what the child printed.
inline QByteArray runChildUntilKilled(const QString& test,
    const char* variable,
    const QString& value,
    const QByteArray& mark,
    const QString& temporaryFolder)
{
    QProcessEnvironment environment = childEnvironment();
    environment.insert(QString::fromLatin1(variable), value);
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    // Qt makes a runtime folder in the temporary one when it is not given one.
    QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + test });
    QByteArray output;
    // The bound only keeps a broken child from holding the test.
    while (!output.contains(mark) && child.waitForReadyRead(60000))
        output += child.readAll();
    output += child.readAll();
    child.kill();
    child.waitForFinished(60000);
    return output;
}

} // namespace testing_support
