#pragma once

// The real main window offscreen with a couple's client file open, a figure
// typed into one of its fields, and every command that figure can reach,
// each started as a person starts it (its key, its menu item, a button, the
// close box), with the program's real boxes answered as a person answers
// them. Shared by the tests of typed and held figures and by the table of
// the plan's ages.

#include "print_reports_fixture.h"

#include "real_dialogs.h"

#include "app/AppCommands.h"
#include "app/AppErrorReporter.h"
#include "app/PrintCommands.h"
#include "reports/frmPrint.h"
#include "support/WaitFor.h"
#include "ui/common/CustomButton.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/common/menu/OpenRecentMenuItem.h"
#include "ui/common/scaling/FSNavButton.h"
#include "ui/common/scaling/FullScreenButton.h"
#include "ui/common/tabs/CustomTab.h"
#include "ui/common/utility/DialogKeys.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/worksheet/controls/WorksheetControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFileOpenEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <sqlite3.h>

#include <map>

namespace typed_figure_testing {

using namespace print_testing;
using testing_support::ModalUser;
using testing_support::RealQuestions;

inline const QString kAgeAnswer = QStringLiteral("Age cannot be greater than Retirement Age.");
inline const QString kMaxAgeAnswer
    = QStringLiteral("Sorry the max age is capped at the age of the oldest living person");

// The user reads the field's box (its texts go to `read`) and answers it
// with OK, or with Escape. A question that should not have come is
// answered No, and the test goes on to tell what followed.
inline void answerTheBox(QWidget& box, bool byOk, QStringList& read)
{
    for (const QLabel* label : box.findChildren<QLabel*>())
        read << label->text();
    auto* message = qobject_cast<QMessageBox*>(&box);
    if (QAbstractButton* no = message ? message->button(QMessageBox::No) : nullptr)
        no->click();
    else if (QAbstractButton* ok = message ? message->button(QMessageBox::Ok) : nullptr; ok && byOk)
        ok->click();
    else
        QTest::keyClick(&box, Qt::Key_Escape);
}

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

inline QString nameOf(const CommandCase& c)
{
    const char* how = c.start == Start::Key ? "key" : c.start == Start::Menu ? "menu" : "button";
    return QStringLiteral("%1 (%2)").arg(QLatin1String(c.command), QLatin1String(how));
}

inline const CommandCase kCommands[] = {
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
    bool record(const char* command) { return record(QString::fromLatin1(command)); }
    bool record(const QString& command)
    {
        ran.push_back({ command, qv::gClient->GetColumn(QStringLiteral("JobIncome")).toDouble() });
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
    double stored(const char* column) const { return storedIn("Client", column); }
    // A column of the first row of a table in the client file on disk (the client's).
    double storedIn(const char* table, const char* column) const
    {
        sqlite3* db = nullptr;
        double value = -1;
        if (sqlite3_open_v2(QFile::encodeName(clientFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            value = Storm::queryScalar(db,
                QStringLiteral("SELECT %1 FROM %2 ORDER BY ID LIMIT 1")
                    .arg(QLatin1String(column), QLatin1String(table)))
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
        return runsOf(QString::fromLatin1(command));
    }
    std::vector<double> runsOf(const QString& command) const
    {
        std::vector<double> figures;
        for (const auto& [name, figure] : ran)
            if (name == command)
                figures.push_back(figure);
        return figures;
    }

    // The detailed report as Ctrl+P prints it, with its real command and the
    // options window answered (the Personal Information page included),
    // saved as a PDF of that name in the documents folder; the PDF's text.
    QString printedDetailedReport(const QString& name)
    {
        menu::applicationMenuRouter().clearApplication();
        AppCommands::Windows windows;
        windows.printDetails = [] { return PrintCommands::printDetailedReport(&frmPrint::showModal); };
        commands = std::make_unique<AppCommands>(windows);
        commands->_ApplicationAddMenuHandlers(menu::applicationMenuRouter());
        ModalUser<frmPrint> user([](frmPrint& options) {
            options.cboxIncludeAssumptions()->setChecked(true);
            options.cmdPrint()->click();
        });
        start(kCommands[2]);
        if (!processUntil([] { return !reportWindows().empty(); })) {
            ADD_FAILURE() << "no report window";
            return {};
        }
        winReport* report = reportWindows().back();
        if (!waitForDocument(*report)) {
            ADD_FAILURE() << "no report";
            return {};
        }
        const QString pdf = QDir(harness->seams.folders->documents()).absoluteFilePath(name);
        dialogs->setNextPath(pdf);
        report->Handle_PDF();
        QString check;
        EXPECT_TRUE(testing_support::qpdfAccepts(pdf, &check)) << check.toStdString();
        return testing_support::pdfText(pdf);
    }

    std::shared_ptr<RealQuestions> dialogs = std::make_shared<RealQuestions>();
    std::unique_ptr<AppCommands> commands;
    std::vector<std::pair<QString, double>> ran;
    double savedBefore = -1;
};

// ---------------------------------------------------------------------------
// Every entry into a command the program has, found from the code rather
// than listed: each item of the main window's menu bar (from its menu, and
// by the key it shows), each button of the window and its panels, the
// window's close request, a client file handed over and the step a timer
// runs. With a figure typed, the command runs on the plan that holds it;
// with a figure the field hands back, nothing runs, nothing opens and the
// program stays.

// A way into a command as a person takes it; `command` names what runs.
struct Entry
{
    QString name;
    QString command;
    std::function<void()> start;
};

inline const QString kSaveQuestion = QStringLiteral("Would you like to save the data you changed in the open file?");
inline const QString kSaveBeforeOpening
    = QStringLiteral("Do you want to save the changes to the current plan before opening another file?");
inline const QString kSaveRecent = QStringLiteral("Do you want to save changes to this file before closing?");

// Ada is 55 and retires at 65 on $50,000 of job income; Bo as in couplePlan.
inline testing_support::ClientFilePlan fiftyFiveYearOld()
{
    testing_support::ClientFilePlan p = couplePlan();
    p.client.push_back({ "BirthYear", whole(1970) });
    p.client.push_back({ "RetAge", whole(65) });
    p.client.push_back({ "JobIncome", whole(50000) });
    return p;
}

class EveryEntryTest : public TypedFigureTest
{
protected:
    testing_support::ClientFilePlan plan() const override { return fiftyFiveYearOld(); }

    menu::MenuBarView* view() const { return menu::viewOf(mainWindow()->findChild<QMenuBar*>()); }

    // Whether the user can choose the item now: it and its menus are shown and enabled.
    bool choosable(const menu::MenuItem& item) const
    {
        for (const menu::MenuItem* p = &item; p && p != view()->model().get(); p = p->parent())
            if (!p->Visible() || !p->Enabled())
                return false;
        return true;
    }

    // Every item of the menu bar that runs a command, each chosen from its
    // menu and, where the menu shows a key, by the key. The commands the
    // window and the application answer become stand-ins that note the plan
    // as they run; an item that acts by itself (a recent file, Quit) keeps
    // its own action and is named in `ownActions`. The field's own editing
    // (copy, paste) and items that cannot be chosen now are left out.
    std::vector<Entry> menuEntries(EntryField* field, bool withOwnActions)
    {
        std::vector<Entry> entries;
        const std::vector<menu::MenuItemPtr> items = menu::allItems(*view()->model());
        const auto commandOf = [field](const menu::MenuItemPtr& item) {
            return !item->isSeparator() && !item->holdsEntries() && !item->Name().isEmpty()
                && !menu::standardEditApplies(item->Name(), field);
        };
        for (const menu::MenuItemPtr& item : items) {
            const QString name = item->Name();
            if (commandOf(item) && !item->hasOwnAction())
                menu::MenuRouter::addMenuHandler(mainWindow(), name, [this, name] { return record(name); });
        }
        view()->refresh();
        for (const menu::MenuItemPtr& item : items) {
            if (!commandOf(item) || !choosable(*item))
                continue;
            if (item->hasOwnAction()) {
                ownActions << item->Name();
                if (!withOwnActions)
                    continue;
            }
            const std::weak_ptr<menu::MenuItem> chosen = item;
            entries.push_back({ item->Name() + QStringLiteral(" (menu)"), item->Name(), [this, chosen] {
                                   view()->refresh();
                                   const menu::MenuItemPtr now = chosen.lock();
                                   ASSERT_NE(now, nullptr);
                                   QAction* action = view()->actionFor(now.get());
                                   ASSERT_NE(action, nullptr) << now->Name().toStdString();
                                   action->trigger();
                               } });
            if (const QKeySequence keys = menu::keySequenceFor(item->Shortcut()); !keys.isEmpty())
                entries.push_back(
                    { item->Name() + QStringLiteral(" (") + keys.toString() + QLatin1Char(')'), item->Name(), [keys] {
                         QTest::keyClick(QApplication::focusWidget(), keys[0].key(), keys[0].keyboardModifiers());
                     } });
        }
        return entries;
    }

    // Shows the pages that hold the widget, as their tabs would; whether it
    // can then be seen beside the field.
    bool showBeside(QWidget* widget, const QWidget* field) const
    {
        for (QWidget* page = widget; page && page != mainWindow(); page = page->parentWidget()) {
            auto* panel = qobject_cast<worksheet::PagePanel*>(page->parentWidget());
            for (int k = 0; panel && k < panel->PanelCount(); ++k)
                if (panel->pageHolder(k) == page)
                    panel->setValue(k);
        }
        return widget->isVisible() && field->isVisible();
    }

    // Every button of the main window and its panels that can be clicked
    // while the field is being edited, its command a stand-in that notes the
    // plan (full screen is left again after each click). Those never seen
    // beside the field are left out: the notes page's, and the arrows shown
    // in full screen only.
    std::vector<Entry> buttonEntries(EntryField* field)
    {
        std::vector<Entry> entries;
        std::map<worksheet::PagePanel*, int> pages;
        for (auto* panel : mainWindow()->findChildren<worksheet::PagePanel*>())
            pages[panel] = panel->value();
        for (QWidget* w : mainWindow()->findChildren<QWidget*>()) {
            auto* custom = qobject_cast<CustomButton*>(w);
            auto* fullScreen = qobject_cast<FullScreenButton*>(w);
            auto* arrow = qobject_cast<FSNavButton*>(w);
            auto* plain = qobject_cast<QAbstractButton*>(w);
            if (!custom && !fullScreen && !arrow && !plain)
                continue;
            const QString name = w->objectName();
            const bool beside = showBeside(w, field) && w->isEnabled();
            for (auto [panel, page] : pages)
                panel->setValue(page);
            if (!beside)
                continue;
            if (custom)
                custom->onAction = [this, name](CustomButton&) { record(name); };
            if (arrow)
                arrow->onAction = [this, name](FSNavButton&) { record(name); };
            if (plain)
                QObject::connect(plain, &QAbstractButton::clicked, mainWindow(), [this, name] { record(name); });
            if (fullScreen)
                fullScreen->onWillEnterFullscreen
                    = [this, name, before = fullScreen->onWillEnterFullscreen](FullScreenButton& b) {
                          record(name);
                          if (before)
                              before(b);
                      };
            const QPointer<QWidget> button = w;
            entries.push_back(
                { name, name, [this, button, field, pages] {
                     ASSERT_TRUE(button && showBeside(button, field));
                     QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
                     if (auto* b = qobject_cast<FullScreenButton*>(button); b && FullScreenButton::isFullscreen)
                         b->doExitFullScreen();
                     for (auto [panel, page] : pages)
                         panel->setValue(page);
                 } });
        }
        return entries;
    }

    // The main window's close box, as the window manager asks the window to close.
    void closeBox() { mainWindow()->windowHandle()->close(); }

    QStringList ownActions;
};

// ---------------------------------------------------------------------------
// Once a field's box is answered, the plan is what the screen shows, however
// the field was left; and while a figure handed back holds, every command it
// stops says why.

class PlanEqualsScreenTest : public EveryEntryTest
{
protected:
    // The ways a person leaves a field, the box the leaving brings answered
    // (the stand-in presenter answers it as it comes).
    struct Leaving
    {
        const char* way;
        std::function<void(EntryField&)> leave;
    };
    std::vector<Leaving> leavings()
    {
        return {
            { "Tab", [](EntryField& f) { QTest::keyClick(&f, Qt::Key_Tab); } },
            { "a click on another field",
                [this](EntryField& f) {
                    EntryField* other
                        = &f == mainWindow()->txtRetAge() ? mainWindow()->txtSocSecAge() : mainWindow()->txtRetAge();
                    ASSERT_TRUE(other->isVisible());
                    QTest::mouseClick(other, Qt::LeftButton);
                } },
            { "a click on a page tab (the spouse's)",
                [this](EntryField&) {
                    ASSERT_NO_FATAL_FAILURE(clickTab(1));
                    testing_support::settle();
                    ASSERT_EQ(mainWindow()->tTabStrip()->value(), 1);
                } },
            { "Ctrl+E twice",
                [this](EntryField&) {
                    for (int twice = 0; twice < 2; ++twice) {
                        dialogs->setNextPath(QDir(harness->seams.folders->documents())
                                                 .absoluteFilePath(QStringLiteral("twice%1.xls").arg(twice)));
                        press(Qt::Key_E, Qt::ControlModifier);
                        testing_support::settle();
                    }
                } },
            { "a data window's button (Investments)",
                [this](EntryField&) {
                    auto* button = mainWindow()->findChild<CustomButton*>(QStringLiteral("cmdInvest"));
                    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
                } },
        };
    }

    // Closes the client file (Ctrl+W): the plan is the default one, whose
    // current age is typed.
    void toTheDefaultPlan()
    {
        press(Qt::Key_W, Qt::ControlModifier);
        testing_support::settle();
        ASSERT_TRUE(qv::ClientFile.isEmpty());
        mainWindow()->tTabStrip()->setValue(0);
    }

    // A key of a command, pressed in the main window in front.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QApplication::setActiveWindow(mainWindow());
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : mainWindow(), key, modifiers);
    }

    static int shownNumber(const EntryField* f) { return static_cast<int>(EntryField::readNumber(f->text())); }

    // A real click on a tab of the main window's tab strip.
    void clickTab(int index)
    {
        auto* strip = mainWindow()->tTabStrip();
        const CustomTab* tab = strip->tab(index);
        ASSERT_NE(tab, nullptr);
        const double scale = strip->get_scale();
        QTest::mouseClick(strip,
            Qt::LeftButton,
            {},
            QPoint(int((tab->x() + tab->width() / 2) * scale), int((tab->y() + tab->height() / 2) * scale)));
    }
};

} // namespace typed_figure_testing
