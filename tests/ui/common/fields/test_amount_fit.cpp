#include "ui/common/fields/dolTextField.h"
#include "ui/common/fields/dualTextField.h"
#include "ui/common/layout/DesignFonts.h"
#include "ui/common/layout/TextFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The smallest size the program fits a text to: four fifths of the field's
// own pixel size, never below 9 pixels.
int floorPixels(const QFont& font)
{
    return std::max(9, static_cast<int>(std::ceil(QFontInfo(font).pixelSize() * 0.8)));
}

// The columns of the field's picture that hold text: pixels well darker than
// the white ground, between the frame's top and bottom lines.
std::pair<int, int> inkColumns(const QImage& picture, const QRect& rows)
{
    int first = picture.width();
    int last = -1;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        for (int x = 2; x < picture.width() - 2; ++x) {
            if (qGray(picture.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return { first, last };
}

// The main window's money fields as its layout makes them: 70 x 17, "System"
// 11 on white, framed, right-aligned, in a shown window.
class AmountFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui::layout::installFontSubstitutions();
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Balances[*]"));
        window->resize(200, 80);
        dol = place<dolTextField>("txtTaxDeferredBalance", 10);
        dual = place<dualTextField>("txtTaxContrib", 40);
        window->show();
        QApplication::setActiveWindow(window.get());
        // The window's first field took the focus as it showed.
        window->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(dol->isFocusedField());
    }

    template <typename T> T* place(const char* name, int top)
    {
        auto* field = new T(window.get());
        field->setObjectName(QLatin1String(name));
        field->setGeometry(10, top, 70, 17);
        field->setFont(ui::layout::designFont(QStringLiteral("System"), 11));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->Event_Open();
        return field;
    }

    // The whole figure shows: at the font the field draws it with it fits the
    // field's text room, and its ink lies inside that room.
    static void expectWhole(EntryField* field, const std::string& what)
    {
        const QRect room = ui::layout::fieldTextRoom(*field);
        const QFont shown = field->shownFont();
        EXPECT_GE(QFontInfo(shown).pixelSize(), floorPixels(field->font())) << what;
        EXPECT_LE(QFontMetricsF(shown, field).horizontalAdvance(field->text()), room.width()) << what;
        const QImage picture = field->grab().toImage();
        const auto [first, last] = inkColumns(picture, room);
        ASSERT_LE(first, last) << what << ": the figure is drawn";
        EXPECT_GE(first, room.left()) << what << ": nothing of the figure is cut at the left";
        EXPECT_LE(last, room.right()) << what << ": nothing of the figure is cut at the right";
    }

    std::unique_ptr<QWidget> window;
    dolTextField* dol = nullptr;
    dualTextField* dual = nullptr;
};

} // namespace

// A balance of nine or ten digits shows whole, "$" included, in a smaller
// font no smaller than the program's fitted texts take; a short one keeps the
// field's own font. The figure itself is never changed.
TEST_F(AmountFieldTest, WholeFiguresAtRestInTheirDesignSize)
{
    struct Row
    {
        const char* value;
        const char* shown;
        bool ownFont;
    };
    const Row rows[] = {
        { "0", "$0", true },
        { "999", "$999", true },
        { "351000", "$351,000", true },
        { "351000000", "$351,000,000", false },
        { "999999999", "$999,999,999", false },
        { "9999999999", "$9,999,999,999", false },
    };
    for (EntryField* field : { static_cast<EntryField*>(dol), static_cast<EntryField*>(dual) }) {
        for (const Row& row : rows) {
            const std::string what = field->objectName().toStdString() + " " + row.value;
            field->SetValue(QLatin1String(row.value));
            EXPECT_EQ(field->text(), QLatin1String(row.shown)) << what;
            if (row.ownFont) {
                EXPECT_EQ(field->shownFont(), field->font()) << what;
            }
            expectWhole(field, what);
        }
    }
}

// Typed and left, a figure shows whole as it does after SetValue; while the
// field is edited it shows its bare form in the field's own font.
TEST_F(AmountFieldTest, EditedFiguresShowWholeOnceLeft)
{
    const QFont own = dol->font();
    dol->setFocus(Qt::TabFocusReason);
    dol->selectAll();
    dol->insert(QStringLiteral("351000000"));
    EXPECT_EQ(dol->shownFont(), dol->font());
    EXPECT_EQ(dol->text(), QStringLiteral("351000000"));
    window->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(dol->text(), QStringLiteral("$351,000,000"));
    EXPECT_EQ(QFontInfo(dol->font()).pixelSize(), QFontInfo(own).pixelSize()) << "the field's own size stays";
    expectWhole(dol, "typed");
    dol->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dol->text(), QStringLiteral("351000000"));
    EXPECT_EQ(dol->shownFont(), dol->font());
    EXPECT_EQ(QFontInfo(dol->font()).pixelSize(), QFontInfo(own).pixelSize());

    // In percent mode the field shows no dollar figure and is not refitted.
    dual->SetDollars(false);
    dual->SetValue(QStringLiteral("12"));
    EXPECT_EQ(dual->shownFont(), dual->font());

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    window->setFocus(Qt::OtherFocusReason);
    dual->SetDollars(true);
    dual->SetValue(QStringLiteral("999999999"));
    EXPECT_TRUE(window->grab().toImage().save(folder + QStringLiteral("/amount_fields.png")));
}

// A figure too wide even for the smallest font shows from its start, "$"
// first, in that font, and the field's tooltip gives it whole.
TEST_F(AmountFieldTest, AFigureTooWideForTheSmallestFontShowsFromItsStart)
{
    dol->setToolTip(QStringLiteral("Current balance"));
    dol->SetValue(QStringLiteral("99999999999"));
    EXPECT_EQ(dol->text(), QStringLiteral("$99,999,999,999"));
    EXPECT_EQ(QFontInfo(dol->shownFont()).pixelSize(), floorPixels(dol->font()));
    const QRect room = ui::layout::fieldTextRoom(*dol);
    ASSERT_GT(QFontMetricsF(dol->shownFont(), dol).horizontalAdvance(dol->text()), room.width());
    const auto [first, last] = inkColumns(dol->grab().toImage(), room);
    EXPECT_GE(first, room.left());
    EXPECT_LE(first, room.left() + 1) << "the figure starts at the field's left";

    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), dol->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(dol, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("$99,999,999,999\nCurrent balance"));
    QToolTip::hideText();
}
