#pragma once

#include "data/storm/DBObject.h"
#include "ui/editors/EditorGrid.h"

#include <span>

// What the expenses and infusions windows share: rows of an amount, two
// rates, a start age and a duration (and the infusions' tax rate) that become
// per-age schedules. Loading, adding a row, saving and the three command
// buttons are the same; the tables and texts are each window's own.
namespace editors {

// A window's own part of the shared editor.
struct ScheduleEditorSpec
{
    const char* headerPicture; // "i2020expenses"
    const char* helpTopic;
    const char* notSavedTitle; // the title of the message when a save fails
    const char* noneSelected; // "Select a row to delete!"
    const char* deleteExplanation;
    std::span<const ColumnSpec> columns;
    GridLook look;
    std::span<const char* const> defaultDescriptions;
};

class ScheduleGridWindow : public EditorGridWindow
{
    Q_OBJECT

public:
    ScheduleGridWindow(const QString& objectName, const ScheduleEditorSpec& spec, QWidget* parent = nullptr);

    void pAddRow();
    void pDelRow();
    void cmdAddRow_Action() { pAddRow(); }
    void cmdDeleteRow_Action() { pDelRow(); }
    void cmdHelp_Action();
    void cmdCancel_Action() { hide(); }
    void cmdEnter_Action();
    // The per-age schedules of the plan's records.
    virtual void PerformCalcs() = 0;
    // Replaces the plan's records by the rows in one transaction, then
    // marks the plan changed, rebuilds the schedules and re-projects.
    // Raises what fails; the plan's records are then as they were.
    virtual void doSave() = 0;

protected:
    // Builds the window from its controls, then opens it on the records.
    void build(const QString& title, std::span<const ui::layout::ControlRow> controls);
    // The plan's records the window lists.
    virtual std::vector<Storm::DBObjectPtr> records() const = 0;
    // The row of a record: the shared columns; the window adds its own.
    virtual std::vector<Variant> rowOf(const Storm::DBObject& record, int number) const;
    // After the record's row is added as grid row `row`.
    virtual void rowLoaded(const Storm::DBObject& record, int row)
    {
        Q_UNUSED(record)
        Q_UNUSED(row)
    }
    // The values of a default row and of an added row, by column key.
    virtual Variant defaultValue(const QString& key) const = 0;
    virtual Variant newRowValue(const QString& key) const = 0;
    void LoadDefaultDescriptions();
    // Copies the shared columns of a data row into a record.
    void copyRow(int row, Storm::DBObject& record) const;
    // After the records are stored: the changed mark, the schedules, the projection.
    void afterSave();
    void cancel() override { cmdCancel_Action(); }

private:
    void Event_Open();
    ScheduleEditorSpec m_spec;
};

} // namespace editors
