#pragma once

#include "data/records/PlanRecords.h"

#include <QString>

#include <cstdint>
#include <optional>

class INI_File;

// What the three option dialogs (pension cost of living, Social Security and
// taxes) show when they open and what they write when the user confirms,
// without a window: the dialogs hand their controls' states in and out.
// Percentages are numbers in percent (3 means 3 % a year). A record that a
// step needs and the plan lacks raises NilObjectException at that step; what
// was written before stays written.
namespace calc::plan {

class PlanWindow;

// The number at the start of a text, or none when the text does not begin
// with a number (blanks, an optional sign, digits with an optional fraction).
std::optional<double> leadingNumberIfAny(const QString& text);

// --- Pension cost of living ---------------------------------------------------------------

// The two phases of a pension and their columns in the `Pension` record.
struct PensionPhase
{
    const char* optionColumn; // "OptionBefore", "OptionAfter"
    const char* colaColumn; // "COLA_Before", "COLA_After"
};
inline constexpr PensionPhase kPensionBefore { "OptionBefore", "COLA_Before" };
inline constexpr PensionPhase kPensionAfter { "OptionAfter", "COLA_After" };

// The choices of a phase: 0 no adjustment, 1 the plan's inflation, 2 a
// custom percentage typed into the dialog.
inline constexpr std::int64_t kPensionNoAdjustment = 0;
inline constexpr std::int64_t kPensionInflation = 1;
inline constexpr std::int64_t kPensionCustom = 2;

// The stored option of a phase: the leading number of the stored value, cut
// toward zero (an empty value is 0). Other numbers than 0 to 2 come back as
// stored; the dialog has no choice for them.
std::int64_t storedPensionOption(const Pension& client, const PensionPhase& phase);
// The stored adjustment as the custom field shows it: "0.0" (2.5 is "2.5").
QString storedPensionCola(const Pension& client, const PensionPhase& phase);

// The custom percentage's check when the user leaves its field: an empty text
// reads 0; a percentage from 0 to 10 is accepted and shown "0.0%" ("5" is
// "5.0%", "abc" is "0.0%"); anything else is refused and the text stays.
struct PercentCheck
{
    bool accepted = false;
    QString text; // what the field shows afterwards
};
PercentCheck checkCustomPercentage(const QString& text);
inline const QString kPercentRangeTitle = QStringLiteral("Acceptable Percentages");
inline const QString kPercentRangeMessage
    = QStringLiteral("This program will only accept percentages between 0% and 10%.");

// One phase's choice as OK stores it.
struct PensionChoice
{
    std::int64_t option = kPensionNoAdjustment;
    QString customText; // the custom field's text, whose number is stored for option 2
};

// Writes a phase's option and adjustment into the client's record and then,
// when there is one, into the spouse's: the option as a whole number; the
// adjustment 0, the plan's "Inflation" as it is held, or the number the
// custom text begins with ("2.0%" stores 2).
void storePensionPhase(
    Pension* client, Pension* spouse, const Plan* plan, const PensionPhase& phase, const PensionChoice& choice);

// --- Social Security -------------------------------------------------------------------------

// The share of the built-in estimate the dialog shows: 75, 50 or 25 as
// stored, 100 for any other stored share (0 included).
std::int64_t shownSocialSecurityShare(const SocSec& client);
// Whether the built-in estimate is on: a stored share other than 0.
bool shownSocialSecurityEstimate(const SocSec& client);
// The stored COLA as the field shows it, with up to two decimals ("2.55",
// "3.0", "0.0").
QString shownSocialSecurityCola(const SocSec& client);

// What OK stores. `cola` is none when the field still shows what it showed
// at opening: the stored COLA is then kept as it is (and copied to a spouse).
struct SocialSecurityChoice
{
    std::optional<std::int64_t> share; // the selected radio button (100, 75, 50 or 25); none keeps the stored share
    bool estimate = false; // the check box
    std::optional<double> cola;
};

// The COLA typed into the field, or none when the text does not begin with a
// number (an empty field included): OK then refuses it.
std::optional<double> readSocialSecurityCola(const QString& text);
inline const QString kColaTitle = QStringLiteral("Social Security COLA");
inline const QString kColaMessage
    = QStringLiteral("Please enter the COLA as a number of percent, for example 2.55. Nothing has been changed.");

// The press on the clear estimate check box while the amount field was
// disabled at opening: clears each person's "AnnualStart" and "SSNPercent"
// and shows $0 in the amount fields, enabled. A spouse's record is written
// only when it exists.
void clearSocialSecurityAmounts(SocSec& client, SocSec* spouse, bool hasSpouse, PlanWindow& window);

// Stores the choice after OK (the window's changed mark and the projection
// are the dialog's): the client's share, "AnnualStart" and amount fields by
// the check box, the spouse record's share, the keys "SSN" and "SSNPercent"
// of "Plan.ini", and the COLA of the client and of a spouse that has a record.
void storeSocialSecurityChoice(const SocialSecurityChoice& choice,
    SocSec* client,
    SocSec* spouse,
    bool hasSpouse,
    INI_File* planIni,
    PlanWindow& window);

// --- Taxes -----------------------------------------------------------------------------------

// Net of taxes (checked) or gross, for projected Social Security and pensions.
struct TaxChoice
{
    bool socialSecurityNet = false;
    bool pensionNet = false;
};

// What the tax dialog shows: the plan's own choice, "EnableTaxes" = 1 of the
// client's records; the "Plan.ini" key only where the record is missing.
TaxChoice shownTaxChoice(const SocSec* client, const Pension* clientPension, INI_File* planIni);

// Writes both people's records (1 or 0) and both keys ("YES" or "NO"):
// Social Security first, then pensions.
void storeTaxChoice(const TaxChoice& choice,
    SocSec* client,
    SocSec* spouse,
    Pension* clientPension,
    Pension* spousePension,
    INI_File* planIni);

// What the pension and tax dialogs say when the main window, a record they
// write or the settings file is missing.
inline const QString kOptionsNilTitle = QStringLiteral("Pension");
inline const QString kOptionsNilMessage
    = QStringLiteral("Contact Support: Pension OK click: Tried to access a Nil object!");

// The section of "Plan.ini" the options live in.
inline const QString kOptionsSection = QStringLiteral("401zUvuv");

} // namespace calc::plan
