/*
 * Runs the print settings window: the user picks pages, title, age range and design, and Print
 * opens a report window with them. The controls are built from one table, whose event names are
 * matched to handlers registered beforehand. Boxes and the design write straight into the shared
 * App options, while the ages stay in the window once they pass their checks. One window is kept
 * in a static slot: Print merely hides it, so a later request shows it again, while Cancel or the
 * close box retires it and the next request builds another.
 */
#include "reports/frmPrint.h"

#include "data/qvGlobals.h"
#include "data/records/PlanRecords.h"
#include "data/settings/App.h"
#include "data/settings/PrintSettings.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "platform/widgets/FocusLeaving.h"
#include "reports/AgeRangeChecks.h"
#include "reports/winReport.h"
#include "ui/common/fields/CustomGroupBox.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/utility/ModalRunner.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <variant>

namespace {

using ui::layout::ControlRow;
using ui::layout::NoIndex;
using K = ui::layout::Kind;

// The fixed client size, in the same coordinates as the table below. The buttons' rows end exactly
// at the bottom edge: 614 + 45 = 659.
constexpr int DesignWidth = 502;
constexpr int DesignHeight = 659;

// The window's controls in creation order (window coordinates). Check boxes,
// labels, fields and the pop-up are in Verdana 11; the buttons and the group
// boxes' captions in the system font. The age range's From and To come
// before the check box below them in the Tab order.
// clang-format off
const ControlRow kControls[] = {
    {"cmdPrint", NoIndex, K::PushButton, "", 204, 614, 137, 45, 1, "Print...", "", "Action,Open"},
    {"fraStyleSettings", NoIndex, K::CustomGroupBox, "", 10, 225, 481, 383, 2, "Pages to Print", "nofocus", ""},
    {"cboxIncludeRMDs", NoIndex, K::CheckBox, "fraStyleSettings", 114, 558, 357, 25, 0, "Estimated RMDs", "font=Verdana;size=11;bold;hidden;checked", "Action"},
    {"cboxIncludeClientNotes", NoIndex, K::CheckBox, "fraStyleSettings", 298, 272, 157, 25, 1, "Client Notes", "font=Verdana;size=11;bold", "Action"},
    {"cboxIncludeSavingsSolver", NoIndex, K::CheckBox, "fraStyleSettings", 114, 534, 357, 25, 3, "Added Savings Solver", "font=Verdana;size=11;bold;hidden;disabled;checked", "Action"},
    {"cboxIncludeCover", NoIndex, K::CheckBox, "fraStyleSettings", 114, 272, 172, 25, 4, "Cover Page", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeAssumptions", NoIndex, K::CheckBox, "fraStyleSettings", 114, 296, 297, 25, 7, "Personal Info and Assumptions", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeDisclaimers", NoIndex, K::CheckBox, "fraStyleSettings", 114, 510, 357, 25, 8, "Disclaimers", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeInvestments", NoIndex, K::CheckBox, "fraStyleSettings", 114, 320, 357, 25, 9, "Assets and Investments", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeInfusions", NoIndex, K::CheckBox, "fraStyleSettings", 114, 344, 357, 25, 10, "Cash Infusions", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeExpenses", NoIndex, K::CheckBox, "fraStyleSettings", 114, 368, 357, 25, 11, "Special Expenses", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeIncomeGraph", NoIndex, K::CheckBox, "fraStyleSettings", 114, 462, 357, 25, 12, "Retirement Income Graph", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeSavingsGraph", NoIndex, K::CheckBox, "fraStyleSettings", 114, 438, 357, 25, 13, "Savings Graph", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeLifeNeeds", NoIndex, K::CheckBox, "fraStyleSettings", 114, 582, 357, 25, 14, "Life Insurance Needs", "font=Verdana;size=11;bold;hidden;checked", "Action"},
    {"cboxIncludeSpreadsheet", NoIndex, K::CheckBox, "fraStyleSettings", 114, 486, 357, 25, 15, "Spreadsheet (9 most important columns)", "font=Verdana;size=11;bold;checked", "Action"},
    {"Label7", 1, K::Label, "fraStyleSettings", 26, 243, 361, 17, 19, "Select pages you want to include below:", "font=Verdana;size=11;bold;multi", ""},
    {"cboxIncludeLiabilities", NoIndex, K::CheckBox, "fraStyleSettings", 114, 393, 357, 25, 20, "Liabilities", "font=Verdana;size=11;bold;checked", "Action"},
    {"cboxIncludeNetWorth", NoIndex, K::CheckBox, "fraStyleSettings", 114, 415, 357, 25, 21, "Net Worth", "font=Verdana;size=11;bold;checked", "Action"},
    {"fraReportTitle", NoIndex, K::CustomGroupBox, "", 10, 8, 481, 56, 3, "Report Title", "nofocus", ""},
    {"txtTitle", NoIndex, K::TextField, "fraReportTitle", 23, 31, 322, 22, 2, "Retirement Income Report", "font=Verdana;size=11;bold;back=#FFFFFF;max=40", ""},
    {"fraAgeSettings", NoIndex, K::CustomGroupBox, "", 10, 69, 481, 148, 4, "Misc Settings", "nofocus", ""},
    {"cboxIncludePageNumbers", NoIndex, K::CheckBox, "fraAgeSettings", 30, 128, 193, 25, 2, "Print Page Numbers", "font=Verdana;size=11;bold;checked", "Action"},
    {"txtFrom", NoIndex, K::TextField, "fraAgeSettings", 298, 103, 38, 21, 0, "30", "font=Verdana;size=11;bold;back=#FFFFAA;align=3;max=3;figure", "LostFocus"},
    {"txtTo", NoIndex, K::TextField, "fraAgeSettings", 394, 103, 38, 21, 1, "100", "font=Verdana;size=11;bold;back=#FFFFAA;align=3;max=3;figure", "LostFocus"},
    {"Label7", 2, K::Label, "fraAgeSettings", 30, 186, 297, 17, 4, "Select Report Design:", "font=Verdana;size=11;bold;multi", ""},
    {"Label2", NoIndex, K::Label, "fraAgeSettings", 254, 104, 41, 17, 5, "From:", "font=Verdana;size=11;multi", ""},
    {"Label3", NoIndex, K::Label, "fraAgeSettings", 357, 104, 32, 17, 6, "To:", "font=Verdana;size=11;multi", ""},
    {"Label4", NoIndex, K::Label, "fraAgeSettings", 106, 104, 136, 25, 7, "Primary Client Age", "font=Verdana;size=11;multi", ""},
    {"cboxPrintClientName", NoIndex, K::CheckBox, "fraAgeSettings", 30, 149, 441, 25, 10, "Print Client Name on Every Page", "font=Verdana;size=11;bold", "Action"},
    {"selectReportDesign", NoIndex, K::PopupMenu, "fraAgeSettings", 168, 186, 313, 20, 11, "", "font=Verdana;size=11", "Change"},
    {"Label7", 4, K::Label, "fraAgeSettings", 30, 84, 380, 17, 12, "Set Spreadsheet Age Range to Print:", "font=Verdana;size=11;bold;multi", ""},
    {"cmdCancel", NoIndex, K::PushButton, "", 351, 614, 137, 45, 5, "Cancel", "", "Action,Open"},
    {"Label7", 3, K::Label, "", 353, 31, 145, 17, 6, "(40 character limit)", "font=Verdana;size=11;multi", ""},
};
// clang-format on

// The design pop-up's items, indexed as the report reads the design.
const QStringList kDesigns = { QStringLiteral("Classic - No Images"),
    QStringLiteral("Green - Images"),
    QStringLiteral("Green - Images - Multi-Ethnic") };

// The window's plain entry field: it tells the window when the user leaves
// it, not when the window merely loses the front or a menu or pop-up has the
// keyboard for a moment.
class PlainField : public QLineEdit
{
public:
    // There are two ways to left(): focusOutEvent calls it when the departure counts at once, and
    // the callback given here lets FocusLeaving report one itself.
    explicit PlainField(QWidget* parent = nullptr)
        : QLineEdit(parent)
        , m_leaving(new FocusLeaving(*this, [this] { left(); }))
    {
    }

