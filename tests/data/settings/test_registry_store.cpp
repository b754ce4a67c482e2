/*
 * Checks the settings store that keeps registry-style values in Registry.ini, and the program
 * password, theme and maximum return kept in settings. Paths are reduced to flat key names, the
 * file is loaded into the application object, and changes stay in memory until SaveSettingsFiles
 * writes them. A test therefore writes the file first, makes its calls, and then looks at the
 * store or at the saved bytes. The fakes in seams supply the folders and collect messages and quit
 * requests.
 */
#include "data/AppFolders.h"
#include "data/qvGlobals.h"
#include "data/settings/App.h"
#include "data/settings/RegistryStore.h"

#include "support/Fakes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace qvGlobalFunctions;
using testing_support::SeamGuard;

// The seams member is built before the constructor's body and destroyed after the destructor's, so
// both resets of the application object run with the fakes in place.
class RegistryTest : public ::testing::Test
{
protected:
    RegistryTest()
    {
        resetApp();
        // A small work factor keeps the digests quick under the sanitizers.
        ProgramPasswordIterations = 1000;
    }
    ~RegistryTest() override
    {
        // The work factor is program-wide, so it has to be put back or later tests would make
        // digests with 1000 rounds.
        ProgramPasswordIterations = 120000;
        resetApp();
    }

