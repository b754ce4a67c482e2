/*
 * Drives the small close button, the shared tab pictures and the tab itself without a strip,
 * sending mouse positions and painting into images. Expected lengths are computed from the artwork
 * in use, so they follow the pictures' real sizes. Mouse calls depend on the state left by earlier
 * ones, so the order of move, press, drag and release inside a test is part of what is checked.
 * Picture identity is compared through pointers or cache keys, and content through pixels. The
 * artwork search prefix is global, so tests that redirect it set it back before they end.
 */
#include "platform/Exceptions.h"
#include "ui/common/PictureButton.h"
#include "ui/common/tabs/ControlArt.h"
#include "ui/common/tabs/CustomTab.h"
#include "ui/common/tabs/CustomTabGlobals.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Reads one side of a picture, so that tests can state lengths as sums of artwork sizes instead of
// fixed pixel counts.
int art(const char* name, bool wantWidth = true)
{
    const QImage& picture = ControlArt::picture(QLatin1String(name));
    return wantWidth ? picture.width() : picture.height();
}

LittleMiscButton makeButton()
{
    return LittleMiscButton(ControlArt::picture(QStringLiteral("closeBoxData.png")),
        ControlArt::picture(QStringLiteral("closeBoxMask.png")),
        ControlArt::picture(QStringLiteral("closeBoxMaskOver.png")),
        ControlArt::picture(QStringLiteral("closeBoxMaskClicked.png")));
}

} // namespace

// Both borders belong to the button, so it answers over w + 1 columns: with x = 10 and a width of
// 14, positions 10 to 24 hit, while 9 and 25 miss.
TEST(LittleMiscButton, HitIsInclusiveOnBothEnds)
{
    LittleMiscButton button = makeButton();
    button.x = 10;
    button.y = 20;
    const int w = button.width();
    const int h = button.height();
    struct Case
    {
        int px, py;
        bool pressed;
    };
    const Case cases[] = { { 10, 20, true },
        { 10 + w, 20 + h, true },
        { 9, 20, false },
        { 11 + w, 20, false },
        { 10, 19, false },
        { 10, 21 + h, false } };
    for (const Case& c : cases)
        EXPECT_EQ(button.mouseDown(c.px, c.py), c.pressed) << c.px << "," << c.py;
}

// Hover and press are separate flags. Moves set the hover, presses and drags set the press, and
// the return value of a call tells the caller different things depending on the call.
TEST(LittleMiscButton, MouseProtocolTracksHoverAndPress)
{
    LittleMiscButton button = makeButton();
    // A press with no earlier move: pressed, not hovered.
    EXPECT_TRUE(button.mouseDown(1, 1));
    // A press does not imply hover. The first mouseMove further down still reports a change, which
    // shows that dragging has not set the hover either.
    EXPECT_FALSE(button.isHovered());
    // Dragging out clears the press, dragging back sets it again.
    EXPECT_FALSE(button.mouseDrag(100, 100));
    EXPECT_FALSE(button.isPressed());
    EXPECT_TRUE(button.mouseDrag(2, 2));
    // Moves report changes of the hover state only.
    EXPECT_TRUE(button.mouseMove(2, 2));
    // The pointer is still inside, so nothing has changed and no repaint is asked for.
    EXPECT_FALSE(button.mouseMove(3, 3));
    EXPECT_TRUE(button.mouseMove(100, 100));
    EXPECT_FALSE(button.isPressed()) << "moving out while pressed clears the press";
    // Releasing outside a hovered button answers True and clears both flags.
    button.mouseMove(2, 2);
    button.mouseDown(2, 2);
    // The answer comes from the hover flag set two calls earlier, not from the release position,
    // which is outside the button.
    EXPECT_TRUE(button.mouseUp(-1, -1));
    EXPECT_FALSE(button.isHovered());
    EXPECT_FALSE(button.isPressed());
}

// All points used lie inside the button's area, so the refusals come from the visible flag and not
// from a miss.
TEST(LittleMiscButton, InvisibleButtonIgnoresMouseAndDrawsNothing)
{
    LittleMiscButton button = makeButton();
    button.visible = false;
    EXPECT_FALSE(button.mouseDown(1, 1));
    EXPECT_FALSE(button.mouseDrag(1, 1));
    EXPECT_FALSE(button.mouseMove(1, 1));
    EXPECT_FALSE(button.mouseUp(1, 1));
    QImage surface = ControlArt::newPicture(30, 30);
    QPainter painter(&surface);
    button.paint(painter, 0, 0);
    painter.end();
    // The picture starts out transparent, so an alpha of 0 means that paint left this point alone.
    EXPECT_EQ(qAlpha(surface.pixel(6, 6)), 0);
}

