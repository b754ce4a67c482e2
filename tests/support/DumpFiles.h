#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

// Reference texts in the checkout's tests/data. With AMB_UPDATE_DUMPS=1 in
// the environment a test writes the text it made instead of comparing.
namespace testing_support {

inline QString testDataPath(const QString& relative)
{
    return QDir(QStringLiteral(AMB_SOURCE_DIR "/tests/data")).filePath(relative);
}

inline void expectMatchesFile(const QString& actual, const QString& relative)
{
    const QString path = testDataPath(relative);
    if (qEnvironmentVariable("AMB_UPDATE_DUMPS") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference " << path.toStdString();
    EXPECT_EQ(actual.toStdString(), QString::fromUtf8(in.readAll()).toStdString()) << relative.toStdString();
}

} // namespace testing_support
