#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "data/settings/App.h"
#include "data/settings/PrintSettings.h"
#include "data/storm/DBConnection.h"
#include "reports/frmPrint.h"
#include "reports/winReport.h"
#include "support/Fakes.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/layout/DesignFonts.h"
#include "ui/common/utility/ModalRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace qv = qvGlobalFunctions;
using platform::Icon;

// Every option of section "Printing" on, a chosen design and both titles.
const QString kAllOn = QStringLiteral(
    "[Printing]\n"
    "prtIncludeCover = Y\nprtIncludeAssumptions = Y\nprtIncludeClientNotes = Y\nprtIncludeDisclaimers = Y\n"
    "prtIncludeExpenses = Y\nprtIncludeLiabilities = Y\nprtIncludeNetWorth = Y\nprtIncludeIncomeGraph = Y\n"
    "prtIncludeInfusions = Y\nprtIncludeInvestments = Y\nprtIncludeLifeNeeds = Y\nprtIncludePageNumbers = Y\n"
    "prtPrintClassicDidSet = 1\nprtPrintClassic = 1\nprtPrintClientName = N\nprtIncludeRMDs = Y\n"
    "prtIncludeSavingsGraph = Y\nprtIncludeSavingsSolver = Y\nprtIncludeSpreadsheet = Y\n"
    "prtDisableDisclaimersEdit = N\nprtIncludeDisclaimersAlways = N\n"
    "prtTitle = Retirement Plan\nprtTitleLifeNeeds = Cover Needs\n");

// The window's position of a control, in window coordinates.
QRect placeOf(QWidget* control, QWidget* window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

class PrintWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApp();
        qv::resetGlobals();
        ui::layout::installFontSubstitutions();
        const QDir folder(seams.folders->documents());
        folder.mkpath(QStringLiteral("."));
        ASSERT_TRUE(data::connectDefaultTo(folder.absoluteFilePath(QStringLiteral("print.kx8"))));
        data::installPlanRecordFactory();
        qv::gPlan = Storm::DBObject::New<Plan>();
        qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 95 }));
        qv::gAge[0] = 58;
        qv::gAge[1] = 55;
        qv::MinAge = 55;
        iniPath = folder.absoluteFilePath(QStringLiteral("Plan.ini"));
        loadPlanIni(kAllOn);
    }
    void TearDown() override
    {
        utility::setModalRunner(nullptr);
        if (frmPrint::exists())
            delete &frmPrint::instance();
        for (winReport* report : reportWindows())
            delete report;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qv::resetGlobals();
        Storm::DBConnection::Default.reset();
        resetApp();
    }

    // Writes "Plan.ini", loads it and reads it as start-up does.
    void loadPlanIni(const QString& text)
    {
        QFile file(iniPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        app().PlanIni = std::make_shared<INI_File>(iniPath);
        ASSERT_TRUE(app().PlanIni->Load());
        printing::readAtStartup(app());
    }
    QByteArray planIniOnDisk() const
    {
        QFile file(iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString stored(const char* key) const
    {
        return app().PlanIni->Section(printing::SectionName)->Attribute(QString::fromLatin1(key))->Value.toString();
    }

    // Shows the window as its callers do; the steps act while it is shown,
    // as the user would, and end the showing (Print or Cancel) or leave it
    // to the test.
    void show(const std::function<void(frmPrint&)>& steps)
    {
        utility::setModalRunner([&steps](QDialog& dialog) {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            steps(static_cast<frmPrint&>(dialog));
        });
        frmPrint::showModal();
        utility::setModalRunner(nullptr);
    }

    static std::vector<winReport*> reportWindows()
    {
        std::vector<winReport*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* report = qobject_cast<winReport*>(widget))
                windows.push_back(report);
        return windows;
    }
    std::vector<testing_support::ScriptedPresenter::Shown>& shown() { return seams.presenter->shown; }

    testing_support::SeamGuard seams;
    QString iniPath;
};

TEST_F(PrintWindowTest, LayoutOnceOpen)
{
    frmPrint& w = frmPrint::instance();
    EXPECT_EQ(w.windowTitle(), "Print Settings");
    EXPECT_EQ(w.size(), QSize(502, 659));
    EXPECT_EQ(w.cmdCancel()->geometry(), QRect(204, 614, 137, 22));
    EXPECT_EQ(w.cmdPrint()->geometry(), QRect(351, 614, 137, 22));
    EXPECT_TRUE(w.cmdPrint()->isDefault());
    EXPECT_EQ(w.LeftBtnLeft, 204);
    EXPECT_EQ(w.RightBtnLeft, 351);
    // Opening either button again leaves both where they are.
    w.cmdCancel_Open();
    w.cmdPrint_Open();
    EXPECT_EQ(w.cmdCancel()->geometry(), QRect(204, 614, 137, 22));
    EXPECT_EQ(w.cmdPrint()->geometry(), QRect(351, 614, 137, 22));

    // The three boxes reordered: savings solver, RMDs, disclaimers from the top.
    EXPECT_EQ(placeOf(w.cboxIncludeSavingsSolver(), &w).top(), 510);
    EXPECT_EQ(placeOf(w.cboxIncludeRMDs(), &w).top(), 534);
    EXPECT_EQ(placeOf(w.cboxIncludeDisclaimers(), &w).top(), 558);
    EXPECT_EQ(w.tmpCboxDisclaimers_top, 285.0); // in the group box, which starts at 225
    EXPECT_EQ(w.tmpCboxSavingsSolver_top, 309.0);
    EXPECT_EQ(placeOf(w.txtTo(), &w), QRect(394, 103, 38, 21));

    const std::pair<qint64, const char*> labels[] = { { 1, "Select pages you want to include below:" },
        { 2, "Select Report Design:" },
        { 3, "(40 character limit)" },
        { 4, "Set Spreadsheet Age Range to Print:" } };
    for (const auto& [index, text] : labels)
        EXPECT_EQ(w.Label7(index)->text(), QString::fromLatin1(text));
    EXPECT_EQ(w.fraStyleSettings()->Caption, "Pages to Print");
    EXPECT_EQ(w.fraAgeSettings()->HeaderColour, QColor(0x00, 0x66, 0x00));
    EXPECT_EQ(w.fraReportTitle()->TextColour, QColor(Qt::white));
    EXPECT_EQ(w.selectReportDesign()->count(), 3);
    EXPECT_EQ(w.selectReportDesign()->itemText(2), "Green - Images - Multi-Ethnic");
    EXPECT_TRUE(w.cboxIncludeSavingsSolver()->isHidden());
    EXPECT_FALSE(w.cboxIncludeSavingsSolver()->isEnabled());
    EXPECT_TRUE(w.cboxIncludeSavingsSolver()->isChecked());
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xF3, 0xF3, 0xF3));

    // The accessor gives the same window while it exists.
    EXPECT_EQ(&frmPrint::instance(), &w);
}

