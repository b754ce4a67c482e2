/*
 * Exercises the lookup of the product's data, documents and defaults locations against a temporary
 * folder tree, including what happens when a folder is missing, blocked by a plain file or
 * redirected by a stored setting. Each test starts with a nearly empty Registry.ini and no
 * settings store in memory. Since the store reads its file when first needed, tests that change
 * the file or want to prove a value reached the disk call resetApp to force a new read.
 */
#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "data/settings/RegistryStore.h"

#include "support/Fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace qvGlobalFunctions;
using testing_support::SeamGuard;

class FoldersTest : public ::testing::Test
{
protected:
    // The seams member is constructed before this body, so GetAppDataFolder already points into
    // the temporary tree and creates the folder the file goes into.
    FoldersTest()
    {
        resetApp();
        QFile f(QDir(GetAppDataFolder()).absoluteFilePath("Registry.ini"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Kex]\n");
    }
    // Drops the store while the seams still exist, as members are destroyed only after this body.
    ~FoldersTest() override { resetApp(); }

    // Creates missing parent folders and replaces existing content. Without bytes it leaves a file
    // of length 0, which the defaults search treats differently from one with content.
    static void touch(const QString& path, const QByteArray& bytes = QByteArray())
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString docs(const QString& rest) const
    {
        return QDir(seams.folders->documents()).absoluteFilePath("Quorvex Technologies/Larkspur/" + rest);
    }

    SeamGuard seams;
};

TEST_F(FoldersTest, FirstRunMakesTheProductFolders)
{
    const QString appData = GetAppDataFolder();
    EXPECT_EQ(appData, QDir(seams.folders->appDataRoot()).absoluteFilePath("Quorvex Technologies/Larkspur"));
    EXPECT_TRUE(QFileInfo(appData).isDir());
    EXPECT_EQ(GetAppDataLocalFolder(), appData);
    // docs("") ends in a slash, which chopped(1) removes.
    EXPECT_EQ(GetDocumentsFolder(), docs("").chopped(1));
    EXPECT_TRUE(QFileInfo(GetDocumentsFolder()).isDir());
    EXPECT_EQ(GetDefaultsFileSave(), appData + "/defaults.kx8");
}

TEST_F(FoldersTest, MissingBaseFoldersAreMade)
{
    // Removes the parent of the product folder too, so the call has to create the whole path.
    QDir(seams.folders->documents()).removeRecursively();
    EXPECT_TRUE(QFileInfo(GetDocumentsFolder()).isDir());
}

TEST_F(FoldersTest, APlainFileWhereTheProductFolderBelongs)
{
    touch(QDir(seams.folders->documents()).absoluteFilePath("Quorvex Technologies/Larkspur"));
    EXPECT_THROW(GetDocumentsFolder(), IOException);
    EXPECT_EQ(seams.reporter->permissionErrors.size(), 1u);
    try {
        GetDocumentsFolder();
    } catch (const IOException& e) {
        EXPECT_EQ(e.message(), "Could not create Documents folder at " + docs("").chopped(1));
    }

    // Taken while the folder still exists; once a plain file blocks it, the same call returns an
    // empty string and the path could not be asked for any more.
    const QString appData = GetAppDataFolder();
    QFile::remove(appData + "/Registry.ini");
    QDir(appData).removeRecursively();
    touch(appData);
    EXPECT_EQ(GetAppDataFolder(), QString());
    try {
        // The two lookups report the same obstacle differently: the one above returns an empty
        // string, this one throws and names the path.
        GetAppDataLocalFolder();
        ADD_FAILURE() << "expected a failure";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.message(), "Unable to create data folder: " + appData);
    }
    EXPECT_TRUE(QFileInfo(appData).isFile());
}

