/*
 * Carries out the worksheet window's events: context help, "N/A" messages, tax-rate checks,
 * painting, page switching and the theme. Handlers listed in AMB_WORKSHEET_TABLE_HANDLERS are
 * generated by macros and pass their own names to tableHandler, which picks the work from two
 * lookup tables; the others are written out by hand. The view buttons and the full-screen
 * navigation meet in PagePanel1, whose value is 0 for the spreadsheet, 1 for income and 2 for
 * savings. UpdateTheme stores the theme name in m_theme, which the paint helpers read at each
 * repaint, so a theme change needs no calls to them.
 */
#include "ui/worksheet/GraphScale.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include "platform/Seams.h"

#include <QApplication>
#include <QHeaderView>

#include <cmath>
#include <utility>

using namespace worksheet;

namespace {

// Help topic numbers of the entry fields; a spouse field takes its client twin's.
const QHash<QString, std::int64_t>& helpTopics()
{
    // Built on the first call and shared afterwards. Like fields of different accounts share a
    // topic: the four balance fields all give 6. Keys carry no trailing 1, because lookups pass
    // the control name through clientTwin first.
    static const QHash<QString, std::int64_t> topics = {
        { QStringLiteral("txtAge"), 1 },
        { QStringLiteral("txtRetAge"), 2 },
        { QStringLiteral("txtJobIncome"), 5 },
        { QStringLiteral("txtRaise"), 10 },
        { QStringLiteral("txtTaxBalance"), 6 },
        { QStringLiteral("txtTaxContrib"), 15 },
        { QStringLiteral("txtTaxRet"), 8 },
        { QStringLiteral("txtTaxRetRet"), 17 },
        { QStringLiteral("txtSocSec"), 19 },
        { QStringLiteral("txtSocSecStopAge"), 23 },
        { QStringLiteral("txtTaxFreeBalance"), 6 },
        { QStringLiteral("txtTaxFreeContrib"), 15 },
        { QStringLiteral("txtTaxFreeRet"), 8 },
        { QStringLiteral("txtTaxFreeRetRet"), 17 },
        { QStringLiteral("txtPension"), 13 },
        { QStringLiteral("txtPensionAge"), 16 },
        { QStringLiteral("txtPensionStopAge"), 22 },
        { QStringLiteral("txtTaxDeferredBalance"), 6 },
        { QStringLiteral("txtTaxDeferredContrib"), 15 },
        { QStringLiteral("txtMatch"), 11 },
        { QStringLiteral("txtTaxDefRet"), 8 },
        { QStringLiteral("txtTaxDefRetRet"), 17 },
        { QStringLiteral("txtTaxDefNQBalance"), 6 },
        { QStringLiteral("txtTaxDefNQContrib"), 15 },
        { QStringLiteral("txtTaxDefNQCostBasis"), 20 },
        { QStringLiteral("txtTaxDefNQMaxWithdrawal"), 21 },
        { QStringLiteral("txtTaxDefNQRet"), 8 },
        { QStringLiteral("txtTaxDefNQRetRet"), 17 },
        { QStringLiteral("txtRetIncome"), 7 },
        { QStringLiteral("txtInflation"), 4 },
        { QStringLiteral("txtEndIllustrationAge"), 24 },
        { QStringLiteral("txtFedTaxRate"), 18 },
        { QStringLiteral("txtStateTaxRate"), 18 },
        { QStringLiteral("txtEffTaxRate"), 18 },
        { QStringLiteral("txtFedTaxRateRet"), 18 },
        { QStringLiteral("txtStateTaxRateRet"), 18 },
        { QStringLiteral("txtEffTaxRateRet"), 18 },
    };
    return topics;
}

// Why an "N/A" overlay's value does not apply; a spouse overlay shows its client twin's.
const QHash<QString, QString>& notApplicableMessages()
{
    // The two shared texts have to be declared before the table, since its initialiser reads them.
    static const QString contribution = QStringLiteral(
        "This Contribution rate is N/A not applicable because contributions are stopped at the Retirement Age. ");
    static const QString preReturn
        = QStringLiteral("This Return is N/A not applicable because the pre-retirement period is over. ");
    // A key here does two jobs besides supplying the text: it makes tableHandler answer that
    // overlay's MouseDown, and it takes that handler off the list from incompleteHandlers.
    static const QHash<QString, QString> messages = {
        { QStringLiteral("jobNA"),
            QStringLiteral(
                "This Job Income is N/A not applicable because contributions are stopped at the Retirement Age. ") },
        { QStringLiteral("raiseNA"),
            QStringLiteral("The Raise is N/A not applicable because job income is stopped at the Retirement Age. ") },
        { QStringLiteral("tdqmatchNA"),
            QStringLiteral(
                "The Match is N/A not applicable because contributions are stopped at the Retirement Age. ") },
        { QStringLiteral("taxcontribNA"), contribution },
        { QStringLiteral("tfcontribNA"), contribution },
        { QStringLiteral("tdqcontribNA"), contribution },
        { QStringLiteral("tdnqcontribNA"), contribution },
        { QStringLiteral("taxretNA"), preReturn },
        { QStringLiteral("tfretNA"), preReturn },
        { QStringLiteral("tdqretNA"), preReturn },
        { QStringLiteral("tdnqretNA"), preReturn },
    };
    return messages;
}

// Drops one trailing 1, so "txtRaise1" gives "txtRaise" and "taxretNA1" gives "taxretNA". A name
// without that ending comes back unchanged, so client names may be passed as well.
QString clientTwin(QString name)
{
    if (name.endsWith(QLatin1Char('1')))
        name.chop(1);
    return name;
}

// An empty theme name counts as classic, so the painting code needs no separate case for a window
// whose theme has not been named.
bool classicLook(const QString& theme)
{
    return theme.isEmpty() || theme == QLatin1String("classic");
}

} // namespace

