#include "app/ClientFileLoader.h"

#include "calc/plan/PlanWindow.h"

#include "calc/plan/AppDatabase.h"
#include "calc/plan/PlanSave.h"
#include "calc/plan/PlanValues.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QFileInfo>

#include <algorithm>

namespace qv = qvGlobalFunctions;

namespace {

frmWorksheet2011* currentWindow()
{
    return dynamic_cast<frmWorksheet2011*>(qv::theWorksheet2011);
}

} // namespace

WorksheetClientFileLoader::WorksheetClientFileLoader(std::function<QWidget*()> mainWindow)
    : m_mainWindow(std::move(mainWindow))
{
}

std::optional<bool> WorksheetClientFileLoader::unsavedChanges()
{
    // A save with no client file open would write the defaults file.
    frmWorksheet2011* window = currentWindow();
    return window ? window->unsavedClientChanges() : false;
}

bool WorksheetClientFileLoader::saveChanges()
{
    frmWorksheet2011* window = currentWindow();
    return !window || calc::plan::SavePlanData(*window);
}

QString WorksheetClientFileLoader::clientFileName() const
{
    return qv::ClientFile.isEmpty() ? QString() : QFileInfo(qv::ClientFile).fileName();
}

QString WorksheetClientFileLoader::windowTitleFor(
    const QString& clientFullName, const QString& fileName, bool simpleTitle)
{
    return calc::plan::planWindowTitle(clientFullName, fileName, simpleTitle);
}

bool WorksheetClientFileLoader::openClientFile(const QString& path, QString* why)
{
    // The main window exists (and has loaded the defaults) before anything of
    // the file is touched, so its start never saves the defaults into the file.
    frmWorksheet2011* window = m_mainWindow ? dynamic_cast<frmWorksheet2011*>(m_mainWindow()) : currentWindow();
    if (!window) {
        if (why)
            *why = QStringLiteral("The main window is not available.");
        return false;
    }
    // The open of File > Open and the recent files, which tells its own
    // failures; a value out of range is told once, not again by the client
    // window's Continue.
    if (why)
        why->clear();
    if (!window->openChosenFile(QFileInfo(path).absoluteFilePath(), false))
        return false;
    window->show();
    return true;
}
