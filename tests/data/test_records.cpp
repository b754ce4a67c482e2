/*
 * Checks the record layer against a real SQLite working copy: how records are made, loaded,
 * changed, saved, deleted, listed, cached and built by class name. The fixture connects to a
 * client file and saves one plan, to which the client rows of most cases are linked. A case
 * usually changes a record, then compares it with the statement log, with the row read by plain
 * SQL, or with the record loaded anew. Messages meant for the user land in a fake presenter, so a
 * failure is judged by its text and by the state it leaves in the record.
 */
#include "data/data_fixture.h"

#include "data/storm/DBObjectFactory.h"
#include "data/storm/StormExceptions.h"

#include <QLoggingCategory>

#include <cmath>

using namespace data_testing;
using Storm::DBObject;

namespace {

// A class whose table no client file has; it also opens the protected helpers.
class Categories final : public Storm::Record<Categories>
{
public:
    static constexpr const char* ClassName = "Categories";
    using DBObject::SingularizeName;
    using DBObject::SqlValue;
};

// A record class given any table name, to read how the name is made singular.
class Named final : public Storm::Record<Named>
{
public:
    static constexpr const char* ClassName = "Named";
    Named() = default;
    // Building the object directly and setting its table name does not look the table up, so names
    // without a table can be tried. Going through DBObject::New would throw for them.
    explicit Named(const char* table) { mTableName = QString::fromLatin1(table); }
    using DBObject::SingularizeName;
};

// A child table of plans with a column of every kind the record layer types.
class Mixed final : public Storm::Record<Mixed>
{
public:
    static constexpr const char* ClassName = "Mixed";
};

// A child table of plans with a column the engine works out itself.
class Shaped final : public Storm::Record<Shaped>
{
public:
    static constexpr const char* ClassName = "Shaped";
};

// Keeps a saved plan for the cases to hang their clients and other child rows on.
class Records : public DataTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first and the plan last: the plan needs the connection to learn
        // its columns, and it must be saved here to have a key that children can refer to.
        DataTest::SetUp();
        ASSERT_TRUE(connect(path("records.kx8")));
        plan = DBObject::New<Plan>();
        (*plan)["RetGoal"] = 60000;
        ASSERT_TRUE(plan->Save());
    }
    // Makes a client of the fixture's plan and saves it. The object returned counts as dirty,
    // since the insert gave it a new key; cases that need an unchanged record load it again. The
    // save is checked with EXPECT, as ASSERT cannot stand in a function that returns a value.
    std::shared_ptr<Client> newClient(int person, const QString& name)
    {
        auto c = DBObject::New<Client>();
        (*c)["PlanID"] = (*plan)["ID"];
        (*c)["ClientID"] = person;
        (*c)["FirstName"] = name;
        EXPECT_TRUE(c->Save());
        return c;
    }
    // What the working copy holds, read without the record layer.
    Variant stored(const QString& sql)
    {
        auto rs = conn().SQLSelect(sql);
        // A failed query and one without rows both give an empty Variant, so a comparison with an
        // expected value fails instead of reading past the end.
        return rs && !rs->AtEnd() ? rs->Field(0) : Variant();
    }

    std::shared_ptr<Plan> plan;
};

} // namespace

TEST_F(Records, NewRecordHoldsEveryColumnOfItsTableAsEmptyText)
{
    auto expense = DBObject::New<Expense>();
    EXPECT_TRUE(expense->IsNew());
    EXPECT_FALSE(expense->IsDirty());
    // The expected names come from the schema in table order, so the check covers the order of the
    // columns as well as their number.
    QStringList expected;
    for (const auto& c : expectedSchema().at("Expense"))
        expected << c.first;
    EXPECT_EQ(expense->ColumnNames(), expected);
    // The strict comparison tells empty text from a missing value; a new record holds the former
    // in each column, its key included.
    for (const QString& name : expected)
        EXPECT_TRUE((*expense)[name].value().strictEquals(Variant(QString()))) << name.toStdString();
    EXPECT_EQ(expense->PrimaryKey(), "ID");
    EXPECT_EQ(expense->DatabaseName(), "") << "the working copy has no file";
}

