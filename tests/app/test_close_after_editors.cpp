#include "app/WorksheetFactory.h"
#include "app/menus/AppMenus.h"
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "data/settings/RegistryStore.h"
#include "data/storm/DBConnection.h"
#include "support/ClientFileFixtures.h"
#include "support/Fakes.h"
#include "ui/common/fields/ageTextField.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmClientInfo.h"
#include "ui/worksheet/frmWorksheet2011.h"
#include "ui/worksheet/worksheet_fixture.h"

#include <QApplication>

#include <gtest/gtest.h>

// A client file opened, its client window continued and a data-entry window
// cancelled, then closed: the main window returns to the defaults as stored,
// through the real windows and the main menu's File commands.

namespace {

namespace qv = qvGlobalFunctions;
using testing_support::Columns;

class CloseAfterEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApp();
        qv::resetGlobals();
        // A couple whose client retires at 66; the defaults say 65.
        testing_support::ClientFilePlan plan;
        plan.client = person("Ada", 1965, 66);
        plan.client.push_back({ "ClientFullName", Variant(QStringLiteral("Ada and Bo Lee")) });
        plan.spouse = person("Bo", 1966, 67);
        plan.settings = { { "DontAskAddContribsToInvestments", Variant(true) } };
        clientFile = seams.folders->root() + QStringLiteral("/Couple.kx8");
        testing_support::writeClientFile(clientFile, plan);

        installRegistryFile();
        app().PlanIni = std::make_shared<INI_File>(seams.folders->root() + QStringLiteral("/Plan.ini"));
        AppMenus::installMenuBars();
        window.reset(dynamic_cast<frmWorksheet2011*>(WorksheetFactory::createMainWindow()));
        frmWorksheet2011::setMenuBarSource(nullptr);
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        utility::setWindowRunner(nullptr);
        window.reset();
        menu::setRecentFileHost(nullptr);
        utility::WindowFactories::clear();
        qv::resetGlobals();
        app().PlanIni.reset();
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
    bool command(const char* item) { return window->dispatchMenuCommand(QString::fromLatin1(item)); }

    // The user in the next window the main window opens: it is shown and
    // active while they act; once it is gone the main window is active again.
    template <class W> void inNextWindow(std::function<void(W&)> act)
    {
        utility::setWindowRunner([this, act](QWidget& w) {
            w.show();
            QApplication::setActiveWindow(&w);
            auto* typed = dynamic_cast<W*>(&w);
            ASSERT_NE(typed, nullptr);
            act(*typed);
            EXPECT_FALSE(w.isVisible()) << "the window is still open";
            w.hide();
            QApplication::setActiveWindow(window.get());
        });
    }

    QString retirementAgeShown() const { return window->txtRetAge()->text(); }
    static std::int64_t retirementAgeHeld() { return qv::gClient->GetColumn(QStringLiteral("RetAge")).toInt64(); }

    testing_support::SeamGuard seams;
    std::unique_ptr<frmWorksheet2011> window;
    QString clientFile;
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
