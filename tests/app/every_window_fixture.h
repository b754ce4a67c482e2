#pragma once

// Every window and dialog of the program, opened offscreen as a person
// meets it, on the real main window with a couple's client file open: the
// main window, the windows of the window factories table (the data-entry
// windows also as the main window's buttons open them), the dialogs of the
// menus, the tools, report options, the report preview, the password
// prompts, the message box with its longest texts and the program's other
// windows. A visitor sees each while it shows; then it is dismissed.

#include "print_reports_fixture.h"

#include "diagnostics/DiagnosticsWindow.h"
#include "diagnostics/frmErrorReport.h"
#include "reports/frmPrint.h"
#include "reports/winReport.h"
#include "ui/common/chooser/frmSelectSpouseRecord.h"
#include "ui/common/chooser/frmTempRecovery.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/msgbox/customMsgBox.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/theme/frmNewTheme.h"
#include "ui/common/utility/GifDialog.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/dialogs/PasswordPrompt.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmComply.h"
#include "ui/dialogs/frmCustom.h"
#include "ui/editors/frmPrefs.h"
#include "ui/net/activity/AuthenticationWindow.h"
#include "ui/net/activity/DefaultActivityWindow.h"
#include "ui/net/frmHTMLView.h"
#include "ui/net/update/dlgUpdateAvailable.h"
#include "ui/tools/frmToolGoalSavings.h"
#include "ui/tools/frmToolLifeNeeds.h"
#include "ui/tools/frmToolPaycheckTaxSavings.h"
#include "ui/tools/frmToolShortfallFix.h"
#include "ui/worksheet/frmCustomViews.h"

#include <QApplication>

#include <functional>

