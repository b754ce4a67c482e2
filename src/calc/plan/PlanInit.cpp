#include "calc/plan/AppDatabase.h"
#include "calc/plan/PlanAges.h"
#include "calc/plan/PlanLoader.h"
#include "calc/plan/PlanValues.h"
#include "data/qvGlobals.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <algorithm>

namespace calc::plan {

namespace qv = qvGlobalFunctions;

namespace {

const QString kRetAge = QStringLiteral("RetAge");

Client& person(const std::shared_ptr<Client>& record)
{
    if (!record)
        throw NilObjectException(QStringLiteral("The person record is missing."));
    return *record;
}

std::int64_t endIllustrationAge()
{
    if (!qv::gPlan)
        throw NilObjectException(QStringLiteral("The plan record is missing."));
    return qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64();
}

} // namespace

// Steps 6 to 10 of the start and of the return to the defaults: the current
// ages shown, the retirement ages raised past the current age and capped at
// 99, the client's in that order, the spouse's in the other.
void PlanLoader::boundRetirementAges(int& step)
{
    step = 6;
    m_window.setFieldValue(QStringLiteral("txtAge"), QString::number(qv::gAge[0]));
    step = 7;
    Client& client = person(qv::gClient);
    const bool passed = client.GetColumn(kRetAge).toInt64() < qv::gAge[0];
    if (passed) {
        step = 8;
        raisePassedRetirementAge(client, qv::gAge[0], endIllustrationAge());
    }
    capLoadedRetirementAge(client);
    // The field shows the retirement age the record keeps, capped after the
    // raise, so that the projection's check of the age reads the plan's.
    if (passed)
        m_window.setFieldValue(QStringLiteral("txtRetAge"), textOf(client.GetColumn(kRetAge)));

    step = 9;
    if (qv::gSpouse) {
        step = 10;
        Client& spouse = person(qv::gSpouse);
        capLoadedRetirementAge(spouse);
        m_window.setFieldValue(QStringLiteral("txtAge1"), QString::number(qv::gAge[1]));
        if (raisePassedRetirementAge(spouse, qv::gAge[1], endIllustrationAge()))
            m_window.setFieldValue(QStringLiteral("txtRetAge1"), textOf(spouse.GetColumn(kRetAge)));
    }
}

void PlanLoader::Init()
{
    int step = 1;
    try {
        if (!AppDb::ConnectToDatabase()) {
            // The program cannot run without its defaults data: a failed start.
            platform::errorReporter().requestQuit(1);
            return;
        }
        AppDb::AddDBObjectsToFactory();
        qv::QVRec = std::make_shared<mainRec>();
        step = 3;
        LoadPlans();
        boundRetirementAges(step);
        m_window.SaveLoadedPlan();
    } catch (NilObjectException& e) {
        e.setMessage(e.message() + QStringLiteral("Init: ErrNum: <") + QString::number(step) + QStringLiteral("> "));
        throw;
    }
}

bool PlanLoader::LoadDefaultFile()
{
    int step = 1;
    try {
        if (!AppDb::ConnectToDatabase())
            return false;
        AppDb::AddDBObjectsToFactory();
        qv::QVRec = std::make_shared<mainRec>();
        step = 3;
        LoadPlans();
        boundRetirementAges(step);
        return true;
    } catch (const EndException&) {
        throw;
    } catch (RuntimeException& e) {
        e.setMessage(e.message() + QStringLiteral("Init: Error at ") + QString::number(step));
        platform::errorReporter().reportException(e, true);
    }
    return false;
}

} // namespace calc::plan
