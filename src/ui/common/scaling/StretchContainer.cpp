/*
 * Scales a panel's controls in proportion to the panel. Bounds, text sizes and row heights are
 * recorded against a reference size, and each resize computes new values from those records rather
 * than from the current geometry, so rounding does not build up over many resizes. Recording
 * happens at opening or at the first resize, whichever comes first. Failures inside the steps are
 * logged and dropped by guarded, so a subclass event still follows a failed rescale.
 */
#include "ui/common/scaling/StretchContainer.h"

#include "platform/SystemInfo.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace StretchPDS {
namespace {
const QString kClass = QStringLiteral("StretchPDS.StretchContainer.");
}

int StretchContainer::msystemFontSize = 0;

StretchContainer::StretchContainer(QWidget* parent)
    : QWidget(parent)
{
}

StretchContainer::StretchContainer(int designWidth, int designHeight, QWidget* parent)
    : QWidget(parent)
    , Stretch_WidthBase(designWidth)
    , Stretch_HeightBase(designHeight)
{
    resize(designWidth, designHeight);
}

// The size is asked for once and shared by all containers. A result of 0, which is also what a
// failed query leaves, does not count as cached, so the next call asks again.
int StretchContainer::SystemFontSize()
{
    if (msystemFontSize > 0)
        return msystemFontSize;
    int size = 0;
    guarded(kClass + QStringLiteral("SystemFontSize.Get"),
        [&] { size = truncToInt(platform::systemInfo().systemFontSize()); });
    msystemFontSize = size;
    return size;
}

void StretchContainer::setSystemFontSize(int points)
{
    msystemFontSize = points;
}

// Whole-number differences of 0, 1 and 2 count as equal, 3 does not. The slack absorbs rounding:
// with a reference width of 100 and a present width of 30, a design x of 11 is placed at ceil(3.3)
// = 4 and converts back to 13, though nobody moved the control.
bool StretchContainer::Stretch_closeEnough(qint64 a, qint64 b)
{
    return std::abs(static_cast<double>(a - b)) < 3.0;
}

void StretchContainer::Stretch_Init()
{
    guarded(kClass + QStringLiteral("Stretch_Init"), [this] {
        OriginalOrigins.clear();
        OriginalFontSizes.clear();
        OriginalRowheights.clear();
        // The current size is the reference unless a positive base was given; the default base of
        // -1 means none.
        QSize reference(width(), height());
        if (Stretch_WidthBase > 0)
            reference.setWidth(static_cast<int>(Stretch_WidthBase));
        if (Stretch_HeightBase > 0)
            reference.setHeight(static_cast<int>(Stretch_HeightBase));
        OriginalSizeForFonts = reference;
        Stretch_OriginalSize = reference;
    });
}

void StretchContainer::Stretch_LoadControl(QWidget* control, bool loadFonts)
{
    guarded(kClass + QStringLiteral("Stretch_LoadControl"), [&] {
        // Without a reference the bounds would have no meaning, so nothing is recorded; the
        // surrounding guarded logs the exception and the caller carries on.
        if (!Stretch_OriginalSize)
            throw NilObjectException(QStringLiteral("The container has not been initialised"));
        const qint64 key = controlHandle(control);
        // The geometry is relative to the control's own parent. Nested controls still scale
        // correctly because parent and child are multiplied by the same factors.
        OriginalOrigins.insert(key, control->geometry());
        if (loadFonts) {
            for (Kind kind : kindsOf(control)) {
                if (kind == Kind::Scalable)
                    continue; // the container scales such controls by their bounds only
                OriginalFontSizes.insert(key, static_cast<float>(textSize(control)));
                if (kind == Kind::Listbox)
                    OriginalRowheights.insert(key, rowHeight(control));
            }
        }
        // A size of 0 is the system's standard size. Point sizes do not
        // depend on the screen's resolution, so it is taken as it is.
        for (auto it = OriginalFontSizes.begin(); it != OriginalFontSizes.end(); ++it) {
            // If the system size is unknown too, the entry stays 0, and setTextSize later ignores
            // it, leaving the control's font alone.
            if (it.value() == 0.0)
                it.value() = double(SystemFontSize());
        }
    });
}

// Bounds are taken as they stand, without conversion, so the controls must be at their design
// positions when this runs. An existing reference is kept.
void StretchContainer::Stretch_LoadControls(bool loadFonts)
{
    guarded(kClass + QStringLiteral("Stretch_LoadControls"), [&] {
        if (!Stretch_OriginalSize)
            Stretch_Init();
        for (QWidget* control : positionedControls(this))
            Stretch_LoadControl(control, loadFonts);
    });
}