// --- Handlers whose bodies come from tables, and those not built yet -------------------

void frmWorksheet2011::tableHandler(const char* name, QWidget*)
{
    // The handler's name is the only input that decides the work; the widget pointer is not used.
    // "txtRaise1_myMouseDown" splits into "txtRaise1" and "myMouseDown", and its client twin
    // "txtRaise" selects topic 10.
    const QString handler = QString::fromLatin1(name);
    // Splitting at the last underscore keeps a control name whole even if it contains underscores
    // itself. Without an underscore the event would be the entire name and match neither case
    // below.
    const qsizetype cut = handler.lastIndexOf(QLatin1Char('_'));
    const QString controlName = handler.left(cut);
    const QString event = handler.mid(cut + 1);
    if (event == QLatin1String("myMouseDown")) {
        // A field without a topic sets the index to 0, so the topic of the field clicked before
        // does not linger.
        qvGlobalFunctions::helpIndex = helpTopics().value(clientTwin(controlName), 0);
        return;
    }
    // The table is asked first because a MouseDown handler may belong to a control with no
    // message, and showNotApplicable would then put up an empty box.
    if (event == QLatin1String("MouseDown") && notApplicableMessages().contains(clientTwin(controlName))) {
        showNotApplicable(controlName);
        return;
    }
    // The rest do what this window has of their work so far: nothing.
}

// Takes the client's or the spouse's overlay name, as it maps the name to the client twin itself.
// It does not check that a message exists; tableHandler has done so before calling.
void frmWorksheet2011::showNotApplicable(const QString& fieldName)
{
    platform::presenter().newMsgBox(
        QStringLiteral("Already Retired"), notApplicableMessages().value(clientTwin(fieldName)));
}

// One body macro exists for each signature shape. The # operator turns the handler's name into the
// string tableHandler works from, so renaming a listed handler also changes which table entry it
// finds. T must be a complete type derived from QWidget here, or the pointer does not convert.
#define AMB_BODY_Plain(T, n)                                                                                           \
    void frmWorksheet2011::n(T* control)                                                                               \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
    }