    // Empty until a binder sets it. The title field's table row lists no LostFocus event, so
    // leaving that field does nothing.
    std::function<void()> LostFocus;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        // The line edit finishes its own focus handling first, because the handler called below
        // may show a message and move the focus back here. Qt::ActiveWindowFocusReason means that
        // the whole window lost the front, which is not leaving the field.
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::ActiveWindowFocusReason && m_leaving->leavesNow(*event))
            left();
    }

private:
    void left()
    {
        if (LostFocus)
            LostFocus();
    }

    FocusLeaving* m_leaving;
};

void styleGroupBox(CustomGroupBox& box)
{
    const QColor green(0x00, 0x66, 0x00);
    box.Style = 1;
    box.HasHeader = true;
    box.HeaderFullWidth = true;
    box.HeaderColour = green;
    box.BoxColour = green;
    box.TextColour = Qt::white;
    box.TextFont = QStringLiteral("System");
    box.TextSize = 0;
    box.TextAlign = 0;
    box.Bold = box.Italic = box.Underline = box.RoundedCorners = false;
}

// A QPointer turns null by itself when the window is deleted, so the slot cannot be left pointing
// at a dead window.
QPointer<frmPrint>& slot()
{
    static QPointer<frmPrint> window;
    return window;
}

// The plan's end age of the illustration, read from the open plan.
qint64 endAge()
{
    // Throwing keeps a missing plan from being read as an end age of 0, which the age checks would
    // then compare against.
    if (!qvGlobalFunctions::gPlan)
        throw NilObjectException(QStringLiteral("No plan is open."));
    return (*qvGlobalFunctions::gPlan)[QStringLiteral("EndIllustrationAge")].toInt64();
}

