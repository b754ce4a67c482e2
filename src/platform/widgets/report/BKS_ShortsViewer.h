#pragma once

#include "platform/report/Document.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QScrollBar;

// Shows one page of a report document at a scale, with the scroll bars it is
// handed. The page's picture is cached for the scale it was drawn at.
class BKS_ShortsViewer : public QWidget
{
    Q_OBJECT
public:
    explicit BKS_ShortsViewer(QWidget* parent = nullptr);

    BKS_Shorts::DocumentPtr Document() const { return m_document; }
    // A new document shows its first page.
    void setDocument(BKS_Shorts::DocumentPtr document);

    // The zero-based index of the page shown (0 without pages).
    int CurrentPage() const { return m_page; }
    void setCurrentPage(int index);
    // One page on or back; nothing at the last or the first page.
    void NextPage();
    void PreviousPage();

    // Pixels per point: 1.0 is 100 %. Scales of 0 or less are refused.
    double Scale() const { return m_scale; }
    void setScale(double scale);
    // The whole page, or its width, fits the viewer (recomputed on request).
    void SetScaleFitPage();
    void SetScaleFitWidth();

    // The scroll bars the viewer drives; it places them along its right and bottom edges.
    void setVerticalScrollbar(QScrollBar* bar);
    void setHorizontalScrollbar(QScrollBar* bar);

    // The space around a page, in pixels.
    static constexpr int Margin = 10;

Q_SIGNALS:
    // A page has been painted (its index).
    void pagePainted(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    BKS_Shorts::PagePtr currentPage() const;
    QSizeF pageSizePixels() const;
    void updateScrollbars();
    const QImage& pagePicture();

    BKS_Shorts::DocumentPtr m_document;
    int m_page = 0;
    double m_scale = 1.0;
    QPointer<QScrollBar> m_vertical;
    QPointer<QScrollBar> m_horizontal;
    QImage m_cache;
    int m_cachePage = -1;
    double m_cacheScale = 0;
    double m_cacheRatio = 0;
    const BKS_Shorts::Document* m_cacheDocument = nullptr;
};