#define AMB_BODY_Paint(T, n)                                                                                           \
    void frmWorksheet2011::n(T* control, QPainter&, const QVector<QRect>&)                                             \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
    }
// The result is false in every case, even after tableHandler has shown a message.
#define AMB_BODY_MouseDown(T, n)                                                                                       \
    bool frmWorksheet2011::n(T* control, int, int)                                                                     \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
        return false;                                                                                                  \
    }
#define AMB_BODY_MouseXY(T, n)                                                                                         \
    void frmWorksheet2011::n(T* control, int, int)                                                                     \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
    }
#define AMB_BODY_KeyText(T, n)                                                                                         \
    bool frmWorksheet2011::n(T* control, const QString&)                                                               \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
        return false;                                                                                                  \
    }
#define AMB_BODY_TabChanged(T, n)                                                                                      \
    void frmWorksheet2011::n(T* control, int)                                                                          \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
    }
#define AMB_BODY_Zoom(T, n)                                                                                            \
    void frmWorksheet2011::n(T* control, double)                                                                       \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
    }
#define AMB_BODY_GridKey(T, n)                                                                                         \
    bool frmWorksheet2011::n(T* control, int, int, int)                                                                \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
        return false;                                                                                                  \
    }
#define AMB_BODY_CellTextPaint(T, n)                                                                                   \
    bool frmWorksheet2011::n(T* control, QPainter&, int, int, double&, int, double&)                                   \
    {                                                                                                                  \
        tableHandler(#n, control);                                                                                     \
        return false;                                                                                                  \
    }
// Pastes the list's signature word onto AMB_BODY_, so an entry marked Zoom gets AMB_BODY_Zoom. A
// new signature word in the list needs a body macro of that name above, or this does not compile.
#define AMB_DEFINE_TABLE_HANDLER(sig, T, n) AMB_BODY_##sig(T, n)
// Defines the member functions for the whole list. incompleteHandlers expands the same list, so an
// entry added there appears in both places.
AMB_WORKSHEET_TABLE_HANDLERS(AMB_DEFINE_TABLE_HANDLER)
#undef AMB_DEFINE_TABLE_HANDLER

QStringList frmWorksheet2011::incompleteHandlers()
{
    // Starts from the names of all table handlers and takes out those for which tableHandler has
    // work, leaving the ones that do nothing.
    QStringList names;
#define AMB_LIST_TABLE_HANDLER(sig, T, n) names << QStringLiteral(#n);
    AMB_WORKSHEET_TABLE_HANDLERS(AMB_LIST_TABLE_HANDLER)
#undef AMB_LIST_TABLE_HANDLER
    names.removeIf([](const QString& n) {
        // The split and the two tests repeat those in tableHandler. If a new kind of event is
        // handled there, it must be excluded here too, or it will still be reported as incomplete.
        const qsizetype cut = n.lastIndexOf(QLatin1Char('_'));
        const QString event = n.mid(cut + 1);
        const QString control = clientTwin(n.left(cut));
        // myMouseDown handlers are taken out whether or not the field has a topic, since setting
        // the help index to 0 is work as well.
        return event == QLatin1String("myMouseDown")
            || (event == QLatin1String("MouseDown") && notApplicableMessages().contains(control));
    });
    // The result is in alphabetical order, not in the order of the handler list.
    names.sort();
    return names;
}

// --- Input area ----------------------------------------------------------------------------

void frmWorksheet2011::paintPageBackground(QWidget* canvas, QPainter& g, bool frame)
{
    // Outside the classic look nothing is drawn, which lets the backdrop show through the pages
    // that UpdateTheme makes transparent.
    if (!classicLook(m_theme))
        return;
    // The same green as the classic overlay colour in UpdateTheme. The two must change together,
    // or the "N/A" fields will stand out from the page.
    g.fillRect(canvas->rect(), QColor(0xC0, 0xFF, 0xC0));
    if (frame) {
        g.setPen(QColor(0xC0, 0xC0, 0xC0));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height. On a 100 by 50 canvas the rectangle becomes 99 by 49, and the outline lands on
        // the last column and row instead of outside them.
        g.drawRect(canvas->rect().adjusted(0, 0, -1, -1));
    }
}

void frmWorksheet2011::cnvYellowTab1_Open(Canvas*) { }

void frmWorksheet2011::tabCanvas0_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    paintPageBackground(c, g, true);
}
void frmWorksheet2011::tabCanvas01_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    paintPageBackground(c, g, true);
}
void frmWorksheet2011::pnlOther_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    paintPageBackground(c, g, true);
}
// The qualified and non-qualified canvases, client and spouse, take the fill without the outline.
void frmWorksheet2011::canvQual_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    paintPageBackground(c, g, false);
}
void frmWorksheet2011::canvNonQual_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    paintPageBackground(c, g, false);
}
void frmWorksheet2011::canvQual1_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    paintPageBackground(c, g, false);
}
void frmWorksheet2011::canvNonQual1_Paint(Canvas* c, QPainter& g, const QVector<QRect>&)
{
    paintPageBackground(c, g, false);
}