void tellAges(const QString& message)
{
    platform::Question question;
    question.title = reports::ages::MessageTitle;
    question.text = message;
    question.icon = platform::Icon::Note;
    // Ok is the one button offered, so the answer that comes back carries no information and is
    // dropped.
    question.buttons = { platform::Answer::Ok };
    question.defaultAnswer = platform::Answer::Ok;
    platform::presenter().ask(question);
}

} // namespace

const QString frmPrint::NothingSelectedText = QStringLiteral("Nothing selected to print!");

frmPrint& frmPrint::instance()
{
    QPointer<frmPrint>& window = slot();
    // A cancelled window lives on until the event loop deletes it. The m_closed test keeps such a
    // window from being handed out again.
    if (!window || window->m_closed)
        window = new frmPrint();
    return *window;
}

bool frmPrint::exists()
{
    // Asks without building anything, whereas instance() would create a window just to answer.
    return slot() && !slot()->m_closed;
}

void frmPrint::showModal()
{
    // After Print this is the same hidden window with its checked ages; showEvent brings the title
    // and some of the boxes up to date when it appears.
    frmPrint& window = instance();
    // Shown again after Print, it comes in front of the report windows it opened.
    window.raise();
    utility::runModal(window);
}

frmPrint::frmPrint(QWidget* parent)
    : StretchWindow(parent)
    , m_form(this)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Settings"));
    // Qt::CustomizeWindowHint turns off the default title bar hints, so the window gets the title
    // and close box named here and no minimize or maximize button is asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(DesignWidth, DesignHeight);
    StretchPDS::guarded(QStringLiteral("StretchPDS.StretchWindow.constructor"), [this] {
        paintBackground();
        // The maker and the binders have to be registered before build() goes through the table,
        // since that is when controls are made and their events connected.
        addBinders();
        m_form.build(kControls);
        m_form.applyFocusOrder();
        // The Open handlers wait until the whole table is built. Print is the first row and Cancel
        // one of the last, yet each handler may read the position of both.
        for (const auto& open : m_openHandlers)
            open();
    });
    Event_Open();
}

frmPrint::~frmPrint() = default;

