#pragma once

#include <QString>

// The one number formatter of the program: display masks such as
// "\$###,###,###0", "-0.0#%" or "#00", the leading-number reader and the plain
// text form of a number. Pure functions, C locale ("," groups, "." is the
// decimal point), halves rounded away from zero.
//
// Mask grammar:
//   "#"  a digit shown only where it is significant (no leading zeros; after the
//        decimal point, only when it is not a trailing zero)
//   "0"  a digit always shown
//   "."  the decimal point; the placeholders after it give the decimals
//   ","  among the integer placeholders: group thousands with ","
//   "%"  multiplies the number by 100 and writes "%" where it stands
//   "-"  writes the minus sign of a negative number where it stands
//   "\x" writes x literally ("\$", "\%": a literal percent does not scale)
//   any other character is written as it stands.
// A negative number keeps its sign even when the mask has no "-": the sign is
// then written in front of the whole text ("-$2,500"), so that an amount is
// never shown as its opposite. The sign is only written when the rounded
// number is not zero. When the integer part is zero and the mask has no "0"
// integer placeholder, no integer digit is written (0.065 in "#.0%" is
// "6.5%", 0.5 in "#.0" is ".5"); a text that would hold no digit at all shows
// "0". A decimal point with no decimal after it is dropped.
namespace NumberFormat {

// Formats value by mask. Non-finite values give "NaN", "INF" or "-INF"; a
// finite value that the mask makes too large to write (1e307 as a percent)
// gives "####". A mask's decimals count up to the 17 a double holds.
QString format(double value, const QString& mask);

// The leading number of a text, C locale: optional blanks, an optional sign,
// digits with at most one decimal point (and an optional exponent). A text
// that does not begin with a number reads 0 ("12abc" is 12, "$5" is 0).
double val(const QString& text);

// Reads back what a mask showed: dollar signs, thousands separators, percent
// signs and blanks are skipped, a "-" or enclosing parentheses make the number
// negative. "$1,500" is 1500, "12.5%" is 12.5 (the number as shown), "-$3.00"
// is -3. Text that is not such a number gives 0 with *ok false.
double parseDisplayed(const QString& text, bool* ok = nullptr);

// The plain text of a number: a whole number as its digits ("65", "-3"),
// otherwise up to seven significant digits with trailing zeros dropped
// ("0.3333333", "2.5"); very large or small numbers in exponent form.
QString str(double value);

} // namespace NumberFormat
