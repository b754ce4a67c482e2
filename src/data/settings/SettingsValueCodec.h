#pragma once

#include <QString>

#include <optional>

// How the adviser's texts are kept in "Dodu.ini".
//
// A key line holds one line, and the reader trims it; so a text with line
// ends, or whose blanks at either end matter, would come back cut or changed.
// Such a value is written on one line as a marker followed by the Base64 of
// its UTF-8, which the reader decodes whole. Every other value is written
// plain, so files written before, and hand edits, read as they always did.
namespace SettingsValueCodec {

// The prefix of an encoded value.
extern const QString Marker;

// The "Dodu.ini" placeholder for a value that is not set: the word "None" in
// any letter case, blanks around it ignored.
bool readsAsNone(const QString& value);

// What a value's reader does with a plain value, so the writer knows when a
// plain line would not give the value back.
enum class Kind
{
    // One-line settings (names, fonts, sizes, the title): the reader trims
    // them and may take "None" as not set; only a line end or another control
    // character forces the encoded form.
    Line,
    // A text kept whole (the advertising text): encoded as well when blanks
    // at either end would be trimmed away.
    Text,
    // A disclaimer text: as Text, and encoded also when the reader would pass
    // it over (1 to 5 characters, or reading as "None").
    Disclaimer,
};

// The form written for the value: the value itself, or Marker + Base64.
// A value that begins with the marker is always encoded, so it never reads
// back as something else.
QString storedForm(const QString& value, Kind kind);
bool needsEncoding(const QString& value, Kind kind);

// Marker + Base64 of the value's UTF-8.
QString encode(const QString& value);
// The text of an encoded value; nothing for a plain value (no marker, or a
// marker followed by something that is not Base64 of UTF-8 text).
std::optional<QString> decode(const QString& stored);

} // namespace SettingsValueCodec
