/*
 * Checks how records turn into XML elements and back, and how one record leads to another.
 * Serialize writes a record as an element named after its class with one child per column, and
 * Deserialize reads a collection of such elements into the table, where the time stamp decides
 * whether a stored row gives way. The fixture makes two tables of its own for this, since the
 * import cases need a time stamp and one export case needs a column name that XML refuses. Built
 * documents, stored rows and the messages shown to the user are what the cases compare.
 */
#include "data/data_fixture.h"

#include "data/storm/DBObjectFactory.h"
#include "data/storm/StormExceptions.h"

using namespace data_testing;
using Storm::DBObject;
using Storm::XmlDocument;
using Storm::XmlNodePtr;

namespace {

// A table with a time stamp, as exported records of other tables carry one.
class Stamped final : public Storm::Record<Stamped>
{
public:
    static constexpr const char* ClassName = "Stamped";
};

// A table with a column name that is no XML name.
class Odd final : public Storm::Record<Odd>
{
public:
    static constexpr const char* ClassName = "Odd";
};

// Keeps the connection, the two extra tables and the last document built; the cases for Liability,
// Client and Plan use the tables that connecting provides.
class RecordXml : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        ASSERT_TRUE(connect(path("xml.kx8")));
        ASSERT_TRUE(conn().SQLExecute("CREATE TABLE Stamped (ID INTEGER PRIMARY KEY, Name TEXT, "
                                      "timestamp TIMESTAMP, Flag BOOLEAN)"));
        // A name may not start with a digit in XML, nor unquoted in SQL, hence the quotes around
        // 2nd here.
        ASSERT_TRUE(conn().SQLExecute("CREATE TABLE Odd (ID INTEGER PRIMARY KEY, Good TEXT, \"2nd\" TEXT)"));
        DBObject::Factory->AddClassToMap<Stamped>();
        DBObject::Factory->AddClassToMap<Odd>();
    }

    // The key is left out of the INSERT, so SQLite picks it and LastRowID must be read before
    // another insert. A failed insert is reported with EXPECT, because gtest's ASSERT cannot be
    // used in a function that returns a value.
    qint64 addStamped(const QString& name, const QString& stamp)
    {
        EXPECT_TRUE(conn().SQLExecute(
            "INSERT INTO Stamped (Name, timestamp, Flag) VALUES (?, ?, 0)", { Variant(name), Variant(stamp) }));
        return conn().LastRowID();
    }

    // <Stampeds><Stamped>...</Stamped>...</Stampeds> from (column, text) lists.
    XmlNodePtr document(const std::vector<std::vector<std::pair<QString, QString>>>& elements)
    {
        // The member holds the document beyond this call, while the caller works with the
        // collection element; another call replaces it.
        m_doc = XmlDocument::make();
        auto collection = m_doc->createElement("Stampeds");
        m_doc->appendChild(collection);
        for (const auto& columns : elements) {
            auto element = m_doc->createElement("Stamped");
            collection->appendChild(element);
            for (const auto& [name, text] : columns) {
                auto column = m_doc->createElement(name);
                // The text goes in as given, so a caller who wants a space or an ampersand read
                // back writes it percent-encoded, as in New%20name.
                column->appendChild(m_doc->createTextNode(text));
                element->appendChild(column);
            }
        }
        return collection;
    }
    qint64 rows() { return conn().SQLSelect("SELECT count(*) FROM Stamped")->Field(0).toInt64(); }

    Storm::XmlDocumentPtr m_doc;
};

} // namespace