TEST_F(Records, InsertThenUpdateThenReloadAfterWriteBack)
{
    auto client = DBObject::New<Client>();
    (*client)["PlanID"] = (*plan)["ID"];
    (*client)["RetAge"] = 65;
    // Emptied before the save so that the log can only hold what the save itself sent; its last
    // entry is then the INSERT.
    conn().ClearLog();
    ASSERT_TRUE(client->Save());
    EXPECT_FALSE(client->IsNew());
    EXPECT_TRUE(client->IsDirty()) << "the new key counts as a change";
    const qint64 id = (*client)["ID"].toInt64();
    EXPECT_GT(id, 0);
    ASSERT_FALSE(conn().mSQLLog.empty());
    EXPECT_TRUE(conn().mSQLLog.back().SQL.startsWith(R"(INSERT INTO "Client" ("PlanID","ClientID","ClientFullName",)"));
    // Client has 48 columns, and the key is left to SQLite, which leaves 47 placeholders. Values
    // that were not set are sent too.
    EXPECT_TRUE(conn().mSQLLog.back().SQL.endsWith("VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                                                   "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));

    (*client)["RetAge"] = 67;
    ASSERT_TRUE(client->Save());
    EXPECT_FALSE(client->IsDirty());
    // Only RetAge was set since the insert, yet the statement starts with PlanID and ClientID: an
    // update sends unchanged columns as well, and the key appears just in the WHERE.
    EXPECT_TRUE(conn().mSQLLog.back().SQL.startsWith(R"(UPDATE "Client" SET "PlanID" = ?,"ClientID" = ?,)"));
    EXPECT_TRUE(conn().mSQLLog.back().SQL.endsWith(R"( WHERE "ID" = ?)"));
    const auto logged = conn().mSQLLog.size();
    EXPECT_TRUE(client->Save());
    EXPECT_EQ(conn().mSQLLog.size(), logged) << "an unchanged record sends nothing, not even the probe";

    // The saves went to the working copy. It is written back before the file is opened again, so
    // that the loaded row shows what the file holds.
    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    ASSERT_TRUE(connect(path("records.kx8")));
    auto again = DBObject::Load<Client>(id);
    EXPECT_FALSE(again->IsNew());
    EXPECT_FALSE(again->IsDirty());
    EXPECT_EQ((*again)["RetAge"].toInt64(), 67);
    EXPECT_TRUE((*again)["Email"].value().strictEquals(Variant(QString()))) << "an unset value is stored as ''";
}

// Saves of records of one table share their statements, yet an insert that
// gives its own key names that column even after inserts that did not.
TEST_F(Records, AnInsertGivingItsKeyNamesItAfterInsertsThatDidNot)
{
    // The order matters: two inserts without a key come first, so that there is a statement to
    // share; the one with a key must not reuse it, and the last one must not reuse the statement
    // that names the key.
    for (const bool giveKey : { false, false, true, false }) {
        SCOPED_TRACE(giveKey);
        auto client = DBObject::New<Client>();
        (*client)["PlanID"] = (*plan)["ID"];
        if (giveKey) {
            // The flag makes the key a column of the INSERT, and the record keeps the 4242 it was
            // given instead of taking a number from SQLite.
            client->UsePrimaryKeyValue = true;
            (*client)["ID"] = 4242;
        }
        conn().ClearLog();
        ASSERT_TRUE(client->Save());
        ASSERT_FALSE(conn().mSQLLog.empty());
        // Compared with giveKey, so this fails both when the key is missing from its insert and
        // when it turns up in one that should not name it.
        EXPECT_EQ(conn().mSQLLog.back().SQL.startsWith(R"(INSERT INTO "Client" ("ID",)"), giveKey);
        if (giveKey) {
            EXPECT_EQ((*client)["ID"].toInt64(), 4242);
        }
    }
    EXPECT_FALSE(DBObject::Load<Client>(4242)->IsNew());
}

TEST_F(Records, ValuesKeepTheirMeaningInTheFile)
{
    struct Case
    {
        const char* column;
        Variant value;
        Variant expected; // as SQLite hands it back
    };
    // Doubles are stored with four decimals, so 6.123456 comes back as 6.1235. The text 1961 in a
    // number column comes back as an integer, while 12th is no number and stays text. A missing
    // value becomes empty text, true becomes 1, and a date with time becomes text with a space in
    // the middle. The quote and the text that looks like a number must come through unchanged.
    const Case cases[] = {
        { "RaisePercent", Variant(1.25f), Variant(1.25) },
        { "TaxDeferred_Return", Variant(6.123456), Variant(6.1235) },
        { "JobIncome", Variant(Currency::fromString("85000.5")), Variant(85000.5) },
        { "BirthYear", Variant("1961"), Variant(std::int64_t(1961)) },
        { "Birthday", Variant("12th"), Variant("12th") },
        { "LastName", Variant("O'Brien"), Variant("O'Brien") },
        { "Company", Variant("Plan 0.0e+5 & more"), Variant("Plan 0.0e+5 & more") },
        { "Phone", Variant(), Variant("") },
        { "LifeExpectancy", Variant(true), Variant(std::int64_t(1)) },
        { "PhotoFileName", Variant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), Variant("2026-01-02 03:04:05") },
    };
    auto client = newClient(0, "Ann");
    for (const auto& c : cases)
        (*client)[c.column] = c.value;
    ASSERT_TRUE(client->Save());
    for (const auto& c : cases) {
        // Reads the column with plain SQL, so that the kind seen is the one SQLite stored, not one
        // the record layer made of it.
        const Variant got = stored(QStringLiteral("SELECT %1 FROM Client WHERE ID = %2")
                                       .arg(QLatin1String(c.column))
                                       .arg((*client)["ID"].toInt64()));
        EXPECT_TRUE(got.strictEquals(c.expected)) << c.column << ": " << got.toString().toStdString() << " ("
                                                  << Variant::kindName(got.kind()).toStdString() << ")";
    }
}

