/*
 * Drives the settings reader and writer through real files in a temporary folder and checks that
 * text, sections, keys, values and comments survive the trip. A test usually puts bytes on disk or
 * fills an INI_File in memory, saves it, loads the result into a fresh INI_File and compares.
 * Looking up a section or key creates it when it is absent, so the tests assert Load() and often
 * the lists of names before they trust a lookup. Messages meant for the user end up in the
 * recorders held by the seams, where tests count and read them. The quit test also goes through
 * the shared app() object and has to reset it before and after.
 */
#include "data/settings/INI_File.h"

#include "data/settings/App.h"
#include "support/Fakes.h"
#include "support/FileCallFakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace {

using testing_support::SeamGuard;

// Googletest builds a new fixture for each test, so each one gets its own SeamGuard. Checks such
// as "exactly one box was shown" rest on that.
class IniFileTest : public ::testing::Test
{
protected:
    // Only builds a name and does not touch the disk, so it may name a file or folder that does
    // not exist, as "gone/Plan.ini" does below.
    QString path(const QString& name) const { return QDir(seams.folders->root()).absoluteFilePath(name); }

    // The file is opened without text mode, so CR and LF reach the disk as given, and an existing
    // file is cut to nothing first. The QFile closes on return, which flushes the bytes before a
    // reader opens the path. The check is an EXPECT because ASSERT needs a function that returns
    // void.
    QString write(const QString& name, const QByteArray& content) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path(name);
    }

    // Gives the raw bytes with line ends untranslated, as the byte comparisons need. A file that
    // cannot be opened gives an empty array, just as an empty file does.
    static QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Stores each value under a key of its own, every other one with a line
    // comment, saves the file and finds each back in a fresh reader.
    void expectReadBack(const QString& name, const QStringList& values) const
    {
        INI_File ini(path(name));
        for (qsizetype i = 0; i < values.size(); ++i) {
            // The lookup adds the key on first use, so the loop fills an empty file object in the
            // order of the list.
            auto p = ini.Section("401zUvuv")->Attribute(QString("k%1").arg(i));
            p->Value = values[i];
            // Even positions get "note" and odd ones none, so the place of a value in the list
            // decides whether a comment shares its line. Putting a value in the middle shifts this
            // for those after it.
            p->LineComment = i % 2 ? "" : "note";
        }
        ini.Save();
        INI_File again(ini.File);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(again.Load());
        for (qsizetype i = 0; i < values.size(); ++i) {
            auto p = again.Section("401zUvuv")->Attribute(QString("k%1").arg(i));
            EXPECT_EQ(p->Value.toString(), values[i]);
            EXPECT_EQ(p->LineComment, i % 2 ? "" : "note");
        }
    }

    // Held by the fixture so that the folder behind path() and the recorders last for the whole
    // test body.
    SeamGuard seams;
};

// Written exactly as the writer lays a file out: one blank on either side of "=", "; " before a
// comment of the file or a section, ": " before a comment of a key, LF at the line ends. The byte
// comparisons below hold only while the text keeps this form.
const QByteArray PlanIniText = "; Ambervale program settings\n"
                               "\n"
                               "[401zUvuv] ; main settings\n"
                               "; window and grid\n"
                               "\n"
                               "MaxReturn = 12\n"
                               "WindowState = normal ; last state\n"
                               ": kept by the main window\n"
                               "CustomColumnViews = [{\"title\":\"Mine\"}]\n"
                               "[Printing]\n"
                               "prtSettingsStringV2 = QUJDRA==\n"
                               "prtTitle = Retirement Plan\n";

TEST_F(IniFileTest, RoundTripIsByteForByte)
{
    INI_File ini(write("Plan.ini", PlanIniText));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.SectionList(), (QStringList { "401zUvuv", "Printing" }));
    // The blank line before the first section belongs to the header and is kept as an empty entry,
    // which is how it gets written back.
    EXPECT_EQ(ini.Header, (QStringList { "Ambervale program settings", "" }));
    auto main = ini.Section("401zUvuv");
    EXPECT_EQ(main->LineComment, "main settings");
    // No key has been read at this point, so the blank line becomes an entry of the section's
    // comments. After a key it would continue that key's value.
    EXPECT_EQ(main->PostComments, (QStringList { "window and grid", "" }));
    // Names are found whatever their case, and the text after ";" has gone to LineComment and not
    // into the value.
    EXPECT_EQ(main->Attribute("windowstate")->Value.toString(), "normal");
    EXPECT_EQ(main->Attribute("WindowState")->LineComment, "last state");
    EXPECT_EQ(main->Attribute("WindowState")->PostComments, (QStringList { "kept by the main window" }));
    EXPECT_EQ(ini.Section("Printing")->Attribute("prtSettingsStringV2")->Value.toString(), "QUJDRA==");

    ini.Save();
    // Equal bytes also cover what the checks above leave out, such as the order of the keys and
    // the blank lines.
    EXPECT_EQ(read(ini.File), PlanIniText);
    EXPECT_TRUE(seams.reporter->reports.empty());
}

