#pragma once

#include <QString>

namespace testing_support {

// The home, XDG folders and temporary folder of a test program, inside a
// folder of its own made for the run: no test reads or writes the home of
// whoever runs the tests (the program sweeps its Downloads and Desktop at
// start, keeps its settings in the home's configuration folder, ...). Made
// first thing in main, before anything asks where those folders are, and
// removed when main ends. A test program started by a test inherits its
// parent's folder and leaves it to the parent, but only while the parent
// runs and with its folders pointed into it (see whyNotLive); any other
// inherited value is refused with a message, and the program makes its own.
//
// The folder ("ambervale-test-<program>-XXXXXX" in TMPDIR where it is set,
// else in memory where the system has room, else in /tmp) holds a lock for as long as its program runs, so one left by a
// program that was killed, or ended by a sanitizer, is told apart and
// removed by the next test program that starts.
class OwnTestFolder
{
public:
    OwnTestFolder();
    ~OwnTestFolder();
    OwnTestFolder(const OwnTestFolder&) = delete;
    OwnTestFolder& operator=(const OwnTestFolder&) = delete;

    // The folder this program's home and temporary folder are in.
    static QString path();
    // The environment variable that names it to a program started by a test.
    static constexpr const char* Variable = "AMB_TEST_FOLDER";
    // Removes the folders in base that programs killed while running left.
    static void removeAbandoned(const QString& base);
    // Why folder is not the live folder of a running test program with this
    // program's home, XDG folders and temporary folder inside it; empty
    // when it is.
    static QString whyNotLive(const QString& folder);

private:
    QString m_path; // empty: the folder is a parent's
    int m_lock = -1;
};

} // namespace testing_support
