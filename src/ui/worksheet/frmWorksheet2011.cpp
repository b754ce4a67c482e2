#include "ui/worksheet/frmWorksheet2011.h"

#include "calc/engine/GlobalPlanAccess.h"
#include "platform/Seams.h"
#include "ui/common/layout/TypingLimit.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/worksheet/WorksheetFonts.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QShowEvent>

#include <algorithm>
#include <functional>

using namespace worksheet;
using namespace worksheet::layout;

namespace {

std::function<menu::MenuBarPtr()>& menuBarSource()
{
    static std::function<menu::MenuBarPtr()> source;
    return source;
}

// The engine reads the open plan from the module globals.
calc::GlobalPlanAccess& globalPlan()
{
    static calc::GlobalPlanAccess plan;
    return plan;
}

std::function<void(const ControlRow&)>& constructionFault()
{
    static std::function<void(const ControlRow&)> fault;
    return fault;
}

QString keyOf(const QString& name, std::int64_t index)
{
    return index == NoIndex ? name : name + QLatin1Char('#') + QString::number(index);
}

// Fonts, colours and alignment a look gives before a row's extras.
struct LookStyle
{
    const char* family;
    double size;
    bool bold;
    bool italic;
    int align; // 0 left, 2 centred, 3 right
    quint32 fore;
    quint32 back;
    bool hasBack;
};

LookStyle styleOf(Look look)
{
    switch (look) {
    case Look::FieldLabel:
        return { "System", 11, false, false, 0, 0x000000, 0, false };
    case Look::Heading:
        return { "Arial", 13, true, false, 0, 0x000000, 0, false };
    case Look::TabMessage:
        return { "System", 13, true, false, 2, 0x000000, 0, false };
    case Look::Example:
        return { "System", 11, false, true, 0, 0x000000, 0, false };
    case Look::Entry:
        return { "System", 11, false, false, 0, 0x000000, 0xFFFFFF, true };
    case Look::NotApplicable:
        return { "System", 11, false, false, 2, 0x000000, 0xC0FFC0, true };
    case Look::OtherCaption:
        return { "Verdana", 11, false, false, 0, 0x000000, 0, false };
    case Look::GoalNote:
        return { "Verdana", 8, false, false, 0, 0x000000, 0, false };
    case Look::Combo:
        return { "MS Sans Serif", 11, false, false, 0, 0x000000, 0, false };
    case Look::NoteDate:
        return { "Verdana", 10, false, false, 0, 0x666666, 0, false };
    case Look::NotesHint:
        return { "System", 32, false, false, 2, 0x666666, 0, false };
    case Look::NotesText:
        return { "Verdana", 12, false, false, 0, 0x000000, 0xFFFFFF, true };
    case Look::NotesButton:
        return { "Verdana", 0, false, false, 2, 0x000000, 0, false };
    case Look::NotesList:
        return { "Verdana", 12, false, false, 0, 0x000000, 0xFFFFFF, true };
    case Look::BoxCaption:
        return { "Arial", 10, true, false, 2, 0x000000, 0, false };
    case Look::BoxValue:
        return { "Arial", 10, false, false, 2, 0x000000, 0xFFFFFF, true };
    case Look::BoxValueBold:
        return { "Arial", 10, true, false, 2, 0x000000, 0xFFFFFF, true };
    case Look::ReadoutCaption:
        return { "Arial", 16, true, false, 3, 0xFFFFFF, 0x000080, true };
    case Look::ReadoutValue:
        return { "Arial", 16, true, false, 0, 0xFFFFFF, 0x000080, true };
    case Look::Axis:
        return { "Arial", 13, true, false, 3, 0xFFFFFF, 0x000080, true };
    case Look::Command:
        return { "System", 0, false, false, 0, 0x646464, 0, false };
    case Look::DebugLabel:
        return { "System", 0, false, false, 0, 0x000000, 0, false };
    case Look::None:
        break;
    }
    return { "System", 0, false, false, 0, 0x000000, 0, false };
}

// A design colour &hAARRGGBB: the AA byte is transparency, Qt's alpha is 255 minus it.
QColor designColour(quint32 value)
{
    const int transparency = static_cast<int>((value >> 24) & 0xFF);
    return QColor(static_cast<int>((value >> 16) & 0xFF),
        static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>(value & 0xFF),
        255 - transparency);
}

Qt::Alignment alignmentOf(int code)
{
    if (code == 2)
        return Qt::AlignCenter;
    if (code >= 3)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Whether a built control is of the class its row names.
bool matchesKind(QWidget* w, Kind kind)
{
    switch (kind) {
    case Kind::Label:
        return dynamic_cast<Label*>(w) != nullptr;
    case Kind::perTextField:
        return dynamic_cast<::perTextField*>(w) != nullptr;
    case Kind::dolTextField:
        return dynamic_cast<::dolTextField*>(w) != nullptr;
    case Kind::ageTextField:
        return dynamic_cast<::ageTextField*>(w) != nullptr;
    case Kind::dualTextField:
        return dynamic_cast<::dualTextField*>(w) != nullptr;
    case Kind::Canvas:
        return dynamic_cast<Canvas*>(w) != nullptr;
    case Kind::roTextFieldCanvas:
        return dynamic_cast<::roTextFieldCanvas*>(w) != nullptr;
    case Kind::TextField:
        return dynamic_cast<TextField*>(w) != nullptr;
    case Kind::Separator:
        return dynamic_cast<Separator*>(w) != nullptr;
    case Kind::CustomButton:
        return dynamic_cast<::CustomButton*>(w) != nullptr;
    case Kind::lblPanIGXaxis:
        return dynamic_cast<axis::lblPanIGXaxis*>(w) != nullptr;
    case Kind::lblPanSGXaxis:
        return dynamic_cast<axis::lblPanSGXaxis*>(w) != nullptr;
    case Kind::PagePanel:
        return dynamic_cast<PagePanel*>(w) != nullptr;
    case Kind::FSNavContainer:
        return dynamic_cast<::FSNavContainer*>(w) != nullptr;
    case Kind::FullScreenButton:
        return dynamic_cast<::FullScreenButton*>(w) != nullptr;
    case Kind::ScaleContainer:
        return dynamic_cast<::ScaleContainer*>(w) != nullptr;
    case Kind::FSNavButton:
        return dynamic_cast<::FSNavButton*>(w) != nullptr;
    case Kind::ZoomControl:
        return dynamic_cast<::ZoomControl_frmWorksheet*>(w) != nullptr;
    case Kind::CustomTabPanelTabs:
        return dynamic_cast<::CustomTabPanelTabs*>(w) != nullptr;
    case Kind::StyleGrid:
        return dynamic_cast<DataView_StyleGrid_Bridge::StyleGrid*>(w) != nullptr;
    case Kind::DataView:
        return dynamic_cast<piDogDataView::DataView*>(w) != nullptr;
    case Kind::ComboBox:
        return dynamic_cast<ComboBox*>(w) != nullptr;
    case Kind::BevelButton:
        return dynamic_cast<BevelButton*>(w) != nullptr;
    case Kind::ScrollBar:
        return dynamic_cast<ScrollBar*>(w) != nullptr;
    case Kind::TextArea:
        return dynamic_cast<TextArea*>(w) != nullptr;
    }
    return false;
}

bool isScalingControl(QWidget* w)
{
    return dynamic_cast<::FSNavContainer*>(w) || dynamic_cast<::FullScreenButton*>(w)
        || dynamic_cast<::ScaleContainer*>(w) || dynamic_cast<::FSNavButton*>(w)
        || dynamic_cast<::ZoomControl_frmWorksheet*>(w);
}

// The scaling controls' events no longer reach the window's hooks.
void unhookScalingControl(QWidget* w)
{
    if (auto* full = dynamic_cast<::FullScreenButton*>(w)) {
        full->onOpen = nullptr;
        full->onWillEnterFullscreen = nullptr;
        full->onDidEnterFullscreen = nullptr;
        full->onWillExitFullscreen = nullptr;
        full->onDidExitFullscreen = nullptr;
    } else if (auto* nav = dynamic_cast<::FSNavContainer*>(w)) {
        nav->onNavLeft = nullptr;
        nav->onNavRight = nullptr;
    } else if (auto* zoom = dynamic_cast<::ScaleContainer*>(w)) {
        zoom->onAction = nullptr;
    } else if (auto* arrow = dynamic_cast<::FSNavButton*>(w)) {
        arrow->onAction = nullptr;
    } else if (auto* gridZoom = dynamic_cast<::ZoomControl_frmWorksheet*>(w)) {
        gridZoom->onZoomChange = nullptr;
    }
}

void setColours(QWidget* w, const QColor& fore, const QColor* back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Text, fore);
    p.setColor(QPalette::ButtonText, fore);
    if (back) {
        p.setColor(QPalette::Base, *back);
        p.setColor(QPalette::Window, *back);
    }
    w->setPalette(p);
}

} // namespace

