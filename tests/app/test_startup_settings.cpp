/*
 * Checks how the text of Plan.ini and Dodu.ini turns into values of the global App object. Each
 * fixture's read() resets the App, parses the given text in memory, attaches it and runs one
 * start-up reader, so successive reads do not build on each other. Because all reads share one
 * App, a returned reference is to be used up before the next read().
 */
#include "app/StartupSettings.h"
#include "data/settings/App.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Resets the App before and after each test, so no settings file or value stays behind for another
// test.
class ProgramSettingsTest : public ::testing::Test
{
protected:
    ProgramSettingsTest() { resetApp(); }
    ~ProgramSettingsTest() override { resetApp(); }

    // PlanIni is set after the reset, which would otherwise drop it, and before the reader, which
    // takes its values from it.
    App& read(const QString& planIni)
    {
        resetApp();
        auto ini = std::make_shared<INI_File>(QStringLiteral("Plan.ini"));
        ini->parseText(planIni);
        app().PlanIni = ini;
        startup::ReadProgramSettings(app(), [this] { ++customViewLoads; });
        return app();
    }

    // Counts calls of the callback given to the reader. read() does not reset it, so several reads
    // in one test add up.
    int customViewLoads = 0;
};

TEST_F(ProgramSettingsTest, FileWithoutPrintingSectionTakesEveryDefault)
{
    App& a = read("[401zUvuv]\n");
    EXPECT_EQ(a.prtIncludeCover, 0);
    EXPECT_EQ(a.prtIncludeSpreadsheet, 0);
    EXPECT_EQ(a.prtPrintClassic, 1);
    EXPECT_EQ(a.prtTitle, "Retirement Income Report");
    EXPECT_EQ(a.prtTitleLifeNeeds, "Life Insurance Needs Report");
    EXPECT_EQ(a.iniGridBaseZoom, 100);
    EXPECT_EQ(a.inifrmWorksheetBaseZoom, 100);
    EXPECT_EQ(a.iniMaxReturn, 12);
    EXPECT_EQ(customViewLoads, 1);

    // The section now holds every key read, without values, and the marker with 1.
    const INI_SectionPtr printing = a.PlanIni->Section("Printing");
    EXPECT_TRUE(printing->HasAttribute("prtIncludeCover"));
    EXPECT_TRUE(printing->HasAttribute("prtTitleLifeNeeds"));
    // Without the marker the design is not looked up at all, so its key is not added; the marker
    // is written as 1 instead.
    EXPECT_FALSE(printing->HasAttribute("prtPrintClassic"));
    EXPECT_EQ(printing->Attribute("prtPrintClassicDidSet")->Value.toString(), "1");
    EXPECT_TRUE(printing->Attribute("prtIncludeCover")->Value.toString().isEmpty());
}