void frmPrint::addBinders()
{
    using ui::layout::runHandler;
    // Supplies the widgets that need a class or contents of their own. The other kinds, such as
    // check boxes, labels and push buttons, get nullptr here and are not made by this function.
    m_form.setMaker([](const ControlRow& row, QWidget* parent) -> QWidget* {
        switch (row.kind) {
        case K::CustomGroupBox: {
            auto* box = new CustomGroupBox(parent);
            styleGroupBox(*box);
            return box;
        }
        case K::PopupMenu: {
            // Filled before the Change handler is attached: building changes nothing in App.
            auto* popup = new QComboBox(parent);
            popup->addItems(kDesigns);
            // Starts on "Green - Images"; loadChoices later selects the item that belongs to the
            // stored design.
            popup->setCurrentIndex(1);
            return popup;
        }
        case K::TextField:
            return new PlainField(parent);
        default:
            return nullptr;
        }
    });
    // A binder's name is the control's name, an underscore and an event from the last column of
    // the table: the cmdPrint row lists "Action,Open", which gives cmdPrint_Action and
    // cmdPrint_Open. Renaming a control means changing its row, its binders and its accessor
    // together.
    m_form.addBinder(QStringLiteral("cmdPrint_Action"),
        [this](QWidget* w) { ui::layout::onAction(w, [this] { cmdPrint_Action(); }); });
    m_form.addBinder(QStringLiteral("cmdCancel_Action"),
        [this](QWidget* w) { ui::layout::onAction(w, [this] { cmdCancel_Action(); }); });
    // Binding an Open event just queues the handler; the constructor runs the queue after the
    // build.
    m_form.addBinder(QStringLiteral("cmdPrint_Open"),
        [this](QWidget*) { m_openHandlers.emplace_back([this] { cmdPrint_Open(); }); });
    m_form.addBinder(QStringLiteral("cmdCancel_Open"),
        [this](QWidget*) { m_openHandlers.emplace_back([this] { cmdCancel_Open(); }); });
    // A box's Action follows every change of its value, by the user or by code.
    for (const printing::Option* option : printing::checkBoxes()) {
        // The lambdas keep the option's pointer, so the entries of printing::checkBoxes() must
        // live as long as the window. Each entry's checkBox text must match the name of a check
        // box row in the table.
        m_form.addBinder(QString::fromLatin1(option->checkBox) + QStringLiteral("_Action"), [this, option](QWidget* w) {
            connect(qobject_cast<QCheckBox*>(w), &QCheckBox::toggled, this, [this, option] {
                runHandler([this, option] { checkBox_Action(*option); });
            });
        });
    }
    m_form.addBinder(QStringLiteral("selectReportDesign_Change"), [this](QWidget* w) {
        // The signal also comes when code selects another item, as loadChoices does, but not when
        // the index stays the same.
        connect(qobject_cast<QComboBox*>(w), &QComboBox::currentIndexChanged, this, [this] {
            runHandler([this] { selectReportDesign_Change(); });
        });
    });
    m_form.addBinder(QStringLiteral("txtFrom_LostFocus"), [this](QWidget* w) {
        // The cast is unchecked. It holds because the maker above creates a PlainField for each
        // text field row; a different widget class there would break this line and the one for
        // txtTo.
        static_cast<PlainField*>(w)->LostFocus = [this] { runHandler([this] { txtFrom_LostFocus(); }); };
    });
    m_form.addBinder(QStringLiteral("txtTo_LostFocus"), [this](QWidget* w) {
        static_cast<PlainField*>(w)->LostFocus = [this] { runHandler([this] { txtTo_LostFocus(); }); };
    });
}

// --- Controls ----------------------------------------------------------------------------