// --- Creation --------------------------------------------------------------------------

std::unique_ptr<frmWorksheet2011> frmWorksheet2011::create()
{
    try {
        return std::unique_ptr<frmWorksheet2011>(new frmWorksheet2011());
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& error) {
        // The half-built window is gone with the failed constructor; report
        // and end, as nothing can run without the main window.
        platform::errorReporter().reportException(error, true);
        throw EndException(1);
    } catch (const std::exception& error) {
        platform::errorReporter().reportException(RuntimeException(QString::fromLocal8Bit(error.what())), true);
        throw EndException(1);
    }
}

frmWorksheet2011::frmWorksheet2011()
    : WorksheetWindowBase(DesignWidth, DesignHeight, nullptr)
    , calc::WorksheetCalc(globalPlan(), *this)
{
    // The program's main window: a window of its own, standing on no other,
    // which the program's dialogs, boxes and report windows stand on.
    setWindowFlags(Qt::Window);
    registerHandlers();
    Layout();
    CreateControls();
    applyKeyboardOrder();
    AddMenuHandlers(this);
    watchWindowFactories();
    if (qvGlobalFunctions::theWorksheet2011 == nullptr)
        qvGlobalFunctions::theWorksheet2011 = this;
}

frmWorksheet2011::~frmWorksheet2011()
{
    // The controls outlive this part of the window while the base deletes
    // them: nothing they raise from now on may reach a handler.
    for (QWidget* w : m_order) {
        if (auto* field = dynamic_cast<::EntryField*>(w)) {
            field->LostFocus = nullptr;
            field->myMouseDown = nullptr;
            field->Open = nullptr;
            if (auto* percent = dynamic_cast<::perTextField*>(w))
                percent->ValidateNewValue = nullptr;
        } else if (auto* strip = dynamic_cast<::CustomTabPanelTabs*>(w)) {
            strip->Open = nullptr;
            strip->TabChanged = nullptr;
        } else if (auto* button = dynamic_cast<::CustomButton*>(w)) {
            button->onAction = nullptr;
            button->onOpen = nullptr;
            button->onPaint = nullptr;
        }
        unhookScalingControl(w);
        unhookGrid(w);
        disconnect(w, nullptr, this, nullptr);
        if (ControlHooks* hooks = hooksOf(w))
            hooks->unbindAll();
    }
    if (qvGlobalFunctions::theWorksheet2011 == this)
        qvGlobalFunctions::theWorksheet2011 = nullptr;
}

