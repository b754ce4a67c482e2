#pragma once

#include "data/records/PlanRecords.h"
#include "ui/editors/ScheduleEditor.h"

// The cash-infusions window: one grid row per infusion of the plan; "Add to
// Plan" replaces the plan's infusions by the rows, rebuilds the per-age
// infusion schedules and re-projects. Every opening is a new window.
class frmInfusions : public editors::ScheduleGridWindow
{
    Q_OBJECT

public:
    explicit frmInfusions(QWidget* parent = nullptr);
    ~frmInfusions() override;

    // The tax-type pop-up's options and the stored codes.
    static std::int64_t taxTypeOption(std::int64_t code);
    static std::int64_t taxTypeCode(std::int64_t option);

    void PerformCalcs() override;
    void doSave() override;
    // The infusions of the rows, as the save stores them: new records.
    std::vector<std::shared_ptr<Infusion>> rowRecords() const;

protected:
    std::vector<Storm::DBObjectPtr> records() const override;
    std::vector<Storm::DBObjectPtr> planRecords() const override;
    std::vector<Variant> rowOf(const Storm::DBObject& record, int number) const override;
    void rowLoaded(const Storm::DBObject& record, int row) override;
    Variant defaultValue(const QString& key) const override;
    Variant newRowValue(const QString& key) const override;
};
