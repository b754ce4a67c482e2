/*
 * Moves the report options between App members and the "Printing" section of the loaded settings,
 * driven by one constant table. Each row names a key, the App member behind it and its places in
 * the different walks; select turns the table into the filtered or sorted list a caller needs.
 * Reading goes from the section through the rule for the row's kind into App, and may add missing
 * keys to the section in memory. Writing goes the other way and ends by saving the file. App's
 * PlanIni must be set before either direction runs.
 */
#include "data/settings/PrintSettings.h"

#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "platform/Variant.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

// Typed null member pointers for the slot a row does not use: a title has no flag member, a flag
// or design no title member. Kind must therefore be checked before either pointer is applied to an
// App.
constexpr qint64 App::*NoFlag = nullptr;
constexpr QString App::*NoTitle = nullptr;

Option flag(const char* key, qint64 App::*member, const char* box, int startup, bool reread, int section)
{
    return { key, Kind::Flag, member, NoTitle, "", box, startup, reread, section };
}

// The table in the save's order. The start-up reading takes "prtIncludeNetWorth"
// before "prtIncludeLiabilities"; the window's opening reads again every flag
// but the client name; a Print counts the 15 section boxes in the order of
// their names.
const std::vector<Option> kOptions = {
    flag("prtIncludeCover", &App::prtIncludeCover, "cboxIncludeCover", 1, true, 3),
    flag("prtIncludeAssumptions", &App::prtIncludeAssumptions, "cboxIncludeAssumptions", 2, true, 1),
    flag("prtIncludeClientNotes", &App::prtIncludeClientNotes, "cboxIncludeClientNotes", 3, true, 2),
    flag("prtIncludeDisclaimers", &App::prtIncludeDisclaimers, "cboxIncludeDisclaimers", 4, true, 4),
    flag("prtIncludeExpenses", &App::prtIncludeExpenses, "cboxIncludeExpenses", 5, true, 5),
    flag("prtIncludeLiabilities", &App::prtIncludeLiabilities, "cboxIncludeLiabilities", 7, true, 9),
    flag("prtIncludeNetWorth", &App::prtIncludeNetWorth, "cboxIncludeNetWorth", 6, true, 11),
    flag("prtIncludeIncomeGraph", &App::prtIncludeIncomeGraph, "cboxIncludeIncomeGraph", 8, true, 6),
    flag("prtIncludeInfusions", &App::prtIncludeInfusions, "cboxIncludeInfusions", 9, true, 7),
    flag("prtIncludeInvestments", &App::prtIncludeInvestments, "cboxIncludeInvestments", 10, true, 8),
    flag("prtIncludeLifeNeeds", &App::prtIncludeLifeNeeds, "cboxIncludeLifeNeeds", 11, true, 10),
    flag("prtIncludePageNumbers", &App::prtIncludePageNumbers, "cboxIncludePageNumbers", 12, true, 0),
    { "prtPrintClassic", Kind::Design, &App::prtPrintClassic, NoTitle, "", "", 13, false, 0 },
    flag("prtPrintClientName", &App::prtPrintClientName, "cboxPrintClientName", 14, false, 0),
    flag("prtIncludeRMDs", &App::prtIncludeRMDs, "cboxIncludeRMDs", 15, true, 12),
    flag("prtIncludeSavingsGraph", &App::prtIncludeSavingsGraph, "cboxIncludeSavingsGraph", 16, true, 13),
    flag("prtIncludeSavingsSolver", &App::prtIncludeSavingsSolver, "cboxIncludeSavingsSolver", 17, true, 14),
    flag("prtIncludeSpreadsheet", &App::prtIncludeSpreadsheet, "cboxIncludeSpreadsheet", 18, true, 15),
    flag("prtDisableDisclaimersEdit", &App::prtDisableDisclaimersEdit, "", 19, true, 0),
    flag("prtIncludeDisclaimersAlways", &App::prtIncludeDisclaimersAlways, "", 20, true, 0),
    { "prtTitle", Kind::Title, NoFlag, &App::prtTitle, "Retirement Income Report", "", 21, false, 0 },
    { "prtTitleLifeNeeds",
        Kind::Title,
        NoFlag,
        &App::prtTitleLifeNeeds,
        "Life Insurance Needs Report",
        "",
        22,
        false,
        0 },
};

// The result points into kOptions, which is constant and lives as long as the program, so callers
// may keep the pointers but do not own them. The stable sort leaves rows that compare equal in
// table order.
template <class Keep, class Less> std::vector<const Option*> select(Keep keep, Less less)
{
    std::vector<const Option*> chosen;
    for (const Option& option : kOptions)
        if (keep(option))
            chosen.push_back(&option);
    std::stable_sort(chosen.begin(), chosen.end(), less);
    return chosen;
}

