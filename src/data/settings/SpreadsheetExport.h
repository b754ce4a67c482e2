#pragma once

#include <QString>

// What the spreadsheet export reads of a grid: the grid interface of the
// windows implements it. Columns and rows are counted from 1, headings from 0.
class ExportGrid
{
public:
    virtual ~ExportGrid() = default;
    virtual qint64 Cols() const = 0;
    virtual qint64 Rows() const = 0;
    virtual QString CellText(qint64 column, qint64 row) const = 0;
    virtual QString Heading(qint64 index) const = 0;
};

namespace qvGlobalFunctions {

// The export file's text: a heading line and one line for each row from 2 on
// whose first cell is not empty; every field followed by a tab, every line by
// CR LF; the first field of each line is a quoted blank, headings are quoted,
// cell texts are written as they stand. UTF-8 without a byte-order mark.
QByteArray excelFileText(const ExportGrid& grid);

// Writes the grid to the file (replacing it) through a temporary file, so a
// failed export never destroys a file already there, and tells the user how it
// went. True when the file was written; false for an empty path (nothing
// shown) or a failure (shown), in which case the caller must not open the file.
bool saveAsExcelFile(const ExportGrid& grid, const QString& path);

} // namespace qvGlobalFunctions
