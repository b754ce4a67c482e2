/*
 * Shared base for tests that load plan inputs through module globals. Setup builds a working file
 * and fresh records before each test, and teardown clears them, so no state passes from one test
 * to the next.
 */
#pragma once

#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "support/Fakes.h"

#include <QDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace inputs_test {

namespace qv = qvGlobalFunctions;

using Columns = std::initializer_list<std::pair<const char*, Variant>>;

// A fresh client file's working copy with a plan, a client, settings and the
// aggregate record in the module globals; the client is 60. No window.
class PlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Application settings are reset at both ends; the file must be connected before the
        // records are made.
        resetApp();
        ASSERT_TRUE(data::connectDefaultTo(QDir(seams.folders->documents()).filePath("plan.kx8")));
        data::installPlanRecordFactory();
        qv::gPlan = Plan::New();
        qv::gClient = Client::New();
        qv::gSettings(Setting::New());
        qv::QVRec = std::make_shared<mainRec>();
        qv::gAge[0] = 60;
        app().iniMaxReturn = 12;
    }
    void TearDown() override
    {
        qv::resetGlobals();
        Storm::DBConnection::Default.reset();
        resetApp();
    }

    // Columns are set in list order, so a name given twice keeps its last value.
    template <typename Rec> static std::shared_ptr<Rec> make(Columns columns)
    {
        auto record = Rec::New();
        for (const auto& [name, value] : columns)
            record->SetColumn(QString::fromLatin1(name), value);
        return record;
    }

    // Built before SetUp, which takes the file's folder from it.
    testing_support::SeamGuard seams;
};

inline Variant i64(std::int64_t v)
{
    return Variant(v);
}

} // namespace inputs_test
