#include "calc/inputs/OpenPlan.h"
#include "calc/plan/NationalTablesGlobals.h"
#include "calc/plan/PersonFields.h"
#include "calc/plan/PlanValues.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "platform/Seams.h"
#include "platform/Variant.h"
#include "ui/common/scaling/StretchPDS.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/common/utility/WindowPlacement.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>

#include <algorithm>
#include <cmath>

// The window's state that follows the plan: the input tabs, couple and single
// mode, and the opening sequence that takes the window from its layout to a
// visible window showing the projection of the defaults plan.

namespace qv = qvGlobalFunctions;

namespace {

const QString kFirstName = QStringLiteral("FirstName");

QString padded(const QString& caption, std::int64_t spaces)
{
    if (spaces < 1)
        return caption;
    const QString pad(static_cast<int>(spaces), QLatin1Char(' '));
    return pad + caption + pad;
}

// A person's tab names the person when the stored first name is longer than
// one character (the trimmed name is shown); otherwise the fallback.
QString personCaption(const Client& person, const QString& fallback)
{
    const QString stored = person.GetColumn(kFirstName).toString();
    return stored.length() > 1 ? stored.trimmed() : fallback;
}

// The spouse's columns that single mode clears in the aggregate record.
const QString kClearedColumns[] = {
    QStringLiteral("BalanceProjected"),
    QStringLiteral("BalanceStart"),
    QStringLiteral("Contrib"),
};

void clearSpouseEntry(const mainRec::Group& group)
{
    const auto& spouse = group[1];
    if (!spouse)
        throw NilObjectException(QStringLiteral("The aggregate record has no spouse entry."));
    for (const QString& column : kClearedColumns)
        spouse->SetColumn(column, Variant(std::int64_t { 0 }));
}

// The graphs' spouse-age read-outs, in the order they are shown and hidden.
std::vector<QWidget*> spouseReadouts(const frmWorksheet2011& w)
{
    return { w.panSpouseAgeInc(), w.lblSpouseAge(), w.panSpouseAgeBalance(), w.lblSpouseAgeBalance() };
}

// What the opening does to the menu items: it makes them visible or enabled
// (never hides or disables one) and gives one its caption. The menu refresh
// sets the enabled states again each time the menus are shown.
struct OpeningMenuRow
{
    int step;
    const char* item;
    bool visible;
    bool enabled;
    const char* caption; // nullptr: left as it is
    const char* icon = nullptr;
};

const OpeningMenuRow kOpeningMenus[] = {
    { 7, "FileOpenRecent", false, false, nullptr, "blank16x16" },
    { 8, "menBroker", true, true, nullptr },
    { 8, "FileNew", true, false, nullptr },
    { 8, "FileOpen", true, false, nullptr },
    { 8, "FileOpenRecent", true, true, nullptr },
    { 8, "FileSaveAs", true, false, nullptr },
    { 8, "FileSave", true, false, nullptr },
    { 8, "mnuPrintFactFinder", true, true, nullptr },
    { 8, "FileClose", true, false, nullptr },
    { 8, "menLine1", true, false, nullptr },
    { 8, "FileSaveDefaults", false, false, "Save As Default Data" },
    { 8, "menLine2", true, false, nullptr },
    { 9, "mnuTools", true, false, nullptr },
    { 9, "mnuToolLifeNeeds", true, false, nullptr },
    { 9, "mnuToolSavingSolver", true, false, nullptr },
    { 26, "menBroker", true, true, nullptr },
    { 26, "menDodu", false, true, nullptr },
    { 26, "menComply", false, true, nullptr },
    { 26, "mnuClearEntries", false, true, nullptr },
    { 27, "mnuTools", true, false, nullptr },
    { 27, "FileOpenRecent", false, true, nullptr },
};

} // namespace

// --- Tabs and couple or single mode ----------------------------------------------------------

void frmWorksheet2011::UpdateTabs()
{
    if (!qv::gClient)
        throw NilObjectException(QStringLiteral("The plan has no client record."));
    ::CustomTabPanelTabs* strip = tTabStrip();
    strip->clear();
    QStringList captions { personCaption(*qv::gClient, QStringLiteral("Client")) };
    if (qv::gSpouse)
        captions << personCaption(*qv::gSpouse, QStringLiteral("Spouse"));
    captions << QStringLiteral("Other Assumptions") << QStringLiteral("Notes");
    // Each caption is centred in an equal share of the strip by spaces.
    const auto share = static_cast<std::int64_t>(100.0 / static_cast<double>(captions.size()));
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QString& text = captions[i];
        const auto spaces = static_cast<std::int64_t>(std::floor(static_cast<double>(share) - text.length() / 2.0));
        if (i + 1 < captions.size())
            strip->appendTab(padded(text, spaces), QString::number(i + 1), false);
        else
            strip->appendTab(padded(text, spaces));
    }
    strip->setValue(0);
}

