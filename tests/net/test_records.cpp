/*
 * Covers the records built on JSONClass: writing with Build_JSONitem, reading with constructor,
 * and the concrete records for the request envelope, the server reply and the update offer. A
 * record lists its members in a property table, which sets the keys and their order when written
 * and the plain fields that can be filled when read. Nested records and lists are left to the
 * record class, as fromJSON does for the reply. An envelope gathers its facts while it is being
 * constructed, so clock, settings and identity have to be set before one is made.
 */
#include "net/JSONClass.h"
#include "net/ServiceSettings.h"
#include "net/SubmissionResultJSONClass.h"
#include "net/UserDataJSONClass.h"
#include "platform/Exceptions.h"
#include "support/Fakes.h"
#include "support/NetFakes.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using net::JSONClass;
using net::jsonProperty;
using net::JSONPropertyList;
using net::JsonValue;

namespace {

// A record with one property of every kind, for the base's rules.
class SampleRecord : public JSONClass
{
public:
    const JSONPropertyList& properties() const override
    {
        using C = SampleRecord;
        // Built on the first call and shared by all instances, which works because it holds
        // pointers to members and not values. The order of the entries is the order of the written
        // keys, so "count" comes out after "item".
        static const JSONPropertyList list = {
            jsonProperty("a____b", &C::a____b),
            jsonProperty("a___b", &C::a___b),
            jsonProperty("a__b", &C::a__b),
            jsonProperty("child", &C::child),
            jsonProperty("children", &C::children),
            jsonProperty("CURRENT_DATE", &C::CURRENT_DATE),
            jsonProperty("flag", &C::flag),
            jsonProperty("item", &C::item),
            jsonProperty("count", &C::count),
            jsonProperty("ratio", &C::ratio),
            jsonProperty("texts", &C::texts),
        };
        return list;
    }

    // In a written key each "__" turns into "-", taken in pairs from the left: a____b becomes
    // "a--b", a___b becomes "a-_b" and a__b becomes "a-b".
    QString a____b;
    QString a___b;
    QString a__b;
    // A null record, an empty list and a null JSON item are left out when writing. The plain
    // fields are written even at their defaults.
    std::shared_ptr<SampleRecord> child;
    std::vector<std::shared_ptr<SampleRecord>> children;
    QString CURRENT_DATE;
    bool flag = false;
    net::JSONItem item;
    qint64 count = 0;
    double ratio = 0;
    QStringList texts;
};

// A record with only optional members: nothing to write.
class OptionalOnly : public JSONClass
{
public:
    const JSONPropertyList& properties() const override
    {
        // The key is the text given here and need not match the C++ name: records goes under
        // "list".
        static const JSONPropertyList list = {
            jsonProperty("item", &OptionalOnly::item),
            jsonProperty("list", &OptionalOnly::records),
            jsonProperty("texts", &OptionalOnly::texts),
        };
        return list;
    }
    net::JSONItem item;
    std::vector<std::shared_ptr<OptionalOnly>> records;
    QStringList texts;
};

// Keeps order and repeats, so comparing the result with a list checks the sequence of the keys and
// not just their presence.
QStringList keysOf(const JsonValue& obj)
{
    QStringList keys;
    for (const auto& m : obj.members())
        keys << m.key;
    return keys;
}

} // namespace

TEST(JSONClassWriting, WritesEachKindByItsRule)
{
    // Only one field is set, so the child's text shows the defaults: empty texts, false and zeros
    // are written, while its own child, children, item and texts are missing.
    auto child = std::make_shared<SampleRecord>();
    child->a__b = "inner";
    SampleRecord r;
    r.a____b = "4";
    r.a___b = "3";
    r.child = child;
    // The same record twice is written out in full twice; sharing it leaves no trace in the JSON.
    r.children = { child, child };
    r.CURRENT_DATE = "2026-03-05 10:00:00";
    r.flag = true;
    // The item's members keep their own order, "z" before "a".
    r.item = net::makeJSONItem(JsonValue::parse(R"({"z":1,"a":2})"));
    r.count = 7;
    r.ratio = 0.25;
    // Empty entries are dropped from a text list: three entries give ["x","y"].
    r.texts = { "x", "", "y" };

    const QByteArray inner
        = R"({"a--b":"","a-_b":"","a-b":"inner","CURRENT_DATE":"","flag":false,"count":0,"ratio":0})";
    EXPECT_EQ(r.Build_JSONitem().toCompactJson(),
        QByteArray(R"({"a--b":"4","a-_b":"3","a-b":"","child":)") + inner + R"(,"children":[)" + inner + "," + inner
            + R"(],"CURRENT_DATE":"2026-03-05 10:00:00","flag":true,"item":{"z":1,"a":2},"count":7,)"
            + R"("ratio":0.25,"texts":["x","y"]})");
}

