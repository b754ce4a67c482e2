#include "ui/editors/frmClientNotes.h"

#include "calc/plan/ClientNotes.h"
#include "data/qvGlobals.h"
#include "data/settings/HelpLinks.h"
#include "platform/Exceptions.h"
#include "ui/common/CustomButton.h"
#include "ui/common/scaling/PaintedCanvas.h"
#include "ui/common/utility/ModalRunner.h"
#include "ui/editors/EditorGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qv = qvGlobalFunctions;
using namespace ui::layout;

namespace {

constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kControls[] = {
    {"fraDisclaimer", NI, Kind::Canvas, "", 16, 16, 465, 537, 0, "", "transparent;nofocus", ""},
    {"txtNotes", NI, Kind::TextArea, "fraDisclaimer", 32, 140, 433, 385, 2, "", "font=Verdana;size=13;back=#FFFFFF;fore=#000000", "Open"},
    {"txtClientNotesTitle", NI, Kind::TextField, "fraDisclaimer", 32, 108, 393, 21, 1, "NOTES ABOUT THIS PLAN", "font=System;size=0;max=40;back=#FFFFFF;fore=#000000", "Open"},
    {"Label7", 0, Kind::Label, "fraDisclaimer", 24, 36, 441, 40, 3, "The notes you enter below will be saved in the client file.  You can also print these notes as a page in the Detailed Report.", "font=System;size=12;multi", ""},
    {"Label4", NI, Kind::Label, "fraDisclaimer", 32, 88, 313, 17, 4, "Enter Page Title (if you print these notes):", "font=System;size=0", ""},
    {"Label7", 2, Kind::Label, "", 512, 326, 137, 197, 3, "In order to fit on the printed Client Notes page, the notes are limited to a MAXIMUM LENGTH of 3735 characters, including spaces.", "font=System;size=12;multi;bold", ""},
    {"Label7", 1, Kind::Label, "", 512, 306, 129, 25, 4, "IMPORTANT NOTE:", "font=System;size=12;bold;underline", ""},
    {"cmdHelp", NI, Kind::CustomButton, "", 493, 140, 173, 50, 5, "Help", "", "Action"},
    {"cmdCancel", NI, Kind::CustomButton, "", 492, 78, 173, 50, 6, "Cancel", "", "Action"},
    {"cmdEnter", NI, Kind::CustomButton, "", 493, 16, 173, 50, 7, "Save & Close", "", "Action"},
};
// clang-format on

Plan& plan()
{
    if (!qv::gPlan)
        throw NilObjectException(QStringLiteral("No plan is open."));
    return *qv::gPlan;
}

} // namespace

frmClientNotes::frmClientNotes()
    : LaidOutDialog(QStringLiteral("frmClientNotes"), 675, 567)
{
    registerInstance(this);
    setWindowTitle(QStringLiteral("Client Notes"));
    setWindowFlag(Qt::WindowCloseButtonHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    installMenuBar(DialogMenuItems::installBasicMenuBar(*this), [this] { cmdCancel_Action(); });
    bindOpen(QStringLiteral("txtNotes_Open"), [this](QWidget*) { txtNotes_Open(); });
    bindOpen(QStringLiteral("txtClientNotesTitle_Open"), [this](QWidget*) { txtClientNotesTitle_Open(); });
    bindAction(QStringLiteral("cmdHelp_Action"), [this](QWidget*) { cmdHelp_Action(); });
    bindAction(QStringLiteral("cmdCancel_Action"), [this](QWidget*) { cmdCancel_Action(); });
    bindAction(QStringLiteral("cmdEnter_Action"), [this](QWidget*) { cmdEnter_Action(); });
    buildControls(kControls);
    editors::dressCommandButton(*cmdEnter(), QStringLiteral("i2020Checkmark"));
    editors::dressCommandButton(*cmdCancel(), QStringLiteral("i2020cancel"));
    editors::dressCommandButton(*cmdHelp(), QStringLiteral("i2020help"));
    txtNotes()->setTabChangesFocus(true);
    txtNotes()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editors::limitTyping(*txtNotes(), calc::plan::kNotesLimit);
}

frmClientNotes::~frmClientNotes() = default;

void frmClientNotes::showModalFromMenu()
{
    utility::runModal(instance());
}

StretchPDS::PaintedCanvas* frmClientNotes::fraDisclaimer() const
{
    return control<StretchPDS::PaintedCanvas>(QStringLiteral("fraDisclaimer"));
}
QPlainTextEdit* frmClientNotes::txtNotes() const
{
    return control<QPlainTextEdit>(QStringLiteral("txtNotes"));
}
QLineEdit* frmClientNotes::txtClientNotesTitle() const
{
    return control<QLineEdit>(QStringLiteral("txtClientNotesTitle"));
}
QLabel* frmClientNotes::Label7(std::int64_t index) const
{
    return member<QLabel>(QStringLiteral("Label7"), index);
}
QLabel* frmClientNotes::Label4() const
{
    return control<QLabel>(QStringLiteral("Label4"));
}
CustomButton* frmClientNotes::cmdHelp() const
{
    return control<CustomButton>(QStringLiteral("cmdHelp"));
}
CustomButton* frmClientNotes::cmdCancel() const
{
    return control<CustomButton>(QStringLiteral("cmdCancel"));
}
CustomButton* frmClientNotes::cmdEnter() const
{
    return control<CustomButton>(QStringLiteral("cmdEnter"));
}

void frmClientNotes::txtNotes_Open()
{
    editors::setLimitedText(*txtNotes(), calc::plan::shownNotes(plan()));
}

void frmClientNotes::txtClientNotesTitle_Open()
{
    txtClientNotesTitle()->setText(calc::plan::shownNotesTitle(plan()));
}

void frmClientNotes::cmdEnter_Action()
{
    // Notes-only edits must still be offered for saving when the plan closes.
    if (calc::plan::storeNotes(plan(), txtClientNotesTitle()->text(), txtNotes()->toPlainText()))
        editors::mainWindow().markPlanChanged();
    closeDialog();
}

void frmClientNotes::cmdCancel_Action()
{
    closeDialog();
}

void frmClientNotes::cmdHelp_Action()
{
    qv::launchHelp(QString());
}
