#include "calc/inputs/AlreadyRetired.h"
#include "calc/inputs/EntryLimits.h"
#include "calc/inputs/FieldEntries.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanLoader.h"
#include "data/qvGlobals.h"
#include "platform/NumberFormat.h"
#include "platform/Seams.h"
#include "ui/worksheet/frmWorksheet2011.h"

// What a value left in one of the main window's entry fields does: it is
// held within its limits, stored in the plan's records and its aggregate,
// and a new projection runs. The money, rate, contribution and match fields
// of both persons come from one table; the ages and the plan's other
// assumptions are written out here.

namespace qv = qvGlobalFunctions;
using namespace calc::inputs;

namespace {

const QString kStartAge = QStringLiteral("StartAge");
const QString kStopAge = QStringLiteral("StopAge");
const QString kRetAge = QStringLiteral("RetAge");

QString maxAgeMessage()
{
    return QStringLiteral("Sorry the max age is capped at the age of the oldest living person which is %1.")
        .arg(kMaxAge);
}

QString wholeText(double value)
{
    return QString::number(wholeYears(value));
}

std::shared_ptr<Client> personRecord(int person)
{
    return person == 0 ? qv::gClient : qv::gSpouse;
}

std::shared_ptr<Storm::DBObject> pensionOf(int person)
{
    return person == 0 ? qv::gPension0 : qv::gPension1;
}

std::shared_ptr<Storm::DBObject> socSecOf(int person)
{
    return person == 0 ? qv::gSocSec0 : qv::gSocSec1;
}

std::int64_t planEndAge()
{
    return wholeYears(qv::gPlan ? qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toDouble() : 0.0);
}

} // namespace

// --- Money, rates, contributions and the match ----------------------------------------

double frmWorksheet2011::heldFieldAmount(::EntryField* field)
{
    const double typed = field->numericValue();
    const double held = heldAmount(typed);
    // Beyond what the plan can hold: the field shows the limit, without a message.
    if (held != typed)
        field->SetValue(QString::number(held, 'f', 0));
    return held;
}

FieldOutcome frmWorksheet2011::enterFieldValue(const QString& name)
{
    const FieldEntry& entry = fieldEntry(name);
    if (!guardPresent(entry)) {
        if (entry.whenMissing == WhenMissing::Nothing)
            return FieldOutcome::Taken;
        if (entry.whenMissing == WhenMissing::ProjectAndHelpTopic)
            CalcFuture();
        qv::helpIndex = entry.helpTopic;
        return FieldOutcome::Taken;
    }
    auto* field = control<::EntryField>(name);
    double value = field->numericValue();
    if (entry.unit != EntryUnit::Rate)
        value = heldFieldAmount(field);
    if (auto* dual = dynamic_cast<::dualTextField*>(field))
        value = amountShown(entry, value, dual->isDollars());
    storeFieldEntry(entry, value);
    CalcFuture();
    qv::helpIndex = entry.helpTopic;
    // An amount beyond what the plan holds is held to the limit without a word.
    return FieldOutcome::Taken;
}

// clang-format off
#define AMB_ENTRY_FIELDS(X) \
    X(::dolTextField, txtTaxBalance) X(::perTextField, txtTaxRet) X(::perTextField, txtTaxRetRet) \
    X(::dualTextField, txtTaxContrib) \
    X(::dolTextField, txtTaxFreeBalance) X(::perTextField, txtTaxFreeRet) X(::perTextField, txtTaxFreeRetRet) \
    X(::dualTextField, txtTaxFreeContrib) \
    X(::dolTextField, txtTaxDeferredBalance) X(::perTextField, txtTaxDefRet) X(::perTextField, txtTaxDefRetRet) \
    X(::dualTextField, txtTaxDeferredContrib) X(::dualTextField, txtMatch) \
    X(::dolTextField, txtTaxDefNQBalance) X(::perTextField, txtTaxDefNQRet) X(::perTextField, txtTaxDefNQRetRet) \
    X(::dualTextField, txtTaxDefNQContrib) X(::dolTextField, txtTaxDefNQCostBasis) \
    X(::perTextField, txtTaxDefNQMaxWithdrawal) \
    X(::dolTextField, txtJobIncome) X(::perTextField, txtRaise) X(::dolTextField, txtPension) \
    X(::dolTextField, txtSocSec)
