#pragma once

#include "data/settings/INI_Section.h"
#include "platform/CIDictionary.h"
#include "platform/Exceptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One settings file held in memory: the comment lines before the first
// section, then the sections in file order, each with its keys, values and
// comment lines, so that a file read and written again keeps its comments and
// its order. Load reads the file once; callers change sections and keys in
// memory; Save rewrites the whole file.
//
// Text format (UTF-8, one item a line):
//   "; comment"              a comment line (its first two characters are dropped)
//   "[Name] ; comment"       a section header with an optional comment (the
//                            name runs from the "[" to the first "]")
//   "key = value ; comment"  a key line with an optional comment
//   ": comment"              a comment line of the key above
// A line without "=" right after a key line continues that key's value (the
// lines are joined with CR LF), a blank line included.
//
// The writer writes a value so that nothing in it can start another key,
// another section or a comment, and so that it reads back exactly:
// - a value of several lines goes on as continuation lines only where its
//   lines end in CR LF and each later line reads back as it stands (no blank
//   at either end, no "=", not a section header, not a ": " comment), as a
//   blank line after a key does;
// - any other value with a line end (CR, LF or both), or one that begins
//   with the marker "{escaped}", is written on its key line as "{escaped}"
//   followed by the value with each "\", CR and LF written as "\\", "\r"
//   and "\n";
// - a key line's value with a blank (any white space) at either end, or one
//   that stands between double quotes itself, is written between double
//   quotes;
// - each ";" of a key line's value is written as "\;", so values such as JSON
//   with user-typed text are not cut at a comment.
// The reader undoes each only where the writer would have done it, so files
// written without them read as they always did: a plain value loses the
// blanks around it, a quoted value that the writer would not have quoted
// keeps its quotes, and a value that only looks escaped reads as it stands.
class INI_File
{
public:
    explicit INI_File(QString file);

    QString File;
    QStringList Header;
    CIDictionary<INI_SectionPtr> Sections;

    // Writes the whole file once, through a temporary file renamed into place,
    // so a failed write leaves the previous file whole. Gives the failure
    // instead of raising it; nullptr on success.
    std::shared_ptr<RuntimeException> doSave();
    bool HasSection(const QString& name) const;
    bool HasSections(const QStringList& names) const;
    // Reads the file into the object; false (after telling the user) when the
    // file is missing, cannot be read and written, or cannot be read.
    bool Load();
    void RemoveSection(const QString& name);
    // doSave up to five times, pausing 500 ms after each failure; the last
    // failure is told with its cause in a plain box (the file system refused
    // the file). Raises nothing but EndException.
    void Save();
    // Save for each of the files, with one box for each cause that refused
    // any: the files it refused named together.
    static void SaveAll(const std::vector<INI_File*>& files);
    // doSave up to five times, pausing after each failure: the last failure,
    // or nullptr once one succeeded.
    std::shared_ptr<RuntimeException> saveWithRetries();
    // The named section, added empty at the end when missing.
    INI_SectionPtr Section(const QString& name);
    QStringList SectionList() const;
    void SortSections(bool ascending);
    void SortSections(const QStringList& order);

    // The text that doSave writes.
    QByteArray toText() const;
    // Reads settings text into the object, as Load does with the file's content.
    void parseText(const QString& text);

    // The pause between two write attempts; tests replace it.
    std::function<void(int milliseconds)> Pause;

    // The maker's support address named in the missing-file message.
    static const QString SupportEmail;

private:
    static QStringList KeyNames(const std::vector<QString>& keys);
    void readSectionHeader(const QString& line, INI_SectionPtr& current);
    void readKeyLine(const QString& line, const INI_SectionPtr& section, INI_PropertyPtr& current);
    IOException withFileDetails(const RuntimeException& error, int errorCode) const;
};

using INI_FilePtr = std::shared_ptr<INI_File>;
