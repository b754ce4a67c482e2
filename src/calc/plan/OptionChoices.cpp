/*
 * Reads the pension, Social Security and tax options for display and writes a choice back to the
 * records. Social Security and tax choices also go to the options section of the settings file,
 * and Social Security choices to the plan window's fields as well. Storing a choice needs the
 * client's records, while the spouse's may be null. The stores write one value after another, so
 * the order of steps decides which value stands at the end.
 */
#include "calc/plan/OptionChoices.h"

#include "calc/plan/PlanWindow.h"
#include "data/settings/INI_File.h"
#include "platform/Exceptions.h"
#include "platform/NumberFormat.h"

#include <QRegularExpression>

namespace calc::plan {

namespace {

// Gives a reference, so the caller can go on writing without a further null test; the text in what
// only completes the message.
template <class T> T& required(T* record, const char* what)
{
    if (!record)
        throw NilObjectException(QStringLiteral("The plan has no %1.").arg(QLatin1String(what)));
    return *record;
}

INI_File& requiredIni(INI_File* ini)
{
    if (!ini)
        throw NilObjectException(QStringLiteral("The settings file \"Plan.ini\" is not loaded."));
    return *ini;
}

void setKey(INI_File& ini, const QString& key, const QString& value)
{
    ini.Section(kOptionsSection)->Attribute(key)->Value = Variant(value);
}

Variant yesNo(bool yes)
{
    return Variant(std::int64_t { yes ? 1 : 0 });
}

QString yesNoText(bool yes)
{
    return yes ? QStringLiteral("YES") : QStringLiteral("NO");
}

// "EnableTaxes" is read as the projection reads it: 1 is net of taxes.
bool isOne(const Variant& value)
{
    return value.toInt64() == 1;
}

// Looks for the section and the key before fetching them, so a missing file, section or key reads
// as no.
bool keySaysYes(INI_File* ini, const QString& key)
{
    if (!ini || !ini->HasSection(kOptionsSection))
        return false;
    const INI_SectionPtr section = ini->Section(kOptionsSection);
    return section->HasAttribute(key) && section->Attribute(key)->Yes();
}

const QString kSocSecField = QStringLiteral("txtSocSec");
const QString kSpouseSocSecField = QStringLiteral("txtSocSec1");

} // namespace

// Tells a typed zero from text without a number, which a plain val result could not show: "0"
// gives 0 and "abc" gives nothing. Digits are only needed at the start, so "12abc", "5." and ".5"
// count as numbers, while a lone sign does not.
std::optional<double> leadingNumberIfAny(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return NumberFormat::val(text);
}

// --- Pension cost of living ---------------------------------------------------------------

std::int64_t storedPensionOption(const Pension& client, const PensionPhase& phase)
{
    // The option is read through the column's text, and the cast drops a fraction.
    const double number = Variant::leadingNumber(client.GetColumn(QLatin1String(phase.optionColumn)).toString());
    return static_cast<std::int64_t>(number);
}

QString storedPensionCola(const Pension& client, const PensionPhase& phase)
{
    return NumberFormat::format(client.GetColumn(QLatin1String(phase.colaColumn)).toDouble(), QStringLiteral("0.0"));
}

// Accepts 0 to 10, both included, and counts an empty field as 0. The value is divided by 100
// because the percent format multiplies it again: "2" becomes 0.02 and comes back as "2.0%". A
// refused text is handed back as it was entered.
PercentCheck checkCustomPercentage(const QString& text)
{
    const QString entered = text.isEmpty() ? QStringLiteral("0") : text;
    const double v = NumberFormat::val(entered);
    if (v < 0 || v > 10)
        return { false, entered };
    return { true, NumberFormat::format(v / 100, QStringLiteral("0.0%")) };
}

void storePensionPhase(
    Pension* client, Pension* spouse, const Plan* plan, const PensionPhase& phase, const PensionChoice& choice)
{
    // Worked out only when a record is written. The plan record is needed for the inflation option
    // alone and may be null for the others, and an option that is neither inflation nor custom
    // stores 0.
    const auto adjustment = [&]() -> Variant {
        switch (choice.option) {
        case kPensionInflation:
            return required(plan, "plan record").GetColumn(QStringLiteral("Inflation"));
        case kPensionCustom:
            // The field shows the percentage as "2.0%"; the record holds the number.
            return Variant(NumberFormat::val(choice.customText));
        default:
            return Variant(std::int64_t { 0 });
        }
    };
    // Option and adjustment are written as a pair, so a record does not keep the rate of an
    // earlier option.
    const auto write = [&](Pension& record) {
        record.SetColumn(QLatin1String(phase.optionColumn), Variant(choice.option));
        record.SetColumn(QLatin1String(phase.colaColumn), adjustment());
    };
    write(required(client, "pension record of the client"));
    if (spouse)
        write(*spouse);
}

// --- Social Security -------------------------------------------------------------------------

std::int64_t shownSocialSecurityShare(const SocSec& client)
{
    // Shares other than 75, 50 and 25 show as 100, a stored 0 included. That 0 means no estimate,
    // which shownSocialSecurityEstimate reports separately: 0 gives a share of 100 with the
    // estimate off, and 50 gives 50 with it on.
    const std::int64_t share = client.GetColumn(QStringLiteral("SSNPercent")).toInt64();
    return share == 75 || share == 50 || share == 25 ? share : 100;
}

bool shownSocialSecurityEstimate(const SocSec& client)
{
    return client.GetColumn(QStringLiteral("SSNPercent")).toInt64() != 0;
}

QString shownSocialSecurityCola(const SocSec& client)
{
    return NumberFormat::format(client.GetColumn(QStringLiteral("COLA")).toDouble(), QStringLiteral("0.0#"));
}

std::optional<double> readSocialSecurityCola(const QString& text)
{
    return leadingNumberIfAny(text);
}

void clearSocialSecurityAmounts(SocSec& client, SocSec* spouse, bool hasSpouse, PlanWindow& window)
{
    const Variant zero(std::int64_t { 0 });
    client.SetColumn(QStringLiteral("AnnualStart"), zero);
    client.SetColumn(QStringLiteral("SSNPercent"), zero);
    // Through the field's value, so that a save writes the cleared amount back.
    window.setFieldEnabled(kSocSecField, true);
    window.setFieldValue(kSocSecField, QStringLiteral("0"));
    if (!hasSpouse)
        return;
    // The spouse's field below is reset even when no spouse record is given; hasSpouse alone
    // decides that.
    if (spouse) {
        spouse->SetColumn(QStringLiteral("AnnualStart"), zero);
        spouse->SetColumn(QStringLiteral("SSNPercent"), zero);
    }
    window.setFieldEnabled(kSpouseSocSecField, true);
    window.setFieldValue(kSpouseSocSecField, QStringLiteral("0"));
}

void storeSocialSecurityChoice(const SocialSecurityChoice& choice,
    SocSec* client,
    SocSec* spouse,
    bool hasSpouse,
    INI_File* planIni,
    PlanWindow& window)
{
    SocSec& own = required(client, "Social Security record of the client");
    // Has to come before the estimate is handled, because switching the estimate off sets the
    // share to 0 again: a share of 50 with no estimate ends as 0.
    if (choice.share)
        own.SetColumn(QStringLiteral("SSNPercent"), Variant(*choice.share));
    // An estimate and a typed amount exclude each other. With the estimate on, the client's amount
    // goes to 0 and both fields are locked; with it off, the share goes to 0 and both fields open
    // for typing.
    if (choice.estimate) {
        window.setFieldValue(kSocSecField, QStringLiteral("0"));
        own.SetColumn(QStringLiteral("AnnualStart"), Variant(std::int64_t { 0 }));
        window.setFieldEnabled(kSocSecField, false);
        window.setFieldEnabled(kSpouseSocSecField, false);
    } else {
        own.SetColumn(QStringLiteral("SSNPercent"), Variant(std::int64_t { 0 }));
        window.setFieldEnabled(kSocSecField, true);
        window.setFieldEnabled(kSpouseSocSecField, true);
    }
    // Read back from the record after both steps, so the spouse's record and the settings get the
    // share that finally stands, not the one that was asked for.
    const std::int64_t share = own.GetColumn(QStringLiteral("SSNPercent")).toInt64();
    if (spouse)
        spouse->SetColumn(QStringLiteral("SSNPercent"), Variant(share));
    INI_File& ini = requiredIni(planIni);
    setKey(ini, QStringLiteral("SSN"), QStringLiteral("YES"));
    setKey(ini, QStringLiteral("SSNPercent"), QString::number(share));
    // With no rate in the choice the client's stored rate is kept, and it is also the one passed
    // on to the spouse.
    const double cola = choice.cola ? *choice.cola : own.GetColumn(QStringLiteral("COLA")).toDouble();
    own.SetColumn(QStringLiteral("COLA"), Variant(cola));
    if (hasSpouse && spouse)
        spouse->SetColumn(QStringLiteral("COLA"), Variant(cola));
}

// --- Taxes -----------------------------------------------------------------------------------

TaxChoice shownTaxChoice(const SocSec* client, const Pension* clientPension, INI_File* planIni)
{
    TaxChoice shown;
    // The record decides when there is one, even if the settings say otherwise; the settings key
    // is only the fallback for a missing record.
    shown.socialSecurityNet = client ? isOne(client->GetColumn(QStringLiteral("EnableTaxes")))
                                     : keySaysYes(planIni, QStringLiteral("SSNEnableTaxes"));
    shown.pensionNet = clientPension ? isOne(clientPension->GetColumn(QStringLiteral("EnableTaxes")))
                                     : keySaysYes(planIni, QStringLiteral("PensionEnableTaxes"));
    return shown;
}

void storeTaxChoice(const TaxChoice& choice,
    SocSec* client,
    SocSec* spouse,
    Pension* clientPension,
    Pension* spousePension,
    INI_File* planIni)
{
    const QString column = QStringLiteral("EnableTaxes");
    // One choice goes to both persons as 1 or 0 and to the settings as YES or NO, the two forms
    // that shownTaxChoice reads back.
    required(client, "Social Security record of the client").SetColumn(column, yesNo(choice.socialSecurityNet));
    if (spouse)
        spouse->SetColumn(column, yesNo(choice.socialSecurityNet));
    setKey(requiredIni(planIni), QStringLiteral("SSNEnableTaxes"), yesNoText(choice.socialSecurityNet));
    required(clientPension, "pension record of the client").SetColumn(column, yesNo(choice.pensionNet));
    if (spousePension)
        spousePension->SetColumn(column, yesNo(choice.pensionNet));
    setKey(requiredIni(planIni), QStringLiteral("PensionEnableTaxes"), yesNoText(choice.pensionNet));
}

} // namespace calc::plan