TEST_F(RecordXml, RecordIsWrittenAsOneElementPerColumnWithoutTheKey)
{
    auto liability = DBObject::New<Liability>();
    (*liability)["PlanID"] = 1;
    liability->Description("Car loan & more");
    liability->Amount(1500.0);
    liability->UseIt(true);
    ASSERT_TRUE(liability->Save());
    auto loaded = DBObject::Load<Liability>((*liability)["ID"].toInt64());

    const XmlNodePtr element = loaded->Serialize();
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->parent(), nullptr) << "the new document lives as long as the element";
    EXPECT_EQ(element->parent()->type(), Storm::XmlNode::Type::Document);
    // The text is percent-encoded before it becomes XML, so the ampersand appears as %26 and not
    // as an entity. APR and Payment were not set and still get their empty elements, and the flag
    // is written as T, not as 1.
    EXPECT_EQ(element->toString(),
        "<Liability><PlanID>1</PlanID><Description>Car%20loan%20%26%20more</Description><Amount>1500</Amount>"
        "<APR></APR><Payment></Payment><UseIt>T</UseIt></Liability>");

    // Without the key the children count from PlanID at 0, which puts UseIt at 5. Its value in a
    // new record is empty text, yet a flag column writes F for it.
    EXPECT_EQ(DBObject::New<Liability>()->Serialize()->child(5)->value(), "F") << "a new record's flag";
    auto investment = DBObject::New<Investment>();
    (*investment)["UseIt"] = 1;
    const XmlNodePtr inv = investment->Serialize();
    EXPECT_EQ(inv->child(25)->name(), "UseIt");
    EXPECT_EQ(inv->child(25)->value(), "1") << "Investment.UseIt is declared INTEGER";
}

TEST_F(RecordXml, SeveralRecordsGoIntoOneCollectionElement)
{
    EXPECT_EQ(DBObject::Serialize(Storm::RecordList {}), nullptr);
    auto a = DBObject::New<Liability>();
    auto b = DBObject::New<Liability>();
    auto doc = XmlDocument::make();
    // Given a document, the call hangs the collection in it as its root. The collection's name is
    // the class name with a plain s, hence Liabilitys.
    const XmlNodePtr collection = DBObject::Serialize(Storm::RecordList { a, b }, nullptr, doc);
    EXPECT_EQ(doc->documentElement(), collection);
    EXPECT_EQ(collection->name(), "Liabilitys");
    ASSERT_EQ(collection->childCount(), 2);
    EXPECT_EQ(collection->child(0)->name(), "Liability");
}

TEST_F(RecordXml, InvalidElementNameIsShownAndEndsTheRecord)
{
    auto odd = DBObject::New<Odd>();
    (*odd)["Good"] = "yes";
    const XmlNodePtr element = odd->Serialize();
    ASSERT_NE(element, nullptr);
    // ID is skipped and Good is written before 2nd fails, so the element comes back with one child
    // instead of being dropped.
    EXPECT_EQ(element->childCount(), 1);
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    EXPECT_EQ(m_seams.presenter->shown[0].title, "Error");
}

TEST_F(RecordXml, NewerRecordElementsReplaceStoredRows)
{
    const qint64 older = addStamped("old", "2026-01-01 09:00:00");
    const qint64 same = addStamped("same", "2026-01-02 10:00:00");
    const auto stamp = QStringLiteral("2026-01-02 10:00:00");
    // The first element is newer than its row and replaces it. The second has the same stamp as
    // its row, which is not newer, so its name is ignored. The third names a key no row has and is
    // added, its Unknown column being passed over. Flags differ too: a small t reads as true, yes
    // does not.
    auto xml = document({
        { { "ID", QString::number(older) },
            { "timestamp", stamp },
            { "Name", "New%20name%20%26%20co" },
            { "Flag", "t" } },
        { { "ID", QString::number(same) }, { "timestamp", stamp }, { "Name", "ignored" } },
        { { "ID", "999" }, { "timestamp", stamp }, { "Name", "added" }, { "Unknown", "x" }, { "Flag", "yes" } },
    });
    // The blank record only tells which class and table the elements belong to.
    DBObject::New<Stamped>()->Deserialize(xml);

    auto replaced = DBObject::Load<Stamped>(older);
    EXPECT_EQ((*replaced)["Name"].toString(), "New name & co");
    EXPECT_EQ((*replaced)["Flag"].toInt64(), 1);
    EXPECT_EQ((*replaced)["timestamp"].toString(), stamp);
    EXPECT_EQ((*DBObject::Load<Stamped>(same))["Name"].toString(), "same");
    EXPECT_EQ(rows(), 3);
    // Looked up by name, so the case does not depend on the key the added row was given.
    auto added = DBObject::New<Stamped>()->GetAll("Name = ?", QString(), { Variant("added") });
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ((*added[0])["Flag"].toInt64(), 0) << "only T counts as true";
}

