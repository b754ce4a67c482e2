#pragma once

#include "calc/engine/WorksheetHost.h"
#include "calc/inputs/InvestmentTotalsLoad.h"
#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "diagnostics/dialog_menu_fixture.h"
#include "support/Fakes.h"
#include "support/MenuFakes.h"
#include "ui/common/scaling/GridZoomLevels.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/editors/EditorGrid.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <initializer_list>
#include <map>
#include <utility>

namespace editors_test {

namespace qv = qvGlobalFunctions;

using Columns = std::initializer_list<std::pair<const char*, Variant>>;

// Shows the window, active, as the main window's button does.
inline void showActive(editors::EditorGridWindow& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The rows of a query on the working database, each column as text, read through the C API.
inline std::vector<QStringList> queryRows(const char* sql)
{
    std::vector<QStringList> out;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(Storm::DBConnection::Default->Database(), sql, -1, &s, nullptr), SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            row << (text ? QString::fromUtf8(text) : QString());
        }
        out.push_back(row);
    }
    sqlite3_finalize(s);
    return out;
}

// The main window as the editors see it: its changed mark, its projection,
// its investment fields and its entry-mode check marks, all recorded.
class FakeMainWindow : public qv::MainWindowHandle,
                       public calc::inputs::InvestmentTotalsWindow,
                       public calc::HeadlessWorksheetHost
{
public:
    void markPlanChanged() override { ++marked; }
    void CalcFuture() override { ++projections; }
    void SetValue(const QString& field, const QString& text) override { values[field] = text; }
    void setDisplayedText(const QString& field, const QString& text) override { shown[field] = text; }

    int marked = 0;
    int projections = 0;
    std::map<QString, QString> values;
    std::map<QString, QString> shown;
};

// A working database with a plan, a client (and a spouse when asked), the
// plan's settings and aggregate in the globals, and the fake main window.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApp();
        qv::resetGlobals();
        installDialogMenuBar();
        ASSERT_TRUE(data::connectDefaultTo(QDir(seams.folders->documents()).filePath("plan.kx8")));
        data::installPlanRecordFactory();
        qv::gPlan = Plan::New();
        qv::gPlan->SetColumn("RetGoal", Variant(35000));
        ASSERT_TRUE(qv::gPlan->Save());
        qv::gClient = Client::New();
        qv::gClient->SetColumn("FirstName", Variant(QStringLiteral(" Ann ")));
        qv::gSettings(Setting::New());
        qv::QVRec = std::make_shared<mainRec>();
        qv::gAge[0] = 60;
        app().iniMaxReturn = 12;
        qv::theWorksheet2011 = &main;
        // The delete question: its text is kept and the answer given.
        utility::setModalRunner([this](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            asked.push_back(box->text() + QStringLiteral("\n\n") + box->informativeText());
            for (QAbstractButton* button : box->buttons())
                if ((box->buttonRole(button) == QMessageBox::AcceptRole) == deleteAnswer) {
                    button->click();
                    break;
                }
        });
    }
    void TearDown() override
    {
        utility::setModalRunner(nullptr);
        qv::theWorksheet2011 = nullptr;
        qv::resetGlobals();
        Storm::DBConnection::Default.reset();
        resetApp();
    }

    void makeCouple()
    {
        qv::gSpouse = Client::New();
        qv::gSpouse->SetColumn("FirstName", Variant(QStringLiteral("Bob")));
        qv::ShowSpouse = true;
    }
    // A record of the open plan, stored and added to the plan's list.
    template <class Record>
    static std::shared_ptr<Record> stored(std::vector<std::shared_ptr<Record>>& list, Columns columns)
    {
        auto record = Record::New();
        record->SetColumn("PlanID", qv::gPlan->GetColumn("ID"));
        for (const auto& [name, value] : columns)
            record->SetColumn(QString::fromLatin1(name), value);
        EXPECT_TRUE(record->Save());
        list.push_back(record);
        return record;
    }
    static std::shared_ptr<Investment> investment(Columns columns) { return stored(qv::gInvestments, columns); }
    static Storm::DBConnection& conn() { return *Storm::DBConnection::Default; }
    static std::vector<QStringList> rows(const char* sql) { return queryRows(sql); }

    // Types into a cell through the grid's editor, committing with Return.
    static void typeInto(DataView_StyleGrid_Bridge::StyleGrid& grid, int row, int column, const QString& text)
    {
        grid.EditCell(row, column);
        ASSERT_NE(grid.cellEditor(), nullptr);
        grid.cellEditor()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid.cellEditor(), &enter);
    }

    testing_support::SeamGuard seams;
    FakeMainWindow main;
    std::vector<QString> asked; // the delete questions asked
    bool deleteAnswer = true; // "Delete", or Cancel
};

} // namespace editors_test