QPushButton* frmPrint::cmdPrint() const
{
    // This accessor and those below look the control up by its table name at each call and keep no
    // pointer. They work once the form is built, and the type asked for has to fit the kind in the
    // control's row.
    return m_form.control<QPushButton>(QStringLiteral("cmdPrint"));
}
CustomGroupBox* frmPrint::fraStyleSettings() const
{
    return m_form.control<CustomGroupBox>(QStringLiteral("fraStyleSettings"));
}
QCheckBox* frmPrint::cboxIncludeRMDs() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeRMDs"));
}
QCheckBox* frmPrint::cboxIncludeClientNotes() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeClientNotes"));
}
QCheckBox* frmPrint::cboxIncludeSavingsSolver() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeSavingsSolver"));
}
QCheckBox* frmPrint::cboxIncludeCover() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeCover"));
}
QCheckBox* frmPrint::cboxIncludeAssumptions() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeAssumptions"));
}
QCheckBox* frmPrint::cboxIncludeDisclaimers() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeDisclaimers"));
}
QCheckBox* frmPrint::cboxIncludeInvestments() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeInvestments"));
}
QCheckBox* frmPrint::cboxIncludeInfusions() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeInfusions"));
}
QCheckBox* frmPrint::cboxIncludeExpenses() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeExpenses"));
}
QCheckBox* frmPrint::cboxIncludeIncomeGraph() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeIncomeGraph"));
}
QCheckBox* frmPrint::cboxIncludeSavingsGraph() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeSavingsGraph"));
}
QCheckBox* frmPrint::cboxIncludeLifeNeeds() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeLifeNeeds"));
}
QCheckBox* frmPrint::cboxIncludeSpreadsheet() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeSpreadsheet"));
}
QLabel* frmPrint::Label7(qint64 index) const
{
    // Four rows share the name Label7 and differ by index, 1 to 4. Index 3, for example, is the
    // "(40 character limit)" label beside the title box.
    return m_form.control<QLabel>(QStringLiteral("Label7"), index);
}
QCheckBox* frmPrint::cboxIncludeLiabilities() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeLiabilities"));
}
QCheckBox* frmPrint::cboxIncludeNetWorth() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludeNetWorth"));
}
CustomGroupBox* frmPrint::fraReportTitle() const
{
    return m_form.control<CustomGroupBox>(QStringLiteral("fraReportTitle"));
}
QLineEdit* frmPrint::txtTitle() const
{
    return m_form.control<QLineEdit>(QStringLiteral("txtTitle"));
}
CustomGroupBox* frmPrint::fraAgeSettings() const
{
    return m_form.control<CustomGroupBox>(QStringLiteral("fraAgeSettings"));
}
QCheckBox* frmPrint::cboxIncludePageNumbers() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxIncludePageNumbers"));
}
QLineEdit* frmPrint::txtFrom() const
{
    return m_form.control<QLineEdit>(QStringLiteral("txtFrom"));
}
QLineEdit* frmPrint::txtTo() const
{
    return m_form.control<QLineEdit>(QStringLiteral("txtTo"));
}
QLabel* frmPrint::Label2() const
{
    return m_form.control<QLabel>(QStringLiteral("Label2"));
}
QLabel* frmPrint::Label3() const
{
    return m_form.control<QLabel>(QStringLiteral("Label3"));
}
QLabel* frmPrint::Label4() const
{
    return m_form.control<QLabel>(QStringLiteral("Label4"));
}
QCheckBox* frmPrint::cboxPrintClientName() const
{
    return m_form.control<QCheckBox>(QStringLiteral("cboxPrintClientName"));
}
QComboBox* frmPrint::selectReportDesign() const
{
    return m_form.control<QComboBox>(QStringLiteral("selectReportDesign"));
}
QPushButton* frmPrint::cmdCancel() const
{
    return m_form.control<QPushButton>(QStringLiteral("cmdCancel"));
}

QCheckBox* frmPrint::checkBox(const printing::Option& option) const
{
    // Goes from an option to its box by name, which lets the loops over printing::checkBoxes() and
    // sectionBoxes() do without the separate accessors.
    return m_form.control<QCheckBox>(QString::fromLatin1(option.checkBox));
}

// --- Layout and painting -----------------------------------------------------------------

void frmPrint::cmdPrint_Open()
{
    // As the default button, Print is pressed by Return even while a text field has the focus;
    // cmdPrint_Action allows for that.
    cmdPrint()->setDefault(true);
    // Zero means that the places are not saved yet. Whichever Open handler runs first saves both
    // before a button moves; otherwise the second would read a place already changed.
    if (LeftBtnLeft == 0) {
        LeftBtnLeft = cmdPrint()->x();
        RightBtnLeft = cmdCancel()->x();
    }
    // The buttons swap sides: from the table's places Print goes from 204 to 351 and Cancel from
    // 351 to 204. The height becomes 22 in place of the table's 45.
    cmdPrint()->setGeometry(static_cast<int>(RightBtnLeft), cmdPrint()->y(), cmdPrint()->width(), 22);
}

