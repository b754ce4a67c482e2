// The keys every window answers as a person expects: Escape presses a
// dialog's Cancel or Close button, or closes it as its close box does, from
// any of its fields; Return in a field presses the default button; the report
// preview closes from the keyboard, a dialog takes the focus when it opens,
// and Tab walks the report options from top to bottom.

#include "every_window_fixture.h"

#include "app/AppCommands.h"
#include "app/PrintCommands.h"
#include "platform/widgets/grid/DataView.h"

#include "support/WaitFor.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/utility/DialogKeys.h"
#include "ui/editors/frmClientInfo.h"
#include "ui/editors/frmPension.h"
#include "ui/editors/frmSSN.h"
#include "ui/editors/frmTaxes.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>

namespace {

using every_window::EveryWindowTest;

// The program's key handling, installed for the length of a test.
class DialogKeysTest : public EveryWindowTest
{
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        utility::DialogKeys::install();
    }
    void TearDown() override
    {
        utility::DialogKeys::uninstall();
        utility::setModalRunner(nullptr);
        // The report options outlive a Print; the next test starts with none.
        if (frmPrint::exists())
            delete &frmPrint::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EveryWindowTest::TearDown();
    }

    // Escape typed where the keyboard is in that window.
    static void pressEscape(QWidget& window)
    {
        QWidget* at = window.focusWidget() ? window.focusWidget() : &window;
        QTest::keyClick(at, Qt::Key_Escape);
        QApplication::processEvents();
    }
};

TEST_F(DialogKeysTest, EscapePressesCancelOrCloseInEveryDialogThatHasOne)
{
    QStringList pressed;
    QStringList left;
    visitEveryWindow([&](QWidget& window, const QString& name) {
        if (!utility::DialogKeys::cancelButton(window))
            return;
        QPointer<QWidget> shown(&window);
        const auto grids = window.findChildren<piDogDataView::DataView*>();
        const bool editing = std::any_of(grids.begin(), grids.end(), [](auto* grid) { return grid->isEditing(); });
        pressEscape(window);
        // An open cell editor keeps its Escape: the next one leaves the window.
        if (editing && shown && shown->isVisible())
            pressEscape(*shown);
        (shown && shown->isVisible() ? left : pressed) << name;
    });
    EXPECT_TRUE(left.isEmpty()) << "Escape left open: " << left.join(QStringLiteral(", ")).toStdString();
    for (const char* name : { "frmClientInfo", "frmAppPasswordGet", "frmPrint", "frmPrefs" })
        EXPECT_TRUE(pressed.contains(QLatin1String(name))) << name;
}

// Escape in Client Information is its Cancel: what was typed is not kept.
TEST_F(DialogKeysTest, EscapeCancelsClientInformation)
{
    std::unique_ptr<QWidget> made = utility::WindowFactories::create(QStringLiteral("frmClientInfo"));
    auto* window = dynamic_cast<frmClientInfo*>(made.get());
    ASSERT_NE(window, nullptr);
    window->show();
    QLineEdit* name = window->txtFirstName(0);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Adelaide"));
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(qvGlobalFunctions::gClient->GetColumn(QStringLiteral("FirstName")).toString(), QStringLiteral("Ada"));
}

TEST_F(DialogKeysTest, EscapeCancelsThePasswordPrompt)
{
    frmAppPasswordGet prompt;
    prompt.show();
    QTest::keyClicks(prompt.txtPwd(), QStringLiteral("guess"));
    QTest::keyClick(prompt.txtPwd(), Qt::Key_Escape);
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), QDialog::Rejected);
    EXPECT_FALSE(prompt.Authenticated);
}

// The fields a person can type into, in the window's focus order.
QList<QLineEdit*> typingFields(QWidget& window)
{
    QList<QLineEdit*> fields;
    QWidget* at = &window;
    do {
        at = at->nextInFocusChain();
        auto* field = qobject_cast<QLineEdit*>(at);
        if (field && field->window() == &window && field->isVisible() && field->isEnabled() && !field->isReadOnly()
            && (field->focusPolicy() & Qt::TabFocus) && !fields.contains(field))
            fields << field;
    } while (at != &window);
    return fields;
}

using FieldOf = std::function<QLineEdit*(QDialog&)>;

FieldOf named(const char* name)
{
    return [name](QDialog& dialog) { return dialog.findChild<QLineEdit*>(QLatin1String(name)); };
}

