#include "calc/inputs/AgeSchedules.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanLoader.h"
#include "calc/plan/SocialSecurityEstimate.h"
#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "platform/Seams.h"
#include "ui/common/chooser/frmSelectSpouseRecord.h"
#include "ui/common/fields/EntryField.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/frmWorksheet2011Grids.h"

#include <QDir>
#include <QFileInfo>

// The window's side of plan loading and saving: the loader and the save name
// controls and menu items, and the window forwards to the control of that name.

namespace {

// The duplicate-record chooser: a new chooser window for every question.
class SpouseRecordChooser final : public calc::plan::RecordChooser
{
public:
    explicit SpouseRecordChooser(QWidget* parent)
        : m_parent(parent)
    {
    }
    Storm::DBObjectPtr ChooseValidRecord(Storm::RecordList& records, std::int64_t person, const QString& kind) override
    {
        frmSelectSpouseRecord chooser(m_parent);
        return chooser.ChooseValidRecord(records, person, kind);
    }

private:
    QWidget* m_parent;
};

} // namespace

void frmWorksheet2011::Init()
{
    if (m_initDone)
        return;
    m_initDone = true;
    setSocialSecurityEstimator([this](std::int64_t person) { calc::plan::Calculate_Social_Security(person, *this); });
    SpouseRecordChooser chooser(this);
    // A first start has no application-data folder yet; the defaults file is made in it.
    FileStorage::makeFolder(QFileInfo(qvGlobalFunctions::GetDefaultsFileSave()).absolutePath());
    try {
        calc::plan::PlanLoader(*this, chooser).Init();
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        // The window stays open with what was shown; the user is told why.
        platform::errorReporter().reportException(error, false);
    }
}

void frmWorksheet2011::setFieldValue(const QString& control, const QString& text)
{
    this->control<::EntryField>(control)->SetValue(text);
}

QString frmWorksheet2011::fieldUserEnteredValue(const QString& control) const
{
    return this->control<::EntryField>(control)->mUserEnteredValue;
}

void frmWorksheet2011::setFieldDollars(const QString& control, bool dollars)
{
    this->control<::dualTextField>(control)->SetDollars(dollars);
}

void frmWorksheet2011::setFieldEnabled(const QString& control, bool enabled)
{
    this->control<QWidget>(control)->setEnabled(enabled);
}

bool frmWorksheet2011::fieldEnabled(const QString& control) const
{
    // The field's own setting, whatever its page or the window are.
    return !this->control<QWidget>(control)->testAttribute(Qt::WA_ForceDisabled);
}

void frmWorksheet2011::setTabCaption(int tab, const QString& caption)
{
    tTabStrip()->setCaption(tab, caption);
}

void frmWorksheet2011::setPlanTitle(const QString& title)
{
    setWindowTitle(title);
}

void frmWorksheet2011::setMenuChecked(const QString& item, bool checked)
{
    // A window built without the shared bar keeps no marks (its menuMarks are all off).
    if (!m_menuBar)
        return;
    // A bar without the item (a reduced bar) has no mark to keep.
    if (const menu::MenuItemPtr found = m_menuBar->find(item))
        found->setChecked(checked);
}

void frmWorksheet2011::setZoomActive(const QString& scaleContainer, bool active)
{
    control<::ScaleContainer>(scaleContainer)->setActive(active);
}

void frmWorksheet2011::setReadoutText(const QString& box, const QString& text)
{
    control<::roTextFieldCanvas>(box)->setText(text);
}

bool frmWorksheet2011::ContentsChanged() const
{
    return testAttribute(Qt::WA_WindowModified);
}

void frmWorksheet2011::setContentsChanged(bool changed)
{
    if (changed) {
        markContentsChanged(this);
        return;
    }
    // As markContentsChanged: the title is only told when it has the placeholder.
    if (windowTitle().isEmpty() || windowTitle().contains(QLatin1String("[*]")))
        setWindowModified(false);
    else
        setAttribute(Qt::WA_WindowModified, false);
}

void frmWorksheet2011::setGraphTracking(const calc::plan::GraphTracking& tracking)
{
    bQV_LineFreeze = tracking.bQV_LineFreeze;
    bQV_LineFreeze2 = tracking.bQV_LineFreeze2;
    qvLastBalMouseX = tracking.qvLastBalMouseX;
    qvLastBalMouseY = tracking.qvLastBalMouseY;
    qvLastIncMouseX = tracking.qvLastIncMouseX;
    qvLastIncMouseY = tracking.qvLastIncMouseY;
}

void frmWorksheet2011::invalidateGraphs()
{
    iGraph()->update();
    sGraph()->update();
}

