#pragma once

#include "data/records/PlanRecords.h"
#include "ui/editors/ScheduleEditor.h"

// The special-expenses window: one grid row per expense of the plan; "Add To
// Plan" replaces the plan's expenses by the rows, rebuilds the per-age
// expense schedules and re-projects. Every opening is a new window.
class frmExpenses : public editors::ScheduleGridWindow
{
    Q_OBJECT

public:
    explicit frmExpenses(QWidget* parent = nullptr);
    ~frmExpenses() override;

    void PerformCalcs() override;
    void doSave() override;
    // The expenses of the rows, as the save stores them: new records.
    std::vector<std::shared_ptr<Expense>> rowRecords() const;

protected:
    std::vector<Storm::DBObjectPtr> records() const override;
    std::vector<Storm::DBObjectPtr> planRecords() const override;
    std::vector<Variant> rowOf(const Storm::DBObject& record, int number) const override;
    Variant defaultValue(const QString& key) const override;
    Variant newRowValue(const QString& key) const override;
};