// The painted place is the origin passed to paint plus the button's own x and y: 10 + 2 across and
// 10 + 0 down. The point 5, 5 lies before that and must keep the white background.
TEST(LittleMiscButton, PaintsDiscAndFaceAtOrigin)
{
    LittleMiscButton button = makeButton();
    button.x = 2;
    QImage surface = ControlArt::newPicture(40, 40);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    button.paint(painter, 10, 10);
    painter.end();
    // The disc ring is grey, the idle cross dark at the centre of the button.
    const QPoint centre(10 + 2 + button.width() / 2, 10 + button.height() / 2);
    EXPECT_LT(qGray(surface.pixel(centre)), 150);
    EXPECT_EQ(surface.pixel(5, 5), QColor(Qt::white).rgb());
}

// Null pictures are refused in the constructor, so no button can exist without a face to take its
// size from.
TEST(LittleMiscButton, NoFaceIsAnError)
{
    EXPECT_THROW(LittleMiscButton(QImage(), QImage(), QImage(), QImage()), NilObjectException);
}

// Pointers are compared because sharing is the point: facings 0, 2 and 3 use one picture and
// facing 1 has its own, on either side. Numbers outside 0 to 3 give a null pointer, which callers
// have to expect.
TEST(CustomTabGlobals, EdgePicturesAreSharedPerLook)
{
    const QImage* plain = CustomTabGlobals::leftTabImg(0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(CustomTabGlobals::leftTabImg(2), plain);
    EXPECT_EQ(CustomTabGlobals::leftTabImg(3), plain);
    EXPECT_EQ(CustomTabGlobals::leftTabImg(0), plain);
    const QImage* south = CustomTabGlobals::leftTabImg(1);
    EXPECT_NE(south, plain);
    EXPECT_NE(CustomTabGlobals::rightTabImg(0), plain);
    EXPECT_NE(CustomTabGlobals::rightTabImg(1), south);
    EXPECT_EQ(plain->size(), ControlArt::picture(QStringLiteral("leftTabOutline.png")).size());
    EXPECT_EQ(CustomTabGlobals::leftTabImg(4), nullptr);
    EXPECT_EQ(CustomTabGlobals::rightTabImg(-1), nullptr);
}

// The masked pictures kept with the artwork are what composing them afresh
// gives, from the pictures in use: artwork looked up elsewhere is composed
// from that artwork.
TEST(ControlArt, KeptMaskedPicturesFollowTheArtworkInUse)
{
    const QString colour = QStringLiteral("leftTabOutline.png");
    const QString mask = QStringLiteral("leftTabOutlineMask.png");
    // Composes from whatever artwork the prefix selects at the time of the call, so the same
    // lambda serves as the reference before, during and after the redirection.
    const auto fresh = [&] {
        const QImage c = ControlArt::picture(colour);
        const QImage m = ControlArt::picture(mask);
        return std::pair(ControlArt::withMask(c, m.scaled(c.size())),
            ControlArt::alphaFromMask(m.convertToFormat(QImage::Format_ARGB32)));
    };
    ControlArt::setSearchPrefix(QString());
    // The second pass asks for pictures that the first has already had made, so a kept picture is
    // compared as well as a new one.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ControlArt::maskedPicture(colour, mask), fresh().first);
        EXPECT_EQ(ControlArt::maskAlpha(mask), fresh().second);
    }
    // Elsewhere the mask is white all over: nothing of the edge shows.
    QTemporaryDir other;
    // The colour picture is copied unchanged, which leaves the mask as the sole difference between
    // the two sets of artwork.
    QFile::copy(QStringLiteral(":/controls/") + colour, other.filePath(colour));
    QImage white(ControlArt::picture(mask).size(), QImage::Format_ARGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(other.filePath(mask)));
    // The prefix is joined to the file name as it stands, so the closing slash is needed.
    ControlArt::setSearchPrefix(other.path() + QLatin1Char('/'));
    EXPECT_EQ(ControlArt::maskedPicture(colour, mask), fresh().first);
    EXPECT_EQ(ControlArt::maskAlpha(mask), fresh().second);
    // White in a mask means transparent. A picture still kept from the first artwork could pass
    // for right elsewhere, but not against this mask.
    EXPECT_EQ(qAlpha(ControlArt::maskedPicture(colour, mask).pixel(0, 0)), 0);
    // Going back must bring the first pictures back, not those kept for the other folder. It also
    // has to happen before the temporary folder is deleted at the end of the test.
    ControlArt::setSearchPrefix(QString());
    EXPECT_EQ(ControlArt::maskedPicture(colour, mask), fresh().first);
    EXPECT_EQ(ControlArt::maskAlpha(mask), fresh().second);
}

