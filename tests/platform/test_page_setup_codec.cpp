/*
 * Checks how a page layout is stored as text and read back. setupString writes a versioned block
 * of lines, toBase64 wraps it into a single-line value, and decode goes back from that value to a
 * layout. Anything malformed must yield an empty optional instead of a partly filled layout.
 */
#include "platform/PageSetupCodec.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QSizeF>

namespace {

// Margins are in points, in the order left, top, right, bottom.
QPageLayout layout(QPageSize::PageSizeId id, QPageLayout::Orientation orientation, QMarginsF margins)
{
    return QPageLayout(QPageSize(id), orientation, margins, QPageLayout::Point);
}

TEST(PageSetupCodec, LayoutsComeBackAsTheyWereStored)
{
    // The last layout has a size of its own, so it survives only if the dimensions are stored and
    // not just a paper name.
    const QPageLayout cases[] = {
        layout(QPageSize::Letter, QPageLayout::Portrait, QMarginsF(18, 18, 18, 18)),
        layout(QPageSize::A4, QPageLayout::Landscape, QMarginsF(36, 10.5, 0, 72)),
        QPageLayout(QPageSize(QSizeF(300, 500), QPageSize::Point), QPageLayout::Portrait, QMarginsF()),
    };
    for (const QPageLayout& original : cases) {
        const QString stored = PageSetupCodec::encode(original);
        EXPECT_FALSE(stored.contains('\n'));
        const auto back = PageSetupCodec::decode(stored);
        ASSERT_TRUE(back.has_value()) << stored.toStdString();
        // Compares dimensions and ignores the name, which a custom size need not keep.
        EXPECT_TRUE(back->pageSize().isEquivalentTo(original.pageSize()));
        EXPECT_EQ(back->orientation(), original.orientation());
        EXPECT_EQ(back->margins(QPageLayout::Point), original.margins(QPageLayout::Point));
    }
    EXPECT_EQ(PageSetupCodec::decode(PageSetupCodec::encode(cases[0]))->pageSize().id(), QPageSize::Letter);
}

TEST(PageSetupCodec, TheSetupStringIsOurOwnReadableText)
{
    const QString text
        = PageSetupCodec::setupString(layout(QPageSize::Letter, QPageLayout::Landscape, QMarginsF(1, 2, 3, 4)));
    // The size stays 612 by 792 in landscape too; only the orientation line tells that the page is
    // turned.
    EXPECT_EQ(text, "AmbervalePageSetup 1\npaper Letter\nsize 612 792\norientation landscape\nmargins 1 2 3 4");
    EXPECT_EQ(PageSetupCodec::setupStringFromBase64(PageSetupCodec::toBase64(text)), text);
}

TEST(PageSetupCodec, DamagedOrForeignValuesDecodeToNothing)
{
    const QString good = "AmbervalePageSetup 1\nsize 612 792\norientation portrait\nmargins 0 0 0 0";
    // Proves the base text is accepted, even without a "paper" line, so a refusal below comes from
    // what was altered.
    ASSERT_TRUE(PageSetupCodec::parseSetupString(good));
    // Margins must leave room on the turned page: 400 + 300 exceeds the 612 width in portrait, and
    // in landscape the same 612 is the height.
    const QString texts[] = {
        "",
        "AmbervalePageSetup 2\nsize 612 792\norientation portrait\nmargins 0 0 0 0",
        "AmbervalePageSetup 1\nsize 612\norientation portrait\nmargins 0 0 0 0",
        "AmbervalePageSetup 1\nsize 612 792\norientation sideways\nmargins 0 0 0 0",
        "AmbervalePageSetup 1\nsize 612 792\norientation portrait",
        "AmbervalePageSetup 1\nsize -612 792\norientation portrait\nmargins 0 0 0 0",
        "AmbervalePageSetup 1\nsize nan 792\norientation portrait\nmargins 0 0 0 0",
        "AmbervalePageSetup 1\nsize 1e300 792\norientation portrait\nmargins 0 0 0 0",
        "AmbervalePageSetup 1\nsize 612 792\norientation portrait\nmargins 0 -1 0 0",
        "AmbervalePageSetup 1\nsize 612 792\norientation portrait\nmargins 400 0 300 0",
        "AmbervalePageSetup 1\nsize 612 792\norientation landscape\nmargins 0 400 0 300",
        "AmbervalePageSetup 1\nsize 612 792\norientation portrait\nmargins 0 0 0 0\ncolour blue",
        "AmbervalePageSetup 1\nsize 6,12 792\norientation portrait\nmargins 0 0 0 0",
        "AmbervalePageSetup 1\nsize 612 792\norientation portrait\nmargins 0 0 0 0" + QString(5000, ' '),
    };
    for (const QString& text : texts) {
        EXPECT_FALSE(PageSetupCodec::parseSetupString(text)) << text.left(120).toStdString();
        // Repeats the refusal through the wrapped form, the one decode reads.
        EXPECT_FALSE(PageSetupCodec::decode(PageSetupCodec::toBase64(text))) << text.left(120).toStdString();
    }
    // These fail at different depths: bad characters, a shortened value, bytes that are no setup
    // text, and 20000 valid characters that unwrap to 15000 zero bytes. The explicit length 10
    // keeps the leading zero byte from ending the literal.
    const QString stored[] = {
        "",
        "not base64 at all!",
        PageSetupCodec::toBase64(good).chopped(3),
        QString::fromLatin1(QByteArray("\x00\xff\xfe binary", 10).toBase64()),
        QString(20000, 'A'),
    };
    for (const QString& value : stored)
        EXPECT_FALSE(PageSetupCodec::decode(value)) << value.left(60).toStdString();
}

} // namespace
