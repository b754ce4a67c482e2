#include "data/settings/SpreadsheetExport.h"

#include "data/FileStorage.h"
#include "platform/Seams.h"

#include <QFileInfo>
#include <QSaveFile>

namespace qvGlobalFunctions {

namespace {
const QByteArray QuotedBlank = "\" \"\t";
const QByteArray LineEnd = "\r\n";
} // namespace

QByteArray excelFileText(const ExportGrid& grid)
{
    QByteArray out = QuotedBlank;
    const qint64 cols = grid.Cols();
    for (qint64 c = 1; c <= cols; ++c)
        out += '"' + grid.Heading(c - 1).toUtf8() + "\"\t";
    out += LineEnd;
    for (qint64 r = 2; r <= grid.Rows(); ++r) {
        if (grid.CellText(1, r).isEmpty())
            continue;
        out += QuotedBlank;
        for (qint64 c = 1; c <= cols; ++c)
            out += grid.CellText(c, r).toUtf8() + '\t';
        out += LineEnd;
    }
    return out;
}

bool saveAsExcelFile(const ExportGrid& grid, const QString& path)
{
    if (path.isEmpty())
        return false;
    // A name or a place that cannot take the file is said before anything is written.
    if (const int refusal = FileStorage::writeRefusal(path)) {
        platform::presenter().alert(QStringLiteral("Error creating file.\n")
            + FileStorage::asSentence(FileStorage::whyNotWritten(refusal, path)));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        platform::presenter().alert(QStringLiteral("Error creating file.\n") + file.errorString());
        return false;
    }
    const QByteArray text = excelFileText(grid);
    if (file.write(text) != text.size() || !file.commit()) {
        platform::presenter().alert(QStringLiteral("Error creating file.\n") + file.errorString());
        return false;
    }
    platform::presenter().newMsgBox(QStringLiteral("File Export Complete"),
        QStringLiteral("Completed Exporting to Excel file: \n\n") + QFileInfo(path).fileName());
    return true;
}

} // namespace qvGlobalFunctions
