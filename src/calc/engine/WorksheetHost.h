#pragma once

#include <QString>

#include <cstdint>
#include <map>

namespace calc {

// The check marks of the main window's calculation-option menu items.
struct MenuMarks
{
    bool menMatchDollar = false;
    bool menContribDollar = false;
    bool menTaxDollar = false;
    bool menTaxFreeDollar = false;
    bool menEnableRMDs = false;
    bool menDisableEarlyDist = false;
};

// The main window's entry fields that the engine shows values in or reads.
enum class WorksheetField
{
    txtAge,
    txtRetAge,
    txtEndIllustrationAge,
    txtEffTaxRate,
    txtEffTaxRateRet,
};

// The two graph canvases of the main window.
enum class WorksheetGraph
{
    iGraph,
    sGraph,
};

// What the projection engine needs of the main window. The window implements
// it; HeadlessWorksheetHost serves runs without a window. The standard grid's
// rows and columns are counted from 1, as the grid bridge counts them.
class WorksheetHost
{
public:
    virtual ~WorksheetHost() = default;

    virtual MenuMarks menuMarks() const = 0;
    virtual QString fieldText(WorksheetField field) const = 0;
    // The field's own SetValue: it formats the text as the field does.
    virtual void setFieldValue(WorksheetField field, const QString& text) = 0;
    // Selects the first `length` characters of the field's text.
    virtual void setFieldSelectionLength(WorksheetField /*field*/, int /*length*/) { }

    // The standard column layout at the start of a run: a host with a grid
    // builds it there, stores the new column dictionary in the engine's `sCol`
    // (resolving the engine's columns) and sets the youngest current age and
    // whether the client is retired; it answers true. A host without a grid
    // answers false and the engine builds the dictionary alone.
    virtual bool SetupGridCols() { return false; }

    // The scroll positions of both worksheet grids, kept across a run.
    struct GridScrollPositions
    {
        double grid1X = 0;
        double grid1Y = 0;
        double grid2X = 0;
        double grid2Y = 0;
    };
    virtual GridScrollPositions gridScrollPositions() const { return {}; }
    virtual void setGridScrollPositions(const GridScrollPositions&) { }

    // Whether a run's results can be seen. While the window is still opening
    // and a later run will refresh it, a run's own refresh is left out.
    virtual bool showsRunResults() const { return true; }
    // The refresh after a run, called in this order by CalcFuture_End.
    virtual void LoadGrid() = 0;
    virtual void setGridLockDrawing(bool locked) = 0;
    virtual void LoadIncomeGraph() = 0;
    virtual void invalidateGraph(WorksheetGraph graph) = 0;
    virtual void UpdateiGraphFields() = 0;
    virtual void LoadSavingsGraph() = 0;
    virtual void UpdateSGraphFields() = 0;

    // The standard grid `sGrid1`, for trimming its rows.
    virtual std::int64_t gridRows() const = 0;
    virtual QString gridCellText(std::int64_t column, std::int64_t row) const = 0;
    virtual void gridRemoveRow(std::int64_t row) = 0;
    virtual void gridInvalidate() = 0;
};

// A window stand-in for projections without a window: check marks and field
// texts are plain values, the refresh does nothing and the grid has no rows.
class HeadlessWorksheetHost : public WorksheetHost
{
public:
    MenuMarks marks;
    std::map<WorksheetField, QString> fields;

    // The window's check marks and the texts of the fields a run reads, for
    // a run of the plan as the window works it out; what that run writes into
    // the fields goes nowhere.
    void takeStateOf(const WorksheetHost& window);

    MenuMarks menuMarks() const override { return marks; }
    QString fieldText(WorksheetField field) const override;
    void setFieldValue(WorksheetField field, const QString& text) override { fields[field] = text; }

    void LoadGrid() override { }
    void setGridLockDrawing(bool) override { }
    void LoadIncomeGraph() override { }
    void invalidateGraph(WorksheetGraph) override { }
    void UpdateiGraphFields() override { }
    void LoadSavingsGraph() override { }
    void UpdateSGraphFields() override { }

    std::int64_t gridRows() const override { return 0; }
    QString gridCellText(std::int64_t, std::int64_t) const override { return {}; }
    void gridRemoveRow(std::int64_t) override { }
    void gridInvalidate() override { }
};

} // namespace calc