TEST(JSONClassWriting, LeavesOutWhatIsNotThere)
{
    OptionalOnly empty;
    EXPECT_EQ(empty.Build_JSONitem().toCompactJson(), QByteArray("{}"));

    OptionalOnly onlyEmptyTexts;
    // The list itself is not empty, so its key is written, but both entries are dropped and the
    // array ends up empty. With no entries at all, as above, the key is missing too.
    onlyEmptyTexts.texts = { "", "" };
    EXPECT_EQ(onlyEmptyTexts.Build_JSONitem().toCompactJson(), QByteArray(R"({"texts":[]})"));
}

TEST(JSONClassWriting, ARecordListWithAHoleFailsWhole)
{
    OptionalOnly r;
    // A null entry is neither skipped nor written as null. The exception means the caller gets no
    // partly filled list.
    r.records = { std::make_shared<OptionalOnly>(), nullptr };
    EXPECT_THROW(r.Build_JSONitem(), NilObjectException);
}

TEST(JSONClassReading, FillsPlainFieldsByNameIgnoringCase)
{
    SampleRecord r;
    // Set beforehand to show that the base neither replaces nor clears a list, although the input
    // has a "texts" key.
    r.texts = { "kept" };
    // Despite its name, constructor is an ordinary method that fills an existing record. Values
    // are converted on the way: the text "12" becomes 12 and the number 1 becomes true. A key
    // without a property is passed over.
    r.constructor(JsonValue::parse(R"({
        "COUNT": "12", "Flag": 1, "RATIO": 0.5, "a-b": "not a__b", "A__B": "yes",
        "child": {"a__b": "x"}, "children": [{}], "item": {"k": 1}, "texts": ["t"], "unknown": 3
    })"));
    EXPECT_EQ(r.count, 12);
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.ratio, 0.5);
    EXPECT_EQ(r.a__b, "yes"); // a key with "-" is not read back into "__"
    EXPECT_EQ(r.child, nullptr); // records, lists and JSON items are the record class's to read
    EXPECT_TRUE(r.children.empty());
    EXPECT_EQ(r.item, nullptr);
    EXPECT_EQ(r.texts, QStringList { "kept" });
}

TEST(JSONClassReading, AValueThatDoesNotConvertKeepsItsFieldAndTheRestGoesOn)
{
    SampleRecord r;
    r.count = 5;
    r.a__b = "before";
    // "many" does not convert, so count stays 5 for the moment, and the null leaves a__b alone.
    // Reading goes on, and the second "count" turns 9.0 into 9.
    r.constructor(JsonValue::parse(R"({"count": "many", "a__b": null, "flag": true, "count": 9.0})"));
    EXPECT_EQ(r.a__b, "before");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.count, 9); // keys are applied in their order: the later one wins
}

TEST(JSONClassReading, RefusesWhatIsNotAnObject)
{
    SampleRecord r;
    // An array and a null are both refused, while an empty object is valid input.
    EXPECT_THROW(r.constructor(JsonValue::parse("[1]")), TypeMismatchException);
    EXPECT_THROW(r.constructor(JsonValue()), TypeMismatchException);
    EXPECT_NO_THROW(r.constructor(JsonValue::parse("{}")));
}

TEST(JSONClassTables, EveryRecordListsItsPropertiesInNameOrder)
{
    const net::WebResultJSONClass web;
    const net::UpdateJSONClass update;
    const net::SubmissionResultJSONClass reply;
    // Has to come before the envelope, which reads the clock while it is constructed. Locals are
    // destroyed in reverse, so the guard also outlives it.
    testing_support::SeamGuard seams;
    const net::UserDataJSONClass envelope;
    const JSONClass* records[] = { &web, &update, &reply, &envelope };
    for (const JSONClass* r : records) {
        QStringList names;
        for (const auto& p : r->properties())
            names << p.name;
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            // Case is ignored, which puts "AutoUpdate" before "web" and lets upper- and lower-case
            // names mix in one table.
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        EXPECT_EQ(names, sorted);
        // removeDuplicates returns how many entries it removed, so 0 means no name is listed
        // twice. It changes the list, hence the comparison comes first.
        EXPECT_EQ(sorted.removeDuplicates(), 0);
    }
}