void frmWorksheet2011::showPage(int page)
{
    PagePanel1()->setValue(page);
}

void frmWorksheet2011::showNotes(const std::vector<std::shared_ptr<UserNote>>& notes)
{
    piDogDataView::DataView* list = dvNotesList();
    m_notesTags = notes;
    list->DeleteAllRows();
    for (const std::shared_ptr<UserNote>& note : notes) {
        list->AddRow(note ? worksheet::noteListText(note->Content()) : QString());
        list->setRowTag(list->LastIndex(), Variant(ObjectPtr(note)));
    }
    if (notes.empty())
        return;
    list->setCurrentCell(0, 0);
}

void frmWorksheet2011::performAssetCalcs()
{
    calc::inputs::performAssetCalcs(*this);
}

void frmWorksheet2011::SetValue(const QString& field, const QString& text)
{
    control<::EntryField>(field)->SetValue(text);
}

void frmWorksheet2011::setDisplayedText(const QString& field, const QString& text)
{
    control<::EntryField>(field)->setText(text);
}

void frmWorksheet2011::CalcFuture()
{
    // Every way a figure comes in ends in a projection: an end below the
    // client's age runs to 100 without a word, and a plan that reaches it
    // beyond the bounds of its ages is brought within them first, and the
    // user told, so the projection always has a year to project. The end
    // moves no retirement age and no pay: the run's own check of the
    // client's age raises the client's retirement age, with its box.
    calc::plan::repairOpenPlanAges(*this);
    const calc::plan::PlanAgeFigures before
        = calc::plan::holdOpenPlanAges(*this, calc::plan::RetirementAges::AsRepaired);
    const calc::plan::PlanAgeFigures after = calc::plan::openPlanAgeFigures();
    if (after != before) {
        calc::plan::tellAgesBounded(before, after, calc::plan::openPlanFileName());
        showAlreadyRetiredMode();
    }
    const calc::RunResult result = calc::WorksheetCalc::CalcFuture();
    // A file opens with one message for a value out of range, though its
    // client window's Continue projects the plan again.
    if (m_openingTold.opening && result.outcome == calc::RunOutcome::ValueOutOfRange) {
        if (m_openingTold.value == result.value)
            return;
        m_openingTold.value = result.value;
    }
    calc::showRunFailure(result);
}

void frmWorksheet2011::LoadPlans()
{
    // A plan without a spouse fills none of the spouse's fields: they start
    // empty, so that nothing of an earlier plan's spouse stays on the window.
    for (QWidget* w : m_order) {
        auto* field = dynamic_cast<::EntryField*>(w);
        if (field && field->objectName().endsWith(QLatin1Char('1')))
            field->SetValue(QStringLiteral("0"));
    }
    SpouseRecordChooser chooser(this);
    calc::plan::PlanLoader(*this, chooser).LoadPlans();
}

bool frmWorksheet2011::LoadDefaultFile()
{
    SpouseRecordChooser chooser(this);
    return calc::plan::PlanLoader(*this, chooser).LoadDefaultFile();
}

void frmWorksheet2011::LoadNotesList()
{
    SpouseRecordChooser chooser(this);
    calc::plan::PlanLoader(*this, chooser).LoadNotesList();
}

void frmWorksheet2011::LoadPersonData(int person)
{
    SpouseRecordChooser chooser(this);
    calc::plan::PlanLoader(*this, chooser).LoadPersonData(person);
}

void frmWorksheet2011::showPlanAgain()
{
    SpouseRecordChooser chooser(this);
    calc::plan::PlanLoader loader(*this, chooser);
    // Showing the records again must not change the aggregate that the plan
    // has built up since it was loaded: the display fills a scratch one.
    const auto kept = qvGlobalFunctions::QVRec;
    const auto ages = qvGlobalFunctions::gAge;
    qvGlobalFunctions::QVRec = std::make_shared<mainRec>();
    try {
        loader.LoadPlanData(qvGlobalFunctions::gPlan);
    } catch (...) {
        qvGlobalFunctions::QVRec = kept;
        qvGlobalFunctions::gAge = ages;
        throw;
    }
    qvGlobalFunctions::QVRec = kept;
    qvGlobalFunctions::gAge = ages;
    showNotes(qvGlobalFunctions::gNotes);
}

void frmWorksheet2011::LoadInfusions()
{
    calc::inputs::LoadInfusions();
}

void frmWorksheet2011::LoadExpenses()
{
    calc::inputs::LoadExpenses();
}

void frmWorksheet2011::SavePlanData()
{
    calc::plan::SavePlanData(*this);
}

void frmWorksheet2011::SaveLoadedPlan()
{
    calc::plan::SaveLoadedPlan(*this);
}
