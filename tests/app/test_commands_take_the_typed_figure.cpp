// A figure typed into a field of the main window and not yet left (no Tab,
// no click elsewhere) is part of the plan every command works on, whatever
// starts the command: its key, its menu item or a button. The field stores
// the figure first; a figure the field refuses gets the field's own answer
// (its message box) before anything else, and the command does not run.
// The windows and boxes are the program's real ones, typed into and
// answered as a person does.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "app/AppCommands.h"
#include "app/PrintCommands.h"
#include "reports/frmPrint.h"
#include "support/WaitFor.h"
#include "ui/common/CustomButton.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/utility/DialogKeys.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <sqlite3.h>

using namespace print_testing;
using testing_support::ModalUser;
using testing_support::RealQuestions;

namespace {

const QString kAgeAnswer = QStringLiteral("Age cannot be greater than Retirement Age.");
const QString kMaxAgeAnswer = QStringLiteral("Sorry the max age is capped at the age of the oldest living person");

// How a command is started.
enum class Start
{
    Key,
    Menu,
    Button,
};

// A command and the way a person starts it: the key its menu shows, its menu
// item, or a button of the main window.
struct CommandCase
{
    const char* command;
    Start start;
    const char* item; // the menu item, or the button's name
    QKeyCombination keys = {};
};

QString nameOf(const CommandCase& c)
{
    const char* how = c.start == Start::Key ? "key" : c.start == Start::Menu ? "menu" : "button";
    return QStringLiteral("%1 (%2)").arg(QLatin1String(c.command), QLatin1String(how));
}

const CommandCase kCommands[] = {
    { "Export Spreadsheet", Start::Key, "mnuExportToExcel", Qt::ControlModifier | Qt::Key_E },
    { "Export Spreadsheet", Start::Menu, "mnuExportToExcel" },
    { "Print Detailed Report", Start::Key, "menPrintDetails", Qt::ControlModifier | Qt::Key_P },
    { "Print Detailed Report", Start::Menu, "menPrintDetails" },
    { "Print Current Window", Start::Key, "mnuPrintCurrentWindow", Qt::ControlModifier | Qt::Key_T },
    { "Print Savings Graph", Start::Key, "mnuPrintSavingsGraph", Qt::ControlModifier | Qt::Key_G },
    { "Print Income Graph", Start::Key, "mnuPrintIncomeGraph", Qt::ControlModifier | Qt::Key_I },
    { "Added Savings Solver", Start::Key, "mnuToolSavingSolver", Qt::ControlModifier | Qt::Key_M },
    { "Added Savings Solver", Start::Menu, "mnuToolSavingSolver" },
    { "Life Insurance Needs", Start::Key, "mnuToolLifeNeeds", Qt::ControlModifier | Qt::Key_L },
    { "Paycheck Tax Savings", Start::Menu, "mnuToolPaycheckTaxSavings" },
    { "Saving for a Future Goal", Start::Menu, "mnuToolGoalSavings" },
    { "Default Data Folder", Start::Menu, "SettingsFileOpenSaveLocation" },
    { "Social Security", Start::Menu, "menSSN" },
    { "Pension", Start::Menu, "menPension" },
    { "Taxes", Start::Menu, "menTaxes" },
    { "Customize Contact Info", Start::Menu, "menDodu" },
    { "Customize Disclaimers", Start::Menu, "menComply" },
    { "Save Client", Start::Key, "FileSave", Qt::ControlModifier | Qt::Key_S },
    { "Investments", Start::Button, "cmdInvest" },
    { "Special Expenses", Start::Button, "cmdExpenses" },
};

class TypedFigureTest : public PrintReportsTest
{
protected:
    void SetUp() override
    {
        PrintReportsTest::SetUp();
        platform::setPresenter(dialogs);
        utility::DialogKeys::install();
        AppCommands::Windows windows;
        windows.standardGrid = [this]() -> const ExportGrid* {
            record("Export Spreadsheet");
            return AppCommands::mainWindowStandardGrid();
        };
        windows.printDetails = [this] { return record("Print Detailed Report"); };
        windows.printCurrentWindow = [this] { return record("Print Current Window"); };
        windows.printSavingsGraph = [this] { return record("Print Savings Graph"); };
        windows.printIncomeGraph = [this] { return record("Print Income Graph"); };
        windows.frmToolShortfallFix = [this] { record("Added Savings Solver"); };
        windows.frmToolLifeNeeds = [this] { record("Life Insurance Needs"); };
        windows.frmToolPaycheckTaxSavings = [this] { record("Paycheck Tax Savings"); };
        windows.frmToolGoalSavings = [this] { record("Saving for a Future Goal"); };
        windows.frmPrefs = [this] { record("Default Data Folder"); };
        windows.frmSSN = [this] { record("Social Security"); };
        windows.frmPension = [this] { record("Pension"); };
        windows.frmTaxes = [this] { record("Taxes"); };
        windows.frmCustom = [this] { record("Customize Contact Info"); };
        windows.frmComply = [this] { record("Customize Disclaimers"); };
        commands = std::make_unique<AppCommands>(windows);
        commands->_ApplicationAddMenuHandlers(menu::applicationMenuRouter());
        // The windows the main window opens itself.
        for (const auto& [window, command] : { std::pair { "frmAsset2", "Investments" },
                 std::pair { "frmExpenses", "Special Expenses" },
                 std::pair { "frmSSN", "Social Security" },
                 std::pair { "frmPension", "Pension" },
                 std::pair { "frmTaxes", "Taxes" } })
            utility::WindowFactories::add(QLatin1String(window), [this, command = command] {
                record(command);
                return std::make_unique<QWidget>();
            });
        mainWindow()->show();
        QApplication::setActiveWindow(mainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow()));
    }
    void TearDown() override
    {
        utility::DialogKeys::uninstall();
        menu::applicationMenuRouter().clearApplication();
        commands.reset();
        platform::setPresenter(harness->seams.presenter);
        if (frmPrint::exists())
            delete &frmPrint::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrintReportsTest::TearDown();
    }

