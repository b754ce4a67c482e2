#pragma once

#include <QString>

// The texts of the Notes page. Note times are stored as locale-free
// "yyyy-MM-dd HH:mm:ss" and shown in the user's locale's short forms.
namespace worksheet {

// The stored time in the locale's short date and time; empty when the text
// cannot be read as a stored time (a note never edited has no modification time).
QString noteShortDateTime(const QString& stored);
// The stored time's date in the locale's short form; a text that cannot be
// read is shown as stored, up to its first blank.
QString noteShortDate(const QString& stored);
// What a note's row shows of its text: the first 100 characters of the
// trimmed text, on one line.
QString noteExcerpt(const QString& content);

} // namespace worksheet