void frmWorksheet2011::setConstructionFault(std::function<void(const ControlRow&)> fault)
{
    constructionFault() = std::move(fault);
}

void frmWorksheet2011::setMenuBarSource(std::function<menu::MenuBarPtr()> source)
{
    menuBarSource() = std::move(source);
}

void frmWorksheet2011::Layout()
{
    if (menuBarSource())
        m_menuBar = menuBarSource()();
    setWindowTitle(QStringLiteral("Ambervale 2026"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(DesignWidth, DesignHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFE, 0xFE));
    setPalette(p);
    // The shared bar across the top, before the window opens: the window
    // grows by its height so that the content keeps the design size.
    if (m_menuBar)
        setMenuBar(menu::buildMenuBar(m_menuBar, this));
}

void frmWorksheet2011::CreateControls()
{
    // Room for every row at once: the controls are only ever looked up by name.
    const auto rows = static_cast<qsizetype>(controlTable().size());
    m_byName.reserve(rows);
    m_designOrigin.reserve(rows);
    m_order.reserve(controlTable().size());
    for (int group = 0; group <= 10; ++group)
        createGroup(group);
}

void frmWorksheet2011::createGroup(int group)
{
    for (const ControlRow& row : controlTable()) {
        if (row.position / 30 == group)
            createControl(row);
    }
}

void frmWorksheet2011::createControl(const ControlRow& row)
{
    if (constructionFault())
        constructionFault()(row);
    const RowDesign& design = rowDesign(row);
    QWidget* parent = qtParentFor(row);
    QWidget* w = makeControl(row, parent);
    const QString& name = design.name;
    const QString& key = design.key;
    if (m_byName.contains(key))
        throw InvalidArgumentException(QStringLiteral("A control named %1 exists already.").arg(key));
    w->setObjectName(name);
    if (ControlHooks* hooks = hooksFor(w)) {
        hooks->controlName = name;
        hooks->controlIndex = row.index;
        hooks->tabPanelIndex = row.page;
        hooks->designTabIndex = row.tabIndex;
        hooks->designParent = design.parent;
    }
    m_byName.insert(key, w);
    m_order.push_back(w);
    m_designOrigin.insert(name, QPoint(row.left, row.top));
    if (!matchesKind(w, row.kind))
        throw TypeMismatchException(QStringLiteral("The control %1 is not a %2.").arg(name, kindName(row.kind)));
    setButtonPictures(row);
    applyDesign(w, row);
    if (bindsEditMenu(row))
        bindEditMenu(w, row);
    bindEvents(w, row);
}

// Tab follows the design's focus numbers (keyboardOrder): creation order,
// which Qt would follow otherwise, groups controls by kind. The last field
// of a person's page leads Tab back to the page's first (its row's "next").
void frmWorksheet2011::applyKeyboardOrder()
{
    QWidget* previous = nullptr;
    for (const ControlRow* row : keyboardOrder()) {
        const RowDesign& design = rowDesign(*row);
        QWidget* w = lookUp(design.name, row->index);
        if (w->focusPolicy() & Qt::TabFocus) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
        if (auto* field = dynamic_cast<::EntryField*>(w); field && !design.extras.nextField.isEmpty())
            field->setNextField(lookUp(design.extras.nextField, NoIndex));
    }
}

QWidget* frmWorksheet2011::qtParentFor(const ControlRow& row) const
{
    const QString& parent = rowDesign(row).parent;
    if (parent.isEmpty())
        return const_cast<frmWorksheet2011*>(this);
    QWidget* container = lookUp(parent, NoIndex);
    if (auto* panel = dynamic_cast<PagePanel*>(container)) {
        QWidget* holder = panel->pageHolder(row.page - 1);
        if (!holder)
            throw OutOfBoundsException(QStringLiteral("The control %1 lies on page %2 of %3, which has no such page.")
                                           .arg(QString::fromLatin1(row.name))
                                           .arg(row.page)
                                           .arg(parent));
        return holder;
    }
    return container;
}

QPoint frmWorksheet2011::parentOrigin(const ControlRow& row) const
{
    const QString& parent = rowDesign(row).parent;
    return parent.isEmpty() ? QPoint(0, 0) : m_designOrigin.value(parent);
}

QWidget* frmWorksheet2011::makeControl(const ControlRow& row, QWidget* parent)
{
    const Extras& extras = rowDesign(row).extras;
    switch (row.kind) {
    case Kind::Label:
        return new Label(parent);
    case Kind::perTextField:
        return new ::perTextField(parent);
    case Kind::dolTextField:
        return new ::dolTextField(parent);
    case Kind::ageTextField:
        return new ::ageTextField(parent);
    case Kind::dualTextField:
        return new ::dualTextField(parent);
    case Kind::Canvas:
        return new Canvas(parent);
    case Kind::roTextFieldCanvas:
        return new ::roTextFieldCanvas(parent);
    case Kind::TextField:
        return new TextField(parent);
    case Kind::Separator:
        return new Separator(parent);
    case Kind::CustomButton:
        return new ::CustomButton(parent);
    case Kind::lblPanIGXaxis:
        return new axis::lblPanIGXaxis(row.index, parent);
    case Kind::lblPanSGXaxis:
        return new axis::lblPanSGXaxis(row.index, parent);
    case Kind::PagePanel:
        return new PagePanel(extras.panels, parent);
    case Kind::CustomTabPanelTabs:
        return new ::CustomTabPanelTabs(parent);
    case Kind::StyleGrid:
        return new DataView_StyleGrid_Bridge::StyleGrid(parent);
    case Kind::DataView:
        return new piDogDataView::DataView(parent);
    case Kind::ComboBox:
        return new ComboBox(parent);
    case Kind::BevelButton:
        return new BevelButton(parent);
    case Kind::ScrollBar:
        return new ScrollBar(parent);
    case Kind::TextArea:
        return new TextArea(parent);
    case Kind::FSNavButton: {
        auto* arrow = new ::FSNavButton(parent);
        arrow->LeftFacing = extras.leftFacing;
        return arrow;
    }
    case Kind::FSNavContainer:
        return new ::FSNavContainer(parent);
    case Kind::FullScreenButton:
        return new ::FullScreenButton(parent);
    case Kind::ScaleContainer:
        return new ::ScaleContainer(parent);
    case Kind::ZoomControl:
        return new ::ZoomControl_frmWorksheet(parent);
    }
    throw InvalidArgumentException(QStringLiteral("Unknown control class."));
}

void frmWorksheet2011::applyDesign(QWidget* w, const ControlRow& row)
{
    const RowDesign& design = rowDesign(row);
    const Extras& extras = design.extras;
    const QPoint origin = parentOrigin(row);
    // The window's own controls sit below its menu bar.
    const int barHeight
        = (w->parentWidget() == this && menuBar() && !menuBar()->isHidden()) ? menuBar()->sizeHint().height() : 0;
    w->setGeometry(row.left - origin.x(), row.top - origin.y() + barHeight, row.width, row.height);
    if (auto* panel = dynamic_cast<PagePanel*>(w))
        panel->layoutPages();
    const LookStyle style = styleOf(row.look);
    const QString& text = design.text;
    const QFont font = designFont(
        QString::fromLatin1(style.family), style.size, style.bold || extras.bold, style.italic || extras.italic);
    w->setFont(font);
    const QColor fore = designColour(extras.hasFore ? extras.fore : style.fore);
    const QColor back = designColour(extras.hasBack ? extras.back : style.back);
    const bool hasBack = extras.hasBack || style.hasBack;
    const Qt::Alignment align = alignmentOf(extras.align >= 0 ? extras.align : style.align);
    if (!extras.tooltip.isEmpty())
        w->setToolTip(extras.tooltip);

    if (auto* label = dynamic_cast<Label*>(w)) {
        label->setText(text);
        label->setAlignment(align | Qt::AlignTop);
        label->setWordWrap(row.look != Look::BoxCaption && row.look != Look::NoteDate && row.look != Look::NotesHint);
        setColours(label, fore, nullptr);
    } else if (auto* field = dynamic_cast<::EntryField*>(w)) {
        field->setText(text);
        field->mUserEnteredValue = extras.userValue.isEmpty()
            ? (row.kind == Kind::ageTextField ? QStringLiteral("65")
                                              : (row.kind == Kind::dualTextField ? QStringLiteral("0") : QString()))
            : extras.userValue;
        field->setReadOnly(extras.readOnly);
        // What is typed is limited; a figure the plan holds shows whole.
        if (extras.maxChars > 0)
            ui::layout::limitTyping(*field, extras.maxChars, ui::layout::LineHolds::Figure);
        field->setAlignment(align);
        setColours(field, fore, &back);
    } else if (auto* overlay = dynamic_cast<TextField*>(w)) {
        overlay->setText(text);
        overlay->setReadOnly(true);
        overlay->setFrame(false);
        overlay->setAlignment(align);
        setColours(overlay, fore, &back);
        // A disabled field is drawn with the palette's disabled group.
        QPalette p = overlay->palette();
        p.setColor(QPalette::Disabled, QPalette::Base, back);
        overlay->setPalette(p);
        overlay->setAutoFillBackground(true);
    } else if (auto* box = dynamic_cast<::roTextFieldCanvas*>(w)) {
        // The text last: it is fitted once, in its font at its size.
        box->setTextFont(QString::fromLatin1(style.family));
        box->setTextSize(static_cast<float>(style.size));
        box->setText(text);
        box->TextUnit = 2;
        box->Bold = style.bold;
        box->setTextColor(extras.hasFore ? extras.fore : style.fore);
        box->setBackColor(extras.hasBack ? extras.back : style.back);
        box->setTransparent(!hasBack);
        box->setAlignment(extras.align >= 0 ? extras.align : style.align);
        box->Bordered = row.look == Look::BoxValue || row.look == Look::BoxValueBold;
    } else if (auto* button = dynamic_cast<::CustomButton*>(w)) {
        button->Title = text;
        button->Align = ::CustomButton::AlignLeft;
        button->TextColor = 0x646464;
        button->ClickColor = 0x00AA00;
        button->HoverColor = 0x999999;
        button->mBorderColor = 0xCC000000;
        button->setFocusPolicy(Qt::TabFocus);
    } else if (auto* bevel = dynamic_cast<BevelButton*>(w)) {
        bevel->setText(text);
    } else if (auto* area = dynamic_cast<TextArea*>(w)) {
        area->MaximumCharactersAllowed = extras.maxChars;
        area->setTabChangesFocus(false);
        setColours(area, fore, &back);
    } else if (auto* grid = dynamic_cast<piDogDataView::DataView*>(w)) {
        applyGridDesign(grid, row);
    } else if (hasBack && isScalingControl(w)) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, back);
        w->setPalette(p);
    } else if (auto* canvas = dynamic_cast<Canvas*>(w)) {
        canvas->Transparent = true;
    }
    if (extras.disabled)
        w->setEnabled(false);
    // The row decides: some shared controls hide themselves when made.
    w->setHidden(extras.hidden);
}

