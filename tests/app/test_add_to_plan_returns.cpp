#include "client_file_window_fixture.h"

#include "app/AppCommands.h"
#include "support/CommandFakes.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmClientInfo.h"

#include <QFile>
#include <QtTest/QTest>

#include <sqlite3.h>

// "Add to Plan" in the investments window of a couple's client file, then
// what the user does next on the person's page: the qualified return the page
// shows is the one the projection uses and the file keeps, through saving,
// the already-retired round trip, a second "Add to Plan", typing the shown
// figure by hand and reopening the file. The projection is compared as the
// File menu exports it.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::Columns;

Variant whole(std::int64_t v)
{
    return Variant(v);
}

class AddToPlanReturnsTest : public ClientFileWindowTest
{
protected:
    void SetUp() override
    {
        // Both 60 today, both retiring at 66; each holds a qualified 401(k)
        // and a non-qualified annuity at other returns.
        testing_support::ClientFilePlan plan;
        plan.plan = { { "EndIllustrationAge", whole(95) }, { "RetGoal", whole(60000) } };
        plan.client = person("Ada", 90000);
        plan.client.push_back({ "ClientFullName", Variant(QStringLiteral("Ada and Bo Lee")) });
        plan.spouse = person("Bo", 50000);
        plan.settings = { { "DontAskAddContribsToInvestments", Variant(true) } };
        plan.investments = { investment("Ada 401(k)", 100000, 6, 5, 0, 0),
            investment("Ada annuity", 50000, 4, 4, 3, 0),
            investment("Bo 401(k)", 80000, 7, 5, 0, 1),
            investment("Bo annuity", 40000, 3, 3, 3, 1) };
        startWith(plan, "Couple.kx8");
        AppCommands::Windows windows;
        windows.standardGrid = &AppCommands::mainWindowStandardGrid;
        commands = std::make_unique<AppCommands>(windows);
        commands->_ApplicationAddMenuHandlers(router);
        window->show();
        QApplication::setActiveWindow(window.get());
        openClientFile();
    }

    static Columns person(const char* name, std::int64_t jobIncome)
    {
        return { { "FirstName", Variant(QString::fromLatin1(name)) },
            { "LastName", Variant(QStringLiteral("Lee")) },
            { "BirthYear", whole(1966) },
            { "Birthmonth", whole(3) },
            { "Birthday", whole(4) },
            { "RetAge", whole(66) },
            { "JobIncome", whole(jobIncome) } };
    }
    static Columns investment(
        const char* description, double balance, double pre, double ret, std::int64_t taxType, std::int64_t owner)
    {
        return testing_support::investmentRow(description, owner, taxType, balance, 0.0, pre, ret);
    }

    void openClientFile()
    {
        seams.presenter->setNextPath(clientFile);
        inNextWindow<frmClientInfo>([](frmClientInfo& w) { w.cmdOK_Action(); });
        ASSERT_TRUE(command("FileOpen"));
        ASSERT_EQ(qv::ClientFile, clientFile);
    }

    // The person's input page in front, as a click on its tab brings it.
    void showPage(int person) { window->tTabStrip_TabChanged(window->tTabStrip(), person); }

    ::EntryField* field(const char* name, int person) const
    {
        return window->control<::EntryField>(QString::fromLatin1(name) + (person == 1 ? QStringLiteral("1") : ""));
    }

    // Types into the field from the keyboard and leaves it with Tab.
    void typeInto(::EntryField* target, const QString& text)
    {
        QApplication::setActiveWindow(window.get());
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, text);
        QTest::keyClick(target, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // "Add to Plan" clicked in the investments window the main window's button
    // opens, after the user's edits there.
    void addToPlan(const std::function<void(frmAsset2&)>& edit = {})
    {
        bool pressed = false;
        inNextWindow<frmAsset2>([&](frmAsset2& w) {
            if (edit)
                edit(w);
            QTest::mouseClick(w.control(QStringLiteral("cmdEnter")), Qt::LeftButton);
            pressed = true;
        });
        window->cmdInvest_Action(nullptr);
        ASSERT_TRUE(pressed);
    }

    // Retirement Age typed below the current age (already retired once the
    // message is answered), then back to 66.
    void alreadyRetiredRoundTrip(int person)
    {
        typeInto(field("txtRetAge", person), QStringLiteral("55"));
        ASSERT_FALSE(seams.presenter->shown.empty());
        EXPECT_EQ(seams.presenter->shown.back().text, "Age cannot be greater than Retirement Age.");
        EXPECT_TRUE(field("txtTaxDefRet", person)->isHidden()) << "the page is not in the already-retired mode";
        typeInto(field("txtRetAge", person), QStringLiteral("66"));
        EXPECT_FALSE(field("txtTaxDefRet", person)->isHidden());
    }

    // File > Export Spreadsheet: the projection as the program writes it.
    QByteArray exported()
    {
        const QString path = seams.folders->root() + QStringLiteral("/export%1.xls").arg(++m_exports);
        seams.presenter->setNextPath(path);
        EXPECT_TRUE(router.dispatch(QStringLiteral("mnuExportToExcel"), menu::MenuContext::of(window.get())));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.isEmpty());
        return bytes;
    }

