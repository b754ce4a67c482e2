#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace utility {

// The windows that one window opens without knowing their classes: each is
// known by its class name ("frmAsset2", "frmExpenses", ...) and made anew by
// its factory. The application fills the table at start; tests fill it with
// fakes. A window that is not registered cannot be opened, and the controls
// that would open it are disabled.
class WindowFactories : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<QWidget>()>;

    // The one table of the program; `changed` is raised after every change.
    static WindowFactories& instance();

    // Registers (or replaces) the factory of a window; an empty factory removes it.
    static void add(const QString& name, Factory factory);
    static void remove(const QString& name);
    static void clear();
    static bool has(const QString& name);
    // The names registered, in alphabetical order.
    static QStringList names();
    // A new window of that name, with no parent; none when it is not registered.
    static std::unique_ptr<QWidget> create(const QString& name);

signals:
    void changed();

private:
    WindowFactories() = default;
    Factory find(const QString& name) const;

    QHash<QString, Factory> m_factories;
};

} // namespace utility