void frmWorksheet2011::txtAge_myMouseDown(::ageTextField* field)
{
    // Set before the test for a client file, so both paths leave the topic that the help table
    // also gives for txtAge.
    qvGlobalFunctions::helpIndex = 1;
    if (qvGlobalFunctions::ClientFile.isEmpty()) {
        // Lifts the lock that an earlier click may have left while a client file was open.
        field->setReadOnly(false);
        return;
    }
    field->setReadOnly(true);
    platform::presenter().newMsgBox(QStringLiteral("Change the Birthdate..."),
        QStringLiteral("You cannot change the Age when a Client File is open. You need to change the Client's "
                       "Birthdate on the Pro menu. Use the 'Edit Current Open Client' menu item"));
    field->selectAll();
}

bool frmWorksheet2011::LabelPersonalInfo_MouseDown(Label*, int, int)
{
    return false;
}

bool frmWorksheet2011::txtTaxDefRetLabel_MouseDown(Label*, int, int)
{
    return false;
}

void frmWorksheet2011::qnqTabStrip1_Open(::CustomTabPanelTabs* strip)
{
    // Emptying the strip first keeps a second Open from adding the tabs twice. The order of the
    // two tabs matters: their positions, 0 and 1, become page numbers in the TabChanged handlers.
    strip->clear();
    strip->appendTab(QStringLiteral("Qualified  "), false);
    strip->appendTab(QStringLiteral("  Non-Qualified"), false);
    strip->setValue(0);
}

void frmWorksheet2011::qnqTabStrip1_TabChanged(::CustomTabPanelTabs* strip, int)
{
    // The strip's value is used as the page number without translation, so tabs and pages have to
    // stay in the same order.
    PagePanelTaxDeffered()->setValue(strip->value());
}

void frmWorksheet2011::qnqTabStrip2_Open(::CustomTabPanelTabs* strip)
{
    // Both strips are filled by the same code, so a change to the tabs reaches client and spouse
    // alike; only the page panel they drive differs.
    qnqTabStrip1_Open(strip);
}

void frmWorksheet2011::qnqTabStrip2_TabChanged(::CustomTabPanelTabs* strip, int)
{
    PagePanelTaxDeffered1()->setValue(strip->value());
}

// --- Other assumptions ---------------------------------------------------------------------