TEST_F(Records, ChangeTrackingIsStrict)
{
    auto client = newClient(0, "ann");
    // Starts from a loaded copy, because the client just inserted is already dirty and could not
    // show whether setting the same value counts as a change.
    auto loaded = DBObject::Load<Client>((*client)["ID"].toInt64());
    (*loaded)["FirstName"] = "ann";
    EXPECT_FALSE(loaded->IsDirty()) << "the same value";
    (*loaded)["FirstName"] = "Ann";
    EXPECT_TRUE(loaded->IsDirty()) << "a case-only edit is a change";
    ASSERT_TRUE(loaded->Save());
    EXPECT_EQ(DBObject::Load<Client>((*client)["ID"].toInt64())->GetColumn("FirstName").toString(), "Ann");

    auto reread = DBObject::Load<Client>((*client)["ID"].toInt64());
    (*reread)["PlanID"] = (*plan)["ID"].toDouble();
    EXPECT_TRUE(reread->IsDirty()) << "a double in place of an integer is a change";
}

TEST_F(Records, ColumnsAreReadByNameInAnyLetterCase)
{
    // The column is RetGoal; the name given here differs in letter case.
    EXPECT_EQ((*plan)["retgoal"].toInt64(), 60000);
    auto client = newClient(0, "Ann");
    // Client has no column Plan but has PlanID, so the lookup gives an object in the Variant
    // instead of throwing.
    const Variant parent = client->GetColumn("Plan");
    auto parentPlan = parent.toObjectOf<Plan>();
    ASSERT_NE(parentPlan, nullptr) << "a name whose name + ID is a column gives the record it points to";
    EXPECT_EQ((*parentPlan)["RetGoal"].toInt64(), 60000);

    try {
        (void)client->GetColumn("retAgeX");
        FAIL();
    } catch (const Storm::ColumnNotFoundException& e) {
        EXPECT_EQ(e.message(), "There is no column named 'retAgeX' on table 'Client'.");
    }
    // Assigning to an unknown name throws as reading it does, and the count below shows that
    // neither attempt added a column.
    EXPECT_THROW((*client)["NoSuch"] = 1, Storm::ColumnNotFoundException);
    EXPECT_EQ(client->ColumnNames().size(), 48);
}

TEST_F(Records, FailedSaveShowsTheStatementWithPlaceholdersOnly)
{
    // The record must exist before the table is dropped, since making one for a missing table
    // throws. Its save then fails in the database and not earlier.
    auto expense = DBObject::New<Expense>();
    (*expense)["Description"] = "Private detail";
    ASSERT_TRUE(conn().SQLExecute("DROP TABLE Expense"));
    EXPECT_FALSE(expense->Save());
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    EXPECT_EQ(m_seams.presenter->shown[0].title, "Error Saving Data");
    // The message carries the statement as prepared, with ten question marks for the ten columns
    // besides the key, so the description typed by the user does not show up in it.
    EXPECT_EQ(m_seams.presenter->shown[0].text,
        "Error saving data to 'Expense' table: no such table: Expense\nCommand:\nINSERT INTO \"Expense\" "
        "(\"PlanID\",\"Description\",\"Value\",\"Return1\",\"StartAge\",\"Duration\",\"Return2\",\"TaxType\","
        "\"TaxRate\",\"UseIt\") VALUES (?,?,?,?,?,?,?,?,?,?)");
    // A failed insert leaves the record as it was before: still new and still holding its change.
    EXPECT_TRUE(expense->IsNew());
    EXPECT_TRUE(expense->IsDirty());

    // Here the value itself is refused: Zip is given a whole record, for which there is no column
    // value. The message is added after the earlier one, hence back().
    auto client = newClient(0, "Ann");
    (*client)["Zip"] = Variant(ObjectPtr(plan));
    EXPECT_FALSE(client->Save()) << "an object cannot be stored";
    EXPECT_TRUE(m_seams.presenter->shown.back().text.contains("an object cannot be stored"));
}

TEST_F(Records, LoadingByKeyOrColumn)
{
    auto ann = newClient(0, "Ann");
    auto bob = newClient(1, "Bob");
    const qint64 bobId = (*bob)["ID"].toInt64();

    // The key may be given as text and still finds the row, and the record comes back unchanged.
    auto byText = DBObject::LoadByKey<Client>(QString::number(bobId));
    EXPECT_FALSE(byText->IsNew());
    EXPECT_FALSE(byText->IsDirty());
    EXPECT_EQ((*byText)["FirstName"].toString(), "Bob");

    // The column name is matched in any letter case, as elsewhere in the record layer.
    auto byColumn = DBObject::LoadWhere<Client>("clientid", Variant(1));
    EXPECT_EQ((*byColumn)["ID"].toInt64(), bobId);
    // The value is compared as plain data, so its quote and the words after it just match no name.
    // A search without a hit gives a blank, clean record.
    auto none = DBObject::LoadWhere<Client>("FirstName", Variant("Nobody'; DROP TABLE Client; --"));
    EXPECT_TRUE(none->IsNew());
    EXPECT_FALSE(none->IsDirty());
    EXPECT_FALSE(conn().SchemaTableName("Client").isEmpty());
    // The column argument must name a column of the table; an expression that would hold for each
    // row is turned down with an exception.
    EXPECT_THROW(DBObject::LoadWhere<Client>("FirstName = FirstName OR 1", Variant(1)), Storm::ColumnNotFoundException);

    // Unlike a search by column, a load by a key without a row keeps that key, and this alone
    // makes the record dirty. It can therefore be saved, which inserts a row.
    auto missing = DBObject::Load<Client>(999);
    EXPECT_TRUE(missing->IsNew());
    EXPECT_TRUE(missing->IsDirty());
    EXPECT_EQ((*missing)["ID"].toInt64(), 999);
    EXPECT_TRUE((*missing)["FirstName"].value().strictEquals(Variant(QString())));
    EXPECT_TRUE(missing->Save());
    EXPECT_FALSE(missing->IsNew());
}

