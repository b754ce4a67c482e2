#include "ui/common/layout/DesignFonts.h"
#include "ui/common/layout/LayoutForm.h"
#include "ui/common/layout/TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace ui::layout;

namespace {

const QString kLong = QStringLiteral("Financial Goal (in Today's Dollars)");

// A tab bar set up as a window's tab panel: its tabs share its width, and a
// caption too long for its share is shortened.
QTabBar* panelTabs(QTabBar* bar, int width, const QStringList& captions)
{
    for (const QString& caption : captions)
        bar->addTab(caption);
    bar->setExpanding(true);
    bar->setUsesScrollButtons(false);
    bar->setElideMode(Qt::ElideRight);
    bar->setFont(designFont(QStringLiteral("Verdana"), 11));
    bar->setGeometry(0, 0, width, 23);
    return bar;
}

// A panel of 300 x 100 holding the label under test and, where a case puts
// one, a field beside it.
struct Panel
{
    QWidget holder;
    QLabel* label = nullptr;
    QLineEdit* field = nullptr;

    Panel(const QRect& labelAt, Qt::Alignment align, const QRect& fieldAt = {}, bool wrap = false)
    {
        holder.resize(300, 100);
        label = new QLabel(kLong, &holder);
        label->setFont(designFont(QStringLiteral("Verdana"), 11));
        label->setAlignment(align | Qt::AlignVCenter);
        label->setWordWrap(wrap);
        label->setGeometry(labelAt);
        if (!fieldAt.isNull()) {
            field = new QLineEdit(&holder);
            field->setGeometry(fieldAt);
        }
    }
    int width() const { return QFontMetrics(label->font()).horizontalAdvance(kLong); }
};

} // namespace

// The free room beside a text comes first, on the side its alignment leaves
// open, and only as much as the text needs; never over the next control.
TEST(TextFit, TheFreeRoomBesideTheTextComesFirst)
{
    {
        Panel left(QRect(10, 10, 120, 17), Qt::AlignLeft);
        fitText(left.label);
        EXPECT_EQ(left.label->x(), 10);
        EXPECT_GE(left.label->width(), left.width());
        EXPECT_LT(left.label->width(), left.width() + 4);
    }
    {
        Panel right(QRect(150, 10, 120, 17), Qt::AlignRight);
        fitText(right.label);
        EXPECT_EQ(right.label->geometry().right(), 269);
        EXPECT_GE(right.label->width(), right.width());
    }
    for (const Qt::Alignment align : { Qt::AlignLeft, Qt::AlignRight }) {
        Panel hemmed(QRect(40, 10, 120, 17), align, QRect(align == Qt::AlignLeft ? 200 : 0, 5, 30, 40));
        fitText(hemmed.label);
        EXPECT_FALSE(hemmed.label->geometry().intersects(hemmed.field->geometry()));
        EXPECT_TRUE(textFits(hemmed.label));
    }
    EXPECT_EQ(QFontInfo(Panel(QRect(10, 10, 120, 17), Qt::AlignLeft).label->font()).pixelSize(), 11);
}

// A wrapping label takes the free room below when its row has none left.
TEST(TextFit, AWrappingLabelGrowsDownward)
{
    Panel wrapped(QRect(10, 10, 110, 17), Qt::AlignLeft, QRect(125, 0, 50, 60), true);
    new QLineEdit(&wrapped.holder); // a field below, further down than the text needs
    wrapped.holder.findChildren<QLineEdit*>().last()->setGeometry(0, 70, 300, 20);
    fitText(wrapped.label);
    EXPECT_LT(wrapped.label->geometry().right(), 125);
    EXPECT_GT(wrapped.label->height(), 17);
    EXPECT_LT(wrapped.label->geometry().bottom(), 70);
    EXPECT_TRUE(textFits(wrapped.label));
}

