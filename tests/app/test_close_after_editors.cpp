#include "client_file_window_fixture.h"

#include "data/settings/RegistryStore.h"
#include "data/storm/DBConnection.h"
#include "ui/common/fields/ageTextField.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmClientInfo.h"

// A client file opened, its client window continued and a data-entry window
// cancelled, then closed: the main window returns to the defaults as stored,
// through the real windows and the main menu's File commands.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::Columns;

class CloseAfterEditorsTest : public ClientFileWindowTest
{
protected:
    void SetUp() override
    {
        // A couple whose client retires at 66; the defaults say 65.
        testing_support::ClientFilePlan plan;
        plan.client = person("Ada", 1965, 66);
        plan.client.push_back({ "ClientFullName", Variant(QStringLiteral("Ada and Bo Lee")) });
        plan.spouse = person("Bo", 1966, 67);
        plan.settings = { { "DontAskAddContribsToInvestments", Variant(true) } };
        startWith(plan, "Couple.kx8");
    }

    static Columns person(const char* name, int birthYear, int retirementAge)
    {
        return { { "FirstName", Variant(QString::fromLatin1(name)) },
            { "LastName", Variant(QStringLiteral("Lee")) },
            { "BirthYear", Variant(birthYear) },
            { "Birthmonth", Variant(3) },
            { "Birthday", Variant(4) },
            { "RetAge", Variant(retirementAge) } };
    }
    QString retirementAgeShown() const { return window->txtRetAge()->text(); }
    static std::int64_t retirementAgeHeld() { return qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64(); }
};

} // namespace

// The field that holds the main window's focus leaves before the defaults are
// loaded, also when the window is not the active one at the File command (as
// on a display without a window manager, where the main window loses the
// activation again after the cancelled window is gone): nothing it does on
// leaving reaches the defaults plan.
TEST_F(CloseAfterEditorsTest, ClosingAClientFileShowsTheDefaultsRetirementAge)
{
    for (const bool cancelInvestments : { true, false })
        for (const bool activeAtClose : { true, false }) {
            SCOPED_TRACE(QStringLiteral("investments cancelled: %1, window active at the close: %2")
                             .arg(cancelInvestments)
                             .arg(activeAtClose)
                             .toStdString());
            ASSERT_EQ(retirementAgeShown(), "65");
            seams.presenter->setNextPath(clientFile);
            inNextWindow<frmClientInfo>([](frmClientInfo& w) { w.cmdOK_Action(); });
            ASSERT_TRUE(command("FileOpen"));
            ASSERT_EQ(retirementAgeShown(), "66");
            if (cancelInvestments) {
                inNextWindow<frmAsset2>([](frmAsset2& w) { w.cmdCancel_Action(); });
                window->cmdInvest_Action(nullptr);
            }
            ASSERT_NE(QApplication::focusWidget(), nullptr) << "a field of the main window has the focus";
            if (!activeAtClose)
                QApplication::setActiveWindow(nullptr);

            ASSERT_TRUE(command("FileClose"));
            EXPECT_TRUE(qv::ClientFile.isEmpty());
            EXPECT_EQ(retirementAgeShown(), "65");
            EXPECT_EQ(retirementAgeHeld(), 65);
            QApplication::setActiveWindow(window.get());
        }
}