TEST(CustomTabGlobals, StringWidthTruncatesAndEmptyIsZero)
{
    // An empty text gives 0 whatever the font, even for a family name that need not exist.
    EXPECT_EQ(CustomTabGlobals::stringWidth(QString(), 11, QStringLiteral("System")), 0);
    EXPECT_EQ(CustomTabGlobals::stringWidth(QString(), 40, QStringLiteral("Nope")), 0);
    const int narrow = CustomTabGlobals::stringWidth(QStringLiteral("Notes"), 11, QStringLiteral("System"));
    const int wide = CustomTabGlobals::stringWidth(QStringLiteral("Notes"), 22, QStringLiteral("System"));
    EXPECT_GT(narrow, 10);
    // Doubling the size doubles the width except for lost fractions. For instance, 27.8 is cut to
    // 27 and 55.6 to 55, while twice 27 is 54; the margin of 3 also leaves room for font hinting.
    EXPECT_NEAR(wide, 2 * narrow, 3);
}

// Holds the two parts of a tab's length that depend on artwork and fonts, so tests can add them up
// independently of CustomTab.
class CustomTabTest : public ::testing::Test
{
protected:
    int edges() const { return art("leftTabOutline.png") + art("rightTabOutline.png"); }
    int captionWidth(const QString& caption) const
    {
        // Captions are painted in bold, and measured so.
        QFont font = ControlArt::designFont(QStringLiteral("System"), 11);
        font.setBold(true);
        // Cut to a whole number, as the expected sum is compared exactly with optimumSize.
        return static_cast<int>(QFontMetricsF(font).horizontalAdvance(caption));
    }
};

TEST_F(CustomTabTest, OptimumLengthCountsEdgesIconAndCloseBox)
{
    CustomTab plain(QStringLiteral("Client"), false, 0);
    // A plain tab is both edges, a fixed 8 and the bold caption. An icon then adds its 16 pixels,
    // and a close box adds the width of its picture.
    EXPECT_EQ(plain.optimumSize(), edges() + 8 + captionWidth(QStringLiteral("Client")));
    // No length has been requested yet, so the tab takes its optimum.
    EXPECT_EQ(plain.width(), plain.optimumSize());
    EXPECT_EQ(plain.height(), art("tabBackground.png", false));

    CustomTab withIcon(QStringLiteral("Client"), QImage(16, 16, QImage::Format_ARGB32), false, 0);
    EXPECT_EQ(withIcon.optimumSize(), plain.optimumSize() + 16);

    CustomTab closing(QStringLiteral("Client"), true, 0);
    EXPECT_EQ(closing.optimumSize(), plain.optimumSize() + art("closeBoxData.png"));
    // Setting it to true repeats the present state and must not add the box width twice; the
    // following false then takes it off once.
    closing.setCloseBox(true);
    closing.setCloseBox(false);
    EXPECT_EQ(closing.optimumSize(), plain.optimumSize());
    EXPECT_FALSE(closing.closeBox());
}

TEST_F(CustomTabTest, RequestedLengthIsLimitedToEightyAndTheOptimum)
{
    CustomTab tab(QStringLiteral("Other Assumptions"), false, 0);
    const int optimum = tab.optimumSize();
    // The limits can be told apart only if the optimum lies well above both 80 and the 95
    // requested below.
    ASSERT_GT(optimum, 100);
    // Three requests cover the range: above the optimum is cut down to it, 50 is raised to 80, and
    // 95 lies between and is taken as asked.
    tab.setWidth(optimum + 100);
    EXPECT_EQ(tab.width(), optimum);
    tab.setWidth(50);
    EXPECT_EQ(tab.width(), 80);
    tab.setWidth(95);
    EXPECT_EQ(tab.width(), 95);

    // A short caption keeps its optimum below 80 when no length is asked for.
    CustomTab shortTab(QStringLiteral("A"), false, 0);
    EXPECT_LT(shortTab.width(), 80);
    EXPECT_EQ(shortTab.width(), shortTab.optimumSize());
}

