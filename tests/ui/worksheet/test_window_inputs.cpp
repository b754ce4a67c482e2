#include "plan_window_fixture.h"
#include "projection_trace.h"

#include "calc/inputs/AlreadyRetired.h"
#include "calc/inputs/EntryLimits.h"
#include "calc/inputs/FieldEntries.h"
#include "support/EnteredFigure.h"

#include <QMap>
#include <QtTest/QTest>

#include <cmath>

// Values left in the main window's entry fields: what each field stores,
// where, with which limits, and that one projection follows each edit.

namespace {

namespace qv = qvGlobalFunctions;
using calc::inputs::AggregateTarget;
using calc::inputs::fieldEntries;
using calc::inputs::FieldEntry;
using calc::inputs::personControl;
using calc::inputs::WhenMissing;

const char* const kAccountColumns[]
    = { "BalanceStart", "PreReturn", "RetReturn", "Contrib", "CostBasis", "MaxWithdrawal" };

// Every value of the plan an entry field could reach, by a readable key.
QMap<QString, double> planValues()
{
    QMap<QString, double> values;
    const std::pair<const char*, mainRec::Group mainRec::*> groups[] = { { "Taxable", &mainRec::Taxable },
        { "TaxFree", &mainRec::TaxFree },
        { "TaxDeferredQ", &mainRec::TaxDeferredQ },
        { "TaxDeferredNQ", &mainRec::TaxDeferredNQ },
        { "TaxDeferred", &mainRec::TaxDeferred } };
    for (const auto& [name, group] : groups)
        for (int p = 0; p < 3; ++p)
            if (const auto& account = ((*qv::QVRec).*group)[static_cast<std::size_t>(p)])
                for (const char* column : kAccountColumns)
                    values.insert(
                        QStringLiteral("%1(%2).%3").arg(QLatin1String(name)).arg(p).arg(QLatin1String(column)),
                        account->GetColumn(QLatin1String(column)).toDouble());
    for (int p = 0; p < 2; ++p) {
        values.insert(QStringLiteral("Match(%1)").arg(p), qv::QVRec->Match[static_cast<std::size_t>(p)]);
        values.insert(
            QStringLiteral("JobIncome(%1)").arg(p), qv::QVRec->JobIncome[static_cast<std::size_t>(p)].toDouble());
    }
    for (const FieldEntry& row : fieldEntries()) {
        if (!row.recordColumn)
            continue;
        const QString column = QLatin1String(row.recordColumn);
        const std::shared_ptr<Storm::DBObject> records[]
            = { qv::gClient, qv::gSpouse, qv::gPension0, qv::gPension1, qv::gSocSec0, qv::gSocSec1 };
        const char* names[] = { "client", "spouse", "pension0", "pension1", "socSec0", "socSec1" };
        for (std::size_t i = 0; i < 6; ++i)
            if (records[i] && records[i]->HasColumn(column))
                values.insert(QStringLiteral("%1.%2").arg(QLatin1String(names[i]), column),
                    records[i]->GetColumn(column).toDouble());
    }
    return values;
}

// The keys of planValues that a row writes.
QStringList targetsOf(const FieldEntry& row)
{
    QStringList keys;
    const auto group = [&]() -> QString {
        if (row.group == &mainRec::Taxable)
            return QStringLiteral("Taxable");
        if (row.group == &mainRec::TaxFree)
            return QStringLiteral("TaxFree");
        if (row.group == &mainRec::TaxDeferredQ)
            return QStringLiteral("TaxDeferredQ");
        return QStringLiteral("TaxDeferredNQ");
    };
    switch (row.aggregate) {
    case AggregateTarget::Account:
        keys << QStringLiteral("%1(%2).%3").arg(group()).arg(row.person).arg(QLatin1String(row.accountColumn));
        break;
    case AggregateTarget::Match:
        keys << QStringLiteral("Match(%1)").arg(row.person);
        break;
    case AggregateTarget::JobIncome:
        keys << QStringLiteral("JobIncome(%1)").arg(row.person);
        break;
    case AggregateTarget::None:
        break;
    }
    const char* owners[] = { "client", "spouse", "pension", "socSec" };
    switch (row.record) {
    case calc::inputs::RecordTarget::Person:
        keys << QStringLiteral("%1.%2").arg(QLatin1String(owners[row.person]), QLatin1String(row.recordColumn));
        break;
    case calc::inputs::RecordTarget::Pension:
        keys << QStringLiteral("pension%1.%2").arg(row.person).arg(QLatin1String(row.recordColumn));
        break;
    case calc::inputs::RecordTarget::SocSec:
        keys << QStringLiteral("socSec%1.%2").arg(row.person).arg(QLatin1String(row.recordColumn));
        break;
    case calc::inputs::RecordTarget::None:
        break;
    }
    return keys;
}

class InputsTest : public PlanWindowTest
{
protected:
    void SetUp() override
    {
        PlanWindowTest::SetUp();
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    int projectionsRun() const { return projections.runs(); }

    // Shows the page that holds a field: the person's tab and the qualified
    // or non-qualified page of the tax-deferred box.
    void reveal(const QString& name)
    {
        const bool spouse = name.endsWith(QLatin1Char('1')) && !name.endsWith(QLatin1String("NA1"));
        window->tTabStrip()->setValue(spouse ? 1 : 0);
        const bool nonQualified = name.contains(QLatin1String("NQ"));
        window->PagePanelTaxDeffered()->setValue(nonQualified ? 1 : 0);
        window->PagePanelTaxDeffered1()->setValue(nonQualified ? 1 : 0);
        QApplication::processEvents();
    }

    // Clicks into a field: the field that held the focus leaves it first.
    EntryField* focus(const QString& name)
    {
        reveal(name);
        EntryField* f = field(name);
        f->setFocus();
        EXPECT_TRUE(f->isFocusedField()) << name.toStdString();
        return f;
    }

    // Types a text into the focused field (nothing: the field is emptied) and
    // leaves it with Tab; the projections counted are those of the leaving.
    void typeAndTab(EntryField* f, const QString& text)
    {
        pressKey(f, Qt::Key_Delete);
        typeText(f, text);
        projections.lines.clear();
        pressKey(f, Qt::Key_Tab);
    }

    void enter(const QString& name, const QString& text) { typeAndTab(focus(name), text); }

    // The fields holding the focus: never more than one.
    int focusedFields() const
    {
        int count = 0;
        for (QWidget* w : window->controlsInOrder())
            if (auto* f = dynamic_cast<EntryField*>(w); f && f->isFocusedField())
                ++count;
        return count;
    }

    bool projectionIsFinite() const
    {
        for (std::int64_t r = 0; r <= window->sVal.lastRow(); ++r)
            for (std::int64_t c = 0; c <= window->sVal.lastColumn(); ++c)
                if (!std::isfinite(window->sVal.value(r, c)))
                    return false;
        return true;
    }

    struct StoreCase
    {
        calc::inputs::EntryUnit unit;
        const char* typed;
        double stored;
        const char* shown; // the field afterwards; empty: not checked
    };
    static constexpr StoreCase kStoreCases[] = {
        { calc::inputs::EntryUnit::Money, "150000", 150000, "$150,000" },
        { calc::inputs::EntryUnit::DollarsOrPercent, "2500", 2500, "$2,500" },
        { calc::inputs::EntryUnit::Rate, "7", 7, "7.0%" },
    };

    // Types into a row's field and leaves it: the number reaches the row's
    // targets and nothing else, one projection runs and the help topic ends
    // as the row says.
    void expectStored(const FieldEntry& row, const StoreCase& c)
    {
        SCOPED_TRACE(row.field.toStdString() + " <- '" + c.typed + "'");
        EntryField* f = focus(row.field);
        const QMap<QString, double> before = planValues();
        qv::helpIndex = 42;
        typeAndTab(f, QLatin1String(c.typed));
        const QMap<QString, double> after = planValues();
        const QStringList targets = targetsOf(row);
        for (const QString& key : targets)
            EXPECT_DOUBLE_EQ(after.value(key), c.stored) << key.toStdString();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!targets.contains(it.key())) {
                EXPECT_DOUBLE_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
        if (*c.shown) {
            EXPECT_EQ(field(row.field)->text(), QLatin1String(c.shown));
        }
        EXPECT_EQ(projectionsRun(), 1);
        EXPECT_EQ(qv::helpIndex, row.helpTopic);
        EXPECT_EQ(focusedFields(), 1);
    }

    ProjectionTrace projections;
};

} // namespace

TEST_F(InputsTest, EveryFieldStoresItsNumberInItsTargetsOnlyAndProjectsOnce)
{
    open("Couple.kx8");
    for (const FieldEntry& row : fieldEntries()) {
        for (const StoreCase& c : kStoreCases) {
            if (c.unit == row.unit) {
                expectStored(row, c);
                expectStored(row, { c.unit, "", 0, "" });
            }
        }
    }
    expectNothingShown();
}

TEST_F(InputsTest, ASinglePersonsFileStoresTheClientsFields)
{
    open("Single.kx8");
    for (const FieldEntry& row : fieldEntries()) {
        for (const StoreCase& c : kStoreCases) {
            if (row.person == 0 && c.unit == row.unit)
                expectStored(row, c);
        }
    }
    expectNothingShown();
}

TEST_F(InputsTest, RatesAndPercentContributionsStoreTheNumberTyped)
{
    open("Couple.kx8");
    for (const FieldEntry& row : fieldEntries()) {
        if (row.unit == calc::inputs::EntryUnit::Rate) {
            expectStored(row, { row.unit, "7%", 7, "7.0%" });
            expectStored(row, { row.unit, "-2.5", -2.5, "-2.5%" });
        }
    }
    // In percent mode a contribution or match is a percentage of pay, stored as typed.
    for (const char* item : { "menContribPercent", "menMatchPercent", "menTaxPercent", "menTaxFreePercent" })
        ASSERT_TRUE(window->dispatchMenuCommand(QLatin1String(item))) << item;
    for (const FieldEntry& row : fieldEntries()) {
        if (row.unit == calc::inputs::EntryUnit::DollarsOrPercent)
            expectStored(row, { row.unit, "6", 6, "6.0%" });
    }
    expectNothingShown();
}

TEST_F(InputsTest, TabWalksThePersonsPageInItsDesignOrderOneProjectionAStep)
{
    open("Couple.kx8");
    const QStringList order = { "txtAge",
        "txtRetAge",
        "txtJobIncome",
        "txtRaise",
        "txtTaxDeferredBalance",
        "txtTaxDeferredContrib",
        "txtMatch",
        "txtTaxDefRet",
        "txtTaxDefRetRet",
        "txtTaxBalance",
        "txtTaxContrib",
        "txtTaxRet",
        "txtTaxRetRet",
        "txtSocSec",
        "txtSocSecAge",
        "txtSocSecStopAge",
        "txtTaxFreeBalance",
        "txtTaxFreeContrib",
        "txtTaxFreeRet",
        "txtTaxFreeRetRet",
        "txtPension",
        "txtPensionAge",
        "txtPensionStopAge",
        "txtAge" };
    for (const QString& suffix : { QString(), QStringLiteral("1") }) {
        SCOPED_TRACE(suffix.toStdString());
        QStringList walked = { focus(order.front() + suffix)->objectName() };
        while (walked.size() < order.size()) {
            projections.lines.clear();
            pressKey(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(projectionsRun(), 1) << walked.back().toStdString();
            walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        QStringList expected;
        for (const QString& name : order)
            expected << name + suffix;
        EXPECT_EQ(walked, expected);
    }
    expectNothingShown();
}

// The last field of a person's page hands the keyboard on to the page's
// first for Tab alone. From it, with no client file open, a click into each
// other field of the page (on both pages of its tax-deferred box) lands the
// keyboard in the field clicked, after one projection for the leaving, and
// what is typed next is that field's: 70 typed into the Pension Start Age
// is the pension's, the current age stays. Shift+Tab goes back to the field
// before it, a command leaves the keyboard with the window, another window
// in front leaves no field; Tab, and Return and the right arrow, which move
// on as Tab does, come round to the first field.
TEST_F(InputsTest, TheLastFieldOfAPageSendsTheKeyboardRoundForTabAloneAndAClickLandsWhereItIsSent)
{
    open("Couple.kx8");
    qv::ClientFile.clear();
    for (const QString& suffix : { QString(), QStringLiteral("1") }) {
        SCOPED_TRACE(suffix.isEmpty() ? "the client's page" : "the spouse's page");
        const QString last = QStringLiteral("txtPensionStopAge") + suffix;
        const auto* page
            = window->control<QWidget>(suffix.isEmpty() ? QStringLiteral("tabCanvas0") : QStringLiteral("tabCanvas01"));
        int clicked = 0;
        for (EntryField* target : page->findChildren<EntryField*>()) {
            if (target->objectName() == last)
                continue;
            SCOPED_TRACE(target->objectName().toStdString());
            focus(last);
            reveal(target->objectName());
            ASSERT_TRUE(target->isVisible());
            projections.lines.clear();
            QTest::mouseClick(target, Qt::LeftButton);
            EXPECT_EQ(QApplication::focusWidget(), target);
            EXPECT_TRUE(target->isFocusedField());
            EXPECT_EQ(focusedFields(), 1);
            EXPECT_EQ(projectionsRun(), 1);
            ++clicked;
        }
        EXPECT_EQ(clicked, 28);

        const int person = suffix.isEmpty() ? 0 : 1;
        const std::int64_t age = qv::gAge[person];
        focus(last);
        EntryField* start = field(QStringLiteral("txtPensionAge") + suffix);
        QTest::mouseClick(start, Qt::LeftButton);
        ASSERT_TRUE(start->isFocusedField());
        QTest::keyClicks(start, QStringLiteral("70"));
        QTest::keyClick(start, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ((person ? qv::gPension1 : qv::gPension0)->GetColumn("StartAge").toDouble(), 70);
        EXPECT_EQ(qv::gAge[person], age);
        EXPECT_EQ(field(QStringLiteral("txtAge") + suffix)->text(), QString::number(age));

        const struct
        {
            const char* way;
            std::function<void(EntryField&)> leave;
            QString lands; // the field that has the keyboard afterwards; empty: none
        } ways[] = {
            { "Tab", [](EntryField& f) { QTest::keyClick(&f, Qt::Key_Tab); }, QStringLiteral("txtAge") + suffix },
            { "Return", [](EntryField& f) { QTest::keyClick(&f, Qt::Key_Return); }, QStringLiteral("txtAge") + suffix },
            { "the right arrow",
                [](EntryField& f) { QTest::keyClick(&f, Qt::Key_Right); },
                QStringLiteral("txtAge") + suffix },
            { "Shift+Tab",
                [](EntryField& f) { QTest::keyClick(&f, Qt::Key_Backtab, Qt::ShiftModifier); },
                QStringLiteral("txtPensionAge") + suffix },
            { "a command", [](EntryField& f) { EXPECT_EQ(f.commitEntry(), FieldOutcome::Taken); }, QString() },
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.way);
            EntryField* from = focus(last);
            projections.lines.clear();
            way.leave(*from);
            EXPECT_EQ(projectionsRun(), 1);
            EXPECT_FALSE(from->isFocusedField());
            if (way.lands.isEmpty())
                EXPECT_EQ(focusedFields(), 0);
            else
                EXPECT_TRUE(field(way.lands)->isFocusedField())
                    << QApplication::focusWidget()->objectName().toStdString();
        }
        // Another window in front leaves no field: the keyboard comes back to it.
        EntryField* from = focus(last);
        {
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            EXPECT_TRUE(from->isFocusedField());
        }
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_TRUE(from->isFocusedField());
        EXPECT_EQ(QApplication::focusWidget(), from);
    }
    seams.presenter->shown.clear();
    expectNothingShown();
}

TEST_F(InputsTest, ATabWithoutTypingProjectsAgainAndLeavesTheChangedFlag)
{
    open("Couple.kx8");
    for (const char* name : { "txtTaxBalance", "txtRaise1", "txtMatch" }) {
        SCOPED_TRACE(name);
        reveal(QLatin1String(name));
        EntryField* f = field(QLatin1String(name));
        f->setFocus();
        projections.lines.clear();
        pressKey(f, Qt::Key_Tab);
        EXPECT_EQ(projectionsRun(), 1);
        EXPECT_FALSE(window->ContentsChanged());
    }
    enter(QStringLiteral("txtTaxBalance"), QStringLiteral("1234"));
    EXPECT_TRUE(window->ContentsChanged());
    // Marked changed, the window stays so.
    EntryField* balance = focus(QStringLiteral("txtTaxBalance"));
    projections.lines.clear();
    pressKey(balance, Qt::Key_Tab);
    EXPECT_EQ(projectionsRun(), 1);
    EXPECT_TRUE(window->ContentsChanged());
    EXPECT_DOUBLE_EQ(qv::QVRec->Taxable[0]->GetColumn("BalanceStart").toDouble(), 1234);
}

TEST_F(InputsTest, AnEditShowsTheNewProjectionInTheGridFiguresAndGraphs)
{
    open("Couple.kx8");
    window->cmdSpread_Action(window->cmdSpread());
    const auto gridRow = [this] {
        QStringList cells;
        for (std::int64_t c = 0; c < 12; ++c)
            cells << window->standardExportGrid()->CellText(c, 3);
        return cells;
    };
    const QStringList cellsBefore = gridRow();
    const QImage savingsBefore = *window->sGraphBuffer;
    const QImage incomeBefore = *window->iGraphBuffer;
    const QString taxableBefore = window->panTaxable()->Text();
    const auto incomeBoxes = [this] {
        return QStringList { window->panIncInc()->Text(),
            window->panGoalInc()->Text(),
            window->panDeficitInc()->Text(),
            window->panOtherIncome()->Text() };
    };
    const QStringList incomeBoxesBefore = incomeBoxes();

    enter(QStringLiteral("txtTaxBalance"), QStringLiteral("2500000"));
    EXPECT_NE(window->panTaxable()->Text(), taxableBefore);
    EXPECT_NE(*window->sGraphBuffer, savingsBefore);
    enter(QStringLiteral("txtJobIncome"), QStringLiteral("250000"));
    EXPECT_NE(gridRow(), cellsBefore);
    EXPECT_NE(window->panTaxable()->Text(), taxableBefore);
    EXPECT_NE(*window->sGraphBuffer, savingsBefore);
    // The pension changes what the income graph draws and its boxes show.
    enter(QStringLiteral("txtPension"), QStringLiteral("90000"));
    EXPECT_NE(*window->iGraphBuffer, incomeBefore);
    EXPECT_NE(incomeBoxes(), incomeBoxesBefore);
}

TEST_F(InputsTest, TheAgeFieldsHoldTheirLimitsMoveTheDatesAndDecideTheRetiredMode)
{
    // The couple: client 64 retiring at 67, spouse 60 at 66, end age 100. The
    // rows run in order on one plan, each from where the row before left it.
    constexpr int kAny = -100; // not checked
    struct Case
    {
        const char* field;
        const char* typed;
        bool clientFile; // a client file is open
        const char* shown; // the field afterwards
        const char* record; // "client", "spouse", "pension0", ...
        const char* column;
        double stored;
        const char* message; // "kind:title", or empty
        int projections;
        int retired; // 1: the person's working-years fields are covered, 0: shown
        int years; // how far the person's birth year and the two years derived from it moved
        const char* focus; // the field holding the focus afterwards, or the next one
    };
    const Case cases[] = {
        // Retirement ages: below the age is raised to it with the titled alert
        // (the client's field keeps the focus), the age itself enters the
        // mode, one year more leaves it, the end age is held off silently.
        { "txtRetAge", "63", true, "64", "client", "RetAge", 64, "alert:Retirement Age", 1, 1, 0, "txtRetAge" },
        { "txtRetAge", "65", true, "65", "client", "RetAge", 65, "", 1, 0, 0, nullptr },
        { "txtRetAge", "64", true, "64", "client", "RetAge", 64, "", 1, 1, 0, "txtTaxDeferredBalance" },
        { "txtRetAge", "65", true, "65", "client", "RetAge", 65, "", 1, 0, 0, nullptr },
        { "txtRetAge", "100", true, "99", "client", "RetAge", 99, "", 1, 0, 0, nullptr },
        { "txtRetAge", "99", true, "99", "client", "RetAge", 99, "", 1, 0, 0, nullptr },
        { "txtRetAge", "67", true, "67", "client", "RetAge", 67, "", 1, 0, 0, nullptr },
        { "txtRetAge1", "59", true, "60", "spouse", "RetAge", 60, "alert:Retirement Age", 1, 1, 0, nullptr },
        { "txtRetAge1", "61", true, "61", "spouse", "RetAge", 61, "", 1, 0, 0, nullptr },
        { "txtRetAge1", "60", true, "60", "spouse", "RetAge", 60, "", 1, 1, 0, "txtTaxDeferredBalance1" },
        { "txtRetAge1", "61", true, "61", "spouse", "RetAge", 61, "", 1, 0, 0, nullptr },
        { "txtRetAge1", "99", true, "99", "spouse", "RetAge", 99, "", 1, 0, 0, nullptr },
        { "txtRetAge1", "66", true, "66", "spouse", "RetAge", 66, "", 1, 0, 0, nullptr },
        // Start ages: not below the current age, at most 99, silently.
        { "txtPensionAge", "40", true, "64", "pension0", "StartAge", 64, "", 1, kAny, 0, nullptr },
        { "txtSocSecAge", "50", true, "64", "socSec0", "StartAge", 64, "", 1, kAny, 0, nullptr },
        { "txtSocSecAge", "99", true, "99", "socSec0", "StartAge", 99, "", 1, kAny, 0, nullptr },
        { "txtSocSecAge1", "99", true, "99", "socSec1", "StartAge", 99, "", 1, kAny, 0, nullptr },
        { "txtPensionAge1", "", true, "60", "pension1", "StartAge", 60, "", 1, kAny, 0, nullptr },
        // Stop ages: at most 117, with the capped-age message; nothing below.
        { "txtSocSecStopAge", "117", true, "117", "socSec0", "StopAge", 117, "", 1, kAny, 0, nullptr },
        { "txtSocSecStopAge", "118", true, "117", "socSec0", "StopAge", 117, "msgbox:Max Age", 1, kAny, 0, nullptr },
        { "txtPensionStopAge",
            "118",
            true,
            "117",
            "pension0",
            "StopAge",
            117,
            "msgbox:Max Age Error",
            1,
            kAny,
            0,
            "txtAge" },
        { "txtPensionStopAge", "95", true, "95", "pension0", "StopAge", 95, "", 1, kAny, 0, "txtAge" },
        { "txtSocSecStopAge1", "118", true, "117", "socSec1", "StopAge", 117, "msgbox:Max Age", 1, kAny, 0, nullptr },
        { "txtPensionStopAge1", "30", true, "30", "pension1", "StopAge", 30, "", 1, kAny, 0, "txtAge1" },
        { "txtPensionStopAge1", "", true, "", "pension1", "StopAge", 0, "", 1, kAny, 0, "txtAge1" },
        // Current ages without a client file: the dates move by the change; a
        // single character changes nothing, and the field shows the plan's
        // age again; an age above the retirement age
        // raises the retirement age to it with the titled alert, and is
        // taken at once, so the ages are equal and the person retired; left
        // again, nothing moves; an age equal to it retires.
        { "txtAge", "55", false, "55", "client", "RetAge", 67, "", 1, 0, 9, nullptr },
        { "txtAge", "60", false, "60", "client", "RetAge", 67, "", 1, 0, -5, nullptr },
        { "txtAge", "7", false, "60", "client", "RetAge", 67, "", 0, kAny, 0, nullptr },
        { "txtRetAge", "62", false, "62", "client", "RetAge", 62, "", 1, 0, 0, nullptr },
        { "txtAge", "65", false, "65", "client", "RetAge", 65, "alert:Age", 1, 1, -5, nullptr },
        { "txtAge", "65", false, "65", "client", "RetAge", 65, "", 1, 1, 0, nullptr },
        { "txtAge", "50", true, "50", "client", "RetAge", 65, "", 1, 1, 0, nullptr },
        { "txtAge1", "55", false, "55", "spouse", "RetAge", 66, "", 1, 0, 5, nullptr },
        { "txtAge1", "60", false, "60", "spouse", "RetAge", 66, "", 1, 0, -5, nullptr },
        { "txtAge1", "", false, "60", "spouse", "RetAge", 66, "", 0, kAny, 0, nullptr },
        { "txtRetAge1", "61", false, "61", "spouse", "RetAge", 61, "", 1, 0, 0, nullptr },
        { "txtAge1", "63", false, "63", "spouse", "RetAge", 63, "alert:Age", 1, 1, -3, nullptr },
        // With a client file open the age follows the birth date, not the
        // field: the spouse stays 63, retiring at 63.
        { "txtAge1", "42", true, "42", "spouse", "RetAge", 63, "", 1, 1, 0, nullptr },
    };
    open("Couple.kx8");
    const QString clientFile = qv::ClientFile;
    window->txtAge()->setReadOnly(false);
    window->txtAge1()->setReadOnly(false);
    const QHash<QString, std::shared_ptr<Storm::DBObject>> records = { { "client", qv::gClient },
        { "spouse", qv::gSpouse },
        { "pension0", qv::gPension0 },
        { "pension1", qv::gPension1 },
        { "socSec0", qv::gSocSec0 },
        { "socSec1", qv::gSocSec1 } };
    // The working-years values of a person, as the plan holds them.
    const auto workingValues = [](int person) {
        QMap<QString, double> values = planValues();
        const QString slot = QStringLiteral("(%1)").arg(person);
        const QString owner = person ? QStringLiteral("spouse.") : QStringLiteral("client.");
        for (auto it = values.begin(); it != values.end();)
            it = it.key().contains(slot) || it.key().startsWith(owner) ? std::next(it) : values.erase(it);
        return values;
    };
    const QMap<QString, double> working[] = { workingValues(0), workingValues(1) };
    const auto covered = [this](int person) {
        int count = 0;
        for (const calc::inputs::RetiredItem& item : calc::inputs::retiredItems()) {
            count += field(personControl(item.field, person))->isHidden()
                    && !window->control<QWidget>(personControl(item.overlay, person))->isHidden()
                ? 1
                : 0;
        }
        return count;
    };
    const int items = static_cast<int>(calc::inputs::retiredItems().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
        const QString name = QLatin1String(c.field);
        const int person = name.endsWith(QLatin1Char('1')) ? 1 : 0;
        const auto p = static_cast<std::size_t>(person);
        const std::shared_ptr<Client> personRecord = person ? qv::gSpouse : qv::gClient;
        const std::int64_t birthYear = personRecord->GetColumn("BirthYear").toInt64();
        const std::int64_t years[] = { qv::gAge[p], qv::RBDYear[p], qv::NoPenaltyYear[p] };
        if (c.clientFile)
            qv::ClientFile = clientFile;
        else
            qv::ClientFile.clear();

        enter(name, QLatin1String(c.typed));
        EXPECT_EQ(field(name)->text(), QLatin1String(c.shown));
        EXPECT_DOUBLE_EQ(
            records.value(QLatin1String(c.record))->GetColumn(QLatin1String(c.column)).toDouble(), c.stored);
        ASSERT_EQ(seams.presenter->shown.size(), *c.message ? 1U : 0U);
        if (*c.message) {
            const QStringList kindTitle = QString::fromLatin1(c.message).split(QLatin1Char(':'));
            EXPECT_EQ(seams.presenter->shown.front().kind, kindTitle[0]);
            EXPECT_EQ(seams.presenter->shown.front().title, kindTitle[1]);
            if (kindTitle[1] == QLatin1String("Age") || kindTitle[1] == QLatin1String("Retirement Age")) {
                const QString text = seams.presenter->shown.front().text;
                // From the current age the box names the retirement age it raised
                // and the pension start age it passed (the Social Security start age
                // of 99 stays), and nothing else.
                if (kindTitle[1] == QLatin1String("Age")) {
                    EXPECT_EQ(text,
                        QStringLiteral("Age cannot be greater than Retirement Age.\n\n"
                                       "The %1 Retirement Age is now %2.\n"
                                       "The %1 Pension Start Age is now %2.")
                            .arg(person ? "Spouse's" : "Client's", QLatin1String(c.shown)));
                    EXPECT_EQ(records.value(person ? "pension1" : "pension0")->GetColumn("StartAge").toDouble(),
                        QString::fromLatin1(c.shown).toDouble());
                } else {
                    EXPECT_EQ(text, "Age cannot be greater than Retirement Age.");
                }
                EXPECT_EQ(window->control<EntryField>(personControl("txtRetAge", person))->text(),
                    field(personControl("txtAge", person))->text());
            }
        }
        seams.presenter->shown.clear();
        EXPECT_EQ(projectionsRun(), c.projections);
        EXPECT_EQ(focusedFields(), 1);
        if (c.focus) {
            EXPECT_TRUE(field(QLatin1String(c.focus))->isFocusedField());
        }

        // The dates move together by the change of age, and only then.
        EXPECT_EQ(personRecord->GetColumn("BirthYear").toInt64(), birthYear + c.years);
        EXPECT_EQ(qv::gAge[p], years[0] - c.years);
        EXPECT_EQ(qv::RBDYear[p], years[1] + c.years);
        EXPECT_EQ(qv::NoPenaltyYear[p], years[2] + c.years);
        if (c.years != 0) {
            EXPECT_EQ(window->fakeNumYears, c.years);
        }

        // The projection's standard layout has the last word on the window's
        // property: it holds the client's test alone.
        EXPECT_EQ(window->AlreadyRetired, qv::gAge[0] == qv::gClient->GetColumn("RetAge").toInt64() ? 1 : 0);
        // In the mode the working-years values are 0; out of it they are back.
        if (c.retired == 1) {
            EXPECT_EQ(covered(person), items);
            EXPECT_DOUBLE_EQ(qv::QVRec->JobIncome[p].toDouble(), 0);
            EXPECT_DOUBLE_EQ(qv::QVRec->TaxDeferredQ[p]->GetColumn("Contrib").toDouble(), 0);
        } else if (c.retired == 0) {
            EXPECT_EQ(covered(person), 0);
            EXPECT_EQ(workingValues(person), working[p]);
        }
    }

    // A click into another field from the pension stop age: one projection,
    // and the focus is in the field clicked alone.
    reveal(QStringLiteral("txtPensionStopAge"));
    window->txtPensionStopAge()->setFocus();
    ASSERT_TRUE(window->txtPensionStopAge()->isFocusedField());
    projections.lines.clear();
    window->txtSocSecStopAge()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(projectionsRun(), 1);
    EXPECT_TRUE(window->txtSocSecStopAge()->isFocusedField());
    EXPECT_EQ(focusedFields(), 1);
}

// Every age field takes every age the plan's bounds let it hold (a current
// age of 110, a retirement age of 116, stop ages and an end of 117; a start
// age typed is held at 99 at most): typed, pasted as a spreadsheet cell
// gives it (its line break, a space before or after it) and left, each
// field holds the figure; a longer paste keeps its first characters, which
// the field's check then takes, holds to its limit or hands back. With no
// client file, the rows run in order on one plan: the end, then the
// client's fields, then the spouse's, each from where the row before left it.
TEST_F(InputsTest, EveryAgeFieldTakesTheHighestAgeItHoldsTypedOrPasted)
{
    // What is entered, and what the field makes of it.
    struct Entry
    {
        QString entered;
        bool paste;
        QString shown; // the field's text before it is left
        double stored; // the figure the plan holds afterwards
        const char* box; // the title of the box that comes, or none
    };
    // The age below the highest typed, then with a space pasted; the highest
    // pasted with a line break; a longer paste, of which the field keeps the
    // first three characters.
    const auto upTo = [](int highest, double longerStored, const char* longerBox) {
        const QString below = QString::number(highest - 1);
        const QString top = QString::number(highest);
        return std::vector<Entry> { { below, false, below, highest - 1.0, nullptr },
            { below + QLatin1Char(' '), true, below, highest - 1.0, nullptr },
            { top + QLatin1Char('\n'), true, top, double(highest), nullptr },
            { QStringLiteral("12345"), true, QStringLiteral("123"), longerStored, longerBox } };
    };
    const char* const capped = "the stop age's own";
    std::vector<Entry> starts = { { QStringLiteral("100"), false, QStringLiteral("100"), 99, nullptr },
        { QStringLiteral(" 98\r\n"), true, QStringLiteral("98"), 98, nullptr } };
    for (const Entry& e : upTo(99, 99, nullptr))
        starts.push_back(e);
    const struct
    {
        std::vector<const char*> fields; // the client's; the spouse's twins are named with a 1
        std::vector<Entry> entries;
    } rows[] = {
        { { "txtSocSecAge", "txtPensionAge" }, starts },
        { { "txtSocSecStopAge", "txtPensionStopAge" }, upTo(117, 117, capped) },
        { { "txtRetAge" }, upTo(116, 116, nullptr) },
    };
    // The highest current age is the oldest the persons' birth dates give:
    // 109 for Ada (her birthday comes in September), 110 for Bo (his came in
    // February). One past it is handed back, with its box.
    const std::vector<Entry> currentAges[] = { upTo(109, 109, "Age"), upTo(110, 110, "Age") };

    open("Couple.kx8");
    qv::ClientFile.clear();
    window->txtAge()->setReadOnly(false);
    window->txtAge1()->setReadOnly(false);
    const auto stored = [](const QString& name, int person) -> double {
        const auto column = [](const std::shared_ptr<Storm::DBObject>& record, const char* c) {
            return record->GetColumn(QLatin1String(c)).toDouble();
        };
        if (name.startsWith(QLatin1String("txtEndIllustrationAge")))
            return column(qv::gPlan, "EndIllustrationAge");
        if (name.startsWith(QLatin1String("txtAge")))
            return static_cast<double>(qv::gAge[person]);
        if (name.startsWith(QLatin1String("txtRetAge")))
            return column(person ? std::shared_ptr<Storm::DBObject>(qv::gSpouse) : qv::gClient, "RetAge");
        const std::shared_ptr<Storm::DBObject> socSec = person ? qv::gSocSec1 : qv::gSocSec0;
        const std::shared_ptr<Storm::DBObject> pension = person ? qv::gPension1 : qv::gPension0;
        const bool stop = name.contains(QLatin1String("Stop"));
        return column(name.contains(QLatin1String("SocSec")) ? socSec : pension, stop ? "StopAge" : "StartAge");
    };
    const auto enterAge = [&](const QString& name, int person, const Entry& e) {
        SCOPED_TRACE(QStringLiteral("%1 <- '%2'").arg(name, e.entered).toStdString());
        EntryField* f = focus(name);
        f->selectAll();
        testing_support::enterFigure(f, e.entered, e.paste);
        EXPECT_EQ(f->text(), e.shown);
        seams.presenter->shown.clear();
        QTest::keyClick(f, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(stored(name, person), e.stored);
        EXPECT_EQ(field(name)->text(), QString::number(e.stored));
        const std::vector<testing_support::ScriptedPresenter::Shown>& boxes = seams.presenter->shown;
        ASSERT_EQ(boxes.size(), e.box ? 1U : 0U) << (boxes.empty() ? "" : boxes.front().text.toStdString());
        if (e.box == capped) {
            // The client's pension stop age has a title of its own.
            EXPECT_EQ(boxes.front().title, name == QLatin1String("txtPensionStopAge") ? "Max Age Error" : "Max Age");
        } else if (e.box) {
            EXPECT_EQ(boxes.front().title, QLatin1String(e.box));
        }
        seams.presenter->shown.clear();
        EXPECT_TRUE(seams.reporter->reports.empty());
    };
    // The end first, so that every age can be held below it; an end above
    // the highest is held to it with a notice.
    window->tTabStrip()->setValue(2);
    for (const Entry& e : upTo(117, 117, ""))
        enterAge(QStringLiteral("txtEndIllustrationAge"), 0, e);
    for (int person = 0; person < 2; ++person) {
        for (const auto& row : rows)
            for (const char* name : row.fields)
                for (const Entry& e : row.entries)
                    enterAge(personControl(name, person), person, e);
        for (const Entry& e : currentAges[person])
            enterAge(personControl("txtAge", person), person, e);
    }
    expectNothingShown();
}

// What each field that checks its figure says it did with one typed (the
// figure left as a command leaves it, for the window): a retirement age
// below the current age is handed back to the client's field, which keeps
// the keyboard, and so are a current age at or beyond the end of the
// illustration and an end at or below a current age; every other correction with a message is taken with a
// notice after which the keyboard moves on (the spouse's retirement age,
// the stop ages, the end age, a current age above the retirement age, which
// raises the retirement age and is taken with it); the silent corrections,
// a rate the window refuses without a word included, are taken.
TEST_F(InputsTest, EachFieldThatChecksItsFigureSaysWhatItDidWithIt)
{
    // The couple: client 64 retiring at 67, spouse 60 at 66, end age 100.
    const struct
    {
        const char* field;
        const char* typed;
        bool clientFile;
        FieldOutcome outcome;
        const char* shown;
        std::size_t boxes = 0; // of other checks: the run's report of an amount beyond the plan
    } cases[] = {
        { "txtRetAge", "63", true, FieldOutcome::HandedBack, "64" },
        { "txtRetAge", "100", true, FieldOutcome::Taken, "99" },
        { "txtRetAge", "67", true, FieldOutcome::Taken, "67" },
        { "txtRetAge1", "59", true, FieldOutcome::TakenWithNotice, "60" },
        { "txtRetAge1", "66", true, FieldOutcome::Taken, "66" },
        { "txtSocSecStopAge", "130", true, FieldOutcome::TakenWithNotice, "117" },
        { "txtSocSecStopAge", "117", true, FieldOutcome::Taken, "117" },
        { "txtPensionStopAge", "130", true, FieldOutcome::TakenWithNotice, "117" },
        { "txtSocSecStopAge1", "130", true, FieldOutcome::TakenWithNotice, "117" },
        { "txtPensionStopAge1", "130", true, FieldOutcome::TakenWithNotice, "117" },
        { "txtEndIllustrationAge", "130", true, FieldOutcome::TakenWithNotice, "117" },
        { "txtEndIllustrationAge", "100", true, FieldOutcome::Taken, "100" },
        { "txtSocSecAge", "50", true, FieldOutcome::Taken, "64" },
        { "txtPensionAge1", "10", true, FieldOutcome::Taken, "60" },
        // Held to 99 %, which the run then cannot work out: its report is
        // no answer of the field's, and the rate stands.
        { "txtInflation", "150", true, FieldOutcome::Taken, "99.0%", 1 },
        { "txtInflation", "2.5", true, FieldOutcome::Taken, "2.5%" },
        { "txtFedTaxRate", "99.5", true, FieldOutcome::Taken, "22" },
        { "txtJobIncome", "1000000000000000000000", true, FieldOutcome::Taken, "$900,000,000,000,000" },
        { "txtJobIncome", "48123", true, FieldOutcome::Taken, "$48,123" },
        // Without a client file the current age is typed: above the
        // retirement age, the retirement age is raised to it with a notice,
        // and the age is taken.
        { "txtAge", "70", false, FieldOutcome::TakenWithNotice, "70" },
        { "txtAge1", "70", false, FieldOutcome::TakenWithNotice, "70" },
        { "txtAge1", "61", false, FieldOutcome::Taken, "61" },
        // An age the plan cannot project (the client is 70, the spouse 61,
        // the end 100) is handed back, the field showing the plan's age; an
        // end at or below the client's age is handed back too. A spouse's
        // age at or past the end is taken, and an end below it: the
        // projection runs until the younger person reaches the end.
        { "txtAge", "100", false, FieldOutcome::HandedBack, "70" },
        { "txtAge", "725", false, FieldOutcome::HandedBack, "70" },
        { "txtEndIllustrationAge", "80", true, FieldOutcome::Taken, "80" },
        { "txtAge1", "80", false, FieldOutcome::TakenWithNotice, "80" },
        { "txtAge1", "85", false, FieldOutcome::TakenWithNotice, "85" },
        { "txtAge1", "79", false, FieldOutcome::Taken, "79" },
        // Her retirement age of 85 comes down below the end, with a notice.
        { "txtEndIllustrationAge", "75", true, FieldOutcome::TakenWithNotice, "75" },
        { "txtEndIllustrationAge", "70", true, FieldOutcome::HandedBack, "75" },
        { "txtEndIllustrationAge", "", true, FieldOutcome::HandedBack, "75" },
        { "txtEndIllustrationAge", "100", true, FieldOutcome::Taken, "100" },
    };
    open("Couple.kx8");
    const QString clientFile = qv::ClientFile;
    window->txtAge()->setReadOnly(false);
    window->txtAge1()->setReadOnly(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        if (c.clientFile)
            qv::ClientFile = clientFile;
        else
            qv::ClientFile.clear();
        EntryField* f = focus(QLatin1String(c.field));
        // A figure holds in a field the user sees: the other assumptions' page.
        if (window->pnlOther()->isAncestorOf(f))
            window->tTabStrip()->setValue(2);
        pressKey(f, Qt::Key_Delete);
        typeText(f, QLatin1String(c.typed));
        seams.presenter->shown.clear();
        EXPECT_EQ(f->commitEntry(), c.outcome);
        QStringList told;
        for (const auto& shown : seams.presenter->shown)
            told << shown.title + QLatin1String(": ") + shown.text;
        EXPECT_EQ(seams.presenter->shown.size(), c.outcome == FieldOutcome::Taken ? c.boxes : 1u)
            << told.join('|').toStdString();
        EXPECT_EQ(f->isFocusedField(), c.outcome == FieldOutcome::HandedBack);
        EXPECT_EQ(f->holdsFigure(), c.outcome == FieldOutcome::HandedBack);
        EXPECT_EQ(f->text(), QLatin1String(c.shown));
        // Left as the user leaves it.
        window->setFocus();
        f->leaveField();
    }
    qv::ClientFile = clientFile;
}

TEST_F(InputsTest, MissingRecordsGiveTheBehaviourOfTheirField)
{
    open("Single.kx8");
    // The spouse's fields of a single plan, through their handlers.
    for (const FieldEntry& row : fieldEntries()) {
        if (row.person != 1)
            continue;
        SCOPED_TRACE(row.field.toStdString());
        const QMap<QString, double> before = planValues();
        qv::helpIndex = 42;
        projections.lines.clear();
        field(row.field)->LostFocus();
        EXPECT_EQ(planValues(), before);
        EXPECT_EQ(projectionsRun(), row.whenMissing == WhenMissing::ProjectAndHelpTopic ? 1 : 0);
        EXPECT_EQ(qv::helpIndex, row.helpTopic);
    }
    struct Case
    {
        const char* field;
        int projections;
        std::int64_t help; // 42: unchanged
    };
    const Case spouseAges[] = { { "txtAge1", 0, 42 },
        { "txtRetAge1", 0, 42 },
        { "txtPensionAge1", 0, 0 },
        { "txtSocSecAge1", 0, 42 },
        { "txtPensionStopAge1", 0, 0 },
        { "txtSocSecStopAge1", 0, 0 } };
    for (const Case& c : spouseAges) {
        SCOPED_TRACE(c.field);
        qv::helpIndex = 42;
        projections.lines.clear();
        field(QLatin1String(c.field))->LostFocus();
        EXPECT_EQ(projectionsRun(), c.projections);
        EXPECT_EQ(qv::helpIndex, c.help);
    }

    // No benefit records: nothing is written, the projection still runs (and
    // reports that it cannot work without them).
    qv::gPension0.reset();
    qv::gSocSec0.reset();
    const Case clientBenefits[] = { { "txtPension", 1, 0 },
        { "txtSocSec", 0, 0 },
        { "txtPensionAge", 1, 0 },
        { "txtSocSecAge", 1, 42 },
        { "txtPensionStopAge", 1, 0 },
        { "txtSocSecStopAge", 1, 0 } };
    for (const Case& c : clientBenefits) {
        SCOPED_TRACE(c.field);
        qv::helpIndex = 42;
        projections.lines.clear();
        field(QLatin1String(c.field))->mUserEnteredValue = QStringLiteral("118");
        field(QLatin1String(c.field))->LostFocus();
        EXPECT_EQ(projectionsRun(), c.projections);
        EXPECT_EQ(qv::helpIndex, c.help);
    }
    // Typed and left with Tab, the Social Security stop age shows no capped-age
    // message and leaves the focus where the Tab put it.
    seams.presenter->shown.clear();
    qv::helpIndex = 42;
    typeAndTab(focus(QStringLiteral("txtSocSecStopAge")), QStringLiteral("118"));
    EXPECT_EQ(projectionsRun(), 1);
    EXPECT_EQ(qv::helpIndex, 0);
    EXPECT_TRUE(window->txtTaxFreeBalance()->isFocusedField());
    for (const auto& shown : seams.presenter->shown)
        EXPECT_NE(shown.title, "Max Age");
    seams.presenter->shown.clear();

    // No plan: the client's fields do nothing, but the cost basis is stored.
    qv::gClient.reset();
    projections.lines.clear();
    field(QStringLiteral("txtTaxBalance"))->mUserEnteredValue = QStringLiteral("5");
    field(QStringLiteral("txtTaxBalance"))->LostFocus();
    EXPECT_EQ(projectionsRun(), 0);
    field(QStringLiteral("txtTaxDefNQCostBasis"))->mUserEnteredValue = QStringLiteral("777");
    field(QStringLiteral("txtTaxDefNQCostBasis"))->LostFocus();
    EXPECT_DOUBLE_EQ(qv::QVRec->TaxDeferredNQ[0]->GetColumn("CostBasis").toDouble(), 777);
}

TEST_F(InputsTest, TheOtherAssumptionsAreBoundedStoredAndProjected)
{
    open("Couple.kx8");
    // Run in order on one plan: federal 22 and state/local 5 before
    // retirement, 15 and 4 during it.
    struct Case
    {
        const char* field;
        const char* typed; // nullptr: left with Tab without typing
        const char* column;
        double stored;
        const char* shown;
        const char* message; // the text the message shown starts with, or empty
    };
    const Case cases[] = {
        { "txtEndIllustrationAge", "117", "EndIllustrationAge", 117, "117", "" },
        { "txtEndIllustrationAge", "118", "EndIllustrationAge", 117, "117", "Sorry the max age is capped" },
        // Below the retirement ages: stored as typed, and the retirement ages
        // come down to the year before it, with a notice (checked below).
        { "txtEndIllustrationAge",
            "66",
            "EndIllustrationAge",
            66,
            "66",
            "A retirement age must be below the End Illustration at Age of 66." },
        { "txtEndIllustrationAge", "95", "EndIllustrationAge", 95, "95", "" },
        // 99 % inflation takes the goal beyond what the plan holds: the run says so.
        { "txtInflation", "150", "Inflation", 99, "99.0%", "The value of \"Annual Inflation Rate\"" },
        { "txtInflation", "-1", "Inflation", -1, "-1.0%", "" },
        { "txtInflation", nullptr, "Inflation", -1, "-1.0%", "" },
        { "txtRetIncome", "72000", "RetGoal", 72000, "$72,000", "" },
        // A combined rate of 99 passes; above it the rate is refused, the
        // field shows its previous value as it was typed, which is stored and
        // projected again. The state/local tax beyond the deductible cap
        // takes the effective rate above 99 on this income: the warning.
        { "txtStateTaxRate", "0", "TaxesBefore_StateLocal", 0, "0.0%", "" },
        { "txtFedTaxRate", "99", "TaxesBefore_Federal", 99, "99.0%", "" },
        { "txtFedTaxRate", "99.5", "TaxesBefore_Federal", 99, "99", "" },
        { "txtFedTaxRate", "50", "TaxesBefore_Federal", 50, "50.0%", "" },
        { "txtStateTaxRate", "98", "TaxesBefore_StateLocal", 98, "98.0%", "Invalid Pre-Retirement Tax Rates" },
        { "txtStateTaxRate", "98.5", "TaxesBefore_StateLocal", 98, "98", "" },
        { "txtStateTaxRate", "6", "TaxesBefore_StateLocal", 6, "6.0%", "" },
        { "txtFedTaxRateRet", "99.5", "TaxesAfter_Federal", 15, "15", "" },
        { "txtFedTaxRateRet", "12", "TaxesAfter_Federal", 12, "12.0%", "" },
        { "txtStateTaxRateRet", "3", "TaxesAfter_StateLocal", 3, "3.0%", "" },
        { "txtEffTaxRate", "40", "TaxesBefore_Effective", 40, "40.0%", "" },
        { "txtEffTaxRateRet", "20", "TaxesAfter_Effective", 20, "20.0%", "" },
    };
    window->tTabStrip()->setValue(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + (c.typed ? c.typed : "(nothing)"));
        qv::helpIndex = 42;
        EntryField* f = focus(QLatin1String(c.field));
        // Only what leaving this field shows and runs is counted.
        seams.presenter->shown.clear();
        projections.lines.clear();
        if (c.typed) {
            typeAndTab(f, QLatin1String(c.typed));
        } else {
            window->setContentsChanged(false);
            pressKey(f, Qt::Key_Tab);
            EXPECT_FALSE(window->ContentsChanged());
        }
        EXPECT_DOUBLE_EQ(qv::gPlan->GetColumn(QLatin1String(c.column)).toDouble(), c.stored);
        EXPECT_EQ(f->text(), QLatin1String(c.shown));
        EXPECT_EQ(projectionsRun(), 1);
        EXPECT_EQ(qv::helpIndex, 0);
        if (*c.message) {
            ASSERT_EQ(seams.presenter->shown.size(), 1U);
            EXPECT_TRUE(seams.presenter->shown.front().text.startsWith(QLatin1String(c.message)));
            seams.presenter->shown.clear();
        }
        EXPECT_TRUE(seams.presenter->shown.empty());
        seams.reporter->reports.clear();
    }
    // The end of 66 brought both to 65.
    EXPECT_EQ(qv::gClient->GetColumn("RetAge").toInt64(), 65);
    EXPECT_EQ(qv::gSpouse->GetColumn("RetAge").toInt64(), 65);
    EXPECT_EQ(window->txtRetAge()->text(), QStringLiteral("65"));
    EXPECT_EQ(window->AlreadyRetired, 0);

    // A typed effective rate holds until a rate of its period changes.
    for (const char* name : { "txtFedTaxRate", "txtStateTaxRateRet" }) {
        SCOPED_TRACE(name);
        const char* column = name == std::string("txtFedTaxRate") ? "TaxesBefore_Effective" : "TaxesAfter_Effective";
        const double typed = qv::gPlan->GetColumn(QLatin1String(column)).toDouble();
        enter(QLatin1String(name), QStringLiteral("10"));
        const double recomputed = qv::gPlan->GetColumn(QLatin1String(column)).toDouble();
        EXPECT_NE(recomputed, typed);
        EXPECT_GT(recomputed, 0);
    }
    expectNothingShown();
}

TEST_F(InputsTest, HostileEntriesAreHeldAndLeaveAFiniteProjection)
{
    open("Couple.kx8");
    // Thirty digits: held within what the plan holds, in the field and both targets.
    enter(QStringLiteral("txtTaxBalance"), QStringLiteral("999999999999999999999999999999"));
    EXPECT_DOUBLE_EQ(qv::QVRec->Taxable[0]->GetColumn("BalanceStart").toDouble(), calc::inputs::kMaxAmount);
    EXPECT_DOUBLE_EQ(qv::gClient->GetColumn("Taxable_BalanceStart").toDouble(), calc::inputs::kMaxAmount);
    EXPECT_NEAR(field(QStringLiteral("txtTaxBalance"))->numericValue(), calc::inputs::kMaxAmount, 1.0);
    EXPECT_TRUE(projectionIsFinite());
    enter(QStringLiteral("txtJobIncome1"), QStringLiteral("999999999999999999999999999999"));
    EXPECT_DOUBLE_EQ(qv::QVRec->JobIncome[1].toDouble(), calc::inputs::kMaxAmount);
    EXPECT_TRUE(projectionIsFinite());
    enter(QStringLiteral("txtTaxContrib"), QStringLiteral("999999999999999999999999999999"));
    EXPECT_TRUE(projectionIsFinite());
    for (const char* rate : { "-100", "1000" }) {
        SCOPED_TRACE(rate);
        enter(QStringLiteral("txtTaxRet"), QLatin1String(rate));
        enter(QStringLiteral("txtTaxFreeRetRet1"), QLatin1String(rate));
        EXPECT_TRUE(projectionIsFinite());
    }
    window->tTabStrip()->setValue(2);
    EntryField* end = window->txtEndIllustrationAge();
    end->setFocus();
    pressKey(end, Qt::Key_Delete);
    typeText(end, QStringLiteral("0"));
    pressKey(end, Qt::Key_Tab);
    EXPECT_TRUE(projectionIsFinite());
    seams.presenter->shown.clear();
    seams.reporter->reports.clear();
}

TEST_F(InputsTest, TheSpousesNonQualifiedContributionOverlayShowsTheContributionNote)
{
    open("Couple.kx8");
    window->tdnqcontribNA1_MouseDown(window->tdnqcontribNA1(), 1, 1);
    ASSERT_EQ(seams.presenter->shown.size(), 1U);
    EXPECT_TRUE(seams.presenter->shown.front().text.startsWith(QLatin1String("This Contribution rate is N/A")));
    seams.presenter->shown.clear();
}