    // A command ran: what the plan held for the client's Annual Job Income then.
    bool record(const char* command)
    {
        ran.push_back({ QString::fromLatin1(command), qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble() });
        return true;
    }

    // The field clicked and the figure typed, without Tab.
    void typeInto(EntryField* field, const QString& figure)
    {
        QApplication::setActiveWindow(mainWindow());
        // A field that holds the keyboard already has its text selected to be typed over.
        if (field->isFocusedField())
            field->selectAll();
        else
            QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->isFocusedField()) << field->objectName().toStdString();
        QTest::keyClicks(field, figure);
        ASSERT_EQ(field->text(), figure);
    }

    // Starts the command as a person does.
    void start(const CommandCase& c)
    {
        switch (c.start) {
        case Start::Key:
            QTest::keyClick(QApplication::focusWidget(), c.keys.key(), c.keys.keyboardModifiers());
            break;
        case Start::Menu: {
            menu::MenuBarView* view = menu::viewOf(mainWindow()->findChild<QMenuBar*>());
            ASSERT_NE(view, nullptr);
            view->refresh();
            QAction* action = view->actionFor(view->model()->find(QLatin1String(c.item)).get());
            ASSERT_NE(action, nullptr) << c.item;
            ASSERT_TRUE(action->isEnabled()) << c.item;
            action->trigger();
            break;
        }
        case Start::Button: {
            auto* button = mainWindow()->findChild<CustomButton*>(QLatin1String(c.item));
            ASSERT_NE(button, nullptr) << c.item;
            ASSERT_TRUE(button->isEnabled()) << c.item;
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
            break;
        }
        }
        testing_support::settle();
    }

    // A column of the client's row in the client file on disk.
    double stored(const char* column) const
    {
        sqlite3* db = nullptr;
        double value = -1;
        if (sqlite3_open_v2(QFile::encodeName(clientFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            value = Storm::queryScalar(
                db, QStringLiteral("SELECT %1 FROM Client ORDER BY ID LIMIT 1").arg(QLatin1String(column)))
                        .toDouble();
        sqlite3_close(db);
        return value;
    }

    // The runs of a command: the figure the plan held each time; a save, the
    // figure it wrote.
    std::vector<double> runsOf(const char* command) const
    {
        if (qstrcmp(command, "Save Client") == 0)
            return stored("JobIncome") == savedBefore ? std::vector<double> {}
                                                      : std::vector<double> { stored("JobIncome") };
        std::vector<double> figures;
        for (const auto& [name, figure] : ran)
            if (name == QLatin1String(command))
                figures.push_back(figure);
        return figures;
    }

    std::shared_ptr<RealQuestions> dialogs = std::make_shared<RealQuestions>();
    std::unique_ptr<AppCommands> commands;
    std::vector<std::pair<QString, double>> ran;
    double savedBefore = -1;
};

// Each command, however started, works on the figure typed a moment before.
TEST_F(TypedFigureTest, EveryCommandWorksOnTheFigureStillBeingTyped)
{
    EntryField* income = mainWindow()->txtJobIncome();
    // No box or window is to come up and wait; one that does is sent away.
    ModalUser<QWidget> unexpected([](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    int n = 0;
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(nameOf(c).toStdString());
        const double figure = 61234 + n++;
        // The export asks where to write; the test answers with a file of the test's folder.
        dialogs->setNextPath(
            QDir(harness->seams.folders->documents()).absoluteFilePath(QStringLiteral("export%1.xls").arg(n)));
        ran.clear();
        savedBefore = stored("JobIncome");
        typeInto(income, QString::number(figure));
        start(c);
        ASSERT_EQ(runsOf(c.command), std::vector<double> { figure });
        EXPECT_EQ(qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble(), figure);
        EXPECT_TRUE(unexpected.seen.isEmpty()) << unexpected.seen.join('|').toStdString();
        if (c.start != Start::Button) {
            // The keys typed next still go into the field.
            EXPECT_EQ(QApplication::focusWidget(), income);
        }
    }
}

// The exported spreadsheet is the one of the plan with the figure entered.
TEST_F(TypedFigureTest, TheExportHoldsTheTypedFigure)
{
    const QDir documents(harness->seams.folders->documents());
    const auto exportWith = [&](const QString& name, const std::function<void()>& act) {
        const QString path = documents.absoluteFilePath(name);
        dialogs->setNextPath(path);
        act();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    };
    EntryField* income = mainWindow()->txtJobIncome();
    const CommandCase ctrlE = kCommands[0];
    const QByteArray before = exportWith(QStringLiteral("before.xls"), [&] { start(ctrlE); });
    const QByteArray typed = exportWith(QStringLiteral("typed.xls"), [&] {
        typeInto(income, QStringLiteral("61234"));
        start(ctrlE);
    });
    const QByteArray tabbed = exportWith(QStringLiteral("tabbed.xls"), [&] {
        typeInto(income, QStringLiteral("61234"));
        QTest::keyClick(income, Qt::Key_Tab);
        start(ctrlE);
    });
    EXPECT_NE(typed, before);
    EXPECT_EQ(typed, tabbed);
}

// The detailed report's PDF (Ctrl+P, Print..., Save as PDF) states the typed figure.
TEST_F(TypedFigureTest, TheDetailedReportPrintsTheTypedFigure)
{
    menu::applicationMenuRouter().clearApplication();
    AppCommands::Windows windows;
    windows.printDetails = [] { return PrintCommands::printDetailedReport(&frmPrint::showModal); };
    commands = std::make_unique<AppCommands>(windows);
    commands->_ApplicationAddMenuHandlers(menu::applicationMenuRouter());

    typeInto(mainWindow()->txtJobIncome(), QStringLiteral("61234"));
    ModalUser<frmPrint> user([](frmPrint& options) {
        options.cboxIncludeAssumptions()->setChecked(true);
        options.cmdPrint()->click();
    });
    start(kCommands[2]);
    ASSERT_TRUE(processUntil([] { return !reportWindows().empty(); }));
    winReport* report = reportWindows().back();
    ASSERT_TRUE(waitForDocument(*report));
    const QString pdf = QDir(harness->seams.folders->documents()).absoluteFilePath(QStringLiteral("Report.pdf"));
    dialogs->setNextPath(pdf);
    report->Handle_PDF();
    QString check;
    ASSERT_TRUE(testing_support::qpdfAccepts(pdf, &check)) << check.toStdString();
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Current Annual Job Income:\\s+\\$61,234"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("$83,000"))) << text.toStdString();
}

// A figure the field refuses gets the field's answer first; the command
// waits for it, and does not run once it is answered (Escape or OK).
TEST_F(TypedFigureTest, ARefusedFigureIsAnsweredAndTheCommandDoesNotRun)
{
    struct Refusal
    {
        const char* field;
        const char* typed;
        const QString& answer;
    };
    const Refusal refusals[] = {
        { "txtRetAge", "40", kAgeAnswer },
        { "txtSocSecStopAge", "130", kMaxAgeAnswer },
    };
    // The field's answer is the program's real box, answered by the user.
    dialogs->realMessages = true;
    for (const Refusal& refusal : refusals) {
        auto* field = mainWindow()->findChild<EntryField*>(QLatin1String(refusal.field));
        ASSERT_NE(field, nullptr);
        int n = 0;
        for (const CommandCase& c : kCommands) {
            SCOPED_TRACE((nameOf(c) + QStringLiteral(", ") + QLatin1String(refusal.field)).toStdString());
            const bool byOk = n++ % 2 == 1;
            ran.clear();
            savedBefore = stored("JobIncome");
            const double retAgeSaved = stored("RetAge");
            harness->seams.presenter->shown.clear();
            dialogs->shown.clear();
            typeInto(field, QLatin1String(refusal.typed));
            QStringList answers;
            bool ranBeforeTheAnswer = false;
            ModalUser<QWidget> user([&](QWidget& box) {
                ranBeforeTheAnswer = !ran.empty();
                for (const QLabel* label : box.findChildren<QLabel*>())
                    answers << label->text();
                if (auto* message = qobject_cast<QMessageBox*>(&box); message && byOk)
                    message->button(QMessageBox::Ok)->click();
                else
                    QTest::keyClick(&box, Qt::Key_Escape);
            });
            start(c);
            EXPECT_TRUE(answers.join(QLatin1Char('\n')).contains(refusal.answer)) << answers.join('|').toStdString();
            EXPECT_EQ(user.seen.size(), 1) << user.seen.join('|').toStdString();
            EXPECT_FALSE(ranBeforeTheAnswer);
            EXPECT_TRUE(runsOf(c.command).empty());
            EXPECT_TRUE(ran.empty());
            EXPECT_EQ(stored("RetAge"), retAgeSaved) << "the plan was saved";
            EXPECT_TRUE(dialogs->shown.empty()) << "the command asked for a file";
        }
    }
}

} // namespace
