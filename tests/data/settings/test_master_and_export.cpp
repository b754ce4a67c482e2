/*
 * Checks the settings files shipped with the program, the export of a grid to a spreadsheet file,
 * the program's data file type and the addresses of its help pages. The export is compared as
 * exact bytes, first as text in memory and then as the file on disk. The file type is held against
 * the desktop declarations that repeat its name, extension and MIME type. Help calls go through a
 * platform opener that a test replaces with a recorder, so the addresses can be read and no
 * browser starts.
 */
#include "data/qvGlobals.h"
#include "data/settings/FileTypes1.h"
#include "data/settings/HelpLinks.h"
#include "data/settings/INI_File.h"
#include "data/settings/SpreadsheetExport.h"

#include "platform/Seams.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace qvGlobalFunctions;
using testing_support::SeamGuard;

// The shipped master settings files load, and no value runs over several
// lines (a blank line after a key line would join it to the value).
TEST(MasterSettingsFiles, LoadWithSingleLineValues)
{
    // Taken before SeamGuard puts its own folders in place, because the test needs the real master
    // files.
    const QString master = platform::folders().masterFolder();
    SeamGuard seams;
    const std::pair<const char*, QStringList> files[] = {
        { "Plan.ini", { "401zUvuv", "Printing" } },
        { "Dodu.ini", { "Dodu_Set", "Compliance" } },
        { "Registry.ini", { "Kex" } },
    };
    for (const auto& [name, sections] : files) {
        INI_File ini(QDir(master).absoluteFilePath(name));
        ASSERT_TRUE(ini.Load()) << name;
        EXPECT_EQ(ini.SectionList(), sections) << name;
        for (const QString& section : ini.SectionList()) {
            // Continuation lines are joined by CR LF, so a line feed in a value gives away one
            // that runs over several lines.
            for (const auto& property : ini.Section(section)->AllAttributes())
                EXPECT_FALSE(property->Value.toString().contains('\n')) << name;
        }
    }
    INI_File plan(QDir(master).absoluteFilePath("Plan.ini"));
    ASSERT_TRUE(plan.Load());
    EXPECT_EQ(plan.Section("401zUvuv")->Attribute("MaxReturn")->Value.toString(), "12");
    EXPECT_TRUE(plan.Section("401zUvuv")->Attribute("PensionEnableTaxes")->Yes());
    INI_File registry(QDir(master).absoluteFilePath("Registry.ini"));
    ASSERT_TRUE(registry.Load());
    EXPECT_EQ(registry.Section("Kex")->Attribute("PW")->Value.toString(), "");
    EXPECT_TRUE(seams.presenter->shown.empty());
}

// A grid held in memory. Columns and rows of CellText count from 1, the index of Heading from 0,
// so the first cell of grid row 2 is rows[1][0] while its heading is headings[0].
class TableGrid : public ExportGrid
{
public:
    QStringList headings;
    std::vector<QStringList> rows; // rows[0] is grid row 1
    qint64 Cols() const override { return headings.size(); }
    qint64 Rows() const override { return static_cast<qint64>(rows.size()); }
    QString CellText(qint64 column, qint64 row) const override
    {
        return rows.at(static_cast<std::size_t>(row - 1)).at(column - 1);
    }
    QString Heading(qint64 index) const override { return headings.at(index); }
};

TEST(SpreadsheetExport, FileFormat)
{
    TableGrid grid;
    grid.headings = { "Age", "Job\nIncome", "Say \"hi\"" };
    // Grid row 1 ("hidden") and the row whose first cell is empty ("skip") do not appear in the
    // output, so five rows give three lines below the headings.
    grid.rows = { { "hidden", "x", "y" },
        { "65", "$1,000", "5%" },
        { "66", "a\tb", "q\"q" },
        { "", "skip", "me" },
        { "68", "$0", "" } };
    // A line starts with a quoted blank, every field is closed by a tab, the last one too, and CR
    // LF ends the line. Headings stand in quotes with their own quotes and line feeds unchanged,
    // cells are written bare.
    EXPECT_EQ(excelFileText(grid),
        QByteArray("\" \"\t\"Age\"\t\"Job\nIncome\"\t\"Say \"hi\"\"\t\r\n"
                   "\" \"\t65\t$1,000\t5%\t\r\n"
                   "\" \"\t66\ta\tb\tq\"q\t\r\n"
                   "\" \"\t68\t$0\t\t\r\n"));

    TableGrid single;
    single.headings = { "A" };
    // The only row is grid row 1, which is left out, so just the heading line remains.
    single.rows = { { "only" } };
    EXPECT_EQ(excelFileText(single), QByteArray("\" \"\t\"A\"\t\r\n"));
}