TEST_F(IniFileTest, LineGrammarEdgeCases)
{
    // "[spaced]" reopens "Spaced" because names ignore case, so the keys below it land in the
    // first section, after the empty-named section "[]" has been opened in between. The last two
    // lines end in CR LF and in a lone CR at the end of the file.
    INI_File ini(write("Edge.ini",
        "key = before any section\n"
        "[ Spaced ]   ;  a comment ; dropped\n"
        "=empty name\n"
        "a = 1\n"
        "\n"
        "; not a comment here\n"
        "b =\n"
        "[]\n"
        "[spaced]\n"
        "A = 2\n"
        "c\r\n"
        "d = x\r"));
    ASSERT_TRUE(ini.Load());
    // Before the first section a line loses its first two characters, whatever they are: "; " in a
    // proper comment, here the "ke" of "key".
    EXPECT_EQ(ini.Header, (QStringList { "y = before any section" }));
    EXPECT_EQ(ini.SectionList(), (QStringList { "Spaced", "" }));
    auto s = ini.Section("SPACED");
    // The comment stops at a second ";", and reopening the section with a header that has no
    // comment leaves the first one in place.
    EXPECT_EQ(s->LineComment, "a comment");
    // "; not a comment here" and "c" hold no "=", so they continued a value and made no key.
    // "=empty name" makes a key whose name is empty.
    EXPECT_EQ(s->AttributeList(), (QStringList { "", "a", "b", "d" }));
    EXPECT_EQ(s->Attribute("")->Value.toString(), "empty name");
    // The later "A = 2" replaced the value; its continuation line "c" follows.
    EXPECT_EQ(s->Attribute("a")->Value.toString(), "2\r\nc");
    // The line after "b =" is a header, which ends the value, so it stays empty.
    EXPECT_EQ(s->Attribute("b")->Value.toString(), "");
    EXPECT_EQ(s->Attribute("d")->Value.toString(), "x");
}

TEST_F(IniFileTest, BlankLineAfterAKeyContinuesItsValue)
{
    INI_File ini(write("Cont.ini", "[S]\nk = v\n\n; more\n"));
    ASSERT_TRUE(ini.Load());
    // Two lines are joined on, each behind a CR LF: "v", then the blank line, then "; more". The
    // ";" starts no comment here because a key comes before it.
    EXPECT_EQ(ini.Section("S")->Attribute("k")->Value.toString(), "v\r\n\r\n; more");
}

// A file of very many continuation lines is read in one pass: joined to the
// value line by line, these 600,000 lines would take many minutes.
TEST_F(IniFileTest, AValueOfVeryManyLinesIsReadInOnePass)
{
    constexpr int lines = 600'000;
    QByteArray content = "[S]\nk = v\n";
    // Each line "xy\n" takes 3 bytes, and the 16 spare ones hold the closing "j = 1\n", so the
    // content is built without growing again.
    content.reserve(content.size() + lines * 3 + 16);
    for (int i = 0; i < lines; ++i)
        content += "xy\n";
    // A key after the long value shows that the value ends where the next "=" line begins.
    content += "j = 1\n";
    INI_File ini(write("Long.ini", content));
    ASSERT_TRUE(ini.Load());
    const QString value = ini.Section("S")->Attribute("k")->Value.toString();
    // One character for "v", then CR, LF, "x" and "y" for each line: 1 + 600,000 * 4 = 2,400,001.
    EXPECT_EQ(value.size(), 1 + qsizetype(lines) * 4);
    EXPECT_TRUE(value.endsWith("\r\nxy"));
    EXPECT_EQ(ini.Section("S")->Attribute("j")->Value.toString(), "1");
}

TEST_F(IniFileTest, SpacesOfAKeyComeBackAsContinuationLines)
{
    INI_File ini(path("Spaces.ini"));
    ini.Section("S")->Attribute("k")->Value = QString("v");
    // The space is written as a blank line below the key, and a reader cannot tell that from a
    // continuation line. The value "v" therefore comes back as "v\r\n" and the key has no comment
    // entries.
    ini.Section("S")->Attribute("k")->AddSpace(1);
    ini.Save();
    INI_File again(ini.File);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Section("S")->Attribute("k")->Value.toString(), "v\r\n");
    EXPECT_TRUE(again.Section("S")->Attribute("k")->PostComments.isEmpty());
}

TEST_F(IniFileTest, ValuesWithSemicolonsReadBackExactly)
{
    // Comments fall on the even positions, so "ends in backslash\" at position 4 is followed by
    // one on its line. The backslash must not swallow the ";" that starts the comment.
    expectReadBack("Semi.ini",
        {
            "[{\"title\":\"Taxes; fees\",\"cols\":[\"a;b\"]}]",
            ";leading",
            "trailing;",
            "back\\slash;semi",
            "ends in backslash\\",
            "\\;already escaped-looking",
            "a = b ; c",
        });
}