TEST_F(RecordXml, EachRecordElementUsesOnlyItsOwnKeyAndTimeStamp)
{
    const qint64 five = addStamped("five", "2026-01-01 00:00:00");
    auto xml = document({
        { { "ID", QString::number(five) }, { "timestamp", "2026-02-01 00:00:00" }, { "Name", "first" } },
        { { "timestamp", "2026-03-01 00:00:00" }, { "Name", "second" } },
        { { "Name", "third" } },
    });
    DBObject::New<Stamped>()->Deserialize(xml);
    EXPECT_EQ((*DBObject::Load<Stamped>(five))["Name"].toString(), "first")
        << "an element without a key must not overwrite the row of the element before it";
    // Two rows are the one stored as five plus the one named second.
    EXPECT_EQ(rows(), 2) << "the keyless element with a time stamp becomes a new row; the bare one changes nothing";
}

TEST_F(RecordXml, ExportOfPlanRecordsReadsBackAsNothing)
{
    auto liability = DBObject::New<Liability>();
    liability->Description("Car loan");
    ASSERT_TRUE(liability->Save());
    // The exported element carries neither a key nor a time stamp, as Liability has no such stamp
    // column, so reading it back neither changes the row nor adds a second one. A null collection
    // is accepted too.
    const XmlNodePtr collection = DBObject::Serialize(Storm::RecordList { liability });
    DBObject::New<Liability>()->Deserialize(collection);
    DBObject::New<Liability>()->Deserialize(nullptr, true);
    EXPECT_EQ(conn().SQLSelect("SELECT count(*) FROM Liability")->Field(0).toInt64(), 1);
}

TEST_F(RecordXml, DuplicateAndParent)
{
    auto plan = DBObject::New<Plan>();
    (*plan)["RetGoal"] = 70000;
    ASSERT_TRUE(plan->Save());
    auto client = DBObject::New<Client>();
    (*client)["PlanID"] = (*plan)["ID"];
    (*client)["FirstName"] = "Ann";
    ASSERT_TRUE(client->Save());

    auto copy = std::dynamic_pointer_cast<Client>(client->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsNew());
    // The key of a copy is emptied to text, not to a missing value, like the key of a new record,
    // so saving it inserts a row of its own.
    EXPECT_TRUE((*copy)["ID"].value().strictEquals(Variant(QString())));
    EXPECT_EQ((*copy)["FirstName"].toString(), "Ann");
    ASSERT_TRUE(copy->Save());
    EXPECT_NE((*copy)["ID"].toInt64(), (*client)["ID"].toInt64());
    EXPECT_FALSE(DBObject::New<Client>()->Duplicate()->IsDirty()) << "a copy of a blank record has nothing to save";

    // Parent takes the name, finds the column PlanID and loads the plan it points to;
    // Operator_Lookup reaches the same record by the same name.
    auto parent = std::dynamic_pointer_cast<Plan>(client->Parent("Plan"));
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ((*parent)["RetGoal"].toInt64(), 70000);
    EXPECT_EQ(client->Operator_Lookup("Plan", true)->GetColumn("RetGoal").toInt64(), 70000);
    // A client whose PlanID is still empty gives a blank plan, not null, so a caller can tell the
    // two apart by IsNew.
    EXPECT_TRUE(DBObject::New<Client>()->Parent("Plan")->IsNew());
    try {
        // Plan has no PlanID column, so there is no link to follow; FAIL catches a call that
        // returns instead of throwing.
        plan->Parent("Plan");
        FAIL();
    } catch (const Storm::ColumnNotFoundException& e) {
        EXPECT_EQ(e.message(), "There is no column named 'Plan' on table 'Plan'.");
    }
}