void frmWorksheet2011::EnableSpouseItems()
{
    if (!qv::gSpouse)
        throw NilObjectException(QStringLiteral("The plan has no spouse record."));
    qv::ShowSpouse = true;
    UpdateTabs();
    const QString stored = qv::gSpouse->GetColumn(kFirstName).toString();
    QString caption = padded(QStringLiteral("Spouse"), 25);
    if (stored.length() > 1) {
        const QString name = stored.trimmed();
        caption = padded(name, static_cast<std::int64_t>(std::floor((58.0 - name.length()) / 2.0)));
    }
    tTabStrip()->setCaption(1, caption);
    if (!panSpouseAgeInc()->isHidden())
        return;
    for (QWidget* w : spouseReadouts(*this))
        w->show();
}

void frmWorksheet2011::HideSpouseItems()
{
    qv::ShowSpouse = false;
    if (!qv::QVRec)
        return;
    UpdateTabs();
    if (!panSpouseAgeInc()->isHidden()) {
        for (QWidget* w : spouseReadouts(*this))
            w->hide();
    }
    qv::gAge[1] = qv::gAge[0];
    mainRec& aggregate = *qv::QVRec;
    clearSpouseEntry(aggregate.TaxDeferred);
    clearSpouseEntry(aggregate.TaxDeferredQ);
    clearSpouseEntry(aggregate.TaxDeferredNQ);
    aggregate.Match[1] = 0.0;
    clearSpouseEntry(aggregate.Taxable);
    clearSpouseEntry(aggregate.TaxFree);
    // A spouse's Social Security row left in a single plan keeps its stored
    // amounts: the projection leaves the spouse's benefit out without a
    // spouse record, and zeros written here would reach the file once a
    // spouse came back.
}

void frmWorksheet2011::applyOpeningMenus(int firstStep, int lastStep, int& step)
{
    // A window built without the shared bar has no items to show.
    if (!m_menuBar)
        return;
    for (const auto& row : kOpeningMenus) {
        if (row.step < firstStep || row.step > lastStep)
            continue;
        step = row.step;
        const menu::MenuItemPtr item = m_menuBar->find(QLatin1String(row.item));
        if (!item)
            continue; // a reduced bar without the item
        if (row.visible)
            item->setVisible(true);
        if (row.enabled)
            item->setEnabled(true);
        if (row.caption)
            item->setText(QLatin1String(row.caption));
        if (row.icon)
            item->setIcon(QLatin1String(row.icon));
    }
}

// --- Already-retired mode ----------------------------------------------------------------

namespace {

const QString kRetAge = QStringLiteral("RetAge");

// Moves the focus off controls about to be hidden, to the next control in the
// keyboard order that stays. Hidden while it held the focus, a control would
// pass the focus on to the next one, itself about to go, and each would
// raise its own leaving.
void moveFocusOffControls(const QSet<QWidget*>& leaving)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !leaving.contains(focused))
        return;
    for (QWidget* w = focused->nextInFocusChain(); w && w != focused; w = w->nextInFocusChain()) {
        if (!leaving.contains(w) && w->window() == focused->window() && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    focused->clearFocus();
}

// The person's record when the person's current age equals the retirement age.
std::shared_ptr<Client> qualifyingRecord(int person)
{
    const std::shared_ptr<Client>& record = person == 0 ? qv::gClient : qv::gSpouse;
    if (person == 0 && !record)
        throw NilObjectException(QStringLiteral("The plan has no client record."));
    if (record && qv::gAge[person] == record->GetColumn(kRetAge).toInt64())
        return record;
    return nullptr;
}

} // namespace