void frmWorksheet2011::bindEvents(QWidget* w, const ControlRow& row)
{
    ControlHooks* hooks = hooksFor(w);
    connectComponentEvents(w, hooks);
    const RowDesign& design = rowDesign(row);
    for (qsizetype i = 0; i < design.handlers.size(); ++i) {
        const QString& handlerName = design.handlers.at(i);
        const QString& event = design.events.at(i);
        const HandlerRegistry::Entry* entry = m_handlers.find(handlerName);
        if (!entry)
            throw KeyNotFoundException(QStringLiteral("The window has no handler %1.").arg(handlerName));
        if (entry->signature != signatureOf(event, row.kind))
            throw TypeMismatchException(
                QStringLiteral("The handler %1 does not take the arguments of the event.").arg(handlerName));
        if (!hooks)
            throw TypeMismatchException(QStringLiteral("The control %1 raises no events.").arg(handlerName));
        auto call = entry->call;
        hooks->bind(event, [call, w](EventArgs& args) {
            // No exception crosses the event loop: what escapes a handler is
            // reported; the end of the program is passed on as a quit request.
            try {
                call(w, args);
            } catch (const EndException& end) {
                platform::errorReporter().requestQuit(end.exitCode());
            } catch (const RuntimeException& error) {
                try {
                    platform::errorReporter().reportException(error, false);
                } catch (const EndException& end) {
                    platform::errorReporter().requestQuit(end.exitCode());
                }
            }
        });
    }
}