TEST_F(PrintWindowTest, TypingLimitsBindTypingOnly)
{
    const QString longTitle = QStringLiteral("A title of forty-five characters, all stored!");
    ASSERT_EQ(longTitle.size(), 45);
    app().prtTitle = longTitle;
    show([&](frmPrint& w) {
        // A longer stored title shows whole; typing cannot make it longer.
        EXPECT_EQ(w.txtTitle()->text(), longTitle);
        w.txtTitle()->setFocus();
        w.txtTitle()->end(false);
        QTest::keyClicks(w.txtTitle(), QStringLiteral("xyz"));
        EXPECT_EQ(w.txtTitle()->text(), longTitle) << w.txtTitle()->text().toStdString();
        QTest::keyClick(w.txtTitle(), Qt::Key_Backspace);
        EXPECT_EQ(w.txtTitle()->text(), longTitle.chopped(1));
        w.txtTitle()->setText(QString(38, QLatin1Char('t')));
        QTest::keyClicks(w.txtTitle(), QStringLiteral("uvw"));
        EXPECT_EQ(w.txtTitle()->text(), QString(38, QLatin1Char('t')) + QStringLiteral("uv"));

        w.txtFrom()->setFocus();
        w.txtFrom()->selectAll();
        QTest::keyClicks(w.txtFrom(), QStringLiteral("6012"));
        EXPECT_EQ(w.txtFrom()->text(), "601");
        w.txtFrom()->setText(QStringLiteral("60"));
        w.txtTo()->setFocus();
        w.txtTo()->selectAll();
        QTest::keyClicks(w.txtTo(), QStringLiteral("9012"));
        EXPECT_EQ(w.txtTo()->text(), "901");
        w.txtTo()->setText(QStringLiteral("90"));

        w.txtTitle()->setText(longTitle);
        w.cmdPrint()->click();
    });
    // A stored title longer than the limit is printed and saved whole.
    EXPECT_EQ(app().prtTitle, longTitle);
    EXPECT_EQ(stored("prtTitle"), longTitle);
}

