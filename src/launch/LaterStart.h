#pragma once

#include <cstddef>
#include <string>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <vector>

// A later start on a home where the program runs, without Qt: the program's
// launcher ("ambervale") runs this before anything else is loaded, so that a
// start that only hands its files over ends in the time the system takes to
// start a small program. Whatever it cannot settle at once (the home is free,
// the running program is out of reach, busy or on its way out), it leaves to
// the program ("ambervale-program"), which it starts in its own place; a
// connection whose request the running program has but has not taken goes
// with it, so that the request is never sent twice.
//
// The program holds a lock on the home's application-data folder and listens
// on a socket in it (app/ProgramInstance.h), or, where the folder's file
// system takes no socket file, on an abstract socket named after the folder
// (see addresses); a request is the length of what
// follows (4 bytes, big-endian), then each file's absolute path ended by a
// NUL; the answer is one byte: taken, or held (the program is on its way out
// and either takes it later or ends without it).
namespace launch {

inline constexpr char SocketName[] = ".ambervale-program";
// The program's file, beside the launcher's.
extern const char ProgramFile[];
// The launcher's file, which the program names to the desktop's session
// manager as the command that starts it again.
extern const char LauncherFile[];
inline constexpr std::size_t HeaderBytes = 4;
inline constexpr std::size_t MaxRequestBytes = 64 * 1024;
inline constexpr char TakenByte = '\x01';
inline constexpr char HeldByte = '\x02';
// How long a later start waits for the answer before it tells the user that
// the program is busy.
inline constexpr int BusyNoticeMs = 3000;
// The variable by which the launcher tells the program how far it got:
// "PID STATE FD", the launcher's own process (which the program goes on as),
// then "held" (the running program holds the request sent on the descriptor
// FD), "waiting" (it has not answered within BusyNoticeMs) or "busy" (it took
// no connection within BusyNoticeMs; FD is -1). The launcher removes any
// value it inherits, and the program takes only one naming its own process.
inline constexpr char ConnectionVariable[] = "AMBERVALE_HANDED_OVER";
// How many abstract names the program tries, one after the other, when
// another user's program has taken the first (see addresses).
inline constexpr int AbstractNames = 3;

// The option by which the command a session manager restarts the program
// with gives it the client id it had in the saved session (as
// "--sm-client-id ID" or "--sm-client-id=ID"). The launcher passes it on to
// the program with the rest of its command line.
inline constexpr char SessionClientIdOption[] = "--sm-client-id";
// The longest client id taken; managers give ids of a few dozen characters.
inline constexpr std::size_t MaxSessionClientIdBytes = 256;

// The program's arguments as the user gave them, less Qt's own options and
// their values (Qt takes them out when it makes the application object),
// and less the session's client id option and its value, which name no file.
std::vector<std::string> arguments(int argc, const char* const* argv);
// The client id the command line gives (SessionClientIdOption), the last one
// where it gives several. Empty when it gives none, and when the value is not
// an id a session manager gives (`refused` then true): empty, longer than
// MaxSessionClientIdBytes, or holding a space, a control character or a byte
// outside ASCII.
std::string sessionClientId(int argc, const char* const* argv, bool* refused = nullptr);
// The client files among the arguments: the ones that are not options; a
// local file URL (file:///…, file://localhost/…, percent-encoded) is the path
// it names.
std::vector<std::string> files(const std::vector<std::string>& arguments);
// Whether the command line ends in "Diagnostics", letter case ignored.
bool endsInDiagnostics(const std::vector<std::string>& arguments);
// The home's application-data folder, as the program names it: the XDG data
// folder's "Quorvex Technologies/Larkspur". Empty without a home.
std::string dataFolder();
// The path made absolute against the working folder.
std::string absolute(const std::string& path);

// Where the program may listen, in the order it tries them and later starts
// look: the socket file in the folder, reached through the folder's
// descriptor, which keeps the address short whatever the folder's path (the
// path itself where the system has no descriptor folder; left out when
// neither fits an address); then abstract names made of the folder's device
// and inode, which every start that opens the folder finds. An abstract
// socket has no file permissions: both ends check that the other runs for
// their user.
struct Address
{
    sockaddr_un un = {};
    socklen_t size = 0;
    bool abstract = false;
};
std::vector<Address> addresses(int folder, const std::string& folderPath);

// The program listening for the data folder, reached.
struct Reach
{
    enum State
    {
        Connected,
        NotListening, // nothing listens there (yet, or any more)
        OtherUser, // it runs for another user: nothing is sent to it
        Busy, // it listens but has taken no connection for a while: it cannot take one now
    };
    State state = NotListening;
    int connection = -1; // when connected; the caller closes it
    pid_t pid = 0; // the listening program, when known
    long long uid = -1;
};
Reach reach(int folder, const std::string& folderPath);

// A request naming the files (absolute paths); those beyond MaxRequestBytes are left out.
std::string request(const std::vector<std::string>& files);
bool sendAll(int connection, const std::string& bytes);

enum class Answer
{
    Taken,
    Held,
    Closed, // closed without an answer, or answered what this start does not know
    Nothing, // no answer within the time
};
// The running program's next answer; -1: no time limit.
Answer listenFor(int connection, int timeoutMs);

// What a later start tells the user once the running program has kept its
// request (of `files`) waiting for BusyNoticeMs.
std::string busyNotice(const std::vector<std::string>& files);
// What a later start that has no display says once the running program holds
// its request (of `files`) on its way out: should that program quit, this
// start cannot run as the program in its place.
std::string quittingNotice(const std::vector<std::string>& files);
// Whether a window can be seen: a display to show it on, and a platform that
// shows windows (not one that draws them for nobody, as tests run). Without
// one, the launcher tells the user of a busy program itself and waits, and
// the program is not loaded for it.
bool windowsCanBeShown();

// What the launcher handed on to the program in ConnectionVariable, taken
// out of the environment: nothing unless the value names this process.
struct HandedOver
{
    enum class State
    {
        None,
        Held,
        Waiting,
        Busy,
    };
    State state = State::None;
    int connection = -1; // Held and Waiting; not yet checked
};
HandedOver takeHandedOver();

// The folder this program's file is in, as the system tells it (never the
// name it was started by, nor the working folder); empty when it cannot tell.
std::string ownFolder();

// The launcher: hands the files over when the program runs on the home and
// takes them at once, giving the exit code 0; otherwise starts the program,
// which sits beside the launcher, in this process's place and does not
// return (127 when it cannot).
int run(int argc, char** argv);

} // namespace launch
