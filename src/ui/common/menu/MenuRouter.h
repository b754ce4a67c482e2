#pragma once

#include "ui/common/menu/MenuItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace menu {

// A menu handler: true when it has dealt with the command.
using MenuHandler = std::function<bool()>;
// A window's, control's or the application's part of the enabling pass.
using MenuEnabler = std::function<void(MenuBar& bar)>;

// Where a command comes from: the window whose menu bar (or shortcut) chose
// it and the control that has the focus in it.
struct MenuContext
{
    QPointer<QWidget> window;
    QPointer<QWidget> focus;

    // The context of a window: its focused control, if any.
    static MenuContext of(QWidget* window);
};

// Handlers by item name, without regard to letter case, on three levels: the
// focused control (and the controls that contain it), the front window and
// the application. A command goes to them in that order and stops at the
// first handler that returns true. The handlers of a window or control live
// as long as that object.
class MenuRouter
{
public:
    MenuRouter();
    ~MenuRouter();
    MenuRouter(const MenuRouter&) = delete;
    MenuRouter& operator=(const MenuRouter&) = delete;

    // The application's handlers and its part of the enabling pass.
    void addApplicationHandler(const QString& name, MenuHandler handler);
    void setApplicationEnabler(MenuEnabler enabler);
    void clearApplication();

    // A window's or control's handlers and enabling code.
    static void addMenuHandler(QObject* target, const QString& name, MenuHandler handler);
    static void addMenuEnabler(QObject* target, MenuEnabler enabler);
    static bool hasOwnHandler(const QObject* target, const QString& name);

    // Offers the command to the handlers of the context; true when one dealt
    // with it. The standard edit commands of a focused text control come last.
    bool dispatch(const QString& name, const MenuContext& context) const;
    // Whether anything in the context answers the name.
    bool canHandle(const QString& name, const MenuContext& context) const;
    // Whether the focused control (or one that contains it) answers the name
    // itself: its own handlers, or a text control's standard editing.
    static bool answeredByFocus(const QString& name, const MenuContext& context);
    // Whether an item can act now: its own action can act now, a handler answers
    // it, or it is a menu, heading or separator. Commands that nothing
    // answers yet (their windows come later) are not available.
    bool isAvailable(const MenuItem& item, const MenuContext& context) const;

    // The enabling pass, run before the menus show and before a shortcut
    // acts: items with automatic enabling follow whether anything answers
    // them; then the application's, the window's and the focused control's
    // enabling code run; last, commands that nothing answers are disabled.
    void runEnablingPass(MenuBar& bar, const MenuContext& context) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The application's router: one for the run.
MenuRouter& applicationMenuRouter();

// The platform's edit commands for a focused text control (undo, cut, copy,
// paste, delete, select all), by the item names of the Edit menus.
bool standardEditApplies(const QString& name, const QWidget* focus);
bool runStandardEdit(const QString& name, QWidget* focus);

} // namespace menu