void frmWorksheet2011::SetAlreadyRetiredItems()
{
    txtRetIncomeLabel()->setText(QStringLiteral("Annual Income Needs"));
    for (int person : { 0, 1 }) {
        const std::shared_ptr<Client> record = qualifyingRecord(person);
        if (!record)
            continue;
        m_retiredValues.enter(person, record, calc::inputs::planAggregate());
        const auto& items = calc::inputs::retiredItems();
        for (const auto& item : items)
            control<::EntryField>(calc::inputs::personControl(item.field, person))->SetValue(QStringLiteral("0"));
        QSet<QWidget*> hiding;
        for (const auto& item : items)
            hiding.insert(control<::EntryField>(calc::inputs::personControl(item.field, person)));
        moveFocusOffControls(hiding);
        for (const auto& item : items)
            control<::EntryField>(calc::inputs::personControl(item.field, person))->hide();
        for (const auto& item : items) {
            auto* field = control<::EntryField>(calc::inputs::personControl(item.field, person));
            auto* overlay = control<worksheet::TextField>(calc::inputs::personControl(item.overlay, person));
            // The box keeps the field's place when the window rescales.
            if (const auto design = designRect(field)) {
                StretchPDS::Stretch_Left(overlay, design->left());
                StretchPDS::Stretch_Top(overlay, design->top());
            }
            overlay->move(field->pos());
            overlay->show();
        }
    }
}

void frmWorksheet2011::UnsetAlreadyRetiredItems()
{
    txtRetIncomeLabel()->setText(QStringLiteral("Retirement Income Goal"));
    for (int person : { 0, 1 }) {
        const std::shared_ptr<Client>& record = person == 0 ? qv::gClient : qv::gSpouse;
        if (person == 0 && !record)
            throw NilObjectException(QStringLiteral("The plan has no client record."));
        if (!record || qualifyingRecord(person))
            continue;
        const auto& items = calc::inputs::retiredItems();
        // What entering the mode set to 0 comes back: records, aggregate and fields.
        if (m_retiredValues.leave(person, record, calc::inputs::planAggregate())) {
            for (const auto& item : items) {
                const char* column = calc::plan::personFieldColumn(item.field);
                if (!column)
                    throw KeyNotFoundException(QStringLiteral("No column for %1.").arg(QLatin1String(item.field)));
                control<::EntryField>(calc::inputs::personControl(item.field, person))
                    ->SetValue(calc::plan::textOf(record->GetColumn(QLatin1String(column))));
            }
        }
        for (const auto& item : items)
            control<::EntryField>(calc::inputs::personControl(item.field, person))->show();
        for (const auto& item : items)
            control<worksheet::TextField>(calc::inputs::personControl(item.overlay, person))->hide();
    }
}

void frmWorksheet2011::showAlreadyRetiredMode()
{
    AlreadyRetired = planIsAlreadyRetired() ? 1 : 0;
    // Leaving first shows the fields of a person who does not qualify, whatever
    // an earlier plan left on the page; entering then covers those who do.
    UnsetAlreadyRetiredItems();
    if (planIsAlreadyRetired())
        SetAlreadyRetiredItems();
}

// --- Full screen --------------------------------------------------------------------------