TEST_F(CustomTabTest, UnforcedBuildAtTheSameLengthKeepsThePictures)
{
    CustomTab tab(QStringLiteral("Notes"), false, 0);
    // The cache key changes when a picture is built anew, even with equal pixels, so an equal key
    // proves that no rebuild took place.
    const qint64 before = tab.face().cacheKey();
    tab.setWidth(tab.width());
    tab.setCloseBox(false);
    EXPECT_EQ(tab.face().cacheKey(), before);
    tab.setCaption(QStringLiteral("NOTES"));
    EXPECT_EQ(tab.face().cacheKey(), before) << "an equal caption ignoring case changes nothing";
    // The new spelling is not stored either, so a change of case alone cannot be made through
    // setCaption.
    EXPECT_EQ(tab.caption(), QStringLiteral("Notes"));
    tab.setCaption(QStringLiteral("Notas"));
    EXPECT_NE(tab.face().cacheKey(), before) << "a new caption is a forced rebuild";
}

TEST_F(CustomTabTest, HitTestIsInclusiveAndNeedsAVisibleEnabledTab)
{
    CustomTab tab(QStringLiteral("Client"), false, 0);
    tab.setWidth(80);
    // Fixes the numbers used below: with x = 100 the tab spans 100 to 180, both included. The
    // check would fail here if the optimum were under 80.
    ASSERT_EQ(tab.width(), 80);
    tab.setX(100);
    EXPECT_TRUE(tab.mouseDown(100, 5));
    EXPECT_TRUE(tab.mouseDown(180, 5));
    EXPECT_FALSE(tab.mouseDown(99, 5));
    EXPECT_FALSE(tab.mouseDown(181, 5));
    EXPECT_TRUE(tab.mouseDown(150, tab.height()));
    EXPECT_FALSE(tab.mouseDown(150, tab.height() + 1));
    // Press, drag and move are all refused once the tab is disabled, at a point that was accepted
    // a moment ago.
    tab.enabled = false;
    EXPECT_FALSE(tab.mouseDown(150, 5));
    EXPECT_FALSE(tab.mouseDrag(150, 5));
    EXPECT_FALSE(tab.mouseMove(150, 5));
}

// mouseDrag answers whether the look has changed, not whether the pointer is inside. So the first
// drag is true, a further one inside is false, leaving is true and coming back is true.
TEST_F(CustomTabTest, PressedLookFollowsDragReports)
{
    CustomTab tab(QStringLiteral("Client"), false, 0);
    ASSERT_TRUE(tab.mouseDown(10, 10));
    EXPECT_FALSE(tab.isPressedLook()) << "the pressed look starts with the first drag";
    EXPECT_TRUE(tab.mouseDrag(10, 10));
    EXPECT_FALSE(tab.mouseDrag(11, 10));
    EXPECT_TRUE(tab.mouseDrag(500, 10));
    EXPECT_TRUE(tab.mouseDrag(12, 10));
    // Released inside after a press that began on the tab, so the answer is true, and the pressed
    // look ends with it.
    EXPECT_TRUE(tab.mouseUp(12, 10));
    EXPECT_FALSE(tab.isPressedLook());
}