bool frmWorksheet2011::validateRate(const char* planColumn, double value, bool enteredIsFederal)
{
    // The other rate of the same period: the plan's when a plan is loaded,
    // else the one its field holds.
    static const QHash<QString, QString> fieldOf = {
        { QStringLiteral("TaxesBefore_StateLocal"), QStringLiteral("txtStateTaxRate") },
        { QStringLiteral("TaxesBefore_Federal"), QStringLiteral("txtFedTaxRate") },
        { QStringLiteral("TaxesAfter_StateLocal"), QStringLiteral("txtStateTaxRateRet") },
        { QStringLiteral("TaxesAfter_Federal"), QStringLiteral("txtFedTaxRateRet") },
    };
    // planColumn names the other rate, not the one being entered, and has to be one of the four
    // keys above. The result is true when the new value is to be refused.
    const QString column = QString::fromLatin1(planColumn);
    double other = 0;
    // With a plan loaded the field is not consulted at all, even if its text differs from the
    // plan's figure.
    if (qvGlobalFunctions::gPlan) {
        other = std::as_const(*qvGlobalFunctions::gPlan)[column].toDouble();
    } else {
        const auto* field = control<::EntryField>(fieldOf.value(column));
        // What the user typed takes precedence over the displayed text, which serves only when
        // nothing typed is recorded.
        other = ::EntryField::readNumber(field->mUserEnteredValue.isEmpty() ? field->text() : field->mUserEnteredValue);
    }
    // combinedRateExceeds takes the federal rate first and the state rate second, so the entered
    // value moves to the second place when it is the state rate.
    return enteredIsFederal ? combinedRateExceeds(value, other) : combinedRateExceeds(other, value);
}

bool frmWorksheet2011::txtFedTaxRate_ValidateNewValue(::perTextField*, double value)
{
    // A federal entry is checked against the state rate of the same period, hence the state column
    // with a true flag. The three handlers below follow the same crosswise pattern.
    return validateRate("TaxesBefore_StateLocal", value, true);
}
bool frmWorksheet2011::txtStateTaxRate_ValidateNewValue(::perTextField*, double value)
{
    return validateRate("TaxesBefore_Federal", value, false);
}
bool frmWorksheet2011::txtFedTaxRateRet_ValidateNewValue(::perTextField*, double value)
{
    return validateRate("TaxesAfter_StateLocal", value, true);
}
bool frmWorksheet2011::txtStateTaxRateRet_ValidateNewValue(::perTextField*, double value)
{
    return validateRate("TaxesAfter_Federal", value, false);
}

// An effective rate above 99 is refused like a federal or state rate that
// would make one, so an invalid rate is never taken into the plan.
bool frmWorksheet2011::txtEffTaxRate_ValidateNewValue(::perTextField*, double value)
{
    // True refuses the value. The limit itself is allowed: 99 passes and 99.5 does not.
    return value > 99;
}
bool frmWorksheet2011::txtEffTaxRateRet_ValidateNewValue(::perTextField*, double value)
{
    return value > 99;
}

void frmWorksheet2011::txtEffTaxRate_TextChange(::perTextField* field)
{
    // A copy is taken because remove() changes the string in place, and the field's own text must
    // stay as it is.
    QString text = field->text();
    if (text.remove(QLatin1Char('%')).trimmed().toDouble() > 99) {
        platform::presenter().alert(
            QStringLiteral("Invalid Pre-Retirement Tax Rates detected. Please review the entered values."));
        // The focus goes to the federal rate of the same period, not to the effective rate that
        // set off the alert.
        txtFedTaxRate()->setFocus();
    }
}

void frmWorksheet2011::txtEffTaxRateRet_TextChange(::perTextField* field)
{
    QString text = field->text();
    if (text.remove(QLatin1Char('%')).trimmed().toDouble() > 99) {
        platform::presenter().alert(
            QStringLiteral("Invalid Post-Retirement Tax Rates detected. Please review the entered values."));
        txtFedTaxRateRet()->setFocus();
    }
}

// --- Display area ------------------------------------------------------------------------

void frmWorksheet2011::canvGrid_Paint(Canvas* c, QPainter& g, const QVector<QRect>& areas)
{
    // No listed areas means the whole canvas is to be painted; otherwise only the given rectangles
    // are filled.
    if (areas.isEmpty()) {
        g.fillRect(c->rect(), QColor(0x00, 0x00, 0x80));
        return;
    }
    for (const QRect& area : areas)
        g.fillRect(area, QColor(0x00, 0x00, 0x80));
}

