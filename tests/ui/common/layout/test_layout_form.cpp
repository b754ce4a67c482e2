#include "support/Fakes.h"
#include "support/GridFakes.h"
#include "ui/common/CustomButton.h"
#include "ui/common/layout/LayoutForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <tuple>

using namespace ui::layout;

namespace {

constexpr std::int64_t NI = NoIndex;

// clang-format off
constexpr ControlRow kRows[] = {
    {"cnvBox", NI, Kind::Canvas, "", 100, 200, 80, 60, 0, "", "", "Paint"},
    {"lblValue", 0, Kind::Label, "cnvBox", 110, 210, 50, 16, 0, "$1", "font=Verdana;size=11;align=3;fore=#FFFFFF", ""},
    {"lblValue", 1, Kind::Label, "cnvBox", 110, 230, 50, 16, 1, "$2", "bold;underline", ""},
    {"cmdGo", NI, Kind::CustomButton, "", 10, 10, 173, 52, 2, "Go", "", "Action"},
    {"chkAsk", NI, Kind::CheckBox, "", 10, 80, 100, 20, 3, "Ask", "checked;hidden", ""},
    {"tabWho", NI, Kind::TabPanel, "", 10, 100, 178, 23, 4, "", "tabs=Client|Spouse|Total", ""},
};
// clang-format on

} // namespace

TEST(LayoutRow, ExtrasOfTheSharedParser)
{
    const Extras e = parseExtras("font=Verdana;size=12;bold;underline;multi;align=2;tabs=A|B|C;tip=x, y");
    EXPECT_EQ(e.font, "Verdana");
    EXPECT_DOUBLE_EQ(e.size, 12.0);
    EXPECT_TRUE(e.bold && e.underline && e.multiline);
    EXPECT_EQ(e.align, 2);
    EXPECT_EQ(e.tabs, QStringList({ "A", "B", "C" }));
    EXPECT_EQ(e.tooltip, "x, y");
    EXPECT_EQ(parseColour("#CC000000"), 0xCC000000u);
    EXPECT_EQ(eventNames("sGrid1", "Edit,Open,CellAction"), QStringList({ "sGrid1_Open", "sGrid1_CellAction" }));
    EXPECT_TRUE(bindsEditMenu("Edit,Open"));
}

// The values of a text of extras follow the text, wherever it is held: a
// buffer given other text reads as that text, and the same text read again
// from elsewhere gives the same values.
TEST(LayoutRow, ExtrasReadAgainFollowTheirText)
{
    char text[] = "bold;max=3;tip=First";
    const Extras first = parseExtras(text);
    EXPECT_TRUE(first.bold);
    EXPECT_EQ(first.maxChars, 3);
    EXPECT_EQ(first.tooltip, "First");
    qstrcpy(text, "ro;max=9;tip=Other");
    const Extras other = parseExtras(text);
    EXPECT_FALSE(other.bold);
    EXPECT_TRUE(other.readOnly);
    EXPECT_EQ(other.maxChars, 9);
    EXPECT_EQ(other.tooltip, "Other");
    const QByteArray again("bold;max=3;tip=First");
    const Extras second = parseExtras(again.constData());
    EXPECT_EQ(std::tie(second.bold, second.readOnly, second.maxChars, second.tooltip),
        std::tie(first.bold, first.readOnly, first.maxChars, first.tooltip));
    EXPECT_FALSE(parseExtras("").bold);
    EXPECT_EQ(parseExtras(nullptr).align, -1);
}