// --- Look-up -----------------------------------------------------------------------------

QWidget* frmWorksheet2011::lookUp(const QString& name, std::int64_t index) const
{
    const auto found = m_byName.constFind(keyOf(name, index));
    if (found == m_byName.constEnd())
        throw KeyNotFoundException(QStringLiteral("The window has no control %1.").arg(keyOf(name, index)));
    return *found;
}

bool frmWorksheet2011::hasControl(const QString& name, std::int64_t index) const
{
    return m_byName.contains(keyOf(name, index));
}

roTextFieldCanvas* frmWorksheet2011::lblPanIGXaxis(std::int64_t index) const
{
    return control<roTextFieldCanvas>(QStringLiteral("lblPanIGXaxis"), index);
}

roTextFieldCanvas* frmWorksheet2011::lblPanSGXaxis(std::int64_t index) const
{
    return control<roTextFieldCanvas>(QStringLiteral("lblPanSGXaxis"), index);
}

ControlHooks* frmWorksheet2011::hooksFor(QWidget* control)
{
    if (ControlHooks* own = hooksOf(control))
        return own;
    auto& hooks = m_componentHooks[control];
    if (!hooks)
        hooks = std::make_unique<ControlHooks>();
    return hooks.get();
}

// The shared controls raise their events through std::functions; each is
// routed to the control's hooks, which hold the window's bindings.
void frmWorksheet2011::connectComponentEvents(QWidget* control, ControlHooks* hooks)
{
    auto raise = [hooks](const char* event) { return [hooks, event] { hooks->raiseEvent(QLatin1String(event)); }; };
    if (auto* field = dynamic_cast<::EntryField*>(control)) {
        field->LostFocus = [hooks] {
            EventArgs args;
            hooks->raiseEvent(QStringLiteral("LostFocus"), args);
            return args.outcome;
        };
        field->myMouseDown = raise("myMouseDown");
        field->Open = raise("Open");
        connect(field, &QLineEdit::textChanged, this, [hooks] { hooks->raiseEvent(QStringLiteral("TextChange")); });
        if (auto* percent = dynamic_cast<::perTextField*>(control)) {
            // The window refuses a rate without a word: the previous one stands.
            percent->ValidateNewValue = [hooks](double value) {
                EventArgs args;
                args.d1 = value;
                return hooks->raiseEvent(QStringLiteral("ValidateNewValue"), args) ? RateAnswer::KeepPrevious
                                                                                   : RateAnswer::Accept;
            };
        }
    } else if (auto* strip = dynamic_cast<::CustomTabPanelTabs*>(control)) {
        strip->Open = raise("Open");
        strip->TabChanged = [hooks](int index) {
            EventArgs args;
            args.i1 = index;
            hooks->raiseEvent(QStringLiteral("TabChanged"), args);
        };
    } else if (auto* button = dynamic_cast<::CustomButton*>(control)) {
        button->onAction = [hooks](::CustomButton&) { hooks->raiseEvent(QStringLiteral("Action")); };
        button->onOpen = [hooks](::CustomButton&) { hooks->raiseEvent(QStringLiteral("Open")); };
        button->onPaint = [hooks](::CustomButton&, QPainter& g, const QVector<QRect>& areas) {
            EventArgs args;
            args.g = &g;
            args.areas = areas;
            hooks->raiseEvent(QStringLiteral("Paint"), args);
        };
    } else if (!connectGridEvents(control, hooks)) {
        connectScalingEvents(control, hooks);
    }
}

