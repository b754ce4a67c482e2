#include "data/DataConnect.h"
#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "data/settings/App.h"
#include "data/settings/PrintSettings.h"
#include "data/storm/DBConnection.h"
#include "reports/frmPrint.h"
#include "reports/winReport.h"
#include "support/EnteredFigure.h"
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
        // Left for another control, the field refused shows the age in
        // force, selected, and takes the keyboard back to be corrected.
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
        // Left for the window itself, likewise.
        w.txtTo()->setFocus();
        w.txtTo()->setText(QStringLiteral("99"));
        w.setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(shown().size(), 2u);
        EXPECT_EQ(shown()[1].text, "The TO age must not be greater than 95.");
        EXPECT_EQ(QApplication::focusWidget(), w.txtTo());
        EXPECT_EQ(w.txtTo()->selectedText(), "95");
        shown().clear();

        w.txtTo()->setText(QStringLiteral("70.9"));
        w.txtTitle()->setFocus();
        EXPECT_TRUE(shown().empty());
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

// The age range takes every age the plan's bounds let a plan hold (a client
// of 110, an end of 117): each field takes the age typed, pasted from a
// spreadsheet cell (its line break and spaces dropped) and left, or the first
// characters of a longer paste, which its check then refuses.
TEST_F(PrintWindowTest, TheAgeRangeTakesTheHighestAgesTypedOrPasted)
{
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 117 }));
    qv::gAge[0] = 110;
    qv::gAge[1] = 110;
    qv::MinAge = 110;
    const struct
    {
        bool from;
        bool paste;
        const char* entered;
        const char* shown; // the field's text before it is left
        qint64 taken; // the age in force afterwards
        const char* refused; // the box, or empty
    } cases[] = {
        { false, false, "117", "117", 117, "" },
        { false, true, "117\n", "117", 117, "" },
        { false, true, " 116 ", "116", 116, "" },
        { false, true, "12345", "123", 116, "The TO age must not be greater than 117." },
        { true, false, "116", "116", 116, "" },
        { true, true, "110\r\n", "110", 110, "" },
        { true, true, "\t111", "111", 111, "" },
        { true, true, "12345", "123", 111, "The FROM age must not be greater than the TO age." },
        { true, false, "109", "109", 111, "The FROM age must be greater than 110." },
    };
    show([&](frmPrint& w) {
        EXPECT_EQ(w.txtFrom()->text(), "110");
        EXPECT_EQ(w.txtTo()->text(), "117");
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 <- '%2'").arg(c.from ? "From" : "To", c.entered).toStdString());
            QLineEdit* field = c.from ? w.txtFrom() : w.txtTo();
            shown().clear();
            QTest::mouseClick(field, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), field);
            field->selectAll();
            testing_support::enterFigure(field, QLatin1String(c.entered), c.paste);
            EXPECT_EQ(field->text(), QLatin1String(c.shown));
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_EQ(c.from ? w.From_Age : w.To_Age, c.taken);
            if (*c.refused) {
                ASSERT_EQ(shown().size(), 1u);
                EXPECT_EQ(shown()[0].text, QLatin1String(c.refused));
                EXPECT_EQ(field->text(), QString::number(c.taken));
            } else {
                EXPECT_TRUE(shown().empty()) << shown()[0].text.toStdString();
                EXPECT_EQ(field->text(), QString::number(c.taken));
            }
        }
        w.cmdCancel()->click();
    });
}