void frmPrint::cmdCancel_Open()
{
    // If Print has already moved, its x() is now Cancel's old place, so this handler must work
    // from the saved value.
    if (LeftBtnLeft == 0) {
        LeftBtnLeft = cmdPrint()->x();
        RightBtnLeft = cmdCancel()->x();
    }
    cmdCancel()->setGeometry(static_cast<int>(LeftBtnLeft), cmdCancel()->y(), cmdCancel()->width(), 22);
}

void frmPrint::paintBackground()
{
    const QColor silver = QColor::fromRgb(theme::appTheme().colorSilver);
    // Paint comes through here too, and setting a palette asks for another repaint. Leaving early
    // when the colour already fits keeps painting from setting itself off again.
    if (palette().color(QPalette::Window) == silver)
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, silver);
    setPalette(p);
}

void frmPrint::Paint(QPainter&, const QVector<QRect>&)
{
    paintBackground();
}

// --- Opening and activation --------------------------------------------------------------

void frmPrint::Open()
{
    // The flags have to be read into App before loadChoices copies them to the boxes. Moving the
    // boxes needs just the built controls, so it can come first.
    reorderBoxes();
    loadAgeRange();
    printing::readOpeningFlags(app());
    loadChoices();
}

void frmPrint::reorderBoxes()
{
    // The three places hold, from the top, disclaimers, savings solver and
    // RMDs; afterwards savings solver, RMDs and disclaimers. The design
    // bounds the window scales from move with them.
    tmpCboxDisclaimers_top = cboxIncludeDisclaimers()->y();
    // Two old tops are saved, and the third needs no saving because RMDs moves last. With the
    // table's values, disclaimers goes from 510 to 558, savings solver from 534 to 510 and RMDs
    // from 558 to 534.
    tmpCboxSavingsSolver_top = cboxIncludeSavingsSolver()->y();
    const auto moveTop = [this](QWidget* box, int top) {
        box->move(box->x(), top);
        setDesignValue(box, top, DesignBound::Top);
    };
    moveTop(cboxIncludeDisclaimers(), cboxIncludeRMDs()->y());
    moveTop(cboxIncludeSavingsSolver(), static_cast<int>(tmpCboxDisclaimers_top));
    moveTop(cboxIncludeRMDs(), static_cast<int>(tmpCboxSavingsSolver_top));
}

void frmPrint::loadAgeRange()
{
    // The range starts at gAge[0] and ends at the plan's end age. Both go into the members as well
    // as the fields, since the checks and the report use the members; setting a field's text runs
    // no check.
    To_Age = endAge();
    txtTo()->setText(QString::number(To_Age));
    From_Age = qvGlobalFunctions::gAge[0];
    txtFrom()->setText(QString::number(From_Age));
    txtFrom()->selectAll();
}

void frmPrint::loadChoices()
{
    const App& a = app();
    // The boxes the mode and the activation set, and the savings solver, which keeps its design state.
    const QStringList own = { QStringLiteral("cboxIncludeLifeNeeds"),
        QStringLiteral("cboxIncludeRMDs"),
        QStringLiteral("cboxIncludeSavingsSolver") };
    for (const printing::Option* option : printing::checkBoxes()) {
        // A flag other than 1 shows as an unticked box. A tick that changes here also passes
        // through checkBox_Action, which writes the box's state back to the same flag.
        if (!own.contains(QLatin1String(option->checkBox)))
            checkBox(*option)->setChecked(a.*option->flag == 1);
    }
    // A stored design without an item of its own shows the one the report prints for it.
    selectReportDesign()->setCurrentIndex(printing::designItem(a.prtPrintClassic));
    // Fills in the title and the boxes that depend on the mode, which the loop above passed over.
    Event_Activate();
    // This comes after the loop, which would otherwise set the box from its stored flag. Disabling
    // it keeps the user from unticking it, while setChecked still works on a disabled box.
    if (a.prtIncludeDisclaimersAlways == 1) {
        cboxIncludeDisclaimers()->setEnabled(false);
        cboxIncludeDisclaimers()->setChecked(true);
    }
}