// The accepted values share their first character: y in either case, or 1. That is why "yup" sets
// the flag as well.
TEST_F(ProgramSettingsTest, FlagValues)
{
    const struct
    {
        const char* stored;
        qint64 flag;
    } cases[] = { { "Y", 1 }, { "Yes", 1 }, { "yup", 1 }, { "1", 1 }, { "N", 0 }, { "0", 0 }, { "", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(read(QStringLiteral("[Printing]\nprtIncludeRMDs = %1\n").arg(c.stored)).prtIncludeRMDs, c.flag);
    }
}

// The stored design counts only beside the marker: 0 without it still gives 1. It does not follow
// the flag rule either, as Y gives 0 here.
TEST_F(ProgramSettingsTest, ReportDesignFollowsTheMarker)
{
    const struct
    {
        const char* printing;
        qint64 design;
    } cases[] = {
        { "prtPrintClassicDidSet = 1\nprtPrintClassic = 0\n", 0 },
        { "prtPrintClassicDidSet = 1\nprtPrintClassic = 1\n", 1 },
        { "prtPrintClassicDidSet = 1\nprtPrintClassic = 10\n", 1 },
        { "prtPrintClassicDidSet = 1\nprtPrintClassic = Y\n", 0 },
        { "prtPrintClassicDidSet = 1\nprtPrintClassic =\n", 0 },
        { "prtPrintClassicDidSet = 1\n", 0 },
        { "prtPrintClassic = 0\n", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printing);
        EXPECT_EQ(read(QStringLiteral("[Printing]\n") + c.printing).prtPrintClassic, c.design);
    }
}

// A title of one character after trimming is treated as not set, so "  X  " gives the default
// while "  My Plan  " gives "My Plan".
TEST_F(ProgramSettingsTest, Titles)
{
    EXPECT_EQ(read("[Printing]\nprtTitle = X\n").prtTitle, "Retirement Income Report");
    EXPECT_EQ(read("[Printing]\nprtTitle =   X  \n").prtTitle, "Retirement Income Report");
    EXPECT_EQ(read("[Printing]\nprtTitle =   My Plan  \n").prtTitle, "My Plan");
    EXPECT_EQ(read("[Printing]\nprtTitleLifeNeeds = Z\n").prtTitleLifeNeeds, "Life Insurance Needs Report");
    EXPECT_EQ(read("[Printing]\nprtTitleLifeNeeds = Cover\n").prtTitleLifeNeeds, "Cover");
}

// "150" is cut to "15" and gives 15, and "8.5" is cut to "8." and gives 8. A result of zero falls
// back to 12, as with ".5", but a negative one is kept.
TEST_F(ProgramSettingsTest, MaxReturnReadsTheFirstTwoCharacters)
{
    const struct
    {
        const char* stored;
        qint64 value;
    } cases[] = { { "8.5", 8 }, { "15", 15 }, { "150", 15 }, { "-3", -3 }, { ".5", 12 }, { "0", 12 }, { "", 12 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(read(QStringLiteral("[401zUvuv]\nMaxReturn = %1\n").arg(c.stored)).iniMaxReturn, c.value);
    }
    EXPECT_EQ(read("[401zUvuv]\n").iniMaxReturn, 12);
}

// Zero and empty both mean 100, while a negative zoom is taken as it stands.
TEST_F(ProgramSettingsTest, ZoomLevelsAndTexts)
{
    const struct
    {
        const char* stored;
        qint64 value;
    } cases[] = { { "0", 100 }, { "", 100 }, { "125", 125 }, { "-20", -20 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // arg() replaces both %1 marks, so the two zoom keys get the same stored value.
        App& a = read(
            QStringLiteral("[401zUvuv]\nGridBaseZoomLevel = %1\nfrmWorksheetBaseZoomLevel = %1\n").arg(c.stored));
        EXPECT_EQ(a.iniGridBaseZoom, c.value);
        EXPECT_EQ(a.inifrmWorksheetBaseZoom, c.value);
    }
    App& a = read("[401zUvuv]\nSplash = DONT\nWindowState = MAX\n");
    EXPECT_EQ(a.iniSplash, "DONT");
    EXPECT_EQ(a.iniWindowState, "MAX");
}

class AdviserDetailsTest : public ::testing::Test
{
protected:
    AdviserDetailsTest() { resetApp(); }
    ~AdviserDetailsTest() override { resetApp(); }

    // A null disclaimersFile means that no DoduDisclaimers.txt exists for this read.
    App& read(const QString& doduIni, const QByteArray* disclaimersFile = nullptr)
    {
        resetApp();
        auto ini = std::make_shared<INI_File>(QStringLiteral("Dodu.ini"));
        ini->parseText(doduIni);
        app().DoduIni = ini;
        // The folder lasts for the whole test, so a file from an earlier read() would otherwise be
        // picked up again.
        QFile::remove(m_dir.filePath("DoduDisclaimers.txt"));
        // The file object is destroyed at the end of this block, which closes it and writes out
        // its data before the reader opens it.
        if (disclaimersFile) {
            QFile file(m_dir.filePath("DoduDisclaimers.txt"));
            file.open(QIODevice::WriteOnly);
            file.write(*disclaimersFile);
        }
        startup::ReadAdviserDetails(app(), m_dir.path());
        return app();
    }

    QTemporaryDir m_dir;
};

// The placeholder matches in any case, but only as the whole value.
TEST_F(AdviserDetailsTest, NoneMeansNotSet)
{
    App& a = read("[Dodu_Set]\nAgency = None\nTitle = NONE\nPhone1 = none\nCity = Nonesuch\nZip = Non\n"
                  "[Compliance]\nDisclaimerTitle = None\n");
    EXPECT_EQ(a.iniCompany, "");
    EXPECT_EQ(a.iniTitle, "");
    EXPECT_EQ(a.iniPhone, "");
    // Only the word itself is the placeholder; a name that begins with it is kept.
    EXPECT_EQ(a.iniCity, "Nonesuch");
    EXPECT_EQ(a.iniZip, "Non");
    EXPECT_EQ(a.iniDisclaimerTitle, "IMPORTANT DISCLAIMERS");
    // A missing key leaves the title empty, while the placeholder above gives the default heading.
    EXPECT_EQ(read("[Compliance]\n").iniDisclaimerTitle, "");
}

TEST_F(AdviserDetailsTest, DisclaimerWholeOrFromParts)
{
    // One leading character and 150 more. The expected 99 fits 100 characters taken from the
    // second one on, less the last of the joined text.
    const QString part150 = "x" + QString(150, 'a');
    App& a = read("[Compliance]\n"
                  "Disclaim3_0 =   Whole text  \nDisclaim3_1 = -ignored\n"
                  "Disclaim2_0 = short\nDisclaim2_1 = -Hello W\nDisclaim2_2 = None\nDisclaim2_3 = -orld.\n"
                  "Disclaim4_1 = "
        + part150 + "\n");
    // The whole text in part 0 wins over part 1. For number 2, "short" is too short to count, so
    // "Hello W" and "orld." are joined, None is skipped, and the final full stop is dropped.
    EXPECT_EQ(a.iniDisclaimer[3], "Whole text");
    // Each part from its second character; the joined text loses its last character.
    EXPECT_EQ(a.iniDisclaimer[2], "Hello World");
    EXPECT_EQ(a.iniDisclaimer[4], QString(99, 'a'));
    EXPECT_EQ(a.iniDisclaimer[5], "");
}

// Element 7 holds the combined text: disclaimers 1 and 6 with ten line breaks between them, which
// remain even when both are empty.
TEST_F(AdviserDetailsTest, DisclaimerPagesText)
{
    App& a = read("[Compliance]\n");
    EXPECT_EQ(a.iniDisclaimer[7], QString(10, '\n'));

    EXPECT_EQ(read("[Compliance]\nDisclaim1_0 = First text\nDisclaim6_0 = Sixth text\n").iniDisclaimer[7],
        "First text" + QString(10, '\n') + "Sixth text");

    // Three bytes are too few for the file to be used, so the combined text stands. The four bytes
    // below replace it and are kept untrimmed.
    const QByteArray three = "abc";
    EXPECT_EQ(
        read("[Compliance]\nDisclaim1_0 = First text\n", &three).iniDisclaimer[7], "First text" + QString(10, '\n'));
    const QByteArray four = " ab\n";
    EXPECT_EQ(read("[Compliance]\n", &four).iniDisclaimer[7], " ab\n");
}

// The parts are joined as for the numbered disclaimers: "Past res" and "ults vary." give "Past
// results vary." and lose the last character.
TEST_F(AdviserDetailsTest, GraphDisclaimerFontsAndSizes)
{
    App& a = read("[Compliance]\nrigDisclaim1_1 = -Past res\nrigDisclaim1_2 = None\nrigDisclaim1_3 = -ults vary.\n"
                  "DisclaimFont2 = None\nDisclaimFont3 =  Verdana \nDisclaimFontSize3 = 12 \n");
    EXPECT_EQ(a.iniRigDisclaimer, "Past results vary");
    EXPECT_EQ(a.iniDisclaimerFont[2], "");
    EXPECT_EQ(a.iniDisclaimerFont[3], "Verdana");
    EXPECT_EQ(a.iniDisclaimerFontSize[3], "12");
    EXPECT_EQ(a.iniDisclaimerFont[7], "");
    EXPECT_EQ(a.iniDisclaimerFontSize[7], "");
}

// Holds before any file is read: the ini pointers are null, while the zooms and the report design
// already have their fallback values.
TEST(AppObject, CreationValues)
{
    resetApp();
    const App& a = app();
    EXPECT_FALSE(a.PlanIni);
    EXPECT_FALSE(a.DoduIni);
    EXPECT_FALSE(a.RegistryIni);
    // Eight elements are needed because the combined text sits at index 7.
    EXPECT_EQ(a.iniDisclaimer.size(), 8u);
    EXPECT_EQ(a.iniGridBaseZoom, 100);
    EXPECT_EQ(a.inifrmWorksheetBaseZoom, 100);
    EXPECT_EQ(a.prtPrintClassic, 1);
    EXPECT_EQ(a.CurrentTheme(), "");
    EXPECT_FALSE(a.hadanerror);
}

} // namespace
