/*
 * Makes the user settle on one of several records of the same person. ChooseValidRecord moves that
 * person's records from the caller's list into grid rows, each row's tag holding its record, and
 * runs the window through modalRunner. A click on a cell ticks its row and enables "Continue",
 * which hides the window and so ends the modal run. The ticked record is then handed back and
 * Delete is called on the others; without a tick nothing is deleted.
 */
#include "ui/common/chooser/frmSelectSpouseRecord.h"

#include "platform/Seams.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace {

// The rectangles in CreateControls are laid out for this size and m_placement measures growth
// against it, so the two have to change together.
constexpr int DesignWidth = 610;
constexpr int DesignHeight = 452;
const QString Label1Text = QStringLiteral(
    "More than one [type] record was found. \n\nPlease select the correct record from the list below.");

// The application's icon, drawn scaled into the canvas keeping its proportions.
class IconCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QIcon icon = QApplication::windowIcon();
        if (icon.isNull())
            return;
        // The picture is drawn from the top left corner, so one that is not square leaves its
        // spare room at the right or bottom.
        const QPixmap picture = icon.pixmap(128, 128).scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter(this).drawPixmap(0, 0, picture);
    }
};

// How one kind of record is shown. columns and headings run in parallel and need at least two
// entries, since setUpColumns reads the first two unconditionally; it provides for a third but no
// more.
struct KindColumns
{
    QString kind;
    QString typeName; // after the "Spouse " prefix
    QStringList columns; // record columns shown, first one in the tick-box column
    QStringList headings; // headings of the shown columns
};

const KindColumns kinds[] = {
    { QStringLiteral("SocSec"),
        QStringLiteral("Social Security"),
        { "StartAge", "AnnualStart" },
        { "Start Age", "Annual Amount" } },
    { QStringLiteral("Pension"),
        QStringLiteral("Pension"),
        { "StartAge", "AnnualStart" },
        { "Start Age", "Annual Amount" } },
    { QStringLiteral("Client"),
        QString(),
        { "FirstName", "RetAge", "JobIncome" },
        { "First Name", "Retirement Age", "Retirement Income" } },
};

// Finds the entry without regard to case, so "socsec" matches "SocSec". The reference stays valid,
// as both the table and the fallback are static.
const KindColumns& kindColumns(const QString& kind)
{
    for (const KindColumns& k : kinds)
        if (k.kind.compare(kind, Qt::CaseInsensitive) == 0)
            return k;
    // Any other kind shows the stored columns under their stored headings.
    static const KindColumns other {
        QString(), QString(), { "StartAge", "AnnualStart" }, { "Start Age", "Annual Amount" }
    };
    return other;
}

void runModally(frmSelectSpouseRecord& window)
{
    // exec returns when the window is hidden ("Continue").
    window.exec();
}

} // namespace

// Shared by all windows of this class. ChooseValidRecord reads the ticked row as soon as the
// runner returns, so a replacement has to leave its choice in the grid before returning.
std::function<void(frmSelectSpouseRecord&)> frmSelectSpouseRecord::modalRunner = runModally;

frmSelectSpouseRecord::frmSelectSpouseRecord(QWidget* parent)
    : QDialog(parent)
    , m_placement(QSize(DesignWidth, DesignHeight))
{
    setWindowTitle(QStringLiteral("Please Verify Information"));
    // Movable, no close, minimise or maximise button: the window is left only by "Continue".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setMinimumSize(64, 64);
    // The controls come first: Open needs the grid and the onOpen handler set here, and the resize
    // places the controls registered here.
    CreateControls();
    resize(DesignWidth, DesignHeight);
    m_dataView1->Open();
}

