#pragma once

#include "calc/plan/LiabilityTotals.h"
#include "ui/editors/EditorGrid.h"

class QLabel;

// The liabilities window: one grid row per debt of the plan, the totals of
// the enabled rows beside it, and "Add to Plan", which replaces the plan's
// liabilities by the rows. Liabilities reach only the reports: a save runs no
// projection.
class frmLiabilities : public editors::EditorGridWindow
{
    Q_OBJECT

public:
    explicit frmLiabilities(QWidget* parent = nullptr);
    ~frmLiabilities() override;

    // The rows' values the totals read.
    std::vector<calc::plan::LiabilityRow> rows() const;
    // Shows the totals of the enabled rows.
    void UpdateSummary();
    void LoadDefaultDescriptions();
    void pAddRow();
    void pDelRow();
    // Replaces the plan's liabilities by the rows in one transaction and marks
    // the plan changed. Raises what fails; the plan's records are then as they were.
    void doSave();

    void cmdAddRow_Action() { pAddRow(); }
    void cmdDeleteRow_Action() { pDelRow(); }
    void cmdHelp_Action();
    void cmdCancel_Action() { hide(); }
    void cmdEnter_Action();

    QLabel* txtTotalLiability() const;
    QLabel* txtTotalPayments() const;

protected:
    void cellsChanged() override;
    void sGrid1_CellAction(int row, int column) override;
    void cancel() override { cmdCancel_Action(); }

private:
    void Event_Open();
    void paintSummary(QPainter& g);
};
