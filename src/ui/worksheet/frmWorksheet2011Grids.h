#pragma once

#include "data/settings/SpreadsheetExport.h"
#include "ui/common/grid/StyleGrid.h"
#include "ui/worksheet/layout/GridDesign.h"

#include <QPointer>
#include <QString>

#include <span>

namespace worksheet {

// Binds the Edit menu's Copy, Cut, Paste and Select All to the grid's own
// commands while it has the focus; with cutCopiesOnly Cut copies and leaves
// the cells (a grid that shows figures nobody edits).
void bindGridEditMenu(piDogDataView::DataView* grid, bool cutCopiesOnly);

// Sets the grid's properties named in the list, in order, and lets the view
// follow. KeyNotFoundException for a property the grid has not,
// InvalidArgumentException for a value it cannot take.
void applyGridSettings(piDogDataView::DataView& grid, std::span<const layout::DesignValue> settings);

// A note's text in the notes list: the first 30 characters of its trimmed
// content, each line end shown as four spaces.
QString noteListText(const QString& content);

// The spreadsheet export's view of a style grid: cells by 1-based column and
// row, headings from 0. A grid that is gone reads as empty.
class StyleGridExport final : public ExportGrid
{
public:
    explicit StyleGridExport(DataView_StyleGrid_Bridge::StyleGrid* grid);
    qint64 Cols() const override;
    qint64 Rows() const override;
    QString CellText(qint64 column, qint64 row) const override;
    QString Heading(qint64 index) const override;

private:
    QPointer<DataView_StyleGrid_Bridge::StyleGrid> m_grid;
};

} // namespace worksheet
