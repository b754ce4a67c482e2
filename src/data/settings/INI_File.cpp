#include "data/settings/INI_File.h"

#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "platform/Seams.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <optional>
#include <utility>

const QString INI_File::SupportEmail = QStringLiteral("support@quorvex.com");

namespace {

const int SaveAttempts = 5;
const int SavePauseMs = 500;

// The line without its two-character prefix, trimmed.
QString tailOf(const QString& line)
{
    return line.size() > 2 ? line.mid(2).trimmed() : QString();
}

// Splits at LF, CR or CR LF; a final line end adds no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// The first ";" that is not written as "\;", or -1.
qsizetype commentStart(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(';') && (i == 0 || text.at(i - 1) != QLatin1Char('\\')))
            return i;
    }
    return -1;
}

QString unescapeValue(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1String("\\;"), QLatin1String(";"));
}

bool betweenQuotes(const QString& text)
{
    return text.size() >= 2 && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"');
}

// The reader trims a key line, so a value with a blank (any white space) at
// either end is written between double quotes. So is a value that stands
// between quotes already, so that it never loses its own.
bool needsQuotes(const QString& line)
{
    return !line.isEmpty() && (line.front().isSpace() || line.back().isSpace() || betweenQuotes(line));
}

// A key line's value without the quotes the writer put around it. Quotes are
// taken off only where the writer would have put them: any other quoted
// value, as an earlier version or a hand edit left it, reads as it stands.
QString unquoteValue(const QString& text)
{
    if (betweenQuotes(text)) {
        QString inner = text.mid(1, text.size() - 2);
        if (needsQuotes(inner))
            return inner;
    }
    return text;
}

// A value of several lines may go on as continuation lines, which the
// reader joins with CR LF, only where each later line reads back as it
// stands: the value's lines end in CR LF, and none of them has a blank at
// either end or would be taken for a key, a section or a key's comment. The
// first line must read back as a plain key line would.
const QString LineEndsMarker = QStringLiteral("{escaped}");

bool holdsLineEnd(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool readsAsContinuation(const QString& line)
{
    return !holdsLineEnd(line) && line == line.trimmed() && !line.contains(QLatin1Char('='))
        && !(line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']')))
        && !line.startsWith(QLatin1String(": "));
}

bool fitsContinuationLines(const QStringList& lines)
{
    return !holdsLineEnd(lines.front()) && !lines.front().startsWith(LineEndsMarker)
        && std::all_of(lines.begin() + 1, lines.end(), readsAsContinuation);
}

// Any other value with a line end, and a value of one line that begins with
// the marker (so that it never reads back as something else), is written on
// its key line alone: the marker, then the value with each "\", CR and LF
// written as "\\", "\r" and "\n".
QString escapeLineEnds(const QString& value)
{
    QString out = LineEndsMarker;
    out.reserve(out.size() + value.size() + value.size() / 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

// The value that a key line written by escapeLineEnds stands for. Only a
// text that the writer could have written is read so: any other text that
// begins with the marker, as an earlier version or a hand edit left it, reads
// as it stands.
std::optional<QString> unescapeLineEnds(const QString& text)
{
    if (!text.startsWith(LineEndsMarker))
        return std::nullopt;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = LineEndsMarker.size(); i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text.at(i).unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        default:
            return std::nullopt;
        }
    }
    if (!holdsLineEnd(out) && !out.startsWith(LineEndsMarker))
        return std::nullopt;
    return out;
}

// A value as its key line holds it and the continuation lines that follow
// (from its first CR LF on, or nothing). The key line is written so that the
// reader gives it back whole: quoted where blanks at either end would be
// trimmed, and each ";" written as "\;" so that it is not taken for a comment.
std::pair<QString, QString> storedValue(const QString& value)
{
    const QStringList lines = value.split(QLatin1String("\r\n"));
    QString keyLine = lines.front();
    QString continuation;
    if (lines.size() > 1 && fitsContinuationLines(lines))
        continuation = value.mid(keyLine.size());
    else if (holdsLineEnd(value) || value.startsWith(LineEndsMarker))
        keyLine = escapeLineEnds(value);
    else
        keyLine = value;
    if (needsQuotes(keyLine))
        keyLine = QLatin1Char('"') + keyLine + QLatin1Char('"');
    return { keyLine.replace(QLatin1String(";"), QLatin1String("\\;")), continuation };
}

