#include "app/ClientFileLoader.h"

#include "calc/plan/PlanWindow.h"

#include "calc/plan/AppDatabase.h"
#include "calc/plan/PlanSave.h"
#include "calc/plan/PlanValues.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QFileInfo>

#include <algorithm>

namespace qv = qvGlobalFunctions;

namespace {

frmWorksheet2011* currentWindow()
{
    return dynamic_cast<frmWorksheet2011*>(qv::theWorksheet2011);
}

// Everything an open replaces, so that a failed open can put it back: the
// connection and record factory, the open plan's records and the values
// derived from them, and the window's own state that the open sets.
class OpenState
{
public:
    explicit OpenState(const frmWorksheet2011& window)
        : m_connection(Storm::DBConnection::Default)
        , m_factory(Storm::DBObject::Factory)
        , m_plan(qv::gPlan)
        , m_client(qv::gClient)
        , m_spouse(qv::gSpouse)
        , m_settings(qv::gSettings())
        , m_socSec0(qv::gSocSec0)
        , m_socSec1(qv::gSocSec1)
        , m_pension0(qv::gPension0)
        , m_pension1(qv::gPension1)
        , m_investments(qv::gInvestments)
        , m_expenses(qv::gExpenses)
        , m_infusions(qv::gInfusions)
        , m_liabilities(qv::gLiabilities)
        , m_notes(qv::gNotes)
        , m_aggregate(qv::QVRec)
        , m_clientFile(qv::ClientFile)
        , m_newFile(qv::aNewFile)
        , m_age(qv::gAge)
        , m_rbdYear(qv::RBDYear)
        , m_noPenaltyYear(qv::NoPenaltyYear)
        , m_showSpouse(qv::ShowSpouse)
        , m_minAge(qv::MinAge)
        , m_schedules { qv::expenseFV0,
            qv::expenseFV1,
            qv::expenseFV2,
            qv::infusionFV0,
            qv::infusionFV1,
            qv::infusionFV2,
            qv::infusionFV3,
            qv::infusionGrossFV0,
            qv::infusionGrossFV1,
            qv::infusionGrossFV2,
            qv::infusionGrossFV3,
            qv::infusionTaxFree }
        , m_title(window.windowTitle())
        , m_changed(window.ContentsChanged())
        , m_alreadyRetired(window.AlreadyRetired)
        , m_ageReadOnly(window.txtAge()->isReadOnly())
        , m_spouseAgeReadOnly(window.txtAge1()->isReadOnly())
        , m_cache(Storm::DBObject::CacheSnapshot())
    {
    }

    // Puts the records back first (nothing there can fail), then shows them
    // on the window again and runs the projection over them.
    void restore(frmWorksheet2011& window) const
    {
        restoreRecords();
        try {
            window.showPlanAgain();
            if (qv::gSpouse)
                window.EnableSpouseItems();
            else
                window.HideSpouseItems();
            restoreRecords();
            window.AlreadyRetired = m_alreadyRetired;
            window.showAlreadyRetiredMode();
            window.txtAge()->setReadOnly(m_ageReadOnly);
            window.txtAge1()->setReadOnly(m_spouseAgeReadOnly);
            window.CalcFuture();
        } catch (const EndException&) {
            throw;
        } catch (const RuntimeException& e) {
            // The records are the earlier plan's; only the display is short.
            platform::errorReporter().reportException(e, false);
        }
        window.setWindowTitle(m_title);
        window.setContentsChanged(m_changed);
    }

private:
    void restoreRecords() const
    {
        Storm::DBConnection::Default = m_connection;
        Storm::DBObject::Factory = m_factory;
        // The new file's records must never answer for the earlier file's rows.
        Storm::DBObject::RestoreCache(m_cache);
        qv::gPlan = m_plan;
        qv::gClient = m_client;
        qv::gSpouse = m_spouse;
        qv::gSettings(m_settings);
        qv::gSocSec0 = m_socSec0;
        qv::gSocSec1 = m_socSec1;
        qv::gPension0 = m_pension0;
        qv::gPension1 = m_pension1;
        qv::gInvestments = m_investments;
        qv::gExpenses = m_expenses;
        qv::gInfusions = m_infusions;
        qv::gLiabilities = m_liabilities;
        qv::gNotes = m_notes;
        qv::QVRec = m_aggregate;
        qv::ClientFile = m_clientFile;
        qv::aNewFile = m_newFile;
        qv::gAge = m_age;
        qv::RBDYear = m_rbdYear;
        qv::NoPenaltyYear = m_noPenaltyYear;
        qv::ShowSpouse = m_showSpouse;
        qv::MinAge = m_minAge;
        qv::AgeSchedule* const schedules[] = { &qv::expenseFV0,
            &qv::expenseFV1,
            &qv::expenseFV2,
            &qv::infusionFV0,
            &qv::infusionFV1,
            &qv::infusionFV2,
            &qv::infusionFV3,
            &qv::infusionGrossFV0,
            &qv::infusionGrossFV1,
            &qv::infusionGrossFV2,
            &qv::infusionGrossFV3,
            &qv::infusionTaxFree };
        for (std::size_t i = 0; i < std::size(schedules); ++i)
            *schedules[i] = m_schedules[i];
    }

