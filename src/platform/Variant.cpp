#include "platform/Variant.h"

#include "platform/Exceptions.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

template <typename Int>
Int truncatedOrZero(double value)
{
    // NaN passes both range comparisons below, as each is false for it, so it has to be stopped
    // here.
    if (!std::isfinite(value))
        return 0;
    const double t = std::trunc(value);
    // The upper test is >= because the largest 64-bit integer has no exact double: it rounds up to
    // 2^63, which is already out of range for the cast.
    if (t < static_cast<double>(std::numeric_limits<Int>::min())
        || t >= static_cast<double>(std::numeric_limits<Int>::max()))
        return 0;
    return static_cast<Int>(t);
}

} // namespace

bool Variant::isNumeric() const
{
    switch (kind()) {
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
        return true;
    default:
        return false;
    }
}

QString Variant::kindName(Kind kind)
{
    // Indexed by the enum's value, so the names must stay in the order of Kind, which in turn
    // follows the alternatives of m_value.
    static const char* const names[] = {
        "Nil", "Int32", "Int64", "Single", "Double", "Currency", "Date", "Text", "Object", "Boolean"
    };
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

// Scans by hand to find where the number ends, then parses that part alone. "-3.5e2x" is cut to
// "-3.5e2" and gives -350; ".5" gives 0.5, as digits on either side of the point will do.
double Variant::leadingNumber(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    std::int64_t whole = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII, which the
    // subtraction of '0' relies on.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        // Stopping at 15 digits keeps the sum from overflowing; longer numbers are still counted,
        // and parsed as text further down.
        if (digits < 15)
            whole = whole * 10 + (text[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    // A whole number of up to 15 digits (an age, a year) is exact as a
    // Double: it needs no parsing as text.
    const bool point = i < n && text[i] == QLatin1Char('.');
    const bool exponent = i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'));
    if (digits > 0 && digits <= 15 && !point && !exponent) {
        const auto value = static_cast<double>(whole);
        return text[start] == QLatin1Char('-') ? -value : value;
    }
    if (point) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    int end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ++j;
        int expDigits = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++expDigits;
        }
        // An exponent counts only with digits of its own: "7e" and "7e+" both give 7.
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

std::int32_t Variant::toInt32() const
{
    switch (kind()) {
    case Kind::Int32:
        return std::get<std::int32_t>(m_value);
    // Wraps where the other kinds give 0: 4294967301 held as Int64 becomes 5, but held as Double
    // it becomes 0.
    case Kind::Int64: {
        const auto v = std::get<std::int64_t>(m_value);
        return static_cast<std::int32_t>(v); // keeps the low 32 bits, as a cast does
    }
    default:
        return truncatedOrZero<std::int32_t>(toDouble());
    }
}

std::int64_t Variant::toInt64() const
{
    switch (kind()) {
    case Kind::Int32:
        return std::get<std::int32_t>(m_value);
    case Kind::Int64:
        return std::get<std::int64_t>(m_value);
    case Kind::Currency:
        return std::get<::Currency>(m_value).raw() / ::Currency::Scale;
    case Kind::Text: {
        // Whole numbers in text are read exactly, beyond double precision.
        bool ok = false;
        // Succeeds only if the whole trimmed text is an integer in range. 9007199254740993 stays
        // exact, where a double would end in 2; "12.7" fails here and becomes 12 through
        // leadingNumber.
        const auto v = std::get<QString>(m_value).trimmed().toLongLong(&ok);
        if (ok)
            return v;
        return truncatedOrZero<std::int64_t>(leadingNumber(std::get<QString>(m_value)));
    }
    default:
        return truncatedOrZero<std::int64_t>(toDouble());
    }
}

double Variant::toDouble() const
{
    switch (kind()) {
    case Kind::Nil:
        return 0.0;
    case Kind::Int32:
        return std::get<std::int32_t>(m_value);
    case Kind::Int64:
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case Kind::Single:
        return std::get<float>(m_value);
    case Kind::Double:
        return std::get<double>(m_value);
    case Kind::Currency:
        return std::get<::Currency>(m_value).toDouble();
    // Dates and objects have no number, so toBool must handle both before it falls back on this
    // method.
    case Kind::Date:
        return 0.0;
    case Kind::Text:
        return leadingNumber(std::get<QString>(m_value));
    case Kind::Object:
        return 0.0;
    case Kind::Boolean:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    }
    return 0.0;
}

::Currency Variant::toCurrency() const
{
    switch (kind()) {
    case Kind::Currency:
        return std::get<::Currency>(m_value);
    case Kind::Int32:
    case Kind::Int64:
        return ::Currency::fromDouble(static_cast<double>(toInt64()));
    case Kind::Text: {
        try {
            return ::Currency::fromString(std::get<QString>(m_value));
        } catch (const UnsupportedFormatException&) {
            // Text that fromString refuses is read by its leading number; an exception raised by
            // this second conversion goes on to the caller.
            return ::Currency::fromDouble(toDouble());
        }
    }
    default:
        return ::Currency::fromDouble(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(m_value);
    case Kind::Text: {
        const QString t = std::get<QString>(m_value).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        // Other text is true only if it starts with a nonzero number: "-1" is true, while "0.0",
        // "yes" and empty text are false.
        return leadingNumber(t) != 0.0;
    }
    case Kind::Object:
        return std::get<ObjectPtr>(m_value) != nullptr;
    case Kind::Date:
        return std::get<QDateTime>(m_value).isValid();
    default:
        return toDouble() != 0.0;
    }
}

QString Variant::toString() const
{
    switch (kind()) {
    case Kind::Nil:
    case Kind::Object:
        return QString();
    case Kind::Int32:
        return QString::number(std::get<std::int32_t>(m_value));
    case Kind::Int64:
        return QString::number(std::get<std::int64_t>(m_value));
    case Kind::Single:
        // Nine significant digits are enough to tell any two floats apart, so the text reads back
        // as the same float.
        return QString::number(static_cast<double>(std::get<float>(m_value)), 'g', 9);
    case Kind::Double:
        return QString::number(std::get<double>(m_value), 'g', QLocale::FloatingPointShortest);
    case Kind::Currency:
        return std::get<::Currency>(m_value).toString();
    case Kind::Date:
        // The form toDateTime reads back; milliseconds and the time zone are lost.
        return std::get<QDateTime>(m_value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Kind::Text:
        return std::get<QString>(m_value);
    case Kind::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

QDateTime Variant::toDateTime() const
{
    if (kind() == Kind::Date)
        return std::get<QDateTime>(m_value);
    if (kind() == Kind::Text) {
        const QString t = std::get<QString>(m_value).trimmed();
        QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A date alone means midnight. If that reading fails too, as with "2024-02-30", the result
        // is an invalid QDateTime.
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        return dt;
    }
    return QDateTime();
}

// Nil counts as an absent object and gives a null pointer; other kinds that hold no object throw.
// Callers must still check for null, as the Object kind can hold a null pointer itself.
ObjectPtr Variant::toObject() const
{
    if (kind() == Kind::Object)
        return std::get<ObjectPtr>(m_value);
    if (kind() == Kind::Nil)
        return nullptr;
    throw TypeMismatchException(QStringLiteral("A %1 value is not an object.").arg(kindName(kind())));
}

bool Variant::strictEquals(const Variant& other) const
{
    // No conversion takes place: Int32 1 and Double 1.0 differ.
    if (kind() != other.kind())
        return false;
    // NaN never equals itself under ==, so two Double NaNs are matched explicitly; otherwise such
    // a value would differ from its own copy.
    if (kind() == Kind::Double) {
        const double a = std::get<double>(m_value), b = std::get<double>(other.m_value);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    // Objects compare by pointer: two separate objects with the same content are unequal.
    return m_value == other.m_value;
}