// ---- Request envelope -------------------------------------------------------

class EnvelopeTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture for each test, so both guards are set up before the test body
    // and torn down after it, in reverse order.
    testing_support::SeamGuard seams;
    testing_support::NetSeamGuard net;
};

TEST_F(EnvelopeTest, GathersTheInstallationFactsAndNeverTheEnvironment)
{
    // Set before the envelope is made, because CURRENT_DATE is taken at that moment. Single digits
    // are padded: 7:08:09 on 5 March is written "2026-03-05 07:08:09".
    seams.clock->set(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)));
    net::ServiceSettings settings;
    settings.apiKey = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldY";
    net::setServiceSettings(settings);
    net::ProgramIdentity identity;
    // The age comes from a callback that may give no value. 63 becomes the text "63"; without an
    // age the field stays empty.
    identity.clientAge = [] { return std::optional<qint64>(63); };
    net::setProgramIdentity(identity);
    net.keyboard->control = true; // held or not, the environment stays home

    const net::UserDataJSONClass envelope;
    EXPECT_EQ(envelope.AGE, "63");
    EXPECT_EQ(envelope.APIKEY, settings.apiKey);
    EXPECT_EQ(envelope.BUILD, "195");
    EXPECT_EQ(envelope.VERSION, "2026.1");
    EXPECT_EQ(envelope.CURRENT_DATE, "2026-03-05 07:08:09");
    EXPECT_TRUE(envelope.ENV.isEmpty());
    // The text differs between machines, so just its spaces are counted: one joining product type
    // and version, plus those inside either of them.
    EXPECT_EQ(envelope.OS.count(' '), 1 + QSysInfo::productType().count(' ') + QSysInfo::productVersion().count(' '));
    // An empty address is accepted. Otherwise it has to be six pairs of lower-case hex digits with
    // colons between them.
    EXPECT_TRUE(
        envelope.MAC.isEmpty() || QRegularExpression("^([0-9a-f]{2}:){5}[0-9a-f]{2}$").match(envelope.MAC).hasMatch())
        << envelope.MAC.toStdString();
    EXPECT_EQ(envelope.ERROR, nullptr);
    EXPECT_EQ(envelope.DIAGNOSTICS, nullptr);
}

TEST_F(EnvelopeTest, WritesItsMembersInOrderAndLeavesOutAnUnsetReport)
{
    net::UserDataJSONClass envelope;
    EXPECT_TRUE(envelope.AGE.isEmpty()); // no plan ages: empty, still written
    envelope.ERROR = net::makeJSONItem(JsonValue::parse(R"({"Name":"X","Message":"m"})"));
    const JsonValue written = envelope.Build_JSONitem();
    // DIAGNOSTICS is still null and therefore missing, while AGE and ENV are empty texts and stay
    // in.
    EXPECT_EQ(keysOf(written),
        QStringList({ "AGE", "APIKEY", "BUILD", "CURRENT_DATE", "ENV", "ERROR", "MAC", "OS", "VERSION" }));
    EXPECT_EQ(written.find("ENV")->type(), JsonValue::Type::String);
    EXPECT_EQ(written.find("ERROR")->toCompactJson(), QByteArray(R"({"Name":"X","Message":"m"})"));

    // Once set, the key appears at its place in the table, between CURRENT_DATE and ENV, and not
    // at the end.
    envelope.DIAGNOSTICS = net::makeJSONItem(JsonValue::parse(R"([{"Test":"t","Message":"","Status":0}])"));
    EXPECT_EQ(keysOf(envelope.Build_JSONitem()),
        QStringList(
            { "AGE", "APIKEY", "BUILD", "CURRENT_DATE", "DIAGNOSTICS", "ENV", "ERROR", "MAC", "OS", "VERSION" }));
}

// ---- Server reply -----------------------------------------------------------

