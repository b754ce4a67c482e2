#pragma once

#include "platform/report/Items.h"

#include <QString>

#include <memory>
#include <vector>

namespace BKS_Shorts {

class Renderer;
struct View;

// A page of a given size in points with its own style, holding items in
// drawing order.
class Page
{
public:
    Page(double width, double height, StyleSetPtr style = nullptr);
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    void Append(ItemPtr item);
    const std::vector<ItemPtr>& Items() const { return m_items; }
    // Draws the page through the renderer, page points mapped by the view.
    void Render(Renderer& renderer, const View& view) const;

    StyleSetPtr Style;

private:
    double m_width;
    double m_height;
    std::vector<ItemPtr> m_items;
};

using PagePtr = std::shared_ptr<Page>;

// Pages in order, the document's own style (empty unless set), which
// supplies what items, groups and pages leave absent, and its title (what a
// PDF file of it is titled).
class Document
{
public:
    Document();
    void AppendPage(PagePtr page);
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    // The page at a zero-based index; OutOfBoundsException outside the document.
    PagePtr Page(int index) const;
    const std::vector<PagePtr>& Pages() const { return m_pages; }
    // Draws every page in order through the renderer.
    void Render(Renderer& renderer, const View& view) const;

    StyleSetPtr Style;
    QString Title;

private:
    std::vector<PagePtr> m_pages;
};

using DocumentPtr = std::shared_ptr<Document>;

} // namespace BKS_Shorts