void frmWorksheet2011::connectScalingEvents(QWidget* control, ControlHooks* hooks)
{
    auto raise
        = [hooks](const char* event) { return [hooks, event](auto&) { hooks->raiseEvent(QLatin1String(event)); }; };
    if (auto* full = dynamic_cast<::FullScreenButton*>(control)) {
        full->onOpen = raise("Open");
        full->onWillEnterFullscreen = raise("WillEnterFullscreen");
        full->onDidEnterFullscreen = raise("DidEnterFullscreen");
        full->onWillExitFullscreen = raise("WillExitFullscreen");
        full->onDidExitFullscreen = raise("DidExitFullscreen");
    } else if (auto* nav = dynamic_cast<::FSNavContainer*>(control)) {
        nav->onNavLeft = raise("NavLeft");
        nav->onNavRight = raise("NavRight");
    } else if (auto* zoom = dynamic_cast<::ScaleContainer*>(control)) {
        zoom->onAction = raise("Action");
    } else if (auto* arrow = dynamic_cast<::FSNavButton*>(control)) {
        arrow->onAction = raise("Action");
    } else if (auto* gridZoom = dynamic_cast<::ZoomControl_frmWorksheet*>(control)) {
        gridZoom->onZoomChange = [hooks](double factor) {
            EventArgs args;
            args.d1 = factor;
            hooks->raiseEvent(QStringLiteral("ZoomChange"), args);
        };
    }
}

// --- Opening -------------------------------------------------------------------------