TEST(SubmissionResult, ReadsMessagesInOrderAndTheUpdateOffer)
{
    const auto reply = net::SubmissionResultJSONClass::fromJSON(JsonValue::parse(R"({
        "web": [
            {"when": "open", "html": "<p>first</p>", "dx": 500},
            {"WHEN": "close", "url": "http://example.com/a", "modal": true, "dy": "300"},
            {"when": "OPEN", "HTML": "<p>second</p>"},
            {"HTML": "<p>no event</p>"},
            "not a message"
        ],
        "AutoUpdate": {"version": "2026.2", "URL": "https://example.com/u.dmg", "notes": "n", "htmlnotes": "<b>n</b>"},
        "other": 1
    })"));
    // Five entries give four records: the bare text is skipped, but the object without "when" is
    // kept.
    ASSERT_EQ(reply->web.size(), 4u);
    const auto& first = *reply->web[0];
    EXPECT_EQ(first.when, "open");
    // Field names inside a message match without regard to case, so "html" fills HTML just as
    // "HTML" does in the third entry.
    EXPECT_EQ(first.HTML, "<p>first</p>");
    EXPECT_EQ(first.dx, 500);
    EXPECT_EQ(first.dy, 0);
    EXPECT_FALSE(first.modal);
    EXPECT_TRUE(first.url.isEmpty());
    EXPECT_EQ(reply->web[1]->dy, 300);
    EXPECT_TRUE(reply->web[1]->modal);

    // Compares pointers. "open" and "OPEN" both match the event, and the earlier entry wins.
    EXPECT_EQ(reply->getWebForEvent("open"), reply->web[0]); // the first of two, and the record itself
    EXPECT_EQ(reply->getWebForEvent("Close"), reply->web[1]);
    EXPECT_TRUE(reply->web[3]->when.isEmpty()); // a message without "when" is never found for an event
    EXPECT_EQ(reply->getWebForEvent("quit"), nullptr);

    ASSERT_NE(reply->AutoUpdate, nullptr);
    EXPECT_EQ(reply->AutoUpdate->version, "2026.2");
    EXPECT_EQ(reply->AutoUpdate->url, "https://example.com/u.dmg");
    EXPECT_EQ(reply->AutoUpdate->htmlnotes, "<b>n</b>");
}

TEST(SubmissionResult, MissingOrMisspelledKeysGiveAnEmptyReply)
{
    // The top-level keys are matched exactly, unlike the fields inside a message: "Web" and
    // "autoupdate" count as absent, which is not an error.
    const char* replies[] = { "{}", R"({"web": []})", R"({"Web": [{"when": "open"}], "autoupdate": {}})" };
    for (const char* text : replies) {
        const auto reply = net::SubmissionResultJSONClass::fromJSON(JsonValue::parse(text));
        EXPECT_TRUE(reply->web.empty()) << text;
        EXPECT_EQ(reply->AutoUpdate, nullptr) << text;
        EXPECT_EQ(reply->getWebForEvent("open"), nullptr) << text;
    }
}

TEST(SubmissionResult, AMalformedReplyBuildsNoRecord)
{
    // A key that is present with the wrong kind of value is an error, even when the value is null.
    // That differs from a missing key, which gives an empty reply.
    const char* replies[] = {
        R"({"web": null})",
        R"({"web": {"when": "open"}})",
        R"({"web": "open"})",
        R"({"AutoUpdate": null})",
        R"({"AutoUpdate": []})",
        R"([])",
    };
    for (const char* text : replies)
        EXPECT_THROW(net::SubmissionResultJSONClass::fromJSON(JsonValue::parse(text)), TypeMismatchException) << text;
}

TEST(UpdateVersion, OnlyAHigherVersionIsNewer)
{
    // Versions are compared part by part as numbers, with missing parts counting as zero:
    // "2026.1.0" equals "2026.1" and is not newer, "2026.1.1" is. Words in front are skipped, and
    // a text without a number is not newer.
    struct Case
    {
        const char* offered;
        bool newer;
    };
    // Against this release, "2026.1".
    const Case cases[] = {
        { "2026.2", true },
        { "Ambervale 2026.2", true },
        { "2026.1.1", true },
        { "2027", true },
        { "2026.10", true }, // numbers, not letters: 10 comes after 9
        { "2026.1", false },
        { "2026.1.0", false },
        { "2026.0.9", false },
        { "2025.12", false },
        { "", false },
        { "next", false },
    };
    // An earlier part outweighs the later ones: "2025.12" is older because 2025 is below 2026,
    // although 12 is above 1.
    for (const Case& c : cases)
        EXPECT_EQ(net::versionIsNewer(c.offered, "2026.1"), c.newer) << c.offered;
    // Against "2026.1" plain text order would also put "2026.10" later. Against "2026.9" it would
    // give the opposite answer, so this line is what proves the numeric comparison.
    EXPECT_TRUE(net::versionIsNewer("2026.10", "2026.9"));
}