TEST_F(FoldersTest, DefaultDataFolder)
{
    EXPECT_EQ(GetDocSaveLocation(), docs("Client Files"));
    EXPECT_TRUE(QFileInfo(docs("Client Files")).isDir());

    // An absolute path is returned as stored even if it does not exist, and is not created. A
    // relative one is ignored in favour of the default folder.
    const QString gone = seams.folders->root() + "/no/longer/there";
    SetRegistryValue(RegistryKeyPrefix + "DEFAULTSAVEPATH", "", gone);
    EXPECT_EQ(GetDocSaveLocation(), gone);
    EXPECT_FALSE(QFileInfo::exists(gone));

    SetRegistryValue(RegistryKeyPrefix + "DEFAULTSAVEPATH", "", "relative/path");
    EXPECT_EQ(GetDocSaveLocation(), docs("Client Files"));
}

// A default data folder stored at quit comes back at the next start exactly
// as chosen, read from "Registry.ini" on disk by a fresh store; a line an
// earlier version wrote reads as it did.
TEST_F(FoldersTest, AStoredDefaultDataFolderComesBackExactly)
{
    const QString key = RegistryKeyPrefix + "DEFAULTSAVEPATH";
    const QString registry = QDir(GetAppDataFolder()).absoluteFilePath("Registry.ini");
    const QString root = seams.folders->root();
    // Each name holds something an INI line could lose or misread: separators, comment signs,
    // quotes, backslashes, outer spaces or characters beyond ASCII.
    const QString folders[] = {
        root + "/sp;a=b ",
        root + "/ both ends /inner",
        root + "/ both ends ",
        root + "/a = b; c\\d",
        root + "/back\\slash\\",
        root + "/#hash ; not a comment",
        root + "/\"quoted\"",
        root + QString::fromUtf8("/é 漢字 "),
    };
    for (const QString& folder : folders) {
        EXPECT_TRUE(SetRegistryValue(key, "", folder));
        app().SaveSettingsFiles();
        // Discards the store in memory, so the next lookup can succeed only from the saved file.
        resetApp();
        EXPECT_EQ(GetDocSaveLocation(), folder);
        resetApp();
    }

    QFile old(registry);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Written without the current quoting: the backslash before the semicolon is removed on
    // reading and the trailing space is lost, hence the expected "/sp;a=b".
    old.write("[Kex]\nDEFAULTSAVEPATH = " + (root + "/sp\\;a=b ").toUtf8() + "\n");
    old.close();
    EXPECT_EQ(GetDocSaveLocation(), root + "/sp;a=b");
}

TEST_F(FoldersTest, DefaultsFileSearch)
{
    // Nowhere: the local file that would be saved.
    EXPECT_EQ(GetDefaultsFileLoad(), GetDefaultsFileSave());

    // Only in the Documents folder's "Client Files": found by the third place;
    // the second place looks one "Client Files" level deeper.
    touch(docs("Client Files/defaults.kx8"), "SQLite");
    EXPECT_EQ(GetDefaultsFileLoad(), docs("Client Files/defaults.kx8"));

    // With both files present the deeper one wins, which shows that the second place is searched
    // before the third.
    touch(docs("Client Files/Client Files/defaults.kx8"), "SQLite");
    EXPECT_EQ(GetDefaultsFileLoad(), docs("Client Files/Client Files/defaults.kx8"));

    // An empty local file, as a start that ended before writing it left one,
    // holds no defaults and hides none.
    touch(GetDefaultsFileSave());
    EXPECT_EQ(GetDefaultsFileLoad(), docs("Client Files/Client Files/defaults.kx8"));

    touch(GetDefaultsFileSave(), "SQLite");
    EXPECT_EQ(GetDefaultsFileLoad(), GetDefaultsFileSave());
}

TEST_F(FoldersTest, ReadWriteProbe)
{
    const QString file = GetAppDataFolder() + "/Plan.ini";
    touch(file);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\n");
    }
    EXPECT_TRUE(CheckCanReadAndWriteFile(file));
    // The probe has to leave the content as it was, although it tests for writing.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[S]\n"));

    EXPECT_FALSE(CheckCanReadAndWriteFile(GetAppDataFolder() + "/Missing.ini"));
    // One message in total: the successful probe showed none, and the failed one names the file
    // without its folder.
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_TRUE(
        seams.presenter->shown[0].text.startsWith("A required file (Missing.ini) could not be read or written."));
}

} // namespace
