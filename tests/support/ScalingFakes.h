#pragma once

#include "platform/SystemInfo.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <memory>
#include <utility>

namespace testing_support {

// System answers a test sets: appearance, font size, OS version, folders.
class FakeSystemInfo : public platform::SystemInfo
{
public:
    bool dark = false;
    double fontSize = 13.0;
    int major = 14;
    int minor = 0;
    std::map<std::pair<quint64, quint64>, QStringList> folders;
    QString scratch;
    QString fullName;
    mutable int fontQueries = 0;

    bool darkAppearance() const override { return dark; }
    double systemFontSize() const override
    {
        ++fontQueries;
        return fontSize;
    }
    int osMajorVersion() const override { return major; }
    int osMinorVersion() const override { return minor; }
    QStringList standardFolderPaths(quint64 directory, quint64 domains) const override
    {
        const auto it = folders.find({ directory, domains });
        return it == folders.end() ? QStringList() : it->second;
    }
    QString scratchFolderPath(const QString&) const override { return scratch; }
    QString accountFullName() const override { return fullName; }
};

// Installs a FakeSystemInfo for the length of a scope.
class SystemInfoGuard
{
public:
    SystemInfoGuard()
        : info(std::make_shared<FakeSystemInfo>())
    {
        platform::setSystemInfo(info);
    }
    ~SystemInfoGuard() { platform::setSystemInfo(nullptr); }
    std::shared_ptr<FakeSystemInfo> info;
};

// Collects the program's log lines (qInfo) for the length of a scope.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines;

private:
    QtMessageHandler m_previous;
};

} // namespace testing_support