// A client of 101 (whose plan ends at 102): From takes 101, and Cancel
// closes the window however its field was left, the age taken or handed
// back. A click on Cancel that leaves a field its check refuses brings the
// field's box as the button is pressed; the box takes the button's release,
// as on the desktop, and the field takes the keyboard back showing the age in
// force, which its check takes: the next click closes the window, asking
// nothing again. A field handed back by Tab, or by Return in the field, lets
// Cancel close at once.
TEST_F(PrintWindowTest, CancelClosesTheWindowWhateverItsFieldDidWithTheAge)
{
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 102 }));
    qv::gAge[0] = 101;
    qv::MinAge = 101;
    const QByteArray before = planIniOnDisk();
    const struct
    {
        const char* way;
        const char* typed;
        int key; // pressed in the field before Cancel, or 0
        bool refusedAtCancel;
    } ways[] = {
        { "101 typed, Cancel", "101", 0, false },
        { "101 typed, Tab, Cancel", "101", Qt::Key_Tab, false },
        { "10 typed, Cancel", "10", 0, true },
        { "10 typed, Tab, Cancel", "10", Qt::Key_Tab, false },
        { "10 typed, Return, Cancel", "10", Qt::Key_Return, false },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        shown().clear();
        show([&](frmPrint& w) {
            EXPECT_EQ(w.txtFrom()->text(), "101");
            EXPECT_EQ(w.txtTo()->text(), "102");
            QTest::mouseClick(w.txtFrom(), Qt::LeftButton);
            w.txtFrom()->selectAll();
            QTest::keyClicks(w.txtFrom(), QLatin1String(way.typed));
            if (way.key)
                QTest::keyClick(w.txtFrom(), Qt::Key(way.key));
            const std::size_t boxes = shown().size();
            if (way.refusedAtCancel) {
                QTest::mousePress(w.cmdCancel(), Qt::LeftButton);
                ASSERT_EQ(shown().size(), boxes + 1);
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(QApplication::focusWidget(), w.txtFrom());
                EXPECT_EQ(w.txtFrom()->text(), "101");
            }
            QTest::mouseClick(w.cmdCancel(), Qt::LeftButton);
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_FALSE(frmPrint::exists());
        const bool refused = QByteArray(way.typed) == "10";
        ASSERT_EQ(shown().size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(shown()[0].text, "The FROM age must be greater than 101.");
        }
        EXPECT_TRUE(reportWindows().empty());
        EXPECT_EQ(planIniOnDisk(), before);
    }
}

// The window Print hid comes back with the user's age range while the plan's
// ages hold it; a plan whose ages no longer do (another client's, an end
// brought down) gives the window its own range, as a new window takes it,
// so that no range in force is one the fields' checks refuse.
TEST_F(PrintWindowTest, TheAgeRangeShownAgainIsTheUsersWhileThePlanHoldsIt)
{
    const auto print = [&](const char* from, const char* to) {
        show([&](frmPrint& w) {
            w.txtFrom()->setText(QLatin1String(from));
            w.txtFrom()->setFocus();
            w.txtTo()->setText(QLatin1String(to));
            w.txtTo()->setFocus();
            w.txtTitle()->setFocus();
            w.cmdPrint()->click();
        });
    };
    const auto shownAgain = [&](const QString& from, const QString& to, qint64 fromAge, qint64 toAge) {
        show([&](frmPrint& w) {
            EXPECT_EQ(w.txtFrom()->text(), from);
            EXPECT_EQ(w.txtTo()->text(), to);
            EXPECT_EQ(w.From_Age, fromAge);
            EXPECT_EQ(w.To_Age, toAge);
            w.hide();
        });
    };
    print("60", "90.5");
    ASSERT_TRUE(shown().empty());
    shownAgain(QStringLiteral("60"), QStringLiteral("90.5"), 60, 90);
    // The end raised, or a spouse younger: the range still holds.
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 100 }));
    qv::MinAge = 50;
    shownAgain(QStringLiteral("60"), QStringLiteral("90.5"), 60, 90);
    // The end brought below the To age: the plan's range.
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 85 }));
    shownAgain(QStringLiteral("58"), QStringLiteral("85"), 58, 85);
    // Another client's plan, a client of 101 ending at 102.
    qv::gPlan->SetColumn(QStringLiteral("EndIllustrationAge"), Variant(std::int64_t { 102 }));
    qv::gAge[0] = 101;
    qv::MinAge = 101;
    shownAgain(QStringLiteral("101"), QStringLiteral("102"), 101, 102);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(reportWindows().size(), 1u);
}

} // namespace
