#pragma once

#include <QChar>
#include <QString>

// Small conversions between text and values shared by the windows, the
// backup routine and the reports.
namespace qvGlobalFunctions {

// Reads a number back from a typed or displayed text: every character other
// than "-", a digit or the decimal separator is dropped (currency signs,
// grouping separators, "%", blanks, parentheses, letters), the separator
// becomes ".", and the leading number of what is left is the result (0 when
// there is none). The program formats numbers in the C locale, so "." is the
// separator unless one is given.
double Deformat(const QString& text, QChar decimalSeparator = QLatin1Char('.'));
// The same operation; "3.5%" gives 3.5 (percent units, not divided by 100).
double DeformatPercent(const QString& text, QChar decimalSeparator = QLatin1Char('.'));

// A whole number as its digits ("65", "-3"); any other number with at most
// seven decimals, trailing zeros dropped ("2.5", "0.3333333").
QString X3_Str(double value);

// The number ("1" to "12") of an English month name; "1" for any other text.
QString GetMonthNum(const QString& monthName);
// The English name of month 1 to 12; "January" for 0 or less. Raises
// OutOfBoundsException above 12 (callers keep the number in range).
QString GetMonthStr(qint64 month);

// The current local date and time as "YYYY-MM-DD_HH_MM_SS", fit for a file name.
QString CurrentTimeString();

// Non-overlapping occurrences of needle in text, left to right; 0 for an empty needle.
qint64 QVInstrCount(const QString& text, const QString& needle);

} // namespace qvGlobalFunctions
