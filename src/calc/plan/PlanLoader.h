#pragma once

#include "calc/plan/PlanWindow.h"
#include "data/records/PlanRecords.h"

#include <QString>

#include <memory>

namespace calc::plan {

// Loads the plan of the connected working database into the record globals
// of qvGlobalFunctions and onto the main window. The window's methods of the
// same names forward here.
class PlanLoader
{
public:
    PlanLoader(PlanWindow& window, RecordChooser& chooser)
        : m_window(window)
        , m_chooser(chooser)
    {
    }

    // Reads every record of the plan into the globals (emptied first, so no
    // record of an earlier plan survives), makes the rows a plan must have,
    // resolves duplicate spouse rows with the chooser and shows the plan.
    // A failure leaves with " LoadPlans errNum: <step>" appended to its message.
    void LoadPlans();

    // Copies the plan's records into the window's check marks, entry modes
    // and fields, and the aggregate record. A failure leaves with
    // " :frmWorksheet2011.LoadPlanData" appended to its message.
    void LoadPlanData(const std::shared_ptr<Plan>& plan);
    // The same for one person (0 the client, 1 the spouse) of the plan as it
    // stands: the person's fields and the person's entries of the aggregate
    // record, as opening the plan shows them. A failure leaves with
    // " :frmWorksheet2011.LoadPersonData" appended to its message.
    void LoadPersonData(int person);

    // Rebuilds the notes list from gNotes, adding an empty note to a plan without one.
    void LoadNotesList();

    // The main window's start: connects the defaults file (the program quits
    // when it cannot), loads the plan, shows the ages, bounds the retirement
    // ages and saves once. A nil-object failure leaves with
    // "Init: ErrNum: <step> " appended to its message.
    void Init();

    // The return to the defaults after a client file: connects the defaults
    // file (false when it cannot, the user told), loads its plan, shows the
    // ages and bounds the retirement ages; nothing is saved. A failure is
    // reported with "Init: Error at <step>" appended, and the program ends.
    bool LoadDefaultFile();

private:
    void boundRetirementAges(int& step);
    void emptyRecordGlobals();
    void loadNewPlan(int& step);
    void loadSettings();
    void loadPersons(int& step);
    void loadSocSecs();
    void loadPensions();
    void loadLists(int& step);
    void finishLoad();

    void showOptions();
    void showAssumptions();
    void showPerson(int person);
    void showAges(int person);
    void showPersonFields(int person);
    void fillAggregate(int person);
    void showBenefits(int person);
    void recalcEffectiveRates();

    PlanWindow& m_window;
    RecordChooser& m_chooser;
};

// Shows the Social Security and pension start ages of a person (0 the
// client, 1 the spouse) at the person's current age, as opening the plan
// shows them: a stored start age already past shows the current age (at most
// 99), which the records then hold too (in memory, as a save writes them
// back from the fields). For a current age changed while the plan is open,
// so that the tab shows what the saved plan shows when opened again.
void showStartAges(PlanWindow& window, int person);

} // namespace calc::plan