void frmWorksheet2011::openControls()
{
    if (m_controlsOpened)
        return;
    m_controlsOpened = true;
    for (QWidget* w : m_order) {
        if (auto* field = dynamic_cast<::EntryField*>(w))
            field->Event_Open();
        else if (auto* strip = dynamic_cast<::CustomTabPanelTabs*>(w))
            strip->Event_Open();
        else if (auto* button = dynamic_cast<::CustomButton*>(w))
            button->Event_Open();
        else if (auto* grid = dynamic_cast<piDogDataView::DataView*>(w))
            grid->Open();
        else if (ControlHooks* hooks = hooksFor(w))
            hooks->raiseEvent(QStringLiteral("Open"));
    }
}

void frmWorksheet2011::Open()
{
    openControls(); // already done when the window first recorded its controls
    // Theme switches reach only open windows: take the current one now.
    UpdateTheme(theme::appTheme().CurrentTheme());
    runOpeningSequence();
}

// --- The engine's view of the window ----------------------------------------------------

calc::MenuMarks frmWorksheet2011::menuMarks() const
{
    calc::MenuMarks marks;
    if (!m_menuBar)
        return marks;
    marks.menMatchDollar = menMatchDollar()->Checked();
    marks.menContribDollar = menContribDollar()->Checked();
    marks.menTaxDollar = menTaxDollar()->Checked();
    marks.menTaxFreeDollar = menTaxFreeDollar()->Checked();
    marks.menEnableRMDs = menEnableRMDs()->Checked();
    marks.menDisableEarlyDist = menDisableEarlyDist()->Checked();
    return marks;
}

QString frmWorksheet2011::fieldText(calc::WorksheetField field) const
{
    switch (field) {
    case calc::WorksheetField::txtAge:
        return txtAge()->text();
    case calc::WorksheetField::txtRetAge:
        return txtRetAge()->text();
    case calc::WorksheetField::txtEndIllustrationAge:
        return txtEndIllustrationAge()->text();
    case calc::WorksheetField::txtEffTaxRate:
        return txtEffTaxRate()->text();
    case calc::WorksheetField::txtEffTaxRateRet:
        return txtEffTaxRateRet()->text();
    }
    return {};
}

void frmWorksheet2011::setFieldValue(calc::WorksheetField field, const QString& text)
{
    switch (field) {
    case calc::WorksheetField::txtAge:
        txtAge()->SetValue(text);
        break;
    case calc::WorksheetField::txtRetAge:
        txtRetAge()->SetValue(text);
        break;
    case calc::WorksheetField::txtEndIllustrationAge:
        txtEndIllustrationAge()->SetValue(text);
        break;
    case calc::WorksheetField::txtEffTaxRate:
        txtEffTaxRate()->SetValue(text);
        break;
    case calc::WorksheetField::txtEffTaxRateRet:
        txtEffTaxRateRet()->SetValue(text);
        break;
    }
}

void frmWorksheet2011::invalidateGraph(calc::WorksheetGraph graph)
{
    (graph == calc::WorksheetGraph::iGraph ? iGraph() : sGraph())->update();
}

// --- Menu handlers -----------------------------------------------------------------------