TEST(SpreadsheetExport, WritesReplacesAndReports)
{
    SeamGuard seams;
    TableGrid grid;
    grid.headings = { "A" };
    grid.rows = { { "h" }, { "1" } };
    const QString path = QDir(seams.folders->documents()).absoluteFilePath("Report.xls");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the export, so a tail left over from the old file would show in the
        // comparison. The block closes the file before the export opens it.
        old.write("old content that is longer than the new one");
    }
    EXPECT_TRUE(saveAsExcelFile(grid, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), excelFileText(grid));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "File Export Complete");
    EXPECT_EQ(seams.presenter->shown[0].text, "Completed Exporting to Excel file: \n\nReport.xls");

    // An empty path gives false without a box, so the count stays at one.
    EXPECT_FALSE(saveAsExcelFile(grid, QString()));
    EXPECT_EQ(seams.presenter->shown.size(), 1u);

    EXPECT_FALSE(saveAsExcelFile(grid, seams.folders->root() + "/missing/folder/Report.xls"));
    ASSERT_EQ(seams.presenter->shown.size(), 2u);
    EXPECT_EQ(seams.presenter->shown[1].kind, "alert");
    EXPECT_TRUE(seams.presenter->shown[1].text.startsWith("Error creating file.\n"));
}

TEST(DataFileType, OneTypeForKx8)
{
    const FileTypePtr type = FileTypes1::QZDataFile();
    EXPECT_EQ(FileTypes1::QZDataFile(), type);
    ASSERT_EQ(FileTypes1::AllFileTypes().size(), 1u);
    EXPECT_EQ(FileTypes1::AllFileTypes()[0], type);
    EXPECT_EQ(type->Name, "Ambervale Data File");
    EXPECT_EQ(type->Extensions, QStringList { ".kx8" });
    EXPECT_EQ(type->MacType, "QORVX");
    EXPECT_EQ(type->MacCreator, "Kex8");
    EXPECT_EQ(type->MimeType, "");
    EXPECT_FALSE(type->Imported);
    EXPECT_EQ(type->ConformsTo, "public.data");
    EXPECT_EQ(type->filter(), "Ambervale Data File (*.kx8)");
    // A type with a name of its own for the same extension, and not one of AllFileTypes(), which
    // holds a single entry.
    EXPECT_EQ(FileTypes1::QZFile().filter(), "QZ File (*.kx8)");
    // Runs the set-up once more to show that the type is not entered twice.
    FileTypes1::_Initialize();
    EXPECT_EQ(FileTypes1::AllFileTypes().size(), 1u);
}

