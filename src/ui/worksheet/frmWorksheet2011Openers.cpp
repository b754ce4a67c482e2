#include "calc/inputs/ContribConversion.h"
#include "data/settings/App.h"
#include "data/settings/HelpLinks.h"
#include "ui/common/fields/EntryField.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>

// The display area's buttons that open the data-entry windows, and the help
// button. The windows are made through the table of window factories, which
// the application fills at start; a button whose window is not registered is
// disabled.

namespace {

using utility::WindowFactories;

const QString kAssets = QStringLiteral("frmAsset2");
const QString kClientInfo = QStringLiteral("frmClientInfo");
const QString kContribAssistant = QStringLiteral("frmContribAssistant");
const QString kInfusions = QStringLiteral("frmInfusions");
const QString kExpenses = QStringLiteral("frmExpenses");
const QString kLiabilities = QStringLiteral("frmLiabilities");
const QString kNotes = QStringLiteral("frmClientNotes");
const QString kPassword = QStringLiteral("frmAppPassword");
const QString kPension = QStringLiteral("frmPension");
const QString kSocialSecurity = QStringLiteral("frmSSN");
const QString kTaxes = QStringLiteral("frmTaxes");

} // namespace

void frmWorksheet2011::clearControlFocus()
{
    // The field being edited loses the focus first: its own lost-focus
    // handling commits its value (and projects) before anything else happens.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // An inactive window sends no focus-out: a field that holds its focus
    // leaves now all the same, or it would leave later, when the next plan
    // loaded sets its text, and store this plan's texts into that plan.
    for (EntryField* field : findChildren<EntryField*>())
        field->leaveField();
}

void frmWorksheet2011::updateOpenerButtons()
{
    cmdInvest()->setEnabled(WindowFactories::has(kAssets));
    cmdCash()->setEnabled(WindowFactories::has(kInfusions));
    cmdExpenses()->setEnabled(WindowFactories::has(kExpenses));
    cmdLiabilities()->setEnabled(WindowFactories::has(kLiabilities));
}

void frmWorksheet2011::watchWindowFactories()
{
    connect(&WindowFactories::instance(), &WindowFactories::changed, this, [this] { updateOpenerButtons(); });
    updateOpenerButtons();
}

bool frmWorksheet2011::openDataEntryWindow(const QString& name)
{
    std::unique_ptr<QWidget> window = WindowFactories::create(name);
    if (!window)
        return false;
    window->setWindowModality(Qt::ApplicationModal);
    // "MAX" is stored for a maximized main window and for one in full screen:
    // the data window takes the main window's own state, so that it opens
    // frameless in full screen only over a main window in full screen.
    const bool zoomed = app().iniWindowState == QLatin1String("MAX");
    if (zoomed && isFullScreen()) {
        window->showFullScreen();
    } else if (zoomed && isMaximized()) {
        window->showMaximized();
    } else {
        // It covers the main window exactly.
        window->show();
        window->setGeometry(geometry());
    }
    utility::runModalWindow(*window);
    window->close();
    return true;
}

bool frmWorksheet2011::openOptionDialog(const QString& name)
{
    // As for the data windows: the field being edited commits first, or it
    // would commit later, when the dialog sets its figure, over what the
    // dialog has just put into the plan.
    clearControlFocus();
    std::unique_ptr<QWidget> dialog = WindowFactories::create(name);
    if (!dialog)
        return false;
    utility::runModalWindow(*dialog);
    return true;
}

void frmWorksheet2011::OpenClientInfoForm()
{
    openOptionDialog(kClientInfo);
}

bool frmWorksheet2011::_menPension_Action()
{
    return openOptionDialog(kPension);
}

bool frmWorksheet2011::_menSSN_Action()
{
    return openOptionDialog(kSocialSecurity);
}

bool frmWorksheet2011::_menTaxes_Action()
{
    return openOptionDialog(kTaxes);
}

bool frmWorksheet2011::_menSetPassword_Action()
{
    return openOptionDialog(kPassword);
}

bool frmWorksheet2011::_mnuCurrentClient_Action()
{
    return openOptionDialog(kClientInfo);
}

bool frmWorksheet2011::_mnuClientNotes_Action()
{
    return openOptionDialog(kNotes);
}

void frmWorksheet2011::cmdInvest_Action(::CustomButton*)
{
    clearControlFocus();
    // Whatever the user answers the assistant, the investments follow.
    if (calc::inputs::checkShouldShowContribAssistant()) {
        if (std::unique_ptr<QWidget> assistant = WindowFactories::create(kContribAssistant)) {
            assistant->setWindowModality(Qt::ApplicationModal);
            utility::runModalWindow(*assistant);
            assistant->close();
        }
    }
    openDataEntryWindow(kAssets);
}

void frmWorksheet2011::cmdCash_Action(::CustomButton*)
{
    clearControlFocus();
    openDataEntryWindow(kInfusions);
}

void frmWorksheet2011::cmdExpenses_Action(::CustomButton*)
{
    clearControlFocus();
    openDataEntryWindow(kExpenses);
}

void frmWorksheet2011::cmdLiabilities_Action(::CustomButton*)
{
    clearControlFocus();
    openDataEntryWindow(kLiabilities);
}

void frmWorksheet2011::cmdHelp_Action(::CustomButton*)
{
    qvGlobalFunctions::launchHelpField();
}