// Opens a window as its menu command does, types the text over what the
// field holds, as a person who clicked into it, and presses the key there
// (on the window itself without a field; no key: nothing is pressed). Answers
// whether the window closed.
bool closedByKey(void (*open)(), const FieldOf& fieldOf, const QString& text, Qt::Key key)
{
    bool ran = false;
    bool closed = false;
    utility::setModalRunner([&](QDialog& dialog) {
        ran = true;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QPointer<QDialog> shown(&dialog);
        QWidget* at = &dialog;
        if (QLineEdit* field = fieldOf ? fieldOf(dialog) : nullptr) {
            field->setFocus(Qt::MouseFocusReason);
            field->selectAll();
            QTest::keyClicks(field, text);
            at = field;
        }
        if (key != Qt::Key_unknown)
            QTest::keyClick(at, key);
        QApplication::processEvents();
        closed = !shown || !shown->isVisible();
        if (shown)
            shown->hide();
    });
    open();
    utility::setModalRunner(nullptr);
    EXPECT_TRUE(ran);
    return closed;
}

// Return, from every field of the planning tools that have a default button
// (OK), presses it: the window closes, as a click on OK closes it.
TEST_F(DialogKeysTest, ReturnInAnyFieldOfAToolPressesItsDefaultButton)
{
    const std::pair<const char*, void (*)()> tools[] = {
        { "frmToolPaycheckTaxSavings", &frmToolPaycheckTaxSavings::showModalFromMenu },
        { "frmToolGoalSavings", &frmToolGoalSavings::showModalFromMenu },
    };
    for (const auto& [name, open] : tools) {
        QStringList fields;
        closedByKey(
            open,
            [&fields](QDialog& dialog) {
                for (QLineEdit* field : typingFields(dialog))
                    fields << field->objectName();
                return nullptr;
            },
            QString(),
            Qt::Key_unknown);
        EXPECT_GE(fields.size(), 2) << name << " has fields to type into";
        for (const QString& field : fields) {
            const QByteArray fieldName = field.toLatin1();
            EXPECT_TRUE(closedByKey(open, named(fieldName.constData()), QStringLiteral("7"), Qt::Key_Return))
                << name << ": Return in " << fieldName.constData();
        }
    }
}

// Escape in a field leaves each of these windows as its Cancel or close box
// would; a window whose only way out is OK takes Escape as OK.
TEST_F(DialogKeysTest, EscapeInAFieldLeavesTheWindow)
{
    const std::pair<void (*)(), const char*> cases[] = {
        { &frmToolPaycheckTaxSavings::showModalFromMenu, "txtIncome" },
        { &frmToolPaycheckTaxSavings::showModalFromMenu, "txtFederalTaxBracket" },
        { &frmToolGoalSavings::showModalFromMenu, "txtGoal" },
        { &frmToolLifeNeeds::showModalFromMenu, "txtAnnualReturn" },
        { &frmToolShortfallFix::showModalFromMenu, "txtStopAge" },
        { &frmSSN::showModalFromMenu, "txtSocSecCOLA" },
        { &frmPension::showModalFromMenu, "txtPensAfterCustom" },
    };
    for (const auto& [open, field] : cases)
        EXPECT_TRUE(closedByKey(open, named(field), QStringLiteral("7"), Qt::Key_Escape)) << "Escape in " << field;
}

// The solver's Escape is its close box: the inputs typed are not kept in the
// plan. Social Security Settings and the tax options have only OK: Escape
// stores what OK stores.
TEST_F(DialogKeysTest, EscapeInTheSolverKeepsNothingAndInTheOptionsActsAsOk)
{
    mainWindow()->setContentsChanged(false);
    EXPECT_TRUE(closedByKey(
        &frmToolShortfallFix::showModalFromMenu, named("txtTaxRateEarnings"), QStringLiteral("9"), Qt::Key_Escape));
    EXPECT_FALSE(mainWindow()->ContentsChanged()) << "the solver's Escape kept its inputs";

    EXPECT_TRUE(closedByKey(&frmSSN::showModalFromMenu, named("txtSocSecCOLA"), QStringLiteral("3.1"), Qt::Key_Escape));
    EXPECT_DOUBLE_EQ(qvGlobalFunctions::gSocSec0->GetColumn(QStringLiteral("COLA")).toDouble(), 3.1);
    EXPECT_TRUE(mainWindow()->ContentsChanged());

    EXPECT_TRUE(closedByKey(&frmTaxes::showModalFromMenu, nullptr, QString(), Qt::Key_Escape));
}

// The preview closes with Escape and with the platform's close key.
TEST_F(DialogKeysTest, TheReportPreviewClosesFromTheKeyboard)
{
    for (const QKeySequence& key : { QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close) }) {
        QPointer<winReport> preview = new winReport();
        preview->show();
        preview->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
        QTest::keySequence(preview, key);
        QTRY_VERIFY_WITH_TIMEOUT(preview.isNull(), 5000);
    }
}

