#pragma once

#include "app/OpenDocument.h"

#include <QString>

#include <functional>

class frmWorksheet2011;
class QWidget;

// The program's opening of a client file into the main window. The open is
// all or nothing: the earlier connection, records and window stay as they
// were until the new file has connected and its plan has loaded; a failure
// puts the earlier plan back on the window and says why.
class WorksheetClientFileLoader : public ClientFileLoader
{
public:
    // `mainWindow` gives the main window, made and shown first when there is
    // none or it is hidden; a program without the worksheet window opens no file.
    explicit WorksheetClientFileLoader(std::function<QWidget*()> mainWindow);

    std::optional<bool> unsavedChanges() override;
    bool saveChanges() override;
    QString clientFileName() const override;
    bool openClientFile(const QString& path, QString* why) override;

    // The title of the main window for a client file: the client's name and
    // the file's name, or the product name alone when plain titles were asked for.
    static QString windowTitleFor(const QString& clientFullName, const QString& fileName, bool simpleTitle);

private:
    std::function<QWidget*()> m_mainWindow;
};
