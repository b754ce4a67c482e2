#pragma once

#include <QDate>

// Ages and milestone years from a birth date. A null (or invalid) QDate
// stands for a person without a valid birth date; every function then gives
// its fallback value instead of failing. Today's date comes from
// platform::clock().
namespace qvGlobalFunctions {

// Age in whole years today, at most calc::plan::kHighestCountedAge, 110 (the
// cap applies before the birthday test, so 110 or more years back gives 109
// before the birthday); 0 without a birth date. A birth date in the future
// gives a negative age.
qint64 CalcAge(const QDate& birthDate);

// The calendar year in which the person reaches 59½: birth year + 59 for
// births from January to June, + 60 from July on. Without a birth date: the
// current year.
qint64 Calc59HalfYear(const QDate& birthDate);

// The year of the required beginning date: birth year + 73 before 1960,
// + 75 from 1960. Without a birth date: a message, then the current year.
qint64 CalcRBDYear(const QDate& birthDate);

// Age on 31 December of the current year; 65 without a birth date.
qint64 GetAgeByEndofYear(const QDate& birthDate);

// Age on 31 December of futureYear (futureYear − birth year). Without a birth
// date: a message, then 65.
qint64 GetAgeByEndofFutureYear(const QDate& inBDate, qint64 futureYear);

} // namespace qvGlobalFunctions
