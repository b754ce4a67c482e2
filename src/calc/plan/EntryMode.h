#pragma once

#include <QString>
#include <QStringView>

namespace calc {

// The one reading of a stored entry mode ("MatchDP", "ContribDP",
// "TaxContribDP", "TaxFreeContribDP"): a value whose first two characters are
// "DO", in any letter case, means dollars ("DOL", "dol", "Dollars"); anything
// else, "PER" and an empty value included, means percent of pay. A leading
// blank is not skipped.
inline bool isDollarEntryMode(const QString& mode)
{
    return QStringView(mode).left(2).compare(QLatin1String("DO"), Qt::CaseInsensitive) == 0;
}

} // namespace calc
