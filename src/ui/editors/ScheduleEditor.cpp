/*
 * Runs the shared part of a schedule editor: it fills the grid from the plan's records or from a
 * set of default rows, adds and deletes rows, and writes them back. The constructor only registers
 * handlers by name; build then creates the controls, which look those names up, and opens the
 * grid. A derived window supplies the records, the default values and doSave, and uses copyRow and
 * afterSave from there. The column dictionary sCol, filled when the grid is set up, underlies each
 * access to a cell by key, so nothing here can address cells before that.
 */
#include "ui/editors/ScheduleEditor.h"

#include "data/qvGlobals.h"
#include "data/settings/HelpLinks.h"
#include "platform/Exceptions.h"

#include <QPainter>

namespace editors {

namespace qv = qvGlobalFunctions;
using namespace ui::layout;
using piDogDataView::Alignments::Left;

namespace {

const QString kNum = QStringLiteral("num");
const QString kUseIt = QStringLiteral("useit");
const QString kDescription = QStringLiteral("description");

} // namespace

// The spec is copied, but its texts, column table and descriptions are pointers and spans, so what
// they refer to must outlive the window.
ScheduleGridWindow::ScheduleGridWindow(const QString& objectName, const ScheduleEditorSpec& spec, QWidget* parent)
    : EditorGridWindow(objectName, 809, 625, parent)
    , m_spec(spec)
{
    const QString picture = QString::fromLatin1(spec.headerPicture);
    form().addBinder(QStringLiteral("Image1_Paint"),
        [picture](QWidget* w) { onPaint(w, [picture](QPainter& g) { paintPicture(g, picture); }); });
    auto action = [this](const char* name, void (ScheduleGridWindow::*handler)()) {
        form().addBinder(QString::fromLatin1(name) + QStringLiteral("_Action"),
            [this, handler](QWidget* w) { onAction(w, [this, handler] { (this->*handler)(); }); });
    };
    action("cmdAddRow", &ScheduleGridWindow::cmdAddRow_Action);
    action("cmdDeleteRow", &ScheduleGridWindow::cmdDeleteRow_Action);
    action("cmdHelp", &ScheduleGridWindow::cmdHelp_Action);
    action("cmdCancel", &ScheduleGridWindow::cmdCancel_Action);
    action("cmdEnter", &ScheduleGridWindow::cmdEnter_Action);
}

// Opening calls the pure virtuals records() and, for an empty list, defaultValue(), so this has to
// be called from the derived class and not from this base's constructor, where those overrides are
// not yet in place.
void ScheduleGridWindow::build(const QString& title, std::span<const ControlRow> controls)
{
    buildWindow(title, controls);
    dressCommandButtons(*this);
    Event_Open();
}

void ScheduleGridWindow::Event_Open()
{
    setupGrid(m_spec.columns, m_spec.look, false);
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    const std::vector<Storm::DBObjectPtr> list = records();
    if (list.empty()) {
        LoadDefaultDescriptions();
    } else {
        // Numbering starts at 1 because row 0 is the hidden row: the first record gets number 1
        // and lands in grid row 1.
        int number = 0;
        for (const auto& record : list) {
            if (!record)
                throw NilObjectException(QStringLiteral("A record of the plan is missing."));
            g.AddRow(rowOf(*record, ++number));
            g.setCellCheck(g.LastIndex(), column(kUseIt), record->GetColumn(QStringLiteral("UseIt")).toBool());
            g.setCellAlignment(g.LastIndex(), column(kDescription), Left);
            rowLoaded(*record, g.LastIndex());
        }
    }
    g.setCellSelectionMode(true);
    g.ClearSelections();
    // The hidden row counts too, so a count of 1 means there is no data row to select.
    if (g.ListCount() > 1)
        g.setCurrentCell(1, column(kUseIt));
    fitDescriptions();
    UpdateTheme(theme::appTheme().CurrentTheme());
    // Comes last, so that filling the grid does not leave the window marked as edited.
    setContentsChanged(false);
}

// Cells without a value here stay nil, among them the check box, which Event_Open sets once the
// row exists. A key missing from the column table raises KeyNotFoundException.
std::vector<Variant> ScheduleGridWindow::rowOf(const Storm::DBObject& record, int number) const
{
    std::vector<Variant> values(static_cast<std::size_t>(sGrid1()->ColumnCount()));
    auto put = [&](const char* key, const Variant& value) {
        values[static_cast<std::size_t>(column(QString::fromLatin1(key)))] = value;
    };
    put("num", Variant(QString::number(number)));
    put("description", record.GetColumn(QStringLiteral("Description")));
    put("value", Variant(record.GetColumn(QStringLiteral("Value")).toDouble()));
    put("return1", Variant(record.GetColumn(QStringLiteral("Return1")).toDouble()));
    put("startage", record.GetColumn(QStringLiteral("StartAge")));
    put("duration", record.GetColumn(QStringLiteral("Duration")));
    put("return2", Variant(record.GetColumn(QStringLiteral("Return2")).toDouble()));
    return values;
}

void ScheduleGridWindow::LoadDefaultDescriptions()
{
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    for (int n = 1; n <= 25; ++n) {
        std::vector<Variant> values(static_cast<std::size_t>(g.ColumnCount()));
        // sCol is 1-based and the vector 0-based: a key stored as column 3 fills values[2]. The
        // row number is set after this loop and so replaces any default for it.
        for (const auto& [key, at] : sCol)
            values[static_cast<std::size_t>(at - 1)] = defaultValue(key);
        values[static_cast<std::size_t>(column(kNum))] = Variant(QString::number(n));
        g.AddRow(values);
        g.setCellCheck(g.LastIndex(), column(kUseIt), true);
    }
    const int c = column(kDescription);
    int row = 1;
    for (const char* description : m_spec.defaultDescriptions) {
        // A default of no or one character, such as a single space, counts as blank and takes the
        // listed text; a longer one is kept. Rows past the end of the list keep their default.
        if (g.Cell(row, c).size() < 2)
            g.setCell(row, c, QString::fromLatin1(description));
        ++row;
    }
}

void ScheduleGridWindow::pAddRow()
{
    setContentsChanged(true);
    DataView_StyleGrid_Bridge::StyleGrid& g = *sGrid1();
    // Typed text is stored while its row still has its old index; the insertion below shifts the
    // rows.
    endEdit();
    const int row = insertionRow();
    // InsertRow takes a position one higher than the index the cells use: for insertion row 3 it
    // gets 4, and the new cells are then addressed as row 3.
    g.InsertRow(row + 1, QString());
    for (const auto& [key, at] : sCol) {
        const Variant value = newRowValue(key);
        // A nil value means the column has no preset, and the cell is left as inserted.
        if (!value.isNil())
            g.setCellValue(row, static_cast<int>(at - 1), value);
    }
    g.setCell(row, column(kNum), QStringLiteral("1"));
    g.setCell(row, column(kUseIt), QStringLiteral(" "));
    g.setCellCheck(row, column(kUseIt), true);
    g.setCellAlignment(row, column(kDescription), Left);
    // The retirement age a new row starts at shows at least two digits ("07").
    g.setCellFormatString(row, column(QStringLiteral("startage")), QStringLiteral("00"));
    regenRowNums();
    g.setFocus();
}

void ScheduleGridWindow::pDelRow()
{
    deleteSelectedRows(QString::fromLatin1(m_spec.noneSelected), QString::fromLatin1(m_spec.deleteExplanation));
}

void ScheduleGridWindow::cmdHelp_Action()
{
    qv::launchHelp(QString::fromLatin1(m_spec.helpTopic));
}

void ScheduleGridWindow::cmdEnter_Action()
{
    // Without this, text still in an open cell editor would be missing from the rows doSave reads.
    endEdit();
    // After a failed save the window stays open with its rows, so the user can correct them and
    // try again.
    if (runSave(QString::fromLatin1(m_spec.notSavedTitle), [this] { doSave(); }))
        hide();
}

// Numbers pass through cellEntry, so the record gets the value by the column's entry rule and not
// the formatted text. The row number is not copied.
void ScheduleGridWindow::copyRow(int row, Storm::DBObject& record) const
{
    record.SetColumn(QStringLiteral("UseIt"), Variant(sGrid1()->CellCheck(row, column(kUseIt))));
    for (const auto& [key, name] : { std::pair { "description", "Description" },
             std::pair { "value", "Value" },
             std::pair { "return1", "Return1" },
             std::pair { "startage", "StartAge" },
             std::pair { "duration", "Duration" },
             std::pair { "return2", "Return2" } })
        record.SetColumn(QString::fromLatin1(name), cellEntry(row, QString::fromLatin1(key)));
}

void ScheduleGridWindow::afterSave()
{
    if (!qv::theWorksheet2011)
        throw NilObjectException(QStringLiteral("The main window is not open."));
    // The schedules are rebuilt before the projection is run, so that it does not work from those
    // of the previous rows.
    qv::theWorksheet2011->markPlanChanged();
    PerformCalcs();
    qv::theWorksheet2011->CalcFuture();
}

} // namespace editors
