#include "ui/editors/EditorGrid.h"

#include "calc/inputs/EntryLimits.h"
#include "calc/inputs/ListValueRange.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/settings/TextHelpers.h"
#include "platform/Currency.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/common/CustomButton.h"
#include "ui/common/grid/GridZoom.h"
#include "ui/common/menu/MenuBarView.h"
#include "ui/common/menu/MenuRouter.h"
#include "ui/common/menu/MenuTable.h"
#include "ui/common/scaling/GridZoomLevels.h"
#include "ui/common/theme/ThemeResources.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/ModalRunner.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <set>
#include <utility>

namespace editors {

using ui::layout::runHandler;

namespace {

const QString kTaxTypeKey = QStringLiteral("taxtype");
const QString kOutOfRangeTitle = QStringLiteral("Value Out of Range");

bool numberEntry(Entry entry)
{
    return entry == Entry::Dollars || entry == Entry::Percent;
}

} // namespace

Variant readEntry(Entry entry, const QString& text)
{
    switch (entry) {
    case Entry::Dollars:
        return Variant(qvGlobalFunctions::Deformat(text));
    case Entry::Percent:
        return Variant(qvGlobalFunctions::DeformatPercent(text));
    case Entry::Whole:
        // Held within the years' limits before it is made whole: a 20-digit
        // age is far past any age, never a wrapped-around negative number.
        return Variant(calc::inputs::wholeYears(qvGlobalFunctions::Deformat(text)));
    case Entry::StartAge:
        // A start age already past (a negative one among them) starts now:
        // the schedules store the current age for it, so the cell holds that
        // at once instead of showing an age that is never used.
        return Variant(
            std::max(calc::inputs::wholeYears(qvGlobalFunctions::Deformat(text)), qvGlobalFunctions::gAge[0]));
    case Entry::Text:
        break;
    }
    return Variant(text);
}

EditorGridWindow::EditorGridWindow(const QString& objectName, int designWidth, int designHeight, QWidget* parent)
    : StretchPDS::StretchWindow(designWidth, designHeight, parent)
    , m_form(this)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

EditorGridWindow::~EditorGridWindow() = default;

int EditorGridWindow::column(const QString& key) const
{
    const auto it = sCol.find(key);
    if (it == sCol.end())
        throw KeyNotFoundException(QStringLiteral("The grid has no column \"%1\".").arg(key));
    return static_cast<int>(it->second - 1);
}

const ColumnSpec* EditorGridWindow::spec(int column) const
{
    return column >= 0 && column < static_cast<int>(m_specs.size()) ? &m_specs[static_cast<std::size_t>(column)]
                                                                    : nullptr;
}

void EditorGridWindow::buildWindow(const QString& title, std::span<const ui::layout::ControlRow> rows)
{
    using namespace ui::layout;
    // The editors' shared bar above the content, which keeps its design size.
    m_menuBar = menu::buildMenuBar(menu::menuBarNamed(QStringLiteral("basicMenuBar")), this);
    setMenuBar(m_menuBar);
    setWindowTitle(title);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // A dialog kind of window: it stands on the window it opens over (the main
    // window), which the window manager keeps it above.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);

    m_form.addBinder(QStringLiteral("sGrid1_Open"), [this](QWidget* w) {
        m_grid = static_cast<DataView_StyleGrid_Bridge::StyleGrid*>(w);
        DataView_StyleGrid_Bridge::StyleGrid& g = *m_grid;
        g.onOpen = [this] { runHandler([this] { sGrid1_Open(); }); };
        g.onResizing = [this] { runHandler([this] { sGrid1_Resizing(); }); };
        g.onResized = [this] { runHandler([this] { sGrid1_Resized(); }); };
        g.onColumnResize = [this](int c) { runHandler([this, c] { sGrid1_ColumnResize(c); }); };
        g.onCellWillEdit = [this](int r, int c, const Variant& v, QString& t) {
            bool answer = false;
            runHandler([&] { answer = sGrid1_CellWillEdit(r, c, v, t); });
            return answer;
        };
        g.onCellDidEdit = [this](int r, int c, int how, const QString& t, Variant& v, bool& a, bool& b) {
            bool answer = false;
            runHandler([&] { answer = sGrid1_CellDidEdit(r, c, how, t, v, a, b); });
            return answer;
        };
        g.onCellTextChange = [this](int r, int c) { runHandler([&] { sGrid1_CellTextChange(r, c); }); };
        g.onCellPopupMenuAction = [this](const piDogDataView::OptionListPtr& o, int r, int c) {
            bool answer = false;
            runHandler([&] { answer = sGrid1_CellPopupMenuAction(o, r, c); });
            return answer;
        };
        g.onCellAction = [this](const DataView_StyleGrid_Bridge::StyleGridCellPtr&,
                             std::int64_t c,
                             std::int64_t r,
                             std::int64_t,
                             std::int64_t) {
            runHandler([&] { sGrid1_CellAction(static_cast<int>(r - 1), static_cast<int>(c - 1)); });
        };
        g.onKeyDown = [this](std::int64_t key, std::int64_t, std::int64_t) {
            bool answer = false;
            runHandler([&] { answer = sGrid1_KeyDown(key); });
            return answer;
        };
        g.onEditCellPaste = [this] {
            bool answer = false;
            runHandler([&] { answer = sGrid1_EditCellPaste(); });
            return answer;
        };
        g.onCellConstructContextualMenu = [this](QMenu* base, int r, int c, int, int) {
            bool answer = false;
            runHandler([&] { answer = sGrid1_CellConstructContextualMenu(base, r, c); });
            return answer;
        };
        g.onRowMoved = [this](int from, int to) { runHandler([&] { sGrid1_RowMoved(from, to); }); };
        g.onBlockEdited = [this] { runHandler([&] { sGrid1_BlockEdited(); }); };
        g.onBlockEnded = [this] { runHandler([&] { sGrid1_BlockEnded(); }); };
        // The Edit menu's grid commands, while the grid has the focus.
        menu::MenuRouter::addMenuHandler(&g, QStringLiteral("EditCopy"), [this] { return m_grid->Copy(); });
        menu::MenuRouter::addMenuHandler(&g, QStringLiteral("EditCut"), [this] { return m_grid->Cut(); });
        menu::MenuRouter::addMenuHandler(&g, QStringLiteral("EditPaste"), [this] { return m_grid->Paste(); });
        menu::MenuRouter::addMenuHandler(&g, QStringLiteral("EditSelectAll"), [this] { return m_grid->SelectAll(); });
    });
    m_form.addBinder(QStringLiteral("GridZoomControl1_ZoomChange"), [this](QWidget* w) {
        m_zoom = static_cast<ZoomControl_Other*>(w);
        m_zoom->onZoomChange = [this](double f) { runHandler([&] { GridZoomControl1_ZoomChange(f); }); };
    });
    m_form.addBinder(QStringLiteral("GridZoomControl1_Open"), [](QWidget* w) {
        // The caption starts black; the theme may recolour it, through its
        // palette, so no style sheet colour of its own stays in force.
        auto* zoom = static_cast<ZoomControl_Other*>(w);
        zoom->Label14()->setStyleSheet(QStringLiteral("background: transparent;"));
        QPalette palette = zoom->Label14()->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        zoom->Label14()->setPalette(palette);
    });
    const int top = m_menuBar && !m_menuBar->isNativeMenuBar() ? m_menuBar->sizeHint().height() : 0;
    m_form.build(rows, top);
    if (m_grid)
        m_grid->Open();
    installCommandKeys();
}

void EditorGridWindow::installCommandKeys()
{
    if (!m_grid)
        return;
    // Ctrl+Tab leaves the grid (Tab moves between its cells) for the command
    // buttons, in the order they stand, and Tab goes on from one to the next.
    QWidget* previous = m_grid;
    for (const char* name : { "cmdEnter", "cmdCancel", "cmdHelp" }) {
        if (!m_form.has(QString::fromLatin1(name)))
            continue;
        QWidget* button = control(QString::fromLatin1(name));
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    if (!m_form.has(QStringLiteral("cmdEnter")))
        return;
    // "Add to Plan" answers Ctrl+Return from anywhere in the window, the grid's
    // cells and their editor included (Return alone stays the grid's), and
    // shows that key under its caption.
    auto* add = control<::CustomButton>(QStringLiteral("cmdEnter"));
    const QKeySequence key(Qt::CTRL | Qt::Key_Return);
    const QString keyText = key.toString(QKeySequence::NativeText);
    add->setToolTip(QStringLiteral("%1 (%2)").arg(add->Title, keyText));
    add->Title += QLatin1Char('\n') + keyText;
    for (const QKeySequence& keys : { key, QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(keys, this, nullptr, nullptr, Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, add, [add] {
            if (add->isEnabled() && add->isVisible() && add->onAction)
                add->onAction(*add);
        });
    }
}

void EditorGridWindow::setupGrid(std::span<const ColumnSpec> columns, const GridLook& look, bool couple)
{
    using namespace piDogDataView;
    DataView_StyleGrid_Bridge::StyleGrid& g = *m_grid;
    g.DeleteAllRows();
    g.setColumnCount(0);
    g.AddRow();
    g.setRowHidden(0, true);
    g.FirstMovableRow = 1;
    m_specs.clear();

    GridSettings& s = g.settings();
    s.UsesAlternatingBackgroundColors = true;
    ListColumn& d = g.ColumnDefaults();
    d.HeadingTextBold = 1;
    d.HeadingTextSize = 10;
    d.HeadingTextColor = 0x000000;
    d.HeadingSelectedTextColor = 0x000000;
    d.HeadingAlignment = Alignments::Center;
    d.HeadingTextWrapMode = 1;
    d.HeadingBGColor = 0xFFFFFF;
    d.Alignment = Alignments::Center;
    d.Type = CellTypes::Editable;
    d.HeadingVerticalAlignment = 2;
    s.ListBackgroundColorA = look.rowColourA;
    s.ListBackgroundColorB = look.rowColourB;
    s.AllowsOverflow = true;
    s.AllowsUnderflow = false;
    s.ColumnResizingMode = 0;
    s.ColumnUserResizingMode = 1;
    s.ZoomScalesColumnWidths = true;
    s.GridLinesHorizontal = 3;
    s.GridLinesVertical = 3;
    s.GridLinesHorizontalColor = 0xC0C0C0;
    s.GridLinesVerticalColor = 0xC0C0C0;
    s.ScrollPast = false;
    s.HeaderHeight = look.headerHeight;
    s.AutomaticHeaderHeight = false;
    s.HasHeading = true;
    s.TextSize = look.textSize;
    s.DefaultRowHeight = look.rowHeight;
    // A description that needs more than a line wraps in its taller row.
    s.TextWrapMode = 1;
    s.CellPadding = 5;
    s.TabToEditableCellsOnly = true;
    s.EditDelay = 0;
    s.EnableDragReorder = true;
    s.FlatHeader = false;
    g.settingsChanged();

    sCol.clear();
    for (const ColumnSpec& c : columns) {
        if (c.coupleOnly && !couple)
            continue;
        const int index
            = g.AddColumn(QString::fromLatin1(c.width), QString::fromUtf8(c.heading), QString::fromLatin1(c.key));
        g.setColumnType(index, c.type);
        g.setColumnAlignment(index, c.alignment);
        if (ListColumn* column = g.Column(index))
            column->HeadingAlignment = c.headingAlignment;
        if (*c.format)
            g.setColumnFormatString(index, QString::fromLatin1(c.format));
        if (*c.options)
            g.setColumnOptionList(
                index, std::make_shared<OptionList>(0, QString::fromUtf8(c.options).split(QLatin1Char('|'))));
        sCol[QString::fromLatin1(c.key)] = g.ColumnCount();
        m_specs.push_back(c);
    }
    g.ColumnsChanged();
}

Variant EditorGridWindow::cellEntry(int row, const QString& key) const
{
    const int c = column(key);
    const ColumnSpec* s = spec(c);
    const Variant value = m_grid->CellValue(row, c);
    if (!s || s->entry == Entry::Text)
        return value.isNil() ? Variant(QString()) : value;
    if (value.isNumeric())
        return s->entry == Entry::Whole || s->entry == Entry::StartAge ? Variant(value.toInt64())
                                                                       : Variant(value.toDouble());
    // Text left in a number column reads as an edit reads it; empty is 0.
    return readEntry(s->entry, value.toString());
}

std::int64_t EditorGridWindow::cellOption(int row, const QString& key, std::int64_t fallback) const
{
    const int c = column(key);
    const Variant value = m_grid->CellValue(row, c);
    if (value.isNumeric())
        return value.toInt64();
    const QString text = value.toString();
    if (const auto options = m_grid->CellOptionList(row, c)) {
        const qsizetype at = options->Entries.indexOf(text);
        if (at >= 0)
            return at;
    }
    return fallback;
}

// ---- rows

void EditorGridWindow::regenRowNums()
{
    m_grid->LockDrawing = true;
    for (std::int64_t r = 2; r <= m_grid->Rows(); ++r)
        m_grid->setCellText(1, r, QString::number(r - 1));
    m_grid->LockDrawing = false;
}

void EditorGridWindow::fitDescriptions()
{
    if (!hasColumn(QStringLiteral("description")))
        return;
    const int c = column(QStringLiteral("description"));
    for (int i = 1; i <= m_grid->ListCount() - 1; ++i)
        m_grid->setRowHeight(i + 1, std::max(m_grid->settings().DefaultRowHeight, m_grid->CellTextHeight(i, c, -1)));
}

int EditorGridWindow::insertionRow() const
{
    const std::vector<int> rows = selectedRows();
    return rows.empty() ? 1 : std::max(1, rows.front());
}

std::vector<int> EditorGridWindow::selectedRows() const
{
    std::set<int> rows;
    for (const auto& [r, c] : m_grid->SelectedCells())
        if (r >= 1)
            rows.insert(r);
    for (int r : m_grid->SelectedRows())
        if (r >= 1)
            rows.insert(r);
    return { rows.begin(), rows.end() };
}

bool EditorGridWindow::deleteSelectedRows(const QString& noneText, const QString& explanation)
{
    m_contentsChanged = true;
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        platform::presenter().newMsgBox(QStringLiteral("Select a Row"), noneText);
        return false;
    }
    const QString message = QStringLiteral("Do you really want to delete the %1 selected rows?").arg(rows.size());
    const bool remove = confirmAction(message, explanation, QStringLiteral("Delete"));
    if (remove) {
        endEdit();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            m_grid->removerow(*it + 1);
        m_grid->ClearSelections();
        regenRowNums();
        m_grid->setFocus();
        cellsChanged();
    }
    m_grid->LockDrawing = false;
    return remove;
}

bool confirmAction(const QString& message, const QString& explanation, const QString& action)
{
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, utility::ownerWindow());
    box.setInformativeText(explanation);
    QPushButton* act = box.addButton(action, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(act);
    utility::runModal(box);
    return box.clickedButton() == act;
}

// ---- the save

bool EditorGridWindow::runSave(const QString& title, const std::function<void()>& save)
{
    const QString correct = QStringLiteral(" Correct it, then add the rows to the plan.");
    if (const auto cell = cellOutOfRange()) {
        platform::presenter().newMsgBox(title, outOfRangeText(cell->first, cell->second) + correct);
        return false;
    }
    try {
        if (const auto cell = cellOutOfProjection()) {
            platform::presenter().newMsgBox(title,
                outOfRangeText(cell->first, cell->second, QStringLiteral("the projection cannot be worked out with it"))
                    + correct);
            return false;
        }
        save();
        return true;
    } catch (EndException&) {
        throw;
    } catch (RuntimeException& error) {
        platform::presenter().newMsgBox(title, error.message());
    } catch (std::exception& error) {
        platform::presenter().newMsgBox(title, QString::fromUtf8(error.what()));
    }
    return false;
}

// ---- grid handlers

bool EditorGridWindow::sGrid1_CellWillEdit(int row, int column, const Variant& value, QString& text)
{
    // A number starts its editor bare: no "$", "%" or ",".
    if (value.isNumeric() && value.kind() == Variant::Kind::Double) {
        text.remove(QLatin1Char('$'));
        text.remove(QLatin1Char('%'));
        text.remove(QLatin1Char(','));
    }
    m_opened = { row, column, text, value };
    return false;
}

bool EditorGridWindow::sGrid1_CellDidEdit(int row, int column, int, const QString& text, Variant& value, bool&, bool&)
{
    // The editor shows a number as its column rounds it ($12,346 for
    // 12345.67): an edit that leaves that text as it was keeps the exact value.
    const bool unchanged = m_grid->isEditing() && m_opened.row == row && m_opened.column == column
        && m_opened.text == text && m_opened.value.isNumeric();
    if (unchanged) {
        value = m_opened.value;
    } else if (const ColumnSpec* s = spec(column); s && s->entry != Entry::Text) {
        value = readEntry(s->entry, text);
        if (numberEntry(s->entry) && !takesNumber(row, column, value.toDouble())) {
            refuseNumber(row, column);
            return true;
        }
    }
    m_contentsChanged = true;
    return false;
}

bool EditorGridWindow::takesNumber(int, int, double number) const
{
    return Currency::holds(number);
}

void EditorGridWindow::refuseNumber(int row, int column)
{
    if (m_grid->blockEditing()) {
        if (m_pasteRefused.count++ == 0) {
            m_pasteRefused.row = row;
            m_pasteRefused.column = column;
        }
        return;
    }
    platform::presenter().newMsgBox(
        kOutOfRangeTitle, outOfRangeText(row, column) + QStringLiteral(" The cell keeps its earlier value."));
}

void EditorGridWindow::sGrid1_BlockEnded()
{
    const Refused refused = std::exchange(m_pasteRefused, Refused {});
    if (refused.count == 0)
        return;
    QString text = outOfRangeText(refused.row, refused.column);
    if (refused.count == 1)
        text += QStringLiteral(" The cell keeps its earlier value.");
    else if (refused.count == 2)
        text += QStringLiteral(" So is one more of the pasted values. The cells keep their earlier values.");
    else
        text += QStringLiteral(" So are %1 more of the pasted values. The cells keep their earlier values.")
                    .arg(refused.count - 1);
    platform::presenter().newMsgBox(kOutOfRangeTitle, text);
}

QString EditorGridWindow::outOfRangeText(int row, int column, const QString& why) const
{
    const ColumnSpec* s = spec(column);
    const QString heading = s ? QString::fromUtf8(s->heading).simplified() : QString();
    return QStringLiteral("The value of \"%1\" in row %2 is out of range: %3.").arg(heading).arg(row).arg(why);
}

QString EditorGridWindow::outOfRangeText(int row, int column) const
{
    return outOfRangeText(row, column, calc::inputs::outOfRangeReason());
}

std::optional<std::pair<int, int>> EditorGridWindow::cellOutOfProjection() const
{
    const auto cell = calc::inputs::listCellOutOfProjection(planRecords());
    if (!cell)
        return std::nullopt;
    return std::pair { cell->row, columnOfRecord(cell->column) };
}

std::optional<std::pair<int, int>> EditorGridWindow::cellOutOfRange() const
{
    for (int row = 1; row < m_grid->ListCount(); ++row)
        for (int column = 0; column < static_cast<int>(m_specs.size()); ++column)
            if (numberEntry(m_specs[static_cast<std::size_t>(column)].entry)
                && !takesNumber(row, column, cellNumber(row, QString::fromLatin1(m_specs[column].key))))
                return std::pair { row, column };
    return std::nullopt;
}

void EditorGridWindow::sGrid1_CellTextChange(int, int column)
{
    const bool description
        = hasColumn(QStringLiteral("description")) && column + 1 == sCol[QStringLiteral("description")];
    if (m_grid->blockEditing()) {
        m_blockDescriptions = m_blockDescriptions || description;
        return;
    }
    if (description)
        fitDescriptions();
    cellsChanged();
}

void EditorGridWindow::sGrid1_BlockEdited()
{
    if (m_blockDescriptions)
        fitDescriptions();
    m_blockDescriptions = false;
    cellsChanged();
}

bool EditorGridWindow::sGrid1_CellPopupMenuAction(const piDogDataView::OptionListPtr&, int row, int column)
{
    // A tax type chosen replaces the code kept for the row.
    if (hasColumn(kTaxTypeKey) && column == this->column(kTaxTypeKey))
        m_grid->setRowTag(row, Variant());
    return false;
}

void EditorGridWindow::keepTaxType(int row, std::int64_t code)
{
    m_grid->setRowTag(row, Variant(code));
}

std::optional<std::int64_t> EditorGridWindow::keptTaxType(int row) const
{
    const Variant kept = m_grid->RowTag(row);
    if (!kept.isNumeric())
        return std::nullopt;
    return kept.toInt64();
}

void EditorGridWindow::sGrid1_CellAction(int, int)
{
    cellsChanged();
}

bool EditorGridWindow::sGrid1_KeyDown(std::int64_t key)
{
    if (!platform::keyboard().controlHeld())
        return false;
    switch (key) {
    case 99:
        m_grid->Copy();
        break;
    case 120:
        m_grid->Cut();
        break;
    case 118:
        m_grid->Paste();
        break;
    case 97:
        m_grid->SelectAll();
        break;
    default:
        break;
    }
    return false;
}

bool EditorGridWindow::sGrid1_EditCellPaste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty() || (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n'))))
        return false;
    // A block: the edit ends and the block goes into the cells.
    m_grid->setFocus();
    m_grid->Paste();
    return true;
}

bool EditorGridWindow::sGrid1_CellConstructContextualMenu(QMenu* base, int, int)
{
    // A copy of the Edit menu; Undo and Delete do nothing to the grid.
    base->clear();
    base->addAction(QStringLiteral("&Undo"));
    base->addSeparator();
    base->addAction(QStringLiteral("Copy"), m_grid, [this] { m_grid->Copy(); });
    base->addAction(QStringLiteral("Cu&t"), m_grid, [this] { m_grid->Cut(); });
    base->addAction(QStringLiteral("&Paste"), m_grid, [this] { m_grid->Paste(); });
    base->addAction(QStringLiteral("&Delete"));
    base->addSeparator();
    base->addAction(QStringLiteral("Select &All"), m_grid, [this] { m_grid->SelectAll(); });
    return true;
}

void EditorGridWindow::sGrid1_RowMoved(int, int)
{
    m_contentsChanged = true;
    regenRowNums();
    cellsChanged();
}

// ---- zoom

double EditorGridWindow::baseZoomFactor() const
{
    return static_cast<double>(app().iniGridBaseZoom) / 100.0;
}

void EditorGridWindow::sGrid1_Open()
{
    sgrid1BaseWidth = width();
    m_grid->setZoom(gridzoom::widthZoom(baseZoomFactor(), width(), sgrid1BaseWidth));
}

void EditorGridWindow::sGrid1_Resizing()
{
    gridzoom::zoomAbout(*m_grid, QPointF(0, 0), gridzoom::widthZoom(baseZoomFactor(), width(), sgrid1BaseWidth));
}

void EditorGridWindow::sGrid1_Resized()
{
    sGrid1_Resizing();
    fitDescriptions();
}

void EditorGridWindow::sGrid1_ColumnResize(int)
{
    fitDescriptions();
}

void EditorGridWindow::GridZoomControl1_ZoomChange(double factor)
{
    gridzoom::zoomAbout(*m_grid,
        QPointF(m_grid->width() / 2.0, m_grid->height() / 2.0),
        gridzoom::widthZoom(factor, width(), sgrid1BaseWidth));
}

void EditorGridWindow::Resized()
{
    if (m_grid && sgrid1BaseWidth > 0)
        sGrid1_Resized();
}

// ---- painting, theme, keys

void EditorGridWindow::Paint(QPainter& painter, const QVector<QRect>&)
{
    const QImage& background = theme::appTheme().GradientBG;
    const QRect all(0,
        0,
        Stretch_OriginalSize ? Stretch_OriginalSize->width() : width(),
        Stretch_OriginalSize ? Stretch_OriginalSize->height() : height());
    if (!background.isNull())
        painter.drawImage(all, background, background.rect());
    else
        painter.fillRect(all, QColor(0xE0, 0xE0, 0xE0));
}

QString themeLook(const QString& name)
{
    if (name.isEmpty() || name == theme::kClassic)
        return theme::kClassic;
    return name == theme::kMetal ? theme::kMetal : QString();
}

void EditorGridWindow::UpdateTheme(const QString& name)
{
    // The zoom control: white on green in the classic look, black on grey in
    // metal; another theme leaves it as it is.
    const QString look = themeLook(name);
    if (m_zoom && !look.isEmpty()) {
        const bool classic = look == theme::kClassic;
        // The control paints its own background behind the caption.
        QPalette back = m_zoom->palette();
        back.setColor(QPalette::Window, classic ? QColor(0x00, 0x80, 0x00) : QColor(0xDD, 0xDD, 0xDD));
        m_zoom->setPalette(back);
        m_zoom->setAutoFillBackground(true);
        QPalette palette = m_zoom->Label14()->palette();
        palette.setColor(QPalette::WindowText, classic ? Qt::white : Qt::black);
        m_zoom->Label14()->setPalette(palette);
    }
    applyTheme(name);
    if (m_zoom)
        m_zoom->update();
    update();
}

void EditorGridWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        runHandler([this] { cancel(); });
        return;
    }
    StretchPDS::StretchWindow::keyPressEvent(event);
}