// The value of a key line's text: the reverse of the key line storedValue gives.
QString readValue(const QString& text)
{
    const QString line = unquoteValue(unescapeValue(text.trimmed()));
    return unescapeLineEnds(line).value_or(line);
}

void appendCommentLines(QByteArray& out, const QStringList& entries, const char* prefix)
{
    for (const QString& entry : entries) {
        if (!entry.isEmpty())
            out += prefix + entry.toUtf8();
        out += '\n';
    }
}

} // namespace

INI_File::INI_File(QString file)
    : File(std::move(file))
    , Pause([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
{
}

bool INI_File::HasSection(const QString& name) const
{
    return Sections.hasKey(name);
}

bool INI_File::HasSections(const QStringList& names) const
{
    return std::all_of(names.begin(), names.end(), [this](const QString& n) { return Sections.hasKey(n); });
}

void INI_File::RemoveSection(const QString& name)
{
    Sections.remove(name);
}

INI_SectionPtr INI_File::Section(const QString& name)
{
    if (INI_SectionPtr* found = Sections.find(name))
        return *found;
    auto section = std::make_shared<INI_Section>();
    Sections.insert(name, section);
    return section;
}

QStringList INI_File::KeyNames(const std::vector<QString>& keys)
{
    QStringList out;
    for (const QString& key : keys)
        out.append(key);
    return out;
}

QStringList INI_File::SectionList() const
{
    return KeyNames(Sections.keys());
}

void INI_File::SortSections(bool ascending)
{
    QStringList names = SectionList();
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (!ascending)
        std::reverse(names.begin(), names.end());
    CIDictionary<INI_SectionPtr> sorted;
    for (const QString& name : std::as_const(names))
        sorted.insert(name, Sections.value(name));
    Sections = std::move(sorted);
}

void INI_File::SortSections(const QStringList& order)
{
    CIDictionary<INI_SectionPtr> sorted;
    for (const QString& name : order) {
        if (Sections.hasKey(name) && !sorted.hasKey(name))
            sorted.insert(name, Sections.value(name));
    }
    for (const auto& entry : Sections) {
        if (!sorted.hasKey(entry.first))
            sorted.insert(entry.first, entry.second);
    }
    Sections = std::move(sorted);
}

bool INI_File::Load()
{
    if (!QFileInfo(File).isFile()) {
        platform::presenter().newMsgBox(QStringLiteral("Missing .ini File"),
            QStringLiteral("INI_FILE.Load: Error opening one of the .INI files.  Contact support for assistance.  "
                           "Please contact ")
                + SupportEmail + QStringLiteral("\n\nfile = ") + QFileInfo(File).absoluteFilePath());
        return false;
    }
    if (!qvGlobalFunctions::CheckCanReadAndWriteFile(File))
        return false;
    try {
        QFile file(File);
        if (!file.open(QIODevice::ReadOnly))
            throw withFileDetails(IOException(QStringLiteral("Unable to open the settings file.")), file.error());
        const QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw withFileDetails(IOException(QStringLiteral("Unable to read the settings file.")), file.error());
        Sections.clear();
        QString text = QString::fromUtf8(content);
        // A byte-order mark left by another editor is not part of the first line.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        parseText(text);
        return true;
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        platform::errorReporter().reportException(e, false);
        return false;
    }
}

void INI_File::parseText(const QString& text)
{
    INI_SectionPtr section;
    INI_PropertyPtr key;
    // The value of the current key while its continuation lines are added,
    // stored once the key ends: added to the stored value line by line, a
    // file of many such lines would take time growing with their square.
    std::optional<QString> continued;
    const auto endKey = [&] {
        if (continued)
            key->Value = *std::exchange(continued, std::nullopt);
    };
    for (const QString& raw : splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            endKey();
            key.reset();
            readSectionHeader(line, section);
        } else if (!section) {
            Header.append(tailOf(line));
        } else if (key && !line.contains(QLatin1Char('=')) && line.startsWith(QLatin1String(": "))) {
            key->PostComments.append(tailOf(line));
        } else if (key && !line.contains(QLatin1Char('='))) {
            if (!continued)
                continued = key->Value.toString();
            *continued += QStringLiteral("\r\n") + line;
        } else if (!line.contains(QLatin1Char('='))) {
            section->PostComments.append(tailOf(line));
        } else {
            endKey();
            readKeyLine(line, section, key);
        }
    }
    endKey();
}

void INI_File::readSectionHeader(const QString& line, INI_SectionPtr& current)
{
    // The name is what stands between the "[" and the first "]": a
    // character outside the Basic Multilingual Plane at its end is never cut
    // in half, and text after the "]" is never part of it. After the "]", a
    // ";" starts the header's comment, which runs to the next ";".
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    current = Section(line.mid(1, close - 1).trimmed());
    const QString after = line.mid(close + 1);
    const qsizetype semi = after.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        current->LineComment = after.mid(semi + 1).section(QLatin1Char(';'), 0, 0).trimmed();
}

void INI_File::readKeyLine(const QString& line, const INI_SectionPtr& section, INI_PropertyPtr& current)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    current = section->Attribute(line.left(eq).trimmed());
    const QString rest = line.mid(eq + 1);
    const qsizetype semi = commentStart(rest);
    if (semi < 0) {
        current->Value = readValue(rest);
        return;
    }
    current->Value = readValue(rest.left(semi));
    current->LineComment = rest.mid(semi + 1).section(QLatin1Char(';'), 0, 0).trimmed();
}