TEST_F(PrintWindowTest, OpeningLoadsTheStoredChoices)
{
    const QString noSection = QStringLiteral("[401zUvuv]\nMaxReturn = 12\n");
    QString always = kAllOn;
    always.replace("prtIncludeDisclaimersAlways = N", "prtIncludeDisclaimersAlways = Y");
    always.replace("prtIncludeDisclaimers = Y", "prtIncludeDisclaimers = N");
    QString lifeOff = kAllOn;
    lifeOff.replace("prtIncludeLifeNeeds = Y", "prtIncludeLifeNeeds = N");
    const struct
    {
        const char* name;
        QString planIni;
        qint64 lifeNeeds;
        bool cover, clientNotes, rmds, disclaimers, disclaimersEnabled;
        const char* title;
        bool lifeShown, lifeTicked;
    } cases[] = {
        { "no section", noSection, 0, false, false, false, false, true, "Retirement Income Report", false, true },
        { "disclaimers always", always, 0, true, true, true, true, false, "Retirement Plan", false, true },
        { "ordinary mode", kAllOn, 0, true, true, true, true, true, "Retirement Plan", false, true },
        { "life-insurance mode", lifeOff, 1, true, true, true, true, true, "Cover Needs", true, false },
        { "life-insurance mode, box on", kAllOn, 1, true, true, true, true, true, "Cover Needs", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadPlanIni(c.planIni);
        app().prtPrintClientName = 1; // not read again by the opening
        app().prtPrintClassic = 0;
        app().prtIncludeCover = 5; // as an earlier, cancelled window may leave it
        app().prtLifeNeeds = c.lifeNeeds;
        frmPrint& w = frmPrint::instance();
        EXPECT_EQ(w.cboxIncludeCover()->isChecked(), c.cover);
        EXPECT_EQ(app().prtIncludeCover, c.cover ? 1 : 0);
        EXPECT_EQ(w.cboxIncludeSpreadsheet()->isChecked(), c.cover);
        EXPECT_EQ(w.cboxIncludeClientNotes()->isChecked(), c.clientNotes);
        EXPECT_EQ(w.cboxIncludeRMDs()->isChecked(), c.rmds);
        EXPECT_TRUE(w.cboxIncludeRMDs()->isVisibleTo(&w));
        EXPECT_EQ(w.cboxIncludeDisclaimers()->isChecked(), c.disclaimers);
        EXPECT_EQ(w.cboxIncludeDisclaimers()->isEnabled(), c.disclaimersEnabled);
        // A box ticked by the opening tells the application at once, disabled or not.
        EXPECT_EQ(app().prtIncludeDisclaimers, c.disclaimers ? 1 : 0);
        EXPECT_EQ(w.txtTitle()->text(), QString::fromLatin1(c.title));
        EXPECT_EQ(w.cboxIncludeLifeNeeds()->isVisibleTo(&w), c.lifeShown);
        EXPECT_EQ(w.cboxIncludeLifeNeeds()->isEnabled(), c.lifeShown);
        EXPECT_EQ(w.cboxIncludeLifeNeeds()->isChecked(), c.lifeTicked);
        EXPECT_TRUE(w.cboxPrintClientName()->isChecked());
        EXPECT_EQ(w.selectReportDesign()->currentIndex(), 0);
        EXPECT_EQ(w.From_Age, 58);
        EXPECT_EQ(w.To_Age, 95);
        EXPECT_EQ(w.txtFrom()->text(), "58");
        EXPECT_EQ(w.txtTo()->text(), "95");
        EXPECT_EQ(w.txtFrom()->selectedText(), "58");
        delete &w;
    }
}

TEST_F(PrintWindowTest, BoxesAndDesignTellTheApplicationAtOnce)
{
    QString notesOff = kAllOn;
    notesOff.replace("prtIncludeClientNotes = Y", "prtIncludeClientNotes = N");
    loadPlanIni(notesOff);
    frmPrint& w = frmPrint::instance();
    std::vector<qint64> seen;
    for (int click = 0; click < 2; ++click) {
        w.cboxIncludeClientNotes()->click();
        seen.push_back(app().prtIncludeClientNotes);
    }
    EXPECT_EQ(seen, (std::vector<qint64> { 1, 0 }));

    // A stored 1 is not toggled: the box's state is written.
    app().prtIncludeNetWorth = 1;
    w.cboxIncludeNetWorth()->setChecked(false);
    EXPECT_EQ(app().prtIncludeNetWorth, 0);

    for (const int item : { 0, 2, 1 }) {
        w.selectReportDesign()->setCurrentIndex(item);
        EXPECT_EQ(app().prtPrintClassic, item);
    }
    // The hidden life-insurance box passes its value on as well.
    w.cboxIncludeLifeNeeds()->setChecked(false);
    EXPECT_EQ(app().prtIncludeLifeNeeds, 0);
}

TEST_F(PrintWindowTest, StoredDesignWithoutAnItemShowsAndStoresTheThird)
{
    for (const qint64 design : { 3, 9 }) {
        app().prtPrintClassic = design;
        frmPrint& w = frmPrint::instance();
        EXPECT_EQ(w.selectReportDesign()->currentIndex(), 2) << design;
        EXPECT_EQ(app().prtPrintClassic, 2) << design;
        delete &w;
    }
}

TEST_F(PrintWindowTest, CancelWritesNothingAndTheNextRequestBuildsANewWindow)
{
    const QByteArray before = planIniOnDisk();
    QPointer<frmPrint> first;
    app().prtLifeNeeds = 1;
    show([&](frmPrint& w) {
        first = &w;
        w.cboxIncludeCover()->click();
        w.selectReportDesign()->setCurrentIndex(0);
        w.cboxPrintClientName()->click();
        w.txtTitle()->setText(QStringLiteral("Not kept"));
        w.cmdCancel()->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(app().prtLifeNeeds, 0);
    EXPECT_FALSE(frmPrint::exists());
    EXPECT_EQ(planIniOnDisk(), before);
    EXPECT_EQ(app().prtTitleLifeNeeds, "Cover Needs");
    EXPECT_TRUE(reportWindows().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // A new window: sections as saved, design and client name as last chosen.
    frmPrint& w = frmPrint::instance();
    EXPECT_TRUE(w.cboxIncludeCover()->isChecked());
    EXPECT_EQ(w.selectReportDesign()->currentIndex(), 0);
    EXPECT_TRUE(w.cboxPrintClientName()->isChecked());
    EXPECT_EQ(w.txtTitle()->text(), "Retirement Plan");

    // The close box acts as Cancel.
    app().prtLifeNeeds = 1;
    show([](frmPrint& window) { window.close(); });
    EXPECT_EQ(app().prtLifeNeeds, 0);
    EXPECT_FALSE(frmPrint::exists());
    EXPECT_EQ(planIniOnDisk(), before);
}

TEST_F(PrintWindowTest, EscapePressesNothing)
{
    show([](frmPrint& w) {
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        w.cmdCancel()->click();
    });
}

TEST_F(PrintWindowTest, NothingSelectedCountsOnlyTheBoxesShown)
{
    const QByteArray before = planIniOnDisk();
    app().prtLifeNeeds = 2;
    show([&](frmPrint& w) {
        // Every section box shown is cleared; page numbers and client name stay ticked.
        for (const printing::Option* option : printing::sectionBoxes()) {
            QCheckBox* box = w.checkBox(*option);
            if (box->isVisibleTo(&w) && box->isChecked())
                box->click();
        }
        w.cboxPrintClientName()->setChecked(true);
        ASSERT_TRUE(w.cboxIncludeSavingsSolver()->isChecked()); // hidden, ticked from creation
        EXPECT_FALSE(w.VerifyCheckBoxesValid());
        w.cmdPrint()->click();
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].kind, "alert");
        EXPECT_EQ(shown()[0].text, "Nothing selected to print!");
        EXPECT_TRUE(w.isVisible());
        w.cboxIncludeCover()->click();
        EXPECT_TRUE(w.VerifyCheckBoxesValid());
        w.cmdCancel()->click();
    });
    EXPECT_EQ(planIniOnDisk(), before);
    EXPECT_TRUE(reportWindows().empty());
}

TEST_F(PrintWindowTest, PrintStoresSavesHidesAndOpensTheReport)
{
    QPointer<frmPrint> first;
    show([&](frmPrint& w) {
        first = &w;
        w.txtTitle()->setText(QStringLiteral("  My Plan  "));
        w.cboxIncludeExpenses()->click();
        w.selectReportDesign()->setCurrentIndex(2);
        w.txtFrom()->setFocus();
        w.txtFrom()->setText(QStringLiteral("60"));
        w.txtTitle()->setFocus(); // leaving the field takes the age
        w.cmdPrint()->click();
    });
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(frmPrint::exists());
    EXPECT_EQ(app().prtTitle, "My Plan");
    EXPECT_EQ(app().prtTitleLifeNeeds, "Cover Needs");

    // Plan.ini on disk holds the choices.
    INI_File disk(iniPath);
    ASSERT_TRUE(disk.Load());
    const INI_SectionPtr printing = disk.Section(printing::SectionName);
    EXPECT_EQ(printing->Attribute("prtTitle")->Value.toString(), "My Plan");
    EXPECT_EQ(printing->Attribute("prtIncludeExpenses")->Value.toString(), "N");
    EXPECT_EQ(printing->Attribute("prtIncludeCover")->Value.toString(), "Y");
    EXPECT_EQ(printing->Attribute("prtPrintClassic")->Value.toString(), "2");
    EXPECT_EQ(printing->Attribute("prtPrintClientName")->Value.toString(), "N");
    EXPECT_EQ(printing->Attribute("prtIncludeSavingsSolver")->Value.toString(), "Y");

    const std::vector<winReport*> reports = reportWindows();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->from_age, 60);
    EXPECT_EQ(reports[0]->to_age, 95);
    const ReportSnapshot* snapshot = reports[0]->snapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->kind, ReportKind::DetailedReport);
    EXPECT_EQ(snapshot->from_age, 60);
    EXPECT_EQ(snapshot->prtTitle, "My Plan");
    EXPECT_EQ(snapshot->prtIncludeExpenses, 0);
    EXPECT_EQ(snapshot->prtIncludeCover, 1);
    EXPECT_EQ(snapshot->prtPrintClassic, 2);
    EXPECT_EQ(snapshot->prtLifeNeeds, 0);

    // The next request shows the same window with the user's entries.
    show([&](frmPrint& w) {
        EXPECT_EQ(&w, first.data());
        EXPECT_EQ(w.txtFrom()->text(), "60");
        EXPECT_EQ(w.From_Age, 60);
        EXPECT_EQ(w.txtTitle()->text(), "My Plan");
        EXPECT_FALSE(w.cboxIncludeExpenses()->isChecked());
        w.cmdPrint()->click();
    });
    EXPECT_EQ(reportWindows().size(), 2u);
}