// A dialog takes the focus as it opens: the About box answers Escape at once,
// with another window in front before it.
TEST_F(DialogKeysTest, TheAboutBoxTakesTheFocusWhenItOpens)
{
    mainWindow()->show();
    mainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow()));
    frmAbout::showFromMenu();
    frmAbout& box = frmAbout::instance();
    QTRY_VERIFY_WITH_TIMEOUT(box.isActiveWindow(), 5000);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
}

// The age range's From and To stand above "Print Page Numbers": Tab takes them first.
TEST_F(DialogKeysTest, TabWalksTheReportOptionsFromTopToBottom)
{
    QStringList order;
    utility::setModalRunner([&](QDialog& dialog) {
        dialog.show();
        QWidget* at = dialog.findChild<QLineEdit*>(QStringLiteral("txtTitle"));
        at->setFocus();
        for (int i = 0; i < 4; ++i) {
            order << at->objectName();
            QTest::keyClick(at, Qt::Key_Tab);
            at = dialog.focusWidget();
        }
        // Closed, as Cancel leaves it: a window only hidden would open again in the next test with this plan's ages.
        dialog.close();
    });
    frmPrint::showModal();
    EXPECT_EQ(order, (QStringList { "txtTitle", "txtFrom", "txtTo", "cboxIncludePageNumbers" }));
}

// Return in Client Information does what clicking its default button
// "Continue" does, wherever the keyboard is: the entries are stored and the
// window closes.
TEST_F(DialogKeysTest, ReturnInClientInformationDoesWhatContinueDoes)
{
    for (const char* at : { "txtFirstName", "monthCombo", "cmdCancel", "txtBirthYear" }) {
        for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter }) {
            SCOPED_TRACE(std::string(at) + (key == Qt::Key_Return ? " Return" : " Enter"));
            std::unique_ptr<QWidget> made = utility::WindowFactories::create(QStringLiteral("frmClientInfo"));
            auto* window = dynamic_cast<frmClientInfo*>(made.get());
            ASSERT_NE(window, nullptr);
            window->show();
            ASSERT_TRUE(window->cmdOK()->isDefault());
            QLineEdit* name = window->txtFirstName(0);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Adelaide"));
            QWidget* focus = window->control(QString::fromLatin1(at), at[0] == 'c' ? ui::layout::NoIndex : 0);
            focus->setFocus();
            QTest::keyClick(focus, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(qvGlobalFunctions::gClient->GetColumn(QStringLiteral("FirstName")).toString(),
                QStringLiteral("Adelaide"));
            qvGlobalFunctions::gClient->SetColumn(QStringLiteral("FirstName"), Variant(QStringLiteral("Ada")));
        }
    }
}

// Return in the report options does what clicking "Print..." does: the
// window hides and the report opens.
TEST_F(DialogKeysTest, ReturnInTheReportOptionsPrints)
{
    bool hidden = false;
    utility::setModalRunner([&](QDialog& dialog) {
        dialog.show();
        auto& options = static_cast<frmPrint&>(dialog);
        ASSERT_TRUE(options.cmdPrint()->isDefault());
        options.txtTitle()->setFocus();
        QTest::keyClick(options.txtTitle(), Qt::Key_Return);
        hidden = !dialog.isVisible();
        dialog.hide();
    });
    frmPrint::showModal();
    utility::setModalRunner(nullptr);
    EXPECT_TRUE(hidden);
}

// In every dialog Return does what clicking the default button does, once,
// and in a dialog without an enabled default button it closes nothing. The
// branding preview is a picture with one way out: Return closes it.
TEST_F(DialogKeysTest, ReturnPressesTheDefaultButtonOrNothing)
{
    QStringList wrong;
    visitEveryWindow([&](QWidget& window, const QString& name) {
        if (!qobject_cast<QDialog*>(&window) || name == QLatin1String("frmSplashPreview"))
            return;
        QPushButton* byDefault = nullptr;
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->isDefault() && button->isEnabled() && button->isVisibleTo(&window)
                && button->window() == &window)
                byDefault = button;
        int clicks = 0;
        if (byDefault)
            QObject::connect(byDefault, &QPushButton::clicked, &window, [&clicks] { ++clicks; });
        QWidget* at = window.focusWidget() ? window.focusWidget() : &window;
        if (auto* field = window.findChild<QLineEdit*>(); field && field->isVisibleTo(&window) && field->isEnabled()) {
            field->setFocus();
            at = field;
        }
        QPointer<QWidget> shown(&window);
        QTest::keyClick(at, Qt::Key_Return);
        QApplication::processEvents();
        if (byDefault ? clicks != 1 : !(shown && shown->isVisible()))
            wrong << name;
    });
    EXPECT_TRUE(wrong.isEmpty()) << "Return did not do what the default button does: "
                                 << wrong.join(QStringLiteral(", ")).toStdString();
}

