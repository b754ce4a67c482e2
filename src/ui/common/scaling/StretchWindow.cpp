/*
 * Scales a dialog in two separate ways. Its controls are moved and resized from recorded design
 * bounds at each resize, with a horizontal and a vertical factor, while its own painting goes
 * through a painter transform chosen by the drawing mode and computed anew at each paint. Both
 * measure the content area, which is the window without its menu bar. Opening first opens the
 * inner containers, then records the controls if no earlier resize has done so, and then calls
 * Open. Work done inside guarded logs its failures and drops them.
 */
#include "ui/common/scaling/StretchWindow.h"

#include "platform/SystemInfo.h"
#include "ui/common/scaling/StretchContainer.h"

#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace StretchPDS {
namespace {

const QString kClass = QStringLiteral("StretchPDS.StretchWindow.");

// Factors of one of the five stretch styles; a style outside them, or a
// reference of no size, leaves the factors as they were. The offsets
// centre the scaled design area in the window.
void computeStretch(qint64 mode, QSize window, QSize reference, double& sx, double& sy, double& ox, double& oy)
{
    const double w = window.width();
    const double h = window.height();
    const double w0 = reference.width();
    const double h0 = reference.height();
    // For a window of 400 x 300 and a reference of 200 x 100, fx is 2 and fy is 3. The check also
    // keeps the divisions from meeting a zero size.
    if (w0 > 0 && h0 > 0) {
        const double fx = w / w0;
        const double fy = h / h0;
        switch (mode) {
        case StretchWindow::StretchIndependent:
            sx = fx;
            sy = fy;
            break;
        case StretchWindow::StretchToWidth:
            sx = sy = fx;
            break;
        case StretchWindow::StretchToHeight:
            sx = sy = fy;
            break;
        case StretchWindow::StretchToLarger:
            // The larger factor covers the whole window and lets the design run over on one axis;
            // the smaller one below shows all of it and may leave bands.
            sx = sy = std::max(fx, fy);
            break;
        case StretchWindow::StretchToSmaller:
            sx = sy = std::min(fx, fy);
            break;
        default:
            break;
        }
    }
    // Continuing the example with the smaller factor 2, the design becomes 400 x 200, so ox is 0
    // and oy is -(200 - 300) / 2 = 50. With the larger factor 3 it becomes 600 x 300 and ox is
    // -100, which cuts 100 pixels off either side.
    ox = -(w0 * sx - w) / 2.0;
    oy = -(h0 * sy - h) / 2.0;
}

} // namespace

int StretchWindow::msystemFontSize = 0;

StretchWindow::StretchWindow(QWidget* parent)
    : QDialog(parent)
{
}

StretchWindow::StretchWindow(int width, int height, QWidget* parent)
    : QDialog(parent)
    , Stretch_WidthBase(width)
    , Stretch_HeightBase(height)
{
    resize(width, height);
}

StretchWindow::~StretchWindow() = default;

// The mode is not checked here. The factors are worked out in paintEvent, so requesting a repaint
// is enough to apply it.
void StretchWindow::setDrawingMode(qint64 mode)
{
    mDrawingMode = mode;
    update();
}

void StretchWindow::setBackdropMode(qint64 mode)
{
    mBackdropMode = mode;
    update();
}

// A null picture removes the backdrop, since paintEvent draws one only when it is not null.
void StretchWindow::setStretchBackdrop(const QImage& picture)
{
    mBackdrop = picture;
    update();
}

// Resizes during a pause leave the controls where they are, so ending the pause rescales them to
// the present size at once. Painting is not paused.
void StretchWindow::setStretch_Paused(bool paused)
{
    mStretch_Paused = paused;
    if (!paused)
        guarded(kClass + QStringLiteral("Stretch_Paused.Set"), [this] { Stretch_ResizeControls(); });
}

// This cache is separate from the one in StretchContainer, so setting one does not change the
// other. The query is not guarded here: a failure passes to the caller.
int StretchWindow::SystemFontSize()
{
    if (msystemFontSize > 0)
        return msystemFontSize;
    msystemFontSize = truncToInt(platform::systemInfo().systemFontSize());
    return msystemFontSize;
}

void StretchWindow::setSystemFontSize(int points)
{
    msystemFontSize = points;
}

bool StretchWindow::Stretch_closeEnough(qint64 a, qint64 b)
{
    return std::abs(static_cast<double>(a - b)) < 3.0;
}

int StretchWindow::stretchWidth() const
{
    return width();
}

