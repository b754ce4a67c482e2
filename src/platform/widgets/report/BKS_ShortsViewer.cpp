/*
 * Paints one page of a report from a cached picture and keeps up to two scroll bars matched to it.
 * Changes of document, page, scale, bar or widget size end in updateScrollbars, which works out
 * ranges and visibility from the page's scaled size. paintEvent then turns the bar values into an
 * offset for the picture. pagePicture redraws only when the page, scale, pixel ratio or document
 * differs from the one it last drew, so scrolling merely moves an existing image.
 */
#include "platform/widgets/report/BKS_ShortsViewer.h"

#include "platform/report/Render.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace BKS_Shorts;

namespace {
constexpr double MinScale = 0.05;
constexpr double MaxScale = 8.0;
} // namespace

BKS_ShortsViewer::BKS_ShortsViewer(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // With this attribute Qt does not clear the background, so paintEvent has to fill the whole
    // widget before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BKS_ShortsViewer::setDocument(DocumentPtr document)
{
    m_document = std::move(document);
    m_page = 0;
    m_cache = QImage();
    // m_page is never negative, so -1 cannot match it and the next paint redraws, even if the new
    // document sits at the old one's address.
    m_cachePage = -1;
    m_cacheDocument = nullptr;
    if (m_vertical)
        m_vertical->setValue(0);
    if (m_horizontal)
        m_horizontal->setValue(0);
    updateScrollbars();
    update();
}

void BKS_ShortsViewer::setCurrentPage(int index)
{
    if (!m_document || m_document->PageCount() == 0)
        return;
    // The clamp is what stops NextPage and PreviousPage at the ends: on the last of 5 pages, index
    // 5 becomes 4, equals m_page and changes nothing.
    index = std::clamp(index, 0, m_document->PageCount() - 1);
    if (index == m_page)
        return;
    m_page = index;
    if (m_vertical)
        m_vertical->setValue(0);
    updateScrollbars();
    update();
}

void BKS_ShortsViewer::NextPage()
{
    setCurrentPage(m_page + 1);
}

void BKS_ShortsViewer::PreviousPage()
{
    setCurrentPage(m_page - 1);
}

void BKS_ShortsViewer::setScale(double scale)
{
    // Written as a negation so that NaN is refused too; `scale <= 0` would let it through.
    if (!(scale > 0))
        return;
    m_scale = std::clamp(scale, MinScale, MaxScale);
    updateScrollbars();
    update();
}

PagePtr BKS_ShortsViewer::currentPage() const
{
    if (!m_document || m_page < 0 || m_page >= m_document->PageCount())
        return nullptr;
    return m_document->Pages()[static_cast<size_t>(m_page)];
}

void BKS_ShortsViewer::SetScaleFitPage()
{
    const PagePtr page = currentPage();
    if (!page || page->Width() <= 0 || page->Height() <= 0)
        return;
    // A page of 500 by 800 in a viewer of 1020 by 820 gives 2 across and 1 down, so the scale is
    // 1. The floor of 1 pixel keeps the scale positive in a viewer smaller than its margins, as
    // setScale would ignore anything else.
    const double across = std::max(1, width() - 2 * Margin) / page->Width();
    const double down = std::max(1, height() - 2 * Margin) / page->Height();
    setScale(std::min(across, down));
}

void BKS_ShortsViewer::SetScaleFitWidth()
{
    const PagePtr page = currentPage();
    if (!page || page->Width() <= 0 || page->Height() <= 0)
        return;
    double scale = std::max(1, width() - 2 * Margin) / page->Width();
    // A page taller than the viewer needs the vertical bar beside it.
    if (m_vertical && page->Height() * scale + 2 * Margin > height())
        scale = std::max(1, width() - 2 * Margin - m_vertical->sizeHint().width()) / page->Width();
    setScale(scale);
}

void BKS_ShortsViewer::setVerticalScrollbar(QScrollBar* bar)
{
    m_vertical = bar;
    if (bar) {
        // Qt hides a widget when it gets a new parent; updateScrollbars below shows the bar again
        // if the page needs it. As a child the bar is deleted with the viewer, and the QPointer
        // turns null if it goes earlier.
        bar->setParent(this);
        bar->setOrientation(Qt::Vertical);
        connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
    updateScrollbars();
}

void BKS_ShortsViewer::setHorizontalScrollbar(QScrollBar* bar)
{
    m_horizontal = bar;
    if (bar) {
        bar->setParent(this);
        bar->setOrientation(Qt::Horizontal);
        connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
    updateScrollbars();
}

QSizeF BKS_ShortsViewer::pageSizePixels() const
{
    const PagePtr page = currentPage();
    if (!page)
        return QSizeF();
    return QSizeF(page->Width() * m_scale, page->Height() * m_scale);
}

void BKS_ShortsViewer::updateScrollbars()
{
    // Without a page this is QSizeF(), -1 by -1; the isEmpty tests below then keep both bars
    // hidden.
    const QSizeF size = pageSizePixels();
    const int contentWidth = static_cast<int>(std::ceil(size.width())) + 2 * Margin;
    const int contentHeight = static_cast<int>(std::ceil(size.height())) + 2 * Margin;
    const int barWidth = m_vertical ? m_vertical->sizeHint().width() : 0;
    const int barHeight = m_horizontal ? m_horizontal->sizeHint().height() : 0;
    // The vertical bar is decided first because it takes width from the page. With a 600 by 400
    // viewer, a 580 by 600 pixel page and bars 15 thick, the content is 600 by 620: the vertical
    // bar is needed, leaving 585, so the horizontal one is too.
    const bool needVertical = m_vertical && !size.isEmpty() && contentHeight > height();
    const bool needHorizontal
        = m_horizontal && !size.isEmpty() && contentWidth > width() - (needVertical ? barWidth : 0);
    if (m_vertical) {
        const int viewHeight = height() - (needHorizontal ? barHeight : 0);
        m_vertical->setGeometry(width() - barWidth, 0, barWidth, viewHeight);
        // setRange pulls the current value into the new range, so zooming out cannot leave the
        // view scrolled past the end. In the example above the range is 0 to 620 - 385 = 235.
        m_vertical->setRange(0, std::max(0, contentHeight - viewHeight));
        m_vertical->setPageStep(std::max(1, viewHeight));
        m_vertical->setSingleStep(20);
        m_vertical->setVisible(needVertical);
    }
    if (m_horizontal) {
        const int viewWidth = width() - (needVertical ? barWidth : 0);
        m_horizontal->setGeometry(0, height() - barHeight, viewWidth, barHeight);
        m_horizontal->setRange(0, std::max(0, contentWidth - viewWidth));
        m_horizontal->setPageStep(std::max(1, viewWidth));
        m_horizontal->setSingleStep(20);
        m_horizontal->setVisible(needHorizontal);
    }
}

const QImage& BKS_ShortsViewer::pagePicture()
{
    // Part of the cache key, since a window moved to a screen of another pixel ratio needs a
    // picture of another resolution.
    const double ratio = devicePixelRatioF();
    if (m_cachePage != m_page || m_cacheScale != m_scale || m_cacheRatio != ratio
        || m_cacheDocument != m_document.get()) {
        const PagePtr page = currentPage();
        m_cache = page ? renderPageImage(*page, m_document.get(), m_scale, ratio) : QImage();
        m_cachePage = m_page;
        m_cacheScale = m_scale;
        m_cacheRatio = ratio;
        m_cacheDocument = m_document.get();
    }
    return m_cache;
}

void BKS_ShortsViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const PagePtr page = currentPage();
    if (!page)
        return;
    const QSizeF size = pageSizePixels();
    const int barWidth = m_vertical && m_vertical->isVisible() ? m_vertical->width() : 0;
    const double viewWidth = width() - barWidth;
    double x = Margin;
    // A page that fits with its margins is centred: 400 wide in a view of 600 starts at 100.
    // Otherwise it starts at the margin, shifted left by the scrolled distance.
    if (size.width() + 2 * Margin < viewWidth)
        x = (viewWidth - size.width()) / 2;
    else if (m_horizontal)
        x -= m_horizontal->value();
    double y = Margin;
    if (m_vertical)
        y -= m_vertical->value();
    const QImage& picture = pagePicture();
    // Centring can give half a pixel, as (601 - 400) / 2 = 100.5; rounding puts the picture at a
    // whole position.
    painter.drawImage(QPointF(std::round(x), std::round(y)), picture);
    const int index = m_page;
    Q_EMIT pagePainted(index);
}

void BKS_ShortsViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateScrollbars();
}

void BKS_ShortsViewer::wheelEvent(QWheelEvent* event)
{
    if (m_vertical && m_vertical->isVisible()) {
        // A usual wheel notch reports 120, which scrolls 60 pixels; the bar itself limits the
        // value to its range.
        m_vertical->setValue(m_vertical->value() - event->angleDelta().y() / 2);
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}
