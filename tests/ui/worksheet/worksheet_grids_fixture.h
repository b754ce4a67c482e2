#pragma once

// The main window on the offscreen platform with the View menu's items in its
// bar, for the worksheet grids: a plan held in records of a temporary file
// (laid out and filled from a table the test writes), or the defaults plan
// opened and projected as the program starts.

#include "worksheet_fixture.h"

#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "data/settings/App.h"
#include "data/settings/INI_File.h"
#include "data/storm/DBConnection.h"
#include "ui/common/grid/CustomViewItem.h"
#include "ui/common/menu/MenuTable.h"

#include <optional>

namespace grids_testing {

namespace qv = qvGlobalFunctions;
using DataView_StyleGrid_Bridge::StyleGrid;
using piDogDataView::ListColumn;

// The View menu's layout items, and the option items the projection reads.
inline menu::MenuBarPtr viewMenuBar()
{
    using menu::MenuRow;
    using menu::RowKind;
    static constexpr MenuRow options[] = {
        { "", "menOption", RowKind::Menu, "Settings", nullptr, nullptr, true, true, nullptr },
        { "menOption", "menMatchDollar", RowKind::Item, "Match $", nullptr, nullptr, true, true, "match" },
        { "menOption", "menContribDollar", RowKind::Item, "Contrib $", nullptr, nullptr, true, true, "contrib" },
        { "menOption", "menTaxDollar", RowKind::Item, "Tax $", nullptr, nullptr, true, true, "tax" },
        { "menOption", "menTaxFreeDollar", RowKind::Item, "Free $", nullptr, nullptr, true, true, "free" },
        { "menOption", "menEnableRMDs", RowKind::Item, "RMDs", nullptr, nullptr, true, true, "rmd" },
        { "menOption", "menDisableEarlyDist", RowKind::Item, "No early", nullptr, nullptr, true, true, "early" },
    };
    static constexpr MenuRow view[] = {
        { "", "ViewMenu", RowKind::Menu, "View", nullptr, nullptr, true, true, nullptr },
        { "ViewMenu",
            "ViewShowStandardSpreadsheet",
            RowKind::Item,
            "Show Standard Spreadsheet",
            nullptr,
            nullptr,
            true,
            true,
            "views" },
        { "ViewMenu",
            "ViewShowSimpleSpreadSheet",
            RowKind::Item,
            "Show Simple SpreadSheet",
            "Cmd+R",
            nullptr,
            true,
            true,
            "views" },
        { "ViewMenu",
            "ViewCustonSpreadsheetViews",
            RowKind::Submenu,
            "Custom Spreadsheet Views",
            nullptr,
            nullptr,
            true,
            true,
            nullptr },
        { "ViewCustonSpreadsheetViews",
            "ViewEditCustomViews",
            RowKind::Item,
            "Edit Custom Views",
            nullptr,
            nullptr,
            true,
            true,
            nullptr },
        { "ViewCustonSpreadsheetViews",
            "UntitledSeparator3",
            RowKind::Separator,
            "-",
            nullptr,
            nullptr,
            true,
            true,
            nullptr },
    };
    auto bar = std::make_shared<menu::MenuBar>();
    menu::buildMenu(*bar, options);
    menu::buildMenu(*bar, view);
    return bar;
}

// A person of the plan: current and retirement age.
struct Person
{
    std::int64_t age;
    std::int64_t retAge;
};

class WorksheetGridsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worksheet::installFontSubstitutions();
        qv::resetGlobals();
        resetApp();
        resetCustomViewsState();
        installRegistryFile();
        bar = viewMenuBar();
        const menu::MenuBarPtr shared = bar;
        frmWorksheet2011::setMenuBarSource([shared] { return shared; });
        window = frmWorksheet2011::create();
        frmWorksheet2011::setMenuBarSource(nullptr);
        ASSERT_TRUE(window);
        // The grid settings the window's opening gives both grids.
        int step = 0;
        window->applyOpeningGridSettings(step);
        app().PlanIni = std::make_shared<INI_File>(QDir(seams.folders->root()).absoluteFilePath("Plan.ini"));
    }
    void TearDown() override
    {
        window.reset();
        qv::resetGlobals();
        resetApp();
        resetCustomViewsState();
        Storm::DBConnection::Default.reset();
        Storm::DBObject::ClearCache();
    }

    // A plan in records of a temporary file: the client, an optional spouse,
    // the end age and whether Social Security and pensions are taxed.
    void holdPlan(Person client,
        std::optional<Person> spouse,
        std::int64_t endAge,
        bool socSecTaxed = false,
        bool pensionTaxed = false)
    {
        if (!Storm::DBConnection::Default) {
            ASSERT_TRUE(data::connectDefaultTo(QDir(seams.folders->documents()).filePath(QStringLiteral("grids.kx8"))));
            data::installPlanRecordFactory();
            window->openControls();
        }
        qv::gPlan = Storm::DBObject::New<Plan>();
        qv::gClient = Storm::DBObject::New<Client>();
        qv::gSocSec0 = Storm::DBObject::New<SocSec>();
        qv::gPension0 = Storm::DBObject::New<Pension>();
        qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(endAge));
        qv::gClient->SetColumn(QStringLiteral("RetAge"), Variant(client.retAge));
        qv::gAge[0] = client.age;
        qv::gSpouse.reset();
        if (spouse) {
            qv::gSpouse = Storm::DBObject::New<Client>();
            qv::gSpouse->SetColumn(QStringLiteral("RetAge"), Variant(spouse->retAge));
            qv::gAge[1] = spouse->age;
        }
        setTaxed(socSecTaxed, pensionTaxed);
        // Distributions begin in the year of age 73.
        qv::RBDYear[0] = 2026 + 73 - client.age;
        qv::RBDYear[1] = spouse ? 2026 + 73 - spouse->age : 0;
    }
    void setTaxed(bool socSec, bool pension)
    {
        qv::gSocSec0->SetColumn(QStringLiteral("EnableTaxes"), Variant(std::int64_t { socSec ? 1 : 0 }));
        qv::gPension0->SetColumn(QStringLiteral("EnableTaxes"), Variant(std::int64_t { pension ? 1 : 0 }));
    }

    // The standard layout, and a projection table of the rows a run fills for
    // the plan held: the calendar years and the ages, every amount 0.
    void layOutAndProject()
    {
        window->SetupGridCols();
        const std::int64_t endAge = qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64();
        const std::int64_t rows = std::max<std::int64_t>(endAge - qv::MinAge + 1, 0);
        // As a run does: the rows past the filled ones hold 0, nothing of an earlier plan.
        window->sVal.clear();
        window->sVal.resize(std::max(rows, endAge), window->standardColumnCount());
        for (std::int64_t r = 1; r <= rows; ++r) {
            set(r, "year", static_cast<double>(2025 + r));
            set(r, "age0", static_cast<double>(qv::gAge[0] + r - 1));
            if (qv::gSpouse)
                set(r, "age1", static_cast<double>(qv::gAge[1] + r - 1));
        }
    }
    void set(std::int64_t row, const char* key, double value) { window->setCell(row, QString::fromLatin1(key), value); }

    // The defaults plan opened and projected as the program starts.
    void openDefaults()
    {
        window->Event_Open();
        expectNothingShown();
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

    StyleGrid* grid1() const { return window->sGrid1(); }
    StyleGrid* grid2() const { return window->sGrid2(); }
    // The column of the grid that carries the key.
    static const ListColumn* column(const StyleGrid* grid, const char* key)
    {
        return grid->Column(grid->ColumnByFieldName(QString::fromLatin1(key)));
    }
    static QStringList fieldNames(const StyleGrid* grid)
    {
        QStringList names;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            names << grid->Column(c)->FieldName;
        return names;
    }
    // The text of a grid cell by 0-based row and the column's key.
    static QString text(const StyleGrid* grid, int row, const char* key)
    {
        return grid->Cell(row, grid->ColumnByFieldName(QString::fromLatin1(key)));
    }
    // The year rows of a filled grid: all but the hidden row, the separator and the totals.
    static int yearRows(const StyleGrid* grid) { return grid->ListCount() - 3; }
    QString storedView() const
    {
        return app().PlanIni->Section("401zUvuv")->Attribute("ShowSimpleSpreadsheet")->Value.toString();
    }
    menu::MenuItemPtr item(const char* name) const { return bar->find(QLatin1String(name)); }

    testing_support::SeamGuard seams;
    menu::MenuBarPtr bar;
    std::unique_ptr<frmWorksheet2011> window;
};

} // namespace grids_testing