TEST_F(PrintWindowTest, LifeInsuranceReportKeepsItsModeInTheSnapshot)
{
    const QString ordinary = app().prtTitle;
    // As the life-insurance tool does: the mode on before the showing, off after it.
    app().prtLifeNeeds = 1;
    show([](frmPrint& w) {
        EXPECT_TRUE(w.cboxIncludeLifeNeeds()->isVisible());
        w.txtTitle()->setText(QStringLiteral(" Life Cover "));
        w.cmdPrint()->click();
        EXPECT_EQ(app().prtLifeNeeds, 0);
    });
    app().prtLifeNeeds = 0;
    EXPECT_EQ(app().prtTitleLifeNeeds, "Life Cover");
    EXPECT_EQ(app().prtTitle, ordinary);
    EXPECT_EQ(stored("prtTitleLifeNeeds"), "Life Cover");
    EXPECT_EQ(stored("prtTitle"), ordinary);

    const std::vector<winReport*> reports = reportWindows();
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_NE(reports[0]->snapshot(), nullptr);
    EXPECT_EQ(reports[0]->snapshot()->prtLifeNeeds, 1);
    EXPECT_EQ(reports[0]->snapshot()->prtTitleLifeNeeds, "Life Cover");

    // Shown again from the menu: the ordinary title, the life box hidden with its tick.
    show([&](frmPrint& w) {
        EXPECT_EQ(w.txtTitle()->text(), ordinary);
        EXPECT_FALSE(w.cboxIncludeLifeNeeds()->isVisible());
        EXPECT_FALSE(w.cboxIncludeLifeNeeds()->isEnabled());
        EXPECT_TRUE(w.cboxIncludeLifeNeeds()->isChecked());
        w.cmdCancel()->click();
    });
}

