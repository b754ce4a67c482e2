#include "ui/common/utility/WindowFactories.h"

#include <QHash>
#include <QWidget>

namespace utility {

WindowFactories& WindowFactories::instance()
{
    static WindowFactories table;
    return table;
}

void WindowFactories::add(const QString& name, Factory factory)
{
    WindowFactories& table = instance();
    if (factory)
        table.m_factories.insert(name, std::move(factory));
    else
        table.m_factories.remove(name);
    emit table.changed();
}

void WindowFactories::remove(const QString& name)
{
    add(name, Factory());
}

void WindowFactories::clear()
{
    WindowFactories& table = instance();
    table.m_factories.clear();
    emit table.changed();
}

bool WindowFactories::has(const QString& name)
{
    return static_cast<bool>(instance().find(name));
}

QStringList WindowFactories::names()
{
    QStringList all = instance().m_factories.keys();
    all.sort();
    return all;
}

WindowFactories::Factory WindowFactories::find(const QString& name) const
{
    return m_factories.value(name);
}

std::unique_ptr<QWidget> WindowFactories::create(const QString& name)
{
    // A copy of the factory runs: a window's construction may change the table.
    const Factory factory = instance().find(name);
    return factory ? factory() : nullptr;
}

} // namespace utility