void frmWorksheet2011::canvGrid_Open(Canvas* c)
{
    const QWidget* page = c->parentWidget();
    // The canvas takes its page's size first, because the grid rectangle below is worked out from
    // the canvas's new width and height. The canvas must have a parent by the time it opens.
    c->setGeometry(0, 0, page->width(), page->height());
    // Leaves 5 pixels at the left, top and right and 20 at the bottom. An 800 by 600 canvas gives
    // grids of 790 by 575 at (5, 5), with the blue from canvGrid_Paint showing around them.
    const QRect inner(5, 5, c->width() - 10, c->height() - 25);
    sGrid1()->setGeometry(inner);
    sGrid2()->setGeometry(inner);
}

void frmWorksheet2011::paintFigureBox(QWidget* canvas, QPainter& g)
{
    // Unlike the page background, the grey fill is drawn in every theme; only the black outline
    // depends on the classic look.
    g.fillRect(canvas->rect(), QColor(0xC0, 0xC0, 0xC0));
    if (classicLook(m_theme)) {
        g.setPen(Qt::black);
        g.drawRect(canvas->rect().adjusted(0, 0, -1, -1));
    }
}

// Here the name serves only to define the member function. These handlers paint directly and do
// not go through tableHandler, so no table depends on what they are called.
#define AMB_FIGURE_BOX_PAINT(n)                                                                                        \
    void frmWorksheet2011::n(Canvas* c, QPainter& g, const QVector<QRect>&)                                            \
    {                                                                                                                  \
        paintFigureBox(c, g);                                                                                          \
    }
AMB_FIGURE_BOX_PAINT(Panel3D31_Paint)
AMB_FIGURE_BOX_PAINT(Panel3D19_Paint)
AMB_FIGURE_BOX_PAINT(Panel3D30_Paint)
AMB_FIGURE_BOX_PAINT(Panel3D2_Paint)
AMB_FIGURE_BOX_PAINT(panSSN_Paint)
AMB_FIGURE_BOX_PAINT(picIncomeReader_Paint)
AMB_FIGURE_BOX_PAINT(cnvTaxFree_Paint)
AMB_FIGURE_BOX_PAINT(cnvTotal_Paint)
AMB_FIGURE_BOX_PAINT(cnvTaxable_Paint)
AMB_FIGURE_BOX_PAINT(cnvTaxDeferred_Paint)
#undef AMB_FIGURE_BOX_PAINT

void frmWorksheet2011::FullScreenButton1_Open(::FullScreenButton*) { }
void frmWorksheet2011::FullScreenButton2_Open(::FullScreenButton*) { }
void frmWorksheet2011::FullScreenButton2_DidEnterFullscreen(::FullScreenButton*) { }
void frmWorksheet2011::FullScreenButton2_DidExitFullscreen(::FullScreenButton*) { }
void frmWorksheet2011::FullScreenButton3_Open(::FullScreenButton*) { }
void frmWorksheet2011::FullScreenButton3_DidExitFullscreen(::FullScreenButton*) { }

// The grid page's button pauses the rescaling around each change itself and
// resumes it once the window has its new size; the graph pages' buttons leave
// that to the button.
void frmWorksheet2011::FullScreenButton1_WillEnterFullscreen(::FullScreenButton*)
{
    // The pause has to come before the window changes size. It lasts until
    // FullScreenButton1_DidEnterFullscreen ends it, so the two handlers belong together, as do the
    // two for leaving full screen.
    setStretch_Paused(true);
    FSEnterFullScreen();
}
void frmWorksheet2011::FullScreenButton1_DidEnterFullscreen(::FullScreenButton*)
{
    setStretch_Paused(false);
}
void frmWorksheet2011::FullScreenButton1_WillExitFullscreen(::FullScreenButton*)
{
    setStretch_Paused(true);
    FSExitFullscreen();
}
void frmWorksheet2011::FullScreenButton1_DidExitFullscreen(::FullScreenButton*)
{
    setStretch_Paused(false);
}
void frmWorksheet2011::FullScreenButton2_WillEnterFullscreen(::FullScreenButton*)
{
    FSEnterFullScreen();
}
void frmWorksheet2011::FullScreenButton2_WillExitFullscreen(::FullScreenButton*)
{
    FSExitFullscreen();
}
void frmWorksheet2011::FullScreenButton3_WillEnterFullscreen(::FullScreenButton*)
{
    FSEnterFullScreen();
}
void frmWorksheet2011::FullScreenButton3_DidEnterFullscreen(::FullScreenButton*)
{
    FSEnterFullScreen();
}
void frmWorksheet2011::FullScreenButton3_WillExitFullscreen(::FullScreenButton*)
{
    FSExitFullscreen();
}