// Leaving out the menu bar makes the vertical factor 1 when the content area, not the whole
// window, has its design height.
int StretchWindow::stretchHeight() const
{
    return height() - contentTop();
}

int StretchWindow::contentTop() const
{
    // isHidden is asked rather than isVisible, because the latter is false for any child until the
    // window is on screen, and the bar must count before that.
    return (m_menuBar && !m_menuBar->isHidden()) ? m_menuBar->sizeHint().height() : 0;
}

void StretchWindow::setMenuBar(QMenuBar* bar)
{
    m_menuBar = bar;
    if (bar) {
        bar->setParent(this);
        // Before the window opens, it grows by the bar so that its content
        // area keeps the design size.
        if (!m_opened)
            resize(width(), height() + bar->sizeHint().height());
        placeMenuBar();
    }
}

void StretchWindow::placeMenuBar()
{
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
}

// Needs a reference size. Without one the exception is caught here and the previous factors stay
// in force, which is why paintEvent checks for the reference before it calls this.
void StretchWindow::CalculateStretch()
{
    guarded(kClass + QStringLiteral("CalculateStretch"), [this] {
        if (!Stretch_OriginalSize)
            throw NilObjectException(QStringLiteral("The window has no reference size"));
        computeStretch(mDrawingMode,
            QSize(stretchWidth(), stretchHeight()),
            *Stretch_OriginalSize,
            ScaleX,
            ScaleY,
            OffsetX,
            OffsetY);
    });
}

void StretchWindow::CalculateBackDropStretch()
{
    guarded(kClass + QStringLiteral("CalculateBackDropStretch"), [this] {
        if (mBackdrop.isNull())
            throw NilObjectException(QStringLiteral("The window has no backdrop"));
        computeStretch(mBackdropMode,
            QSize(stretchWidth(), stretchHeight()),
            mBackdrop.size(),
            ScaleXBG,
            ScaleYBG,
            OffsetXBG,
            OffsetYBG);
    });
}

// Forgets all records and fixes the reference. A base of -1 means none was given, and the current
// content area is used instead. The controls must be recorded afterwards, or resizeOne finds
// nothing for them.
void StretchWindow::Stretch_Init()
{
    Stretch_OriginalOrigins.clear();
    Stretch_OriginalFontSizes.clear();
    m_zeroFontSizeLeft = false;
    Stretch_OriginalRowheights.clear();
    QSize reference(stretchWidth(), stretchHeight());
    if (Stretch_WidthBase > -1)
        reference.setWidth(static_cast<int>(Stretch_WidthBase));
    if (Stretch_HeightBase > -1)
        reference.setHeight(static_cast<int>(Stretch_HeightBase));
    Stretch_OriginalSize = reference;
}

// Direct children are measured from below the menu bar: with a bar of 22, a control at y = 32 has
// the design y 10. Deeper controls are already relative to their own parent. setBoundsOf adds the
// same offset back, so the two must change together.
QRect StretchWindow::boundsOf(QWidget* control) const
{
    QRect bounds = control->geometry();
    if (control->parentWidget() == this)
        bounds.translate(0, -contentTop());
    return bounds;
}

void StretchWindow::setBoundsOf(QWidget* control, const QRect& bounds)
{
    QRect placed = bounds;
    if (control->parentWidget() == this)
        placed.translate(0, contentTop());
    if (control->geometry() != placed)
        control->setGeometry(placed);
}

// The one table of sizes holds a text size in points for ordinary controls and the drawing scale
// for a Stretch_Scalable. The bounds are stored unconverted, so the control should be at its
// design position. Failures are left to the caller's guarded.
void StretchWindow::Stretch_LoadControl(QWidget* control, bool loadFontSizes)
{
    const qint64 key = controlHandle(control);
    Stretch_OriginalOrigins.insert(key, boundsOf(control));
    // Starting from the flag means a zero left by an earlier pass is tried again, even when this
    // control has a proper size.
    bool zeroSize = m_zeroFontSizeLeft;
    if (loadFontSizes) {
        for (Kind kind : kindsOf(control)) {
            const double size = kind == Kind::Scalable ? dynamic_cast<Stretch_Scalable*>(control)->get_scale()
                                                       : static_cast<float>(textSize(control));
            Stretch_OriginalFontSizes.insert(key, size);
            zeroSize = zeroSize || size == 0.0;
            if (kind == Kind::Listbox)
                Stretch_OriginalRowheights.insert(key, rowHeight(control));
        }
    }
    // A size of 0 stands for the system's standard size. Only an exact 0 is
    // replaced: a scalable control recorded at a scale below 1 keeps it. Only
    // the sizes recorded since the last pass can be 0, unless the system's
    // size was 0 itself then; without either every size is known already.
    if (!zeroSize)
        return;
    m_zeroFontSizeLeft = false;
    for (auto it = Stretch_OriginalFontSizes.begin(); it != Stretch_OriginalFontSizes.end(); ++it) {
        if (it.value() == 0.0) {
            it.value() = SystemFontSize();
            // When the system's size is 0 as well, the entry remains 0 and the flag asks the next
            // recording to try again.
            m_zeroFontSizeLeft = m_zeroFontSizeLeft || it.value() == 0.0;
        }
    }
}

