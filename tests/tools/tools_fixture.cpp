/*
 * Sets up the surroundings in which the tools' tests run: a plan in a database file, the global
 * records filled with known figures, and a fake main window that the tools reach through a global
 * pointer. SetUp opens the database, creates the records, gives them their figures and then writes
 * the same figures as field texts, so that a tool finds record and field in agreement. TearDown
 * takes the pointer away and resets the data layer, because both outlive the single test.
 */
#include "tools_fixture.h"

#include "calc/plan/AppDatabase.h"
#include "calc/plan/RecordFactories.h"
#include "data/records/mainRec.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "support/ClientFileFixtures.h"

namespace qv = qvGlobalFunctions;

FakeToolsMainWindow::FakeToolsMainWindow()
    : columns(std::make_shared<calc::ColumnDictionary>())
{
    // setProjection writes by the numbers 1 and 2 and not by name, so these positions and the
    // table's width of 2 have to change together.
    columns->insert(QStringLiteral("age0"), 1);
    columns->insert(QStringLiteral("deficit"), 2);
}

void FakeToolsMainWindow::setProjection(const std::vector<std::pair<double, double>>& rows)
{
    // As the engine leaves it: more rows than projection years, the rest 0.
    table.resize(static_cast<std::int64_t>(rows.size()) + 5, 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table.set(static_cast<std::int64_t>(i) + 1, 1, rows[i].first);
        table.set(static_cast<std::int64_t>(i) + 1, 2, rows[i].second);
    }
    // Only the rows given count as years. The five spare rows stay in the table, so a tool that
    // ran to the table's end would meet ages of 0.
    years = static_cast<std::int64_t>(rows.size());
}

void FakeToolsMainWindow::SetValue(const QString& field, const QString& text)
{
    stored[field] = text;
    // The prefix lets a test tell a text shown through SetValue from one shown through
    // setDisplayedText, which stores nothing.
    shown[field] = QStringLiteral("SetValue:") + text;
    setValues << field;
}

void ToolsPlanTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(AppDb::ConnectToDatabaseFile(folder.filePath(QStringLiteral("Tools.kx8"))));
    AppDb::AddDBObjectsToFactory();
    // Clears what an earlier test left in the globals, and so has to come before the records below
    // are created.
    qv::resetGlobals();
    ASSERT_TRUE(AppDb::NewPlan());
    qv::gSettings(AppDb::NewSetting());
    ASSERT_TRUE(AppDb::NewClient());
    ASSERT_TRUE(AppDb::NewSpouse());
    qv::gSocSec0 = AppDb::NewSocSec(0);
    qv::gSocSec1 = AppDb::NewSocSec(1);
    qv::gPension0 = AppDb::NewPension(0);
    qv::gPension1 = AppDb::NewPension(1);
    qv::QVRec = std::make_shared<mainRec>();
    qv::gAge[0] = 60;
    qv::gAge[1] = 58;

    (*qv::gClient)["RetAge"] = Variant(std::int64_t(65));
    (*qv::gSpouse)["RetAge"] = Variant(std::int64_t(63));
    (*qv::gClient)["RaisePercent"] = Variant(3.5);
    (*qv::gSpouse)["RaisePercent"] = Variant(2.0);
    (*qv::gPension0)["AnnualStart"] = Variant(Currency::fromDouble(12000.5));
    (*qv::gPension1)["AnnualStart"] = Variant(Currency::fromDouble(8000));
    (*qv::gSocSec0)["AnnualStart"] = Variant(Currency::fromDouble(20000));
    (*qv::gSocSec1)["AnnualStart"] = Variant(Currency::fromDouble(15000));
    mainRec& rec = *qv::QVRec;
    rec.JobIncome = { Currency::fromDouble(50000), Currency::fromDouble(42000.25) };
    rec.Match = { 3, 1500 };
    // Both tables are indexed by person and then by group, in the order of the groups array below.
    // fillFields repeats the figures as texts, so the two places must be changed together.
    const double contributions[2][3] = { { 6, 5000, 1000 }, { 4, 2500, 0 } };
    const double returns[2][3] = { { 6, 6.25, 7 }, { 5.5, 4, 3 } };
    for (std::size_t p = 0; p < 2; ++p) {
        mainRec::Group* groups[] = { &rec.TaxDeferred, &rec.Taxable, &rec.TaxFree };
        for (std::size_t g = 0; g < 3; ++g) {
            (*(*groups[g])[p])["Contrib"] = Variant(contributions[p][g]);
            (*(*groups[g])[p])["PreReturn"] = Variant(returns[p][g]);
        }
    }
    fillFields();
    qv::theWorksheet2011 = &main;
}

void ToolsPlanTest::fillFields()
{
    const char* stored[][3] = {
        { "txtRetAge", "65", "63" },
        { "txtJobIncome", "50000", "42000.25" },
        { "txtTaxDeferredContrib", "6", "4" },
        { "txtMatch", "3", "1500" },
        { "txtTaxContrib", "5000", "2500" },
        { "txtTaxFreeContrib", "1000", "0" },
        { "txtPension", "12000.5", "8000" },
        { "txtSocSec", "20000", "15000" },
        { "txtRaise", "3.5", "2" },
        { "txtTaxDefRet", "6", "5.5" },
        { "txtTaxRet", "6.25", "4" },
        { "txtTaxFreeRet", "7", "3" },
    };
    for (const auto& row : stored) {
        main.stored[QLatin1String(row[0])] = QLatin1String(row[1]);
        // The second person's field has the first one's name with a 1 added, as in txtRetAge and
        // txtRetAge1.
        main.stored[QLatin1String(row[0]) + QLatin1Char('1')] = QLatin1String(row[2]);
    }
}

void ToolsPlanTest::TearDown()
{
    // The global holds the address of the member main, which is destroyed with this test object.
    qv::theWorksheet2011 = nullptr;
    testing_support::resetDataLayer();
}
