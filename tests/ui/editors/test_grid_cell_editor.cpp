#include "editors_fixture.h"

#include "ui/editors/frmAsset2.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

// The grid's cell editor, opened with F2 in the investments window at a
// zoom, shows the cell's text where and as large as the cell showed it.

using namespace editors_test;

namespace {

class CellEditorTest : public EditorTest
{
};

// The box of the dark pixels (text) in `area` of the picture.
QRect inkBox(const QImage& picture, const QRect& area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 110)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

TEST_F(CellEditorTest, F2ShowsTheCellsTextInTheCellsFontPlaceAndAlignmentAtTheZoom)
{
    makeCouple();
    investment({ { "UseIt", Variant(true) },
        { "UseFor", Variant(0) },
        { "Description", Variant(QStringLiteral("4444 Brokerage")) },
        { "BalanceStart", Variant(12345.67) },
        { "Contrib", Variant(6.25) },
        { "PreReturn", Variant(6.25) },
        { "RetReturn", Variant(5.0) },
        { "Owner", Variant(1) },
        { "ClientID", Variant(1) },
        { "TaxType", Variant(0) } });
    frmAsset2 w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto& g = *w.sGrid1();
    for (const double zoom : { 1.0, 1.56, 0.8 }) {
        SCOPED_TRACE(zoom);
        w.GridZoomControl1()->onZoomChange(zoom);
        const int description = w.column(QStringLiteral("description"));
        const int value = w.column(QStringLiteral("value"));
        // The cell as shown while another one is current (a current cell is highlighted).
        g.setCurrentCell(1, value);
        g.setFocus();
        QApplication::processEvents();
        const QRect cell = g.RectFromCell(1, description);
        // The first glyphs only: the caret stands after the text.
        const QRect firstGlyphs(cell.left(), cell.top() + 1, cell.width() / 4, cell.height() - 2);
        const QRect shown = inkBox(g.viewport()->grab().toImage(), firstGlyphs);
        ASSERT_FALSE(shown.isEmpty());

        g.setCurrentCell(1, description);
        QTest::keyClick(&g, Qt::Key_F2);
        QLineEdit* editor = g.cellEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->text(), QStringLiteral("4444 Brokerage"));
        const QRect edited = inkBox(g.viewport()->grab().toImage(), firstGlyphs);
        // As large, at the same place: a pixel either way for the rounding of the glyphs.
        EXPECT_NEAR(edited.height(), shown.height(), 1) << "the editor's text is smaller than the cell's";
        EXPECT_NEAR(edited.left(), shown.left(), 1) << "the editor's text is not where the cell's stood";
        EXPECT_NEAR(edited.top(), shown.top(), 1);
        QTest::keyClick(editor, Qt::Key_Escape);

        // A number cell is edited in its column's alignment.
        g.setCurrentCell(1, value);
        QTest::keyClick(&g, Qt::Key_F2);
        ASSERT_NE(g.cellEditor(), nullptr);
        EXPECT_EQ(g.cellEditor()->alignment() & Qt::AlignHorizontal_Mask,
            g.CellAlignment(1, value) == piDogDataView::Alignments::Right        ? Qt::AlignRight
                : g.CellAlignment(1, value) == piDogDataView::Alignments::Center ? Qt::AlignHCenter
                                                                                 : Qt::AlignLeft);
        QTest::keyClick(g.cellEditor(), Qt::Key_Escape);
    }
}