// --- View buttons, tab strip and full-screen navigation --------------------------------

void frmWorksheet2011::paintViewButton(::CustomButton* button, int page)
{
    // The state is settled at paint time from the page now showing, so whoever changes the page
    // need only ask for a repaint. State 2 marks the current page's button; a button that loses
    // the page goes back to 0, while any other state is left alone.
    if (PagePanel1()->value() == page)
        button->State = 2;
    else if (button->State == 2)
        button->State = 0;
}

void frmWorksheet2011::repaintViewButtons()
{
    // update() only schedules the painting; the button states change when the Paint handlers run.
    // All three are asked, since one button gains the mark and another loses it.
    cmdIncome()->update();
    cmdSavings()->update();
    cmdSpread()->update();
}

void frmWorksheet2011::cmdSavings_Paint(::CustomButton* b, QPainter&, const QVector<QRect>&)
{
    // The page numbers in these three handlers must match the ones the buttons' actions switch to.
    paintViewButton(b, 2);
}
void frmWorksheet2011::cmdIncome_Paint(::CustomButton* b, QPainter&, const QVector<QRect>&)
{
    paintViewButton(b, 1);
}
void frmWorksheet2011::cmdSpread_Paint(::CustomButton* b, QPainter&, const QVector<QRect>&)
{
    paintViewButton(b, 0);
}

void frmWorksheet2011::cmdSavings_Action(::CustomButton*)
{
    PagePanel1()->setValue(2);
    repaintViewButtons();
}

void frmWorksheet2011::cmdIncome_Action(::CustomButton*)
{
    PagePanel1()->setValue(1);
    repaintViewButtons();
}

void frmWorksheet2011::cmdSpread_Action(::CustomButton* button)
{
    // A field being edited gives up the focus, and its value, first.
    button->setFocus();
    // This button does not set PagePanel1 itself, as the other two do, but leaves the change of
    // view to this call.
    UpdateSpreadsheetView(false, true);
    repaintViewButtons();
    // Runs after the focus change above, so that a value just given up by an edited field is there
    // for the calculation.
    CalcFuture();
}

void frmWorksheet2011::tTabStrip_Open(::CustomTabPanelTabs*) { }

void frmWorksheet2011::tTabStrip_TabChanged(::CustomTabPanelTabs*, int index)
{
    // Without a spouse the strip skips page 1, so later tabs move up by one: tab 1 shows page 2,
    // while with a spouse it shows page 1. Tab 0 is page 0 either way.
    PagePanel2()->setValue(index == 0 || qvGlobalFunctions::gSpouse ? index : index + 1);
}

void frmWorksheet2011::FSNavRight()
{
    const int page = PagePanel1()->value();
    // Steps 0, 1, 2 and back to 0. A value outside that range also lands on 0.
    PagePanel1()->setValue(page == 0 ? 1 : (page == 1 ? 2 : 0));
}

void frmWorksheet2011::FSNavLeft()
{
    const int page = PagePanel1()->value();
    // The reverse round: 0 goes to 2, 2 to 1 and 1 to 0.
    PagePanel1()->setValue(page == 2 ? 1 : (page == 0 ? 2 : 0));
}