TEST_F(Records, NullColumnsAreNoValue)
{
    // The row is written with plain SQL, because a save would store empty text for the columns
    // left out, and then there would be no NULL to read.
    ASSERT_TRUE(conn().SQLExecute("INSERT INTO Liability (PlanID, Description) VALUES (1, NULL)"));
    auto liability = DBObject::Load<Liability>(conn().LastRowID());
    // Read by name the NULL shows as nil, while the typed properties below turn it into zero,
    // false or empty text.
    EXPECT_TRUE((*liability)["Amount"].isNil());
    EXPECT_EQ(liability->Amount(), 0.0);
    EXPECT_EQ(liability->APR(), 0.0);
    EXPECT_EQ(liability->Payment(), 0.0);
    EXPECT_FALSE(liability->UseIt());
    EXPECT_EQ(liability->Description(), "");

    liability->Amount(1500.0);
    ASSERT_TRUE(liability->Save());
    // Setting the amount it already holds is no change. The save before it was an update, so no
    // new key keeps the record dirty.
    liability->Amount(1500.0);
    EXPECT_FALSE(liability->IsDirty());
    liability->UseIt(true);
    liability->Description("Car loan");
    ASSERT_TRUE(liability->Save());
    auto again = DBObject::Load<Liability>((*liability)["ID"].toInt64());
    EXPECT_TRUE(again->UseIt());
    EXPECT_EQ(again->Description(), "Car loan");
    EXPECT_EQ(again->Amount(), 1500.0);
}

