#include "data/settings/HelpLinks.h"

#include "data/qvGlobals.h"
#include "platform/Seams.h"

#include <array>

namespace qvGlobalFunctions {

const QString HelpBaseAddress = QStringLiteral("https://www.quorvex.com/");

namespace {

// Topics by help number; numbers without a topic open the help home.
const std::array<const char*, 25> FieldTopics = {
    "",
    "Birthdate and Current Age",
    "Retirement Age",
    "Annual Contributions",
    "Estimated Annual Inflation",
    "Annual Job Income, Salary or Pay",
    "Current Balances",
    "Retirement Income Goal",
    "Annual Return before retirement",
    "Annual Return During Retirement",
    "Estimated Annual Raise",
    "Company Match",
    "",
    "Pension",
    "Current Balances",
    "Annual Contributions",
    "Pension Start Age",
    "Annual Return During Retirement",
    "Current and Retirement Tax Rates",
    "Social Security Benefits",
    "Cost Basis - NQ",
    "Max Withdrawal Percentage - NQ",
    "Pension Stop Age",
    "Social Security Stop Age",
    "End Illustration at Age",
};

void setRange(std::vector<bool>& table, int from, int to, bool value)
{
    for (int code = from; code <= to; ++code)
        table[static_cast<std::size_t>(code)] = value;
}

QString escape(uint code)
{
    return QLatin1Char('%') + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')).right(2);
}

} // namespace

void SetSafeChars()
{
    std::vector<bool>& table = m_SafeChar;
    // Built once: its highest index is 256 from then on.
    if (table.size() > 3)
        return;
    table.assign(257, false);
    setRange(table, 0, 47, false);
    setRange(table, 48, 57, true);
    setRange(table, 58, 64, false);
    setRange(table, 65, 90, true);
    setRange(table, 91, 96, false);
    setRange(table, 97, 122, true);
    setRange(table, 123, 255, false);
    table['&'] = true;
    table['='] = true;
}

QString URLEncodePageName(const QString& name)
{
    SetSafeChars();
    const std::vector<bool>& table = m_SafeChar;
    QString out;
    for (const uint code : name.toUcs4()) {
        if (code < table.size() && table[code])
            out.append(QChar(static_cast<char16_t>(code)));
        else if (code <= 255)
            out.append(escape(code));
        else
            for (const char byte : QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1).toUtf8())
                out.append(escape(static_cast<unsigned char>(byte)));
    }
    return out;
}

QString HelpAddress(const QString& topic)
{
    if (topic.isEmpty())
        return HelpBaseAddress + QStringLiteral("help");
    return HelpBaseAddress + QStringLiteral("help/") + URLEncodePageName(topic) + QStringLiteral(".htm");
}

void launchHelp(const QString& topic)
{
    platform::openAddress(HelpAddress(topic));
}

QString HelpTopicForIndex(qint64 index)
{
    if (index < 0 || index >= static_cast<qint64>(FieldTopics.size()))
        return QString();
    return QString::fromLatin1(FieldTopics[static_cast<std::size_t>(index)]);
}

void launchHelpField(qint64 index)
{
    launchHelp(HelpTopicForIndex(index));
}

void launchHelpField()
{
    launchHelpField(helpIndex);
}

} // namespace qvGlobalFunctions