    // "TaxDeferredQ_Return" of the person as the client file on disk holds it.
    double savedReturn(int person) const { return saved(person, "TaxDeferredQ_Return"); }

    // A column of the person's `Client` row as the client file on disk holds it.
    double saved(int person, const char* column) const
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(clientFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = QByteArray("SELECT ") + column + " FROM Client WHERE ClientID = ?";
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        sqlite3_bind_int(s, 1, person);
        double value = -1;
        if (sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_double(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        return value;
    }

    void save()
    {
        ASSERT_TRUE(command("FileSave"));
        EXPECT_FALSE(window->ContentsChanged());
    }

    // The figure a field shows, as a number the user would type.
    static double shownNumber(const ::EntryField* f) { return ::EntryField::readNumber(f->text()); }

    // What the page shows is what the projection, the record and the file use.
    void checkAgreement(int person, const QString& shown, const QByteArray& projection, const char* when)
    {
        SCOPED_TRACE(when);
        const ::EntryField* qualified = field("txtTaxDefRet", person);
        EXPECT_EQ(qualified->text(), shown);
        EXPECT_DOUBLE_EQ(EntryField::readNumber(qualified->mUserEnteredValue), shownNumber(qualified));
        const auto& record = person == 0 ? qv::gClient : qv::gSpouse;
        EXPECT_DOUBLE_EQ(record->GetColumn(QStringLiteral("TaxDeferredQ_Return")).toDouble(), shownNumber(qualified));
        EXPECT_DOUBLE_EQ(qv::QVRec->TaxDeferredQ[static_cast<std::size_t>(person)]
                             ->GetColumn(QStringLiteral("PreReturn"))
                             .toDouble(),
            shownNumber(qualified));
        EXPECT_TRUE(exported() == projection) << "the projection is not the one of the shown return";
    }

    // The walk through one person's page; `shown` is the qualified
    // return the page shows after "Add to Plan".
    void walkThrough(int person, const char* typedFirst, const QString& shown)
    {
        showPage(person);
        // The investments entered: the page takes their balances and returns.
        addToPlan();
        ::EntryField* qualified = field("txtTaxDefRet", person);
        EXPECT_EQ(qualified->text(), shown);
        typeInto(qualified, QString::fromLatin1(typedFirst));
        const QByteArray typed = exported();

        addToPlan();
        EXPECT_EQ(qualified->text(), shown);
        // The shown figure typed by hand gives the projection "Add to Plan" gave.
        const QByteArray added = exported();
        typeInto(qualified, QString::number(shownNumber(qualified)));
        EXPECT_EQ(qualified->text(), shown);
        EXPECT_TRUE(exported() == added) << "Add to Plan projects another return than the one shown";
        EXPECT_TRUE(added == typed) << "the qualified holdings' own return is not the one projected";

        // Saved straight away, then the already-retired round trip and a save.
        addToPlan();
        checkAgreement(person, shown, added, "after a second Add to Plan");
        save();
        EXPECT_DOUBLE_EQ(savedReturn(person), shownNumber(qualified));
        alreadyRetiredRoundTrip(person);
        checkAgreement(person, shown, added, "after the already-retired round trip");
        save();
        EXPECT_DOUBLE_EQ(savedReturn(person), shownNumber(qualified));

        // The round trip first, without saving in between.
        addToPlan();
        alreadyRetiredRoundTrip(person);
        checkAgreement(person, shown, added, "after Add to Plan and the round trip");
        save();
        EXPECT_DOUBLE_EQ(savedReturn(person), shownNumber(qualified));

        openClientFile();
        showPage(person);
        checkAgreement(person, shown, added, "after reopening the file");
    }

    // The person's qualified figures as the plan holds them: the `Client`
    // record, the aggregate and the page's fields (hidden ones included).
    struct Qualified
    {
        double balance;
        double contrib;
        double preReturn;
        double jobIncome;
    };
    void checkQualified(int person, const Qualified& expected, const char* when)
    {
        SCOPED_TRACE(when);
        const auto& record = person == 0 ? qv::gClient : qv::gSpouse;
        const Investment& entry = *qv::QVRec->TaxDeferredQ[static_cast<std::size_t>(person)];
        const auto column = [&](const char* name) { return record->GetColumn(QString::fromLatin1(name)).toDouble(); };
        EXPECT_DOUBLE_EQ(column("TaxDeferredQ_BalanceStart"), expected.balance);
        EXPECT_DOUBLE_EQ(column("TaxDeferredQ_Contrib"), expected.contrib);
        EXPECT_DOUBLE_EQ(column("TaxDeferredQ_Return"), expected.preReturn);
        EXPECT_DOUBLE_EQ(column("JobIncome"), expected.jobIncome);
        EXPECT_DOUBLE_EQ(entry.GetColumn(QStringLiteral("BalanceStart")).toDouble(), expected.balance);
        EXPECT_DOUBLE_EQ(entry.GetColumn(QStringLiteral("Contrib")).toDouble(), expected.contrib);
        EXPECT_DOUBLE_EQ(entry.GetColumn(QStringLiteral("PreReturn")).toDouble(), expected.preReturn);
        EXPECT_DOUBLE_EQ(qv::QVRec->JobIncome[static_cast<std::size_t>(person)].toDouble(), expected.jobIncome);
        EXPECT_DOUBLE_EQ(
            EntryField::readNumber(field("txtTaxDeferredContrib", person)->mUserEnteredValue), expected.contrib);
        EXPECT_DOUBLE_EQ(EntryField::readNumber(field("txtTaxDefRet", person)->mUserEnteredValue), expected.preReturn);
        EXPECT_DOUBLE_EQ(EntryField::readNumber(field("txtJobIncome", person)->mUserEnteredValue), expected.jobIncome);
    }

    // The person's 401(k) changed in the investments window: a larger
    // balance, a contribution and another return before retirement.
    static void changeQualified(frmAsset2& w, const QString& description)
    {
        auto& g = *w.sGrid1();
        int row = 1;
        while (row < g.ListCount() && g.Cell(row, w.column("description")) != description)
            ++row;
        ASSERT_LT(row, g.ListCount()) << description.toStdString();
        g.setCellValue(row, w.column("value"), Variant(120000.0));
        g.setCellValue(row, w.column("contrib"), Variant(6000.0));
        g.setCellValue(row, w.column("return0"), Variant(8.0));
    }

    // "Add to Plan" while the person is already retired: the page shows
    // "N/A" and the plan holds no contribution or return before retirement
    // while the mode lasts; leaving it brings the figures "Add to Plan" took,
    // as the same "Add to Plan" out of the mode gives them, through saving and
    // reopening the file.
    void addToPlanWhileRetired(int person, const char* account, double jobIncome)
    {
        showPage(person);
        addToPlan();
        typeInto(field("txtRetAge", person), QStringLiteral("55"));
        ASSERT_FALSE(seams.presenter->shown.empty());
        EXPECT_EQ(seams.presenter->shown.back().text, "Age cannot be greater than Retirement Age.");
        ASSERT_TRUE(field("txtTaxDefRet", person)->isHidden()) << "the page is not in the already-retired mode";

        addToPlan([account](frmAsset2& w) { changeQualified(w, QString::fromUtf8(account)); });
        EXPECT_TRUE(field("txtTaxDefRet", person)->isHidden());
        EXPECT_TRUE(field("txtTaxDeferredContrib", person)->isHidden());
        checkQualified(person, { 120000, 0, 0, 0 }, "while already retired");

        typeInto(field("txtRetAge", person), QStringLiteral("66"));
        ASSERT_FALSE(field("txtTaxDefRet", person)->isHidden());
        const Qualified added { 120000, 6000, 8, jobIncome };
        checkQualified(person, added, "after leaving the mode");
        EXPECT_EQ(field("txtTaxDefRet", person)->text(), "8.0%");
        const QByteArray projection = exported();

        // The same investments taken in out of the mode give the same plan.
        addToPlan();
        checkQualified(person, added, "after Add to Plan out of the mode");
        EXPECT_TRUE(exported() == projection) << "the figures kept through the mode are not the ones added";

        save();
        EXPECT_DOUBLE_EQ(saved(person, "TaxDeferredQ_Contrib"), 6000);
        EXPECT_DOUBLE_EQ(saved(person, "TaxDeferredQ_Return"), 8);
        openClientFile();
        showPage(person);
        checkQualified(person, added, "after reopening the file");
        EXPECT_TRUE(exported() == projection) << "the reopened file projects other figures";
    }

    testing_support::OpenerGuard open;
    menu::MenuRouter router;
    std::unique_ptr<AppCommands> commands;
    int m_exports = 0;
};

} // namespace

// The client's qualified 401(k) earns 6%, the annuity beside it 4% in its own
// non-qualified fields: the page shows 6.0%, not the blend 5.33% of both.
TEST_F(AddToPlanReturnsTest, TheClientsPageShowsTheQualifiedReturnTheProjectionUses)
{
    walkThrough(0, "6", QStringLiteral("6.0%"));
}

// The spouse's page the same way, from the spouse's own holdings (7% and 3%).
TEST_F(AddToPlanReturnsTest, TheSpousesPageShowsTheQualifiedReturnTheProjectionUses)
{
    walkThrough(1, "7", QStringLiteral("7.0%"));
}

// The client's 401(k) changed and taken in while the client is already retired.
TEST_F(AddToPlanReturnsTest, TheClientsAddToPlanWhileRetiredOutlastsTheMode)
{
    addToPlanWhileRetired(0, "Ada 401(k)", 90000);
}

// The spouse's the same way, the spouse alone already retired.
TEST_F(AddToPlanReturnsTest, TheSpousesAddToPlanWhileRetiredOutlastsTheMode)
{
    addToPlanWhileRetired(1, "Bo 401(k)", 50000);
}