namespace every_window {

// The longest texts the program's message box is given, as it is given them.
inline const QStringList kLongestMessages = {
    QStringLiteral("Contact Support: GetAgeByEndOfFutureYear: Tried to access a Nil object! \n\n futureYear=<2071>"),
    QStringLiteral("File Open Failed: Could not connect to: defaults.kx8 at: /home/adviser/.local/share/Quorvex "
                   "Technologies/Larkspur/defaults.kx8\n\nThe file is not a database."),
    QStringLiteral("There is either no Application Data folder or no Dodu.ini file on this computer.  Please make sure "
                   "that you can read and write this folder."),
};

// A couple with holdings large enough to fill every total the windows show.
inline testing_support::ClientFilePlan wealthyPlan()
{
    using print_testing::whole;
    testing_support::ClientFilePlan p = print_testing::couplePlan();
    auto investment = [](double balance, double contrib, double pre, qint64 taxType, qint64 owner) {
        return testing_support::Columns { { "Description", Variant(QStringLiteral("Holding")) },
            { "BalanceStart", Variant(balance) },
            { "Contrib", Variant(contrib) },
            { "PreReturn", Variant(pre) },
            { "RetReturn", Variant(pre - 1.17) },
            { "TaxType", whole(taxType) },
            { "Owner", whole(owner) },
            { "UseFor", whole(0) },
            { "UseIt", Variant(true) } };
    };
    p.investments = { investment(1150000, 23500, 6.33, 0, 0),
        investment(1220000, 19800, 5.33, 1, 1),
        investment(1875000, 7000, 7.45, 2, 2),
        investment(2360000, 22000, 4.85, 3, 0) };
    auto liability = [](const char* description, double amount, double apr, double payment) {
        return testing_support::Columns { { "Description", Variant(QString::fromLatin1(description)) },
            { "Amount", Variant(amount) },
            { "APR", Variant(apr) },
            { "Payment", Variant(payment) },
            { "UseIt", Variant(true) } };
    };
    p.liabilities = { liability("Mortgage", 1215000, 6.875, 11950), liability("Car loan", 48000, 7.9, 1250) };
    return p;
}

// A name as long as a person may give: 300 characters.
inline QString longestName(const QString& start)
{
    QString name = start;
    while (name.size() < 300)
        name += QStringLiteral(" Bartholomew-Maximilian");
    return name.left(300);
}

// The largest values a plan plausibly holds: nine-digit balances, totals,
// debts and payments, and 300-character names and descriptions, so that
// every figure and name a window shows once it has read the plan is as wide
// as it gets.
inline testing_support::ClientFilePlan largestPlan()
{
    using print_testing::whole;
    testing_support::ClientFilePlan p = wealthyPlan();
    p.plan = { { "EndIllustrationAge", whole(96) }, { "RetGoal", whole(9500000) } };
    p.client.push_back({ "ClientFullName", Variant(longestName(QStringLiteral("Adalberta"))) });
    for (auto& [column, value] : p.client) {
        if (QLatin1String(column) == QLatin1String("FirstName"))
            value = Variant(longestName(QStringLiteral("Adalberta")));
        if (QLatin1String(column) == QLatin1String("JobIncome"))
            value = whole(98700000);
    }
    for (auto& [column, value] : p.spouse) {
        if (QLatin1String(column) == QLatin1String("FirstName"))
            value = Variant(longestName(QStringLiteral("Bonifacio")));
        if (QLatin1String(column) == QLatin1String("JobIncome"))
            value = whole(87600000);
    }
    const double balances[] = { 87750000, 175500000, 35100000, 52650000 };
    for (std::size_t i = 0; i < p.investments.size(); ++i) {
        for (auto& [column, value] : p.investments[i]) {
            if (QLatin1String(column) == QLatin1String("Description"))
                value = Variant(longestName(QStringLiteral("Holding %1").arg(i + 1)));
            if (QLatin1String(column) == QLatin1String("BalanceStart"))
                value = Variant(balances[i % 4]);
            if (QLatin1String(column) == QLatin1String("Contrib"))
                value = Variant(1950000.0);
        }
    }
    for (auto& liability : p.liabilities) {
        for (auto& [column, value] : liability) {
            if (QLatin1String(column) == QLatin1String("Description"))
                value = Variant(longestName(QStringLiteral("Debt")));
            if (QLatin1String(column) == QLatin1String("Amount"))
                value = Variant(value.toDouble() * 100);
            if (QLatin1String(column) == QLatin1String("Payment"))
                value = Variant(value.toDouble() * 100);
        }
    }
    auto item = [](const QString& description, double value, qint64 startAge, qint64 taxType) {
        return testing_support::Columns { { "Description", Variant(description) },
            { "Value", Variant(value) },
            { "Return1", Variant(3.0) },
            { "StartAge", whole(startAge) },
            { "Duration", whole(5) },
            { "Return2", Variant(2.5) },
            { "TaxType", whole(taxType) },
            { "TaxRate", Variant(25.0) },
            { "UseIt", Variant(true) } };
    };
    p.expenses = { item(longestName(QStringLiteral("Estate")), 123456789, 70, 1) };
    p.infusions = { item(longestName(QStringLiteral("Sale")), 987654321, 72, 3) };
    return p;
}

class EveryWindowTest : public print_testing::PrintReportsTest
{
protected:
    // Sees one window while it shows; `name` is its class name.
    using Visitor = std::function<void(QWidget& window, const QString& name)>;

    testing_support::ClientFilePlan plan() const override { return wealthyPlan(); }

    void SetUp() override
    {
        PrintReportsTest::SetUp();
        theme::appTheme().linkToApp();
    }
    void TearDown() override
    {
        utility::setModalRunner(nullptr);
        utility::setWindowRunner(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != mainWindow() && w->isVisible())
                w->hide();
        // The life-insurance tool, only hidden, works on this test's main
        // window: the next test's main window gets a tool of its own.
        delete frmToolLifeNeeds::openInstance();
        theme::resetAppTheme();
        PrintReportsTest::TearDown();
        // The main window's recent-file host goes with it.
        menu::setRecentFileHost(nullptr);
    }

