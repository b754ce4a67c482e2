// Print Current Window to a PDF file replaces an earlier file only once the
// print is complete, and names the file after the window as a report's does.

#include "app/PrintCommands.h"
#include "reports/winReport.h"
#include "support/Fakes.h"
#include "support/PdfTools.h"
#include "support/PrintFakes.h"
#include "ui/common/utility/CommandWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>

#include <functional>

using namespace testing_support;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A printer that looks at the chosen file each time a new sheet starts,
// that is while the print is under way.
class WatchedPrinter : public QPrinter
{
public:
    explicit WatchedPrinter(std::function<void()> watch)
        : QPrinter(QPrinter::HighResolution)
        , m_watch(std::move(watch))
    {
    }
    bool newPage() override
    {
        m_watch();
        return QPrinter::newPage();
    }

private:
    std::function<void()> m_watch;
};

class PrintWindowToFileTest : public ::testing::Test
{
protected:
    PrintWindowToFileTest()
    {
        window.setWindowTitle(QStringLiteral("Ambervale - Marsh Household"));
        window.resize(400, 200);
        window.show();
        QFile file(target);
        file.open(QIODevice::WriteOnly);
        file.write(earlier);
    }

    SeamGuard seams;
    QWidget window;
    const QString target = seams.folders->root() + QStringLiteral("/window.pdf");
    const QByteArray earlier = QByteArrayLiteral("%PDF-1.4 an earlier print of this window\n");
    ScriptedPrintDialogs dialogs;
};

TEST_F(PrintWindowToFileTest, TheEarlierFileStandsUntilThePrintIsCompleteAndTheNewOneIsNamedAfterTheWindow)
{
    QList<QByteArray> midway;
    WatchedPrinter printer([&] { midway << contents(target); });
    printer.setOutputFileName(target);
    dialogs.copies = 3;

    EXPECT_TRUE(PrintCommands::printCurrentWindow(dialogs, printer));

    ASSERT_EQ(midway.size(), 2);
    for (const QByteArray& seen : midway)
        EXPECT_EQ(seen, earlier);
    EXPECT_EQ(printer.outputFileName(), target);
    EXPECT_EQ(pdfPageSizes(target).size(), 3u);
    const QString info = runTool(QStringLiteral("pdfinfo"), { target }).output;
    EXPECT_TRUE(info.contains(QStringLiteral("Ambervale - Marsh Household"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Ambervale")))) << info.toStdString();
    EXPECT_TRUE(seams.presenter->shown.empty());
}

TEST_F(PrintWindowToFileTest, APrintThatCannotBePutInPlaceIsSaid)
{
    // The folder goes while the print runs, so the finished file has nowhere to go.
    const QString folder = seams.folders->root() + QStringLiteral("/gone");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString chosen = folder + QStringLiteral("/window.pdf");
    WatchedPrinter printer([&] { QDir(folder).removeRecursively(); });
    printer.setOutputFileName(chosen);
    dialogs.copies = 2;

    EXPECT_TRUE(PrintCommands::printCurrentWindow(dialogs, printer));

    EXPECT_FALSE(QFile::exists(chosen));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown.front().kind, QStringLiteral("alert"));
    // Why, in a save's words, after what a printer that cannot start says.
    EXPECT_EQ(seams.presenter->shown.front().text,
        winReport::PrinterFailedText + QStringLiteral("\n\nThe folder \"%1\" does not exist.").arg(folder));
}

// The window printed is the one the command ran in (its menu's or its key's
// window), whichever window is active when the print starts, and the other
// way round.
TEST_F(PrintWindowToFileTest, TheWindowPrintedIsTheOneTheCommandRanInWhicheverIsActive)
{
    QWidget preview;
    preview.setWindowTitle(QStringLiteral("Print Preview - Marsh Household"));
    preview.resize(300, 150);
    preview.show();
    for (const bool fromWindow : { true, false }) {
        QWidget& command = fromWindow ? window : preview;
        QWidget& active = fromWindow ? preview : window;
        SCOPED_TRACE(command.windowTitle().toStdString());
        QApplication::setActiveWindow(&active);
        const utility::CommandWindowScope scope(&command);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(target);

        EXPECT_TRUE(PrintCommands::printCurrentWindow(dialogs, printer));

        const QString info = runTool(QStringLiteral("pdfinfo"), { target }).output;
        EXPECT_TRUE(info.contains(command.windowTitle())) << info.toStdString();
        EXPECT_FALSE(info.contains(active.windowTitle())) << info.toStdString();
    }
}

} // namespace
