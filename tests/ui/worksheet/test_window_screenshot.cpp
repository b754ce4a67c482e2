#include "worksheet_fixture.h"

#include <QClipboard>

using namespace worksheet;

namespace {

QColor pixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// The colour of a figure box beside its text: near its left edge, half way down.
QColor besideTextOf(const QImage& image, QWidget* control, QWidget* window)
{
    const QPoint at = control->mapTo(window, QPoint(3, control->height() / 2));
    return image.pixelColor(at);
}

bool shows(QWidget* control)
{
    return control->isVisible() && !control->visibleRegion().isEmpty();
}

QString labelText(QWidget* w)
{
    auto* label = qobject_cast<QLabel*>(w);
    return label ? label->text() : QString();
}

} // namespace

// What a person sees of the window at its design size in the classic look,
// checked through the widget tree and a few colour samples of its picture.
class WorksheetScreenshotTest : public WorksheetWindowTest
{
protected:
    void SetUp() override
    {
        WorksheetWindowTest::SetUp();
        window->UpdateTheme("classic");
        window->show();
        // Opening built the defaults plan's tabs; the picture is of a single person's.
        window->tTabStrip()->clear();
        window->tTabStrip()->appendTab(QStringLiteral("Client"), false);
        window->tTabStrip()->appendTab(QStringLiteral("Other Assumptions"), false);
        window->tTabStrip()->appendTab(QStringLiteral("Notes"), false);
        // As the tabs' rebuild does: the first tab chosen.
        window->tTabStrip()->setValue(0);
        QApplication::processEvents();
    }
    QImage picture() { return window->grab().toImage(); }
};

TEST_F(WorksheetScreenshotTest, ShowsTheFourRegionsAndTheirColours)
{
    EXPECT_EQ(window->size(), QSize(824, 638));
    EXPECT_EQ(window->PagePanel1()->geometry(), QRect(0, 1, 671, 388));
    EXPECT_EQ(window->tTabStrip()->pos(), QPoint(0, 390));
    EXPECT_EQ(window->tTabStrip()->width(), 824);
    EXPECT_EQ(window->cnvYellowTab1()->geometry(), QRect(0, 418, 824, 218));
    const QImage image = picture();
    // A person can look at the picture: AMB_SAVE_SCREENSHOT names a file to write it to.
    if (const QString path = qEnvironmentVariable("AMB_SAVE_SCREENSHOT"); !path.isEmpty())
        image.save(path);
    // The input area's backing and the client page.
    EXPECT_EQ(pixelAt(image, 3, 632), QColor(0xFF, 0xFF, 0x88));
    EXPECT_EQ(pixelAt(image, 20, 620), QColor(0xC0, 0xFF, 0xC0));
    // The tab strip's captions.
    QStringList tabs;
    for (int i = 0; i < window->tTabStrip()->tabCount(); ++i)
        tabs << window->tTabStrip()->caption(i).trimmed();
    EXPECT_EQ(tabs, (QStringList { "Client", "Other Assumptions", "Notes" }));
}

TEST_F(WorksheetScreenshotTest, ShowsTheClientPageHeadings)
{
    const QStringList headings = { "Personal Information",
        "Tax-Deferred Investments",
        "Taxable Investments",
        "Tax-Free Investments",
        "Social Security Benefit",
        "Pension or Defined Benefit" };
    for (const char* name : { "LabelPersonalInfo", "Label38", "Label28", "Label37", "Label27", "Label26" }) {
        QWidget* heading = window->control<QWidget>(name);
        EXPECT_TRUE(shows(heading)) << name;
        EXPECT_TRUE(headings.contains(labelText(heading))) << name;
        EXPECT_TRUE(heading->font().bold()) << name;
    }
}

TEST_F(WorksheetScreenshotTest, ShowsTheEightCommandButtons)
{
    const QStringList titles = { "Savings Graph",
        "Retirement Income Graph",
        "Spreadsheet",
        "Assets & Investments",
        "Cash Infusions",
        "Special Expenses",
        "Liabilities",
        "Help" };
    const std::vector<CustomButton*> buttons = { window->cmdSavings(),
        window->cmdIncome(),
        window->cmdSpread(),
        window->cmdInvest(),
        window->cmdCash(),
        window->cmdExpenses(),
        window->cmdLiabilities(),
        window->cmdHelp() };
    int top = 1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(shows(buttons[i])) << i;
        EXPECT_EQ(buttons[i]->Title, titles[static_cast<qsizetype>(i)]);
        EXPECT_EQ(buttons[i]->geometry(), QRect(676, top, 145, 46));
        top += 48;
    }
}

TEST_F(WorksheetScreenshotTest, ShowsTheIncomeGraphBoxesInTheirColours)
{
    window->cmdIncome_Action(window->cmdIncome());
    QApplication::processEvents();
    const QImage image = picture();
    struct Box
    {
        const char* name;
        QColor colour;
    };
    const Box boxes[] = { { "panGoalInc", QColor(0x80, 0xFF, 0xFF) },
        { "panDeficitInc", QColor(0xFF, 0x00, 0x00) },
        // The defaults plan draws on principal in the year shown: the box shows it in silver.
        { "panIncInc", QColor(0xC0, 0xC0, 0xC0) },
        { "panOtherIncome", QColor(0xFF, 0xFF, 0xFF) },
        { "panPenInc", QColor(0xFF, 0xFF, 0x00) },
        { "panSSN_Value", QColor(0x00, 0x00, 0xFF) } };
    for (const Box& box : boxes) {
        QWidget* value = window->control<QWidget>(box.name);
        EXPECT_TRUE(shows(value)) << box.name;
        EXPECT_EQ(besideTextOf(image, value, window.get()), box.colour) << box.name;
    }
    // The page canvas is navy.
    EXPECT_EQ(pixelAt(image, 20, 150), QColor(0x00, 0x00, 0x80));
}

TEST_F(WorksheetScreenshotTest, TheNonQualifiedTabShowsItsSixFields)
{
    window->qnqTabStrip1()->setValue(1);
    QApplication::processEvents();
    for (QWidget* field : std::initializer_list<QWidget*> { window->txtTaxDefNQBalance(),
             window->txtTaxDefNQContrib(),
             window->txtTaxDefNQCostBasis(),
             window->txtTaxDefNQMaxWithdrawal(),
             window->txtTaxDefNQRet(),
             window->txtTaxDefNQRetRet() })
        EXPECT_TRUE(shows(field)) << field->objectName().toStdString();
    EXPECT_FALSE(shows(window->txtTaxDeferredBalance()));
    EXPECT_EQ(labelText(window->lblNQText()), "Examples: After-Tax Funded Variable Annuities, FIAs, etc.");
}