void frmPrint::Event_Activate()
{
    const App& a = app();
    // The two modes have separate titles, so a title typed for a life insurance report does not
    // replace the ordinary one. cmdPrint_Action stores the title by the same test.
    if (a.prtLifeNeeds == 1) {
        txtTitle()->setText(a.prtTitleLifeNeeds);
        cboxIncludeLifeNeeds()->setEnabled(true);
        cboxIncludeLifeNeeds()->setVisible(true);
        cboxIncludeLifeNeeds()->setChecked(a.prtIncludeLifeNeeds == 1);
    } else {
        txtTitle()->setText(a.prtTitle);
        // The table starts this box ticked, so hiding it is what keeps it from counting as a
        // chosen section in VerifyCheckBoxesValid.
        cboxIncludeLifeNeeds()->setEnabled(false);
        cboxIncludeLifeNeeds()->setVisible(false);
    }
    // The table builds the RMDs box hidden; it first becomes visible here.
    for (QCheckBox* box : { cboxIncludeClientNotes(), cboxIncludeRMDs() }) {
        box->setVisible(true);
        box->setEnabled(true);
    }
    // The flags follow each toggle, so showing the window again gives back the ticks the user
    // left.
    cboxIncludeClientNotes()->setChecked(a.prtIncludeClientNotes == 1);
    cboxIncludeRMDs()->setChecked(a.prtIncludeRMDs == 1);
}

void frmPrint::showEvent(QShowEvent* event)
{
    StretchWindow::showEvent(event);
    // At each showing only: coming back to the front (after one of the
    // window's own messages, say) keeps what the user typed. The age range
    // kept from the last showing stays while the plan's ages hold it; a plan
    // that no longer does (another client file, an end come down) gives its
    // own range, as a new window takes it.
    if (!event->spontaneous())
        ui::layout::runHandler([this] {
            // The kept ages are tested and, if need be, replaced before anything else, so the
            // fields never open on a range the plan refuses.
            if (!ageRangeHolds())
                loadAgeRange();
            Event_Activate();
        });
}

// --- Boxes and design --------------------------------------------------------------------

void frmPrint::checkBox_Action(const printing::Option& option)
{
    // The flag follows the box at once and cancel() does not put it back. Handing the options to
    // printing::writeOptions waits until Print.
    app().*option.flag = checkBox(option)->isChecked() ? 1 : 0;
}

void frmPrint::selectReportDesign_Change()
{
    // The item's index is itself the stored design, so the order of kDesigns must not change
    // without changing what the report reads.
    app().prtPrintClassic = selectReportDesign()->currentIndex();
}

// --- Ages --------------------------------------------------------------------------------

void frmPrint::txtFrom_LostFocus()
{
    checkAgeField(txtFrom());
}

void frmPrint::txtTo_LostFocus()
{
    checkAgeField(txtTo());
}

bool frmPrint::checkAgeField(QLineEdit* field)
{
    // The message, the focus coming back and the selection run no second check.
    if (m_checkingAge)
        return true;
    // The guard matters when the user moves from one age field to the other: taking the focus back
    // makes the second field lose it, and that field's handler returns at once instead of showing
    // a message of its own.
    m_checkingAge = true;
    // The flag is cleared on each way out, including an exception from endAge() when no plan is
    // open; left set, it would switch off later checks.
    const auto done = qScopeGuard([this] { m_checkingAge = false; });

    const bool from = field == txtFrom();
    qint64& inForce = from ? From_Age : To_Age;
    // Each end is checked against the other end's age in force, not against the text in the other
    // field. The outcome holds either the accepted age or the message to show.
    const reports::ages::Outcome outcome = from
        ? reports::ages::checkFrom(field->text(), To_Age, qvGlobalFunctions::MinAge)
        : reports::ages::checkTo(field->text(), From_Age, endAge());
    if (const qint64* age = std::get_if<qint64>(&outcome)) {
        // The member changes just for an accepted entry, so it stays usable as the value to fall
        // back on.
        inForce = *age;
        return true;
    }
    tellAges(std::get<QString>(outcome));
    // The field shows the age in force again, selected, with the keyboard, to
    // be corrected; that age passes its check, so the next click on Cancel
    // (or anywhere) goes through.
    field->setFocus(Qt::OtherFocusReason);
    // Replacing the text clears a selection, so selectAll has to follow it. With 45 in force, a
    // refused entry turns back into a selected 45 that the next key replaces.
    field->setText(QString::number(inForce));
    field->selectAll();
    return false;
}

