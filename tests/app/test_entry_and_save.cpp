#include "client_file_window_fixture.h"
#include "real_dialogs.h"

#include "calc/plan/PersonFields.h"
#include "data/storm/DBConnection.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/fields/dolTextField.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmClientInfo.h"
#include "ui/editors/frmExpenses.h"
#include "ui/tools/frmToolLifeNeeds.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <QtTest/QTest>

#include <sqlite3.h>

// A couple's client file worked through the real windows and the File menu:
// the spouse removed in the client window and added back, an amount out of
// range met in a file and in Special Expenses, then the plan saved and opened
// again.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::Columns;
using testing_support::investmentRow;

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

// Sets a column of a fixture's row, replacing a value given before.
void put(Columns& row, const char* column, const Variant& value)
{
    for (auto& [name, v] : row)
        if (qstrcmp(name, column) == 0) {
            v = value;
            return;
        }
    row.push_back({ column, value });
}

// A group's balance, contribution and returns on the client's tab.
struct TabFigures
{
    enum Group
    {
        Qualified,
        Taxable,
        TaxFree,
    } group;
    double balance, contrib, pre, ret;
};

Columns onTab(std::initializer_list<TabFigures> groups)
{
    static const char* const columns[][4] = {
        { "TaxDeferredQ_BalanceStart", "TaxDeferredQ_Contrib", "TaxDeferredQ_Return", "TaxDeferredQ_RetReturn" },
        { "Taxable_BalanceStart", "Taxable_Contrib", "Taxable_Return", "Taxable_RetReturn" },
        { "TaxFree_BalanceStart", "TaxFree_Contrib", "TaxFree_Return", "TaxFree_RetReturn" },
    };
    Columns out;
    for (const TabFigures& g : groups) {
        const double figures[] = { g.balance, g.contrib, g.pre, g.ret };
        for (int i = 0; i < 4; ++i)
            out.emplace_back(columns[g.group][i], Variant(figures[i]));
    }
    return out;
}

// The couple with amounts typed on Bo's tab beside his IRA of the
// investments window: a job income, a qualified balance with contribution
// and match, and a tax-free balance.
testing_support::ClientFilePlan typedOnSpouseTab()
{
    testing_support::ClientFilePlan p = couplePlan();
    put(p.spouse, "JobIncome", whole(40000));
    put(p.spouse, "TaxDeferredQ_BalanceStart", whole(50000));
    put(p.spouse, "TaxDeferredQ_Contrib", whole(5000));
    put(p.spouse, "TaxDeferredQ_Match", whole(1000));
    put(p.spouse, "TaxDeferredQ_Return", whole(6));
    put(p.spouse, "TaxFree_BalanceStart", whole(20000));
    put(p.spouse, "TaxFree_Return", whole(6));
    return p;
}

