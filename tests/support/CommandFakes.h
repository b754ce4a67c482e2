#pragma once

#include "platform/Seams.h"

#include <QStringList>

namespace testing_support {

// Records what would be opened instead of opening it.
class RecordingOpener : public platform::Opener
{
public:
    bool openUrl(const QString& url) override
    {
        urls << url;
        return succeed;
    }
    bool openFile(const QString& path) override
    {
        files << path;
        return succeed;
    }
    bool revealFile(const QString& path) override
    {
        revealed << path;
        return succeed;
    }

    QStringList urls;
    QStringList files;
    QStringList revealed;
    bool succeed = true;
};

// Installs a recording opener for the length of a scope.
class OpenerGuard
{
public:
    OpenerGuard()
        : opener(std::make_shared<RecordingOpener>())
    {
        platform::setOpener(opener);
    }
    ~OpenerGuard() { platform::setOpener(nullptr); }
    std::shared_ptr<RecordingOpener> opener;
};

} // namespace testing_support
