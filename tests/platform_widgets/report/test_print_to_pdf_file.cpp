// A report printed to a PDF file replaces the file only once the print is
// complete, as Save as PDF does, and is titled and corrected as a saved PDF.

#include "platform/report/Render.h"
#include "platform/widgets/report/PrintRenderer.h"
#include "support/KilledChild.h"
#include "support/PdfTools.h"
#include "support/ScalingFakes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <random>

#include <unistd.h>

using namespace BKS_Shorts;

namespace {

// The child print's target; set only in the child the kill test starts.
constexpr char KillChildTarget[] = "AMB_PRINT_KILL_TARGET";
constexpr char MidwayMark[] = "PRINT REACHED ITS MIDDLE";

DocumentPtr reportOf(int pages)
{
    auto document = std::make_shared<Document>();
    document->Title = QStringLiteral("Retirement Plan for the Marsh Household");
    for (int i = 0; i < pages; ++i) {
        auto page = std::make_shared<Page>(612, 792);
        page->Append(
            std::make_shared<TextItem>(QStringLiteral("Spouse: 山田花子, page %1").arg(i + 1), 36, 36, 400, 20));
        document->AppendPage(page);
    }
    return document;
}

// A printer that runs `hook` as it is asked for sheet `sheet` (1-based),
// while the print is under way.
class HookedPrinter : public QPrinter
{
public:
    HookedPrinter(int sheet, std::function<void(QPrinter&)> hook)
        : QPrinter(QPrinter::HighResolution)
        , m_sheet(sheet)
        , m_hook(std::move(hook))
    {
        setOutputFormat(QPrinter::PdfFormat);
    }
    bool newPage() override
    {
        if (++m_started == m_sheet)
            m_hook(*this);
        return QPrinter::newPage();
    }

private:
    int m_sheet;
    int m_started = 1;
    std::function<void(QPrinter&)> m_hook;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintToPdfFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("report.pdf"));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(writePdf(*reportOf(1), file, QStringLiteral("An earlier report")));
        file.close();
        earlier = contents(target);
    }

    // What the folder holds, hidden files included.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString target;
    QByteArray earlier;
};

TEST_F(PrintToPdfFileTest, APrintReplacesTheFileWholeTitledAndReadingAsASavedPdf)
{
    ASSERT_TRUE(
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions permissions = QFile::permissions(target);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    ASSERT_TRUE(printDocument(printer, *reportOf(3), printRange(0, 0, 3)));

    EXPECT_EQ(printer.outputFileName(), target);
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("report.pdf") });
    EXPECT_EQ(QFile::permissions(target), permissions);
    const QString info = testing_support::runTool(QStringLiteral("pdfinfo"), { target }).output;
    const auto field = [&info](const char* name) {
        const QRegularExpression line(
            QStringLiteral("^%1: +(.*)$").arg(QLatin1String(name)), QRegularExpression::MultilineOption);
        return line.match(info).captured(1).trimmed();
    };
    EXPECT_EQ(field("Title"), "Retirement Plan for the Marsh Household") << info.toStdString();
    EXPECT_EQ(field("Creator"), "Ambervale") << info.toStdString();
    EXPECT_EQ(field("Pages"), "3") << info.toStdString();
    EXPECT_TRUE(testing_support::pdfText(target, 3).contains(QStringLiteral("山田花子, page 3")));
}

// The printer's file is read back and corrected in memory: a file it cannot
// read stays as the printer wrote it, and the print has succeeded.
TEST_F(PrintToPdfFileTest, AFileTheTextLayerCannotReadIsKeptAsPrinted)
{
    testing_support::LogCapture log;
    // Midway, the first object of what the printer has written is spoiled.
    HookedPrinter printer(2, [](QPrinter& p) {
        QFile written(p.outputFileName());
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        const qsizetype first = written.read(64).indexOf("1 0 obj");
        ASSERT_GE(first, 0);
        written.seek(first);
        written.write("1 0 xxx");
    });
    printer.setOutputFileName(target);
    // A picture of noise, which no compression shrinks much: the printer's
    // file holds far more than its write buffer before the second sheet, so
    // its start is written out.
    QImage noise(256, 256, QImage::Format_RGB32);
    std::minstd_rand random(74);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    const DocumentPtr report = reportOf(2);
    report->Page(0)->Append(std::make_shared<ImageItem>(noise, 36, 100, 160, 160));
    ASSERT_TRUE(printDocument(printer, *report, printRange(0, 0, 2)));

    const QByteArray printed = contents(target);
    EXPECT_TRUE(printed.contains("1 0 xxx"));
    EXPECT_TRUE(printed.contains("<2F2D>")) << "the character map was rewritten";
    EXPECT_EQ(log.lines.filter(QStringLiteral("text layer was left as written")).size(), 1)
        << log.lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PrintToPdfFileTest, AFileThatCannotBePutInPlaceFailsThePrintAndLeavesTheEarlierOne)
{
    // Midway, the folder is moved away, as a drive that is taken out.
    const QString moved = dir.filePath(QStringLiteral("moved"));
    const QString folder = dir.filePath(QStringLiteral("Reports"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Reports")));
    ASSERT_TRUE(QFile::rename(target, folder + QStringLiteral("/report.pdf")));
    HookedPrinter printer(2, [&](QPrinter&) { ASSERT_TRUE(QDir().rename(folder, moved)); });
    printer.setOutputFileName(folder + QStringLiteral("/report.pdf"));
    EXPECT_FALSE(printDocument(printer, *reportOf(3), printRange(0, 0, 3)));
    EXPECT_EQ(contents(moved + QStringLiteral("/report.pdf")), earlier);
    EXPECT_EQ(entries(moved), QStringList { QStringLiteral("report.pdf") });
}

// Run by the next test in a process of its own: prints over the target and
// stops for good halfway through, once the printer is writing.
TEST(PrintToPdfFileChild, PrintsUntilKilled)
{
    const QString target = qEnvironmentVariable(KillChildTarget);
    if (target.isEmpty())
        GTEST_SKIP() << "runs only as the child of AKilledPrintLeavesTheEarlierFileAsItWas";
    HookedPrinter printer(4, [](QPrinter&) {
        std::fputs(MidwayMark, stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    printer.setOutputFileName(target);
    printDocument(printer, *reportOf(8), printRange(0, 0, 8));
    ADD_FAILURE() << "the print ran to its end";
}

TEST_F(PrintToPdfFileTest, AKilledPrintLeavesTheEarlierFileAsItWas)
{
    if (!qEnvironmentVariableIsEmpty(KillChildTarget))
        GTEST_SKIP();
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QByteArray output = testing_support::runChildUntilKilled(
        QStringLiteral("PrintToPdfFileChild.PrintsUntilKilled"), KillChildTarget, target, MidwayMark, temporary.path());
    ASSERT_TRUE(output.contains(MidwayMark)) << output.toStdString();

    EXPECT_EQ(contents(target), earlier);
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("report.pdf") });
    EXPECT_EQ(entries(temporary.path()), QStringList());
}

} // namespace
