#include "client_file_window_fixture.h"

#include "data/storm/DBConnection.h"
#include "ui/common/fields/EntryField.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmClientInfo.h"
#include "ui/editors/frmExpenses.h"

#include <QLabel>

#include <sqlite3.h>

// A couple's client file worked through the real windows and the File menu:
// the spouse removed in the client window, an amount out of range met in a
// file and in Special Expenses, then the plan saved and opened again.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::Columns;

Variant whole(std::int64_t v)
{
    return Variant(v);
}

// Ada (64) and Bo (60). Ada's brokerage account and Bo's IRA, both taxable,
// were added to the plan in the investments window: each one's taxable
// balance is the own account's.
testing_support::ClientFilePlan couplePlan()
{
    testing_support::ClientFilePlan p;
    p.plan = { { "EndIllustrationAge", whole(95) }, { "RetGoal", whole(60000) } };
    p.settings = { { "DontAskAddContribsToInvestments", Variant(true) } };
    p.client = { { "FirstName", Variant(QStringLiteral("Ada")) },
        { "ClientFullName", Variant(QStringLiteral("Ada and Bo Lind")) },
        { "BirthYear", whole(1961) },
        { "Birthmonth", whole(9) },
        { "Birthday", whole(20) },
        { "RetAge", whole(67) },
        { "JobIncome", whole(50000) },
        { "Taxable_BalanceStart", whole(100000) },
        { "Taxable_Return", whole(5) },
        { "Taxable_RetReturn", whole(5) } };
    p.spouse = { { "FirstName", Variant(QStringLiteral("Bo")) },
        { "BirthYear", whole(1966) },
        { "Birthmonth", whole(2) },
        { "Birthday", whole(10) },
        { "RetAge", whole(66) },
        { "Taxable_BalanceStart", whole(20000) },
        { "Taxable_Return", whole(5) },
        { "Taxable_RetReturn", whole(5) } };
    const auto investment = [](const char* description, std::int64_t balance, std::int64_t owner) {
        return Columns { { "Description", Variant(QString::fromLatin1(description)) },
            { "BalanceStart", whole(balance) },
            { "PreReturn", whole(5) },
            { "RetReturn", whole(5) },
            { "TaxType", whole(1) },
            { "Owner", whole(owner) },
            { "ClientID", whole(owner) },
            { "UseFor", whole(0) },
            { "UseIt", Variant(true) } };
    };
    p.investments = { investment("Brokerage", 100000, 0), investment("Traditional IRA", 20000, 1) };
    return p;
}

class EntryAndSaveTest : public ClientFileWindowTest
{
protected:
    // File > Open of the test's client file, continued in the client window.
    void open()
    {
        seams.presenter->setNextPath(clientFile);
        inNextWindow<frmClientInfo>([](frmClientInfo& w) { w.cmdOK_Action(); });
        ASSERT_TRUE(command("FileOpen"));
    }
    // The messages and questions shown since the last call, as "title: text";
    // the file chooser and the default folder offer of File > Open aside.
    QStringList told()
    {
        QStringList out;
        for (const auto& s : seams.presenter->shown)
            if (s.kind != QLatin1String("chooseOpenFile") && s.title != QLatin1String("Set New Default Folder?"))
                out << s.title + QStringLiteral(": ") + s.text;
        seams.presenter->shown.clear();
        return out;
    }
    // Saves with the File menu; closing then asks nothing and returns to the defaults.
    void saveAndClose()
    {
        told();
        ASSERT_TRUE(command("FileSave"));
        EXPECT_FALSE(window->ContentsChanged());
        ASSERT_TRUE(command("FileClose"));
        EXPECT_EQ(told(), QStringList()) << "a save, then Close";
        EXPECT_TRUE(qv::ClientFile.isEmpty());
    }
    QString field(const char* name) const
    {
        return window->control<EntryField>(QString::fromLatin1(name))->mUserEnteredValue;
    }
    double firstYear(const char* key) const { return window->cell(1, QString::fromLatin1(key)); }
    double projection() const { return projectionSum(*window); }
    // The investments window's taxable total, as it opens on the plan; cancelled.
    QString investmentsTaxable()
    {
        QString shown;
        inNextWindow<frmAsset2>([&](frmAsset2& w) {
            shown = w.label(QStringLiteral("txtTaxBal"))->text();
            w.cmdCancel_Action();
        });
        window->cmdInvest_Action(nullptr);
        return shown;
    }
    QStringList stored(const char* sql) const
    {
        QStringList out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(clientFile).constData(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }
};

} // namespace