// With no room to take, a smaller font down to four fifths of the size,
// then the text cut short with an ellipsis and the whole of it as tooltip.
TEST(TextFit, ThenASmallerFontThenAnEllipsis)
{
    Panel snug(QRect(10, 10, 170, 17), Qt::AlignLeft, QRect(180, 0, 90, 40));
    ASSERT_GT(snug.width(), 170);
    fitText(snug.label);
    EXPECT_LT(QFontInfo(snug.label->font()).pixelSize(), 11);
    EXPECT_GE(QFontInfo(snug.label->font()).pixelSize(), 9);
    EXPECT_EQ(snug.label->text(), kLong);
    EXPECT_TRUE(snug.label->toolTip().isEmpty());

    Panel tight(QRect(10, 10, 80, 17), Qt::AlignLeft, QRect(90, 0, 90, 40));
    fitText(tight.label);
    EXPECT_EQ(QFontInfo(tight.label->font()).pixelSize(), 9);
    EXPECT_TRUE(tight.label->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(kLong.startsWith(tight.label->text().chopped(1)));
    EXPECT_EQ(tight.label->toolTip(), kLong);
    EXPECT_TRUE(textFits(tight.label));
}

// A control reaching out of its holder keeps the part that shows; a check
// box's text is fitted beside its box; a text that fits is left alone.
TEST(TextFit, OutsideTheHolderAndCheckBoxes)
{
    Panel out(QRect(10, 90, 280, 17), Qt::AlignLeft);
    fitText(out.label);
    EXPECT_EQ(out.label->geometry(), QRect(10, 90, 280, 10));

    QWidget holder;
    holder.resize(300, 60);
    auto* check = new QCheckBox(QStringLiteral("Print Client Name on Every Page"), &holder);
    check->setFont(designFont(QStringLiteral("Verdana"), 11, true));
    check->setGeometry(10, 10, 150, 25);
    fitText(check);
    EXPECT_GT(check->width(), 150);
    EXPECT_TRUE(textFits(check));

    Panel roomy(QRect(10, 10, 280, 17), Qt::AlignLeft);
    fitText(roomy.label);
    EXPECT_EQ(roomy.label->geometry(), QRect(10, 10, 280, 17));
}

// The builder fits what it places, against the rows placed after it too.
TEST(TextFit, TheLayoutBuilderFitsTheRowsItPlaces)
{
    // clang-format off
    constexpr ControlRow rows[] = {
        {"lblGoal", NoIndex, Kind::Label, "", 10, 10, 120, 17, 0, "Financial Goal (in Today's Dollars)", "font=Verdana;size=11", ""},
        {"txtGoal", NoIndex, Kind::TextField, "", 290, 8, 80, 22, 1, "", "", ""},
    };
    // clang-format on
    QWidget window;
    window.resize(400, 100);
    LayoutForm form(&window);
    form.build(rows);
    const QWidget* label = form.lookUp(QStringLiteral("lblGoal"));
    EXPECT_GT(label->width(), 120);
    EXPECT_LT(label->geometry().right(), 290);
    EXPECT_TRUE(textFits(label));
}

// The tabs of a bar share its width: a caption too long for its share takes a
// smaller font first; one that still does not fit is shortened by the bar with
// its whole text as the tab's tooltip.
TEST(TextFit, TabCaptionsTakeASmallerFontBeforeTheBarShortensThem)
{
    const auto captionsWhole = [](const QTabBar& bar) {
        // The bar shortens every caption once its tabs at full size overflow it.
        if (bar.sizeHint().width() > bar.width())
            return false;
        const QFontMetrics fm(bar.font());
        for (int i = 0; i < bar.count(); ++i) {
            QStyleOptionTab option;
            option.initFrom(&bar);
            option.rect = bar.tabRect(i);
            option.text = bar.tabText(i);
            option.shape = bar.shape();
            const QRect room = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
            if (fm.horizontalAdvance(bar.tabText(i)) > room.width())
                return false;
        }
        return true;
    };
    const auto makeBar = [](QWidget& holder, int width, const QStringList& captions) {
        return panelTabs(new QTabBar(&holder), width, captions);
    };
    QWidget holder;
    holder.resize(400, 100);
    const QStringList captions { QStringLiteral("Client"), QStringLiteral("Spouse"), QStringLiteral("Total") };

    // Whole at the design font in a wide bar: nothing changes.
    QTabBar* wide = makeBar(holder, 390, captions);
    const QFont design = wide->font();
    ASSERT_TRUE(captionsWhole(*wide));
    fitText(wide);
    EXPECT_EQ(wide->font(), design);

    // Cut at the design font in the designed width; whole at a smaller one.
    int width = 390;
    while (width > 60 && captionsWhole(*makeBar(holder, width, captions)))
        --width;
    QTabBar* narrow = makeBar(holder, width, captions);
    ASSERT_FALSE(captionsWhole(*narrow));
    fitText(narrow);
    EXPECT_TRUE(captionsWhole(*narrow));
    EXPECT_LT(QFontInfo(narrow->font()).pixelSize(), QFontInfo(design).pixelSize());
    EXPECT_TRUE(narrow->tabToolTip(0).isEmpty());

    // A bar once fitted is fitted again when its window makes it narrower.
    holder.show();
    wide->setGeometry(0, 0, width, 23);
    EXPECT_TRUE(captionsWhole(*wide));
    EXPECT_LT(QFontInfo(wide->font()).pixelSize(), QFontInfo(design).pixelSize());

    // Far too narrow: the smallest font, and each caption whole in its tooltip.
    QTabBar* tiny = makeBar(holder, 60, captions);
    tiny->show();
    fitText(tiny);
    EXPECT_FALSE(captionsWhole(*tiny));
    for (int i = 0; i < tiny->count(); ++i)
        EXPECT_EQ(tiny->tabToolTip(i), captions.at(i));
}

// Two long names beside "Total": the short caption keeps its whole width and
// only the long ones are shortened, each with its whole text as its tooltip.
TEST(TextFit, ShortTabCaptionsStayWholeBesideLongOnes)
{
    const QString name = QStringLiteral("Bartholomew-Maximilian ").repeated(13);
    const QStringList captions { QStringLiteral("A") + name, QStringLiteral("B") + name, QStringLiteral("Total") };
    QWidget holder;
    holder.resize(400, 100);
    QTabBar* bar = panelTabs(new FairTabBar(&holder), 178, captions);
    holder.show();
    fitText(bar);

    const auto room = [bar](int i) {
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = bar->tabRect(i);
        option.text = bar->tabText(i);
        option.shape = bar->shape();
        return bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar).width();
    };
    const QFontMetrics fm(bar->font());
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("Total")), room(2));
    EXPECT_TRUE(bar->tabToolTip(2).isEmpty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(fm.horizontalAdvance(captions.at(i)), room(i));
        EXPECT_EQ(bar->tabToolTip(i), captions.at(i));
        // The long captions share what is left alike, and all the tabs stay on the bar.
        EXPECT_NEAR(bar->tabRect(i).width(), bar->tabRect(1 - i).width(), 1);
    }
    EXPECT_LE(bar->tabRect(2).right(), bar->width());
}

