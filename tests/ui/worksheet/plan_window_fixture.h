#pragma once

#include "worksheet_fixture.h"

#include "calc/plan/AppDatabase.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "support/ClientFileFixtures.h"
#include "ui/common/menu/MenuTable.h"

#include <QDir>
#include <QHash>

#include <utility>
#include <vector>

// The main window opened offscreen on a client file made in the test, as the
// program's open command shows it: plan loaded, single or couple mode, the
// already-retired mode, a projection and a clean changed flag.
namespace plan_window {

inline Variant num(double v)
{
    return Variant(v);
}
inline Variant whole(std::int64_t v)
{
    return Variant(v);
}
inline Variant text(const char* v)
{
    return Variant(QString::fromLatin1(v));
}

// Today is 15 June 2026: the client (born 20 September 1961) is 64, the
// spouse (born 10 February 1966) 60. Contributions and the match in dollars;
// every working-years value differs from every other.
inline testing_support::ClientFilePlan couple()
{
    testing_support::ClientFilePlan p;
    p.plan = { { "RetGoal", whole(60000) },
        { "Inflation", num(2.5) },
        { "EndIllustrationAge", whole(100) },
        { "TaxesBefore_Federal", whole(22) },
        { "TaxesBefore_StateLocal", whole(5) },
        { "TaxesAfter_Federal", whole(15) },
        { "TaxesAfter_StateLocal", whole(4) } };
    p.settings = { { "MatchDP", text("DOL") },
        { "ContribDP", text("DOL") },
        { "TaxContribDP", text("DOL") },
        { "TaxFreeContribDP", text("DOL") },
        { "EnableRMDs", Variant(true) },
        { "DisableEarlyDist", whole(0) } };
    p.client = { { "FirstName", text("Ada") },
        { "BirthYear", whole(1961) },
        { "Birthmonth", whole(9) },
        { "Birthday", whole(20) },
        { "RetAge", whole(67) },
        { "JobIncome", whole(48123) },
        { "RaisePercent", num(3.1) },
        { "TaxDeferred_Contrib", whole(1) },
        { "TaxDeferred_Return", num(1.5) },
        { "TaxDeferred_Match", whole(2) },
        { "TaxDeferredQ_BalanceStart", whole(210000) },
        { "TaxDeferredQ_Contrib", whole(3000) },
        { "TaxDeferredQ_Match", whole(1200) },
        { "TaxDeferredQ_Return", num(7.2) },
        { "TaxDeferredQ_RetReturn", num(5.1) },
        { "TaxDeferredNQ_BalanceStart", whole(52000) },
        { "TaxDeferredNQ_Contrib", whole(1500) },
        { "TaxDeferredNQ_Return", num(6.3) },
        { "TaxDeferredNQ_RetReturn", num(4.4) },
        { "TaxDeferredNQ_CostBasis", whole(21000) },
        { "Taxable_BalanceStart", whole(33000) },
        { "Taxable_Contrib", whole(2600) },
        { "Taxable_Return", num(5.8) },
        { "Taxable_RetReturn", num(3.9) },
        { "TaxFree_BalanceStart", whole(17000) },
        { "TaxFree_Contrib", whole(2500) },
        { "TaxFree_Return", num(7.7) },
        { "TaxFree_RetReturn", num(5.6) } };
    p.spouse = { { "FirstName", text("Bo") },
        { "BirthYear", whole(1966) },
        { "Birthmonth", whole(2) },
        { "Birthday", whole(10) },
        { "RetAge", whole(66) },
        { "JobIncome", whole(30000) },
        { "RaisePercent", num(2.2) },
        { "TaxDeferredQ_BalanceStart", whole(88000) },
        { "TaxDeferredQ_Contrib", whole(1000) },
        { "TaxDeferredQ_Match", whole(900) },
        { "TaxDeferredQ_Return", num(6.1) },
        { "TaxDeferredQ_RetReturn", num(4.2) },
        { "TaxDeferredNQ_BalanceStart", whole(12000) },
        { "TaxDeferredNQ_Contrib", whole(700) },
        { "TaxDeferredNQ_Return", num(5.3) },
        { "TaxDeferredNQ_RetReturn", num(3.3) },
        { "TaxDeferredNQ_CostBasis", whole(7000) },
        { "Taxable_BalanceStart", whole(9500) },
        { "Taxable_Contrib", whole(950) },
        { "Taxable_Return", num(4.8) },
        { "Taxable_RetReturn", num(2.9) },
        { "TaxFree_BalanceStart", whole(6500) },
        { "TaxFree_Contrib", whole(600) },
        { "TaxFree_Return", num(6.6) },
        { "TaxFree_RetReturn", num(4.6) } };
    p.socSec0 = { { "AnnualStart", whole(26000) },
        { "SSNPercent", whole(0) },
        { "StartAge", whole(67) },
        { "StopAge", whole(110) } };
    p.socSec1 = { { "AnnualStart", whole(14000) },
        { "SSNPercent", whole(0) },
        { "StartAge", whole(65) },
        { "StopAge", whole(110) } };
    p.pension0 = { { "AnnualStart", whole(12000) }, { "StartAge", whole(67) }, { "StopAge", whole(110) } };
    p.pension1 = { { "AnnualStart", whole(6000) }, { "StartAge", whole(66) }, { "StopAge", whole(110) } };
    // One holding of each tax class: qualified, the spouse's non-qualified,
    // taxable and a joint tax-free one.
    const auto holding = [](std::int64_t owner, std::int64_t taxType, std::int64_t contrib) {
        return testing_support::Columns { { "Owner", whole(owner) },
            { "ClientID", whole(owner == 1 ? 1 : 0) },
            { "TaxType", whole(taxType) },
            { "BalanceStart", whole(10000 * (taxType + 1)) },
            { "Contrib", whole(contrib) },
            { "PreReturn", num(6) },
            { "RetReturn", num(4) },
            { "UseIt", Variant(true) },
            { "UseFor", whole(0) } };
    };
    p.investments = { holding(0, 0, 1200), holding(1, 3, 600), holding(0, 1, 800), holding(2, 2, 400) };
    return p;
}

// What the "Remove Spouse?" question tells of the couple's investments,
// before its last sentence. What Ada's tab holds beyond her own investments
// becomes investments of hers: in every group, the joint tax-free holding
// covering her tax-free balance but not her contribution. The returns,
// weighted by the balances, are no longer hers; her tax-free balance is the
// joint holding's $30,000, above the $17,000 on her tab. Bo's non-qualified
// holding contributes while Ada works (64, retiring at 67), three years
// instead of his six (60, retiring at 66).
inline QString coupleRemovalTold()
{
    return QStringLiteral(
        "The balances and contributions typed on the client's tab beyond what the client's investments in that "
        "window hold become investments of the client's there, at the returns typed on the tab: \"Ada's Tax-Deferred "
        "Investments, Qualified\", \"Ada's Tax-Deferred Investments, Non-Qualified\", \"Ada's Taxable Investments\" "
        "and \"Ada's Tax-Free Investments\". With the spouse's investments added, these figures of the client's "
        "change: \"Pre-Retire Return\" (Tax-Deferred Investments, Qualified): 7.2% becomes 7.14%; \"Retirement "
        "Return\" (Tax-Deferred Investments, Qualified): 5.1% becomes 5.05%; \"Pre-Retire Return\" (Tax-Deferred "
        "Investments, Non-Qualified): 6.3% becomes 6.17%; \"Retirement Return\" (Tax-Deferred Investments, "
        "Non-Qualified): 4.4% becomes 4.23%; \"Pre-Retire Return\" (Taxable Investments): 5.8% becomes 5.92%; "
        "\"Retirement Return\" (Taxable Investments): 3.9% becomes 3.96%; \"Current Balance\" (Tax-Free "
        "Investments): $17,000 becomes $30,000; \"Pre-Retire Return\" (Tax-Free Investments): 7.7% becomes 6.0%; "
        "\"Retirement Return\" (Tax-Free Investments): 5.6% becomes 4.0%. The spouse's investments in that window "
        "then contribute while the client works, not while the spouse works: row 2: $600 a year from 2026 to 2031 "
        "becomes $600 a year from 2026 to 2028. ");
}

// The couple's client alone.
inline testing_support::ClientFilePlan single()
{
    testing_support::ClientFilePlan p = couple();
    p.spouse.clear();
    return p;
}

// The menu items the plan's options and entry modes live in.
inline menu::MenuBarPtr optionsBar()
{
    using menu::RowKind;
    static constexpr menu::MenuRow rows[] = {
        { "", "menOption", RowKind::Menu, "&Settings", nullptr, nullptr, true, true, nullptr },
        { "menOption", "menContribDollar", RowKind::Item, "Contrib $", nullptr, nullptr, true, true, "contrib" },
        { "menOption", "menContribPercent", RowKind::Item, "Contrib %", nullptr, nullptr, true, true, "contrib" },
        { "menOption", "menMatchDollar", RowKind::Item, "Match $", nullptr, nullptr, true, true, "match" },
        { "menOption", "menMatchPercent", RowKind::Item, "Match %", nullptr, nullptr, true, true, "match" },
        { "menOption", "menTaxDollar", RowKind::Item, "Tax $", nullptr, nullptr, true, true, "tax" },
        { "menOption", "menTaxPercent", RowKind::Item, "Tax %", nullptr, nullptr, true, true, "tax" },
        { "menOption", "menTaxFreeDollar", RowKind::Item, "Free $", nullptr, nullptr, true, true, "free" },
        { "menOption", "menTaxFreePercent", RowKind::Item, "Free %", nullptr, nullptr, true, true, "free" },
        { "menOption", "menDisableEarlyDist", RowKind::Item, "No early", nullptr, nullptr, true, true, "early" },
        { "menOption", "menEnableEarlyDist", RowKind::Item, "Early", nullptr, nullptr, true, true, "early" },
        { "menOption",
            "menEnableEarlyDistNoPenalty",
            RowKind::Item,
            "Free early",
            nullptr,
            nullptr,
            true,
            true,
            "early" },
        { "menOption", "menEnableRMDs", RowKind::Item, "RMDs", nullptr, nullptr, true, true, "rmd" },
    };
    auto bar = std::make_shared<menu::MenuBar>();
    menu::buildMenu(*bar, rows);
    return bar;
}

} // namespace plan_window

class PlanWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worksheet::installFontSubstitutions();
        qvGlobalFunctions::resetGlobals();
        resetApp();
        installRegistryFile();
        // The files are made first: making one drops the connection and records.
        QDir(seams.folders->documents()).mkpath(QStringLiteral("."));
        for (const auto& [name, plan] : clientFiles())
            writeFile(name, plan);
        const menu::MenuBarPtr bar = plan_window::optionsBar();
        frmWorksheet2011::setMenuBarSource([bar] { return bar; });
        window = frmWorksheet2011::create();
        window->Event_Open();
        expectNothingShown();
    }
    void TearDown() override
    {
        window.reset();
        frmWorksheet2011::setMenuBarSource(nullptr);
        qvGlobalFunctions::resetGlobals();
        resetApp();
    }

    void expectNothingShown()
    {
        for (const auto& shown : seams.presenter->shown)
            ADD_FAILURE() << shown.title.toStdString() << ": " << shown.text.toStdString();
        for (const auto& report : seams.reporter->reports)
            ADD_FAILURE() << report.message.toStdString();
        seams.presenter->shown.clear();
        seams.reporter->reports.clear();
    }

    // The client files the test opens, by name.
    virtual std::vector<std::pair<const char*, testing_support::ClientFilePlan>> clientFiles() const
    {
        return { { "Couple.kx8", plan_window::couple() }, { "Single.kx8", plan_window::single() } };
    }

    // Makes one more client file. Making it drops the window's plan: open a file next.
    void writeFile(const char* name, const testing_support::ClientFilePlan& plan)
    {
        const QString path = QDir(seams.folders->documents()).absoluteFilePath(QLatin1String(name));
        testing_support::writeClientFile(path, plan);
        files.insert(QLatin1String(name), path);
    }

    // Opens a client file made for the test as the program's open command shows it.
    void open(const char* name)
    {
        ASSERT_TRUE(files.contains(QLatin1String(name))) << name;
        const QString file = files.value(QLatin1String(name));
        namespace qv = qvGlobalFunctions;
        ASSERT_TRUE(AppDb::ConnectToDatabaseFile(file));
        AppDb::AddDBObjectsToFactory();
        qv::QVRec = std::make_shared<mainRec>();
        qv::ClientFile = file;
        qv::aNewFile = false;
        qv::gSpouse.reset();
        window->LoadPlans();
        if (qv::gSpouse)
            window->EnableSpouseItems();
        else
            window->HideSpouseItems();
        window->AlreadyRetired = frmWorksheet2011::planIsAlreadyRetired() ? 1 : 0;
        window->showAlreadyRetiredMode();
        if (projectOnOpen)
            window->CalcFuture();
        window->setContentsChanged(false);
        expectNothingShown();
    }

    EntryField* field(const QString& name) const { return window->control<EntryField>(name); }
    bool checked(const char* item) const
    {
        return menu::itemNamed<menu::MenuItem>(window->menuBarModel(), QLatin1String(item))->Checked();
    }

    // Off: the fields as loading leaves them, before a projection rewrites any.
    bool projectOnOpen = true;
    testing_support::SeamGuard seams;
    QHash<QString, QString> files;
    std::unique_ptr<frmWorksheet2011> window;
};