    QString registryPath() const { return QDir(GetAppDataFolder()).absoluteFilePath("Registry.ini"); }
    void writeRegistry(const QByteArray& content) const
    {
        QFile f(registryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Saves before it reads, so a call also changes the disk. Compare the untouched file before
    // calling this.
    QByteArray savedRegistry() const
    {
        app().SaveSettingsFiles();
        QFile f(registryPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    SeamGuard seams;
};

TEST(RegistryKeyRule, AddressesOneFlatNameSpace)
{
    // A value name, when given, is the key and the path is dropped. Otherwise the key is what
    // follows the last backslash, but a path with only one backslash is kept whole. Values of the
    // same name under different paths therefore share one entry.
    struct Case
    {
        const char* path;
        const char* valueName;
        const char* key;
    };
    const Case cases[] = {
        { "HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\THEME", "", "THEME" },
        { "HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\MRU", "Title0", "Title0" },
        { "A\\B\\THEME", "", "THEME" },
        { "A\\B", "", "A\\B" },
        { "PW", "", "PW" },
        { "A\\B\\", "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegistryKeyName(c.path, c.valueName), QString(c.key)) << c.path;
}

TEST_F(RegistryTest, ValuesLiveInMemoryUntilQuit)
{
    writeRegistry("[Kex]\nTHEME = classic\n");
    EXPECT_EQ(GetRegistryValue(RegistryKeyPrefix + "THEME", ""), "classic");
    EXPECT_EQ(GetRegistryValue("Other\\Path\\theme", ""), "classic");
    EXPECT_TRUE(SetRegistryValue(RegistryKeyPrefix + "THEME", "", "metal"));
    EXPECT_EQ(GetRegistryValue(RegistryKeyPrefix + "THEME", ""), "metal");
    // Reading a missing key adds it empty, which is why CALC_ASSETS_ON_OPEN appears in the saved
    // text below, between the two written values.
    EXPECT_EQ(GetRegistryValue(RegistryKeyPrefix + "CALC_ASSETS_ON_OPEN", ""), "");
    EXPECT_TRUE(SetRegistryValue(RegistryKeyPrefix + "MRU", "File0", "/data/a.kx8"));
    {
        QFile f(registryPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[Kex]\nTHEME = classic\n"));
    }
    EXPECT_EQ(savedRegistry(), QByteArray("[Kex]\nTHEME = metal\nCALC_ASSETS_ON_OPEN = \nFile0 = /data/a.kx8\n"));
}

TEST_F(RegistryTest, MissingFileEndsTheProgramOnRead)
{
    EXPECT_THROW(GetRegistryValue(RegistryKeyPrefix + "THEME", ""), EndException);
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Registry.ini Error");
    EXPECT_EQ(seams.presenter->shown[0].text,
        "Contact Support: Registry.ini File does not exist at: \n\n" + QDir::toNativeSeparators(registryPath())
            + "\n\nThe application cannot run without this file.  Something must have gone wrong with the "
              "installer.");
    EXPECT_EQ(seams.reporter->quitRequests, (std::vector<int> { 1 }));
}

TEST_F(RegistryTest, MissingFileOnWriteWithTheStoreLoadedStillStores)
{
    writeRegistry("[Kex]\n");
    EXPECT_EQ(GetRegistryValue(RegistryKeyPrefix + "THEME", ""), "");
    // The read above has loaded the store, so the missing file is now only reported. The write
    // still succeeds in memory, and nothing is thrown as it is when a first read finds no file.
    QFile::remove(registryPath());
    EXPECT_TRUE(SetRegistryValue(RegistryKeyPrefix + "THEME", "", "metal"));
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].text,
        "Contact Support: Registry.ini File does not exist at: " + QDir::toNativeSeparators(registryPath()));
    EXPECT_EQ(app().RegistryIni->Section("Kex")->Attribute("THEME")->Value.toString(), "metal");
}

TEST_F(RegistryTest, NoApplicationDataFolderIsReportedAndAnswered)
{
    // A plain file where the product folder belongs.
    QDir(seams.folders->appDataRoot()).mkpath("Quorvex Technologies");
    // With a plain file under that name the folder cannot be made. The read then answers an empty
    // text and the write false; each shows one message and neither throws.
    QFile blocker(QDir(seams.folders->appDataRoot()).absoluteFilePath("Quorvex Technologies/Larkspur"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(GetRegistryValue("a\\b\\PW", ""), "");
    EXPECT_FALSE(SetRegistryValue("a\\b\\PW", "", "x"));
    ASSERT_EQ(seams.presenter->shown.size(), 2u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Registry Error");
    EXPECT_EQ(
        seams.presenter->shown[0].text, "Contact Support: GetRegistryValue:<a\\b\\PW-> Tried to access a Nil object!");
    EXPECT_EQ(seams.presenter->shown[1].title, "Nil Object Error");
    EXPECT_EQ(
        seams.presenter->shown[1].text, "Contact Support: SetRegistryValue:<a\\b\\PW-> Tried to access a Nil object!");
}

TEST(PasswordDigest, Pbkdf2KnownAnswers)
{
    EXPECT_EQ(Pbkdf2HmacSha256("passwd", "salt", 1, 32).toHex(),
        "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    EXPECT_EQ(Pbkdf2HmacSha256("password", "salt", 2, 32).toHex(),
        "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    // SHA-256 yields 32 bytes a block, so 64 bytes need a second block. The last 64 hex digits are
    // that block alone; the first would only repeat the answer to the 32-byte call.
    EXPECT_EQ(Pbkdf2HmacSha256("passwd", "salt", 1, 64).toHex().right(64),
        "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
}

TEST_F(RegistryTest, PasswordIsKeptAsASaltedDigest)
{
    writeRegistry("[Kex]\nPW = \n");
    EXPECT_EQ(ReadProgramPassword(), "");
    ASSERT_TRUE(StoreProgramPassword("Secret"));
    // The digest carries its work factor in its text, here the 1000 set by the fixture. Two
    // digests of one password differ by their salt, so a password is checked with
    // ProgramPasswordMatches and not by comparing digests.
    const QString stored = GetRegistryValue(RegistryKeyPrefix + "PW", "");
    EXPECT_TRUE(IsProgramPasswordDigest(stored));
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_FALSE(stored.contains("Secret", Qt::CaseInsensitive));
    EXPECT_NE(stored, ProgramPasswordDigest("Secret")); // salted
    EXPECT_TRUE(ProgramPasswordMatches("Secret", stored));
    EXPECT_TRUE(ProgramPasswordMatches("sECRET", stored)); // letter case ignored
    EXPECT_FALSE(ProgramPasswordMatches("Secret ", stored));
    EXPECT_FALSE(ProgramPasswordMatches("", stored));
    EXPECT_FALSE(savedRegistry().contains("Secret"));

    ASSERT_TRUE(StoreProgramPassword(""));
    EXPECT_EQ(ReadProgramPassword(), "");
}

TEST_F(RegistryTest, APlainPasswordIsAcceptedOnceAndReplaced)
{
    writeRegistry("[Kex]\nPW = OldPlain\n");
    // Reading is what replaces the plain text with a digest, at first in memory; the file follows
    // at the save.
    const QString stored = ReadProgramPassword();
    EXPECT_TRUE(IsProgramPasswordDigest(stored));
    EXPECT_TRUE(ProgramPasswordMatches("oldplain", stored));
    EXPECT_FALSE(ProgramPasswordMatches("other", stored));
    EXPECT_EQ(GetRegistryValue(RegistryKeyPrefix + "PW", ""), stored);
    const QByteArray saved = savedRegistry();
    EXPECT_FALSE(saved.contains("OldPlain"));
    EXPECT_TRUE(saved.contains("PW = pbkdf2-sha256$"));
}

TEST_F(RegistryTest, ThemeAndMaxReturnFromTheApplicationObject)
{
    writeRegistry("[Kex]\n");
    QString notified;
    // The callback holds a reference to a local, so it must not be called once this test's body
    // has ended.
    app().onThemeChanged = [&notified](const QString& t) { notified = t; };
    app().setCurrentTheme("metal");
    EXPECT_EQ(app().CurrentTheme(), "metal");
    EXPECT_EQ(notified, "metal");
    EXPECT_EQ(GetRegistryValue(RegistryKeyPrefix + "THEME", ""), "metal");

    app().PlanIni = std::make_shared<INI_File>(QDir(GetAppDataFolder()).absoluteFilePath("Plan.ini"));
    // Reading stops at the first character that does not fit: 15.9 gives 15 and 20x gives 20.
    // Zero, an empty text and plain letters fall back to 12, while a negative number is kept.
    const std::pair<const char*, qint64> cases[] = {
        { "", 12 }, { "0", 12 }, { "15.9", 15 }, { "abc", 12 }, { "20x", 20 }, { "125", 12 }, { "7", 7 }, { "-5", -5 }
    };
    for (const auto& [text, expected] : cases) {
        app().PlanIni->Section("401zUvuv")->Attribute("MaxReturn")->Value = QString(text);
        app().LoadMaxReturn();
        EXPECT_EQ(app().iniMaxReturn, expected) << text;
        EXPECT_EQ(MaxReturn(), expected) << text;
    }
    // LoadMaxReturn also changes what the global MaxReturn answers, and the last case leaves it at
    // -5.
    resetGlobals();
}

} // namespace
