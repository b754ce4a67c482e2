// Every window and dialog of the program, opened offscreen in each theme as a
// person would meet it, with every caption read whole: the check lists all
// cut, covered or misplaced texts of all windows in one run. The plan holds
// the largest values a plan plausibly holds, and each window is read again
// once it shows what it computes or receives later: the tools and the solver
// after a solve, the diagnostics after a run, a report, an update offer and a
// web message.

#include "every_window_fixture.h"
#include "window_text_check.h"

#include "app/PrintCommands.h"
#include "support/NetFakes.h"
#include "support/WaitFor.h"
#include "ui/common/scaling/StretchWindow.h"

#include <QTableWidget>

namespace {

using every_window::EveryWindowTest;

class EveryWindowLargestValuesTest : public EveryWindowTest
{
protected:
    testing_support::ClientFilePlan plan() const override { return every_window::largestPlan(); }

    // Fills the window with what it shows once a person has used it: the
    // tools' and the solver's results for the largest inputs, the results of
    // a diagnostics run. Answers whether the window changed.
    static bool showResults(QWidget& window)
    {
        if (auto* goal = dynamic_cast<frmToolGoalSavings*>(&window)) {
            goal->txtGoal()->setText(QStringLiteral("$999,999,999"));
            goal->txtGoal_LostFocus();
        } else if (auto* paycheck = dynamic_cast<frmToolPaycheckTaxSavings*>(&window)) {
            paycheck->txtIncome()->setText(QStringLiteral("$987,654,321"));
            paycheck->txtIncome_LostFocus();
            paycheck->txtAnnualContribution()->setText(QStringLiteral("$98,765,432"));
            paycheck->txtAnnualContribution_LostFocus();
        } else if (auto* needs = dynamic_cast<frmToolLifeNeeds*>(&window)) {
            needs->performCalc();
        } else if (auto* solver = dynamic_cast<frmToolShortfallFix*>(&window)) {
            solver->performCalc();
        } else if (auto* diagnostics = dynamic_cast<DiagnosticsWindow*>(&window)) {
            diagnostics->pbRunTests()->click();
            for (int row = 0; row < diagnostics->Listbox1()->rowCount(); ++row)
                diagnostics->Timer1_Action();
            diagnostics->Timer1()->stop();
        } else {
            return false;
        }
        QApplication::processEvents();
        return true;
    }

    // The windows that show what arrives after they open, each with the
    // largest of it: a report of the plan, an update offer, a web message.
    void visitArrivals(const std::function<void(QWidget&, const QString&)>& check)
    {
        winReport* report = nullptr;
        EXPECT_TRUE(PrintCommands::printDetailedReport([&report] {
            report = new winReport();
            report->from_age = 58;
            report->to_age = 95;
            report->ShowMe();
        }));
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(waitForDocument(*report));
        check(*report, QStringLiteral("winReport (with a report)"));
        report->close();

        auto offer = std::make_shared<net::UpdateJSONClass>();
        offer->version = QStringLiteral("Ambervale 2026.12.31 (build 20261231) for every desktop");
        offer->notes = every_window::longestName(QStringLiteral("Faster reports."));
        offer->url = QStringLiteral("https://service.example/Ambervale.dmg");
        utility::setModalRunner([&](QDialog& dialog) {
            dialog.show();
            QApplication::processEvents();
            check(dialog, QStringLiteral("dlgUpdateAvailable (with an offer)"));
            dialog.hide();
        });
        dlgUpdateAvailable::instance().runUpdate(offer);
        utility::setModalRunner(nullptr);

        auto message = std::make_shared<net::WebResultJSONClass>();
        message->HTML = QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p></body></html>")
                            .arg(every_window::longestName(QStringLiteral("A message for")));
        message->when = QStringLiteral("open");
        frmHTMLView& web = frmHTMLView::instance();
        web.ShowWeb(message);
        EXPECT_TRUE(testing_support::waitFor([&web] { return web.isVisible() && !web.pageLoading(); }));
        check(web, QStringLiteral("frmHTMLView (with a message)"));
        web.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testing_support::NetSeamGuard network;
};

TEST_F(EveryWindowLargestValuesTest, EveryTextOfEveryWindowIsShownWholeWithTheLargestValuesInEachTheme)
{
    text_check::WindowTextCheck check;
    const auto checkShown = [&check](QWidget& window, const QString& name) {
        // As a window manager's first resize does: every control laid out
        // again at the window's size.
        if (auto* scaling = dynamic_cast<StretchPDS::StretchWindow*>(&window))
            scaling->Stretch_ResizeControls();
        QApplication::processEvents();
        check.check(window, name);
    };
    for (const QString& theme : { theme::kClassic, theme::kMetal }) {
        app().setCurrentTheme(theme);
        visitEveryWindow([&](QWidget& window, const QString& name) {
            checkShown(window, QStringLiteral("%1 [%2]").arg(name, theme));
            if (showResults(window))
                checkShown(window, QStringLiteral("%1 (results shown) [%2]").arg(name, theme));
        });
        visitArrivals([&](QWidget& window, const QString& name) {
            checkShown(window, QStringLiteral("%1 [%2]").arg(name, theme));
        });
    }
    EXPECT_TRUE(check.findings().empty()) << check.findings().size() << " texts are not shown whole:\n"
                                          << check.report().toStdString();
}

} // namespace
