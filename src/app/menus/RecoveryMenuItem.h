#pragma once

#include "ui/common/menu/MenuItem.h"

#include <functional>

// "Recovery Tool": the hidden last entry of the Help menu that opens the
// backup-recovery window. The application's enabling pass adds it while
// Shift and Control are held and takes it away at the next pass.
class RecoveryMenuItem : public menu::MenuItem
{
public:
    RecoveryMenuItem();

    // Shows the recovery window (its one shared instance) without waiting.
    bool Event_Action() override;
    bool hasOwnAction() const override { return static_cast<bool>(showRecoveryWindow()); }
    QString className() const override { return staticClassName(); }
    static QString staticClassName() { return QStringLiteral("RecoveryMenuItem"); }

    // What shows the recovery window: the shared frmTempRecovery unless a test
    // installs something else (nullptr puts that back).
    static void setShowRecoveryWindow(std::function<void()> show);
    static const std::function<void()>& showRecoveryWindow();

    // The recovery part of the application's enabling pass on the Help menu:
    // a recovery entry standing last goes, and a new one is appended while
    // Shift and Control are both held (read from the keyboard now).
    static void refreshHelpMenu(menu::MenuItem& helpMenu);
};
