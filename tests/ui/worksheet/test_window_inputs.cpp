#include "plan_window_fixture.h"
#include "projection_trace.h"

#include "calc/inputs/AlreadyRetired.h"
#include "calc/inputs/EntryLimits.h"
#include "calc/inputs/FieldEntries.h"

#include <QMap>

#include <cmath>

// Values left in the main window's entry fields: what each field stores,
// where, with which limits, and that one projection follows each edit.

namespace {

namespace qv = qvGlobalFunctions;
using calc::inputs::AggregateTarget;
using calc::inputs::fieldEntries;
using calc::inputs::FieldEntry;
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

    // Types a text into a field (nothing: the field is emptied) and leaves it
    // with Tab; the projections counted are those of the leaving.
    void enter(const QString& name, const QString& text)
    {
        reveal(name);
        EntryField* f = field(name);
        f->setFocus();
        ASSERT_TRUE(f->isFocusedField()) << name.toStdString();
        pressKey(f, Qt::Key_Delete);
        typeText(f, text);
        projections.lines.clear();
        pressKey(f, Qt::Key_Tab);
    }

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

    ProjectionTrace projections;
};

} // namespace

TEST_F(InputsTest, EveryFieldStoresItsNumberInItsTargetsOnlyAndProjectsOnce)
{
    open("Couple.kx8");
    struct Case
    {
        calc::inputs::EntryUnit unit;
        const char* typed;
        double stored;
        const char* shown; // empty: not checked
    };
    const Case cases[] = {
        { calc::inputs::EntryUnit::Money, "150000", 150000, "$150,000" },
        { calc::inputs::EntryUnit::DollarsOrPercent, "2500", 2500, "$2,500" },
        { calc::inputs::EntryUnit::Rate, "7", 7, "7.0%" },
    };
    for (const FieldEntry& row : fieldEntries()) {
        for (const Case& c : cases) {
            if (c.unit != row.unit)
                continue;
            for (const char* typed : { c.typed, "" }) {
                SCOPED_TRACE(row.field.toStdString() + " <- '" + typed + "'");
                const QMap<QString, double> before = planValues();
                qv::helpIndex = 42;
                enter(row.field, QLatin1String(typed));
                const double stored = *typed ? c.stored : 0.0;
                const QMap<QString, double> after = planValues();
                const QStringList targets = targetsOf(row);
                for (const QString& key : targets)
                    EXPECT_DOUBLE_EQ(after.value(key), stored) << key.toStdString();
                for (auto it = before.cbegin(); it != before.cend(); ++it) {
                    if (!targets.contains(it.key())) {
                        EXPECT_DOUBLE_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
                    }
                }
                if (*typed && *c.shown) {
                    EXPECT_EQ(field(row.field)->text(), QLatin1String(c.shown));
                }
                EXPECT_EQ(projectionsRun(), 1);
                EXPECT_EQ(qv::helpIndex, row.helpTopic);
                EXPECT_LE(focusedFields(), 1);
            }
        }
    }
    expectNothingShown();
}

