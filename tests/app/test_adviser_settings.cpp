/*
 * Saves an adviser's disclaimer and branding values to Dodu.ini and DoduDisclaimers.txt in a
 * temporary folder, loads them back as start-up does, and compares the two. A test seeds Dodu.ini
 * with writeDodu, fills a local App, passes it to save, then calls readBack, which loads into the
 * global app(). Texts that clash with the ini syntax must survive the trip, and keys the writers
 * do not own must stay. The last test checks the value codec by itself, without files.
 */
#include "app/StartupSettings.h"
#include "data/settings/AdviserSettings.h"
#include "data/settings/App.h"
#include "data/settings/SettingsValueCodec.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using SettingsValueCodec::Kind;

// Writes through the two writers and the settings file's own save, then reads
// the folder back with start-up's reader into a fresh application object.
class AdviserSettingsRoundTrip : public ::testing::Test
{
protected:
    // app() is shared by the whole test program, so it is reset on both sides of each test;
    // readBack leaves loaded values in it.
    AdviserSettingsRoundTrip() { resetApp(); }
    ~AdviserSettingsRoundTrip() override { resetApp(); }

    QString doduPath() const { return m_dir.filePath("Dodu.ini"); }

    void writeDodu(const QByteArray& text)
    {
        QFile file(doduPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Saves `saved` (its disclaimer and branding values) with `title`.
    void save(const App& saved, const QString& title)
    {
        // The existing file is loaded first, so that what the writers do not touch is still there
        // when Save writes the file out. Both writers change this one object before the single
        // Save.
        INI_File dodu(doduPath());
        ASSERT_TRUE(dodu.Load());
        AdviserSettings::writeCompliance(dodu, title, saved);
        AdviserSettings::writeBranding(dodu, saved);
        dodu.Save();
        // Disclaimer 7 goes to its own text file, not to the ini. An empty result means success;
        // otherwise the result is the error message.
        ASSERT_EQ(AdviserSettings::writeDisclaimersFile(m_dir.path(), saved.iniDisclaimer[7]), QString());
    }

    // The result refers to the global app(), not to a copy, so its values hold only until the next
    // resetApp or readBack. The ini is loaded before ReadAdviserDetails runs, because that call
    // receives only the App and the folder. The load is checked with EXPECT, since ASSERT cannot
    // be used in a function that returns a value.
    App& readBack()
    {
        resetApp();
        app().DoduIni = std::make_shared<INI_File>(doduPath());
        EXPECT_TRUE(app().DoduIni->Load());
        startup::ReadAdviserDetails(app(), m_dir.path());
        return app();
    }

    // A file that cannot be opened gives a visible placeholder, so it cannot pass for the empty
    // file that the "empty" case expects.
    QByteArray fileBytes(const QString& name) const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll();
    }

    testing_support::SeamGuard m_seams;
    QTemporaryDir m_dir;
};

TEST_F(AdviserSettingsRoundTrip, EveryTextComesBackWhole)
{
    const QString indented = QStringLiteral("  Indented first line\n    indented second\n\tand a tab");
    // Whole lines are added until the text reaches 5,000 characters, then the excess is cut: 107
    // lines make 5,026 characters, so the last 26 go and the text ends in the middle of a line.
    const QString longText = [] {
        QString text;
        for (int i = 0; text.size() < 5000; ++i)
            text += QStringLiteral("Line %1 of the long disclaimer; with = and [x]\n").arg(i);
        return text.left(5000);
    }();
    // Most cases hold something an ini reader could take as syntax or drop: a second line, a
    // section header, a comment sign, blanks at the ends. The marker case is user text that merely
    // looks encoded, and it must come back as typed.
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        { "later line with =", QStringLiteral("Past results.\nRate = 5% a year\nEnd.") },
        { "section header line", QStringLiteral("Before\n[Dodu_Set]\nAgency = Evil") },
        { "comment line", QStringLiteral("First line\n: x\nlast") },
        { "semicolons", QStringLiteral("One; two\nthree; four") },
        { "escaped semicolon", QStringLiteral("a\\;b\nc\\;d;") },
        { "one line with ; and \\;", QStringLiteral("Fees apply; see a\\;b for details") },
        { "indented lines", indented },
        { "short", QStringLiteral("N/A") },
        { "the word None", QStringLiteral("None") },
        { "empty", QString() },
        { "begins with the marker", SettingsValueCodec::Marker + QStringLiteral("SGVsbG8=") },
        { "5,000 characters", longText },
        { "blanks at the ends", QStringLiteral("  centred  ") },
        { "CR LF line ends", QStringLiteral("one\r\ntwo\r\n") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same old file. Disclaim0_1 is a leftover continuation that
        // must not be joined to the new text; UnknownKey, OtherKey and [Other] belong to no
        // writer.
        writeDodu("[Dodu_Set]\nAgency = Old\nUnknownKey = keep me\n[Compliance]\nDisclaim0_1 = -stale part\n"
                  "OtherKey = 42 ; a comment\n[Other]\nx = 1\n");
        resetApp();
        App saved;
        // The same text takes different routes: slots 0 and 3 and the advertising text through the
        // ini, slot 7 through the text file.
        saved.iniDisclaimer[0] = c.text;
        saved.iniDisclaimer[3] = c.text;
        saved.iniDisclaimer[7] = c.text;
        saved.iniTextAd = c.text;
        saved.iniCompany = QStringLiteral("Acme; Sons = Partners");
        saved.iniDisclaimerFont[1] = QStringLiteral("Nonesuch Sans");
        saved.iniDisclaimerFontSize[1] = QStringLiteral("14");
        save(saved, QStringLiteral("My Disclaimers"));

        // The text file holds the text itself, byte for byte.
        EXPECT_EQ(fileBytes("DoduDisclaimers.txt"), c.text.toUtf8());

        const App& read = readBack();
        EXPECT_EQ(read.iniDisclaimer[0], c.text);
        EXPECT_EQ(read.iniDisclaimer[3], c.text);
        EXPECT_EQ(read.iniTextAd, c.text);
        // A page text of three characters or fewer is composed from the six texts, as always.
        if (c.text.size() > 3) {
            // "N/A", with three characters, skips this check; "None", with four, does not.
            EXPECT_EQ(read.iniDisclaimer[7], c.text);
        }
        EXPECT_EQ(read.iniCompany, "Acme; Sons = Partners");
        EXPECT_EQ(read.iniDisclaimerTitle, "My Disclaimers");
        EXPECT_EQ(read.iniDisclaimerFont[1], "Nonesuch Sans");
        EXPECT_EQ(read.iniDisclaimerFontSize[1], "14");

        // Keys the writers do not own stay as they were.
        const INI_FilePtr dodu = read.DoduIni;
        EXPECT_EQ(dodu->Section("Dodu_Set")->Attribute("UnknownKey")->Value.toString(), "keep me");
        EXPECT_EQ(dodu->Section("Compliance")->Attribute("OtherKey")->Value.toString(), "42");
        EXPECT_EQ(dodu->Section("Compliance")->Attribute("OtherKey")->LineComment, "a comment");
        EXPECT_EQ(dodu->Section("Other")->Attribute("x")->Value.toString(), "1");
        // The list also shows that a "[Dodu_Set]" line inside a disclaimer did not become a
        // section of its own.
        EXPECT_EQ(dodu->SectionList(), (QStringList { "Dodu_Set", "Compliance", "Other" }));
    }
}

TEST_F(AdviserSettingsRoundTrip, PlainValuesStayPlainInTheFile)
{
    writeDodu("[Dodu_Set]\n[Compliance]\n");
    App saved;
    saved.iniCompany = QStringLiteral("Acme Planning");
    saved.iniTextAd = QStringLiteral("Call us today");
    saved.iniDisclaimer[0] = QStringLiteral("Securities offered through Acme.");
    saved.iniDisclaimerFontSize[0] = QStringLiteral("12");
    save(saved, QStringLiteral("IMPORTANT DISCLAIMERS"));
    const QByteArray text = fileBytes("Dodu.ini");
    EXPECT_TRUE(text.contains("Agency = Acme Planning\n"));
    EXPECT_TRUE(text.contains("Ad1 = Call us today\n"));
    EXPECT_TRUE(text.contains("Disclaim0_0 = Securities offered through Acme.\n"));
    EXPECT_TRUE(text.contains("DisclaimFontSize0 = 12\n"));
    EXPECT_TRUE(text.contains("DisclaimerTitle = IMPORTANT DISCLAIMERS\n"));
    // An empty disclaimer keeps its key, with nothing after " = ".
    EXPECT_TRUE(text.contains("Disclaim1_0 = \n"));
}

TEST_F(AdviserSettingsRoundTrip, ComplianceKeysInOrder)
{
    // There is no [Compliance] section yet, so the order found is the one the writer creates.
    writeDodu("[Dodu_Set]\nAgency = A\n");
    App saved;
    save(saved, QString());
    const QStringList keys = readBack().DoduIni->Section("Compliance")->AttributeList();
    QStringList expected { "DisclaimerTitle" };
    for (int n = 0; n <= 6; ++n)
        expected << QStringLiteral("Disclaim%1_0").arg(n);
    for (int n = 0; n <= 6; ++n)
        expected << QStringLiteral("DisclaimFont%1").arg(n);
    for (int n = 0; n <= 6; ++n)
        expected << QStringLiteral("DisclaimFontSize%1").arg(n);
    // One title plus seven texts, seven fonts and seven sizes make 22 keys, written even though
    // the saved App was left at its defaults. Further keys may follow; only the first 22 are
    // fixed.
    ASSERT_GE(keys.size(), 22);
    EXPECT_EQ(keys.mid(0, 22), expected);
}

TEST_F(AdviserSettingsRoundTrip, SavedEmptyOrShortTextsNeverBringBackOldParts)
{
    writeDodu("[Compliance]\nDisclaim2_0 = \nDisclaim2_1 = -A long-replaced text\nDisclaim2_2 = -.\n"
              "Disclaim4_0 = Old four\nDisclaim4_3 = -xx\n");
    // Reading before the save proves that the old parts really are joined: the leading hyphen of a
    // part is dropped, and the "-." part adds nothing. Without this, the checks after the save
    // could pass for the wrong reason.
    EXPECT_EQ(readBack().iniDisclaimer[2], "A long-replaced text");
    App saved;
    saved.iniDisclaimer[2] = QString();
    saved.iniDisclaimer[4] = QStringLiteral("Yes");
    save(saved, QStringLiteral("T"));
    const App& read = readBack();
    EXPECT_EQ(read.iniDisclaimer[2], "");
    EXPECT_EQ(read.iniDisclaimer[4], "Yes");
}

// The word "None" means "not set" in a contact field but is ordinary text in the advertisement, so
// the two must not share one reading rule.
TEST_F(AdviserSettingsRoundTrip, AdvertisingTextNoneIsKeptButContactNoneIsNotSet)
{
    writeDodu("[Dodu_Set]\n");
    App saved;
    saved.iniTextAd = QStringLiteral("None");
    saved.iniCompany = QStringLiteral("None");
    saved.iniCity = QStringLiteral("  Springfield  ");
    save(saved, QStringLiteral(" Notes "));
    const App& read = readBack();
    EXPECT_EQ(read.iniTextAd, "None");
    EXPECT_EQ(read.iniCompany, "");
    // One-line contact values and the title come back without the blanks around them.
    EXPECT_EQ(read.iniCity, "Springfield");
    EXPECT_EQ(read.iniDisclaimerTitle, "Notes");
}

TEST_F(AdviserSettingsRoundTrip, OldStyleContinuedValueReadsAsBefore)
{
    // A value written plain by an older version, its second line below the key.
    writeDodu("[Dodu_Set]\nAd1 = First line\nsecond line\n[Compliance]\nDisclaim0_0 = Cover text here\nmore\n");
    // Nothing is saved here, so the reader alone is tested. The continuation line is joined with
    // CR LF, although the file itself holds a bare LF.
    const App& read = readBack();
    EXPECT_EQ(read.iniTextAd, "First line\r\nsecond line");
    EXPECT_EQ(read.iniDisclaimer[0], "Cover text here\r\nmore");
}

TEST_F(AdviserSettingsRoundTrip, DisclaimersFileFailuresNameTheFile)
{
    // A folder where the file belongs cannot be replaced by the file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("DoduDisclaimers.txt"));
    QString error = AdviserSettings::writeDisclaimersFile(m_dir.path(), QStringLiteral("new text"));
    EXPECT_TRUE(error.contains("DoduDisclaimers.txt")) << error.toStdString();
    // The failed write must leave the folder in its place.
    EXPECT_TRUE(QFileInfo(m_dir.filePath("DoduDisclaimers.txt")).isDir());

    // A "folder" that is a file.
    QFile plain(m_dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    error = AdviserSettings::writeDisclaimersFile(m_dir.filePath("plain"), QStringLiteral("x"));
    EXPECT_TRUE(error.contains("DoduDisclaimers.txt")) << error.toStdString();
    EXPECT_FALSE(AdviserSettings::writeDisclaimersFile(QString(), QStringLiteral("x")).isEmpty());
}

// The kind decides what counts as lossy. Outer blanks are left plain for Line but encoded for
// Text. A Disclaimer of one to five characters is encoded, so "12345" is and "123456" is not,
// while an empty one stays plain.
TEST(SettingsValueCodec, EncodesOnlyWhatAPlainLineCannotKeep)
{
    const struct
    {
        const char* value;
        Kind kind;
        bool encoded;
    } cases[] = {
        { "Arial", Kind::Line, false },
        { "  padded  ", Kind::Line, false },
        { "None", Kind::Line, false },
        { "two\nlines", Kind::Line, true },
        { "{base64}x", Kind::Line, true },
        { "  padded", Kind::Text, true },
        { "None", Kind::Text, false },
        { "a;b=c", Kind::Text, false },
        { "", Kind::Disclaimer, false },
        { "N/A", Kind::Disclaimer, true },
        { "12345", Kind::Disclaimer, true },
        { "123456", Kind::Disclaimer, false },
        { " none ", Kind::Disclaimer, true },
        { "tab\there", Kind::Disclaimer, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString value = QString::fromUtf8(c.value);
        EXPECT_EQ(SettingsValueCodec::needsEncoding(value, c.kind), c.encoded);
        const QString stored = SettingsValueCodec::storedForm(value, c.kind);
        // decode gives no value for plain text, so the stored form then stands for itself; one
        // check covers both encoded and plain rows.
        EXPECT_EQ(SettingsValueCodec::decode(stored).value_or(stored), value);
    }
    // A marker followed by something that is not Base64 is a plain value.
    EXPECT_FALSE(SettingsValueCodec::decode(QStringLiteral("{base64}not base64!")).has_value());
    EXPECT_FALSE(SettingsValueCodec::decode(QStringLiteral("{base64}/w==")).has_value()); // not UTF-8
    // The fallback "x" would show up if the bare marker were refused, which tells a refusal from a
    // decoded value.
    EXPECT_EQ(SettingsValueCodec::decode(QStringLiteral("{base64}")).value_or("x"), "");
}

} // namespace
