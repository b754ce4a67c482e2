/*
 * Holds the pages of a report and hands them to a renderer in order. Pages check their size and
 * documents refuse null pages on entry, so drawing needs no checks of its own.
 */
#include "platform/report/Document.h"

#include "platform/Exceptions.h"
#include "platform/report/Render.h"

namespace BKS_Shorts {

Page::Page(double width, double height, StyleSetPtr style)
    : Style(std::move(style))
    , m_width(width)
    , m_height(height)
{
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(width >= 0) || !(height >= 0))
        throw InvalidArgumentException(QStringLiteral("A page must be 0 or more points wide and high."));
}

void Page::Append(ItemPtr item)
{
    if (item)
        m_items.push_back(std::move(item));
}

void Page::Render(Renderer& renderer, const View& view) const
{
    // A page drawn by itself passes no document; Document::Render passes itself instead.
    renderer.renderPage(*this, nullptr, view);
}

Document::Document()
    : Style(newStyleSet())
{
}

void Document::AppendPage(PagePtr page)
{
    if (!page)
        throw NilObjectException(QStringLiteral("No page to append."));
    m_pages.push_back(std::move(page));
}

PagePtr Document::Page(int index) const
{
    if (index < 0 || index >= PageCount())
        throw OutOfBoundsException(QStringLiteral("Page %1 of a document of %2 pages").arg(index).arg(PageCount()));
    return m_pages[static_cast<size_t>(index)];
}

void Document::Render(Renderer& renderer, const View& view) const
{
    for (int i = 0; i < PageCount(); ++i) {
        // The renderer is told of each page, with its zero-based index, before that page is drawn.
        renderer.startPage(*m_pages[static_cast<size_t>(i)], i);
        renderer.renderPage(*m_pages[static_cast<size_t>(i)], this, view);
    }
}

} // namespace BKS_Shorts