void frmWorksheet2011::AddMenuHandlers(QObject* target)
{
    auto* window = dynamic_cast<frmWorksheet2011*>(target);
    if (!window)
        throw TypeMismatchException(QStringLiteral("The menu handlers' target is not the main window."));
        // A command not built yet is registered as not available, so its item
        // is shown disabled rather than doing nothing.
#define AMB_REGISTER_MENU_HANDLER(item, available)                                                                     \
    addMenuHandler(                                                                                                    \
        QStringLiteral(#item), [window] { return window->_##item##_Action(); }, available);
#define AMB_REGISTER_BUILT_MENU_HANDLER(item) AMB_REGISTER_MENU_HANDLER(item, true)
#define AMB_REGISTER_PENDING_MENU_HANDLER(item) AMB_REGISTER_MENU_HANDLER(item, false)
    AMB_WORKSHEET_BUILT_MENU_HANDLERS(AMB_REGISTER_BUILT_MENU_HANDLER)
    AMB_WORKSHEET_PENDING_MENU_HANDLERS(AMB_REGISTER_PENDING_MENU_HANDLER)
#undef AMB_REGISTER_PENDING_MENU_HANDLER
#undef AMB_REGISTER_BUILT_MENU_HANDLER
#undef AMB_REGISTER_MENU_HANDLER
}

void frmWorksheet2011::addMenuHandler(const QString& item, std::function<bool()> handler, bool available)
{
    // An available command is also the window's in the shared menu router, so
    // the menu bar and the enabling pass reach it while this window is in front.
    if (available)
        menu::MenuRouter::addMenuHandler(this, item, handler);
    m_menuHandlers.insert(item.toLower(), MenuEntry { std::move(handler), available });
}

bool frmWorksheet2011::hasMenuHandler(const QString& item) const
{
    return m_menuHandlers.contains(item.toLower());
}

bool frmWorksheet2011::isMenuHandlerAvailable(const QString& item) const
{
    const auto found = m_menuHandlers.constFind(item.toLower());
    return found != m_menuHandlers.constEnd() && found->available;
}

bool frmWorksheet2011::dispatchMenuCommand(const QString& item)
{
    // As from the menu bar: a field still being edited stores its value
    // before a command that is not the field's own.
    if (!menu::MenuRouter::answeredByFocus(item, menu::MenuContext::of(this)))
        return runOnCommittedEntry(this, [this, &item] { return dispatchCommand(item); });
    return dispatchCommand(item);
}

bool frmWorksheet2011::dispatchCommand(const QString& item)
{
    // The focused control's handlers (the grids' Edit commands) and a text
    // field's standard editing, without the application's handlers.
    const menu::MenuRouter controlsOnly;
    if (controlsOnly.dispatch(item, menu::MenuContext::of(this)))
        return true;
    const auto found = m_menuHandlers.constFind(item.toLower());
    if (found == m_menuHandlers.constEnd() || !found->available)
        return false;
    // An available command is the window's in the router too, which has run it already.
    if (menu::MenuRouter::hasOwnHandler(this, item))
        return false;
    return found->handler();
}

#define AMB_DEFINE_MENU_HANDLER(item)                                                                                  \
    bool frmWorksheet2011::_##item##_Action()                                                                          \
    {                                                                                                                  \
        return false;                                                                                                  \
    }
AMB_WORKSHEET_PENDING_MENU_HANDLERS(AMB_DEFINE_MENU_HANDLER)
#undef AMB_DEFINE_MENU_HANDLER

// --- Handler registry --------------------------------------------------------------------

void frmWorksheet2011::registerHandlers()
{
#define AMB_REG_Plain(n) m_handlers.add(#n, this, &frmWorksheet2011::n);
#define AMB_REG_MouseDown(n) m_handlers.addMouseDown(#n, this, &frmWorksheet2011::n);
#define AMB_REG_MouseXY(n) m_handlers.addMouseXY(#n, this, &frmWorksheet2011::n);
#define AMB_REG_Paint AMB_REG_Plain
#define AMB_REG_FieldLeft AMB_REG_Plain
#define AMB_REG_KeyText AMB_REG_Plain
#define AMB_REG_TabChanged AMB_REG_Plain
#define AMB_REG_Validate AMB_REG_Plain
#define AMB_REG_Zoom AMB_REG_Plain
#define AMB_REG_BoolPlain AMB_REG_Plain
#define AMB_REG_PaintLayer AMB_REG_Plain
#define AMB_REG_GridKey AMB_REG_Plain
#define AMB_REG_CellKey AMB_REG_Plain
#define AMB_REG_CellTextPaint AMB_REG_Plain
#define AMB_REGISTER_HANDLER(sig, T, n) AMB_REG_##sig(n)
    AMB_WORKSHEET_HANDLERS(AMB_REGISTER_HANDLER)
#undef AMB_REGISTER_HANDLER
    m_handlers.addMouseDown("LabelPersonalInfo_MouseDown", this, &frmWorksheet2011::LabelPersonalInfo_MouseDown);
    m_handlers.addMouseDown("txtTaxDefRetLabel_MouseDown", this, &frmWorksheet2011::txtTaxDefRetLabel_MouseDown);
}

namespace worksheet {

Signature signatureOf(const QString& event, Kind kind)
{
    static const QHash<QString, Signature> byEvent = {
        { QStringLiteral("Paint"), Signature::Paint },
        { QStringLiteral("MouseDown"), Signature::MouseDown },
        { QStringLiteral("MouseMove"), Signature::MouseXY },
        { QStringLiteral("DoubleClick"), Signature::MouseXY },
        { QStringLiteral("TabChanged"), Signature::TabChanged },
        { QStringLiteral("ValidateNewValue"), Signature::Validate },
        { QStringLiteral("ZoomChange"), Signature::Zoom },
        { QStringLiteral("EditPasteHandler"), Signature::BoolPlain },
        { QStringLiteral("PaintScrollingLayer"), Signature::PaintLayer },
        { QStringLiteral("CellKeyDown"), Signature::CellKey },
        { QStringLiteral("CellTextPaint"), Signature::CellTextPaint },
    };
    if (event == QLatin1String("KeyDown"))
        return kind == Kind::StyleGrid || kind == Kind::DataView ? Signature::GridKey : Signature::KeyText;
    // An entry field's leaving says what became of its figure.
    if (event == QLatin1String("LostFocus")
        && (kind == Kind::ageTextField || kind == Kind::dolTextField || kind == Kind::perTextField
            || kind == Kind::dualTextField))
        return Signature::FieldLeft;
    return byEvent.value(event, Signature::Plain);
}

} // namespace worksheet