// After Yes to "Remove Spouse?", Bo's IRA counts as Ada's at once: the main
// window, the projection, the investments window and the saved file agree,
// the save leaves nothing to ask at Close, and the file opens again the same.
TEST_F(EntryAndSaveTest, TheRemovedSpousesInvestmentsAreTheClientsEverywhereAtOnce)
{
    startWith(couplePlan(), "Couple.kx8");
    open();
    ASSERT_EQ(field("txtTaxBalance"), "100000");
    inNextWindow<frmClientInfo>([this](frmClientInfo& w) {
        w.txtBirthYear(1)->clear();
        seams.presenter->setNextAnswer(platform::Answer::Yes);
        w.cmdOK_Action();
    });
    window->_mnuCurrentClient_Action();
    ASSERT_EQ(qv::gSpouse, nullptr);
    told();

    EXPECT_EQ(investmentsTaxable(), "$120,000");
    EXPECT_EQ(field("txtTaxBalance"), "120000");
    EXPECT_DOUBLE_EQ(firstYear("taxBalSOY"), 120000.0);
    const double projected = projection();
    EXPECT_TRUE(window->ContentsChanged());
    saveAndClose();
    EXPECT_EQ(stored("SELECT Taxable_BalanceStart FROM Client"), QStringList { "120000" });
    EXPECT_EQ(stored("SELECT group_concat(Owner || '/' || ClientID) FROM Investment"), QStringList { "0/0,0/0" });

    open();
    EXPECT_EQ(field("txtTaxBalance"), "120000");
    EXPECT_DOUBLE_EQ(firstYear("taxBalSOY"), 120000.0);
    EXPECT_DOUBLE_EQ(projection(), projected);
    EXPECT_EQ(investmentsTaxable(), "$120,000");
    EXPECT_EQ(told(), QStringList());
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// A file whose special expense holds an amount out of range (written before
// such amounts were refused) opens with one message naming the value and its
// row, projected without that row. Special Expenses keeps refusing it until
// it is corrected; then the plan saves, Close asks nothing, and the file
// opens again without a word.
TEST_F(EntryAndSaveTest, AnAmountOutOfRangeInAFileIsNamedOnceAndTheRestIsProjected)
{
    testing_support::ClientFilePlan plan = couplePlan();
    const QString withoutExpense = seams.folders->root() + QStringLiteral("/Without.kx8");
    testing_support::writeClientFile(withoutExpense, plan);
    plan.expenses = { { { "Description", Variant(QStringLiteral("Long Term Care Insurance")) },
        { "Value", Variant(1.0e24) },
        { "StartAge", whole(70) },
        { "Duration", whole(5) },
        { "UseIt", Variant(true) } } };
    startWith(plan, "Poison.kx8");
    seams.presenter->setNextPath(withoutExpense);
    inNextWindow<frmClientInfo>([](frmClientInfo& w) { w.cmdOK_Action(); });
    ASSERT_TRUE(command("FileOpen"));
    const double projected = projection();
    ASSERT_TRUE(command("FileClose"));

    told();
    open();
    EXPECT_EQ(told(),
        QStringList { "Value Out of Range: The value of \"Current Annual Estimated Dollar Value\" of the special "
                      "expense \"Long Term Care Insurance\" (row 1) is out of range. The projection leaves the row "
                      "out until it is corrected in Special Expenses." });
    EXPECT_TRUE(seams.reporter->reports.empty());
    EXPECT_DOUBLE_EQ(projection(), projected);

    inNextWindow<frmExpenses>([this](frmExpenses& w) {
        auto& g = *w.sGrid1();
        w.cmdEnter_Action();
        const QStringList refused = told();
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused[0].startsWith("Expenses Not Saved: The value of \"Current Annual Estimated Dollar Value\" "
                                          "in row 1 is out of range"));
        EXPECT_TRUE(w.isVisible());
        g.EditCell(1, w.column(QStringLiteral("value")));
        g.cellEditor()->setText(QStringLiteral("4000"));
        g.endEdit(true);
        w.cmdEnter_Action();
    });
    window->cmdExpenses_Action(nullptr);
    EXPECT_EQ(told(), QStringList());
    EXPECT_NE(projection(), projected) << "the corrected expense is projected";
    saveAndClose();
    EXPECT_EQ(stored("SELECT Value FROM Expense"), QStringList { "4000" });

    open();
    EXPECT_EQ(told(), QStringList());
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// A value out of range in a field of the main window (its own message names
// it) is told once as the file opens, though the client window's Continue
// projects the plan again.
TEST_F(EntryAndSaveTest, AValueOutOfRangeInAFieldIsToldOnceAsTheFileOpens)
{
    testing_support::ClientFilePlan plan = couplePlan();
    plan.client.push_back({ "TaxFree_BalanceStart", Variant(1.0e24) });
    startWith(plan, "Field.kx8");
    open();
    const QStringList shown = told();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(
        "Value Out of Range: The value of \"Current Balance\" (Client, Tax-Free Investments) is out of range"));
}