// The reader trims a key line: a value with a blank at either end is written
// between quotes and comes back whole, quotes a value holds of its own stay,
// and lines written without the quotes read as they always did.
TEST_F(IniFileTest, ValuesWithBlanksAtEitherEndReadBackExactly)
{
    // Blanks include the tab and the no-break space, which Qt counts as white space when it trims.
    // The values with quotes of their own check that the reader removes only the pair the writer
    // added: "\"quoted\"" keeps its quotes, and so does the one with blanks inside them.
    expectReadBack("Blanks.ini",
        {
            "/home/lee/sp;a=b ",
            " leading",
            "\ttab and blank \t",
            "   ",
            QChar(0x00A0) + QString("no-break space"),
            "\"quoted\"",
            "\" quoted with blanks \"",
            "\"\"",
            "\"",
            "\" a",
            " quoted, then a backslash\\",
            "first line \r\nsecond",
        });
    INI_File one(path("One.ini"));
    one.Section("Kex")->Attribute("DEFAULTSAVEPATH")->Value = QString("/home/lee/sp;a=b ");
    one.Section("Kex")->Attribute("THEME")->Value = QString("metal");
    // Only the value with a blank at its end gets quotes, "metal" stays bare. The ";" is escaped
    // within the quotes too, and the "=" is left alone.
    EXPECT_EQ(one.toText(), QByteArray("[Kex]\nDEFAULTSAVEPATH = \"/home/lee/sp\\;a=b \"\nTHEME = metal\n"));

    // After the C++ escapes the first value reads "/home/lee/sp\;a=b " in the file, with a blank
    // at its end and no quotes around it.
    INI_File old(write("Old.ini",
        "[Kex]\n"
        "DEFAULTSAVEPATH = /home/lee/sp\\;a=b \n"
        "THEME =   metal  \n"
        "Title0 = \"Lee\" ; note\n"
        "File0 = \"\"\n"));
    ASSERT_TRUE(old.Load());
    const auto kex = old.Section("Kex");
    // "\;" turns back into ";", and the blank at the end is trimmed because no quotes protect it.
    EXPECT_EQ(kex->Attribute("DEFAULTSAVEPATH")->Value.toString(), "/home/lee/sp;a=b");
    EXPECT_EQ(kex->Attribute("THEME")->Value.toString(), "metal");
    // Quotes around text with no blank at either end were not added by the writer, so they belong
    // to the value and stay.
    EXPECT_EQ(kex->Attribute("Title0")->Value.toString(), "\"Lee\"");
    EXPECT_EQ(kex->Attribute("File0")->Value.toString(), "\"\"");
}