bool frmPrint::ageRangeHolds() const
{
    // Tests the ages in force and not the fields' text. They are turned into text because the
    // checks take what a user would type, which keeps one set of rules for both uses.
    return std::holds_alternative<qint64>(
               reports::ages::checkFrom(QString::number(From_Age), To_Age, qvGlobalFunctions::MinAge))
        && std::holds_alternative<qint64>(reports::ages::checkTo(QString::number(To_Age), From_Age, endAge()));
}

bool frmPrint::checkFieldBeingEdited()
{
    QWidget* focused = focusWidget();
    // The comparison also justifies the cast, as both accessors return line edits. With the focus
    // anywhere else there is no age entry waiting, and the result is true.
    if (focused == txtFrom() || focused == txtTo())
        return checkAgeField(static_cast<QLineEdit*>(focused));
    return true;
}

// --- Print and Cancel --------------------------------------------------------------------

bool frmPrint::VerifyCheckBoxesValid() const
{
    for (const printing::Option* option : printing::sectionBoxes()) {
        QCheckBox* box = checkBox(*option);
        // isVisibleTo(this) asks whether the box would show if the window did, so the answer does
        // not depend on the window being on screen. A hidden box that is still ticked does not
        // count.
        if (box->isVisibleTo(this) && box->isChecked())
            return true;
    }
    return false;
}

void frmPrint::SavePrintSettings()
{
    App& a = app();
    // Goes over the whole list because a box that has kept its built state, as the savings solver
    // can, has sent no signal and so has not written its flag.
    for (const printing::Option* option : printing::checkBoxes())
        a.*option->flag = checkBox(*option)->isChecked() ? 1 : 0;
    printing::writeOptions(a);
}

void frmPrint::cmdPrint_Action()
{
    // Return presses Print while an age field has the focus: its entry is
    // checked first, as leaving the field would.
    if (!checkFieldBeingEdited())
        return;
    // Checked before anything is stored or hidden, so after the message the user is back in the
    // open window with the entries intact.
    if (!VerifyCheckBoxesValid()) {
        platform::presenter().alert(NothingSelectedText);
        return;
    }
    App& a = app();
    const QString title = txtTitle()->text().trimmed();
    // The title goes into App before SavePrintSettings hands App over to be written.
    if (a.prtLifeNeeds == 1)
        a.prtTitleLifeNeeds = title;
    else
        a.prtTitle = title;
    // Hidden, not closed: the slot keeps this window, and the next request finds it with its ages.
    hide();
    SavePrintSettings();
    // The window deletes itself when it is closed.
    auto* report = new winReport();
    // The ages must be set before ShowMe, where the snapshot is taken; ages set later would miss
    // it.
    report->from_age = From_Age;
    report->to_age = To_Age;
    // The report's snapshot, taken here, keeps the mode; the request ends now.
    report->ShowMe();
    a.prtLifeNeeds = 0;
}

void frmPrint::cmdCancel_Action()
{
    cancel();
}

void frmPrint::cancel()
{
    hide();
    // Ends a life insurance request that was not printed, so the next ordinary request does not
    // open in that mode.
    app().prtLifeNeeds = 0;
    // Closed: the next request builds a new window.
    m_closed = true;
    // The slot is emptied just if it still holds this window, so a newer window stored there is
    // left alone.
    if (slot() == this)
        slot() = nullptr;
    // The call can come from the Cancel button's own signal or from closeEvent, with this object
    // still in use further up the stack; deletion therefore waits for the event loop.
    deleteLater();
}

void frmPrint::closeEvent(QCloseEvent* event)
{
    // The close box acts as Cancel.
    event->accept();
    // After Cancel the window is already marked closed, so a close event that still arrives does
    // not run cancel() twice.
    if (!m_closed)
        ui::layout::runHandler([this] { cancel(); });
}

void frmPrint::keyPressEvent(QKeyEvent* event)
{
    // No button carries the cancel mark: Escape presses nothing.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event stops it from going on to a parent widget, and returning keeps the
        // base class from acting on it.
        event->accept();
        return;
    }
    StretchWindow::keyPressEvent(event);
}
