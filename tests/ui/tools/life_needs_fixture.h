/*
 * Gives the life-insurance tests a loaded plan, a way to act inside the tool's modal dialog, and
 * two ways to see what a run left behind. use() swaps in a modal runner, so the menu entry hands
 * the dialog to the test's callback, and afterwards checks that the dialog is gone. planState()
 * flattens the plan in memory into strings that can be compared before and after; it reads the
 * global records and the window, so it describes whichever plan is open. readFile() does the same
 * for a saved file, straight from SQLite.
 */
#pragma once

#include "ui/tools/frmToolLifeNeeds.h"

#include "calc/plan/PlanSave.h"
#include "data/records/mainRec.h"
#include "tool_window_fixture.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/worksheet/plan_window_fixture.h"

#include <QStringList>

#include <sqlite3.h>

#include <functional>
#include <map>

// The life-insurance tool over the main window showing a couple's file.
class LifeNeedsTest : public PlanWindowTest
{
protected:
    void SetUp() override
    {
        PlanWindowTest::SetUp();
        open("Couple.kx8");
    }
    void TearDown() override
    {
        // The runner and the printing hooks outlive a test. Resetting them here keeps lambdas that
        // captured a test's locals from being called in the next one.
        utility::setModalRunner(nullptr);
        frmToolLifeNeeds::setPrinting({});
        // An object released with deleteLater() is destroyed when this event is delivered; sending
        // it by hand does that before the base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlanWindowTest::TearDown();
    }

    // Opens the tool as the Tools menu does; the user acts in it.
    void use(const std::function<void(frmToolLifeNeeds&)>& user)
    {
        // Set inside the runner, so a menu entry that opens no dialog fails the test instead of
        // passing with none of the user's checks run.
        bool shown = false;
        utility::setModalRunner([&](QDialog& d) {
            shown = true;
            auto* tool = dynamic_cast<frmToolLifeNeeds*>(&d);
            // A failed ASSERT returns from this lambda only; the rest of use() still clears the
            // runner and makes its closing checks.
            ASSERT_NE(tool, nullptr);
            d.show();
            user(*tool);
        });
        frmToolLifeNeeds::showModalFromMenu();
        utility::setModalRunner(nullptr);
        EXPECT_TRUE(shown);
        // Ordinary queued events go first, since they may themselves ask for a deletion; the
        // deferred deletes then follow, and no instance may be left.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmToolLifeNeeds::openInstance(), nullptr);
    }

    // The plan as the tool may change it: the person records, the aggregate
    // record's values, every entry field's stored value, the projection.
    QStringList planState() const
    {
        namespace qv = qvGlobalFunctions;
        QStringList state;
        const auto record = [&](const char* what, const Storm::DBObject& r) {
            // There is no separate count: the loop ends on the null name given past the last
            // column.
            for (qsizetype i = 0; const QString* name = r.ColumnNameAt(i); ++i) {
                const Variant& v = r.ColumnValueAt(i);
                // Seventeen significant digits tell any two doubles apart. With six, 50000.01 and
                // 50000.02 would both read 50000 and a changed value would pass.
                state << QStringLiteral("%1.%2=%3")
                             .arg(QLatin1String(what),
                                 *name,
                                 v.isNumeric() ? QString::number(v.toDouble(), 'g', 17) : v.toString());
            }
        };
        record("client", *qv::gClient);
        record("spouse", *qv::gSpouse);
        record("pension0", *qv::gPension0);
        record("pension1", *qv::gPension1);
        record("socsec0", *qv::gSocSec0);
        record("socsec1", *qv::gSocSec1);
        const mainRec& rec = *qv::QVRec;
        for (std::size_t p = 0; p < 2; ++p)
            state << QStringLiteral("income%1=%2 match%1=%3").arg(p).arg(rec.JobIncome[p].toDouble()).arg(rec.Match[p]);
        // The groups share one prefix, so a differing line is placed by its position in the list.
        for (const auto* group :
            { &rec.Taxable, &rec.TaxDeferred, &rec.TaxDeferredNQ, &rec.TaxDeferredQ, &rec.TaxFree })
            for (std::size_t p = 0; p < 3; ++p)
                record("group", *(*group)[p]);
        for (QWidget* w : window->controlsInOrder())
            if (auto* f = dynamic_cast<EntryField*>(w))
                state << f->objectName() + QLatin1Char('=') + f->mUserEnteredValue;
        // Both bounds are inclusive: they name the last index, not a count.
        for (std::int64_t row = 0; row <= window->sVal.lastRow(); ++row)
            for (std::int64_t column = 0; column <= window->sVal.lastColumn(); ++column)
                state << QString::number(window->sVal.value(row, column), 'g', 17);
        return state;
    }

    // Every table of the client file as stored, by table, read through SQLite;
    // the plan's life-insurance keys apart with their stored types.
    struct FileRows
    {
        // One string per row, in rowid order, so comparing two maps catches added, removed and
        // changed rows. A table without rows gets no entry.
        std::map<QString, QStringList> tables;
        QStringList lifeKeys; // "LifeNeedsTax=real:25"
    };
    static FileRows readFile(const QString& path)
    {
        FileRows out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QStringList tables;
        sqlite3_stmt* list = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        for (const QString& table : tables) {
            sqlite3_stmt* rows = nullptr;
            // A table name cannot be bound as a parameter, so it is put in as a quoted identifier.
            // ORDER BY rowid fixes an order that a plain SELECT does not promise.
            const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table).toUtf8();
            sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr);
            while (sqlite3_step(rows) == SQLITE_ROW) {
                QStringList row;
                for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                    const QString name = QString::fromUtf8(sqlite3_column_name(rows, c));
                    const QString value
                        = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)));
                    const QString type = QString::fromUtf8(sqlite3_column_type(rows, c) == SQLITE_INTEGER ? "integer"
                            : sqlite3_column_type(rows, c) == SQLITE_FLOAT                                ? "real"
                            : sqlite3_column_type(rows, c) == SQLITE_TEXT                                 ? "text"
                                                                                                          : "other");
                    // The tool may change its own keys, so they stay out of the row text; the
                    // tables can then be compared for equality across a run.
                    if (table == QLatin1String("Plan") && name.startsWith(QLatin1String("LifeNeeds")))
                        out.lifeKeys << name + QLatin1Char('=') + type + QLatin1Char(':') + value;
                    else
                        row << name + QLatin1Char('=') + value;
                }
                out.tables[table] << row.join(QLatin1Char('|'));
            }
            sqlite3_finalize(rows);
        }
        // SQLite refuses to close a connection that still has unfinalized statements, so each one
        // is finalized before this point.
        sqlite3_close(db);
        return out;
    }
    bool save() { return calc::plan::SavePlanData(*window); }
    // One line per value, so that a difference shows which.
    static std::string lines(const QStringList& state) { return state.join(QLatin1Char('\n')).toStdString(); }
};