// The arrow buttons and the three navigation containers all end in FSNavLeft or FSNavRight, so the
// page order is kept in those two places alone.
void frmWorksheet2011::FSNavButtonLeft_Action(::FSNavButton*)
{
    FSNavLeft();
}
void frmWorksheet2011::FSNavButtonRight_Action(::FSNavButton*)
{
    FSNavRight();
}
void frmWorksheet2011::FSNavContainer1_NavLeft(::FSNavContainer*)
{
    FSNavLeft();
}
void frmWorksheet2011::FSNavContainer1_NavRight(::FSNavContainer*)
{
    FSNavRight();
}
void frmWorksheet2011::FSNavContainer2_NavLeft(::FSNavContainer*)
{
    FSNavLeft();
}
void frmWorksheet2011::FSNavContainer2_NavRight(::FSNavContainer*)
{
    FSNavRight();
}
void frmWorksheet2011::FSNavContainer3_NavLeft(::FSNavContainer*)
{
    FSNavLeft();
}
void frmWorksheet2011::FSNavContainer3_NavRight(::FSNavContainer*)
{
    FSNavRight();
}

// --- Axis labels and theme -----------------------------------------------------------------

void frmWorksheet2011::writeAxisLabels(bool income, std::int64_t top)
{
    const std::array<QString, 4> texts = graph::axisLabelTexts(top);
    // Label elements count from 1, the texts from 0 and in the opposite direction: element 4 takes
    // texts[0] and element 1 takes texts[3]. The index therefore stays within 0 to 3.
    for (std::int64_t element = 4; element >= 1; --element) {
        roTextFieldCanvas* label = income ? lblPanIGXaxis(element) : lblPanSGXaxis(element);
        label->setText(texts[static_cast<std::size_t>(4 - element)]);
    }
}

void frmWorksheet2011::UpdateTheme(const QString& theme)
{
    // Stored before anything else, since the repaints that follow read the look from this member.
    m_theme = theme;
    // Stays in force for a theme name that is neither classic nor metal. Such a name also leaves
    // the backdrop colour and the pages' transparency as they were.
    QColor overlay(0, 0, 0);
    // Works on a copy of the palette, so colour roles not set below keep their present values.
    QPalette p = palette();
    // The input pages' canvases paint their own green in the classic look
    // and let the window's backdrop through in the metal one.
    const auto setPagesTransparent = [this](bool transparent) {
        for (Canvas* page : { tabCanvas0(), tabCanvas01(), pnlOther() })
            page->Transparent = transparent;
    };
    if (classicLook(theme)) {
        p.setColor(QPalette::Window, QColor(0xE2, 0xE2, 0xE2));
        setPagesTransparent(false);
        overlay = QColor(0xC0, 0xFF, 0xC0);
    } else if (theme == QLatin1String("metal")) {
        p.setColor(QPalette::Window, QColor(0xFF, 0xFE, 0xFE));
        setPagesTransparent(true);
        // The last figure is the alpha: at 0 the overlay's base colour is fully transparent.
        overlay = QColor(0xFF, 0xFF, 0xFF, 0);
    }
    // Goes in before the fields' palettes are copied below, because child widgets inherit from it
    // the roles they have not set themselves.
    setPalette(p);
    // Overlays are found by type and by name ending, "taxretNA" for the client and "taxretNA1" for
    // the spouse. A new overlay has to be a TextField in m_order and follow that naming, or it
    // will not take the theme's colour.
    for (QWidget* w : m_order) {
        auto* field = dynamic_cast<TextField*>(w);
        if (!field
            || !(field->objectName().endsWith(QLatin1String("NA"))
                || field->objectName().endsWith(QLatin1String("NA1"))))
            continue;
        QPalette fp = field->palette();
        fp.setColor(QPalette::Base, overlay);
        fp.setColor(QPalette::Disabled, QPalette::Base, overlay);
        field->setPalette(fp);
    }
    update();
}
