/*
 * Drives the print options window of the detailed report: what it shows on opening, what printing
 * writes and what cancelling leaves alone. The fixture saves a known set of choices to the plan
 * INI file, and a replaced modal runner lets each test act on the window as a user would while the
 * command is still running. The window is a single shared instance: printing hides it and keeps
 * its entries, cancelling discards it. SetUp and TearDown therefore both remove it, so that no
 * test sees another's entries.
 */
#include "app/PrintCommands.h"
#include "data/settings/PrintSettings.h"
#include "print_reports_fixture.h"
#include "reports/frmPrint.h"
#include "ui/common/utility/ModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace print_testing;

namespace {

// A couple on the main window: the client 58, the spouse 55, to age 95.
class PrintOptionsTest : public PrintReportsTest
{
protected:
    testing_support::ClientFilePlan plan() const override
    {
        testing_support::ClientFilePlan p = couplePlan();
        p.plan = { { "EndIllustrationAge", whole(95) }, { "RetGoal", whole(52000) } };
        // Changes a column that is already in the list; a name that is not there is not added.
        // qstrcmp compares the characters, where == on the names would compare pointers.
        const auto set = [](testing_support::Columns& columns, const char* name, std::int64_t value) {
            for (auto& [column, stored] : columns)
                if (qstrcmp(column, name) == 0)
                    stored = whole(value);
        };
        set(p.client, "BirthYear", 1968);
        set(p.client, "Birthmonth", 1);
        set(p.spouse, "BirthYear", 1971);
        set(p.spouse, "Birthmonth", 1);
        return p;
    }
    void SetUp() override
    {
        // A report options window an earlier test left hidden holds another plan's ages.
        if (frmPrint::exists())
            delete &frmPrint::instance();
        PrintReportsTest::SetUp();
        // The choices saved by an earlier run.
        const INI_SectionPtr printing = app().PlanIni->Section(printing::SectionName);
        // The local variable has the same name as the namespace, but a name before :: is not
        // looked up among variables, so printing::openingFlags still finds the namespace.
        for (const printing::Option* option : printing::openingFlags())
            printing->Attribute(QString::fromLatin1(option->key))->Value = Variant("Y");
        // Comes after the loop, which could otherwise set these two back to "Y".
        printing->Attribute("prtIncludeExpenses")->Value = Variant("N");
        printing->Attribute("prtIncludeDisclaimersAlways")->Value = Variant("N");
        // Puts the choices on disk, where the tests later compare the file byte by byte.
        app().PlanIni->Save();
        // The design and the client name choice are set in App and not in the file; the window is
        // expected to show them from there.
        app().prtPrintClassic = 2;
        app().prtPrintClientName = 1;
    }
    void TearDown() override
    {
        // The runner goes first, so no later dialog can call into a finished test.
        utility::setModalRunner(nullptr);
        if (frmPrint::exists())
            delete &frmPrint::instance();
        // Objects given to deleteLater are freed only when this event is delivered, and no event
        // loop is running here. It is done before the base class takes the application down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrintReportsTest::TearDown();
    }