void frmSelectSpouseRecord::CreateControls()
{
    using A = AnchoredPlacement;
    m_selectButton = new QPushButton(QStringLiteral("Continue"), this);
    m_selectButton->setObjectName(QStringLiteral("SelectButton"));
    m_selectButton->setDefault(true);
    // Disabled until DataView1_CellClick ticks a row. As this is the default button, that also
    // keeps Return from leaving the window early.
    m_selectButton->setEnabled(false);
    m_placement.add(m_selectButton, QRect(471, 412, 80, 20), A::Right | A::Bottom);
    connect(m_selectButton, &QPushButton::clicked, this, &frmSelectSpouseRecord::SelectButton_Action);

    m_label1 = new QLabel(Label1Text, this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont bold(piDogDataView::installedFontFamily(QStringLiteral("System")));
    bold.setPixelSize(18);
    bold.setBold(true);
    m_label1->setFont(bold);
    m_label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label1->setWordWrap(true);
    m_placement.add(m_label1, QRect(96, 20, 514, 81), A::Left | A::Top | A::Right);

    m_dataView1 = new piDogDataView::DataView(this);
    m_dataView1->setObjectName(QStringLiteral("DataView1"));
    // Not locked to the right: the grid's height follows the window while its width stays 492. In
    // a window 300 high it is 250 - 152 = 98 high.
    m_placement.add(m_dataView1, QRect(59, 150, 492, 250), A::Left | A::Top | A::Bottom);

    m_label2 = new QLabel(QStringLiteral("Additional Records will be Deleted."), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_placement.add(m_label2, QRect(96, 113, 494, 20), A::Left | A::Top | A::Right);

    m_icon = new IconCanvas(this);
    m_icon->setObjectName(QStringLiteral("cnvIcon"));
    m_placement.add(m_icon, QRect(20, 29, 64, 64), A::Left | A::Top);

    // The grid as stored: two equal columns, headings, 25-point rows, whole-row selection.
    piDogDataView::DataView& grid = *m_dataView1;
    // s refers to the grid's own settings, so the values are written straight into it;
    // settingsChanged() follows once they are all in place.
    piDogDataView::GridSettings& s = grid.settings();
    s.DefaultColumnWidth = QStringLiteral("100");
    s.DefaultMinColumnWidth = QStringLiteral("50");
    s.HasHeading = true;
    s.HeadingFont = QStringLiteral("System");
    s.HeadingTextSize = 20;
    s.HeadingTextColor = 0x00FFFFFF;
    s.HeadingBGColor = 0x00888888;
    s.HeadingBGAlpha = 30;
    s.HeadingSelectedBGColor = 0x00444444;
    s.DefaultRowHeight = 25;
    s.CellPadding = 5;
    s.TextFont = QStringLiteral("System");
    s.TextSize = 18;
    s.TextColor = 0x00000000;
    s.ListHighlightColor = 0x004444FF;
    s.ListHighlightedTextColor = 0x00FFFFFF;
    s.AutomaticCheckBoxes = false;
    grid.setCellSelectionMode(false);
    s.ScrollBarHorizontal = false;
    grid.AddColumn(QStringLiteral("*"), QString(), QString());
    grid.AddColumn(QStringLiteral("*"), QString(), QString());
    // Starting headings only; setUpColumns writes those of the record kind before the window is
    // run.
    grid.setHeadings(QStringLiteral("Start Age\tAnnual Amount"));
    grid.settingsChanged();
    grid.onOpen = [this] { DataView1_Open(); };
    grid.onCellClick = [this](int row, int column, int x, int y) { return DataView1_CellClick(row, column, x, y); };
    grid.onHeadingTextPaint = [this](QPainter&, int, const QRectF&) { return DataView1_HeadingTextPaint(); };
}

void frmSelectSpouseRecord::DataView1_Open()
{
    // Column 0 carries the tick that tickedRow and DataView1_CellClick work with, beside the first
    // value of the record.
    m_dataView1->setColumnType(0, piDogDataView::CellTypes::CheckBox);
    for (int c = 0; c < 2; ++c) {
        m_dataView1->setColumnAlignment(c, piDogDataView::Alignments::Center);
        m_dataView1->Column(c)->HeadingTextSize = 18;
    }
    m_dataView1->ColumnsChanged();
    m_dataView1->setFocus();
}

void frmSelectSpouseRecord::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_placement.apply(size());
}

void frmSelectSpouseRecord::keyPressEvent(QKeyEvent* event)
{
    // No way out but "Continue": Escape does not close the window.
    if (event->key() == Qt::Key_Escape)
        return;
    // Other keys keep the dialog's usual handling, such as Return pressing the default button.
    QDialog::keyPressEvent(event);
}

void frmSelectSpouseRecord::setUpColumns(const QString& kind)
{
    const KindColumns& k = kindColumns(kind);
    piDogDataView::DataView& grid = *m_dataView1;
    // Only a kind with three columns needs another one, and the count test keeps a repeated call
    // from adding it twice.
    if (k.columns.size() > 2 && grid.ColumnCount() < 3) {
        const int c = grid.AddColumn(QStringLiteral("*"), k.headings.at(2), QString());
        grid.Column(c)->HeadingTextSize = 18;
    }
    for (int c = 0; c < 2; ++c)
        grid.Column(c)->Heading = k.headings.at(c);
    grid.ColumnsChanged();
}

// Relies on setUpColumns having run for the same kind, so that the grid has a column for each
// value written here.
void frmSelectSpouseRecord::fillRow(const Storm::DBObject& record, const QString& kind)
{
    const KindColumns& k = kindColumns(kind);
    piDogDataView::DataView& grid = *m_dataView1;
    grid.AddRow();
    const int row = grid.LastIndex();
    for (int c = 0; c < k.columns.size(); ++c)
        grid.setCellValue(row, c, record.Operator_Lookup(k.columns.at(c)));
}

// Takes every record whose ClientID equals person out of records, the chosen one included, which
// comes back only as the result. Null means that nothing matched or that no row was ticked; the
// matching records have left the list in the second case too.
Storm::DBObjectPtr frmSelectSpouseRecord::ChooseValidRecord(
    Storm::RecordList& records, qint64 person, const QString& kind)
{
    // Person 1 with kind "SocSec" gives "Spouse Social Security"; any other person gives "Social
    // Security".
    const QString typeText = (person == 1 ? QStringLiteral("Spouse ") : QString()) + kindColumns(kind).typeName;
    // Replaces in a copy, so Label1Text keeps its [type] mark for the next call.
    m_label1->setText(QString(Label1Text).replace(QLatin1String("[type]"), typeText));
    setUpColumns(kind);

    std::vector<Storm::DBObjectPtr> listed;
    // Runs backwards so that an erase does not shift the entries still to be visited. With persons
    // 1, 0, 1 and person = 1, the third record becomes row 0, the first becomes row 1, and the
    // second stays in the list. The signed index lets an empty list start at -1 and skip the loop.
    for (auto i = static_cast<qsizetype>(records.size()) - 1; i >= 0; --i) {
        const Storm::DBObjectPtr& record = records[static_cast<std::size_t>(i)];
        if (record->Operator_Lookup(QStringLiteral("ClientID")).toInt64() != person)
            continue;
        fillRow(*record, kind);
        // The tag and listed take their own pointers before the erase, because record refers to
        // the very element that is erased.
        m_dataView1->setRowTag(m_dataView1->LastIndex(), Variant(ObjectPtr(record)));
        listed.push_back(record);
        records.erase(records.begin() + i);
    }
    // Nothing listed leaves nothing to choose: the window would never let the user go on.
    if (listed.empty())
        return nullptr;

    // The window grows with the rows it shows, up to 0.6 of the main screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenHeight = screen ? screen->geometry().height() : 800.0;
    // One row wants 300 and each further row adds its height of 25: five rows want 400. On a
    // screen 1080 high the limit is 648, so 15 rows, wanting 650, are cut to 648.
    const double wanted = 300.0 + 25.0 * (static_cast<double>(listed.size()) - 1.0);
    resize(width(), static_cast<int>(std::min(0.6 * screenHeight, wanted)));

    m_chosenRow = -1;
    modalRunner(*this);

    const int chosen = tickedRow();
    if (chosen < 0)
        return nullptr; // left without a choice: nothing is deleted
    Storm::DBObjectPtr result;
    for (int r = 0; r < m_dataView1->ListCount(); ++r) {
        auto record = m_dataView1->RowTag(r).toObjectOf<Storm::DBObject>();
        if (!record)
            continue;
        if (r == chosen) {
            result = record;
        } else if (!record->Delete()) {
            // A failed deletion is only logged; the remaining rows are still handled and the
            // choice is still returned.
            platform::log(QStringLiteral("Record chooser: a %1 record could not be deleted.").arg(kind));
        }
    }
    return result;
}

int frmSelectSpouseRecord::tickedRow() const
{
    // The remembered row counts only while it is still in the list and still ticked.
    if (m_chosenRow >= 0 && m_chosenRow < m_dataView1->ListCount() && m_dataView1->CellCheck(m_chosenRow, 0))
        return m_chosenRow;
    return -1;
}

bool frmSelectSpouseRecord::DataView1_CellClick(int row, int, int, int)
{
    // Clears the other ticks so that the boxes act as a single choice. Clicking the ticked row
    // again leaves it ticked.
    for (int r = 0; r < m_dataView1->ListCount(); ++r)
        if (r != row && m_dataView1->CellCheck(r, 0))
            m_dataView1->setCellCheck(r, 0, false);
    m_dataView1->setCellCheck(row, 0, true);
    m_chosenRow = row;
    m_selectButton->setEnabled(true);
    return true;
}

void frmSelectSpouseRecord::SelectButton_Action()
{
    // "Continue" goes on only with a ticked row.
    if (tickedRow() < 0)
        return;
    // Hiding ends exec() in runModally, and ChooseValidRecord goes on from there.
    hide();
}
