/*
 * Gives callers the open main window as a reference and reads single projection cells by column
 * key, raising an exception where there is none to give.
 */
#include "tools/ToolsMainWindow.h"

#include "data/qvGlobals.h"
#include "platform/Exceptions.h"

namespace tools {

ToolsMainWindow& toolsMainWindow()
{
    // The cast yields null both for a null pointer and for an object of another type.
    auto* window = dynamic_cast<ToolsMainWindow*>(qvGlobalFunctions::theWorksheet2011);
    if (!window)
        throw NilObjectException(QStringLiteral("The main window is not open."));
    return *window;
}

double projectionCell(const ToolsMainWindow& window, std::int64_t row, const QString& key)
{
    const std::int64_t column = window.projectionColumns().value(key);
    const calc::ProjectionTable& table = window.projectionTable();
    if (!table.contains(row, column))
        throw OutOfBoundsException(
            QStringLiteral("The projection has no cell at row %1, column %2.").arg(row).arg(key));
    return table.value(row, column);
}

} // namespace tools
