#pragma once

#include "calc/engine/ProjectionTable.h"
#include "calc/engine/StandardColumns.h"

#include <QString>

#include <cstdint>

// The main window as the planning tools and the solver reach it: the
// projection and its year rows, the entry fields the tools write, the input
// tab strip, the graphs' age read-outs and the plan's changed flag. The main
// window implements it; tests fake it.
namespace tools {

class ToolsMainWindow
{
public:
    virtual ~ToolsMainWindow() = default;

    // --- Projection ---------------------------------------------------------------
    // The projection table `sVal` and its column dictionary `sCol` of the last run.
    virtual const calc::ProjectionTable& projectionTable() const = 0;
    // NilObjectException while no run has set up the columns.
    virtual const calc::ColumnDictionary& projectionColumns() const = 0;
    // The years the worksheet shows of the projection, rows 1 to the count
    // (WorksheetCalc::shownYears): the years every tool sums.
    virtual std::int64_t shownYears() const = 0;
    // Projects the plan held in memory again and refreshes the window.
    virtual void CalcFuture() = 0;

    // --- Entry fields (by control name, "txtRetAge1") --------------------------------
    // The field's own SetValue: its stored value and its display form.
    virtual void SetValue(const QString& field, const QString& text) = 0;
    // Shows the text as it stands; the stored value is left.
    virtual void setDisplayedText(const QString& field, const QString& text) = 0;
    // The stored value mUserEnteredValue, which the plan save writes.
    virtual QString fieldUserEnteredValue(const QString& field) const = 0;
    virtual void setFieldUserEnteredValue(const QString& field, const QString& value) = 0;
    // The field holding the focus takes up what was typed and gives up the
    // focus (its own handlers run), so that values the tools write later
    // raise no field's handlers.
    virtual void leaveFields() = 0;

    // --- Input tab strip (0 the client's page, 1 the spouse's) -------------------------
    virtual std::int64_t inputTab() const = 0;
    virtual void setInputTab(std::int64_t tab) = 0;
    // Gives the keyboard focus to the tab strip.
    virtual void focusInputTabs() = 0;

    // --- Age read-outs beside the graphs ("panAgeInc", "panSpouseAgeBalance") ----------
    virtual void setReadoutVisible(const QString& readout, bool visible) = 0;

    // Marks the plan as holding unsaved changes.
    virtual void markPlanChanged() = 0;
};

// The main window; NilObjectException while there is none, or when it does
// not serve the tools.
ToolsMainWindow& toolsMainWindow();

// The projection cell of a row by column key; the key must be in the
// columns, the row inside the table (out-of-bounds failure otherwise).
double projectionCell(const ToolsMainWindow& window, std::int64_t row, const QString& key);

} // namespace tools
