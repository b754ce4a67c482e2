#pragma once

#include "data/storm/DBObject.h"
#include "platform/widgets/grid/DataView.h"
#include "ui/common/chooser/AnchoredPlacement.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <functional>

// The record chooser: lists the rows of one person in one table (Client,
// SocSec or Pension) when a client file holds more than one, lets the user
// tick the valid one and deletes the others from the working copy.
class frmSelectSpouseRecord : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelectSpouseRecord(QWidget* parent = nullptr);

    // Lists the records of the person (taking them out of records), waits for
    // the user's choice and deletes the records of the rows not chosen.
    // Returns the chosen record; none (and nothing deleted) when the window
    // was left without a choice or the person has no record in the list.
    Storm::DBObjectPtr ChooseValidRecord(Storm::RecordList& records, qint64 person, const QString& kind);

    QPushButton* SelectButton() const { return m_selectButton; }
    QLabel* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    piDogDataView::DataView* DataView1() const { return m_dataView1; }
    QWidget* cnvIcon() const { return m_icon; }

    // Runs the modal wait. Tests replace it to act as the user without blocking;
    // by default the window is shown modally until it is hidden.
    static std::function<void(frmSelectSpouseRecord& window)> modalRunner;

    void SelectButton_Action();
    void DataView1_Open();
    bool DataView1_CellClick(int row, int column, int x, int y);
    bool DataView1_HeadingTextPaint() { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void setUpColumns(const QString& kind);
    void fillRow(const Storm::DBObject& record, const QString& kind);
    int tickedRow() const;

    QPushButton* m_selectButton = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    piDogDataView::DataView* m_dataView1 = nullptr;
    QWidget* m_icon = nullptr;
    AnchoredPlacement m_placement;
    int m_chosenRow = -1;
};
