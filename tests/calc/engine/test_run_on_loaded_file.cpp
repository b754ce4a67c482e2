#include "couple_file_fixture.h"

#include "calc/engine/GlobalPlanAccess.h"
#include "calc/engine/WorksheetCalc.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Runs of the engine on a couple's client file loaded as the program loads
// it, through the module globals: the tables and the records a run leaves
// must match a reference made from the same file, and nothing of one run
// may reach the next.

namespace {

namespace qv = qvGlobalFunctions;

const char* const kReference = AMB_SOURCE_DIR "/tests/data/engine/couple-run.txt";

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// Every filled cell of the table, then every column of the records the run
// reads or writes (with the kind of its value), then the globals it sets.
QStringList dump(const calc::WorksheetCalc& engine)
{
    QStringList lines;
    for (std::int64_t r = 0; r <= engine.sVal.lastRow(); ++r)
        for (std::int64_t c = 0; c <= engine.sVal.lastColumn(); ++c)
            if (engine.sVal.value(r, c) != 0.0)
                lines << QStringLiteral("cell %1 %2 %3").arg(r).arg(c).arg(number(engine.sVal.value(r, c)));
    const auto record = [&](const QString& name, const Storm::DBObject& rec) {
        for (const QString& column : rec.ColumnNames()) {
            const Variant value = rec.GetColumn(column);
            lines << QStringLiteral("%1.%2 %3 %4").arg(name, column, Variant::kindName(value.kind()), value.toString());
        }
    };
    record(QStringLiteral("Plan"), *qv::gPlan);
    record(QStringLiteral("Client"), *qv::gClient);
    record(QStringLiteral("Spouse"), *qv::gSpouse);
    record(QStringLiteral("Setting"), *qv::gSettings());
    record(QStringLiteral("SocSec0"), *qv::gSocSec0);
    record(QStringLiteral("SocSec1"), *qv::gSocSec1);
    record(QStringLiteral("Pension0"), *qv::gPension0);
    record(QStringLiteral("Pension1"), *qv::gPension1);
    const std::pair<const char*, const mainRec::Group*> groups[] = {
        { "TaxDeferred", &qv::QVRec->TaxDeferred },
        { "TaxDeferredQ", &qv::QVRec->TaxDeferredQ },
        { "TaxDeferredNQ", &qv::QVRec->TaxDeferredNQ },
        { "Taxable", &qv::QVRec->Taxable },
        { "TaxFree", &qv::QVRec->TaxFree },
    };
    for (const auto& [name, group] : groups)
        for (std::size_t p = 0; p < group->size(); ++p)
            record(QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(p), *(*group)[p]);
    lines << QStringLiteral("RBDYear %1 %2").arg(qv::RBDYear[0]).arg(qv::RBDYear[1]);
    lines << QStringLiteral("NoPenaltyYear %1 %2").arg(qv::NoPenaltyYear[0]).arg(qv::NoPenaltyYear[1]);
    lines << QStringLiteral("MinAge %1").arg(qv::MinAge);
    lines << QStringLiteral("Retire %1 %2 %3 %4")
                 .arg(qv::first2RetireRow)
                 .arg(qv::first2RetireYear)
                 .arg(qv::second2RetireRow)
                 .arg(qv::second2RetireYear);
    return lines;
}

class LoadedFileRunTest : public ::testing::Test
{
protected:
    testing_support::SeamGuard seams;
    QString file;

    void SetUp() override
    {
        couple_file::prepareAppData();
        file = QDir(seams.folders->documents()).filePath(QStringLiteral("couple.kx8"));
        ASSERT_TRUE(couple_file::writeCoupleFile(file));
    }
    void TearDown() override { couple_file::closeCoupleFile(); }

    // Loads the file and runs the engine once; the engine stays for more runs.
    std::unique_ptr<calc::WorksheetCalc> loadAndRun()
    {
        auto& host = *hosts.emplace_back(std::make_unique<calc::HeadlessWorksheetHost>());
        if (!couple_file::openCoupleFile(file, host))
            return nullptr;
        auto engine = std::make_unique<calc::WorksheetCalc>(plan, host);
        const calc::RunResult result = engine->CalcFuture();
        EXPECT_EQ(result.outcome, calc::RunOutcome::Completed) << result.message.toStdString();
        return engine;
    }