// A value of several lines never spills into lines that read as something
// else: nothing in it can start another key, another section or a comment,
// and its line ends come back as they were, a lone CR included.
TEST_F(IniFileTest, ValuesOfSeveralLinesReadBackExactlyAndLeaveEveryOtherKeyAlone)
{
    // The values imitate what the reader looks for: "PW=1.kx8" is a key of the same section,
    // "[Other]" a header, ";" and ":" start comments. "C:\new\r" followed by a real LF holds a
    // backslash before "n" and before "r", which must not turn into line ends. Those that begin
    // with "{escaped}" look like the writer's own mark and must still come back with it.
    const QString values[] = {
        "a\nb",
        "a\rb",
        "a\r\nb",
        "/home/lee/a\nPW=1.kx8",
        "/home/lee/a\r\nPW=1.kx8",
        "x\n[Other]\nk = v",
        "x\r\n[Other]",
        "x\n; a comment\n: a key's comment",
        "x\r\n: a key's comment",
        "x\r\n; a comment",
        "x\n\n\ny",
        "x\r\n\r\n",
        "\n",
        "\r",
        "\r\n",
        "\n\r",
        "ends in a line end\n",
        "\nstarts with one",
        "\r\nstarts with one",
        " blanks \n around ",
        "x\r\n indented",
        "semi;colon\n;x ; y",
        "\"quoted\nacross lines\"",
        "C:\\new\\r\nback\\slash\\",
        "{escaped}a\\nb",
        "{escaped}",
        "{escaped}\n",
        "{escaped}\r\nx",
        "{escaped}{escaped}x",
        QString("nul") + QChar(0) + "\n" + QChar(0),
    };
    for (const QString& value : values) {
        // The trace is in hex because the values hold line ends and NUL characters that would
        // garble a message.
        SCOPED_TRACE(value.toUtf8().toHex(' ').toStdString());
        // Starts empty in each round since it is not loaded, and its Save replaces the file of the
        // round before.
        INI_File ini(path("Lines.ini"));
        const auto kex = ini.Section("Kex");
        kex->Attribute("THEME")->Value = QString("metal");
        kex->Attribute("File0")->Value = value;
        // File0 carries a comment and Title0 the same value without one, so both ways of writing
        // the key line are tried.
        kex->Attribute("File0")->LineComment = "recent";
        kex->Attribute("Title0")->Value = value;
        kex->Attribute("PW")->Value = QString("");
        ini.Section("Later")->Attribute("k")->Value = QString("v");
        ini.Save();
        const QByteArray first = read(ini.File);

        INI_File again(ini.File);
        ASSERT_TRUE(again.Load());
        // A spilled "[Other]" would show up here as a further section and would take the keys
        // after it along.
        EXPECT_EQ(again.SectionList(), (QStringList { "Kex", "Later" }));
        const auto got = again.Section("Kex");
        // The order matters as much as the names. A "PW=1.kx8" spilled from File0 would be
        // overwritten by the real, empty PW further down, so its value would look right, but PW
        // would then stand before Title0 in this list.
        EXPECT_EQ(got->AttributeList(), (QStringList { "THEME", "File0", "Title0", "PW" }));
        EXPECT_EQ(got->Attribute("File0")->Value.toString(), value);
        EXPECT_EQ(got->Attribute("File0")->LineComment, "recent");
        // A spilled line that starts with ":" would be taken as a comment of File0 and end up
        // here.
        EXPECT_TRUE(got->Attribute("File0")->PostComments.isEmpty());
        EXPECT_EQ(got->Attribute("Title0")->Value.toString(), value);
        EXPECT_EQ(got->Attribute("THEME")->Value.toString(), "metal");
        EXPECT_EQ(got->Attribute("PW")->Value.toString(), "");
        EXPECT_EQ(again.Section("Later")->AttributeList(), QStringList { "k" });
        EXPECT_EQ(again.Section("Later")->Attribute("k")->Value.toString(), "v");
        again.Save();
        // Saving what was read goes to the same path, so the bytes of the first Save were taken
        // beforehand. Equal bytes mean that repeated saves do not add further escapes.
        EXPECT_EQ(read(ini.File), first);
    }
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// Values pieced together from everything the writer escapes, quotes or
// marks, in any order: each reads back exactly, between keys that keep theirs.
TEST_F(IniFileTest, ValuesMadeOfEverythingTheWriterTreatsReadBackExactly)
{
    // "n" and "r" are there to land behind a "\" and form text that looks like an escaped line
    // end, "{escaped}" to land at the start of a value, where it looks like the writer's mark.
    const QString pieces[] = { "a",
        " ",
        "\t",
        ";",
        "\\",
        "\"",
        "=",
        "[",
        "]",
        ": ",
        "\r",
        "\n",
        "\r\n",
        "n",
        "r",
        "{escaped}",
        QString(QChar(0)) };
    // With a fixed seed the engine gives the same numbers in each run. How the distributions map
    // them is left to the standard library, so another one may build other values; the trace names
    // the value that failed.
    std::mt19937 random(92);
    // Zero to eight pieces, so the empty value is drawn too.
    std::uniform_int_distribution<int> length(0, 8);
    // The upper bound is included in the range, hence the size less one.
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    for (int round = 0; round < 3000; ++round) {
        QString value;
        for (int n = length(random); n > 0; --n)
            value += pieces[piece(random)];
        SCOPED_TRACE(value.toUtf8().toHex(' ').toStdString());
        INI_File ini(path("Made.ini"));
        ini.Section("S")->Attribute("before")->Value = QString("1");
        ini.Section("S")->Attribute("k")->Value = value;
        ini.Section("S")->Attribute("after")->Value = QString("2");
        INI_File again(ini.File);
        // Goes from text to parser directly and leaves the disk out, which keeps 3000 rounds
        // quick. The path given above serves only as a name.
        again.parseText(QString::fromUtf8(ini.toText()));
        // ASSERT ends the test at the first value that fails, since the lookups below would add a
        // missing section or key and blur the result.
        ASSERT_EQ(again.SectionList(), QStringList { "S" });
        ASSERT_EQ(again.Section("S")->AttributeList(), (QStringList { "before", "k", "after" }));
        ASSERT_EQ(again.Section("S")->Attribute("k")->Value.toString(), value);
        ASSERT_EQ(again.Section("S")->Attribute("before")->Value.toString(), "1");
        ASSERT_EQ(again.Section("S")->Attribute("after")->Value.toString(), "2");
    }
}

// Files written before read as they did: the lines after a key line that
// hold no "=" continue its value, joined by CR LF, and a value that only
// looks escaped reads as it stands. Lines that read back as they are, as a
// blank line after a key, are still written so.
TEST_F(IniFileTest, OlderFilesWithValuesOfSeveralLinesReadAsTheyDid)
{
    // Line ends are mixed on purpose: LF in most places, CR LF after "j = e" and a lone CR after
    // "f;g". The reader has to end a line at each of the three, otherwise "plain" would not become
    // a key.
    const QByteArray text = "[S]\n"
                            "k = a\\;b ; note\n"
                            "c;d\n"
                            "\n"
                            "j = e\r\n"
                            "f;g\r"
                            "plain = {escaped}no line end\n"
                            "odd = {escaped}a\\qb\n"
                            "path = C:\\new\\r\n"
                            "quoted = \"{escaped}a\\nb\"\n"
                            "[T]\n";
    INI_File old(write("Old.ini", text));
    ASSERT_TRUE(old.Load());
    const auto s = old.Section("S");
    EXPECT_EQ(s->AttributeList(), (QStringList { "k", "j", "plain", "odd", "path", "quoted" }));
    // On the key line "\;" gives ";" and "; note" is cut off as the comment. On the line after it
    // a bare ";" is plain text. The blank line adds the last CR LF.
    EXPECT_EQ(s->Attribute("k")->Value.toString(), "a;b\r\nc;d\r\n");
    EXPECT_EQ(s->Attribute("k")->LineComment, "note");
    EXPECT_EQ(s->Attribute("j")->Value.toString(), "e\r\nf;g");
    // The mark alone does not make a value escaped: this one holds no escaped line end, the next
    // has "\q", which stands for nothing, and "quoted" has its mark behind a quote. They stay as
    // they are, backslashes included.
    EXPECT_EQ(s->Attribute("plain")->Value.toString(), "{escaped}no line end");
    EXPECT_EQ(s->Attribute("odd")->Value.toString(), "{escaped}a\\qb");
    EXPECT_EQ(s->Attribute("path")->Value.toString(), "C:\\new\\r");
    EXPECT_EQ(s->Attribute("quoted")->Value.toString(), "\"{escaped}a\\nb\"");

    old.Save();
    const QByteArray written = read(old.File);
    // The CR LFs inside a value are written as they are and a single LF closes the entry. The
    // value of "k" ends in CR LF, so that LF forms the blank line before "j". The lone CR after
    // "f;g" has become LF, as it ended the entry and was no part of the value.
    EXPECT_TRUE(written.startsWith("[S]\nk = a\\;b ; note\r\nc;d\r\n\nj = e\r\nf;g\n")) << written.toStdString();
    INI_File again(old.File);
    ASSERT_TRUE(again.Load());
    // The section from the first load is still held, so the values read from the new file are
    // compared with those read from the old text.
    for (const QString& key : s->AttributeList())
        EXPECT_EQ(again.Section("S")->Attribute(key)->Value.toString(), s->Attribute(key)->Value.toString())
            << key.toStdString();
}

TEST_F(IniFileTest, ALineCommentStaysACommentOfAValueOfSeveralLines)
{
    INI_File ini(write("Multi.ini", "[A]\nk = v ; lc\nx\n\n"));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.Section("A")->Attribute("k")->Value.toString(), "v\r\nx\r\n");
    EXPECT_EQ(ini.Section("A")->Attribute("k")->LineComment, "lc");
    // The comment goes behind the first line of the value, before its first CR LF. Put after the
    // last line it would be read as part of the value, because ";" on a continuation line starts
    // no comment.
    EXPECT_EQ(ini.toText(), QByteArray("[A]\nk = v ; lc\r\nx\r\n\n"));

    // Round trips change nothing more.
    for (int round = 0; round < 2; ++round) {
        ini.Save();
        INI_File again(ini.File);
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.Section("A")->Attribute("k")->Value.toString(), "v\r\nx\r\n");
        EXPECT_EQ(again.Section("A")->Attribute("k")->LineComment, "lc");
        EXPECT_EQ(again.toText(), ini.toText());
    }
}