TEST_F(PrintWindowTest, AgeFieldsCheckedWhenLeft)
{
    show([&](frmPrint& w) {
        w.txtTo()->setFocus();
        w.txtTo()->setText(QStringLiteral("99"));
        w.txtFrom()->setFocus();
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].title, "Acceptable Ages");
        EXPECT_EQ(shown()[0].text, "The TO age must not be greater than 95.");
        EXPECT_EQ(shown()[0].icon, Icon::Note);
        EXPECT_EQ(shown()[0].buttons, (QList<platform::Answer> { platform::Answer::Ok }));
        EXPECT_EQ(QApplication::focusWidget(), w.txtTo());
        EXPECT_EQ(w.txtTo()->text(), "95");
        EXPECT_EQ(w.txtTo()->selectedText(), "95");
        EXPECT_EQ(w.To_Age, 95);

        w.txtTo()->setText(QStringLiteral("70.9"));
        w.txtTitle()->setFocus();
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_EQ(w.To_Age, 70);
        EXPECT_EQ(w.txtTo()->text(), "70.9");
        w.cmdCancel()->click();
    });
}

// Return presses Print while an age field is being edited: the field is
// checked first, so the report never takes a range the field does not show.
TEST_F(PrintWindowTest, ReturnInAnAgeFieldChecksItBeforePrinting)
{
    show([&](frmPrint& w) {
        w.txtTo()->setFocus();
        w.txtTo()->selectAll();
        QTest::keyClicks(w.txtTo(), QStringLiteral("99"));
        QTest::keyClick(w.txtTo(), Qt::Key_Return);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, "The TO age must not be greater than 95.");
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(reportWindows().empty());
        EXPECT_EQ(w.txtTo()->text(), "95");

        w.txtTo()->selectAll();
        QTest::keyClicks(w.txtTo(), QStringLiteral("70"));
        QTest::keyClick(w.txtTo(), Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    const std::vector<winReport*> reports = reportWindows();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->to_age, 70);
}

// A presenter whose message takes the focus from the field, as a box shown
// over the window may.
class FocusTakingPresenter : public testing_support::ScriptedPresenter
{
public:
    std::function<void()> whileShown;
    using ScriptedPresenter::ask;
    platform::Answer ask(const platform::Question& question) override
    {
        const platform::Answer answer = ScriptedPresenter::ask(question);
        if (whileShown)
            whileShown();
        return answer;
    }
};

TEST_F(PrintWindowTest, AMessageAndTheFocusComingBackRunNoSecondCheck)
{
    auto presenter = std::make_shared<FocusTakingPresenter>();
    platform::setPresenter(presenter);
    show([&](frmPrint& w) {
        presenter->whileShown = [&w] { w.cmdCancel()->setFocus(Qt::OtherFocusReason); };
        w.txtTo()->setFocus();
        w.txtTo()->setText(QStringLiteral("20"));
        QTest::keyClick(w.txtTo(), Qt::Key_Return);
        ASSERT_EQ(presenter->shown.size(), 1u);
        EXPECT_EQ(presenter->shown[0].text, "The TO age must be greater than the FROM age.");
        EXPECT_EQ(QApplication::focusWidget(), w.txtTo());
        EXPECT_EQ(w.txtTo()->text(), "95");
        presenter->whileShown = nullptr;
        w.cmdCancel()->click();
    });
    platform::setPresenter(seams.presenter);
}

// The typed title survives the window coming back to the front; only a new
// showing brings back the stored one.
TEST_F(PrintWindowTest, ComingBackToTheFrontKeepsTheTypedTitle)
{
    show([](frmPrint& w) {
        w.txtTitle()->setText(QStringLiteral("Typed, not printed"));
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&w, &deactivate);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activate);
        EXPECT_EQ(w.txtTitle()->text(), "Typed, not printed");
        w.hide();
    });
    show([](frmPrint& w) {
        EXPECT_EQ(w.txtTitle()->text(), "Retirement Plan");
        w.cmdCancel()->click();
    });
}

} // namespace
