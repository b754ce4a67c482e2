#pragma once

#include "data/storm/DBUpdater.h"

#include <QString>

// The program's schema history: one script per step from version 0 to the
// newest version.
class Updater : public Storm::DBUpdater
{
public:
    static constexpr qint64 NewestVersion = 5;

    // Runs the step that follows `version` and, through ProcessUpdate, every later one.
    void DoUpdate(qint64 version);

    // The script that brings a database from `version` to the next one; empty
    // text at the newest version or beyond.
    static QString ScriptAfter(qint64 version);

    std::optional<qint64> NewestSchemaVersion() const override { return NewestVersion; }
    QStringList OwnColumns(const QString& table) const override;

protected:
    bool HandlesUpdate() const override { return true; }
    void Update(Storm::DBConnection& connection, qint64 version) override;
};
