#pragma once

#include "ui/common/menu/MenuTable.h"

#include <span>

// The main menu bar: the application's bar and the main window's, one shared
// object. Its seven menus are built from the tables of frmWorkSheet2011MenuBar.cpp.
class frmWorkSheet2011MenuBar : public menu::MenuBar
{
public:
    // The shared bar, built on the first call; a build that fails keeps
    // nothing, and the next call builds the whole bar again.
    static std::shared_ptr<frmWorkSheet2011MenuBar> instance();
    static QString barName() { return QStringLiteral("frmWorkSheet2011MenuBar"); }
    QString className() const override { return barName(); }

    void Constructor() override;
    void menFile();
    void Edit();
    void menBroker();
    void menOption();
    void ViewMenu();
    void mnuTools();
    void mnuHelp();

    // The tables, one per menu in bar order (tests walk them).
    static std::span<const std::span<const menu::MenuRow>> menuTables();

    // The one bar of the run; empty until the first call of instance().
    static std::shared_ptr<frmWorkSheet2011MenuBar> _implicitInstance;
};
