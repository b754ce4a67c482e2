/*
 * Checks how print settings pass between the plan's INI file and the application object: single
 * values read from parsed text, the fixed orders of the option table, and whole reads and writes.
 * The reading tests work on a section in memory. The file tests use a fixture that points the
 * shared application object at a file in a temporary folder and resets that object before and
 * after, so one test's settings do not reach the next.
 */
#include "data/settings/App.h"
#include "data/settings/PrintSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The INI_File is local and gone on return, so the tests go on with the section pointer alone. An
// empty text still yields a section that can be read.
INI_SectionPtr section(const QString& text)
{
    INI_File file(QStringLiteral("Plan.ini"));
    file.parseText(QStringLiteral("[Printing]\n") + text);
    return file.Section(printing::SectionName);
}

QStringList keys(const std::vector<const printing::Option*>& options)
{
    QStringList names;
    for (const printing::Option* option : options)
        names << QString::fromLatin1(option->key);
    return names;
}

TEST(PrintSettingsReading, FlagsReadYesByTheirText)
{
    // Letter case and a leading blank do not matter, and an empty value reads as no, just like N
    // or 0.
    const struct
    {
        const char* stored;
        qint64 flag;
    } cases[] = { { "y", 1 }, { " Yes", 1 }, { "1", 1 }, { "N", 0 }, { "0", 0 }, { "", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const INI_SectionPtr printing = section(QStringLiteral("prtIncludeRMDs = %1\n").arg(c.stored));
        EXPECT_EQ(printing::readFlag(*printing, QStringLiteral("prtIncludeRMDs")), c.flag);
    }
    // A missing key reads as no and is added, empty.
    const INI_SectionPtr empty = section(QString());
    EXPECT_EQ(printing::readFlag(*empty, QStringLiteral("prtIncludeCover")), 0);
    // It was readFlag that added the key; the ASSERT keeps the next line from using an attribute
    // that is not there.
    ASSERT_TRUE(empty->HasAttribute(QStringLiteral("prtIncludeCover")));
    EXPECT_TRUE(empty->Attribute(QStringLiteral("prtIncludeCover"))->Value.toString().isEmpty());
}

TEST(PrintSettingsReading, DesignFollowsTheMarker)
{
    // The marker's presence counts, not its value: with the marker at N a stored 0 reads as 0,
    // while the same 0 without a marker is passed over and gives 1. With a marker, 12 reads as 1
    // but 7 stays 7, so the reader does not limit the number to 0, 1 and 2.
    const struct
    {
        const char* stored;
        qint64 design;
        bool markerAdded;
    } cases[] = {
        { "prtPrintClassicDidSet = 1\nprtPrintClassic = 2\n", 2, false },
        { "prtPrintClassicDidSet = 1\nprtPrintClassic = 12\n", 1, false },
        { "prtPrintClassicDidSet = 1\nprtPrintClassic = 7\n", 7, false },
        { "prtPrintClassicDidSet = N\nprtPrintClassic = 0\n", 0, false },
        { "prtPrintClassicDidSet = 1\n", 0, false },
        { "prtPrintClassicDidSet = 1\nprtPrintClassic = x\n", 0, false },
        { "prtPrintClassic = 0\n", 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const INI_SectionPtr printing = section(QString::fromLatin1(c.stored));
        EXPECT_EQ(printing::readDesign(*printing), c.design);
        if (c.markerAdded) {
            EXPECT_EQ(printing->Attribute(printing::DesignMarker)->Value.toInt64(), 1);
        }
    }
}

TEST(PrintSettingsReading, TitlesTrimmedWithTheirDefaults)
{
    // Blanks around a lone X do not hide it: it still gives the default, as an empty value and a
    // missing key do. The two-letter title is kept.
    const struct
    {
        const char* stored;
        const char* title;
    } cases[] = {
        { "prtTitle =   My Plan  \n", "My Plan" },
        { "prtTitle = X\n", "Retirement Income Report" },
        { "prtTitle =   X   \n", "Retirement Income Report" },
        { "prtTitle =\n", "Retirement Income Report" },
        { "", "Retirement Income Report" },
        { "prtTitle = Ab\n", "Ab" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const INI_SectionPtr printing = section(QString::fromLatin1(c.stored));
        EXPECT_EQ(
            printing::readTitle(*printing, QStringLiteral("prtTitle"), QStringLiteral("Retirement Income Report")),
            QString::fromLatin1(c.title));
    }
}

TEST(PrintSettingsTable, OrdersOfTheReadersTheSaveAndTheCheck)
{
    // The loop variable must be a reference: the address of a copy would dangle once its turn was
    // over.
    const QStringList save = keys([] {
        std::vector<const printing::Option*> all;
        for (const printing::Option& option : printing::options())
            all.push_back(&option);
        return all;
    }());
    EXPECT_EQ(save,
        QStringList({ "prtIncludeCover",
            "prtIncludeAssumptions",
            "prtIncludeClientNotes",
            "prtIncludeDisclaimers",
            "prtIncludeExpenses",
            "prtIncludeLiabilities",
            "prtIncludeNetWorth",
            "prtIncludeIncomeGraph",
            "prtIncludeInfusions",
            "prtIncludeInvestments",
            "prtIncludeLifeNeeds",
            "prtIncludePageNumbers",
            "prtPrintClassic",
            "prtPrintClientName",
            "prtIncludeRMDs",
            "prtIncludeSavingsGraph",
            "prtIncludeSavingsSolver",
            "prtIncludeSpreadsheet",
            "prtDisableDisclaimersEdit",
            "prtIncludeDisclaimersAlways",
            "prtTitle",
            "prtTitleLifeNeeds" }));

    // Start-up reads net worth before liabilities; otherwise the save's order.
    QStringList startup = save;
    // Positions count from 0, so 5 is prtIncludeLiabilities and 6 is prtIncludeNetWorth. An option
    // added before them shifts both numbers.
    startup.swapItemsAt(5, 6);
    EXPECT_EQ(keys(printing::startupOrder()), startup);

    // The window's opening: the 18 flags other than the client name.
    QStringList opening = save;
    // Of the 22 saved keys the design, the client name and the two titles go, which leaves 18.
    for (const char* left : { "prtPrintClassic", "prtPrintClientName", "prtTitle", "prtTitleLifeNeeds" })
        opening.removeOne(QString::fromLatin1(left));
    EXPECT_EQ(opening.size(), 18);
    EXPECT_EQ(keys(printing::openingFlags()), opening);

    QStringList boxes;
    for (const printing::Option* option : printing::checkBoxes())
        boxes << QString::fromLatin1(option->checkBox);
    EXPECT_EQ(boxes.size(), 17);
    EXPECT_EQ(boxes.first(), "cboxIncludeCover");
    EXPECT_TRUE(boxes.contains("cboxPrintClientName"));

    // The section boxes a Print counts, in the order of their names.
    QStringList sections;
    for (const printing::Option* option : printing::sectionBoxes())
        sections << QString::fromLatin1(option->checkBox);
    // The expected order is the list's own names sorted, so a new section box has to stand where
    // its name falls.
    QStringList sorted = sections;
    sorted.sort();
    EXPECT_EQ(sections.size(), 15);
    EXPECT_EQ(sections, sorted);
    EXPECT_FALSE(sections.contains("cboxIncludePageNumbers"));
    EXPECT_FALSE(sections.contains("cboxPrintClientName"));
}

// Gives a test an application object whose plan file lies in a temporary folder. Members are built
// before the constructor's body, so dir is ready when the path is made. The destructor's body runs
// before dir is removed, so the application is reset while the folder still stands.
class PrintSettingsFile : public ::testing::Test
{
protected:
    PrintSettingsFile()
    {
        resetApp();
        path = QDir(dir.path()).absoluteFilePath(QStringLiteral("Plan.ini"));
        app().PlanIni = std::make_shared<INI_File>(path);
    }
    ~PrintSettingsFile() override { resetApp(); }

    // A file that cannot be opened gives an empty text, so a save that did not happen shows up as
    // failed checks.
    QString onDisk() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(PrintSettingsFile, WritesEveryOptionInOrderAndSaves)
{
    App& a = app();
    a.PlanIni->parseText(QStringLiteral("[401zUvuv]\nSplash = DO\n\n[Printing]\nprtPrintClassicDidSet = 1\n"
                                        "prtSettingsStringV2 = abc\n"));
    a.prtIncludeCover = 1;
    a.prtIncludeNetWorth = 2; // only 1 is yes
    a.prtIncludeDisclaimersAlways = 1;
    a.prtPrintClassic = 2;
    a.prtTitle = QStringLiteral("  Kept as it stands ");
    a.prtTitleLifeNeeds = QString();
    printing::writeOptions(a);

    const QString text = onDisk();
    QStringList written;
    // MultilineOption lets the pattern match line by line, which collects the keys in file order.
    // The optional blank also takes in a key with nothing after its equals sign.
    const QRegularExpression line(QStringLiteral("^(prt\\w+) = ?(.*)$"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        written << m.captured(1);
    }
    // The two keys already in the section keep their places in front; the options, none of them
    // there before, follow in table order.
    QStringList expected { "prtPrintClassicDidSet", "prtSettingsStringV2" };
    for (const printing::Option& option : printing::options())
        expected << QString::fromLatin1(option.key);
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(text.contains("Splash = DO"));
    EXPECT_TRUE(text.contains("prtIncludeCover = Y"));
    EXPECT_TRUE(text.contains("prtIncludeAssumptions = N"));
    EXPECT_TRUE(text.contains("prtIncludeNetWorth = N"));
    EXPECT_TRUE(text.contains("prtIncludeDisclaimersAlways = Y"));
    EXPECT_TRUE(text.contains("prtPrintClassic = 2"));

    const INI_SectionPtr printing = a.PlanIni->Section(printing::SectionName);
    EXPECT_EQ(printing->Attribute("prtTitle")->Value.toString(), "  Kept as it stands ");
    EXPECT_EQ(printing->Attribute("prtSettingsStringV2")->Value.toString(), "abc");
}

TEST_F(PrintSettingsFile, StartupAndOpeningReadTheirKeys)
{
    App& a = app();
    a.PlanIni->parseText(QStringLiteral("[Printing]\nprtIncludeCover = Y\nprtPrintClientName = Y\n"
                                        "prtPrintClassicDidSet = 1\nprtPrintClassic = 0\nprtTitle = Plan\n"));
    printing::readAtStartup(a);
    EXPECT_EQ(a.prtIncludeCover, 1);
    EXPECT_EQ(a.prtPrintClientName, 1);
    EXPECT_EQ(a.prtPrintClassic, 0);
    EXPECT_EQ(a.prtTitle, "Plan");
    EXPECT_EQ(a.prtTitleLifeNeeds, "Life Insurance Needs Report");

    // The opening reads the flags again but neither the client name, the design nor the titles.
    a.PlanIni->Section(printing::SectionName)->Attribute("prtIncludeCover")->Value = Variant("N");
    // These three are changed in the application object only. Reading them again by mistake would
    // bring back 1, 0 and Plan from the file.
    a.prtPrintClientName = 0;
    a.prtPrintClassic = 2;
    a.prtTitle = QStringLiteral("Typed");
    printing::readOpeningFlags(a);
    EXPECT_EQ(a.prtIncludeCover, 0);
    EXPECT_EQ(a.prtPrintClientName, 0);
    EXPECT_EQ(a.prtPrintClassic, 2);
    EXPECT_EQ(a.prtTitle, "Typed");

    a.PlanIni.reset();
    EXPECT_THROW(printing::readOpeningFlags(a), NilObjectException);
}

TEST(PrintSettingsDesign, ItemOfEveryStoredDesign)
{
    // Numbers outside 0 to 2 land on item 2. readDesign can hand over such a number, for it passes
    // a stored 7 through.
    const std::pair<qint64, int> cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 2 }, { 9, 2 }, { -1, 2 } };
    for (const auto& [design, item] : cases)
        EXPECT_EQ(printing::designItem(design), item) << design;
}

} // namespace