// clang-format on

#define AMB_DEFINE_ENTRY_HANDLERS(T, name)                                                                             \
    FieldOutcome frmWorksheet2011::name##_LostFocus(T*)                                                                \
    {                                                                                                                  \
        return enterFieldValue(QStringLiteral(#name));                                                                 \
    }                                                                                                                  \
    FieldOutcome frmWorksheet2011::name##1_LostFocus(T*)                                                               \
    {                                                                                                                  \
        return enterFieldValue(QStringLiteral(#name "1"));                                                             \
    }
AMB_ENTRY_FIELDS(AMB_DEFINE_ENTRY_HANDLERS)
#undef AMB_DEFINE_ENTRY_HANDLERS
#undef AMB_ENTRY_FIELDS

// --- Ages ------------------------------------------------------------------------------

// An age field left as it showed the plan's figure (clicked, and left with
// nothing typed) stores nothing: what it shows is the plan's whole figure,
// so leaving it changes no figure and brings no box. The projection runs
// again, as after every field's leaving.
FieldOutcome frmWorksheet2011::keepPlanAsShown()
{
    CalcFuture();
    qv::helpIndex = 0;
    return FieldOutcome::Taken;
}

void frmWorksheet2011::retirementCheck(int person)
{
    const std::shared_ptr<Client> record = personRecord(person);
    if (!record)
        return;
    record->SetColumn(kRetAge, Variant(control<::ageTextField>(personControl("txtRetAge", person))->numericValue()));
    const bool retired = wholeYears(record->GetColumn(kRetAge).toDouble()) == qv::gAge[person];
    AlreadyRetired = retired ? 1 : 0;
    if (retired)
        SetAlreadyRetiredItems();
    else
        UnsetAlreadyRetiredItems();
    CalcFuture();
    qv::helpIndex = 0;
}

FieldOutcome frmWorksheet2011::enterRetirementAge(int person)
{
    const std::shared_ptr<Client> record = personRecord(person);
    if (!record)
        return FieldOutcome::Taken;
    if (control<::ageTextField>(personControl("txtRetAge", person))->leftAsItWas())
        return keepPlanAsShown();
    FieldOutcome outcome = FieldOutcome::Taken;
    auto* retField = control<::ageTextField>(personControl("txtRetAge", person));
    auto* ageField = control<::ageTextField>(personControl("txtAge", person));
    const RetirementAge rule = checkRetirementAge(retField->numericValue(), ageField->numericValue(), planEndAge());
    if (rule.rule == RetirementAgeRule::BelowCurrentAge) {
        const QString shown = ageField->text();
        retField->SetValue(shown);
        retField->setText(shown);
        record->SetColumn(kRetAge, Variant(rule.value));
        // The client's field takes the focus back to be corrected; the
        // spouse's keeps the current age, and the keyboard moves on.
        const QString text = QStringLiteral("Age cannot be greater than Retirement Age.");
        const QString title = QStringLiteral("Retirement Age");
        if (person == 0) {
            retField->setFocus();
            outcome = retField->handBack(text, title);
        } else {
            platform::presenter().alert(text, title);
            outcome = FieldOutcome::TakenWithNotice;
        }
        retField->setSelection(0, 10);
    } else if (rule.rule == RetirementAgeRule::AtEndAge) {
        const QString text = wholeText(rule.value);
        retField->SetValue(text);
        retField->setText(text);
        record->SetColumn(kRetAge, Variant(wholeYears(rule.value)));
    }
    retirementCheck(person);
    return outcome;
}

FieldOutcome frmWorksheet2011::enterCurrentAge(int person)
{
    auto* ageField = control<::ageTextField>(personControl("txtAge", person));
    const std::shared_ptr<Client> record = personRecord(person);
    if (!record)
        return FieldOutcome::Taken;
    if (ageField->leftAsItWas())
        return keepPlanAsShown();
    const QString planAge = QString::number(qv::gAge[person]);
    // Too short to be an age: nothing changes, and the field shows the
    // plan's age again rather than a figure the plan does not hold.
    if (ageField->text().length() < 2) {
        if (ageField->text() != planAge)
            ageField->SetValue(planAge);
        return FieldOutcome::Taken;
    }
    // With a client file open the age comes from the birth date, not from here.
    if (!qv::ClientFile.isEmpty()) {
        retirementCheck(person);
        return FieldOutcome::Taken;
    }
    auto* retField = control<::ageTextField>(personControl("txtRetAge", person));
    const QString shown = ageField->text();
    const double age = ::EntryField::readNumber(shown);
    // Before this year's birthday a birth date counts one year less at most.
    const std::int64_t highest
        = calc::plan::highestCurrentAge(record->GetColumn(QStringLiteral("Birthmonth")).toInt64(),
            record->GetColumn(QStringLiteral("Birthday")).toInt64());
    if (const std::optional<QString> refused = calc::plan::currentAgeRefusal(age, planEndAge(), person, highest)) {
        // An age the plan cannot project is handed back: the field shows
        // the plan's age, selected to be typed over, and nothing changes.
        ageField->SetValue(planAge);
        ageField->setFocus();
        const FieldOutcome outcome = ageField->handBack(*refused, QStringLiteral("Age"));
        ageField->setSelection(0, 10);
        return outcome;
    }
    // The figures the age moves are named in one box once the plan holds
    // them all, so that once it is answered the plan holds what the screen
    // shows, however the field was left.
    const calc::plan::PlanMovedAges before = calc::plan::openPlanMovedAges();
    const bool raised = age > ::EntryField::readNumber(retField->text());
    if (raised) {
        // The retirement age is raised to the age.
        retField->SetValue(shown);
        retField->setText(shown);
        record->SetColumn(kRetAge, Variant(age));
    }
    const AgeShift moved = currentAgeShift(qv::gAge[person], age);
    fakeNumYears = moved.shift;
    const QString birthYear = QStringLiteral("BirthYear");
    record->SetColumn(birthYear, Variant(record->GetColumn(birthYear).toInt64() + moved.shift));
    qv::RBDYear[person] += moved.shift;
    qv::gAge[person] = moved.age;
    qv::NoPenaltyYear[person] += moved.shift;
    // A start age the new age has passed shows, and is, the new age, as
    // the plan saved and opened again has it.
    calc::plan::showStartAges(*this, person);
    retirementCheck(person);
    const QStringList named = calc::plan::movedAgesLines(before, calc::plan::openPlanMovedAges());
    if (!raised && named.isEmpty())
        return FieldOutcome::Taken;
    const QString why = raised
        ? QStringLiteral("Age cannot be greater than Retirement Age.")
        : QStringLiteral("The %1 Current Age is past a Start Age: the benefit has started.")
              .arg(person == 0 ? QStringLiteral("Client's") : QStringLiteral("Spouse's"));
    platform::presenter().alert(why + QStringLiteral("\n\n") + named.join(QLatin1Char('\n')), QStringLiteral("Age"));
    ageField->setSelection(0, 10);
    return FieldOutcome::TakenWithNotice;
}

void frmWorksheet2011::enterStartAge(::ageTextField* field, Storm::DBObject& record, int person)
{
    if (field->leftAsItWas()) {
        CalcFuture();
        return;
    }
    const StartAge held = heldStartAge(field->numericValue(), qv::gAge[person]);
    if (held.corrected) {
        record.SetColumn(kStartAge, Variant(wholeYears(held.value)));
        field->SetValue(wholeText(held.value));
    } else {
        record.SetColumn(kStartAge, Variant(held.value));
    }
    CalcFuture();
}

FieldOutcome frmWorksheet2011::enterStopAge(::ageTextField* field, Storm::DBObject* record, const QString& title)
{
    if (field->leftAsItWas())
        return keepPlanAsShown();
    FieldOutcome outcome = FieldOutcome::Taken;
    if (record) {
        const CappedAge age = cappedAge(field->numericValue());
        if (age.capped) {
            // The cap is no error: the age stands at it once the notice is read.
            platform::presenter().newMsgBox(title, maxAgeMessage());
            record->SetColumn(kStopAge, Variant(kMaxAge));
            field->SetValue(QString::number(kMaxAge));
            outcome = FieldOutcome::TakenWithNotice;
        } else {
            record->SetColumn(kStopAge, Variant(age.value));
        }
    }
    CalcFuture();
    qv::helpIndex = 0;
    return outcome;
}

FieldOutcome frmWorksheet2011::txtAge_LostFocus(::ageTextField*)
{
    return enterCurrentAge(0);
}

FieldOutcome frmWorksheet2011::txtAge1_LostFocus(::ageTextField*)
{
    return enterCurrentAge(1);
}

FieldOutcome frmWorksheet2011::txtRetAge_LostFocus(::ageTextField*)
{
    return enterRetirementAge(0);
}

FieldOutcome frmWorksheet2011::txtRetAge1_LostFocus(::ageTextField*)
{
    return enterRetirementAge(1);
}

// The start ages are corrected without a word.
FieldOutcome frmWorksheet2011::txtPensionAge_LostFocus(::ageTextField* field)
{
    if (const auto record = pensionOf(0))
        enterStartAge(field, *record, 0);
    else
        CalcFuture();
    qv::helpIndex = 0;
    return FieldOutcome::Taken;
}

FieldOutcome frmWorksheet2011::txtSocSecAge_LostFocus(::ageTextField* field)
{
    // The Social Security start age keeps the help topic.
    if (const auto record = socSecOf(0))
        enterStartAge(field, *record, 0);
    else
        CalcFuture();
    return FieldOutcome::Taken;
}

FieldOutcome frmWorksheet2011::txtPensionAge1_LostFocus(::ageTextField* field)
{
    if (!qv::gSpouse) {
        qv::helpIndex = 0;
        return FieldOutcome::Taken;
    }
    if (const auto record = pensionOf(1))
        enterStartAge(field, *record, 1);
    else
        CalcFuture();
    qv::helpIndex = 0;
    return FieldOutcome::Taken;
}

FieldOutcome frmWorksheet2011::txtSocSecAge1_LostFocus(::ageTextField* field)
{
    if (!qv::gSpouse)
        return FieldOutcome::Taken;
    if (const auto record = socSecOf(1))
        enterStartAge(field, *record, 1);
    else
        CalcFuture();
    return FieldOutcome::Taken;
}

FieldOutcome frmWorksheet2011::txtPensionStopAge_LostFocus(::ageTextField* field)
{
    return enterStopAge(field, pensionOf(0).get(), QStringLiteral("Max Age Error"));
}

FieldOutcome frmWorksheet2011::txtSocSecStopAge_LostFocus(::ageTextField* field)
{
    // Without a Social Security record nothing is written; the projection still runs.
    return enterStopAge(field, socSecOf(0).get(), QStringLiteral("Max Age"));
}

FieldOutcome frmWorksheet2011::txtPensionStopAge1_LostFocus(::ageTextField* field)
{
    if (!qv::gSpouse) {
        qv::helpIndex = 0;
        return FieldOutcome::Taken;
    }
    return enterStopAge(field, pensionOf(1).get(), QStringLiteral("Max Age"));
}

FieldOutcome frmWorksheet2011::txtSocSecStopAge1_LostFocus(::ageTextField* field)
{
    if (!qv::gSpouse) {
        qv::helpIndex = 0;
        return FieldOutcome::Taken;
    }
    return enterStopAge(field, socSecOf(1).get(), QStringLiteral("Max Age"));
}

// --- Other assumptions ------------------------------------------------------------------

void frmWorksheet2011::enterPlanValue(const QString& column, const Variant& value)
{
    qv::gPlan->SetColumn(column, value);
}

FieldOutcome frmWorksheet2011::enterPlanRate(
    ::perTextField* field, const char* column, void (frmWorksheet2011::*effective)())
{
    if (!qv::gPlan)
        return FieldOutcome::Taken;
    if (field->numericValue() > kMaxRate)
        field->SetValue(QString::number(kMaxRate));
    enterPlanValue(QLatin1String(column), Variant(cappedRate(field->numericValue())));
    if (effective)
        (this->*effective)();
    CalcFuture();
    qv::helpIndex = 0;
    // A rate above the highest is held to it without a word; the effective
    // rate's warning that may follow is about the rates together, and the
    // rate stands.
    return FieldOutcome::Taken;
}

FieldOutcome frmWorksheet2011::txtFedTaxRate_LostFocus(::perTextField* field)
{
    return enterPlanRate(field, "TaxesBefore_Federal", &frmWorksheet2011::calc_taxRates);
}

FieldOutcome frmWorksheet2011::txtStateTaxRate_LostFocus(::perTextField* field)
{
    return enterPlanRate(field, "TaxesBefore_StateLocal", &frmWorksheet2011::calc_taxRates);
}

FieldOutcome frmWorksheet2011::txtFedTaxRateRet_LostFocus(::perTextField* field)
{
    return enterPlanRate(field, "TaxesAfter_Federal", &frmWorksheet2011::calc_taxRatesRet);
}

FieldOutcome frmWorksheet2011::txtStateTaxRateRet_LostFocus(::perTextField* field)
{
    return enterPlanRate(field, "TaxesAfter_StateLocal", &frmWorksheet2011::calc_taxRatesRet);
}

FieldOutcome frmWorksheet2011::txtInflation_LostFocus(::perTextField* field)
{
    return enterPlanRate(field, "Inflation", nullptr);
}

FieldOutcome frmWorksheet2011::txtEffTaxRate_LostFocus(::perTextField* field)
{
    if (!qv::gPlan)
        return FieldOutcome::Taken;
    enterPlanValue(QStringLiteral("TaxesBefore_Effective"), Variant(field->numericValue()));
    CalcFuture();
    qv::helpIndex = 0;
    return FieldOutcome::Taken;
}

FieldOutcome frmWorksheet2011::txtEffTaxRateRet_LostFocus(::perTextField* field)
{
    if (!qv::gPlan)
        return FieldOutcome::Taken;
    enterPlanValue(QStringLiteral("TaxesAfter_Effective"), Variant(field->numericValue()));
    CalcFuture();
    qv::helpIndex = 0;
    return FieldOutcome::Taken;
}

FieldOutcome frmWorksheet2011::txtRetIncome_LostFocus(::dolTextField* field)
{
    if (!qv::gPlan)
        return FieldOutcome::Taken;
    enterPlanValue(QStringLiteral("RetGoal"), Variant(heldFieldAmount(field)));
    CalcFuture();
    qv::helpIndex = 0;
    return FieldOutcome::Taken;
}

FieldOutcome frmWorksheet2011::txtEndIllustrationAge_LostFocus(::ageTextField* field)
{
    if (!qv::gPlan)
        return FieldOutcome::Taken;
    if (field->leftAsItWas())
        return keepPlanAsShown();
    FieldOutcome outcome = FieldOutcome::Taken;
    const QString endTitle = QStringLiteral("End Illustration at Age");
    if (const std::optional<QString> refused
        = calc::plan::endAgeRefusal(field->numericValue(), calc::plan::openPlanAgeFigures())) {
        // An end at or below the client's age is handed back (a spouse's
        // age, older or younger, refuses none): the field shows the plan's
        // end, selected to be typed over.
        field->SetValue(QString::number(planEndAge()));
        field->setFocus();
        outcome = field->handBack(*refused, endTitle);
        field->setSelection(0, 10);
        return outcome;
    }
    const CappedAge age = cappedAge(field->numericValue());
    if (age.capped) {
        platform::presenter().alert(maxAgeMessage());
        enterPlanValue(QStringLiteral("EndIllustrationAge"), Variant(kMaxAge));
        field->SetValue(QString::number(kMaxAge));
        outcome = FieldOutcome::TakenWithNotice;
    } else {
        enterPlanValue(QStringLiteral("EndIllustrationAge"), Variant(age.value));
    }
    // A retirement age the new end leaves no year before comes down to the
    // year before the end, with a notice; it may retire the person.
    const calc::plan::PlanAgeFigures before = calc::plan::holdOpenPlanAges(*this);
    const QString lowered = calc::plan::retirementAgesLoweredText(before, calc::plan::openPlanAgeFigures());
    if (!lowered.isEmpty()) {
        platform::presenter().alert(lowered, endTitle);
        showAlreadyRetiredMode();
        outcome = FieldOutcome::TakenWithNotice;
    }
    CalcFuture();
    qv::helpIndex = 0;
    return outcome;
}