QByteArray INI_File::toText() const
{
    QByteArray out;
    appendCommentLines(out, Header, "; ");
    for (const auto& [name, section] : Sections) {
        out += '[' + name.trimmed().toUtf8() + ']';
        if (!section->LineComment.isEmpty())
            out += " ; " + section->LineComment.toUtf8();
        out += '\n';
        appendCommentLines(out, section->PostComments, "; ");
        for (const auto& [key, property] : section->Properties) {
            // The line comment stands on the key line, before any continuation
            // line, so that it is read back as a comment and not as value text.
            const auto [keyLine, continuation] = storedValue(property->Value.toString());
            out += key.trimmed().toUtf8() + " = " + keyLine.toUtf8();
            if (!property->LineComment.isEmpty())
                out += " ; " + property->LineComment.toUtf8();
            out += continuation.toUtf8() + '\n';
            appendCommentLines(out, property->PostComments, ": ");
        }
    }
    return out;
}

std::shared_ptr<RuntimeException> INI_File::doSave()
{
    // Settings files hold the password digest and the adviser's details: one
    // the program creates is its owner's only (an existing one keeps its mode).
    QString why;
    if (const int refused = FileStorage::writeWhole(File, toText(), &why, platform::NewFileAccess::OwnerOnly))
        return std::make_shared<IOException>(
            withFileDetails(IOException(QStringLiteral("Unable to write the settings file. ")
                                + FileStorage::asSentence(why) + QLatin1Char(' ')),
                refused));
    return nullptr;
}

std::shared_ptr<RuntimeException> INI_File::saveWithRetries()
{
    std::shared_ptr<RuntimeException> failure;
    for (int attempt = 0; attempt < SaveAttempts; ++attempt) {
        failure = doSave();
        if (!failure)
            return nullptr;
        if (Pause)
            Pause(SavePauseMs);
    }
    return failure;
}

void INI_File::Save()
{
    SaveAll({ this });
}

void INI_File::SaveAll(const std::vector<INI_File*>& files)
{
    // Every failure of doSave is the file system's refusal (a full disk, a
    // read-only folder, no permission): told as it is, never as a fault,
    // once for all the files it refused.
    std::vector<std::pair<QString, QStringList>> causes;
    for (INI_File* file : files) {
        const auto failure = file->saveWithRetries();
        if (!failure)
            continue;
        const QString why = FileStorage::whyNotWritten(static_cast<int>(failure->errorNumber()), file->File);
        const auto told
            = std::find_if(causes.begin(), causes.end(), [&](const auto& cause) { return cause.first == why; });
        const QString name = QStringLiteral("\"%1\"").arg(QFileInfo(file->File).fileName());
        if (told == causes.end())
            causes.push_back({ why, { name } });
        else
            told->second << name;
    }
    for (auto& [why, names] : causes) {
        if (names.size() == 1) {
            platform::presenter().alert(
                QStringLiteral("The settings file %1 could not be saved: %2. The file stays as it was.")
                    .arg(names[0], why));
            continue;
        }
        const QString last = names.takeLast();
        platform::presenter().alert(
            QStringLiteral("The settings files %1 and %2 could not be saved: %3. The files stay as they were.")
                .arg(names.join(QStringLiteral(", ")), last, why));
    }
}

IOException INI_File::withFileDetails(const RuntimeException& error, int errorCode) const
{
    IOException detailed(error.message() + QStringLiteral("ErrNum=") + QString::number(errorCode) + QLatin1Char(',')
            + QFileInfo(File).absoluteFilePath(),
        errorCode);
    return detailed;
}