    std::shared_ptr<Storm::DBConnection> m_connection;
    std::shared_ptr<Storm::DBObjectFactory> m_factory;
    std::shared_ptr<Plan> m_plan;
    std::shared_ptr<Client> m_client;
    std::shared_ptr<Client> m_spouse;
    std::shared_ptr<Setting> m_settings;
    std::shared_ptr<SocSec> m_socSec0;
    std::shared_ptr<SocSec> m_socSec1;
    std::shared_ptr<Pension> m_pension0;
    std::shared_ptr<Pension> m_pension1;
    std::vector<std::shared_ptr<Investment>> m_investments;
    std::vector<std::shared_ptr<Expense>> m_expenses;
    std::vector<std::shared_ptr<Infusion>> m_infusions;
    std::vector<std::shared_ptr<Liability>> m_liabilities;
    std::vector<std::shared_ptr<UserNote>> m_notes;
    std::shared_ptr<mainRec> m_aggregate;
    QString m_clientFile;
    bool m_newFile;
    qv::FixedArray<std::int64_t, 1> m_age;
    qv::FixedArray<std::int64_t, 1> m_rbdYear;
    qv::FixedArray<std::int64_t, 1> m_noPenaltyYear;
    bool m_showSpouse;
    std::int64_t m_minAge;
    qv::AgeSchedule m_schedules[12];
    QString m_title;
    bool m_changed;
    std::int64_t m_alreadyRetired;
    bool m_ageReadOnly;
    bool m_spouseAgeReadOnly;
    CIDictionary<Storm::DBObjectPtr> m_cache;
};

// The client's retirement age stays below the end of the illustration and at
// most 99; the record changes in memory only. The field shows the bounded
// age, since a save reads the field back into the record.
void boundClientRetirementAge(frmWorksheet2011& window)
{
    if (!qv::gPlan || !qv::gClient)
        throw NilObjectException(QStringLiteral("The plan has no client record."));
    const QString retAge = QStringLiteral("RetAge");
    const auto end = qv::gPlan->GetColumn(QStringLiteral("EndIllustrationAge")).toInt64();
    const double ret = qv::gClient->GetColumn(retAge).toDouble();
    qv::gClient->SetColumn(retAge, calc::plan::storedNumber(std::min(static_cast<double>(end - 1), ret)));
    const double kept = qv::gClient->GetColumn(retAge).toDouble();
    qv::gClient->SetColumn(retAge, calc::plan::storedNumber(std::min(kept, 99.0)));
    if (qv::gClient->GetColumn(retAge).toDouble() != ret)
        window.txtRetAge()->SetValue(calc::plan::textOf(qv::gClient->GetColumn(retAge)));
}

} // namespace

WorksheetClientFileLoader::WorksheetClientFileLoader(std::function<QWidget*()> mainWindow)
    : m_mainWindow(std::move(mainWindow))
{
}

bool WorksheetClientFileLoader::hasUnsavedChanges() const
{
    const frmWorksheet2011* window = currentWindow();
    return window && window->ContentsChanged();
}

bool WorksheetClientFileLoader::saveChanges()
{
    frmWorksheet2011* window = currentWindow();
    return !window || calc::plan::SavePlanData(*window);
}

QString WorksheetClientFileLoader::windowTitleFor(
    const QString& clientFullName, const QString& fileName, bool simpleTitle)
{
    return calc::plan::planWindowTitle(clientFullName, fileName, simpleTitle);
}

bool WorksheetClientFileLoader::openClientFile(const QString& path, QString* why)
{
    // The main window exists (and has loaded the defaults) before anything of
    // the file is touched, so its start never saves the defaults into the file.
    frmWorksheet2011* window = m_mainWindow ? dynamic_cast<frmWorksheet2011*>(m_mainWindow()) : currentWindow();
    if (!window) {
        if (why)
            *why = QStringLiteral("The main window is not available.");
        return false;
    }
    const OpenState before(*window);
    // A connect that fails tells the user why and keeps the earlier connection.
    if (!AppDb::ConnectToDatabaseFile(path)) {
        if (why)
            why->clear();
        return false;
    }
    try {
        AppDb::AddDBObjectsToFactory();
        qv::QVRec = std::make_shared<mainRec>();
        qv::ClientFile = path;
        qv::aNewFile = false;
        qv::gSpouse.reset();
        window->LoadPlans();
        showOpenedPlan(*window, path);
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        before.restore(*window);
        if (why)
            *why = e.message();
        return false;
    }
    return true;
}

void WorksheetClientFileLoader::showOpenedPlan(frmWorksheet2011& window, const QString& path)
{
    qv::QVRec->Age[0] = qv::gAge[0];
    if (qv::gSpouse) {
        qv::QVRec->Age[1] = qv::gAge[1];
        window.EnableSpouseItems();
    } else {
        window.HideSpouseItems();
    }
    window.txtAge()->setReadOnly(true);
    window.txtAge1()->setReadOnly(true);
    boundClientRetirementAge(window);
    window.AlreadyRetired = frmWorksheet2011::planIsAlreadyRetired() ? 1 : 0;
    window.showAlreadyRetiredMode();
    window.setWindowTitle(windowTitleFor(qv::gClient->GetColumn(QStringLiteral("ClientFullName")).toString(),
        QFileInfo(path).fileName(),
        app().UseSimpleTitle));
    window.CalcFuture();
    window.setContentsChanged(false);
    window.show();
}