TEST_F(CustomTabTest, CloseBoxPressReleasedOverItCloses)
{
    CustomTab tab(QStringLiteral("Scratch"), true, 0);
    const LittleMiscButton* box = tab.closeBoxWidget();
    ASSERT_NE(box, nullptr);
    // The close box sits at the right end, centred across the tab.
    EXPECT_EQ(box->x, tab.width() - art("rightTabOutline.png") - art("closeBoxData.png"));
    // The half is kept until after the 1 is added and then cut. With a tab 27 high and a box 14
    // high, 13 / 2.0 + 1 = 7.5 gives 7.
    EXPECT_EQ(box->y, static_cast<int>((tab.height() - art("closeBoxData.png", false)) / 2.0 + 1));
    const int cx = box->x + 2;
    const int cy = box->y + 2;

    // The pointer arrives over the box before it is pressed, as it would in use.
    tab.mouseMove(cx, cy);
    EXPECT_TRUE(tab.mouseDown(cx, cy));
    EXPECT_TRUE(tab.isClosing());
    EXPECT_TRUE(tab.mouseUp(cx, cy));
    // The release clears the closing state, so a caller that asks afterwards can no longer tell a
    // close from a selection.
    EXPECT_FALSE(tab.isClosing()) << "which is why the strip asks isClosing first";

    // Pressed on the close box, dragged off it: the release neither closes nor selects.
    tab.mouseMove(cx, cy);
    tab.mouseDown(cx, cy);
    // True because leaving the box changes how it looks. The point 2, 2 is still on the tab, so
    // the false answer to the release comes from where the press began.
    EXPECT_TRUE(tab.mouseDrag(2, 2));
    EXPECT_FALSE(tab.mouseUp(2, 2));
}

// On turned tabs the length runs along the height and the thickness of the background becomes the
// width. The facing decides at which end the close box lies.
TEST_F(CustomTabTest, VerticalTabsTurnTheirFaceAndPlaceTheCloseBoxAtTheEnd)
{
    CustomTab east(QStringLiteral("Client"), true, 2);
    EXPECT_EQ(east.width(), art("tabBackground.png", false));
    EXPECT_EQ(east.height(), east.optimumSize());
    EXPECT_GT(east.closeBoxWidget()->y, east.height() / 2) << "facing 2: the close box at the bottom";
    CustomTab west(QStringLiteral("Client"), true, 3);
    // The right edge of the unturned tab ends up on top for this facing, so its width becomes the
    // distance of the box from the top.
    EXPECT_EQ(west.closeBoxWidget()->y, art("rightTabOutline.png")) << "facing 3: the close box at the top";
    EXPECT_EQ(west.closeBoxWidget()->x, east.closeBoxWidget()->x + 1);

    // The constructor accepts the number without an error, so code that uses the composed picture
    // must allow for a null one.
    CustomTab odd(QStringLiteral("Client"), false, 7);
    EXPECT_TRUE(odd.composed().isNull()) << "an unknown facing builds nothing";
}

TEST_F(CustomTabTest, InactiveDisabledAndFrontLooksDiffer)
{
    CustomTab tab(QStringLiteral("Client"), false, 0);
    QImage surface = ControlArt::newPicture(200, 27);
    auto paintOnce = [&](bool front) {
        // Cleared before each paint, so that the pixel read belongs to the look just painted and
        // not to an earlier one.
        surface.fill(Qt::transparent);
        QPainter painter(&surface);
        tab.paint(painter, front);
        painter.end();
        // Halfway along the tab and two rows down; the surface is transparent wherever the tab
        // paints nothing.
        return surface.pixel(tab.width() / 2, 2);
    };
    const QColor front = QColor::fromRgba(paintOnce(true));
    const QColor inactive = QColor::fromRgba(paintOnce(false));
    tab.enabled = false;
    const QColor disabled = QColor::fromRgba(paintOnce(false));
    EXPECT_GT(front.lightness(), inactive.lightness());
    // QColor::rgb leaves the alpha out, so colours are compared here and transparency is tested
    // separately below.
    EXPECT_EQ(inactive.rgb(), QColor(0xCC, 0xCC, 0xCC).rgb());
    EXPECT_EQ(disabled.rgb(), QColor(Qt::white).rgb());
    // The corners of the tab's shape stay transparent.
    paintOnce(true);
    EXPECT_EQ(qAlpha(surface.pixel(0, 0)), 0);
    tab.visible = false;
    paintOnce(true);
    // An invisible tab paints nothing, even when it is asked to paint as the front one.
    EXPECT_EQ(qAlpha(surface.pixel(tab.width() / 2, 2)), 0);
}

