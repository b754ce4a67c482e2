#include "data/settings/SpreadsheetExport.h"

#include "data/FileStorage.h"
#include "platform/Seams.h"

#include <QFileInfo>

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
    // The file is written whole, or not at all, and a file the system
    // refuses is told with the cause, as a save's is.
    QString why;
    if (FileStorage::writeWhole(path, excelFileText(grid), &why) != 0) {
        platform::presenter().alert(QStringLiteral("Error creating file.\n") + FileStorage::asSentence(why));
        return false;
    }
    platform::presenter().newMsgBox(QStringLiteral("File Export Complete"),
        QStringLiteral("Completed Exporting to Excel file: \n\n") + QFileInfo(path).fileName());
    return true;
}

} // namespace qvGlobalFunctions