    QByteArray planIniOnDisk() const
    {
        QFile file(app().PlanIni->File);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The print-details command, with the steps the user takes while the options show.
    void printDetails(const std::function<void(frmPrint&)>& steps)
    {
        // Stands in for the modal loop: it shows the dialog, runs the steps and returns. The cast
        // relies on the options window being the dialog that gets here. The runner holds a
        // reference to steps, so it is removed again before this function returns.
        utility::setModalRunner([&steps](QDialog& dialog) {
            dialog.show();
            steps(static_cast<frmPrint&>(dialog));
        });
        EXPECT_TRUE(PrintCommands::printDetailedReport(&frmPrint::showModal));
        utility::setModalRunner(nullptr);
    }
};

TEST_F(PrintOptionsTest, PrintDetailsShowsTheOptionsAndPrintsTheChosenReport)
{
    // The two ages differ on purpose: the From box must show the client's 58 and not the lowest
    // age, 55.
    ASSERT_EQ(qv::gAge[0], 58);
    ASSERT_EQ(qv::MinAge, 55);
    // A QPointer turns null when its object is deleted, which lets the test see afterwards whether
    // the window still exists.
    QPointer<frmPrint> window;
    printDetails([&](frmPrint& w) {
        window = &w;
        EXPECT_EQ(w.windowTitle(), "Print Settings");
        // The buttons are equally wide with a gap of 10 between them: 204 + 137 = 341, and the
        // next starts at 351.
        EXPECT_EQ(w.cmdCancel()->geometry(), QRect(204, 614, 137, 22));
        EXPECT_EQ(w.cmdPrint()->geometry(), QRect(351, 614, 137, 22));
        EXPECT_TRUE(w.cmdPrint()->isDefault());
        EXPECT_LT(w.cboxIncludeSavingsSolver()->y(), w.cboxIncludeRMDs()->y());
        EXPECT_LT(w.cboxIncludeRMDs()->y(), w.cboxIncludeDisclaimers()->y());
        EXPECT_EQ(w.txtFrom()->text(), "58");
        EXPECT_EQ(w.txtTo()->text(), "95");
        EXPECT_TRUE(w.cboxIncludeCover()->isChecked());
        EXPECT_FALSE(w.cboxIncludeExpenses()->isChecked());
        EXPECT_EQ(w.selectReportDesign()->currentIndex(), 2);
        EXPECT_TRUE(w.cboxPrintClientName()->isChecked());

        // Every shown section cleared: nothing is printed or saved.
        const QByteArray before = planIniOnDisk();
        // Hidden boxes keep their state. isVisible is true for the others only because the runner
        // has already shown the dialog.
        for (const printing::Option* option : printing::sectionBoxes())
            if (w.checkBox(*option)->isVisible())
                w.checkBox(*option)->setChecked(false);
        w.cmdPrint()->click();
        ASSERT_EQ(harness->seams.presenter->shown.size(), 1u);
        EXPECT_EQ(harness->seams.presenter->shown[0].text, "Nothing selected to print!");
        EXPECT_EQ(planIniOnDisk(), before);
        EXPECT_TRUE(w.isVisible());

        w.cboxIncludeIncomeGraph()->setChecked(true);
        // The spaces around the title must be gone in the setting, the file and the snapshot.
        w.txtTitle()->setText(QStringLiteral("  My Plan  "));
        w.cmdPrint()->click();
    });
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(app().prtTitle, "My Plan");

    // Every option written and saved.
    INI_File disk(app().PlanIni->File);
    // A second INI_File loads the file anew, so these checks see what was saved and not the copy
    // in memory.
    ASSERT_TRUE(disk.Load());
    const INI_SectionPtr saved = disk.Section(printing::SectionName);
    for (const printing::Option& option : printing::options())
        EXPECT_TRUE(saved->HasAttribute(QString::fromLatin1(option.key))) << option.key;
    EXPECT_EQ(saved->Attribute("prtTitle")->Value.toString(), "My Plan");
    EXPECT_EQ(saved->Attribute("prtIncludeIncomeGraph")->Value.toString(), "Y");
    // Cleared along with the other sections before the second click, so the "Y" from SetUp has to
    // be overwritten.
    EXPECT_EQ(saved->Attribute("prtIncludeCover")->Value.toString(), "N");
    EXPECT_EQ(saved->Attribute("prtPrintClassic")->Value.toString(), "2");
    EXPECT_EQ(saved->Attribute("prtPrintClientName")->Value.toString(), "Y");

    // A report window with the age range and a detailed report's snapshot.
    const std::vector<winReport*> reports = reportWindows();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->from_age, 58);
    EXPECT_EQ(reports[0]->to_age, 95);
    // The snapshot has taken over the choices made in the window, with the box as 1 and the title
    // trimmed.
    ASSERT_NE(reports[0]->snapshot(), nullptr);
    EXPECT_EQ(reports[0]->snapshot()->kind, ReportKind::DetailedReport);
    EXPECT_EQ(reports[0]->snapshot()->prtIncludeIncomeGraph, 1);
    EXPECT_EQ(reports[0]->snapshot()->prtTitle, "My Plan");
    EXPECT_EQ(reports[0]->snapshot()->ClientFullName, "Ada and Bo Marsh");
    EXPECT_TRUE(waitForDocument(*reports[0]));

    // The next request shows the same window with its entries.
    printDetails([&](frmPrint& w) {
        // Printing only hid the window, so the same object comes back with the title and boxes as
        // they were left.
        EXPECT_EQ(&w, window.data());
        EXPECT_EQ(w.txtTitle()->text(), "My Plan");
        EXPECT_TRUE(w.cboxIncludeIncomeGraph()->isChecked());
        EXPECT_FALSE(w.cboxIncludeCover()->isChecked());
        w.cmdCancel()->click();
    });
    EXPECT_TRUE(harness->seams.reporter->reports.empty());
}

TEST_F(PrintOptionsTest, CancelLeavesPlanIniAsItWas)
{
    const QByteArray before = planIniOnDisk();
    QPointer<frmPrint> window;
    printDetails([&](frmPrint& w) {
        window = &w;
        w.cboxIncludeCover()->setChecked(false);
        w.txtTitle()->setText(QStringLiteral("Dropped"));
        w.cmdCancel()->click();
    });
    EXPECT_EQ(planIniOnDisk(), before);
    EXPECT_TRUE(reportWindows().empty());
    // The window stops being the current instance at once, but the object itself goes only when
    // the deferred deletion is delivered, hence the call before the pointer is checked.
    EXPECT_FALSE(frmPrint::exists());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    printDetails([&](frmPrint& w) {
        // A new window starts from the saved choices, so neither the cleared cover box nor the
        // typed title comes back.
        EXPECT_TRUE(w.cboxIncludeCover()->isChecked());
        EXPECT_NE(w.txtTitle()->text(), "Dropped");
        w.cmdCancel()->click();
    });
}

} // namespace