// Says that no row comes before another, so the stable sort in select changes nothing.
const auto tableOrder = [](const Option*, const Option*) { return false; };

INI_Section& printingSection(App& a)
{
    if (!a.PlanIni)
        throw NilObjectException(QStringLiteral("The settings file Plan.ini is not loaded."));
    // Section adds "Printing" when it is missing, so a settings file without it still gives a
    // usable, empty section.
    return *a.PlanIni->Section(SectionName);
}

QString key(const Option& option)
{
    return QString::fromLatin1(option.key);
}

void read(App& a, const Option& option)
{
    INI_Section& section = printingSection(a);
    switch (option.kind) {
    case Kind::Flag:
        // The member pointer held in the row is applied to this App, so one statement serves every
        // flag.
        a.*option.flag = readFlag(section, key(option));
        break;
    case Kind::Design:
        a.*option.flag = readDesign(section);
        break;
    case Kind::Title:
        a.*option.title = readTitle(section, key(option), QString::fromLatin1(option.fallback));
        break;
    }
}

} // namespace

// The table is a vector filled during static initialisation, so neither this nor the functions
// that walk it may be called from another file's static initialisers.
const std::vector<Option>& options()
{
    return kOptions;
}

std::vector<const Option*> startupOrder()
{
    return select([](const Option&) { return true; },
        [](const Option* a, const Option* b) { return a->startupOrder < b->startupOrder; });
}

std::vector<const Option*> openingFlags()
{
    return select([](const Option& o) { return o.readAtOpening; }, tableOrder);
}

std::vector<const Option*> checkBoxes()
{
    // The box name is an empty string, not a null pointer, on rows without a check box, so testing
    // its first character is enough.
    return select([](const Option& o) { return *o.checkBox != '\0'; }, tableOrder);
}

std::vector<const Option*> sectionBoxes()
{
    return select([](const Option& o) { return o.sectionOrder > 0; },
        [](const Option* a, const Option* b) { return a->sectionOrder < b->sectionOrder; });
}

const Option* find(const QString& name)
{
    // The comparison respects letter case, unlike key lookup in a section: "prttitle" finds no row
    // here.
    for (const Option& option : kOptions)
        if (name == QLatin1String(option.key))
            return &option;
    return nullptr;
}

qint64 readFlag(INI_Section& section, const QString& name)
{
    return section.Attribute(name)->Yes() ? 1 : 0;
}

// The answer depends on earlier calls: the first one on a section without the marker adds it in
// memory, so the next one goes on to the stored text.
qint64 readDesign(INI_Section& section)
{
    // The marker is asked for first, before any read could add it.
    if (!section.HasAttribute(DesignMarker)) {
        // A file that never had the marker starts with design 1.
        section.Attribute(DesignMarker)->Value = Variant(std::int64_t(1));
        return 1;
    }
    // Just the first character counts: "2" gives 2, and "25" gives 2 as well.
    const QString stored = section.Attribute(QStringLiteral("prtPrintClassic"))->Value.toString();
    return static_cast<qint64>(std::trunc(Variant::leadingNumber(stored.left(1))));
}

QString readTitle(INI_Section& section, const QString& name, const QString& fallback)
{
    const QString value = section.Attribute(name)->Value.toString().trimmed();
    // Length is measured after trimming, so " A " gives the fallback while "AB" is kept. The
    // fallback is only returned; the section keeps its stored text.
    return value.length() < 2 ? fallback : value;
}

void readAtStartup(App& a)
{
    for (const Option* option : startupOrder())
        read(a, *option);
}

void readOpeningFlags(App& a)
{
    // The design, the client name flag and the titles are not in this list, so App keeps their
    // current values.
    for (const Option* option : openingFlags())
        read(a, *option);
}

void writeOptions(App& a)
{
    for (const Option& option : kOptions) {
        INI_PropertyPtr property = printingSection(a).Attribute(key(option));
        switch (option.kind) {
        case Kind::Flag:
            // Any number other than 1 is stored as "N", so a flag holding 2 comes back as 0 at the
            // next reading.
            property->Value = Variant(a.*option.flag == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
            break;
        case Kind::Design:
            property->Value = Variant(QString::number(a.*option.flag));
            break;
        case Kind::Title:
            property->Value = Variant(a.*option.title);
            break;
        }
    }
    // Saved once, after the loop has put all the values in the section. PlanIni cannot be null
    // here, because printingSection would have raised on the first row.
    a.PlanIni->Save();
}

int designItem(qint64 design)
{
    // For example 1 gives 1, while 2, 7 and -1 all give item 2.
    return design == 0 || design == 1 ? static_cast<int>(design) : 2;
}

} // namespace printing
