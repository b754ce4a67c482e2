/*
 * Shows real scaling windows, enlarges them, compares where their controls land with the design
 * rectangles and saves a picture of each size for viewing. The sample dialog is checked both by
 * geometry and by the colours of a few pixels, so that drawing in design coordinates is covered as
 * well as placement. The second test puts containers on a window and checks that one rescale of
 * the window reaches the controls inside them and can be undone. In both, the window is shown at
 * its design size before it is resized, since the scale factors are measured from there.
 */
#include "ui/common/CustomButton.h"
#include "ui/common/scaling/FSNavContainer.h"
#include "ui/common/scaling/GridZoomLevels.h"
#include "ui/common/scaling/ScaleContainer.h"
#include "ui/common/scaling/StretchWindow.h"
#include "ui/common/utility/roTextFieldCanvas.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A dialog built the way the program's dialogs are: controls placed from a
// table of design rectangles on a scaling window, no layouts.
class SampleDialog : public StretchPDS::StretchWindow
{
public:
    SampleDialog()
        : StretchWindow(400, 300)
    {
        // The white background lets the frame check tell a drawn red line from an empty spot, as
        // white has a high green part too.
        setStyleSheet(QStringLiteral("QDialog { background: white; }"));
        title = new QLabel(QStringLiteral("Retirement age"), this);
        title->setGeometry(20, 20, 140, 22);
        field = new QLineEdit(QStringLiteral("67"), this);
        field->setGeometry(180, 20, 80, 22);
        check = new QCheckBox(QStringLiteral("Spouse"), this);
        check->setGeometry(20, 60, 120, 22);
        figure = new roTextFieldCanvas(this);
        figure->setGeometry(20, 110, 360, 60);
        figure->setTransparent(false);
        // Given as one packed integer; the pixel check expects it back as red 33, green AA and
        // blue 33 in hexadecimal.
        figure->setBackColor(0x0033AA33);
        figure->setTextColor(0x00FFFFFF);
        figure->setTextSize(14);
        figure->setAlignment(roTextFieldCanvas::AlignCenter);
        figure->setText(QStringLiteral("$1,234,567"));
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setGeometry(300, 250, 80, 30);
    }

    // Children of the dialog, which deletes them; the test reads them directly to compare their
    // geometry.
    QLabel* title;
    QLineEdit* field;
    QCheckBox* check;
    roTextFieldCanvas* figure;
    QPushButton* ok;

protected:
    // Design-coordinate drawing: a frame around the design area.
    void Paint(QPainter& painter, const QVector<QRect>&) override
    {
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        painter.drawRect(QRect(5, 5, 390, 290));
    }
};