TEST_F(IniFileTest, ANewSettingsFileIsItsOwnersOnlyAndAnOldOneKeepsItsMode)
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Besides the owner's rights Qt also reports those of the current user as separate flags. They
    // are masked out, since a file with mode 0600 would otherwise not compare equal to the two
    // owner flags.
    const auto mask = ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    INI_File fresh(path("Registry.ini"));
    fresh.Section("Kex")->Attribute("PW")->Value = QString("digest");
    fresh.Save();
    // The file did not exist before Save, so its mode comes from the writer: read and write for
    // the owner, nothing for group or others.
    EXPECT_EQ(QFile::permissions(fresh.File) & mask, ownerOnly);

    const auto shared = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    INI_File old(write("Plan.ini", PlanIniText));
    // Sets mode 0644 before the load. A Save that put a new file in place without taking over the
    // mode would show here as 0600.
    ASSERT_TRUE(QFile::setPermissions(old.File, shared));
    ASSERT_TRUE(old.Load());
    old.Save();
    EXPECT_EQ(QFile::permissions(old.File) & mask, shared);
}

TEST_F(IniFileTest, AFailedWriteIsRetriedThenToldWithItsCause)
{
    INI_File ini(write("Plan.ini", PlanIniText));
    ASSERT_TRUE(ini.Load());
    ini.Section("401zUvuv")->Attribute("MaxReturn")->Value = QString("15");
    // A folder where the temporary file would go cannot be written: simulate
    // by making the target a path whose folder vanished.
    INI_File broken(path("gone/Plan.ini"));
    // Gives the file with the missing folder the same content to write, while "Plan.ini" in the
    // root folder stays on disk for the check at the end.
    broken.Sections = ini.Sections;
    int pauses = 0;
    // Stands in for the wait between tries, so the test counts the five pauses and does not spend
    // 5 * 500 ms = 2.5 seconds on them.
    broken.Pause = [&pauses](int ms) {
        EXPECT_EQ(ms, 500);
        ++pauses;
    };
    broken.Save();
    EXPECT_EQ(pauses, 5);
    // A failed save is told to the user in a box and is not filed as an error report.
    EXPECT_TRUE(seams.reporter->reports.empty());
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].text,
        "The settings file \"Plan.ini\" could not be saved: the folder \"" + path("gone")
            + "\" does not exist. The file stays as it was.");
    // The changed MaxReturn of 15 lives in memory only, so the file in the root folder still has
    // its old bytes.
    EXPECT_EQ(read(ini.File), PlanIniText);
}

