#pragma once

#include "platform/Exceptions.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

// A dictionary with text keys compared without regard to letter case that
// keeps its entries in insertion order. A key keeps the spelling it was first
// stored with. Look-ups are hashed; removal is linear.
template <typename T> class CIDictionary
{
public:
    using Entry = std::pair<QString, T>;

    bool hasKey(const QString& key) const { return position(key) >= 0; }
    qsizetype count() const { return static_cast<qsizetype>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    // Inserts or replaces; a replaced entry keeps its position and spelling.
    void insert(const QString& key, T value)
    {
        const QString k = fold(key);
        auto it = m_index.constFind(k);
        if (it != m_index.constEnd()) {
            m_entries[static_cast<std::size_t>(*it)].second = std::move(value);
            return;
        }
        m_index.insert(k, static_cast<qsizetype>(m_entries.size()));
        m_entries.emplace_back(key, std::move(value));
    }

    // Raises KeyNotFoundException for a missing key.
    const T& value(const QString& key) const
    {
        const T* p = find(key);
        if (!p)
            throw KeyNotFoundException(QStringLiteral("Key not found: %1").arg(key));
        return *p;
    }
    T& value(const QString& key)
    {
        T* p = find(key);
        if (!p)
            throw KeyNotFoundException(QStringLiteral("Key not found: %1").arg(key));
        return *p;
    }
    T valueOr(const QString& key, T fallback) const
    {
        const T* p = find(key);
        return p ? *p : fallback;
    }

    const T* find(const QString& key) const
    {
        const qsizetype i = position(key);
        return i < 0 ? nullptr : &m_entries[static_cast<std::size_t>(i)].second;
    }
    T* find(const QString& key)
    {
        const qsizetype i = position(key);
        return i < 0 ? nullptr : &m_entries[static_cast<std::size_t>(i)].second;
    }
    // Position of a key in insertion order, or -1.
    qsizetype indexOf(const QString& key) const { return position(key); }
    // The key as first stored, for a key given in any letter case ("" when missing).
    QString storedKey(const QString& key) const
    {
        const qsizetype i = indexOf(key);
        return i < 0 ? QString() : m_entries[static_cast<std::size_t>(i)].first;
    }

    bool remove(const QString& key)
    {
        const qsizetype i = indexOf(key);
        if (i < 0)
            return false;
        m_entries.erase(m_entries.begin() + i);
        rebuildIndex();
        return true;
    }
    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    const Entry& at(qsizetype i) const { return m_entries.at(static_cast<std::size_t>(i)); }
    std::vector<QString> keys() const
    {
        std::vector<QString> out;
        out.reserve(m_entries.size());
        for (const auto& e : m_entries)
            out.push_back(e.first);
        return out;
    }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    // The entry of a key, or -1. Short keys of plain ASCII letters (every
    // column name) are folded on the stack, so a look-up allocates nothing;
    // any other key is folded as Qt folds it.
    qsizetype position(const QString& key) const
    {
        constexpr qsizetype kShort = 64;
        const qsizetype n = key.size();
        if (n <= kShort) {
            char16_t folded[kShort];
            const QChar* text = key.constData();
            bool ascii = true;
            for (qsizetype i = 0; i < n && ascii; ++i) {
                const char16_t c = text[i].unicode();
                ascii = c < 128;
                folded[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
            }
            if (ascii) {
                const QString view = QString::fromRawData(reinterpret_cast<const QChar*>(folded), n);
                auto it = m_index.constFind(view);
                return it == m_index.constEnd() ? -1 : *it;
            }
        }
        auto it = m_index.constFind(fold(key));
        return it == m_index.constEnd() ? -1 : *it;
    }
    void rebuildIndex()
    {
        m_index.clear();
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index.insert(fold(m_entries[i].first), static_cast<qsizetype>(i));
    }

    std::vector<Entry> m_entries;
    QHash<QString, qsizetype> m_index;
};