// The desktop declarations installed with the program name the same type.
TEST(DataFileType, DesktopEntriesAgree)
{
    // The desktop folder lies next to the master folder.
    const QDir desktop(platform::folders().masterFolder() + "/../desktop");
    QFile mime(desktop.absoluteFilePath("ambervale-mime.xml"));
    QFile entry(desktop.absoluteFilePath("ambervale.desktop"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString mimeText = QString::fromUtf8(mime.readAll());
    const QString entryText = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(mimeText.contains("<mime-type type=\"" + FileTypes1::DesktopMimeType + "\">"));
    EXPECT_TRUE(mimeText.contains("<comment>" + FileTypes1::QZDataFile()->Name + "</comment>"));
    // The extension carries its dot, so the pattern becomes "*.kx8".
    EXPECT_TRUE(mimeText.contains("<glob pattern=\"*" + FileTypes1::QZDataFile()->Extensions[0] + "\"/>"));
    // The closing ";" is part of the search, so a longer type that merely begins the same does not
    // match.
    EXPECT_TRUE(entryText.contains("MimeType=" + FileTypes1::DesktopMimeType + ";"));
}

// Keeps the addresses in the order they were asked for and reports success, so nothing is opened.
class RecordingOpener : public platform::Opener
{
public:
    bool openUrl(const QString& url) override
    {
        urls.append(url);
        return true;
    }
    bool openFile(const QString&) override { return true; }
    bool revealFile(const QString&) override { return true; }
    QStringList urls;
};

TEST(HelpLinks, AddressesOfTopics)
{
    // An empty topic leads to "help" with no ".htm" behind it. In the others a blank becomes %20,
    // "-" %2D and a comma %2C.
    const std::pair<const char*, const char*> cases[] = {
        { "", "help" },
        { "Retirement Age", "help/Retirement%20Age.htm" },
        { "Cost Basis - NQ", "help/Cost%20Basis%20%2D%20NQ.htm" },
        { "Annual Job Income, Salary or Pay", "help/Annual%20Job%20Income%2C%20Salary%20or%20Pay.htm" },
        { "FAQ - Frequently Asked Questions", "help/FAQ%20%2D%20Frequently%20Asked%20Questions.htm" },
        { "IndexOfLinks", "help/IndexOfLinks.htm" },
    };
    for (const auto& [topic, tail] : cases)
        EXPECT_EQ(HelpAddress(topic), HelpBaseAddress + tail) << topic;
    EXPECT_TRUE(HelpBaseAddress.endsWith('/'));
}

TEST(HelpLinks, UrlEscapes)
{
    // The character with code 233 becomes the single escape %E9 and not its two UTF-8 bytes, while
    // the euro sign, which lies above 255, is written as its three UTF-8 bytes.
    const std::pair<QString, const char*> cases[] = {
        { "a&b=c", "a&b=c" },
        { "._~/%", "%2E%5F%7E%2F%25" },
        { "\t", "%09" },
        { QString(QChar(233)), "%E9" },
        { QString::fromUtf8("\u20ac"), "%E2%82%AC" },
        { "", "" },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(URLEncodePageName(name), QString(expected));
    EXPECT_EQ(URLEncodePageName("x y"), URLEncodePageName("x y"));
    const std::vector<bool>& table = m_SafeChar;
    ASSERT_EQ(table.size(), 257u);
    // 64 is what 52 letters, 10 digits, "&" and "=" add up to.
    EXPECT_EQ(std::count(table.begin(), table.end(), true), 64);
}

TEST(HelpLinks, FieldTopicsOpenInTheBrowser)
{
    auto opener = std::make_shared<RecordingOpener>();
    platform::setOpener(opener);
    // The first four have no topic and lead to the help home page: 0, 12, 25 and -1. The other
    // four do, and 3 and 15 share one.
    for (qint64 index : { 0, 12, 25, -1, 8, 17, 3, 15 })
        launchHelpField(index);
    launchHelp("Special Expenses");
    // The recorder is taken out before the checks, and the shared pointer keeps its list readable.
    platform::setOpener(nullptr);
    const QString home = HelpBaseAddress + "help";
    EXPECT_EQ(opener->urls,
        (QStringList { home,
            home,
            home,
            home,
            HelpBaseAddress + "help/Annual%20Return%20before%20retirement.htm",
            HelpBaseAddress + "help/Annual%20Return%20During%20Retirement.htm",
            HelpBaseAddress + "help/Annual%20Contributions.htm",
            HelpBaseAddress + "help/Annual%20Contributions.htm",
            HelpBaseAddress + "help/Special%20Expenses.htm" }));
    EXPECT_EQ(HelpTopicForIndex(6), HelpTopicForIndex(14));
    EXPECT_EQ(HelpTopicForIndex(9), HelpTopicForIndex(17));
}

} // namespace
