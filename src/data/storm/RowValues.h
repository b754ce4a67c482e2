#pragma once

#include "platform/CIDictionary.h"
#include "platform/Variant.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Storm {

// A record's columns: their names in order, shared by every record read from
// one table, and the record's own values. A file opens with hundreds of
// records of a few tables, so no record keeps a copy of the names.
class RowValues
{
public:
    // The column names in order, each with the value a new record holds.
    using Layout = CIDictionary<Variant>;

    RowValues() = default;
    // Every column of the layout, holding the layout's value.
    explicit RowValues(std::shared_ptr<const Layout> layout)
        : m_layout(std::move(layout))
    {
        if (!m_layout)
            return;
        m_values.reserve(static_cast<std::size_t>(m_layout->count()));
        for (const auto& entry : *m_layout)
            m_values.push_back(entry.second);
    }

    // The layout's columns holding the values given in order; a column past
    // the last value holds the layout's value.
    RowValues(std::shared_ptr<const Layout> layout, std::vector<Variant> values)
        : m_layout(std::move(layout))
        , m_values(std::move(values))
    {
        const qsizetype columns = m_layout ? m_layout->count() : 0;
        m_values.resize(static_cast<std::size_t>(std::min(count(), columns)));
        for (qsizetype i = count(); i < columns; ++i)
            m_values.push_back(m_layout->at(i).second);
    }

    // Whether the names are those of the layout given.
    bool hasLayout(const Layout* layout) const { return m_layout.get() == layout; }
    qsizetype count() const { return static_cast<qsizetype>(m_values.size()); }
    qsizetype indexOf(const QString& name) const { return m_layout ? m_layout->indexOf(name) : -1; }
    bool hasKey(const QString& name) const { return indexOf(name) >= 0; }
    // The name as the layout spells it ("" when there is no such column).
    QString storedKey(const QString& name) const { return m_layout ? m_layout->storedKey(name) : QString(); }

    // The name and value at a position; the position must exist.
    const QString& nameAt(qsizetype i) const { return m_layout->at(i).first; }
    const Variant& valueAt(qsizetype i) const { return m_values.at(static_cast<std::size_t>(i)); }
    Variant& valueAt(qsizetype i) { return m_values.at(static_cast<std::size_t>(i)); }

    const Variant* find(const QString& name) const
    {
        const qsizetype i = indexOf(name);
        return i < 0 ? nullptr : &m_values[static_cast<std::size_t>(i)];
    }
    Variant* find(const QString& name)
    {
        const qsizetype i = indexOf(name);
        return i < 0 ? nullptr : &m_values[static_cast<std::size_t>(i)];
    }

    void clear()
    {
        m_layout.reset();
        m_values.clear();
    }

private:
    std::shared_ptr<const Layout> m_layout;
    std::vector<Variant> m_values;
};

} // namespace Storm