// A build that cannot load its pictures fails with an error to the caller and
// leaves the tab with the pictures of its last good build.
TEST_F(CustomTabTest, FailedBuildKeepsThePreviousPictures)
{
    CustomTab tab(QStringLiteral("Client"), false, 0);
    // The copy shares its data with the tab's picture and therefore has the same cache key, which
    // later shows whether the tab still holds that very picture.
    const QImage before = tab.composed();
    QTemporaryDir empty;
    // Only what optimumSize needs is present; the face pictures are missing.
    for (const char* name : { "leftTabOutline.png", "rightTabOutline.png", "closeBoxData.png" }) {
        QFile::copy(QStringLiteral(":/controls/") + QLatin1String(name), empty.filePath(QLatin1String(name)));
    }
    ControlArt::setSearchPrefix(empty.path() + QLatin1Char('/'));
    EXPECT_THROW(tab.setCaption(QStringLiteral("Spouse")), NilObjectException);
    // Put back directly after the failing call, so that the checks below and later tests find the
    // usual artwork whatever their outcome.
    ControlArt::setSearchPrefix(QString());
    EXPECT_EQ(tab.composed().cacheKey(), before.cacheKey());
    EXPECT_EQ(tab.width(), before.width());
    // The next build loads the pictures again and succeeds.
    tab.setCaption(QStringLiteral("Spouse 2"));
    // A caption different from the failed one is used above, since setCaption does nothing for a
    // caption equal to the present one.
    EXPECT_NE(tab.composed().cacheKey(), before.cacheKey());
}

// A paint in the look of the last one keeps the composed picture; every
// change of look composes it afresh, as a tab painted first in that look.
TEST_F(CustomTabTest, ComposedPictureFollowsEveryChangeOfLook)
{
    // The surface is thrown away. What counts is the composed picture that painting leaves in the
    // tab, and the painter is destroyed before the image it draws on.
    const auto paintIn = [](CustomTab& tab, bool front) {
        QImage surface = ControlArt::newPicture(200, 27);
        QPainter painter(&surface);
        tab.paint(painter, front);
    };
    struct Step
    {
        const char* look;
        bool front;
        bool enabled;
        bool pressed;
    };
    // Neighbouring steps differ in look, so each step has to compose again. The look behind the
    // front tab is reached from three others, front, pressed and disabled, which would reveal
    // traces left by any of them.
    const Step steps[] = {
        { "front", true, true, false },
        { "behind", false, true, false },
        { "pressed", false, true, true },
        { "behind again", false, true, false },
        { "disabled", false, false, false },
        { "enabled again", false, true, false },
        { "front again", true, true, false },
    };
    CustomTab tab(QStringLiteral("Client"), false, 0);
    for (const Step& s : steps) {
        tab.enabled = s.enabled;
        // The pressed look has no setter: it takes a press followed by a drag to start it.
        if (s.pressed && !tab.isPressedLook()) {
            ASSERT_TRUE(tab.mouseDown(10, 10));
            ASSERT_TRUE(tab.mouseDrag(10, 10));
        } else if (!s.pressed && tab.isPressedLook()) {
            // Released at 500, far outside the tab, which ends the press without selecting the
            // tab.
            tab.mouseUp(500, 10);
        }
        paintIn(tab, s.front);
        const QImage composed = tab.composed();
        paintIn(tab, s.front);
        if (s.enabled) {
            // Equal keys mean that the second paint reused the picture. Equal pixels would not be
            // enough, as a picture composed again looks the same.
            EXPECT_EQ(tab.composed().cacheKey(), composed.cacheKey()) << s.look << ": composed again";
        }

        // Every tab on a strip has been painted behind the front one first.
        CustomTab fresh(QStringLiteral("Client"), false, 0);
        // Painted once while enabled and behind, and only then brought into the look of this step,
        // so both tabs have a history and their results must still agree.
        paintIn(fresh, false);
        fresh.enabled = s.enabled;
        if (s.pressed) {
            ASSERT_TRUE(fresh.mouseDown(10, 10));
            ASSERT_TRUE(fresh.mouseDrag(10, 10));
        }
        paintIn(fresh, s.front);
        // QImage compares pixels here, so two pictures made separately count as equal when they
        // look the same.
        EXPECT_EQ(tab.composed(), fresh.composed()) << s.look;
    }
    // A new caption builds a new face, which the next paint composes.
    const QImage before = tab.composed();
    tab.setCaption(QStringLiteral("Spouse"));
    paintIn(tab, true);
    CustomTab fresh(QStringLiteral("Spouse"), false, 0);
    paintIn(fresh, true);
    // The pixels themselves must differ, which shows that the paint used the new face and not the
    // picture composed for the old caption.
    EXPECT_NE(tab.composed(), before);
    EXPECT_EQ(tab.composed(), fresh.composed());
}