QString screenshotFolder()
{
    // Relative to the directory the tests are run from. mkpath also succeeds when the folder is
    // already there, so later runs write over the earlier pictures.
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

// A window size with its factors over the 400 by 300 design: 800 / 400 and 600 / 300 give 2.0 and
// 2.0, while 600 / 400 and 300 / 300 give 1.5 and 1.0. The factors are written out by hand and
// must be changed along with the size.
struct Size
{
    int width, height;
    double gx, gy;
};

TEST(ScaledDialogScreenshot, ControlsWhereTheDesignPutsThemAtTwoSizes)
{
    for (Size size : { Size { 800, 600, 2.0, 2.0 }, Size { 600, 300, 1.5, 1.0 } }) {
        SampleDialog dialog;
        dialog.show();
        dialog.resize(size.width, size.height);
        // Called directly, so that the checks do not depend on when the resize event arrives.
        dialog.Stretch_ResizeControls();

        const auto expect = [&](QWidget* control, QRect design) {
            // Position and size are each rounded up on their own. At 1.5 by 1.0 the field's (180,
            // 20, 80, 22) becomes (270, 20, 120, 22).
            const QRect placed(int(std::ceil(design.x() * size.gx)),
                int(std::ceil(design.y() * size.gy)),
                int(std::ceil(design.width() * size.gx)),
                int(std::ceil(design.height() * size.gy)));
            EXPECT_EQ(control->geometry(), placed) << control->metaObject()->className() << " at " << size.width;
        };
        expect(dialog.title, { 20, 20, 140, 22 });
        expect(dialog.field, { 180, 20, 80, 22 });
        expect(dialog.check, { 20, 60, 120, 22 });
        expect(dialog.figure, { 20, 110, 360, 60 });
        expect(dialog.ok, { 300, 250, 80, 30 });
        // The text scale is the smaller window factor, limited by the height left after a margin
        // of 6 and never below 0.3. At 800 by 600 that is the smaller of 2.0 and 114 / 54, so 2.0;
        // at 600 by 300 both terms are 1.0.
        EXPECT_DOUBLE_EQ(dialog.figure->get_scale(),
            std::max(0.3, std::min(std::min(size.gx, size.gy), (60 * size.gy - 6) / (60 - 6.0))));

        const QImage shot = dialog.grab().toImage();
        const QString file
            = QStringLiteral("%1/scaled-dialog-%2x%3.png").arg(screenshotFolder()).arg(size.width).arg(size.height);
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
        ASSERT_EQ(shot.size() / shot.devicePixelRatio(), QSize(size.width, size.height));
        // The figure box is painted green where its scaled rectangle lies.
        const QPoint inFigure = dialog.figure->geometry().topLeft() + QPoint(3, 3);
        // Three pixels in from the corner keeps clear of the centred text. The picture is in
        // device pixels, so widget positions are multiplied by the ratio first.
        const QColor green = shot.pixelColor(inFigure * shot.devicePixelRatio());
        EXPECT_EQ(green, QColor(0x33, 0xAA, 0x33)) << "at " << size.width;
        // The design frame drawn in Paint is scaled with the window.
        const QPoint onFrame(int(5 * size.gx), int(150 * size.gy));
        // The left edge of the frame is at design x = 5, so this reads x = 10 or 7, halfway down.
        // The 2-wide pen is scaled too and still covers the rounded-down 7.
        EXPECT_GT(shot.pixelColor(onFrame * shot.devicePixelRatio()).red(), 150);
        EXPECT_LT(shot.pixelColor(onFrame * shot.devicePixelRatio()).green(), 80);
    }
}

} // namespace

namespace {

TEST(ScaledDialogScreenshot, EmbeddedContainersRescaleTheirOwnControls)
{
    StretchPDS::StretchWindow window(400, 300);
    window.setStyleSheet(QStringLiteral("QDialog { background: #2060a0; }"));
    auto* zoom = new ZoomControl_Other(&window);
    zoom->move(300, 270);
    auto* scale = new ScaleContainer(&window);
    scale->move(10, 200);
    auto* nav = new FSNavContainer(&window);
    nav->move(180, 270);
    window.show(); // opens the containers (the graph scale one is hidden), then the window
    scale->show();
    scale->setActive(true);
    // Read before the resize, because rescaling changes the font of the button itself.
    const double zoomButtonPoints = zoom->sGrid1ZoomIn()->font().pointSizeF();

    window.resize(800, 600);
    window.Stretch_ResizeControls();
    // Twice the design: the position (300, 270) doubles with the window, and the inner rectangles
    // double within the container. The label's x of -32 comes from -16, so a control may start
    // left of its container.
    EXPECT_EQ(zoom->geometry(), QRect(600, 540, 150, 36));
    EXPECT_EQ(zoom->sGrid1ZoomIn()->geometry(), QRect(114, 0, 36, 36));
    EXPECT_EQ(zoom->Label14()->geometry(), QRect(-32, 4, 110, 26));
    EXPECT_NEAR(zoom->sGrid1ZoomIn()->font().pointSizeF(), 2 * zoomButtonPoints, 1e-3);
    EXPECT_EQ(scale->HSlider()->geometry(), QRect(40, 144, 124, 36));
    EXPECT_EQ(nav->FSNavRight()->geometry(), QRect(36, 0, 36, 36));

    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(screenshotFolder() + QStringLiteral("/scaled-containers-800x600.png")));

    // Sizes are worked out from the recorded design and not from the present ones, so shrinking
    // gives back the exact 18 by 18 button and its font.
    window.resize(400, 300); // back at the design size: back at the design bounds
    window.Stretch_ResizeControls();
    EXPECT_EQ(zoom->sGrid1ZoomIn()->geometry(), QRect(57, 0, 18, 18));
    EXPECT_NEAR(zoom->sGrid1ZoomIn()->font().pointSizeF(), zoomButtonPoints, 1e-3);
}

} // namespace
