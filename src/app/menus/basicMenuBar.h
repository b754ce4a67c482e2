#pragma once

#include "ui/common/menu/MenuTable.h"

#include <span>

// The small menu bar of the dialogs and editor windows: File and Edit, one
// object shared by all of them.
class basicMenuBar : public menu::MenuBar
{
public:
    static std::shared_ptr<basicMenuBar> instance();
    static QString barName() { return QStringLiteral("basicMenuBar"); }
    QString className() const override { return barName(); }

    void Constructor() override;
    void FileMenu();
    void EditMenu();

    static std::span<const std::span<const menu::MenuRow>> menuTables();

    static std::shared_ptr<basicMenuBar> _implicitInstance;
};
