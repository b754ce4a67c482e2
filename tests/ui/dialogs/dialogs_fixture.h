#pragma once

#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "diagnostics/dialog_menu_fixture.h"
#include "support/CommandFakes.h"
#include "support/Fakes.h"
#include "ui/common/utility/ModalRunner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

// Temporary folders, a recording presenter and opener, the dialogs' menu bar
// and a fresh application object; modal windows are run by the test.
class DialogsTest : public ::testing::Test
{
protected:
    DialogsTest()
    {
        installDialogMenuBar();
        resetApp();
    }
    ~DialogsTest() override
    {
        utility::setModalRunner(nullptr);
        // The dialogs of these tests, wherever a test left them.
        const QStringList ours { "frmComply", "frmCustom", "frmSplashPreview", "frmAbout", "DiagnosticsWindow" };
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (ours.contains(w->objectName()))
                delete w;
        }
        resetApp();
    }

    QString appData() const { return qvGlobalFunctions::GetAppDataFolder(); }
    QString appDataFile(const QString& name) const { return QDir(appData()).absoluteFilePath(name); }

    // Writes "Dodu.ini" and loads it into the application object.
    void loadDodu(const QByteArray& text)
    {
        QFile file(appDataFile("Dodu.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        app().DoduIni_Path = file.fileName();
        app().DoduIni = std::make_shared<INI_File>(file.fileName());
        ASSERT_TRUE(app().DoduIni->Load());
    }

    QByteArray fileBytes(const QString& name) const
    {
        QFile file(appDataFile(name));
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll();
    }

    testing_support::SeamGuard seams;
    testing_support::OpenerGuard open;
};