// The quit saves "Plan.ini" and "Registry.ini": a full data folder refuses
// both, and is told once, naming both, as a start tells it; a cause that
// refuses one alone is told for that one.
TEST_F(IniFileTest, TheQuitTellsACauseThatRefusesBothSettingsFilesOnce)
{
    // app() outlives a single test, so it is reset here and again at the end. Otherwise the next
    // test would find settings files that point into this test's folder.
    resetApp();
    // Replaces the wait between tries, so the refused saves below take no time.
    const auto quiet = [](int) {};
    app().PlanIni = std::make_shared<INI_File>(write("Plan.ini", PlanIniText));
    app().RegistryIni = std::make_shared<INI_File>(write("Registry.ini", "[Kex]\n"));
    ASSERT_TRUE(app().PlanIni->Load());
    ASSERT_TRUE(app().RegistryIni->Load());
    app().PlanIni->Pause = quiet;
    app().RegistryIni->Pause = quiet;
    // This key is not in the file yet, so finding it on disk later tells whether "Registry.ini"
    // was really written.
    app().RegistryIni->Section("Kex")->Attribute("THEME")->Value = QString("classic");
    {
        // The full disk lasts as long as this object. The inner block ends it before the files are
        // read back and saved a second time.
        const testing_support::FileCallsInPlace calls(
            testing_support::RefusingFileCalls::fullDiskAt(seams.folders->root()));
        app().SaveSettingsFiles();
    }
    // Gathers the texts of the boxes into one list, so that a second box makes the comparison fail
    // as well as a wrong text.
    QStringList shown;
    for (const auto& box : seams.presenter->shown)
        shown << box.text;
    EXPECT_EQ(shown,
        QStringList { "The settings files \"Plan.ini\" and \"Registry.ini\" could not be saved: the disk holding the "
                      "folder \""
            + QFileInfo(path("Plan.ini")).absolutePath() + "\" is full. The files stay as they were." });
    EXPECT_FALSE(read(path("Registry.ini")).contains("THEME"));

    // Another file where "Plan.ini" was: the cause is "Plan.ini"'s alone.
    seams.presenter->shown.clear();
    // The disk takes writes again, so "Registry.ini" is saved this time and the missing folder
    // concerns "Plan.ini" alone.
    app().PlanIni->File = path("gone/Plan.ini");
    app().SaveSettingsFiles();
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].text,
        "The settings file \"Plan.ini\" could not be saved: the folder \"" + path("gone")
            + "\" does not exist. The file stays as it was.");
    EXPECT_TRUE(read(path("Registry.ini")).contains("THEME"));
    resetApp();
}

TEST_F(IniFileTest, MissingFileIsReportedAndLoadFails)
{
    // Nothing was written under this name, so Load() has no file to open. It shows one box and
    // returns false.
    INI_File ini(path("Dodu.ini"));
    EXPECT_FALSE(ini.Load());
    ASSERT_EQ(seams.presenter->shown.size(), 1u);
    EXPECT_EQ(seams.presenter->shown[0].title, "Missing .ini File");
    // Only the start and the end of the text are compared, the contact details between them are
    // left open.
    EXPECT_TRUE(seams.presenter->shown[0].text.startsWith(
        "INI_FILE.Load: Error opening one of the .INI files.  Contact support for assistance.  Please contact "));
    EXPECT_TRUE(seams.presenter->shown[0].text.endsWith("\n\nfile = " + path("Dodu.ini")));
}