TEST_F(Records, ChildrenOfAPlan)
{
    auto ann = newClient(0, "Ann");
    auto bob = newClient(1, "Bob");
    // Belongs to another plan, so a list that ignored the link would hold three clients instead of
    // two.
    auto other = DBObject::New<Client>();
    (*other)["PlanID"] = 12345;
    ASSERT_TRUE(other->Save());

    // The answer has three forms: no value where the table has no PlanID column, an empty list
    // where no row refers to the plan, and otherwise records of the child's own class. Callers
    // must check for a value before using the list.
    auto clients = plan->Children("Clients");
    ASSERT_TRUE(clients.has_value());
    ASSERT_EQ(clients->size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<Client>(clients->at(0)), nullptr);
    EXPECT_NE(plan->Children("Clients")->at(0), clients->at(0)) << "every call makes new objects";

    // The table name itself is accepted as well as a plural.
    auto liabilities = plan->Children("Liability");
    ASSERT_TRUE(liabilities.has_value());
    EXPECT_TRUE(liabilities->empty());
    EXPECT_TRUE(plan->Children("UserNotes").has_value());
    EXPECT_FALSE(plan->Children("Plans").has_value()) << "Plan has no PlanID column";

    // An unsaved plan has no key that a row could refer to, yet the link exists, so the result is
    // an empty list and not a missing one.
    auto unsaved = DBObject::New<Plan>();
    auto none = unsaved->Children("Clients");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST_F(Records, DeletingRows)
{
    auto ann = newClient(0, "Ann");
    const qint64 id = (*ann)["ID"].toInt64();
    // Deleting removes the row but not the values: the object turns new again and still knows the
    // name Ann.
    EXPECT_TRUE(ann->Delete());
    EXPECT_TRUE(ann->IsNew());
    EXPECT_EQ((*ann)["FirstName"].toString(), "Ann");
    EXPECT_TRUE(DBObject::Load<Client>(id)->IsNew());

    // A record without a row and the keys 0 and -3 are turned down before a statement is sent; the
    // empty log and the absence of a message prove both.
    conn().ClearLog();
    EXPECT_FALSE(DBObject::New<Client>()->Delete()) << "never stored";
    EXPECT_FALSE(DBObject::Delete("Client", "ID", 0));
    EXPECT_FALSE(DBObject::Delete("Client", "ID", -3));
    EXPECT_TRUE(conn().mSQLLog.empty());
    EXPECT_TRUE(m_seams.presenter->shown.empty());

    // The first argument is taken whole as the name of one table, which does not exist. The
    // failure is shown to the user, not thrown, and the table Plan is still there afterwards.
    EXPECT_FALSE(DBObject::Delete("Client; DROP TABLE Plan", "ID", 5));
    ASSERT_EQ(m_seams.presenter->shown.size(), 1u);
    EXPECT_EQ(m_seams.presenter->shown[0].title, "Database Error");
    EXPECT_TRUE(m_seams.presenter->shown[0].text.startsWith("Error deleting from 'Client; DROP TABLE Plan' table: "));
    EXPECT_FALSE(conn().SchemaTableName("Plan").isEmpty());
}

TEST_F(Records, GetAllWithConditionAndOrder)
{
    newClient(0, "Ann");
    newClient(1, "Bob");
    newClient(1, "Cy");
    // Just names the class and table to read; its own blank values take no part in the result.
    auto probe = DBObject::New<Client>();
    // Ann has ClientID 0 and falls out. Bob and Cy both have 1, and the descending order puts Cy
    // first, against the order in which they were saved.
    auto spouses = probe->GetAll("ClientID = ?", "FirstName DESC", { Variant(1) });
    ASSERT_EQ(spouses.size(), 2u);
    EXPECT_EQ((*spouses[0])["FirstName"].toString(), "Cy");
    EXPECT_EQ((*spouses[1])["FirstName"].toString(), "Bob");
    // An empty condition and an empty order mean the whole table, as the engine returns it.
    EXPECT_EQ(probe->GetAll(QString(), QString()).size(), 3u);
    // An order with a second statement in it and a condition on an unknown column both end in an
    // exception, not in an empty list that a caller could take for no rows.
    EXPECT_THROW(probe->GetAll(QString(), "FirstName; DROP TABLE Client"), Storm::InvalidSQLException);
    EXPECT_THROW(probe->GetAll("NoSuch = 1", QString()), Storm::InvalidSQLException);
}

// GetAll and Children read a table's rows whole; each record must hold what
// loading it by its key gives: the same values (of the same kinds), column
// types and state.
TEST_F(Records, RecordsReadWithTheirTableAreThoseLoadedByKey)
{
    ASSERT_TRUE(conn().SQLExecute("CREATE TABLE Mixed (ID INTEGER PRIMARY KEY, PlanID INTEGER, Name TEXT, "
                                  "Amount CURRENCY, Rate DECIMAL, Ratio DOUBLE, Flag BOOLEAN, Made TIMESTAMP, "
                                  "Day DATE, Count INTEGER, Note VARCHAR(20), Raw BLOB)"));
    // Registered so that Children can build records of this class from the name alone; this must
    // precede the call for Mixeds below.
    DBObject::Factory->AddClassToMap<Mixed>();
    const Variant planId = (*plan)["ID"];
    // Ten values per row, for the columns from Name to Raw; the link to the plan is put in front
    // later. The rows mix missing values, empty texts, usual values, extremes and values of
    // another kind than the column declares. The count 9007199254740993 is two to the power of 53
    // plus one, which a double cannot hold: a detour through one would give a number ending in
    // 992.
    const std::vector<Storm::Params> rows = {
        // Nothing but the link.
        { Variant(),
            Variant(),
            Variant(),
            Variant(),
            Variant(),
            Variant(),
            Variant(),
            Variant(),
            Variant(),
            Variant() },
        // Empty texts, as the program stores a column it never set.
        { Variant(""),
            Variant(""),
            Variant(""),
            Variant(""),
            Variant(""),
            Variant(""),
            Variant(""),
            Variant(""),
            Variant(""),
            Variant("") },
        { Variant("Zoë O'Neil"),
            Variant(1234.5678),
            Variant(0.035),
            Variant(0.1),
            Variant(true),
            Variant("2026-03-05 14:07:09"),
            Variant("2026-03-05"),
            Variant(std::int64_t { 9007199254740993 }),
            Variant("abc"),
            Variant("x") },
        { Variant("-"),
            Variant(std::int64_t { -100 }),
            Variant(-0.5),
            Variant(1e300),
            Variant(false),
            Variant("n/a"),
            Variant("1999-12-31"),
            Variant(std::int64_t { 0 }),
            Variant(" padded "),
            Variant("") },
        // Text where numbers are declared, and a flag stored as text.
        { Variant("7"),
            Variant("12.50"),
            Variant("abc"),
            Variant("1e3"),
            Variant("True"),
            Variant(std::int64_t { 3 }),
            Variant(std::int64_t { 20260305 }),
            Variant("12"),
            Variant(std::int64_t { 5 }),
            Variant(2.25) },
    };
    for (const auto& values : rows) {
        // PlanID comes first in the INSERT, so it starts the list; with the ten values that makes
        // the eleven placeholders.
        Storm::Params params { planId };
        params.insert(params.end(), values.begin(), values.end());
        ASSERT_TRUE(conn().SQLExecute("INSERT INTO Mixed (PlanID, Name, Amount, Rate, Ratio, Flag, Made, Day, Count, "
                                      "Note, Raw) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            params));
    }
    // A NULL that only a file written elsewhere holds.
    ASSERT_TRUE(conn().SQLExecute("UPDATE Mixed SET Name = NULL, Amount = NULL, Flag = NULL WHERE ID = 1"));

    // Takes one record read with its table and loads its twin by key. The column names are
    // compared first and with ASSERT, which leaves the lambda, since comparing values name by name
    // makes sense only when both have the same columns.
    const auto sameAsLoaded = [](const Storm::DBObjectPtr& read) {
        ASSERT_NE(std::dynamic_pointer_cast<Mixed>(read), nullptr);
        const auto loaded = DBObject::Load<Mixed>(read->GetColumn("ID").toInt64());
        SCOPED_TRACE(read->GetColumn("ID").toInt64());
        ASSERT_EQ(read->ColumnNames(), loaded->ColumnNames());
        for (const QString& name : loaded->ColumnNames()) {
            SCOPED_TRACE(name.toStdString());
            // Strict, so that 7 as text and 7 as a number count as different; the plain text of
            // both is printed only to help when it fails.
            EXPECT_TRUE(read->GetColumn(name).strictEquals(loaded->GetColumn(name)))
                << read->GetColumn(name).toString().toStdString() << " against "
                << loaded->GetColumn(name).toString().toStdString();
            EXPECT_EQ(read->GetColumnType(name), loaded->GetColumnType(name));
        }
        EXPECT_EQ(read->IsNew(), loaded->IsNew());
        EXPECT_EQ(read->IsDirty(), loaded->IsDirty());
        EXPECT_EQ(read->Connection(), loaded->Connection());
    };
    // Ordered by key, so that all[0] and all[2] below are the first and third row inserted.
    const auto all = DBObject::New<Mixed>()->GetAll(QString(), "ID");
    ASSERT_EQ(all.size(), rows.size());
    for (const auto& record : all)
        sameAsLoaded(record);
    const auto children = plan->Children("Mixeds");
    ASSERT_TRUE(children.has_value());
    ASSERT_EQ(children->size(), rows.size());
    for (const auto& record : *children)
        sameAsLoaded(record);
    // This row holds NULL in Flag and Amount, so the types can only come from how the table
    // declares its columns, not from the values read.
    EXPECT_EQ(all[0]->GetColumnType("Flag"), "12");
    EXPECT_EQ(all[0]->GetColumnType("Amount"), "11");
    EXPECT_EQ(all[0]->GetColumnType("Made"), "10");

    // A record read so is saved as one loaded by its key is.
    auto third = all[2];
    EXPECT_TRUE(third->Save()) << "nothing changed, nothing written";
    (*third)["Note"] = "changed";
    ASSERT_TRUE(third->Save());
    // The new text in row 3 and the unchanged row count together show that the save updated the
    // row instead of inserting another.
    EXPECT_EQ(stored("SELECT Note FROM Mixed WHERE ID = 3").toString(), "changed");
    EXPECT_EQ(stored("SELECT count(*) FROM Mixed").toInt64(), static_cast<qint64>(rows.size()));
}

// A generated column is no column of the record: the columns after it are
// read into their own places, whether rows are read by key or whole.
TEST_F(Records, GeneratedColumnsLeaveTheOthersInPlace)
{
    // The generated column stands before Base and Name on purpose. Were it counted as a column of
    // the record, the ones after it would shift: Base would read 42, twice 21, and Name would read
    // 21.
    ASSERT_TRUE(conn().SQLExecute("CREATE TABLE Shaped (ID INTEGER PRIMARY KEY, PlanID INTEGER, "
                                  "Twice INTEGER GENERATED ALWAYS AS (Base * 2), Base INTEGER, Name TEXT)"));
    DBObject::Factory->AddClassToMap<Shaped>();
    ASSERT_TRUE(conn().SQLExecute("INSERT INTO Shaped (PlanID, Base, Name) VALUES (?, 21, 'Ann')", { (*plan)["ID"] }));
    const auto children = plan->Children("Shapeds");
    ASSERT_TRUE(children.has_value());
    ASSERT_EQ(children->size(), 1u);
    const auto all = DBObject::New<Shaped>()->GetAll(QString(), QString());
    ASSERT_EQ(all.size(), 1u);
    // Declared as the base pointer, because the braced list in the loop needs elements of one
    // type.
    const Storm::DBObjectPtr loaded = DBObject::Load<Shaped>(1);
    for (const auto& read : { children->front(), all.front(), loaded }) {
        EXPECT_EQ(read->ColumnNames(), (QStringList { "ID", "PlanID", "Base", "Name" }));
        EXPECT_EQ(read->GetColumn("Base").toInt64(), 21);
        EXPECT_EQ(read->GetColumn("Name").toString(), "Ann");
    }
    auto record = all.front();
    (*record)["Base"] = 5;
    // SQLite refuses a statement that writes a generated column, so the save must leave Twice out.
    // The engine then works it out from the new Base: 5 times 2 gives 10.
    ASSERT_TRUE(record->Save());
    EXPECT_EQ(stored("SELECT Twice FROM Shaped WHERE ID = 1").toInt64(), 10);
}

// Every message written while it lives, with its category.
class MessageCapture
{
public:
    // Takes over Qt's message handler for the whole process and remembers the one before. A
    // message that came between the two steps would find no current capture and be dropped. One
    // capture may live at a time, as there is a single current pointer.
    MessageCapture()
        : m_previous(qInstallMessageHandler(&MessageCapture::handler))
    {
        s_current = this;
    }
    ~MessageCapture()
    {
        // The earlier handler goes back first and the pointer is cleared after it, so new messages
        // no longer come here once the object is gone.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines; // "category: text"

private:
    // Static because Qt takes a plain function pointer, and therefore finds its object through
    // s_current. The message type is ignored, a missing category becomes empty text, and nothing
    // is passed on to the earlier handler.
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (s_current)
            s_current->lines.append(
                QLatin1String(context.category ? context.category : "") + QStringLiteral(": ") + message);
    }
    static inline MessageCapture* s_current = nullptr;
    QtMessageHandler m_previous;
};

// The record-loading trace is written only when it is switched on, one line
// per row with the row's key.
TEST_F(Records, GetAllTracesEachRowOnlyWhenTheTraceIsOn)
{
    newClient(0, "Ann");
    newClient(1, "Bob");
    auto probe = DBObject::New<Client>();
    // Begins after the clients are saved, so that only messages of the two GetAll calls can be
    // caught.
    MessageCapture capture;
    ASSERT_EQ(probe->GetAll(QString(), "ID").size(), 2u);
    EXPECT_TRUE(capture.lines.isEmpty()) << capture.lines.join('\n').toStdString();

    QLoggingCategory::setFilterRules(QStringLiteral("ambervale.storm.trace.debug=true"));
    const auto clients = probe->GetAll(QString(), "ID");
    // The rules hold for the whole process, so they are reset before the first ASSERT, which could
    // leave the test early and keep the trace on for later cases.
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(clients.size(), 2u);
    ASSERT_EQ(capture.lines.size(), 2);
    // The trace category decides whether the lines are written, but they go out under Qt's default
    // category. The row with key 1, for example, gives: default: DBObject.GetAll - one=<ID>
    // value=<1>.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(capture.lines[i],
            QStringLiteral("default: DBObject.GetAll - one=<ID> value=<%1>")
                .arg((*clients[static_cast<std::size_t>(i)])["ID"].toInt64()));
}

TEST_F(Records, SharedCacheHoldsOneObjectPerKeyAndIsEmptiedOnConnect)
{
    auto ann = newClient(0, "Ann");
    const qint64 id = (*ann)["ID"].toInt64();
    EXPECT_EQ(DBObject::Create("Client", id, Storm::DBConnection::Default), ann) << "saving put it there";
    // No plan has the key 77, yet the record made for it is kept, and the second call returns the
    // same object.
    auto first = DBObject::Create("Plan", 77, Storm::DBConnection::Default);
    EXPECT_EQ(DBObject::Create("Plan", 77, Storm::DBConnection::Default), first);
    // A name without a registered class gives null, not an exception.
    EXPECT_EQ(DBObject::Create("Nothing", 1, Storm::DBConnection::Default), nullptr);

    ASSERT_TRUE(conn().WriteDBtoFile(QString()));
    ASSERT_TRUE(connect(path("other.kx8")));
    // Must be read right after connecting, since the Create that follows fills the cache again.
    EXPECT_EQ(DBObject::CacheSize(), 0);
    auto fresh = DBObject::Create("Client", id, Storm::DBConnection::Default);
    // The same class and key give another object now: records of the earlier file must not be
    // handed out for the new one.
    EXPECT_NE(fresh, ann);
    EXPECT_TRUE(fresh->IsNew()) << "the other file has no such row";

    // A connect that fails leaves the earlier file in use, and its records with it.
    auto connection = std::make_shared<Storm::DBConnection>();
    // The folder does not exist, so the connect fails. The cache may be emptied only once a
    // connect succeeds, or the records in use would lose their shared objects.
    EXPECT_FALSE(connection->Connect(path("missing-folder/none.kx8"), QString()));
    EXPECT_EQ(DBObject::Create("Client", id, Storm::DBConnection::Default), fresh);
}

TEST_F(Records, FactoryBuildsRegisteredClassesByName)
{
    auto& factory = *DBObject::Factory;
    // The key -1 asks for a blank record, while a stored key, as used for the plan below, loads
    // its row.
    auto blank = factory.CreateNewInstance("Investment", -1, Storm::DBConnection::Default);
    ASSERT_NE(std::dynamic_pointer_cast<Investment>(blank), nullptr);
    EXPECT_TRUE(blank->IsNew());
    EXPECT_EQ(blank->ColumnNames().size(), 28);
    EXPECT_EQ(factory.CreateNewInstance("Nothing", -1, Storm::DBConnection::Default), nullptr);

    auto loaded = factory.CreateNewInstance("Plan", (*plan)["ID"].toInt64(), Storm::DBConnection::Default);
    EXPECT_EQ((*loaded)["RetGoal"].toInt64(), 60000);

    // A factory of its own, so that the registrations tried here do not change the shared one that
    // other cases use.
    Storm::DBObjectFactory other;
    // A class can be registered by an object of it, by its type, or by a name with a function that
    // makes the object.
    other.AddClassToMap(*plan);
    EXPECT_NE(
        std::dynamic_pointer_cast<Plan>(other.CreateNewInstance("Plan", -1, Storm::DBConnection::Default)), nullptr);
    other.AddClassToMap<Client>();
    // Puts a maker of clients under the name Plan, so that the class of the object built tells
    // which registration was used.
    other.AddClassToMap(QStringLiteral("Plan"), [] { return std::make_shared<Client>(); });
    EXPECT_NE(
        std::dynamic_pointer_cast<Client>(other.CreateNewInstance("Plan", -1, Storm::DBConnection::Default)), nullptr)
        << "a later registration replaces the earlier one";
}

TEST_F(Records, ExceptionTexts)
{
    // Not connected to a file. A new record reads its columns from the connection, so making one
    // is already enough to throw.
    auto offline = std::make_shared<Storm::DBConnection>();
    try {
        DBObject::New<Plan>(offline);
        FAIL();
    } catch (const Storm::DatabaseNotConnectedException& e) {
        EXPECT_EQ(e.message(), "Table 'Plan' does not have a DBConnection.");
        EXPECT_EQ(e.errorNumber(), 0);
    }
    try {
        DBObject::New<Categories>();
        FAIL();
    } catch (const Storm::TableNotFoundException& e) {
        // The database name in the message is empty because the working copy has no file.
        EXPECT_EQ(e.message(), "There is no table named 'Categories' in database ''.");
    }
    EXPECT_TRUE(m_seams.presenter->shown.empty()) << "a missing table is no matter of access rights";
    EXPECT_THROW(DBObject::Load<Categories>(1), Storm::TableNotFoundException);

    // The text is the same for two different statements, so the message does not reveal the SQL it
    // was made with.
    EXPECT_EQ(Storm::InvalidSQLException("SELECT 1").message(), "The database could not process the submitted SQL.");
    EXPECT_EQ(Storm::InvalidSQLException("anything").message(), "The database could not process the submitted SQL.");
    Storm::DatabaseNotConnectedException bare;
    EXPECT_EQ(bare.message(), "");
    EXPECT_EQ(bare.errorNumber(), 0);
    EXPECT_EQ(bare.className(), "Storm.DatabaseNotConnectedException");
}

TEST_F(Records, NamesAndLiterals)
{
    struct Case
    {
        const char* table;
        const char* singular;
    };
    // The name is made singular by its ending alone: ies turns into y, while Employees loses just
    // its s. Boxes loses es, and so does Notes, which gives Not. A name without such an ending
    // stays as it is.
    for (const auto& c : { Case { "Categories", "Category" },
             Case { "Employees", "Employee" },
             Case { "Boxes", "Box" },
             Case { "Notes", "Not" },
             Case { "Plans", "Plan" },
             Case { "Liability", "Liability" } })
        EXPECT_EQ(Named(c.table).SingularizeName(), c.singular);

    // The literals follow the same rules as saved values: a missing value is empty text, true is
    // 1, and a double is rounded to four decimals without trailing zeros, so 1.234567 gives 1.2346
    // and 2.5 stays 2.5. A quote within text is doubled.
    EXPECT_EQ(Categories::SqlValue(Variant()), "''");
    EXPECT_EQ(Categories::SqlValue(Variant(true)), "1");
    EXPECT_EQ(Categories::SqlValue(Variant(1.234567)), "1.2346");
    EXPECT_EQ(Categories::SqlValue(Variant(2.5f)), "2.5");
    EXPECT_EQ(Categories::SqlValue(Variant("it's")), "'it''s'");
    EXPECT_EQ(Storm::Quote(""), "''");
}

TEST_F(Records, TypedPropertiesOfNotesAndSettings)
{
    // A property reads when called without an argument and sets when called with one. ModifiedOn
    // was not set and reads as empty text.
    auto note = DBObject::New<UserNote>();
    note->Content("Call about the roof");
    note->CreatedOn("2026-06-15 10:30:00");
    EXPECT_EQ(note->Content(), "Call about the roof");
    EXPECT_EQ(note->ModifiedOn(), "");
    ASSERT_TRUE(note->Save());

    auto setting = DBObject::New<Setting>();
    // This property hands out the raw Variant, so a setting not yet made is empty text and can be
    // told from a stored false.
    EXPECT_TRUE(setting->DontAskAddContribsToInvestments().strictEquals(Variant(QString())));
    setting->DontAskAddContribsToInvestments(Variant(true));
    EXPECT_TRUE(setting->DontAskAddContribsToInvestments().toBool());
    ASSERT_TRUE(setting->Save());
    EXPECT_TRUE(m_seams.presenter->shown.empty());

    // A notes table without its text column (a damaged file).
    ASSERT_TRUE(conn().SQLExecute("ALTER TABLE UserNote DROP COLUMN Content"));
    // Loaded after the column is dropped, so the record learns the reduced set of columns. Loading
    // still works; the typed property throws when it is used.
    auto damaged = DBObject::Load<UserNote>((*note)["ID"].toInt64());
    try {
        (void)damaged->Content();
        FAIL();
    } catch (const Storm::ColumnNotFoundException& e) {
        EXPECT_EQ(e.message(), "There is no column named 'Content' on table 'UserNote'.");
    }
    EXPECT_THROW(damaged->Content("x"), Storm::ColumnNotFoundException);
    // The refused assignment leaves no trace, so a later save would have nothing to send.
    EXPECT_FALSE(damaged->IsDirty());
}