TEST(LayoutForm, BuildsPlacesAndBindsTheRows)
{
    QWidget window;
    LayoutForm form(&window);
    int painted = 0;
    int pressed = 0;
    form.addBinder("cnvBox_Paint", [&](QWidget* w) { onPaint(w, [&](QPainter&) { ++painted; }); });
    form.addBinder("cmdGo_Action", [&](QWidget* w) { onAction(w, [&] { ++pressed; }); });
    form.build(kRows, 20);

    // Children sit in their parent at their window coordinates less the parent's;
    // the window's own controls move down below the bar.
    EXPECT_EQ(form.lookUp("cnvBox")->geometry(), QRect(100, 220, 80, 60));
    EXPECT_EQ(form.lookUp("lblValue", 1)->geometry(), QRect(10, 30, 50, 16));
    EXPECT_EQ(form.lookUp("lblValue", 1)->parentWidget(), form.lookUp("cnvBox"));
    auto* value = form.control<QLabel>("lblValue", 0);
    EXPECT_EQ(value->text(), "$1");
    EXPECT_EQ(value->font().pixelSize(), 11);
    EXPECT_TRUE(value->alignment() & Qt::AlignRight);
    EXPECT_EQ(value->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(form.control<QLabel>("lblValue", 1)->font().bold());
    EXPECT_TRUE(form.control<QCheckBox>("chkAsk")->isChecked());
    EXPECT_TRUE(form.lookUp("chkAsk")->isHidden());
    EXPECT_EQ(form.control<QTabBar>("tabWho")->count(), 3);
    EXPECT_EQ(form.control<CustomButton>("cmdGo")->Title, "Go");

    form.control<CustomButton>("cmdGo")->onAction(*form.control<CustomButton>("cmdGo"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(form.boundHandlers(), QStringList({ "cnvBox_Paint", "cmdGo_Action" }));
    EXPECT_THROW(form.control<QCheckBox>("cmdGo"), TypeMismatchException);
    EXPECT_THROW(form.lookUp("lblValue"), KeyNotFoundException);
}

TEST(LayoutForm, AMissingHandlerOrATakenNameStopsTheBuild)
{
    QWidget window;
    LayoutForm missing(&window);
    EXPECT_THROW(missing.build(std::span(kRows, 1)), KeyNotFoundException);

    LayoutForm twice(&window);
    twice.addBinder("cnvBox_Paint", [](QWidget*) {});
    twice.build(std::span(kRows, 1));
    EXPECT_THROW(twice.build(std::span(kRows, 1)), InvalidArgumentException);
}

TEST(LayoutForm, AFailingHandlerIsReportedNotThrownIntoTheEventLoop)
{
    testing_support::SeamGuard seams;
    runHandler([] { throw OutOfBoundsException(QStringLiteral("index 7")); });
    ASSERT_EQ(seams.reporter->reports.size(), 1u);
    EXPECT_EQ(seams.reporter->reports[0].message, "index 7");
    EXPECT_FALSE(seams.reporter->reports[0].quit);
    runHandler([] { throw EndException(3); });
    EXPECT_EQ(seams.reporter->quitRequests, std::vector<int>({ 3 }));
}

TEST(LayoutForm, ATypingLimitBindsTypingOnly)
{
    // clang-format off
    constexpr ControlRow rows[] = {
        {"txtTitle", NI, Kind::TextField, "", 10, 10, 200, 20, 0, "Ten chars!", "max=8", ""},
    };
    // clang-format on
    QWidget window;
    LayoutForm form(&window);
    form.build(rows);
    auto* field = form.control<QLineEdit>("txtTitle");
    int returns = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&] { ++returns; });

    // A designed or set text longer than the limit shows whole, and typing,
    // pasting or replacing part of it cannot make it longer, however often
    // the program sets a longer one: what is put in keeps its first
    // characters, as many as the text had room for.
    for (const QString& longer : { QStringLiteral("Ten chars!"), QStringLiteral("Eleven char") }) {
        if (field->text() != longer)
            field->setText(longer);
        EXPECT_EQ(field->text(), longer);
        field->end(false);
        testing_support::typeText(*field, QStringLiteral("xyz"));
        EXPECT_EQ(field->text(), longer);
        field->insert(QStringLiteral("pasted"));
        EXPECT_EQ(field->text(), longer);
        field->setSelection(0, 3);
        field->insert(QStringLiteral("Four"));
        EXPECT_EQ(field->text(), QStringLiteral("Fou") + longer.mid(3));
        // Replacing by no more than the selection, or shortening, is allowed.
        field->setSelection(0, 3);
        field->insert(QStringLiteral("ABC"));
        EXPECT_EQ(field->text(), QStringLiteral("ABC") + longer.mid(3));
        field->end(false);
        testing_support::pressKey(*field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), QStringLiteral("ABC") + longer.mid(3).chopped(1));
        // The shortened text, still over the limit, is an acceptable entry.
        testing_support::pressKey(*field, Qt::Key_Return);
        testing_support::typeText(*field, QStringLiteral("z"));
        EXPECT_EQ(field->text().size(), longer.size() - 1);
    }
    EXPECT_EQ(returns, 2);

    // Within the limit typing stops at the limit.
    field->setText(QStringLiteral("Short"));
    field->end(false);
    testing_support::typeText(*field, QStringLiteral("uvwxyz"));
    EXPECT_EQ(field->text(), QStringLiteral("Shortuvw"));
    field->selectAll();
    field->insert(QStringLiteral("123456789"));
    EXPECT_EQ(field->text(), QStringLiteral("12345678"));
}

