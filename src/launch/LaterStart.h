#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

struct sockaddr_un;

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
// on a socket in it (app/ProgramInstance.h); a request is the length of what
// follows (4 bytes, big-endian), then each file's absolute path ended by a
// NUL; the answer is one byte: taken, or held (the program is on its way out
// and either takes it later or ends without it).
namespace launch {

inline constexpr char SocketName[] = ".ambervale-program";
inline constexpr std::size_t HeaderBytes = 4;
inline constexpr std::size_t MaxRequestBytes = 64 * 1024;
inline constexpr char TakenByte = '\x01';
inline constexpr char HeldByte = '\x02';
// How long a later start waits for the answer before it tells the user that
// the program is busy.
inline constexpr int BusyNoticeMs = 3000;
// The variable by which the launcher hands the program a connection whose
// request is delivered but not taken: the descriptor, a blank, and 1 when the
// running program holds the request, 0 when it has not answered.
inline constexpr char ConnectionVariable[] = "AMBERVALE_HANDED_OVER";

// The program's arguments as the user gave them, less Qt's own options and
// their values (Qt takes them out when it makes the application object).
std::vector<std::string> arguments(int argc, const char* const* argv);
// The client files among the arguments: the ones that are not options.
std::vector<std::string> files(const std::vector<std::string>& arguments);
// Whether the command line ends in "Diagnostics", letter case ignored.
bool endsInDiagnostics(const std::vector<std::string>& arguments);
// The home's application-data folder, as the program names it: the XDG data
// folder's "Quorvex Technologies/Larkspur". Empty without a home.
std::string dataFolder();
// The path made absolute against the working folder.
std::string absolute(const std::string& path);

// The socket's address: through the folder's descriptor, which keeps it
// short whatever the folder's path; the path itself where the system has no
// descriptor folder. False when neither fits an address.
bool socketAddress(int folder, const std::string& folderPath, sockaddr_un& address);

// The program listening in the data folder, reached.
struct Reach
{
    enum State
    {
        Connected,
        NotListening, // nothing listens there (yet, or any more)
        OtherUser, // it runs for another user: nothing is sent to it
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

// The launcher: hands the files over when the program runs on the home and
// takes them at once, giving the exit code 0; otherwise starts the program,
// which sits beside the launcher, in this process's place and does not
// return (127 when it cannot).
int run(int argc, char** argv);

} // namespace launch
