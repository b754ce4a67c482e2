// A PDF, an export or a print to file cut short by a crash while its file is
// written leaves its temporary file (the client's figures in it) in the
// folder it was written to; the next write there, of any kind, settles it,
// as a client folder is settled.

#include "data/FileStorage.h"
#include "data/settings/SpreadsheetExport.h"
#include "platform/WholeFile.h"
#include "platform/report/Render.h"
#include "platform/widgets/report/PrintRenderer.h"
#include "support/Fakes.h"
#include "support/KilledChild.h"
#include "support/LongReport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <unistd.h>

using namespace BKS_Shorts;

namespace {

// The kind of write and its file, "kind:path"; set only in the child the test starts.
constexpr char KillChildWrite[] = "AMB_DOCUMENT_KILL_WRITE";
constexpr char StalledMark[] = "DOCUMENT WRITE STALLED";

class FigureGrid : public ExportGrid
{
public:
    qint64 Cols() const override { return 2; }
    qint64 Rows() const override { return 40; }
    QString CellText(qint64 column, qint64 row) const override { return QString::number(column * 1000 + row); }
    QString Heading(qint64 index) const override { return QStringLiteral("Year %1").arg(index); }
};

// Writes the file as the command of that kind does: Save as PDF, Export, print to a file.
bool writeDocument(const QString& kind, const QString& path)
{
    if (kind == QLatin1String("pdf")) {
        QBuffer pdf;
        QString why;
        return pdf.open(QIODevice::WriteOnly) && writePdf(*testing_support::yearTablesReport(3, 20), pdf)
            && FileStorage::writeWhole(path, pdf.data(), &why) == 0;
    }
    if (kind == QLatin1String("export"))
        return qvGlobalFunctions::saveAsExcelFile(FigureGrid(), path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return printDocument(printer, *testing_support::yearTablesReport(3, 20), printRange(0, 0, 3));
}

// A disk that stops for good halfway through the first write of a temporary
// file of the program's, once it has part of the document.
class StallingFileCalls : public platform::FileCalls
{
public:
    ssize_t write(int fd, const void* bytes, size_t size) override
    {
        const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        if (!platform::stemOfTemporary(QFileInfo(path).fileName()))
            return FileCalls::write(fd, bytes, size);
        if (FileCalls::write(fd, bytes, size / 2) < 0)
            return -1;
        std::fputs(StalledMark, stdout);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
};

// Run by the next test in a process of its own: writes the document and
// stops for good within the write of its file.
TEST(DocumentLeftoversChild, WritesUntilKilled)
{
    const QString order = qEnvironmentVariable(KillChildWrite);
    if (order.isEmpty())
        GTEST_SKIP() << "runs only as the child of ACrashedWriteLeavesNothingAfterTheNextWriteThere";
    const testing_support::SeamGuard seams;
    platform::setFileCalls(std::make_shared<StallingFileCalls>());
    const qsizetype colon = order.indexOf(QLatin1Char(':'));
    writeDocument(order.left(colon), order.mid(colon + 1));
    ADD_FAILURE() << "the write ran to its end";
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DocumentLeftovers, ACrashedWriteLeavesNothingAfterTheNextWriteThere)
{
    if (!qEnvironmentVariableIsEmpty(KillChildWrite))
        GTEST_SKIP();
    const testing_support::SeamGuard seams;
    const struct
    {
        const char* crashed;
        const char* file;
        const char* next;
        const char* nextFile;
    } cases[] = {
        { "pdf", "Report.pdf", "export", "Figures.xls" },
        { "export", "Figures.xls", "print", "Printed.pdf" },
        { "print", "Printed.pdf", "pdf", "Report.pdf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crashed);
        QTemporaryDir folder;
        QTemporaryDir temporary;
        const QString file = QDir(folder.path()).filePath(QString::fromLatin1(c.file));
        {
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier file");
        }
        const QByteArray output
            = testing_support::runChildUntilKilled(QStringLiteral("DocumentLeftoversChild.WritesUntilKilled"),
                KillChildWrite,
                QString::fromLatin1(c.crashed) + QLatin1Char(':') + file,
                StalledMark,
                temporary.path());
        ASSERT_TRUE(output.contains(StalledMark)) << output.toStdString();
        // The crash left part of the document beside the file.
        ASSERT_EQ(entries(folder.path()).size(), 2) << entries(folder.path()).join(' ').toStdString();
        EXPECT_EQ(contents(file), "the earlier file");

        ASSERT_TRUE(writeDocument(QString::fromLatin1(c.next), QDir(folder.path()).filePath(c.nextFile)));
        QStringList expected { QString::fromLatin1(c.file), QString::fromLatin1(c.nextFile) };
        expected.sort();
        EXPECT_EQ(entries(folder.path()).join(' ').toStdString(), expected.join(' ').toStdString());
        EXPECT_EQ(contents(file), "the earlier file");
    }
}

} // namespace
