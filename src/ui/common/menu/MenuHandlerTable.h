#pragma once

#include "ui/common/menu/MenuRouter.h"

#include <span>

namespace menu {

// One row of a window's menu-handler table: the item name and the window's
// method that answers it.
template <class Window> struct MenuHandlerRow
{
    const char* itemName;
    bool (Window::*handler)();
};

// Registers a window's menu handlers on the window, row by row in table
// order. The target, whose methods become the handlers, must be of the
// window's class (TypeMismatchException otherwise, and nothing is
// registered); a failing registration stops at its row.
template <class Window>
void addMenuHandlers(QObject* window, QObject* target, std::span<const MenuHandlerRow<Window>> rows)
{
    auto* typed = dynamic_cast<Window*>(target);
    if (!typed)
        throw TypeMismatchException(QStringLiteral("The menu handlers' target is not of the window's class."));
    for (const MenuHandlerRow<Window>& row : rows) {
        auto handler = row.handler;
        MenuRouter::addMenuHandler(
            window, QString::fromLatin1(row.itemName), [typed, handler] { return (typed->*handler)(); });
    }
}

} // namespace menu