    calc::GlobalPlanAccess plan;
    std::vector<std::unique_ptr<calc::HeadlessWorksheetHost>> hosts;
};

TEST_F(LoadedFileRunTest, TheRunMatchesTheReferenceCellByCellAndFieldByField)
{
    const auto engine = loadAndRun();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->sVal.lastRow(), 100);
    const QStringList lines = dump(*engine);
    if (qEnvironmentVariableIsSet("AMB_UPDATE_REFERENCE")) {
        QFile out(QString::fromLatin1(kReference));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    QFile in(QString::fromLatin1(kReference));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
}

// Two runs give the same table; an edit of the records between runs reaches
// the third, which then equals a run on a freshly loaded copy of the edited
// file.
TEST_F(LoadedFileRunTest, RepeatedRunsAndAnEditMatchAFreshlyLoadedCopy)
{
    const auto engine = loadAndRun();
    ASSERT_TRUE(engine);
    const calc::ProjectionTable first = engine->sVal;
    ASSERT_EQ(engine->CalcFuture().outcome, calc::RunOutcome::Completed);
    ASSERT_EQ(engine->sVal.lastRow(), first.lastRow());
    for (std::int64_t r = 0; r <= first.lastRow(); ++r)
        for (std::int64_t c = 0; c <= first.lastColumn(); ++c)
            ASSERT_EQ(engine->sVal.value(r, c), first.value(r, c)) << r << "," << c;

    // The goal and the client's taxable return change, in the records and in
    // the aggregate record, as the main window's fields change them.
    qv::gPlan->SetColumn(QStringLiteral("RetGoal"), Variant(70000.0));
    qv::gClient->SetColumn(QStringLiteral("Taxable_Return"), Variant(7.25));
    qv::QVRec->Taxable[0]->SetColumn(QStringLiteral("PreReturn"), Variant(7.25));
    ASSERT_EQ(engine->CalcFuture().outcome, calc::RunOutcome::Completed);
    const calc::ProjectionTable edited = engine->sVal;
    bool changed = false;
    for (std::int64_t r = 0; r <= first.lastRow(); ++r)
        for (std::int64_t c = 0; c <= first.lastColumn(); ++c)
            changed = changed || edited.value(r, c) != first.value(r, c);
    EXPECT_TRUE(changed);

    ASSERT_TRUE(qv::gPlan->Save() && qv::gClient->Save());
    ASSERT_TRUE(Storm::DBConnection::Default->WriteDBtoFile(QString()));
    const auto fresh = loadAndRun();
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->sVal.lastRow(), edited.lastRow());
    ASSERT_EQ(fresh->sVal.lastColumn(), edited.lastColumn());
    for (std::int64_t r = 0; r <= edited.lastRow(); ++r)
        for (std::int64_t c = 0; c <= edited.lastColumn(); ++c)
            ASSERT_EQ(fresh->sVal.value(r, c), edited.value(r, c)) << r << "," << c;
}

// The oldest client the plan's bounds allow with the youngest spouse: the
// years run on until the spouse reaches the end, the client's age beyond
// the schedules' last (200), where they hold nothing; the run completes.
TEST_F(LoadedFileRunTest, AnOlderPersonOutlivingTheSchedulesReadsNothingThere)
{
    ASSERT_TRUE(loadAndRun());
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 117 }));
    qv::gAge[0] = 110;
    qv::gAge[1] = 0;
    qv::gClient->SetColumn(QStringLiteral("RetAge"), Variant(std::int64_t { 110 }));
    qv::gSpouse->SetColumn(QStringLiteral("RetAge"), Variant(std::int64_t { 65 }));
    qv::expenseFV0[150] = 1234;
    qv::expenseFV0[200] = 4321;
    calc::HeadlessWorksheetHost host;
    calc::WorksheetCalc engine(plan, host);
    const calc::RunResult result = engine.CalcFuture();
    ASSERT_NE(result.outcome, calc::RunOutcome::OutOfBounds) << result.message.toStdString();
    ASSERT_EQ(result.lastRow, 117);
    const auto at = [&](std::int64_t row, const char* key) { return engine.cell(row, QLatin1String(key)); };
    EXPECT_EQ(at(117, "age0"), 226);
    EXPECT_EQ(at(41, "age0"), 150);
    EXPECT_EQ(at(41, "expenses0"), 1234);
    EXPECT_EQ(at(91, "expenses0"), 4321);
    EXPECT_EQ(at(92, "expenses0"), 0);
}

} // namespace
