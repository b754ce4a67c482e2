#include "app/WindowRegistrations.h"

#include "diagnostics/DiagnosticsWindow.h"
#include "ui/common/utility/WindowFactories.h"
#include "ui/editors/frmAppPassword.h"
#include "ui/editors/frmAsset2.h"
#include "ui/editors/frmClientInfo.h"
#include "ui/editors/frmClientNotes.h"
#include "ui/editors/frmExpenses.h"
#include "ui/editors/frmInfusions.h"
#include "ui/editors/frmLiabilities.h"
#include "ui/editors/frmPension.h"
#include "ui/editors/frmSSN.h"
#include "ui/editors/frmTaxes.h"

#include <QWidget>

namespace WindowRegistrations {

void registerWindows()
{
    // One WindowFactories::add per window: its class name and a function that
    // makes a new one. A data-entry window not registered here leaves its
    // button on the main window disabled.
    using utility::WindowFactories;
    WindowFactories::add(QStringLiteral("frmAsset2"), [] { return std::make_unique<frmAsset2>(); });
    WindowFactories::add(QStringLiteral("frmContribAssistant"), [] { return std::make_unique<frmContribAssistant>(); });
    WindowFactories::add(QStringLiteral("frmExpenses"), [] { return std::make_unique<frmExpenses>(); });
    WindowFactories::add(QStringLiteral("frmInfusions"), [] { return std::make_unique<frmInfusions>(); });
    WindowFactories::add(QStringLiteral("frmLiabilities"), [] { return std::make_unique<frmLiabilities>(); });
    // The option dialogs the Settings menu opens from the main window.
    WindowFactories::add(QStringLiteral("frmPension"), [] { return std::make_unique<frmPension>(); });
    WindowFactories::add(QStringLiteral("frmSSN"), [] { return std::make_unique<frmSSN>(); });
    WindowFactories::add(QStringLiteral("frmTaxes"), [] { return std::make_unique<frmTaxes>(); });
    WindowFactories::add(QStringLiteral("frmAppPassword"), [] { return std::make_unique<frmAppPassword>(); });
    WindowFactories::add(QStringLiteral("frmClientNotes"), [] { return std::make_unique<frmClientNotes>(); });
    // The client window, new for every opening (after New, Open and from the Pro menu).
    WindowFactories::add(QStringLiteral("frmClientInfo"), [] { return std::make_unique<frmClientInfo>(); });
    // The About box opens it when Control is held as the box opens.
    WindowFactories::add(QStringLiteral("DiagnosticsWindow"), [] { return std::make_unique<DiagnosticsWindow>(); });
}

} // namespace WindowRegistrations