TEST_F(IniFileTest, ByteOrderMarkIsSkipped)
{
    // The three bytes EF BB BF are the UTF-8 byte order mark. If they were kept, the first line
    // would not start with "[" and would be taken for a header comment. A hex escape in C++ runs
    // on over hex digits, so the character right after "\xBF" must not be one; "[" ends it.
    INI_File ini(write("Bom.ini", "\xEF\xBB\xBF[401zUvuv]\nMaxReturn = 12\n"));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.SectionList(), QStringList { "401zUvuv" });
    EXPECT_TRUE(ini.Header.isEmpty());
}

TEST_F(IniFileTest, EmptyFileLoadsAndSavesEmpty)
{
    INI_File ini(write("Empty.ini", ""));
    ASSERT_TRUE(ini.Load());
    EXPECT_TRUE(ini.SectionList().isEmpty());
    EXPECT_TRUE(ini.Header.isEmpty());
    ini.Save();
    // With no header and no sections the writer adds nothing, not even a line end.
    EXPECT_EQ(read(ini.File), QByteArray());
}

TEST_F(IniFileTest, ReadingAMissingKeyAddsItForTheNextSave)
{
    INI_File ini(write("R.ini", "[Kex]\n"));
    ASSERT_TRUE(ini.Load());
    // The lookup itself adds THEME with an empty value, and HasSection() below only asks. That is
    // why the saved text has "THEME = " and "[New]" but no "[Other]".
    EXPECT_EQ(ini.Section("Kex")->Attribute("THEME")->Value.toString(), "");
    EXPECT_FALSE(ini.HasSection("Other"));
    ini.Section("New");
    ini.Save();
    EXPECT_EQ(read(ini.File), QByteArray("[Kex]\nTHEME = \n[New]\n"));
}

TEST_F(IniFileTest, SortingSections)
{
    INI_File ini(path("S.ini"));
    for (const char* name : { "beta", "Alpha", "gamma" })
        ini.Section(name);
    ini.SortSections(true);
    EXPECT_EQ(ini.SectionList(), (QStringList { "Alpha", "beta", "gamma" }));
    ini.SortSections(false);
    EXPECT_EQ(ini.SectionList(), (QStringList { "gamma", "beta", "Alpha" }));
    // Listed names move to the front in the order of the list and the rest follow as they stood,
    // here "gamma" before "Alpha" from the descending sort. "BETA" finds "beta" and gives it the
    // listed spelling, "missing" adds no section, and the second "beta" changes nothing.
    ini.SortSections(QStringList { "BETA", "missing", "beta" });
    EXPECT_EQ(ini.SectionList(), (QStringList { "BETA", "gamma", "Alpha" }));

    INI_File plan(path("Plan.ini"));
    plan.Section("401zUvuv");
    plan.Section("Printing");
    plan.SortSections(QStringList { "Printing", "Nope" });
    EXPECT_EQ(plan.SectionList(), (QStringList { "Printing", "401zUvuv" }));
    // An empty list of names is satisfied by any file, while one absent name is enough for false.
    EXPECT_TRUE(plan.HasSections({}));
    EXPECT_FALSE(plan.HasSections({ "Printing", "Nope" }));
}

TEST_F(IniFileTest, DuplicateSectionsAndKeysMerge)
{
    // The later "K = 2" replaces the value, but the key keeps its first spelling, its place and
    // the comment "first", as the later line brings no comment of its own.
    INI_File ini(write("D.ini", "[Main]\nk = 1 ; first\n[MAIN]\nK = 2\nj = 3\n"));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.SectionList(), (QStringList { "Main" }));
    auto k = ini.Section("main")->Attribute("k");
    EXPECT_EQ(k->Value.toString(), "2");
    EXPECT_EQ(k->LineComment, "first");
    EXPECT_EQ(ini.Section("main")->AttributeList(), (QStringList { "k", "j" }));
}

} // namespace

