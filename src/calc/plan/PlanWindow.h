#pragma once

#include "data/records/PlanRecords.h"
#include "data/storm/DBObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace calc::plan {

// The graph tracking state that every plan load puts back.
struct GraphTracking
{
    bool bQV_LineFreeze = false;
    bool bQV_LineFreeze2 = false;
    double qvLastBalMouseX = 5.0;
    double qvLastBalMouseY = -1.0;
    int qvLastIncMouseX = 5;
    int qvLastIncMouseY = -1;
};

// What plan loading needs of the main window. The window implements it;
// controls and menu items are named as the window names them ("txtAge",
// "txtMatch1", "menEnableRMDs", "panGoalInc", "ScaleContainer1").
class PlanWindow
{
public:
    virtual ~PlanWindow() = default;

    // --- Entry fields --------------------------------------------------------
    // The field's own SetValue: it reads the leading number of the text and
    // shows it in its format (age, dollar, percent or dollar-or-percent field).
    virtual void setFieldValue(const QString& control, const QString& text) = 0;
    // A percent field's mUserEnteredValue.
    virtual QString fieldUserEnteredValue(const QString& control) const = 0;
    // A dollar-or-percent field's SetDollars.
    virtual void setFieldDollars(const QString& control, bool dollars) = 0;
    // The field holding the focus takes up what was typed and gives up the
    // focus (its own handlers run), so that values written afterwards raise
    // no field's handlers.
    virtual void leaveFields() { }
    virtual void setFieldEnabled(const QString& control, bool enabled) = 0;
    virtual bool fieldEnabled(const QString& control) const = 0;

    // --- Menu check marks -------------------------------------------------------
    virtual void setMenuChecked(const QString& item, bool checked) = 0;

    // --- Display state a load resets ---------------------------------------------
    // ScaleContainer.Active of a graph's zoom control.
    virtual void setZoomActive(const QString& scaleContainer, bool active) = 0;
    // roTextFieldCanvas.Text of a graph read-out box.
    virtual void setReadoutText(const QString& box, const QString& text) = 0;
    // The window's changed flag: false clears it, true is contentsChanged := True.
    virtual void setContentsChanged(bool changed) = 0;
    virtual void setGraphTracking(const GraphTracking& tracking) = 0;

    // --- End of a load ------------------------------------------------------------
    // Redraws iGraph and sGraph with their background erased.
    virtual void invalidateGraphs() = 0;
    virtual bool onceOnLoad() const = 0;
    virtual void setOnceOnLoad(bool value) = 0;
    // Shows a page of PagePanel1 (0 grids, 1 income graph, 2 savings graph).
    virtual void showPage(int page) = 0;
    virtual void HideSpouseItems() = 0;

    // --- Notes list -----------------------------------------------------------------
    // Rebuilds dvNotesList: one row per note in this order, the note as the
    // row's tag, no cell texts; row 0 selected and current.
    virtual void showNotes(const std::vector<std::shared_ptr<UserNote>>& notes) = 0;

    // --- Neighbouring operations of the window ----------------------------------------
    virtual void calc_taxRates() = 0;
    virtual void calc_taxRatesRet() = 0;
    virtual void performAssetCalcs() = 0;
    virtual void LoadInfusions() = 0;
    virtual void LoadExpenses() = 0;
    // Writes the fields back into the records and the working database to its file.
    virtual void SavePlanData() = 0;
    // The same save, once the start has loaded the plan: nobody asked for
    // it, so a file that cannot be written is told once and nothing more is
    // asked (SaveLoadedPlan). A window without a start of its own saves as
    // SavePlanData does.
    virtual void SaveLoadedPlan() { SavePlanData(); }

    // --- What the client window changes --------------------------------------------------
    // Couple mode: the spouse's tab and read-outs shown.
    virtual void EnableSpouseItems() = 0;
    // Shows a person's records on the person's tab and takes them into the
    // aggregate record, as opening the plan does (PlanLoader::LoadPersonData).
    virtual void LoadPersonData(int person) = 0;
    virtual void SetAlreadyRetiredItems() = 0;
    virtual void UnsetAlreadyRetiredItems() = 0;
    // The caption of a tab of tTabStrip (0 the client's, 1 the spouse's).
    virtual void setTabCaption(int tab, const QString& caption) = 0;
    virtual void setPlanTitle(const QString& title) = 0;
};

// The main window's title for a plan: "Ambervale" alone when simple titles
// are asked for, else the printed name (without outer blanks) and the file name.
QString planWindowTitle(const QString& clientFullName, const QString& fileName, bool simpleTitle);

// The duplicate-record chooser (frmSelectSpouseRecord), installed by the
// user-interface layer. Given the rows of one person of one kind ("Client",
// "SocSec" or "Pension"), it lets the user tick the valid one, deletes the
// others from the working database and returns the ticked one; none (and
// nothing deleted) when the user made no choice.
class RecordChooser
{
public:
    virtual ~RecordChooser() = default;
    virtual Storm::DBObjectPtr ChooseValidRecord(Storm::RecordList& records, std::int64_t person, const QString& kind)
        = 0;
};

} // namespace calc::plan