TEST_F(InputsTest, RatesAndPercentContributionsStoreTheNumberTyped)
{
    open("Couple.kx8");
    const std::pair<const char*, double> rates[] = { { "7%", 7 }, { "-2.5", -2.5 }, { "12abc", 12 } };
    for (const auto& [typed, stored] : rates) {
        for (const char* name : { "txtTaxRet", "txtTaxDefNQRetRet1" }) {
            SCOPED_TRACE(std::string(name) + " <- " + typed);
            enter(QLatin1String(name), QLatin1String(typed));
            EXPECT_DOUBLE_EQ(
                planValues().value(targetsOf(calc::inputs::fieldEntry(QLatin1String(name))).front()), stored);
        }
    }
    // In percent mode a contribution is a percentage of pay, stored as typed.
    ASSERT_TRUE(window->dispatchMenuCommand(QStringLiteral("menContribPercent")));
    enter(QStringLiteral("txtTaxDeferredContrib1"), QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(qv::QVRec->TaxDeferredQ[1]->GetColumn("Contrib").toDouble(), 6);
    EXPECT_DOUBLE_EQ(qv::gSpouse->GetColumn("TaxDeferredQ_Contrib").toDouble(), 6);
    EXPECT_EQ(field(QStringLiteral("txtTaxDeferredContrib1"))->text(), "6.0%");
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
    const QString taxableBefore = window->panTaxable()->Text();

    enter(QStringLiteral("txtTaxBalance"), QStringLiteral("2500000"));
    EXPECT_NE(window->panTaxable()->Text(), taxableBefore);
    EXPECT_NE(*window->sGraphBuffer, savingsBefore);
    enter(QStringLiteral("txtJobIncome"), QStringLiteral("250000"));
    EXPECT_NE(gridRow(), cellsBefore);
    EXPECT_NE(window->panTaxable()->Text(), taxableBefore);
    EXPECT_NE(*window->sGraphBuffer, savingsBefore);
}

TEST_F(InputsTest, TheAgeFieldsHoldTheirLimits)
{
    // The couple: client 64 retiring at 67, spouse 60 at 66, end age 100.
    struct Case
    {
        const char* field;
        const char* typed;
        const char* shown; // the field afterwards
        const char* record; // "client", "spouse", "pension0", ...
        const char* column;
        double stored;
        const char* message; // "kind:title", or empty
        int projections;
    };
    const Case cases[] = {
        { "txtRetAge", "63", "64", "client", "RetAge", 64, "alert:Retirement Age", 1 },
        { "txtRetAge1", "59", "60", "spouse", "RetAge", 60, "alert:Retirement Age", 1 },
        { "txtRetAge", "100", "99", "client", "RetAge", 99, "", 1 },
        { "txtRetAge1", "99", "99", "spouse", "RetAge", 99, "", 1 },
        { "txtPensionAge", "40", "64", "pension0", "StartAge", 64, "", 1 },
        { "txtSocSecAge", "50", "64", "socSec0", "StartAge", 64, "", 1 },
        { "txtPensionAge1", "", "60", "pension1", "StartAge", 60, "", 1 },
        { "txtSocSecAge1", "99", "99", "socSec1", "StartAge", 99, "", 1 },
        { "txtSocSecStopAge", "118", "117", "socSec0", "StopAge", 117, "msgbox:Max Age", 1 },
        { "txtPensionStopAge", "118", "117", "pension0", "StopAge", 117, "msgbox:Max Age Error", 1 },
        { "txtSocSecStopAge1", "117", "117", "socSec1", "StopAge", 117, "", 1 },
        { "txtPensionStopAge1", "30", "30", "pension1", "StopAge", 30, "", 1 },
        { "txtPensionStopAge1", "", "", "pension1", "StopAge", 0, "", 1 },
    };
    open("Couple.kx8");
    const QHash<QString, std::shared_ptr<Storm::DBObject>> records = { { "client", qv::gClient },
        { "spouse", qv::gSpouse },
        { "pension0", qv::gPension0 },
        { "pension1", qv::gPension1 },
        { "socSec0", qv::gSocSec0 },
        { "socSec1", qv::gSocSec1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.typed + "'");
        enter(QLatin1String(c.field), QLatin1String(c.typed));
        EXPECT_EQ(field(QLatin1String(c.field))->text(), QLatin1String(c.shown));
        EXPECT_DOUBLE_EQ(
            records.value(QLatin1String(c.record))->GetColumn(QLatin1String(c.column)).toDouble(), c.stored);
        ASSERT_EQ(seams.presenter->shown.size(), *c.message ? 1U : 0U);
        if (*c.message) {
            const QStringList kindTitle = QString::fromLatin1(c.message).split(QLatin1Char(':'));
            EXPECT_EQ(seams.presenter->shown.front().kind, kindTitle[0]);
            EXPECT_EQ(seams.presenter->shown.front().title, kindTitle[1]);
        }
        seams.presenter->shown.clear();
        EXPECT_EQ(projectionsRun(), c.projections);
        EXPECT_LE(focusedFields(), 1);
        // Put the plan's retirement ages back for the next case.
        qv::gClient->SetColumn("RetAge", Variant(std::int64_t { 67 }));
        qv::gSpouse->SetColumn("RetAge", Variant(std::int64_t { 66 }));
        window->txtRetAge()->SetValue(QStringLiteral("67"));
        window->txtRetAge1()->SetValue(QStringLiteral("66"));
        window->UnsetAlreadyRetiredItems();
    }
}

TEST_F(InputsTest, ARetirementAgeAtTheCurrentAgeEntersTheRetiredModeAndOneMoreLeavesIt)
{
    open("Couple.kx8");
    const auto inMode = [this](int person) {
        int hidden = 0;
        for (const calc::inputs::RetiredItem& item : calc::inputs::retiredItems()) {
            const bool covered = field(calc::inputs::personControl(item.field, person))->isHidden()
                && !window->control<QWidget>(calc::inputs::personControl(item.overlay, person))->isHidden();
            hidden += covered ? 1 : 0;
        }
        return hidden;
    };
    const int items = static_cast<int>(calc::inputs::retiredItems().size());
    for (int person : { 0, 1 }) {
        SCOPED_TRACE(person);
        const auto p = static_cast<std::size_t>(person);
        const QString suffix = person ? QStringLiteral("1") : QString();
        const QString age = QString::number(qv::gAge[p]);
        const QMap<QString, double> working = planValues();
        const double pay = qv::QVRec->JobIncome[p].toDouble();
        ASSERT_GT(pay, 0);
        ASSERT_GT(qv::QVRec->TaxDeferredQ[p]->GetColumn("Contrib").toDouble(), 0);

        enter(QStringLiteral("txtRetAge") + suffix, age);
        EXPECT_EQ(inMode(person), items);
        EXPECT_EQ(inMode(1 - person), 0);
        // The projection's standard layout has the last word on the property:
        // it holds the client's test alone.
        EXPECT_EQ(window->AlreadyRetired, person == 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(qv::QVRec->JobIncome[p].toDouble(), 0);
        EXPECT_DOUBLE_EQ(qv::QVRec->TaxDeferredQ[p]->GetColumn("Contrib").toDouble(), 0);
        EXPECT_LE(focusedFields(), 1);
        EXPECT_EQ(projectionsRun(), 1);

        enter(QStringLiteral("txtRetAge") + suffix, QString::number(age.toInt() + 1));
        EXPECT_EQ(window->AlreadyRetired, 0);
        EXPECT_EQ(inMode(person), 0);
        // Job income, contributions, match and returns all come back, in the
        // records, the aggregate and the fields.
        EXPECT_EQ(planValues(), working);
        EXPECT_DOUBLE_EQ(field(QStringLiteral("txtJobIncome") + suffix)->numericValue(), pay);
        EXPECT_LE(focusedFields(), 1);
        EXPECT_EQ(projectionsRun(), 1);
    }
    expectNothingShown();
}

TEST_F(InputsTest, TheCurrentAgeShiftsTheBirthYearOnlyWithoutAClientFile)
{
    open("Couple.kx8");
    qv::ClientFile.clear();
    for (int person : { 0, 1 }) {
        SCOPED_TRACE(person);
        const auto p = static_cast<std::size_t>(person);
        const QString suffix = person ? QStringLiteral("1") : QString();
        const std::shared_ptr<Client> record = person ? qv::gSpouse : qv::gClient;
        EntryField* ageField = field(QStringLiteral("txtAge") + suffix);
        ageField->setReadOnly(false);

        enter(QStringLiteral("txtAge") + suffix, QStringLiteral("55"));
        const std::int64_t birthYear = record->GetColumn("BirthYear").toInt64();
        const std::int64_t rbd = qv::RBDYear[p];
        const std::int64_t noPenalty = qv::NoPenaltyYear[p];
        enter(QStringLiteral("txtAge") + suffix, QStringLiteral("60"));
        EXPECT_EQ(record->GetColumn("BirthYear").toInt64(), birthYear - 5);
        EXPECT_EQ(qv::RBDYear[p], rbd - 5);
        EXPECT_EQ(qv::NoPenaltyYear[p], noPenalty - 5);
        EXPECT_EQ(qv::gAge[p], 60);
        EXPECT_EQ(window->fakeNumYears, -5);
        EXPECT_EQ(projectionsRun(), 1);

        // One character: nothing at all.
        enter(QStringLiteral("txtAge") + suffix, QStringLiteral("7"));
        EXPECT_EQ(qv::gAge[p], 60);
        EXPECT_EQ(projectionsRun(), 0);
        EXPECT_EQ(ageField->text(), "7");

        // Above the retirement age: the retirement age follows, the age waits.
        enter(QStringLiteral("txtAge") + suffix, QStringLiteral("80"));
        EXPECT_EQ(window->control<EntryField>(QStringLiteral("txtRetAge") + suffix)->text(), "80");
        EXPECT_EQ(record->GetColumn("RetAge").toInt64(), 80);
        EXPECT_EQ(qv::gAge[p], 60);
        EXPECT_EQ(record->GetColumn("BirthYear").toInt64(), birthYear - 5);
        EXPECT_EQ(window->AlreadyRetired, 0);
        ASSERT_EQ(seams.presenter->shown.size(), 1U);
        EXPECT_EQ(seams.presenter->shown.front().title, "Age");
        seams.presenter->shown.clear();
        EXPECT_EQ(projectionsRun(), 1);
    }
}

TEST_F(InputsTest, WithAClientFileOpenTheBirthYearStays)
{
    open("Couple.kx8");
    window->txtAge()->setReadOnly(false);
    const std::int64_t birthYear = qv::gClient->GetColumn("BirthYear").toInt64();
    enter(QStringLiteral("txtAge"), QStringLiteral("60"));
    EXPECT_EQ(qv::gClient->GetColumn("BirthYear").toInt64(), birthYear);
    EXPECT_EQ(qv::gAge[0], 64);
    EXPECT_EQ(projectionsRun(), 1);
}

TEST_F(InputsTest, ThePensionStopAgeLeadsBackToTheCurrentAge)
{
    open("Couple.kx8");
    enter(QStringLiteral("txtPensionStopAge"), QStringLiteral("95"));
    EXPECT_TRUE(window->txtAge()->isFocusedField());
    EXPECT_EQ(focusedFields(), 1);
    EXPECT_EQ(projectionsRun(), 1);
    // The retirement age below the age keeps the focus in its field.
    enter(QStringLiteral("txtRetAge"), QStringLiteral("50"));
    EXPECT_TRUE(window->txtRetAge()->isFocusedField());
    EXPECT_EQ(focusedFields(), 1);
    EXPECT_EQ(projectionsRun(), 1);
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
    struct Case
    {
        const char* field;
        const char* typed;
        const char* column;
        double stored;
        const char* shown;
        const char* message; // the text the message shown starts with, or empty
    };
    const Case cases[] = {
        { "txtEndIllustrationAge", "117", "EndIllustrationAge", 117, "117", "" },
        { "txtEndIllustrationAge", "118", "EndIllustrationAge", 117, "117", "Sorry the max age is capped" },
        { "txtEndIllustrationAge", "95", "EndIllustrationAge", 95, "95", "" },
        // 99 % inflation takes the goal beyond what the plan holds: the run says so.
        { "txtInflation", "150", "Inflation", 99, "99.0%", "The value of \"Annual Inflation Rate\"" },
        { "txtInflation", "-1", "Inflation", -1, "-1.0%", "" },
        { "txtRetIncome", "72000", "RetGoal", 72000, "$72,000", "" },
        { "txtFedTaxRate", "30", "TaxesBefore_Federal", 30, "30.0%", "" },
        { "txtStateTaxRate", "6", "TaxesBefore_StateLocal", 6, "6.0%", "" },
        { "txtFedTaxRateRet", "12", "TaxesAfter_Federal", 12, "12.0%", "" },
        { "txtStateTaxRateRet", "3", "TaxesAfter_StateLocal", 3, "3.0%", "" },
        { "txtEffTaxRate", "40", "TaxesBefore_Effective", 40, "40.0%", "" },
        { "txtEffTaxRateRet", "20", "TaxesAfter_Effective", 20, "20.0%", "" },
    };
    window->tTabStrip()->setValue(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        qv::helpIndex = 42;
        EntryField* f = field(QLatin1String(c.field));
        f->setFocus();
        ASSERT_TRUE(f->isFocusedField());
        pressKey(f, Qt::Key_Delete);
        typeText(f, QLatin1String(c.typed));
        // Only what leaving this field shows and runs is counted.
        seams.presenter->shown.clear();
        projections.lines.clear();
        pressKey(f, Qt::Key_Tab);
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