// Ctrl+P typed in Client Information, which opens with the client file in
// front of the main window, is the main window's key: it does nothing there,
// now or after Client Information is left, by Return as by a click on
// Continue, which stores the entries. Ctrl+P in the main window then opens
// the report options, once; the repeats of a Return held down do not print
// from them.
TEST_F(DialogKeysTest, PrintTypedInClientInformationDoesNothingAndWorksInTheMainWindowAfter)
{
    frmWorksheet2011& main = *mainWindow();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    menu::MenuBarView* view = menu::viewOf(main.menuBar());
    ASSERT_NE(view, nullptr);
    // The command as the program registers it.
    AppCommands::Windows windows;
    windows.printDetails = [] { return PrintCommands::printDetailedReport(&frmPrint::showModal); };
    AppCommands commands(windows);
    commands._ApplicationAddMenuHandlers(menu::applicationMenuRouter());
    const auto unregister = qScopeGuard([] { menu::applicationMenuRouter().clearApplication(); });
    const auto choose = [view](const char* item) {
        view->refresh();
        return view->choose(menu::itemNamed(view->model(), QString::fromLatin1(item)));
    };

    struct Case
    {
        const char* typedIn; // where the keyboard is for Ctrl+P
        std::int64_t member;
        int presses;
        bool byReturn; // else a click on Continue
    };
    for (const Case& c : { Case { "txtClientName", ui::layout::NoIndex, 1, true },
             Case { "monthCombo", 0, 2, true },
             Case { "txtFirstName", 0, 1, false } }) {
        SCOPED_TRACE(std::string("Ctrl+P in ") + c.typedIn + (c.byReturn ? ", Return" : ", Continue clicked"));
        main.setContentsChanged(false);
        ASSERT_TRUE(choose("FileClose"));
        int optionsOpened = 0;
        bool optionsStayed = false;
        utility::setModalRunner([&](QDialog& dialog) {
            auto* options = qobject_cast<frmPrint*>(&dialog);
            if (!options) {
                dialog.hide();
                return;
            }
            ++optionsOpened;
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            options->txtTitle()->setFocus();
            // Return held down repeats here.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(options->txtTitle(), &held);
            optionsStayed = dialog.isVisible();
            options->cmdCancel()->click();
        });
        utility::setWindowRunner([&](QWidget& window) {
            auto* info = dynamic_cast<frmClientInfo*>(&window);
            ASSERT_NE(info, nullptr);
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_EQ(QApplication::activeModalWidget(), &window);
            ASSERT_EQ(info->cmdOK()->text(), QStringLiteral("Continue"));
            QLineEdit* name = info->txtFirstName(0);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Adelaide"));
            QWidget* at = info->control(QString::fromLatin1(c.typedIn), c.member);
            at->setFocus();
            for (int i = 0; i < c.presses; ++i)
                QTest::keyClick(at, Qt::Key_P, Qt::ControlModifier);
            testing_support::settle();
            EXPECT_EQ(optionsOpened, 0) << "the report options opened with Client Information open";
            EXPECT_TRUE(window.isVisible()) << "Ctrl+P closed Client Information";
            if (c.byReturn)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                QTest::mouseClick(info->cmdOK(), Qt::LeftButton);
            EXPECT_FALSE(window.isVisible()) << "Client Information stayed open";
            window.hide();
            QApplication::setActiveWindow(&main);
        });
        harness->seams.presenter->setNextPath(clientFile);
        ASSERT_TRUE(choose("FileOpen"));
        utility::setWindowRunner(nullptr);
        ASSERT_EQ(qvGlobalFunctions::ClientFile, clientFile);
        EXPECT_EQ(
            qvGlobalFunctions::gClient->GetColumn(QStringLiteral("FirstName")).toString(), QStringLiteral("Adelaide"));
        testing_support::settle(10);
        EXPECT_EQ(optionsOpened, 0) << "Ctrl+P typed in Client Information ran after it closed";

        QApplication::setActiveWindow(&main);
        QTest::keyClick(main.focusWidget() ? main.focusWidget() : &main, Qt::Key_P, Qt::ControlModifier);
        testing_support::settle();
        EXPECT_EQ(optionsOpened, 1) << "Ctrl+P in the main window did not open the report options once";
        EXPECT_TRUE(optionsStayed) << "Return held down printed from the report options";
        EXPECT_TRUE(reportWindows().empty()) << "the report was made without its options";
        utility::setModalRunner(nullptr);
    }
}

} // namespace