void StretchWindow::Stretch_LoadControls(bool loadFontSizes)
{
    guarded(kClass + QStringLiteral("Stretch_LoadControls"), [&] {
        if (!Stretch_OriginalSize) {
            // The first recording, also when a resize comes before the
            // window opens: the controls' Open events come first.
            OpenControls();
            Stretch_Init();
        }
        for (QWidget* control : positionedControls(this)) {
            // Each control has its own guard, so one that fails to record does not keep the
            // following ones from being recorded.
            guarded(
                kClass + QStringLiteral("Stretch_LoadControl"), [&] { Stretch_LoadControl(control, loadFontSizes); });
        }
    });
}

void StretchWindow::Stretch_ReloadControls(bool reloadAll, bool includeSize)
{
    guarded(kClass + QStringLiteral("Stretch_ReloadControls"), [&] {
        if (reloadAll || !Stretch_OriginalSize) {
            // A full reload keeps an existing reference and takes the bounds as they are, so it
            // belongs at the design size.
            Stretch_LoadControls(true);
            return;
        }
        if (stretchWidth() <= 0 || stretchHeight() <= 0)
            return; // a window of no size has no meaningful design coordinates
        // Factors from current to design coordinates. With a reference width of 800 and a content
        // width of 1000, rx is 0.8, and a control dragged to x = 500 gets the design x 400.
        const double rx = double(Stretch_OriginalSize->width()) / stretchWidth();
        const double ry = double(Stretch_OriginalSize->height()) / stretchHeight();
        for (QWidget* control : positionedControls(this)) {
            const qint64 key = controlHandle(control);
            if (!Stretch_OriginalOrigins.contains(key))
                Stretch_LoadControl(control, true);
            const QRect d = Stretch_OriginalOrigins.value(key);
            const QRect current = boundsOf(control);
            const int x = truncToInt(current.x() * rx);
            const int y = truncToInt(current.y() * ry);
            if (includeSize) {
                Stretch_OriginalOrigins.insert(
                    key, QRect(x, y, truncToInt(current.width() * rx), truncToInt(current.height() * ry)));
            } else if (!(Stretch_closeEnough(x, d.x()) && Stretch_closeEnough(y, d.y()))) {
                // Without includeSize a record changes only when the control has moved by at least
                // 3 design units on one axis; smaller differences are taken for rounding. The
                // recorded width and height are kept.
                Stretch_OriginalOrigins.insert(key, QRect(x, y, d.width(), d.height()));
            }
        }
    });
}

void StretchWindow::Stretch_ResizeControls()
{
    guarded(kClass + QStringLiteral("Stretch_ResizeControls"), [this] {
        if (mStretch_Paused)
            return;
        if (!Stretch_OriginalSize)
            Stretch_LoadControls(true);
        // The reference is tested again because recording can fail without an exception reaching
        // this point.
        if (!Stretch_OriginalSize || Stretch_OriginalSize->width() <= 0 || Stretch_OriginalSize->height() <= 0)
            return; // no reference to scale against
        const double gx = double(stretchWidth()) / Stretch_OriginalSize->width();
        const double gy = double(stretchHeight()) / Stretch_OriginalSize->height();
        // Text has a single factor for both directions, so the smaller one is taken to let it fit
        // both ways.
        const double m = std::min(gx, gy);
        for (QWidget* control : positionedControls(this))
            resizeOne(control, gx, gy, m);
    });
}