// A paste (Ctrl+V, or a drop) into a limited line keeps as many of its
// first characters as the line has room for, where the text put in goes:
// over a selection, at the cursor, in a line full already. A line that
// holds a figure drops the white space around what is pasted first (a
// spreadsheet cell's line break, a space); a line of words keeps it. What
// is kept is an edit like any typing: the line stays modified, and the rest
// of the paste is nowhere.
TEST(LayoutForm, APasteKeepsTheFirstCharactersThereIsRoomFor)
{
    // clang-format off
    constexpr ControlRow rows[] = {
        {"txtAge", NI, Kind::TextField, "", 10, 10, 60, 20, 0, "62", "max=2;figure", ""},
        {"txtYear", NI, Kind::TextField, "", 10, 40, 60, 20, 1, "", "max=3;figure", ""},
        {"txtWords", NI, Kind::TextField, "", 10, 70, 60, 20, 2, "", "max=3", ""},
    };
    // clang-format on
    QWidget window;
    LayoutForm form(&window);
    form.build(rows);
    window.show();
    QApplication::setActiveWindow(&window);
    const struct
    {
        const char* line;
        const char* before;
        int selectFrom, selectLength; // the selection; a length of 0 puts the cursor at selectFrom
        const char* pasted;
        const char* after;
    } cases[] = {
        { "txtAge", "62", 0, 2, "67\n", "67" },
        { "txtAge", "62", 0, 2, "67 ", "67" },
        { "txtAge", "62", 0, 2, " 67\r\n", "67" },
        { "txtAge", "62", 0, 2, "\t6", "6" },
        { "txtAge", "62", 0, 2, "12345", "12" },
        { "txtAge", "62", 2, 0, "12345", "62" },
        { "txtAge", "62", 0, 0, "7", "62" },
        { "txtAge", "6", 1, 0, "7\n", "67" },
        { "txtAge", "6", 0, 0, "12345", "16" },
        { "txtAge", "62", 1, 1, "345", "63" },
        { "txtYear", "110", 0, 3, "117\n", "117" },
        { "txtYear", "110", 0, 3, "12345", "123" },
        { "txtYear", "110", 0, 3, "  116  ", "116" },
        { "txtYear", "110", 1, 2, "9\n", "19" },
        { "txtYear", "110", 3, 0, "5", "110" },
        { "txtWords", "", 0, 0, " ab\n", " ab" },
        { "txtWords", "xy", 2, 0, " z", "xy " },
    };
    for (const auto& c : cases) {
        const QString pasted = QString::fromLatin1(c.pasted);
        SCOPED_TRACE(QStringLiteral("%1 '%2' <- '%3'").arg(c.line, c.before, c.pasted).toStdString());
        auto* line = form.control<QLineEdit>(QLatin1String(c.line));
        line->setText(QLatin1String(c.before));
        line->setFocus();
        if (c.selectLength > 0)
            line->setSelection(c.selectFrom, c.selectLength);
        else
            line->setCursorPosition(c.selectFrom);
        QApplication::clipboard()->setText(pasted);
        testing_support::pressKey(*line, Qt::Key_V, QString(), Qt::ControlModifier);
        EXPECT_EQ(line->text(), QLatin1String(c.after));
        EXPECT_EQ(line->isModified(), line->text() != QLatin1String(c.before));
        // Typed on at the limit, the line takes nothing more.
        line->end(false);
        testing_support::typeText(*line, QStringLiteral("9999"));
        const qsizetype limit = QLatin1String(c.line) == QLatin1String("txtAge") ? 2 : 3;
        EXPECT_LE(line->text().size(), std::max(limit, qsizetype(qstrlen(c.before))));
    }
}