void StretchContainer::Stretch_ReloadControls(bool forceReload, bool includeSizes)
{
    guarded(kClass + QStringLiteral("Stretch_ReloadControls"), [&] {
        if (forceReload || !Stretch_OriginalSize) {
            Stretch_LoadControls(true);
            return;
        }
        if (width() <= 0 || height() <= 0)
            return; // no size to convert from
        // These factors lead from current to design coordinates, the reverse of a resize. With a
        // reference width of 200 and a present width of 400, kx is 0.5 and a control now at x =
        // 100 gets the design x 50.
        const double kx = double(Stretch_OriginalSize->width()) / width();
        const double ky = double(Stretch_OriginalSize->height()) / height();
        for (QWidget* control : positionedControls(this)) {
            const qint64 key = controlHandle(control);
            // A control added since the recording needs a record first, so that the comparison
            // below has bounds to work with.
            if (!OriginalOrigins.contains(key))
                Stretch_LoadControl(control, true);
            const QRect r = OriginalOrigins.value(key);
            const QRect current = control->geometry();
            const int x = truncToInt(current.x() * kx);
            const int y = truncToInt(current.y() * ky);
            if (includeSizes) {
                OriginalOrigins.insert(
                    key, QRect(x, y, truncToInt(current.width() * kx), truncToInt(current.height() * ky)));
            } else if (!(Stretch_closeEnough(x, r.x()) && Stretch_closeEnough(y, r.y()))) {
                // Only a real move replaces the position; the recorded size stays, since
                // includeSizes is false here.
                OriginalOrigins.insert(key, QRect(x, y, r.width(), r.height()));
            }
        }
    });
}

void StretchContainer::Stretch_ResizeControls()
{
    guarded(kClass + QStringLiteral("Stretch_ResizeControls"), [this] {
        if (!Stretch_OriginalSize)
            Stretch_LoadControls(true);
        if (!Stretch_OriginalSize || !OriginalSizeForFonts || Stretch_OriginalSize->width() <= 0
            || Stretch_OriginalSize->height() <= 0 || OriginalSizeForFonts->height() <= 0)
            return; // no reference to scale against
        const double sx = double(width()) / Stretch_OriginalSize->width();
        const double sy = double(height()) / Stretch_OriginalSize->height();
        // Text follows the height, but when the panel grows more in height than in width the two
        // factors are averaged. From 100 x 100 to 120 x 200 the factors are 1.2 and 2.0, and the
        // text gets 1.6. At 50 x 50 the floor lifts 0.5 to 0.7, so text shrinks less than its
        // control.
        double fs = double(height()) / OriginalSizeForFonts->height();
        if (sy > sx)
            fs = (sx + fs) / 2.0;
        fs = std::max(0.7, fs);
        for (QWidget* control : positionedControls(this))
            rescaleOne(control, sx, sy, fs);
    });
}

void StretchContainer::rescaleOne(QWidget* control, double sx, double sy, double fs)
{
    const qint64 key = controlHandle(control);
    // A control without a record, such as one created after the recording, keeps its bounds and
    // text.
    const auto found = OriginalOrigins.constFind(key);
    if (found == OriginalOrigins.constEnd())
        return;
    const QRect r = found.value();
    QRect bounds = control->geometry();
    // Rounding up keeps small controls from vanishing: a design width of 1 at factor 0.3 stays 1
    // instead of becoming 0.
    bounds.moveLeft(ceilToInt(r.x() * sx));
    bounds.setWidth(ceilToInt(r.width() * sx));
    bounds.moveTop(ceilToInt(r.y() * sy));
    bounds.setHeight(ceilToInt(r.height() * sy));
    if (bounds != control->geometry())
        control->setGeometry(bounds);

    // A control recorded without its text size keeps its text.
    const auto size = OriginalFontSizes.constFind(key);
    if (size != OriginalFontSizes.constEnd()) {
        for (Kind kind : kindsOf(control)) {
            if (kind == Kind::Scalable)
                continue;
            setTextSize(control, static_cast<float>(size.value() * fs));
            const auto row = OriginalRowheights.constFind(key);
            if (kind == Kind::Listbox && row != OriginalRowheights.constEnd())
                setDefaultRowHeight(control, truncToInt(row.value() * fs));
        }
    }
    control->update();
}

void StretchContainer::Event_Open()
{
    if (m_opened)
        return;
    // Set before any work, so that a show event raised while opening does not open the container a
    // second time.
    m_opened = true;
    guarded(kClass + QStringLiteral("Open"), [this] {
        // Recorded once: a container that its window scaled before it opened
        // has recorded its controls at their design bounds already, and
        // recording their scaled bounds again would scale them twice.
        if (!Stretch_OriginalSize)
            Stretch_ReloadControls(true, true);
        Open();
    });
}

void StretchContainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Event_Open();
}

void StretchContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    guarded(kClass + QStringLiteral("Resized"), [this] {
        Stretch_ResizeControls();
        // Called after the rescale, so a subclass sees the controls at their new bounds.
        Resized();
    });
}

void StretchContainer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The rectangles are in the container's own pixels; no scaling is applied to the painter
    // either.
    const QVector<QRect> areas(event->region().begin(), event->region().end());
    guarded(kClass + QStringLiteral("Paint"), [&] { Paint(painter, areas); });
}

} // namespace StretchPDS
