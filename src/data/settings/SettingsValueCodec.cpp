/*
 * Decides whether a text survives being kept on one trimmed line, and wraps it as marked Base64
 * when it would not. The writer calls storedForm; the reader calls decode, where an empty optional
 * means the text is to be taken as it stands.
 */
#include "data/settings/SettingsValueCodec.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>

namespace SettingsValueCodec {

const QString Marker = QStringLiteral("{base64}");

namespace {

// A character the one-line format cannot keep: line ends split the value,
// and other control characters have no business in a key line.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

bool readsAsNone(const QString& value)
{
    return value.trimmed().compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0;
}

bool needsEncoding(const QString& value, Kind kind)
{
    if (value.startsWith(Marker) || std::any_of(value.begin(), value.end(), isControl))
        return true;
    if (kind == Kind::Line)
        return false;
    if (value != value.trimmed())
        return true;
    // "Legal", with 5 characters, is encoded; "Notice", with 6, stays plain.
    if (kind == Kind::Disclaimer)
        return (!value.isEmpty() && value.size() <= 5) || readsAsNone(value);
    return false;
}

QString storedForm(const QString& value, Kind kind)
{
    return needsEncoding(value, kind) ? encode(value) : value;
}

QString encode(const QString& value)
{
    // "Hi" becomes "{base64}SGk=".
    return Marker + QString::fromLatin1(value.toUtf8().toBase64());
}

std::optional<QString> decode(const QString& stored)
{
    if (!stored.startsWith(Marker))
        return std::nullopt;
    // Characters outside Latin-1 turn into "?", which the strict Base64 decoding then rejects.
    const QByteArray base64 = stored.mid(Marker.size()).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to a QString, so hasError() means something
    // only after this line.
    QString text = utf8.decode(*decoded);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace SettingsValueCodec
