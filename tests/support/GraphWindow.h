#pragma once

// A main window on the offscreen platform with a plan in a temporary client
// file and a projection table filled directly, for the graph tests.

#include "support/Fakes.h"

#include "data/AppFolders.h"
#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "ui/worksheet/WorksheetFonts.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

namespace graph_testing {

namespace qv = qvGlobalFunctions;

class GraphWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        worksheet::installFontSubstitutions();
        qv::resetGlobals();
        const QDir folder(qv::GetAppDataFolder());
        folder.mkpath(QStringLiteral("."));
        QFile registry(folder.absoluteFilePath(QStringLiteral("Registry.ini")));
        ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
        registry.write("[Kex]\n");
        registry.close();
        window = frmWorksheet2011::create();
        ASSERT_TRUE(window);
        ASSERT_TRUE(data::connectDefaultTo(QDir(seams.folders->documents()).filePath(QStringLiteral("graphs.kx8"))));
        data::installPlanRecordFactory();
        qv::gPlan = Storm::DBObject::New<Plan>();
        qv::gClient = Storm::DBObject::New<Client>();
        qv::gSocSec0 = Storm::DBObject::New<SocSec>();
        qv::gPension0 = Storm::DBObject::New<Pension>();
        qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 90 }));
        setTaxed(false, false);
        qv::MinAge = 60;
        window->openControls();
    }
    void TearDown() override
    {
        window.reset();
        qv::resetGlobals();
        Storm::DBConnection::Default.reset();
    }

    // Whether Social Security and pensions are shown after tax.
    void setTaxed(bool socialSecurity, bool pension)
    {
        qv::gSocSec0->SetColumn(QStringLiteral("EnableTaxes"), Variant(std::int64_t { socialSecurity ? 1 : 0 }));
        qv::gPension0->SetColumn(QStringLiteral("EnableTaxes"), Variant(std::int64_t { pension ? 1 : 0 }));
    }

    // A table of `years` projection years (rows 1 to years, all zero but the
    // calendar year and the client's age), all of which the worksheet shows
    // (the end of the illustration moves past 90 for a longer table), and a
    // standard grid of its hidden first row, the years, a blank row and the
    // totals row.
    void project(std::int64_t years)
    {
        window->setupProjectionColumns();
        window->sVal.resize(years, window->standardColumnCount());
        setGridRows(years + 3);
        const std::int64_t lastAge = qv::MinAge + years - 1;
        qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::max<std::int64_t>(90, lastAge)));
        for (std::int64_t r = 1; r <= years; ++r) {
            set(r, "year", static_cast<double>(2025 + r));
            set(r, "age0", static_cast<double>(qv::MinAge + r - 1));
        }
    }
    void setGridRows(std::int64_t rows) { window->sGrid1()->setRows(rows); }
    void set(std::int64_t row, const char* key, double value) { window->setCell(row, QString::fromLatin1(key), value); }

    static QColor at(const QImage& picture, int x, int y) { return picture.pixelColor(x, y); }

    testing_support::SeamGuard seams;
    std::unique_ptr<frmWorksheet2011> window;
};

} // namespace graph_testing