void frmWorksheet2011::FSEnterFullScreen()
{
    FSNavButtonLeft()->show();
    FSNavButtonRight()->show();
    // The display area's design size becomes the reference, so it fills the window.
    Stretch_OriginalSize = QSize(670, 389);
    Stretch_ResizeControls();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void frmWorksheet2011::FSExitFullscreen()
{
    FSNavButtonLeft()->hide();
    FSNavButtonRight()->hide();
    Stretch_OriginalSize = QSize(DesignWidth, DesignHeight);
    Stretch_ResizeControls();
}

bool frmWorksheet2011::planIsAlreadyRetired()
{
    const auto reached = [](const std::shared_ptr<Client>& person, int index) {
        return person && qv::gAge[index] == person->GetColumn(QStringLiteral("RetAge")).toInt64();
    };
    return reached(qv::gClient, 0) || reached(qv::gSpouse, 1);
}

// --- Opening ----------------------------------------------------------------------------------

void frmWorksheet2011::runOpeningSequence()
{
    int step = 0;
    installFileEvents();
    try {
        // The full-screen arrows flank the display area.
        if (const auto panel = designRect(PagePanel1())) {
            StretchPDS::Stretch_Left(FSNavButtonLeft(), panel->left());
            if (const auto right = designRect(FSNavButtonRight()))
                StretchPDS::Stretch_Left(FSNavButtonRight(), panel->left() + panel->width() - right->width());
        }
        step = 1;
        Init();
        // Init has told the user (or asked to quit) when no plan could be
        // loaded: nothing of the rest can run without one.
        if (!qv::gPlan || !qv::gClient || !qv::QVRec)
            return;
        applyOpeningGridSettings(step);
        step = 4;
        SetupGridCols();
        init_sGrid1();
        init_sGrid2();
        runUnseen();
        step = 5;
        UpdateTabs();
        m_onceOnLoad = false;
        step = 7;
        applyOpeningMenus(7, 8, step);
        step = 8;
        txtAgeLabel()->setText(QStringLiteral("Client Age"));
        lblTabMsg()->setText(QStringLiteral("Enter Client Data on this tab."));
        applyOpeningMenus(9, 27, step);
        LoadMRUList();
        ShowMRUList();
        step = 36;
        showAlreadyRetiredMode();
        step = 37;
        txtRetAge()->setFocus();
        qv::helpIndex = 2;
        setWindowTitle(QStringLiteral("Ambervale 2026"));
        step = 38;
        calc::LoadMaxEarningsIndex();
        calc::LoadNationalAverage();
        calc::LoadBendpts();
        step = 39;
        CalcFuture();
        step = 40;
        alignReadouts();
        step = 41;
        UpdateTheme(theme::appTheme().CurrentTheme());
        // Centred first: moving a window takes it out of full screen.
        const bool zoomed = app().iniWindowState.left(3) == QLatin1String("MAX");
        if (!zoomed)
            applyStoredWindowSize();
        centreOnScreen();
        if (zoomed)
            restoreZoomedState();
    } catch (const EndException&) {
        throw;
    } catch (RuntimeException& e) {
        e.setMessage(e.message() + QStringLiteral(" - Error in frmWorksheet2011.Open errNum:") + QString::number(step));
        platform::errorReporter().reportException(e, true);
    }
}

// The first run of the opening sequence: it projects as every run does, but
// fills no grid and draws no graph. The window is not on screen before the
// end of the sequence, and the second run, on the Social Security tables and
// the already-retired mode, refreshes both from its own results.
void frmWorksheet2011::runUnseen()
{
    m_openingRun = true;
    const auto shown = qScopeGuard([this] { m_openingRun = false; });
    CalcFuture();
}

void frmWorksheet2011::applyStoredWindowSize()
{
    if (!app().PlanIni)
        return;
    const QString stored
        = app().PlanIni->Section(QStringLiteral("401zUvuv"))->Attribute(QStringLiteral("WindowSize"))->Value.toString();
    if (stored.isEmpty())
        return;
    const QStringList parts = stored.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return;
    // A stored size can enlarge the window, never shrink it; and it enlarges
    // it no further than the screen's free area below the top margin that the
    // centring keeps (a size stored in full screen is the whole screen's).
    const QScreen* screen = centringScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    const QSize frame = utility::frameOnScreen(*this).size() - size();
    const QSize most(room.width() - frame.width(), room.height() - 40 - frame.height());
    const QSize wanted(static_cast<int>(std::trunc(Variant::leadingNumber(parts[0]))),
        static_cast<int>(std::trunc(Variant::leadingNumber(parts[1]))));
    resize(std::max(width(), std::min(wanted.width(), most.width())),
        std::max(height(), std::min(wanted.height(), most.height())));
}

QScreen* frmWorksheet2011::centringScreen() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    for (QScreen* screen : screens) {
        const QRect area = screen->geometry();
        if (area.left() <= x() && x() < area.left() + area.width() && area.top() <= y()
            && y() < area.top() + area.height())
            return screen;
    }
    return screens.front();
}

void frmWorksheet2011::centreOnScreen()
{
    const QScreen* chosen = centringScreen();
    if (!chosen)
        return;
    const QRect area = chosen->geometry();
    const QRect avail = chosen->availableGeometry();
    const double left = std::max<double>(area.left(), area.left() + (area.width() - width()) / 2.0);
    const double top = std::max<double>(avail.top() + 20, avail.top() + (avail.height() - 20 - height()) / 2.0) + 20;
    // The place of the window's content: its frame, once it has one, lies around it.
    setGeometry(static_cast<int>(std::trunc(left)), static_cast<int>(std::trunc(top)), width(), height());
}

// "MAX" stands for a maximized window and for full screen alike. A window
// left in full screen opens in full screen, its full-screen state taken over
// by the full-screen button, so that the button and Escape lead back to the
// window as centred here; any other opens maximized, with its frame.
void frmWorksheet2011::restoreZoomedState()
{
    if (storedFullScreen()) {
        const QRect normal = geometry();
        setWindowState(windowState() | Qt::WindowFullScreen);
        FullScreenButton1()->followFullScreen(normal);
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}