    void visitEveryWindow(const Visitor& visit)
    {
        show(*mainWindow(), QStringLiteral("frmWorksheet2011"), visit);
        for (const QString& name : utility::WindowFactories::names())
            made(name, utility::WindowFactories::create(name), visit);
        // The data-entry windows as the main window's buttons show them: over the main window.
        frmWorksheet2011& main = *mainWindow();
        for (const auto openWindow : { &frmWorksheet2011::cmdInvest_Action,
                 &frmWorksheet2011::cmdCash_Action,
                 &frmWorksheet2011::cmdExpenses_Action,
                 &frmWorksheet2011::cmdLiabilities_Action }) {
            utility::setWindowRunner([&](QWidget& window) {
                show(window, window.objectName() + QStringLiteral(" (opened by the main window)"), visit);
            });
            (main.*openWindow)(nullptr);
            utility::setWindowRunner(nullptr);
        }

        modal(QStringLiteral("frmComply"), &frmComply::showModalFromMenu, visit);
        modal(QStringLiteral("frmCustom"), &frmCustom::showModalFromMenu, visit);
        modal(QStringLiteral("frmPrefs"), &frmPrefs::showModalFromMenu, visit);
        modal(QStringLiteral("frmToolGoalSavings"), &frmToolGoalSavings::showModalFromMenu, visit);
        modal(QStringLiteral("frmToolLifeNeeds"), &frmToolLifeNeeds::showModalFromMenu, visit);
        modal(QStringLiteral("frmToolPaycheckTaxSavings"), &frmToolPaycheckTaxSavings::showModalFromMenu, visit);
        modal(QStringLiteral("frmToolShortfallFix"), &frmToolShortfallFix::showModalFromMenu, visit);
        modal(QStringLiteral("frmPrint"), &frmPrint::showModal, visit);

        frmAbout::showFromMenu();
        show(frmAbout::instance(), QStringLiteral("frmAbout"), visit);
        app().iniCompany = QStringLiteral("Marsh & Lund Retirement Planning Associates");
        frmSplashPreview::instance().Init();
        show(frmSplashPreview::instance(), QStringLiteral("frmSplashPreview"), visit);
        if (frmCustomViews* views = frmCustomViews::instance())
            show(*views, QStringLiteral("frmCustomViews"), visit);

        made(QStringLiteral("frmAppPasswordGet"), std::make_unique<frmAppPasswordGet>(), visit);
        made(QStringLiteral("frmNewTheme"), std::make_unique<frmNewTheme>(), visit);
        made(QStringLiteral("frmSelectSpouseRecord"), std::make_unique<frmSelectSpouseRecord>(), visit);
        made(QStringLiteral("frmTempRecovery"), std::make_unique<frmTempRecovery>(), visit);
        made(QStringLiteral("frmErrorReport"), std::make_unique<frmErrorReport>(), visit);
        made(QStringLiteral("DiagnosticsWindow"), std::make_unique<DiagnosticsWindow>(), visit);
        made(QStringLiteral("ActivityViewer_AuthenticationWindow"),
            std::make_unique<ActivityViewer_AuthenticationWindow>(),
            visit);
        made(QStringLiteral("ActivityViewer_DefaultActivityWindow"),
            std::make_unique<ActivityViewer_DefaultActivityWindow>(),
            visit);
        made(QStringLiteral("dlgUpdateAvailable"), std::make_unique<dlgUpdateAvailable>(), visit);
        made(QStringLiteral("frmHTMLView"), std::make_unique<frmHTMLView>(), visit);
        made(QStringLiteral("GifDialog"), std::make_unique<GifDialog>(), visit);
        made(QStringLiteral("winReport"), std::make_unique<winReport>(), visit);
        for (int i = 0; i < kLongestMessages.size(); ++i) {
            auto box = std::make_unique<customMsgBox>();
            box->fill(QStringLiteral("Message"), kLongestMessages.at(i));
            made(QStringLiteral("customMsgBox %1").arg(i + 1), std::move(box), visit);
        }
    }

private:
    static void show(QWidget& window, const QString& name, const Visitor& visit)
    {
        QPointer<QWidget> shown(&window);
        if (!window.isVisible())
            window.show();
        QApplication::processEvents();
        visit(window, name);
        if (shown && shown != QPointer<QWidget>(mainWindowOf()) && shown->isVisible())
            shown->hide();
    }
    static QWidget* mainWindowOf() { return dynamic_cast<QWidget*>(qvGlobalFunctions::theWorksheet2011); }

    // A window made for the visit and thrown away after it.
    static void made(const QString& name, std::unique_ptr<QWidget> window, const Visitor& visit)
    {
        ASSERT_NE(window, nullptr) << name.toStdString();
        QPointer<QWidget> kept(window.get());
        show(*window, name, visit);
        if (!kept) // it deleted itself when it closed
            (void)window.release();
    }

    // A dialog that the program runs modally: seen while it runs, then dismissed.
    static void modal(const QString& name, const std::function<void()>& open, const Visitor& visit)
    {
        bool ran = false;
        utility::setModalRunner([&](QDialog& dialog) {
            ran = true;
            show(dialog, name, visit);
        });
        open();
        utility::setModalRunner(nullptr);
        EXPECT_TRUE(ran) << name.toStdString() << " was not shown";
    }
};

} // namespace every_window
