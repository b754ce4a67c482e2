#pragma once

#include "calc/inputs/InvestmentTotals.h"
#include "data/records/mainRec.h"
#include "ui/editors/EditorGrid.h"

#include <memory>
#include <vector>

class QLabel;
class QPainter;
class QTabBar;

// The investments window: one grid row per investment of the plan, the
// totals by tax class for the client, the spouse or both beside it, and
// "Add to Plan", which replaces the plan's investments by the rows and
// re-projects. Every opening is a new window; closing it saves nothing.
class frmAsset2 : public editors::EditorGridWindow
{
    Q_OBJECT

public:
    explicit frmAsset2(QWidget* parent = nullptr);
    ~frmAsset2() override;

    // The totals of the grid's rows, recomputed in place by every PerformCalcs.
    std::shared_ptr<mainRec> AssetRec;

    // The pop-up columns' option texts and the stored codes, one table for
    // opening, adding, totalling and saving.
    static std::int64_t useForOption(std::int64_t code); // "UseFor" → option
    static std::int64_t ownerOption(std::int64_t code); // "Owner" → option
    static std::int64_t ownerCode(std::int64_t option); // option → "Owner" (= "ClientID" for 0 and 1)
    static std::int64_t taxTypeOption(std::int64_t code); // "TaxType" → option; -1 for no class
    static std::int64_t taxTypeCode(std::int64_t option); // option → "TaxType"

    // The display pattern of a contribution of the tax class: dollars or
    // percent of pay, by the main window's entry mode for the class.
    QString FormatForTaxType(std::int64_t taxClass) const;
    // The stored values of a data row (0-based grid row, 1 or more).
    calc::inputs::InvestmentRow rowValues(int row) const;
    // The totals of the rows into AssetRec, then the summary for the person
    // of the selected tab.
    virtual void PerformCalcs();
    void loadTabs(std::int64_t person);
    void LoadDefaultDescriptions();
    void pAddRow();
    void pDelRow();
    // Replaces the plan's investments by the rows (one transaction), then
    // takes the totals into the plan, which re-projects. Raises what fails;
    // the plan's records and list are then as they were.
    void doSave();
    // The investments of the rows, as the save stores them: new records.
    std::vector<std::shared_ptr<Investment>> rowRecords() const;

    void cmdAddRow_Action();
    void cmdDeleteRow_Action();
    void cmdHelp_Action();
    void cmdCancel_Action();
    void cmdEnter_Action();
    void TabPanel3_Change();

    QTabBar* TabPanel3() const;
    QLabel* label(const QString& name, std::int64_t index = ui::layout::NoIndex) const;

protected:
    void Open() override;
    void cellsChanged() override;
    bool takesNumber(int row, int column, double number) const override;
    void applyTheme(const QString& name) override;
    bool sGrid1_CellPopupMenuAction(const piDogDataView::OptionListPtr& options, int row, int column) override;
    void cancel() override { cmdCancel_Action(); }
    std::vector<Storm::DBObjectPtr> planRecords() const override;
    int columnOfRecord(const QString& recordColumn) const override;

private:
    void Event_Open();
    void loadRow(const Investment& record, int number);
    void paintBox(const QString& name, QPainter& g);
    std::int64_t personOfTab() const;

    bool m_opening = false;
};

// The small question shown before the investments window when the main
// window holds contributions the investments do not: Yes turns them into
// investment rows, No adds nothing; the check box stops the question for
// this client file.
class frmContribAssistant : public QDialog
{
    Q_OBJECT

public:
    explicit frmContribAssistant(QWidget* parent = nullptr);
    ~frmContribAssistant() override;

    QWidget* control(const QString& name) const;
    void pbYES_Action();
    void pbNO_Action();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeDontAsk();
    ui::layout::LayoutForm m_form;
};
