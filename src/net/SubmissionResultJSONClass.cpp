/*
 * Turns the service's JSON reply into objects and decides whether an offered version is newer than
 * the current one. Each class describes its members to JSONClass in a property list, and its
 * fromJSON creates an object and then runs constructor() on it. The reply's own constructor() also
 * builds the nested messages and the update offer, throwing when either has the wrong JSON type.
 * Since fromJSON returns only after that, a reply that throws never reaches the caller half
 * filled.
 */
#include "net/SubmissionResultJSONClass.h"

#include "platform/Exceptions.h"

#include <QRegularExpression>

#include <algorithm>

namespace net {

const JSONPropertyList& WebResultJSONClass::properties() const
{
    using C = WebResultJSONClass;
    // Built once and shared by all objects of the class: the entries name members through member
    // pointers and hold no object's values. The key text is what stands in the JSON, so renaming a
    // C++ member must leave it alone.
    static const JSONPropertyList list = {
        jsonProperty(QStringLiteral("dx"), &C::dx),
        jsonProperty(QStringLiteral("dy"), &C::dy),
        jsonProperty(QStringLiteral("HTML"), &C::HTML),
        jsonProperty(QStringLiteral("modal"), &C::modal),
        jsonProperty(QStringLiteral("url"), &C::url),
        jsonProperty(QStringLiteral("when"), &C::when),
    };
    return list;
}

std::shared_ptr<WebResultJSONClass> WebResultJSONClass::fromJSON(const JsonValue& item)
{
    auto r = std::make_shared<WebResultJSONClass>();
    r->constructor(item);
    return r;
}

const JSONPropertyList& UpdateJSONClass::properties() const
{
    using C = UpdateJSONClass;
    static const JSONPropertyList list = {
        jsonProperty(QStringLiteral("htmlnotes"), &C::htmlnotes),
        jsonProperty(QStringLiteral("notes"), &C::notes),
        jsonProperty(QStringLiteral("sha256"), &C::sha256),
        jsonProperty(QStringLiteral("url"), &C::url),
        jsonProperty(QStringLiteral("version"), &C::version),
    };
    return list;
}

namespace {

// The numbers of the first dotted run of digits in the text; empty when it has none.
QList<qulonglong> versionNumbers(const QString& text)
{
    // Only the first run counts: "v2026.1.3-rc4" gives 2026, 1, 3 and the 4 is ignored.
    static const QRegularExpression run(QStringLiteral("\\d+(\\.\\d+)*"));
    QList<qulonglong> numbers;
    const QRegularExpressionMatch match = run.match(text);
    if (!match.hasMatch())
        return numbers;
    for (const QString& part : match.captured().split(QLatin1Char('.'))) {
        bool ok = false;
        const qulonglong n = part.toULongLong(&ok);
        // A part too large for 64 bits makes the whole version unreadable, rather than leaving a
        // shortened list that would compare wrongly.
        if (!ok)
            return {};
        numbers << n;
    }
    return numbers;
}

} // namespace

bool versionIsNewer(const QString& offered, const QString& current)
{
    const QList<qulonglong> a = versionNumbers(offered);
    const QList<qulonglong> b = versionNumbers(current);
    // Only the offered text needs a number. If the current one has none, it compares as all zeros,
    // so an offer with a part above 0 is newer.
    if (a.isEmpty())
        return false;
    // Parts compare as numbers, so 2026.10 is newer than 2026.9, which a text comparison would
    // reverse. The loop runs to the longer list, and value() supplies 0 past the end of the
    // shorter: 2026.1.1 beats 2026.1.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qulonglong x = a.value(i, 0);
        const qulonglong y = b.value(i, 0);
        if (x != y)
            return x > y;
    }
    return false;
}

std::shared_ptr<UpdateJSONClass> UpdateJSONClass::fromJSON(const JsonValue& item)
{
    auto r = std::make_shared<UpdateJSONClass>();
    r->constructor(item);
    return r;
}

const JSONPropertyList& SubmissionResultJSONClass::properties() const
{
    using C = SubmissionResultJSONClass;
    static const JSONPropertyList list = {
        jsonProperty(QStringLiteral("AutoUpdate"), &C::AutoUpdate),
        jsonProperty(QStringLiteral("web"), &C::web),
    };
    return list;
}

void SubmissionResultJSONClass::constructor(const JsonValue& item)
{
    JSONClass::constructor(item);
    // The member may be absent, but a "web" given as null is found, is no array and so throws;
    // "AutoUpdate" below behaves the same way.
    if (const JsonValue* messages = item.find(QStringLiteral("web"))) {
        if (!messages->isArray())
            throw TypeMismatchException(QStringLiteral("The reply's \"web\" member is not a list."));
        for (const JsonValue& element : messages->elements()) {
            if (element.isObject())
                web.push_back(WebResultJSONClass::fromJSON(element));
        }
    }
    if (const JsonValue* offer = item.find(QStringLiteral("AutoUpdate"))) {
        if (!offer->isObject())
            throw TypeMismatchException(QStringLiteral("The reply's \"AutoUpdate\" member is not an object."));
        AutoUpdate = UpdateJSONClass::fromJSON(*offer);
    }
}

std::shared_ptr<SubmissionResultJSONClass> SubmissionResultJSONClass::fromJSON(const JsonValue& item)
{
    auto r = std::make_shared<SubmissionResultJSONClass>();
    r->constructor(item);
    return r;
}

std::shared_ptr<WebResultJSONClass> SubmissionResultJSONClass::getWebForEvent(const QString& event) const
{
    // The order of the reply decides: with two messages for "open", only the first is given. The
    // null test is there because web is public and could be filled with empty pointers.
    for (const auto& message : web) {
        if (message && message->when.compare(event, Qt::CaseInsensitive) == 0)
            return message;
    }
    return nullptr;
}

} // namespace net