// A text the window sets after it was built is fitted like a design text, by
// the same steps, from the place, font and tooltip the window gave the
// control: a total grows into the free room beside it, then takes a smaller
// font; an amount that is still too wide shows in millions with the whole
// figure in the tooltip, never with its digits cut; a shorter text later
// shows at the given font again.
TEST(TextFit, TextsSetAfterTheWindowIsBuiltAreFittedWheneverTheyChange)
{
    // clang-format off
    constexpr ControlRow rows[] = {
        {"lblCaption", NoIndex, Kind::Label, "", 10, 10, 100, 16, 0, "Total of All Values", "font=System;size=11", ""},
        {"txtTotal", NoIndex, Kind::Label, "", 120, 10, 68, 16, 0, "", "font=System;size=11;bold;align=3", ""},
        {"lblNarrow", NoIndex, Kind::Label, "", 10, 40, 108, 16, 0, "Liabilities", "font=System;size=11", ""},
        {"txtNarrow", NoIndex, Kind::Label, "", 120, 40, 52, 16, 0, "", "font=System;size=11;bold;align=3;tip=All accounts", ""},
        {"txtResult", NoIndex, Kind::TextField, "", 120, 70, 60, 19, 0, "", "font=System;size=11;bold;ro", ""},
        {"txtBlock", NoIndex, Kind::TextField, "", 210, 0, 80, 100, 0, "", "", ""},
    };
    // clang-format on
    QWidget window;
    window.resize(300, 100);
    LayoutForm form(&window);
    form.build(rows);
    auto* total = form.control<QLabel>(QStringLiteral("txtTotal"));
    auto* narrow = form.control<QLabel>(QStringLiteral("txtNarrow"));
    auto* result = form.control<QLineEdit>(QStringLiteral("txtResult"));
    const QRect given = total->geometry();
    const QFont font = total->font();
    const auto advance
        = [](const QWidget* w, const QString& text) { return QFontMetrics(w->font()).horizontalAdvance(text); };

    // Set before the window shows: fitted when it shows.
    total->setText(QStringLiteral("$35,100,000"));
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(total->text(), QStringLiteral("$35,100,000"));
    EXPECT_TRUE(textFits(total));
    EXPECT_LE(advance(total, total->text()), total->contentsRect().width());

    // Set while it shows: fitted again; too wide for any room and font, in millions.
    narrow->setText(QStringLiteral("$351,000,000"));
    QApplication::processEvents();
    EXPECT_EQ(narrow->text(), QStringLiteral("$351.00M"));
    EXPECT_TRUE(textFits(narrow));
    EXPECT_TRUE(narrow->toolTip().contains(QStringLiteral("$351,000,000")));
    EXPECT_TRUE(narrow->toolTip().contains(QStringLiteral("All accounts")));
    narrow->setText(QStringLiteral("$5"));
    QApplication::processEvents();
    EXPECT_EQ(narrow->text(), QStringLiteral("$5"));
    EXPECT_EQ(narrow->toolTip(), QStringLiteral("All accounts"));

    total->setText(QStringLiteral("$1,234"));
    QApplication::processEvents();
    EXPECT_EQ(total->geometry(), given);
    EXPECT_EQ(total->font(), font);

    // A result field keeps its value whole: a smaller font, never a shorter text.
    result->setText(QStringLiteral("$987,654,321"));
    QApplication::processEvents();
    EXPECT_EQ(result->text(), QStringLiteral("$987,654,321"));
    EXPECT_TRUE(textFits(result));
}