// A value holding NUL characters is written as it is and read back whole, and
// a second write of what was read gives the same bytes as the first.
TEST_F(IniFileTest, ValuesWithNulCharactersComeBackWholeAndWriteTheSameBytes)
{
    // A character of its own, because a C string ends at its first NUL and a literal holding one
    // would be cut there.
    const QChar nul(0);
    // NUL stands next to the characters the format gives a meaning, such as ";", "\" and "=", and
    // at either end of a value, where trimming could reach it.
    const QString values[] = {
        QString("a") + nul + "b",
        QString(nul),
        nul + QString("x"),
        QString("x") + nul,
        QString("a ") + nul + " ; b",
        QString("\\") + nul + ";",
        nul + QString("="),
        QString("[") + nul + "]",
    };
    int i = 0;
    for (const QString& v : values) {
        SCOPED_TRACE(v.toUtf8().toHex(' ').toStdString());
        INI_File ini(path(QStringLiteral("Nul%1.ini").arg(i++)));
        ini.Section("S")->Attribute("k")->Value = v;
        ini.Section("S")->Attribute("after")->Value = QString("next");
        ini.Save();
        const QByteArray first = read(ini.File);

        INI_File again(ini.File);
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.Section("S")->Attribute("k")->Value.toString(), v);
        // A value cut short or run on at the NUL could damage the line after it, so the next key
        // is checked too.
        EXPECT_EQ(again.Section("S")->Attribute("after")->Value.toString(), "next");
        again.Save();
        EXPECT_EQ(read(ini.File), first);
    }
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// A header line's name is what stands between the "[" and the first "]", a
// character outside the Basic Multilingual Plane included whole; a ";" after
// the "]" starts its comment. Each line read, written and read again gives the
// same section, and the second write the same bytes as the first.
TEST_F(IniFileTest, SectionHeadersReadTheNameUpToTheFirstClosingBracket)
{
    // Takes two UTF-16 units in a QString, so code that cuts a name by counting units can leave
    // half a character behind.
    const QString high = QString::fromUcs4(U"\U000B0820");
    // One header line as it stands in the file, with the name and the comment expected from it.
    struct Case
    {
        QString line;
        QString name;
        QString comment;
    };
    // "[a]]" shows that the first "]" ends the name, "[[a]" that a second "[" belongs to it, and
    // "[a;b] ; c" that a ";" between the brackets starts no comment. Text between "]" and ";" is
    // dropped, as the "x" in "[a]x ; note ; dropped".
    const Case cases[] = {
        { "[a]", "a", "" },
        { "[a]x", "a", "" },
        { "[a]x ; note ; dropped", "a", "note" },
        { "[ Spaced ]   ;  a comment", "Spaced", "a comment" },
        { "[a]]", "a", "" },
        { "[a;b] ; c", "a;b", "c" },
        { "[]", "", "" },
        { "[[a]", "[a", "" },
        { "[x" + high + "]", "x" + high, "" },
        { "[" + high + "]", high, "" },
        { "[x" + high + "] ; " + high, "x" + high, high },
        { "[x" + high + "]y", "x" + high, "" },
        { "[a]" + high, "a", "" },
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        INI_File ini(write(QStringLiteral("H%1.ini").arg(i++), (c.line + "\nk = v\n").toUtf8()));
        ASSERT_TRUE(ini.Load());
        // Has to stop the round on a mismatch: looking up a name that was read wrongly would add
        // an empty section under it.
        ASSERT_EQ(ini.SectionList(), QStringList { c.name });
        EXPECT_EQ(ini.Section(c.name)->LineComment, c.comment);
        EXPECT_EQ(ini.Section(c.name)->Attribute("k")->Value.toString(), "v");
        ini.Save();
        const QByteArray first = read(ini.File);
        EXPECT_TRUE(QString::fromUtf8(first).isValidUtf16());
        // None of the lines holds a "?", so one in the written file would mean that half a
        // character was replaced on the way to UTF-8.
        EXPECT_FALSE(first.contains('?'));

        INI_File again(ini.File);
        ASSERT_TRUE(again.Load());
        ASSERT_EQ(again.SectionList(), QStringList { c.name });
        EXPECT_EQ(again.Section(c.name)->LineComment, c.comment);
        EXPECT_EQ(again.Section(c.name)->Attribute("k")->Value.toString(), "v");
        again.Save();
        EXPECT_EQ(read(ini.File), first);
    }
    EXPECT_TRUE(seams.reporter->reports.empty());
}

// Two sections whose names differ only in a last character outside the Basic
// Multilingual Plane (the same first half of the pair) stay two sections
// through a write and a read: neither value is lost.
TEST_F(IniFileTest, SectionsEndingInDifferentSupplementaryCharactersNeverMerge)
{
    const QString one = "x" + QString::fromUcs4(U"\U000B0820");
    const QString two = "x" + QString::fromUcs4(U"\U000B0821");
    // In UTF-16 the names are "x", DA82, DC20 and "x", DA82, DC21. Cut by one unit they would be
    // the same, the sections would merge as duplicates do, and the value 1 would be replaced by 2.
    ASSERT_EQ(one.at(1), two.at(1));
    INI_File ini(write("Two.ini", ("[" + one + "]\nk = 1\n[" + two + "]\nk = 2\n").toUtf8()));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.SectionList(), (QStringList { one, two }));
    ini.Save();

    INI_File again(ini.File);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.SectionList(), (QStringList { one, two }));
    EXPECT_EQ(again.Section(one)->Attribute("k")->Value.toString(), "1");
    EXPECT_EQ(again.Section(two)->Attribute("k")->Value.toString(), "2");
}