void StretchWindow::resizeOne(QWidget* control, double gx, double gy, double m)
{
    const qint64 key = controlHandle(control);
    const auto found = Stretch_OriginalOrigins.constFind(key);
    if (found == Stretch_OriginalOrigins.constEnd())
        return;
    const QRect d = found.value();
    const QRect current = boundsOf(control);
    const bool scrollBar = isScrollBar(control);

    const int left = ceilToInt(d.x() * gx);
    // An upright scroll bar keeps its thickness: at 16 x 200 its width stays 16 and only its
    // height scales.
    const bool keepWidth = (scrollBar && current.width() < current.height()) || isSegmentedControl(control);
    const int width = keepWidth ? current.width() : ceilToInt(d.width() * gx);
    const int top = ceilToInt(d.y() * gy);
    // For a scroll bar the present height is compared with the new width, so width has to be
    // computed first. A lying bar keeps its height this way, and combo boxes of both kinds keep
    // theirs in any case.
    const bool keepHeight = (scrollBar && current.height() < width) || isKind(control, Kind::ComboBox)
        || isKind(control, Kind::PopupMenu);
    const int height = keepHeight ? current.height() : ceilToInt(d.height() * gy);

    // Text follows the control's own growth in height, but never more than
    // the window's smaller factor and never below 0.3. A design height of 6
    // leaves no text room to compare with, so the window's factor serves.
    double k = m;
    // For a design height of 26 and m = 0.5 from the height, the new height is 13 and the ratio
    // (13 - 6) / (26 - 6) = 0.35, so the text shrinks more than the window. At a factor of 1.5 the
    // height is 39 and the ratio 1.65, which m limits to 1.5. A design height of 16 halved gives
    // 0.2, which the floor raises to 0.3.
    if (d.height() - 6 != 0)
        k = std::min(m, double(height - 6) / double(d.height() - 6));
    k = std::max(0.3, k);

    applyText(control, key, k, m);
    setBoundsOf(control, QRect(left, top, width, height));
    control->update();
}

// Text fields and self-drawing controls use k, which respects the room inside the control; labels,
// buttons, check boxes and lists use the window's factor m. The floor of 0.3 applies to k alone:
// at m = 0.2 a 10 point label goes down to 2 points, while a text field stops at 3.
void StretchWindow::applyText(QWidget* control, qint64 key, double k, double m)
{
    const auto recorded = Stretch_OriginalFontSizes.constFind(key);
    // A control recorded without its text size keeps its text; its bounds
    // and the controls after it are still rescaled.
    if (recorded == Stretch_OriginalFontSizes.constEnd())
        return;
    const double base = recorded.value();
    for (Kind kind : kindsOf(control)) {
        switch (kind) {
        case Kind::TextEdit:
            setTextSize(control, static_cast<float>(base * k));
            break;
        case Kind::Scalable:
            // The cast cannot give null here, because kindsOf reported this kind from the same
            // cast.
            dynamic_cast<Stretch_Scalable*>(control)->setScale(base * k);
            break;
        case Kind::Label:
        case Kind::PushButton:
        case Kind::BevelButton:
        case Kind::CheckBox:
            setTextSize(control, static_cast<float>(base * m));
            break;
        // Combo boxes keep their height in resizeOne, so their text keeps its size as well.
        case Kind::ComboBox:
        case Kind::PopupMenu:
            break;
        case Kind::Listbox: {
            setTextSize(control, static_cast<float>(base * m));
            const auto row = Stretch_OriginalRowheights.constFind(key);
            // Row heights are cut to whole pixels: 20 at a factor of 1.33 is 26.6 and becomes 26.
            if (row != Stretch_OriginalRowheights.constEnd())
                setDefaultRowHeight(control, truncToInt(row.value() * m));
            break;
        }
        }
    }
}

void StretchWindow::Event_Open()
{
    if (m_opened)
        return;
    // Set first, so that showing the window again, or from within Open, does not repeat the
    // opening.
    m_opened = true;
    guarded(kClass + QStringLiteral("Open"), [this] {
        // Containers are opened before the window records its own controls. Event_Open does
        // nothing on a container that is already open, so its later show event is harmless.
        for (StretchContainer* container : findChildren<StretchContainer*>())
            container->Event_Open();
        // This replaces any backdrop mode set before the window opened; another mode has to be set
        // in Open or later.
        setBackdropMode(StretchIndependent);
        // Recorded once: a window resized before it opened has already
        // recorded its controls at their design bounds, and recording them
        // again at their scaled bounds would scale them twice.
        if (!Stretch_OriginalSize)
            Stretch_LoadControls(true);
        Open();
    });
}

void StretchWindow::Paint(QPainter&, const QVector<QRect>&) { }

void StretchWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Event_Open();
}

void StretchWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The bar is not among the positioned controls, so it is stretched to the new width
    // separately.
    placeMenuBar();
    guarded(kClass + QStringLiteral("Resized"), [this] {
        Stretch_ResizeControls();
        // The drawing factors and offsets depend on the window's size, so the whole window is
        // repainted, not just the newly exposed part.
        update();
        Resized();
    });
}

void StretchWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Moves the origin below the menu bar, so that the offsets computed from the content area fit
    // both the backdrop and the design.
    painter.translate(0, contentTop());
    const QVector<QRect> areas(event->region().begin(), event->region().end());
    guarded(kClass + QStringLiteral("Paint"), [&] {
        if (!mBackdrop.isNull()) {
            CalculateBackDropStretch();
            painter.drawImage(QRectF(OffsetXBG, OffsetYBG, mBackdrop.width() * ScaleXBG, mBackdrop.height() * ScaleYBG),
                mBackdrop,
                QRectF(0, 0, mBackdrop.width(), mBackdrop.height()));
        }
        // Before the first recording there is no design size to scale by, so only the backdrop
        // appears.
        if (!Stretch_OriginalSize)
            return;
        CalculateStretch();
        const QRectF design(
            OffsetX, OffsetY, Stretch_OriginalSize->width() * ScaleX, Stretch_OriginalSize->height() * ScaleY);
        // The clip is set while the painter still works in window pixels, the units of the design
        // rectangle. It keeps a subclass from painting into the bands beside the scaled design.
        painter.setClipRect(design);
        // Translation comes before scaling so that the offset stays in pixels: with an offset of
        // 50 and a scale of 2, design x = 10 lands at 50 + 20 = 70. In the other order it would
        // land at 120.
        painter.translate(OffsetX, OffsetY);
        painter.scale(ScaleX, ScaleY);
        // The painter now takes design coordinates, but the areas are still in window pixels and
        // include the menu bar's height.
        Paint(painter, areas);
    });
}

void StretchWindow::Maximize()
{
    guarded(kClass + QStringLiteral("Maximize"), [this] { Stretch_doMaximize(); });
}

void StretchWindow::Stretch_doMaximize()
{
    showMaximized();
    // Rescales directly instead of relying on a resize event having arrived. A second rescale at
    // the same size does no harm, because it starts from the records again.
    Stretch_ResizeControls();
    Resized();
    setVisible(true);
}

// Gives the unscaled base value, which for a Stretch_Scalable is its scale rather than a text
// size. Empty when the control was not recorded or was recorded without its size.
std::optional<double> StretchWindow::recordedTextSize(QWidget* control) const
{
    const auto it = Stretch_OriginalFontSizes.constFind(controlHandle(control));
    return it == Stretch_OriginalFontSizes.constEnd() ? std::nullopt : std::optional<double>(it.value());
}

std::optional<int> StretchWindow::recordedRowHeight(QWidget* control) const
{
    const auto it = Stretch_OriginalRowheights.constFind(controlHandle(control));
    return it == Stretch_OriginalRowheights.constEnd() ? std::nullopt : std::optional<int>(it.value());
}

// The rectangle is in the coordinates of boundsOf, so for a direct child y counts from below the
// menu bar.
std::optional<QRect> StretchWindow::designRect(QWidget* control) const
{
    const auto it = Stretch_OriginalOrigins.constFind(controlHandle(control));
    return it == Stretch_OriginalOrigins.constEnd() ? std::nullopt : std::optional<QRect>(it.value());
}

void StretchWindow::setDesignValue(QWidget* control, qint64 value, DesignBound which)
{
    if (!Stretch_OriginalSize)
        throw NilObjectException(QStringLiteral("The window has not recorded its controls yet"));
    const qint64 key = controlHandle(control);
    // A control without a record starts from its present bounds, and the changed rectangle then
    // becomes its first record.
    QRect rect = Stretch_OriginalOrigins.value(key, boundsOf(control));
    switch (which) {
    case DesignBound::Left:
        // moveLeft keeps the width, whereas setLeft would hold the right edge and change the
        // width: a control at 10 with width 50 moved to 30 is still 50 wide.
        rect.moveLeft(static_cast<int>(value));
        break;
    case DesignBound::Top:
        rect.moveTop(static_cast<int>(value));
        break;
    case DesignBound::Width:
        rect.setWidth(static_cast<int>(value));
        break;
    }
    Stretch_OriginalOrigins.insert(key, rect);
}

} // namespace StretchPDS