class EntryAndSaveTest : public ClientFileWindowTest
{
protected:
    // Edit Current Open Client: the spouse's birth year cleared, Yes to the question.
    void removeSpouse()
    {
        inNextWindow<frmClientInfo>([this](frmClientInfo& w) {
            w.txtBirthYear(1)->clear();
            seams.presenter->setNextAnswer(platform::Answer::Yes);
            w.cmdOK_Action();
        });
        window->_mnuCurrentClient_Action();
        ASSERT_EQ(qv::gSpouse, nullptr);
    }
    // Edit Current Open Client: a spouse born on 1 January of the year, Continue.
    void addSpouse(const char* year)
    {
        inNextWindow<frmClientInfo>([year](frmClientInfo& w) {
            w.txtFirstName(1)->setText(QStringLiteral("Cy"));
            w.txtBirthYear(1)->setText(QString::fromLatin1(year));
            w.cmdOK_Action();
        });
        window->_mnuCurrentClient_Action();
        ASSERT_NE(qv::gSpouse, nullptr);
    }
    // Life Insurance Needs as it opens on the plan ("Client Dies"); closed.
    QString lifeNeed()
    {
        QString need;
        utility::setModalRunner([&need](QDialog& d) {
            auto& tool = dynamic_cast<frmToolLifeNeeds&>(d);
            d.show();
            EXPECT_TRUE(tool.optClientDies(0)->isChecked());
            need = tool.txtLifeNeeds()->text();
            tool.cmdOK()->click();
        });
        frmToolLifeNeeds::showModalFromMenu();
        utility::setModalRunner(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return need;
    }
    // A person's tab as the numbers its fields hold, "column=value", in the
    // order of the Client columns they are saved to.
    QStringList personTab(int person) const
    {
        const QString suffix = person == 1 ? QStringLiteral("1") : QString();
        QStringList out { "RetAge=" + number("txtRetAge" + suffix) };
        for (const auto& row : calc::plan::personFields())
            out << QString::fromLatin1(row.column) + "=" + number(QString::fromLatin1(row.field) + suffix);
        return out;
    }
    // A person's Social Security and pension fields as the numbers they hold.
    QStringList benefitTab(int person) const
    {
        const QString suffix = person == 1 ? QStringLiteral("1") : QString();
        QStringList out;
        for (const char* name :
            { "txtSocSec", "txtSocSecAge", "txtSocSecStopAge", "txtPension", "txtPensionAge", "txtPensionStopAge" })
            out << QString::fromLatin1(name) + "=" + number(QString::fromLatin1(name) + suffix);
        return out;
    }
    // The person's row of the saved file in the same form.
    QStringList storedPerson(int person) const
    {
        QStringList columns { "RetAge" };
        for (const auto& row : calc::plan::personFields())
            columns << QString::fromLatin1(row.column);
        QStringList out;
        for (const QString& column : columns) {
            const QStringList values
                = stored(QStringLiteral("SELECT %1 FROM Client WHERE ClientID = %2").arg(column).arg(person));
            EXPECT_EQ(values.size(), 1) << column.toStdString();
            out << column + "=" + QString::number(values.value(0).toDouble(), 'g', 15);
        }
        return out;
    }
    QString number(const QString& name) const
    {
        return QString::number(window->control<EntryField>(name)->numericValue(), 'g', 15);
    }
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
    std::vector<double> projectionCells() const { return ::projectionCells(*window); }
    // How many cells of the last projection differ from those given (all when
    // the table's size differs).
    std::size_t cellsDifferingFrom(const std::vector<double>& expected) const
    {
        const std::vector<double> cells = projectionCells();
        if (cells.size() != expected.size())
            return std::max(cells.size(), expected.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < cells.size(); ++i)
            differing += cells[i] != expected[i] ? 1 : 0;
        return differing;
    }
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
    // Edit Current Open Client: the spouse's birth year cleared (and the
    // client's first name and birth year typed, when given) and Save; the
    // "Remove Spouse?" question is the real box, answered as given. What the
    // box said.
    std::string answerRemoveSpouse(const std::function<void(QMessageBox&)>& answer,
        const QString& firstName = {},
        const QString& birthYear = {},
        const char* moved = nullptr)
    {
        testing_support::PromptUser user(answer);
        platform::setPresenter(m_questions);
        inNextWindow<frmClientInfo>([&firstName, &birthYear](frmClientInfo& w) {
            if (!firstName.isEmpty())
                w.txtFirstName(0)->setText(firstName);
            if (!birthYear.isEmpty())
                w.txtBirthYear(0)->setText(birthYear);
            w.txtBirthYear(1)->clear();
            w.cmdOK_Action();
            if (w.isVisible())
                w.cmdCancel_Action();
        });
        window->_mnuCurrentClient_Action();
        platform::setPresenter(seams.presenter);
        // The notice of the figures the birth year moved, when the Save goes on.
        QStringList notices;
        for (const auto& shown : m_questions->shown)
            notices << shown.title + QStringLiteral(": ") + shown.text;
        const bool saved = qv::gSpouse == nullptr;
        EXPECT_EQ(notices, moved && saved ? QStringList { QString::fromUtf8(moved) } : QStringList());
        m_questions->shown.clear();
        return user.seen.join(QLatin1Char('\n')).toStdString();
    }
    static void pressEscape(QMessageBox& box)
    {
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key_Escape);
    }
    static void clickNo(QMessageBox& box) { box.button(QMessageBox::No)->click(); }
    static void clickYes(QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }
    // The "Remove Spouse?" question with what it tells of the investments
    // before its last sentence.
    static std::string removalQuestion(const QString& told)
    {
        QString question = frmClientInfo::kRemoveSpouseText;
        question.insert(question.lastIndexOf(QLatin1String("Remove the spouse?")), told);
        return question.toStdString();
    }
    // The saved file's investments, one a line.
    std::string storedInvestments() const
    {
        return stored("SELECT printf('%s|%d|%d|%d|%g|%g|%g|%g', Description, Owner, ClientID, TaxType, "
                      "BalanceStart, Contrib, PreReturn, RetReturn) FROM Investment ORDER BY rowid")
            .join(QLatin1Char('\n'))
            .toStdString();
    }
    QStringList stored(const QString& sql) const
    {
        QStringList out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(clientFile).constData(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

private:
    std::shared_ptr<testing_support::RealQuestions> m_questions = std::make_shared<testing_support::RealQuestions>();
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
    removeSpouse();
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

// Ada's taxable balance holds the keyboard (its figure standing for editing)
// when Edit Current Open Client removes the spouse: the field leaves first,
// so that Yes gives her the joined $120,000 on the field, in the plan and in
// the projection, not the $100,000 the field stood with.
TEST_F(EntryAndSaveTest, AFieldHoldingTheFocusTakesTheJoinedFigureWhenTheSpouseIsRemoved)
{
    startWith(couplePlan(), "Couple.kx8");
    open();
    auto* balance = window->control<EntryField>(QStringLiteral("txtTaxBalance"));
    balance->setFocus();
    ASSERT_TRUE(balance->isFocusedField());
    ASSERT_EQ(balance->text().toStdString(), "100000");
    removeSpouse();
    told();
    EXPECT_EQ(field("txtTaxBalance"), "120000");
    EXPECT_EQ(balance->text().toStdString(), "$120,000");
    EXPECT_DOUBLE_EQ(qv::QVRec->Taxable[0]->GetColumn("BalanceStart").toDouble(), 120000.0);
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn("Taxable_BalanceStart").toDouble(), 120000.0);
    EXPECT_DOUBLE_EQ(firstYear("taxBalSOY"), 120000.0);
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

// The question of the client window names what Yes deletes, the amounts
// typed on the spouse's tab among them, and what stays: after Yes Ada's
// figures, the projection and the saved file are those of Ada's plan entered
// by hand with both holdings as hers, and nothing of Bo's typed amounts.
TEST_F(EntryAndSaveTest, TheRemoveSpouseQuestionSaysWhatYesDeletesAndOnlyTheInvestmentsStay)
{
    testing_support::ClientFilePlan alone = couplePlan();
    alone.spouse.clear();
    put(alone.client, "Taxable_BalanceStart", whole(120000));
    for (Columns& holding : alone.investments) {
        put(holding, "Owner", whole(0));
        put(holding, "ClientID", whole(0));
    }
    const QString aloneFile = seams.folders->root() + QStringLiteral("/Alone.kx8");
    testing_support::writeClientFile(aloneFile, alone);
    startWith(typedOnSpouseTab(), "Duo.kx8");
    const QString duo = clientFile;
    clientFile = aloneFile;
    open();
    const QStringList adaAlone = personTab(0);
    const double projectedAlone = projection();
    ASSERT_TRUE(command("FileClose"));

    clientFile = duo;
    open();
    told();
    removeSpouse();
    const QStringList asked = told();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.front().startsWith("Remove Spouse?: ")) << asked.front().toStdString();
    for (const char* named : { "name and birth date",
             "job income",
             "current balances, annual contributions, company match and returns",
             "Social Security and pension",
             "None of these amounts becomes the client's",
             "the spouse's investments listed in the Assets & Investments window stay in the plan" })
        EXPECT_TRUE(asked.front().contains(QLatin1String(named))) << named;

    EXPECT_EQ(personTab(0), adaAlone);
    EXPECT_DOUBLE_EQ(projection(), projectedAlone);
    saveAndClose();
    EXPECT_EQ(stored("SELECT count(*) FROM Client"), QStringList { "1" });
    EXPECT_EQ(storedPerson(0), adaAlone);
    EXPECT_EQ(stored("SELECT group_concat(Owner || '/' || ClientID) FROM Investment"), QStringList { "0/0,0/0" });
}

// A spouse given back to the plan after Yes to "Remove Spouse?" is a new
// spouse: the spouse's tab shows what the projection works from and Save
// writes, so that the file opened again shows and projects the same, with the
// same Social Security figure and the same life-insurance need. So too for a
// spouse removed in the already-retired mode and given back younger, and
// with the built-in Social Security estimate on.
TEST_F(EntryAndSaveTest, ASpouseAddedBackShowsWhatIsProjectedAndSavedAlsoAfterOpeningAgain)
{
    testing_support::ClientFilePlan typed = typedOnSpouseTab();
    typed.investments.clear();
    put(typed.spouse, "Taxable_BalanceStart", whole(30000));
    put(typed.spouse, "Taxable_Contrib", whole(2000));

    testing_support::ClientFilePlan retired = couplePlan();
    retired.investments.clear();
    put(retired.spouse, "RetAge", whole(60)); // Bo is 60
    put(retired.spouse, "JobIncome", whole(45000));

    testing_support::ClientFilePlan estimate = couplePlan();
    estimate.investments.clear();
    put(estimate.client, "BirthYear", whole(1970));
    put(estimate.spouse, "BirthYear", whole(1970));
    put(estimate.spouse, "JobIncome", whole(50000));
    estimate.socSec0 = { { "SSNPercent", whole(100) }, { "StartAge", whole(67) }, { "StopAge", whole(100) } };

    const struct
    {
        const char* file;
        testing_support::ClientFilePlan plan;
        const char* year; // the birth year the spouse is given back
        bool estimated;
    } cases[] = {
        { "Typed.kx8", typed, "1966", false },
        { "Retired.kx8", retired, "1981", false },
        { "Estimate.kx8", estimate, "1970", true },
    };
    // Written before the main window is made: writing a file resets the program's globals.
    const auto path
        = [this](const char* file) { return seams.folders->root() + QLatin1Char('/') + QLatin1String(file); };
    for (const auto& c : cases)
        testing_support::writeClientFile(path(c.file), c.plan);
    startWith(cases[0].plan, cases[0].file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clientFile = path(c.file);
        open();
        removeSpouse();
        addSpouse(c.year);
        told();
        const QStringList tab = personTab(1);
        // Nothing the removed spouse had typed comes back.
        for (const char* balance :
            { "TaxDeferredQ_BalanceStart=0", "Taxable_BalanceStart=0", "TaxFree_BalanceStart=0" })
            EXPECT_TRUE(tab.contains(QLatin1String(balance))) << balance;
        const std::string socSec = number("txtSocSec1").toStdString();
        const double projected = projection();
        const std::string need = lifeNeed().toStdString();
        EXPECT_EQ(told(), QStringList());
        saveAndClose();
        EXPECT_EQ(storedPerson(1), tab);
        EXPECT_EQ(
            QString::number(stored("SELECT AnnualStart FROM SocSec WHERE ClientID = 1").value(0).toDouble(), 'g', 15)
                .toStdString(),
            socSec);

        open();
        EXPECT_EQ(personTab(1), tab);
        EXPECT_EQ(number("txtSocSec1").toStdString(), socSec);
        EXPECT_DOUBLE_EQ(projection(), projected);
        EXPECT_EQ(lifeNeed().toStdString(), need);
        if (c.estimated) {
            EXPECT_GT(std::stod(socSec), 0.0) << "the estimate is worked out";
        }
        ASSERT_TRUE(command("FileClose"));
        told();
    }
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// Ann (55) with Sam's taxable account in the investments window, and on her
// own tab a taxable contribution with its returns, and tax-free savings the
// account does not touch. Yes to "Remove Spouse?" keeps her figures: her
// taxable and tax-free ones become investments of hers, so that the list
// holds her whole plan, and Sam's account is added to them; what cannot stay
// (Sam's account earning less than hers) the question names; with nothing of
// hers in the taxable group, it becomes Sam's account and the question names
// no return there. The question is the real box: Escape and No change
// nothing. After Yes the plan, the saved file and the file opened again are
// those of Ann's plan typed by hand with the investments as hers.
TEST_F(EntryAndSaveTest, RemovingTheSpouseKeepsTheClientsOwnFiguresOrTheQuestionNamesThem)
{
    // Ann's taxable contribution: 5000, or none: the group then is Sam's account alone, and Yes names no return there.
    const auto annAndSam = [](std::int64_t samsReturn, std::int64_t annsContribution) {
        testing_support::ClientFilePlan p;
        p.plan = { { "EndIllustrationAge", whole(95) }, { "RetGoal", whole(40000) } };
        p.settings = { { "DontAskAddContribsToInvestments", Variant(true) },
            { "TaxContribDP", Variant(QStringLiteral("DOL")) },
            { "TaxFreeContribDP", Variant(QStringLiteral("DOL")) } };
        p.client = { { "FirstName", Variant(QStringLiteral("Ann")) },
            { "ClientFullName", Variant(QStringLiteral("Ann and Sam")) },
            { "BirthYear", whole(1971) },
            { "Birthmonth", whole(5) },
            { "Birthday", whole(4) },
            { "RetAge", whole(65) },
            { "JobIncome", whole(50000) },
            { "Taxable_Contrib", whole(annsContribution) },
            { "Taxable_Return", whole(annsContribution > 0 ? 6 : 0) },
            { "Taxable_RetReturn", whole(annsContribution > 0 ? 6 : 0) },
            { "TaxFree_BalanceStart", whole(8000) },
            { "TaxFree_Contrib", whole(1000) },
            { "TaxFree_Return", whole(4) },
            { "TaxFree_RetReturn", whole(3) } };
        p.spouse = { { "FirstName", Variant(QStringLiteral("Sam")) },
            { "BirthYear", whole(1968) },
            { "Birthmonth", whole(3) },
            { "Birthday", whole(1) },
            { "RetAge", whole(66) } };
        // A blank row of Ann's, as the list offers them, then Sam's account.
        p.investments = { { { "Description", Variant(QStringLiteral("Fund 1")) },
                              { "TaxType", whole(1) },
                              { "Owner", whole(0) },
                              { "ClientID", whole(0) },
                              { "UseFor", whole(0) },
                              { "UseIt", Variant(true) } },
            { { "Description", Variant(QStringLiteral("Sam's brokerage")) },
                { "BalanceStart", whole(10000) },
                { "PreReturn", whole(samsReturn) },
                { "RetReturn", whole(samsReturn) },
                { "TaxType", whole(1) },
                { "Owner", whole(1) },
                { "ClientID", whole(1) },
                { "UseFor", whole(0) },
                { "UseIt", Variant(true) } } };
        return p;
    };
    // Ann's plan typed by hand: her taxable figures as her own investment
    // beside Sam's account, and on her tab the totals of the two; her
    // tax-free figures an investment of hers too, so that the list holds her
    // whole plan.
    const auto annAlone = [&](std::int64_t samsReturn, std::int64_t annsContribution, std::int64_t taxableReturn) {
        testing_support::ClientFilePlan p = annAndSam(samsReturn, annsContribution);
        p.spouse.clear();
        put(p.client, "Taxable_BalanceStart", whole(10000));
        put(p.client, "Taxable_Return", whole(taxableReturn));
        put(p.client, "Taxable_RetReturn", whole(taxableReturn));
        put(p.investments[1], "Owner", whole(0));
        put(p.investments[1], "ClientID", whole(0));
        if (annsContribution > 0)
            p.investments.push_back(investmentRow("Ann's Taxable Investments", 0, 1, 0, 5000, 6, 6));
        p.investments.push_back(investmentRow("Ann's Tax-Free Investments", 0, 2, 8000, 1000, 4, 3));
        return p;
    };
    const QString converted = QStringLiteral(
        "The balances and contributions typed on the client's tab beyond what the client's investments in that "
        "window hold become investments of the client's there, at the returns typed on the tab: \"Ann's Taxable "
        "Investments\" and \"Ann's Tax-Free Investments\". ");
    const struct
    {
        const char* file;
        std::int64_t samsReturn;
        std::int64_t annsContribution;
        std::int64_t taxableReturn; // Ann's after Yes
        QString told; // before the question's last sentence
    } cases[] = {
        { "Same.kx8", 6, 5000, 6, converted },
        { "Lower.kx8",
            0,
            5000,
            0,
            converted
                + "With the spouse's investments added, these figures of the client's change: \"Pre-Retire Return\" "
                  "(Taxable Investments): 6.0% becomes 0.0%; \"Retirement Return\" (Taxable Investments): 6.0% "
                  "becomes 0.0%. " },
        { "Untyped.kx8",
            5,
            0,
            5,
            "The balances and contributions typed on the client's tab beyond what the client's investments in that "
            "window hold become an investment of the client's there, at the returns typed on the tab: \"Ann's Tax-Free "
            "Investments\". " },
    };
    const auto text = [](const QStringList& list) { return list.join(QStringLiteral(", ")).toStdString(); };
    const auto path = [this](const QString& file) { return seams.folders->root() + QLatin1Char('/') + file; };
    for (const auto& c : cases) {
        testing_support::writeClientFile(path(QLatin1String(c.file)), annAndSam(c.samsReturn, c.annsContribution));
        testing_support::writeClientFile(path(QStringLiteral("Alone") + QLatin1String(c.file)),
            annAlone(c.samsReturn, c.annsContribution, c.taxableReturn));
    }
    startWith(annAndSam(6, 5000), "Start.kx8");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clientFile = path(QStringLiteral("Alone") + QLatin1String(c.file));
        open();
        const QStringList aloneTab = personTab(0);
        const std::vector<double> aloneCells = projectionCells();
        ASSERT_TRUE(command("FileClose"));

        clientFile = path(QLatin1String(c.file));
        open();
        told();
        const QStringList annsTab = personTab(0);
        const std::vector<double> coupleCells = projectionCells();
        const std::string question = removalQuestion(c.told);

        // Escape answers as No does: the box goes and nothing changes.
        for (const auto answer : { pressEscape, clickNo }) {
            EXPECT_EQ(answerRemoveSpouse(answer), question);
            ASSERT_NE(qv::gSpouse, nullptr);
            ASSERT_EQ(qv::gInvestments.size(), 2u);
            EXPECT_EQ(qv::gInvestments[1]->GetColumn("Owner").toInt64(), 1);
            EXPECT_EQ(text(personTab(0)), text(annsTab));
            EXPECT_EQ(cellsDifferingFrom(coupleCells), 0u);
        }

        EXPECT_EQ(answerRemoveSpouse(clickYes), question);
        ASSERT_EQ(qv::gSpouse, nullptr);
        EXPECT_EQ(told(), QStringList());
        EXPECT_EQ(text(personTab(0)), text(aloneTab));
        EXPECT_EQ(cellsDifferingFrom(aloneCells), 0u);
        saveAndClose();
        EXPECT_EQ(text(storedPerson(0)), text(aloneTab));
        EXPECT_EQ(stored("SELECT group_concat(printf('%s|%d|%d|%d|%g|%g|%g|%g', Description, Owner, ClientID, "
                         "TaxType, BalanceStart, Contrib, PreReturn, RetReturn), ';') FROM Investment")
                      .join(QLatin1Char('\n'))
                      .toStdString(),
            QStringLiteral("Fund 1|0|0|1|0|0|0|0;Sam's brokerage|0|0|1|10000|0|%1|%1%2;Ann's Tax-Free "
                           "Investments|0|0|2|8000|1000|4|3")
                .arg(c.samsReturn)
                .arg(c.annsContribution > 0 ? QStringLiteral(";Ann's Taxable Investments|0|0|1|0|5000|6|6") : QString())
                .toStdString());

        open();
        EXPECT_EQ(told(), QStringList());
        EXPECT_EQ(text(personTab(0)), text(aloneTab));
        EXPECT_EQ(cellsDifferingFrom(aloneCells), 0u);
        ASSERT_TRUE(command("FileClose"));
    }
    EXPECT_TRUE(seams.reporter->reports.empty());
}

namespace {

// One couple of the table below.
struct SpouseRemoval
{
    const char* file;
    const char* client; // her first name as stored
    const char* typedName; // typed in the Save that removes the spouse, or none
    const char* spouse;
    std::int64_t clientPay;
    bool percentOfPay; // qualified and non-qualified contributions
    Columns clientTab; // balances, contributions and returns typed on her tab
    std::vector<Columns> list; // the couple's investments
    std::vector<Columns> alone; // her list typed by hand as a single client's
    QString told; // what the question tells, before its last sentence
    Columns spouseTab = {}; // his figures beside those every couple has
    const char* typedBirthYear = nullptr; // hers, typed in the Save that removes the spouse
    // Her retirement age typed in the main window and left holding the
    // keyboard when Edit Current Open Client opens, or none.
    const char* typedRetAge = nullptr;
    std::int64_t aloneRetAge = 0; // hers in the plan typed by hand, when not 65
    // Her Social Security and pension of $18,000 and $9,000 a year from 65.
    bool benefits = false;
    // What the Save's notice names of the figures the typed birth year
    // moves (the retirement age and start ages her new age has passed), or none.
    const char* moved = nullptr;
};

// The client (55, retiring at 65, her qualified match $1,000, her
// non-qualified cost basis $4,000) and the spouse (58, $40,000 a year, with
// figures typed on his tab that the removal deletes).
testing_support::ClientFilePlan removalCouple(const SpouseRemoval& c)
{
    const auto mode = [](bool percent) { return Variant(QString::fromLatin1(percent ? "PER" : "DOL")); };
    testing_support::ClientFilePlan p;
    p.plan = { { "EndIllustrationAge", whole(95) }, { "RetGoal", whole(40000) } };
    p.settings = { { "DontAskAddContribsToInvestments", Variant(true) },
        { "MatchDP", mode(false) },
        { "ContribDP", mode(c.percentOfPay) },
        { "TaxContribDP", mode(false) },
        { "TaxFreeContribDP", mode(false) } };
    p.client = { { "FirstName", Variant(QString::fromUtf8(c.client)) },
        { "ClientFullName", Variant(QString::fromUtf8(c.client) + " and " + QString::fromUtf8(c.spouse)) },
        { "BirthYear", whole(1971) },
        { "Birthmonth", whole(5) },
        { "Birthday", whole(4) },
        { "RetAge", whole(65) },
        { "JobIncome", whole(c.clientPay) },
        { "TaxDeferredQ_Match", whole(1000) },
        { "TaxDeferredNQ_CostBasis", whole(4000) } };
    p.client.insert(p.client.end(), c.clientTab.begin(), c.clientTab.end());
    p.spouse = { { "FirstName", Variant(QString::fromUtf8(c.spouse)) },
        { "BirthYear", whole(1968) },
        { "Birthmonth", whole(3) },
        { "Birthday", whole(1) },
        { "RetAge", whole(66) },
        { "JobIncome", whole(40000) },
        { "Taxable_BalanceStart", whole(5555) },
        { "Taxable_Return", whole(9) },
        { "TaxFree_Contrib", whole(777) } };
    p.spouse.insert(p.spouse.end(), c.spouseTab.begin(), c.spouseTab.end());
    if (c.benefits) {
        p.socSec0 = { { "AnnualStart", whole(18000) }, { "StartAge", whole(65) }, { "StopAge", whole(100) } };
        p.pension0 = { { "AnnualStart", whole(9000) }, { "StartAge", whole(65) }, { "StopAge", whole(100) } };
    }
    p.investments = c.list;
    return p;
}

// The same client alone, her list typed by hand; her tab as in the couple's
// plan until Add to Plan takes the list.
testing_support::ClientFilePlan removalAlone(const SpouseRemoval& c)
{
    testing_support::ClientFilePlan p = removalCouple(c);
    p.spouse.clear();
    if (c.typedName)
        put(p.client, "FirstName", Variant(QString::fromUtf8(c.typedName)));
    if (c.typedBirthYear)
        put(p.client, "BirthYear", whole(QByteArray(c.typedBirthYear).toLongLong()));
    if (c.aloneRetAge)
        put(p.client, "RetAge", whole(c.aloneRetAge));
    p.investments = c.alone;
    return p;
}

} // namespace

// Yes to "Remove Spouse?" over couples whose money lies on her tab, in her
// investments and in his: every dollar stays in the plan, which is then the
// plan of the client alone with her figures and his investments typed by
// hand into the investments list and taken by Add to Plan; the list holds
// her whole plan, so a further Add to Plan changes nothing. The question
// (the real box) names each figure of hers that the plan then holds
// otherwise, and the years his investments' contributions then run: while
// she works (she is 55 and retires at 65, from 2026 to 2035), no longer
// while he works (58, retiring at 66: from 2026 to 2033), the already-retired
// mode of either included. Escape and No change nothing.
TEST_F(EntryAndSaveTest, RemovingTheSpouseKeepsEveryDollarAndTheListHoldsTheWholePlan)
{
    const QString oneRow = QStringLiteral(
        "The balances and contributions typed on the client's tab beyond what the client's investments in that "
        "window hold become an investment of the client's there, at the returns typed on the tab: ");
    const QString rows = QStringLiteral(
        "The balances and contributions typed on the client's tab beyond what the client's investments in that "
        "window hold become investments of the client's there, at the returns typed on the tab: ");
    const QString changes
        = QStringLiteral("With the spouse's investments added, these figures of the client's change: ");
    const QString converted = QStringLiteral(
        "The spouse's contributions entered as a percent of the spouse's pay become a percent of the client's pay: ");
    const QString years = QStringLiteral("The spouse's investments in that window then contribute while the client "
                                         "works, not while the spouse works: ");
    // Her taxable figures and his brokerage account, the client's first name
    // typed anew in the same Save.
    const SpouseRemoval oneGroup = { "OneGroup.kx8",
        "Maximiliana",
        "Ann",
        "Sam",
        50000,
        false,
        onTab({ { TabFigures::Taxable, 10000, 5000, 6, 5 } }),
        { investmentRow("Sam's brokerage", 1, 1, 8000, 0, 4, 3) },
        { investmentRow("Sam's brokerage", 0, 1, 8000, 0, 4, 3),
            investmentRow("Ann's Taxable Investments", 0, 1, 10000, 5000, 6, 5) },
        oneRow + "\"Ann's Taxable Investments\". " + changes
            + "\"Pre-Retire Return\" (Taxable Investments): 6.0% becomes 5.11%; \"Retirement Return\" (Taxable "
              "Investments): 5.0% becomes 4.11%. " };
    // The same, retired already (her retirement age her age): her
    // working-years contribution and return are those the mode keeps.
    SpouseRemoval retired = oneGroup;
    retired.file = "Retired.kx8";
    retired.clientTab.push_back({ "RetAge", whole(55) });
    // His 401(k) and brokerage account, each with a contribution, beside her
    // qualified and taxable figures at the same returns: his investments'
    // $2,000 and $1,000 a year run to her retirement instead of his.
    const QString herTab = rows + "\"Ann's Tax-Deferred Investments, Qualified\" and \"Ann's Taxable Investments\". ";
    // What the question tells when she works until the year given.
    const auto herTabAndYearsTo = [&](const char* year) {
        return herTab + years
            + QStringLiteral("row 1, \"Sam 401k\": $2,000 a year from 2026 to 2033 becomes $2,000 a year from 2026 "
                             "to %1; row 2, \"Sam brokerage\": $1,000 a year from 2026 to 2033 becomes $1,000 a year "
                             "from 2026 to %1. ")
                  .arg(QLatin1String(year));
    };
    const SpouseRemoval working = { "Working.kx8",
        "Ann",
        nullptr,
        "Sam",
        50000,
        false,
        onTab({ { TabFigures::Qualified, 100000, 6000, 7, 5 }, { TabFigures::Taxable, 20000, 5000, 5, 4 } }),
        { investmentRow("Sam 401k", 1, 0, 40000, 2000, 7, 5), investmentRow("Sam brokerage", 1, 1, 10000, 1000, 5, 4) },
        { investmentRow("Sam 401k", 0, 0, 40000, 2000, 7, 5),
            investmentRow("Sam brokerage", 0, 1, 10000, 1000, 5, 4),
            investmentRow("Ann's Tax-Deferred Investments, Qualified", 0, 0, 100000, 6000, 7, 5),
            investmentRow("Ann's Taxable Investments", 0, 1, 20000, 5000, 5, 4) },
        herTabAndYearsTo("2035") };
    // She is retired: his investments' contributions end.
    SpouseRemoval clientRetired = working;
    clientRetired.file = "ClientRetired.kx8";
    clientRetired.clientTab.push_back({ "RetAge", whole(55) });
    clientRetired.told = herTab + years
        + "row 1, \"Sam 401k\": $2,000 a year from 2026 to 2033 becomes nothing (the client is retired); row 2, "
          "\"Sam brokerage\": $1,000 a year from 2026 to 2033 becomes nothing (the client is retired). ";
    // He is retired and she is not: his investments' contributions start.
    SpouseRemoval spouseRetired = working;
    spouseRetired.file = "SpouseRetired.kx8";
    spouseRetired.spouseTab = { { "RetAge", whole(58) } };
    spouseRetired.told = herTab + years
        + "row 1, \"Sam 401k\": nothing (the spouse is retired) becomes $2,000 a year from 2026 to 2035; row 2, "
          "\"Sam brokerage\": nothing (the spouse is retired) becomes $1,000 a year from 2026 to 2035. ";
    // Both are retired: they contribute nothing, before and after.
    SpouseRemoval bothRetired = clientRetired;
    bothRetired.file = "BothRetired.kx8";
    bothRetired.spouseTab = spouseRetired.spouseTab;
    bothRetired.told = herTab;
    // Her birth year typed as 1961 in the same Save: she is 65, her
    // retirement age, and retired once it is stored.
    SpouseRemoval retiredBySave = clientRetired;
    retiredBySave.file = "RetiredBySave.kx8";
    retiredBySave.clientTab = working.clientTab;
    retiredBySave.typedBirthYear = "1961";
    // Her birth year typed as 1958 in the same Save: she is 68, older than
    // her retirement age, which becomes her age: she is retired.
    SpouseRemoval olderBySave = retiredBySave;
    olderBySave.file = "OlderBySave.kx8";
    olderBySave.typedBirthYear = "1958";
    olderBySave.aloneRetAge = 68;
    olderBySave.moved = "Client Information: The ages the birth dates give have passed figures of the plan, which have "
                        "moved:\n\nThe Client's Retirement Age is now 68.\nThe Client's Social Security Start Age is "
                        "now 68.\nThe Client's Pension Start Age is now 68.";
    // Her birth year typed as 1975: she is 51 and works to 65, from 2026 to 2039.
    SpouseRemoval youngerBySave = working;
    youngerBySave.file = "YoungerBySave.kx8";
    youngerBySave.typedBirthYear = "1975";
    youngerBySave.told = herTabAndYearsTo("2039");
    // Her retirement age typed as her age (55) and left holding the keyboard:
    // she is retired once it is stored, before the question.
    SpouseRemoval retiredByTyping = clientRetired;
    retiredByTyping.file = "RetiredByTyping.kx8";
    retiredByTyping.clientTab = working.clientTab;
    retiredByTyping.typedRetAge = "55";
    retiredByTyping.aloneRetAge = 55;
    // Her retirement age typed as 60: she works five more years.
    SpouseRemoval workingByTyping = working;
    workingByTyping.file = "WorkingByTyping.kx8";
    workingByTyping.typedRetAge = "60";
    workingByTyping.aloneRetAge = 60;
    workingByTyping.told = herTabAndYearsTo("2030");
    // Her retirement age typed as 60 and her birth year as 1958 in the
    // Save: she is 68, past it, and retired.
    SpouseRemoval olderThanTyped = olderBySave;
    olderThanTyped.file = "OlderThanTyped.kx8";
    olderThanTyped.typedRetAge = "60";
    // The same with her Social Security and pension from 65: at 68 their
    // start ages show her age, as the saved plan opened again shows them.
    SpouseRemoval olderWithBenefits = olderBySave;
    olderWithBenefits.file = "OlderWithBenefits.kx8";
    olderWithBenefits.benefits = true;
    // At 51 they keep 65.
    SpouseRemoval youngerWithBenefits = youngerBySave;
    youngerWithBenefits.file = "YoungerWithBenefits.kx8";
    youngerWithBenefits.benefits = true;
    const SpouseRemoval cases[] = {
        oneGroup,
        retired,
        // His row holds a contribution only: her returns stay.
        { "ContributionOnly.kx8",
            "Ann",
            nullptr,
            "Sam",
            50000,
            false,
            onTab({ { TabFigures::Taxable, 10000, 1000, 6, 5 } }),
            { investmentRow("Sam's savings plan", 1, 1, 0, 2000, 4, 3) },
            { investmentRow("Sam's savings plan", 0, 1, 0, 2000, 4, 3),
                investmentRow("Ann's Taxable Investments", 0, 1, 10000, 1000, 6, 5) },
            oneRow + "\"Ann's Taxable Investments\". " + years
                + "row 1, \"Sam's savings plan\": $2,000 a year from 2026 to 2033 becomes $2,000 a year from 2026 "
                  "to 2035. " },
        // His rows in two groups; her 401(k) holds part of her qualified
        // figures; her tax-free savings he does not touch.
        { "TwoGroups.kx8",
            "Ann",
            nullptr,
            "Sam",
            50000,
            false,
            onTab({ { TabFigures::Qualified, 100000, 5000, 7, 5 },
                { TabFigures::Taxable, 20000, 2000, 5, 4 },
                { TabFigures::TaxFree, 30000, 1000, 6, 5 } }),
            { investmentRow("Ann's 401(k)", 0, 0, 60000, 5000, 7, 5),
                investmentRow("Sam's 401(k)", 1, 0, 30000, 3000, 6, 4),
                investmentRow("Sam's brokerage", 1, 1, 5000, 0, 4, 4) },
            { investmentRow("Ann's 401(k)", 0, 0, 60000, 5000, 7, 5),
                investmentRow("Sam's 401(k)", 0, 0, 30000, 3000, 6, 4),
                investmentRow("Sam's brokerage", 0, 1, 5000, 0, 4, 4),
                investmentRow("Ann's Tax-Deferred Investments, Qualified", 0, 0, 40000, 0, 7, 5),
                investmentRow("Ann's Taxable Investments", 0, 1, 20000, 2000, 5, 4),
                investmentRow("Ann's Tax-Free Investments", 0, 2, 30000, 1000, 6, 5) },
            rows
                + "\"Ann's Tax-Deferred Investments, Qualified\", \"Ann's Taxable Investments\" and \"Ann's Tax-Free "
                  "Investments\". "
                + changes
                + "\"Pre-Retire Return\" (Tax-Deferred Investments, Qualified): 7.0% becomes 6.77%; \"Retirement "
                  "Return\" (Tax-Deferred Investments, Qualified): 5.0% becomes 4.77%; \"Pre-Retire Return\" "
                  "(Taxable Investments): 5.0% becomes 4.8%. "
                + years
                + "row 2, \"Sam's 401(k)\": $3,000 a year from 2026 to 2033 becomes $3,000 a year from 2026 to "
                  "2035. " },
        // Her tab above her own row: the $8,000 beyond it stays hers.
        { "AboveHerRow.kx8",
            "Ivy",
            nullptr,
            "Jon",
            50000,
            false,
            onTab({ { TabFigures::Taxable, 20000, 0, 5, 5 } }),
            { investmentRow("Ivy's brokerage", 0, 1, 12000, 0, 5, 5),
                investmentRow("Jon's brokerage", 1, 1, 8000, 0, 3, 3) },
            { investmentRow("Ivy's brokerage", 0, 1, 12000, 0, 5, 5),
                investmentRow("Jon's brokerage", 0, 1, 8000, 0, 3, 3),
                investmentRow("Ivy's Taxable Investments", 0, 1, 8000, 0, 5, 5) },
            oneRow + "\"Ivy's Taxable Investments\". " + changes
                + "\"Pre-Retire Return\" (Taxable Investments): 5.0% becomes 4.43%; \"Retirement Return\" (Taxable "
                  "Investments): 5.0% becomes 4.43%. " },
        // Her tab below her own row: the list holds more, and the question says so.
        { "BelowHerRow.kx8",
            "Ivy",
            nullptr,
            "Jon",
            50000,
            false,
            onTab({ { TabFigures::Taxable, 10000, 0, 5, 5 } }),
            { investmentRow("Ivy's brokerage", 0, 1, 12000, 0, 5, 5),
                investmentRow("Jon's brokerage", 1, 1, 8000, 0, 3, 3) },
            { investmentRow("Ivy's brokerage", 0, 1, 12000, 0, 5, 5),
                investmentRow("Jon's brokerage", 0, 1, 8000, 0, 3, 3) },
            changes
                + "\"Current Balance\" (Taxable Investments): $10,000 and the spouse's $8,000 become $20,000; "
                  "\"Pre-Retire Return\" (Taxable Investments): 5.0% becomes 4.2%; \"Retirement Return\" (Taxable "
                  "Investments): 5.0% becomes 4.2%. " },
        // His 5 % of $40,000 is the same $2,000 as a percent of her $48,000.
        { "PercentOfPay.kx8",
            "Ann",
            nullptr,
            "Sam",
            48000,
            true,
            onTab({ { TabFigures::Qualified, 100000, 10, 7, 5 } }),
            { investmentRow("Sam's 401(k)", 1, 0, 20000, 5, 7, 5) },
            { investmentRow("Sam's 401(k)", 0, 0, 20000, 5.0 * 40000 / 48000, 7, 5),
                investmentRow("Ann's Tax-Deferred Investments, Qualified", 0, 0, 100000, 10, 7, 5) },
            oneRow + "\"Ann's Tax-Deferred Investments, Qualified\". " + converted
                + "row 1, \"Sam's 401(k)\": 5.0% becomes 4.17%. " + years
                + "row 1, \"Sam's 401(k)\": 5.0% of the spouse's pay ($2,000 in 2026) from 2026 to 2033 becomes "
                  "4.17% of the client's pay ($2,000 in 2026) from 2026 to 2035. " },
        // Without pay of hers his percent keeps no dollars, and the question says so.
        { "PercentWithoutPay.kx8",
            "Ann",
            nullptr,
            "Sam",
            0,
            true,
            onTab({ { TabFigures::Qualified, 100000, 10, 7, 5 } }),
            { investmentRow("Sam's 401(k)", 1, 0, 20000, 5, 7, 5) },
            { investmentRow("Sam's 401(k)", 0, 0, 20000, 0, 7, 5),
                investmentRow("Ann's Tax-Deferred Investments, Qualified", 0, 0, 100000, 10, 7, 5) },
            oneRow + "\"Ann's Tax-Deferred Investments, Qualified\". " + converted
                + "row 1, \"Sam's 401(k)\": 5.0% becomes 0.0%. " + changes
                + "\"Annual Contribution\" (Tax-Deferred Investments, Qualified): $0 and the spouse's $2,000 become "
                  "$0. "
                + years
                + "row 1, \"Sam's 401(k)\": 5.0% of the spouse's pay ($2,000 in 2026) from 2026 to 2033 becomes "
                  "nothing (the client has no pay). " },
        // Contributions without balances: the list weights returns by
        // balance, so with none they are 0.
        { "NoBalances.kx8",
            "Ann",
            nullptr,
            "Sam",
            50000,
            false,
            onTab({ { TabFigures::Taxable, 0, 5000, 6, 5 } }),
            { investmentRow("Sam's savings plan", 1, 1, 0, 2000, 4, 3) },
            { investmentRow("Sam's savings plan", 0, 1, 0, 2000, 4, 3),
                investmentRow("Ann's Taxable Investments", 0, 1, 0, 5000, 6, 5) },
            oneRow + "\"Ann's Taxable Investments\". " + changes
                + "\"Pre-Retire Return\" (Taxable Investments): 6.0% becomes 0.0%; \"Retirement Return\" (Taxable "
                  "Investments): 5.0% becomes 0.0%. "
                + years
                + "row 1, \"Sam's savings plan\": $2,000 a year from 2026 to 2033 becomes $2,000 a year from 2026 "
                  "to 2035. " },
        working,
        clientRetired,
        spouseRetired,
        bothRetired,
        retiredBySave,
        olderBySave,
        youngerBySave,
        retiredByTyping,
        workingByTyping,
        olderThanTyped,
        olderWithBenefits,
        youngerWithBenefits,
    };
    const auto path = [this](const QString& file) { return seams.folders->root() + QLatin1Char('/') + file; };
    for (const auto& c : cases) {
        testing_support::writeClientFile(path(QLatin1String(c.file)), removalCouple(c));
        testing_support::writeClientFile(path(QStringLiteral("Alone") + QLatin1String(c.file)), removalAlone(c));
        // The client alone as she was before a birth year typed in the Save.
        if (c.typedBirthYear) {
            testing_support::ClientFilePlan before = removalAlone(c);
            put(before.client, "BirthYear", whole(1971));
            put(before.client, "RetAge", whole(65));
            testing_support::writeClientFile(path(QStringLiteral("Plain") + QLatin1String(c.file)), before);
        }
    }
    // Add to Plan in the investments window, the list as it stands.
    const auto addToPlan = [this] {
        inNextWindow<frmAsset2>([](frmAsset2& w) { w.cmdEnter_Action(); });
        window->cmdInvest_Action(nullptr);
    };
    // The plan's investments as they are held, one a line.
    const auto listed = [] {
        QStringList out;
        for (const auto& record : qv::gInvestments)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(record->GetColumn("Description").toString(),
                           record->GetColumn("Owner").toString(),
                           record->GetColumn("Contrib").toString(),
                           record->GetColumn("BalanceStart").toString());
        return out.join(QLatin1Char('\n')).toStdString();
    };
    const auto text = [](const QStringList& list) { return list.join(QStringLiteral(", ")).toStdString(); };
    // Her retirement age typed in the main window, the field left holding
    // the keyboard; with `commit`, left with Tab.
    const auto typeRetAge = [this](const char* age, bool commit) {
        auto* field = window->control<EntryField>(QStringLiteral("txtRetAge"));
        field->setFocus();
        ASSERT_TRUE(field->isFocusedField());
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(age));
        if (commit)
            field->leaveField();
    };
    startWith(removalCouple(cases[0]), "Start.kx8");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clientFile = path(QStringLiteral("Alone") + QLatin1String(c.file));
        open();
        addToPlan();
        const QStringList aloneTab = personTab(0);
        const QStringList aloneBenefits = benefitTab(0);
        const std::vector<double> aloneCells = projectionCells();
        saveAndClose();
        const std::string aloneList = storedInvestments();

        clientFile = path(QLatin1String(c.file));
        open();
        EXPECT_EQ(told(), QStringList());
        // The plan as No leaves it: a retirement age typed is stored.
        if (c.typedRetAge)
            typeRetAge(c.typedRetAge, true);
        const QStringList clientTab = personTab(0);
        const std::vector<double> coupleCells = projectionCells();
        const std::string coupleList = listed();
        const std::string question = removalQuestion(c.told);
        const QString typedName = c.typedName ? QString::fromUtf8(c.typedName) : QString();
        const QString typedYear = c.typedBirthYear ? QString::fromLatin1(c.typedBirthYear) : QString();
        for (const auto answer : { pressEscape, clickNo }) {
            if (c.typedRetAge)
                typeRetAge(c.typedRetAge, false);
            EXPECT_EQ(answerRemoveSpouse(answer, typedName, typedYear), question);
            ASSERT_NE(qv::gSpouse, nullptr);
            EXPECT_EQ(listed(), coupleList);
            EXPECT_EQ(text(personTab(0)), text(clientTab));
            EXPECT_EQ(cellsDifferingFrom(coupleCells), 0u);
        }

        if (c.typedRetAge)
            typeRetAge(c.typedRetAge, false);
        EXPECT_EQ(answerRemoveSpouse(clickYes, typedName, typedYear, c.moved), question);
        ASSERT_EQ(qv::gSpouse, nullptr);
        EXPECT_EQ(told(), QStringList());
        // At once the plan of the client alone typed by hand, and the saved
        // file opened again.
        EXPECT_EQ(text(personTab(0)), text(aloneTab));
        EXPECT_EQ(text(benefitTab(0)), text(aloneBenefits));
        EXPECT_EQ(cellsDifferingFrom(aloneCells), 0u);
        ASSERT_TRUE(command("FileSave"));
        EXPECT_EQ(cellsDifferingFrom(aloneCells), 0u);
        EXPECT_EQ(storedInvestments(), aloneList);

        addToPlan();
        EXPECT_EQ(cellsDifferingFrom(aloneCells), 0u);
        saveAndClose();
        EXPECT_EQ(storedInvestments(), aloneList);
        open();
        EXPECT_EQ(text(personTab(0)), text(aloneTab));
        EXPECT_EQ(text(benefitTab(0)), text(aloneBenefits));
        EXPECT_EQ(cellsDifferingFrom(aloneCells), 0u);
        ASSERT_TRUE(command("FileClose"));

        if (!c.typedBirthYear)
            continue;
        // The same birth year typed in a Save of the client alone, as she
        // was before it (55, retiring at 65): at once the plan typed by
        // hand, and the saved file opened again.
        clientFile = path(QStringLiteral("Plain") + QLatin1String(c.file));
        open();
        addToPlan();
        inNextWindow<frmClientInfo>([&c](frmClientInfo& w) {
            w.txtBirthYear(0)->setText(QString::fromLatin1(c.typedBirthYear));
            w.cmdOK_Action();
        });
        window->_mnuCurrentClient_Action();
        EXPECT_EQ(told(), c.moved ? QStringList { QString::fromUtf8(c.moved) } : QStringList());
        EXPECT_EQ(text(personTab(0)), text(aloneTab));
        EXPECT_EQ(text(benefitTab(0)), text(aloneBenefits));
        EXPECT_EQ(cellsDifferingFrom(aloneCells), 0u);
        saveAndClose();
        open();
        EXPECT_EQ(text(personTab(0)), text(aloneTab));
        EXPECT_EQ(text(benefitTab(0)), text(aloneBenefits));
        EXPECT_EQ(cellsDifferingFrom(aloneCells), 0u);
        ASSERT_TRUE(command("FileClose"));
    }
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// The boxes a Save of Client Information shows stand on Client Information,
// the window the Save ran in, whether Save is clicked or Enter pressed in a
// field: the "Remove Spouse?" question (answered No) and the refusal of a
// birth date.
TEST_F(EntryAndSaveTest, TheBoxesOfClientInformationsSaveStandOnClientInformation)
{
    startWith(couplePlan(), "Owner.kx8");
    open();
    told();
    const auto questions = std::make_shared<testing_support::RealQuestions>();
    questions->realMessages = true;
    platform::setPresenter(questions);
    struct Shown
    {
        QString title;
        const QWidget* owner; // compared only, while the windows are open
        const QWindow* standsOn;
    };
    std::vector<Shown> shown;
    testing_support::ModalUser<QDialog> user([&shown](QDialog& box) {
        shown.push_back({ box.windowTitle(),
            box.parentWidget() ? box.parentWidget()->window() : nullptr,
            box.windowHandle() ? box.windowHandle()->transientParent() : nullptr });
        if (auto* question = qobject_cast<QMessageBox*>(&box); question && question->button(QMessageBox::No))
            question->button(QMessageBox::No)->click();
        else
            box.reject();
    });
    const auto pressEnter = [](QLineEdit* field) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    };
    const struct
    {
        const char* how;
        const char* title;
        std::function<void(frmClientInfo&)> save;
        bool typedInMainWindow = false;
    } cases[] = {
        { "Save clicked, the spouse's birth year cleared",
            "Remove Spouse?",
            [](frmClientInfo& w) {
                w.txtBirthYear(1)->clear();
                QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
            } },
        // Keys typed in the main window before: the Save is still Client Information's.
        { "Save clicked after her retirement age typed in the main window",
            "Remove Spouse?",
            [](frmClientInfo& w) {
                w.txtBirthYear(1)->clear();
                QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
            },
            true },
        { "Enter in the client's birth year, the spouse's cleared",
            "Remove Spouse?",
            [&pressEnter](frmClientInfo& w) {
                w.txtBirthYear(1)->clear();
                pressEnter(w.txtBirthYear(0));
            } },
        { "Save clicked, the client's birth year 12",
            "Invalid Birthdate",
            [](frmClientInfo& w) {
                w.txtBirthYear(0)->setText(QStringLiteral("12"));
                QTest::mouseClick(w.cmdOK(), Qt::LeftButton);
            } },
        { "Enter in the spouse's birth year, 12",
            "Invalid Birthdate",
            [&pressEnter](frmClientInfo& w) {
                w.txtBirthYear(1)->setText(QStringLiteral("12"));
                pressEnter(w.txtBirthYear(1));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        shown.clear();
        if (c.typedInMainWindow) {
            auto* field = window->control<EntryField>(QStringLiteral("txtRetAge"));
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("66"));
        }
        const QWidget* clientInfo = nullptr;
        const QWindow* clientInfoHandle = nullptr;
        inNextWindow<frmClientInfo>([&](frmClientInfo& w) {
            clientInfo = &w;
            clientInfoHandle = w.windowHandle();
            c.save(w);
            if (w.isVisible())
                w.cmdCancel_Action();
        });
        window->_mnuCurrentClient_Action();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, QLatin1String(c.title));
        EXPECT_EQ(shown[0].owner, clientInfo);
        EXPECT_NE(shown[0].standsOn, nullptr);
        EXPECT_EQ(shown[0].standsOn, clientInfoHandle);
        ASSERT_NE(qv::gSpouse, nullptr);
    }
    platform::setPresenter(seams.presenter);
    for (const auto& s : questions->shown)
        ADD_FAILURE() << s.title.toStdString() << ": " << s.text.toStdString();
}
