#pragma once

#include "calc/plan/PlanLoader.h"
#include "calc/plan/PlanWindow.h"
#include "support/Fakes.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct sqlite3;

namespace loading_test {

// A main window stand-in: it keeps what loading gave it, by control name.
class FakeWindow : public calc::plan::PlanWindow
{
public:
    QMap<QString, QString> values; // the last text given to each field's SetValue
    QMap<QString, bool> dollars;
    QMap<QString, bool> enabled;
    QMap<QString, bool> checks;
    QMap<QString, bool> zoom;
    QMap<QString, QString> readouts;
    std::vector<bool> changedFlags; // every assignment of the changed flag, in order
    calc::plan::GraphTracking tracking { true, true, 0, 0, 0, 0 };
    int graphRedraws = 0;
    bool once = false;
    int page = 0;
    int hideSpouseCalls = 0;
    std::vector<std::shared_ptr<UserNote>> notes;
    int notesShown = 0;
    QStringList calls; // calc_taxRates, performAssetCalcs, ... in order
    std::function<void()> onSave;

    void setFieldValue(const QString& c, const QString& text) override { values[c] = text; }
    QString fieldUserEnteredValue(const QString& c) const override { return values.value(c); }
    void setFieldDollars(const QString& c, bool d) override { dollars[c] = d; }
    void setFieldEnabled(const QString& c, bool e) override { enabled[c] = e; }
    bool fieldEnabled(const QString& c) const override { return enabled.value(c, true); }
    void EnableSpouseItems() override { }
    void LoadPersonData(int) override { }
    void SetAlreadyRetiredItems() override { }
    void UnsetAlreadyRetiredItems() override { }
    void setTabCaption(int, const QString&) override { }
    void setPlanTitle(const QString&) override { }
    void setMenuChecked(const QString& item, bool checked) override { checks[item] = checked; }
    void setZoomActive(const QString& c, bool active) override { zoom[c] = active; }
    void setReadoutText(const QString& box, const QString& text) override { readouts[box] = text; }
    void setContentsChanged(bool changed) override { changedFlags.push_back(changed); }
    void setGraphTracking(const calc::plan::GraphTracking& t) override { tracking = t; }
    void invalidateGraphs() override { ++graphRedraws; }
    bool onceOnLoad() const override { return once; }
    void setOnceOnLoad(bool value) override { once = value; }
    void showPage(int p) override { page = p; }
    void HideSpouseItems() override { ++hideSpouseCalls; }
    void showNotes(const std::vector<std::shared_ptr<UserNote>>& n) override
    {
        notes = n;
        ++notesShown;
    }
    void calc_taxRates() override { calls << QStringLiteral("calc_taxRates"); }
    void calc_taxRatesRet() override { calls << QStringLiteral("calc_taxRatesRet"); }
    void performAssetCalcs() override { calls << QStringLiteral("performAssetCalcs"); }
    void LoadInfusions() override { calls << QStringLiteral("LoadInfusions"); }
    void LoadExpenses() override { calls << QStringLiteral("LoadExpenses"); }
    void SavePlanData() override
    {
        calls << QStringLiteral("SavePlanData");
        if (onSave)
            onSave();
    }
    bool changed() const { return !changedFlags.empty() && changedFlags.back(); }
};

// The duplicate chooser as a user who ticks one row: it deletes the others,
// as the real chooser does, and records what it was offered.
class FakeChooser : public calc::plan::RecordChooser
{
public:
    struct Offer
    {
        QString kind;
        std::int64_t person;
        std::vector<qint64> ids;
    };
    std::vector<Offer> offers;
    int tick = 0; // index of the row the user ticks; -1: no choice

    Storm::DBObjectPtr ChooseValidRecord(Storm::RecordList& records, std::int64_t person, const QString& kind) override;
};

// The ID of a record.
qint64 idOf(const std::shared_ptr<Storm::DBObject>& record);

// Reads one value of a file on disk through the SQLite C API.
QVariant scalarOf(const QString& path, const QString& sql);
// The tables of a file on disk, sorted.
QStringList tablesOf(const QString& path);

class LoadingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name) const;
    // Connects a new client file and installs the factory; true when connected.
    bool connectFile(const QString& file);
    // A client file on disk holding the rows of a fixture script.
    QString makeFixtureFile(const QString& name, const QString& fixture);
    // Runs statements on the working database.
    void exec(const QString& sql);
    // Connects a file and loads its plan with a new aggregate record.
    void openAndLoad(const QString& file);

    testing_support::SeamGuard m_seams;
    FakeWindow m_window;
    FakeChooser m_chooser;
    calc::plan::PlanLoader m_loader { m_window, m_chooser };
};

} // namespace loading_test