void EditorGridWindow::showEvent(QShowEvent* event)
{
    StretchPDS::StretchWindow::showEvent(event);
    // The window opens ready for typing into its current cell.
    if (m_grid)
        m_grid->setFocus(Qt::OtherFocusReason);
}

void EditorGridWindow::closeEvent(QCloseEvent* event)
{
    // Closing by the window frame is a Cancel; the opener's own close goes through.
    if (isVisible()) {
        event->ignore();
        runHandler([this] { cancel(); });
        return;
    }
    StretchPDS::StretchWindow::closeEvent(event);
}

// ---- pictures

QImage buttonPicture(const QString& name)
{
    QImage own = theme::picture(name);
    if (!own.isNull())
        return own;
    QImage drawn(64, 64, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("i2020Add")) {
        // A green disc with a white plus.
        p.setBrush(QColor(0x2E, 0x9E, 0x3E));
        p.setPen(QPen(QColor(0x1C, 0x6B, 0x28), 2));
        p.drawEllipse(QRectF(4, 4, 56, 56));
        p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 17), QPointF(32, 47));
        p.drawLine(QPointF(17, 32), QPointF(47, 32));
    } else if (name == QLatin1String("i2020cancel")) {
        // A red disc with a white cross.
        p.setBrush(QColor(0xC8, 0x32, 0x2D));
        p.setPen(QPen(QColor(0x8C, 0x1E, 0x1B), 2));
        p.drawEllipse(QRectF(4, 4, 56, 56));
        p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(21, 21), QPointF(43, 43));
        p.drawLine(QPointF(43, 21), QPointF(21, 43));
    }
    return drawn;
}

void dressCommandButton(::CustomButton& button, const QString& picture)
{
    button.Backdrop = theme::picture(QStringLiteral("i2020bgmetal"));
    button.Image = buttonPicture(picture);
    button.ClickColor = 0x00AA00;
    button.HoverColor = 0x999999;
    button.TextColor = 0x646464;
    button.mBorderColor = 0xCC000000;
}

void dressCommandButtons(EditorGridWindow& window)
{
    for (const auto& [name, picture] : { std::pair { "cmdEnter", "i2020Add" },
             std::pair { "cmdCancel", "i2020cancel" },
             std::pair { "cmdHelp", "i2020help" } })
        dressCommandButton(*window.control<::CustomButton>(QString::fromLatin1(name)), QString::fromLatin1(picture));
}

void paintPicture(QPainter& g, const QString& name)
{
    const QImage picture = theme::picture(name);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture.isNull())
        g.drawImage(QRectF(0, 0, g.device()->width(), g.device()->height()), picture, picture.rect());
}

} // namespace editors
