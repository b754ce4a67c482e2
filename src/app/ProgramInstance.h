#pragma once

#include "launch/LaterStart.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;

// One program per home. The program that starts first on a home holds a lock
// on the home's application-data folder for as long as it runs, and listens
// on a local socket inside that folder, open to its user alone. A later start
// on the same home finds the lock held: it asks the running program to come
// to the front and to open the files it was given, and ends without writing
// anything. Every start on the home meets the running one there, whatever its
// environment says of a runtime folder; the socket is reached through the
// folder's descriptor, so the length of the folder's path does not matter.
//
// The kernel lets go of the lock when a program ends, killed or not. The
// socket a killed program leaves behind is removed by the next program that
// takes the lock: holding it, nothing else can be listening there.
//
// Nothing here needs the application object: a later start hands its files
// over and ends before one is made. Only the listening program's answering
// (serve) needs the event loop. The launcher tries a later start's part
// first, without Qt (launch/LaterStart.h), and leaves to the program what it
// cannot settle at once.
class ProgramInstance : public QObject
{
    Q_OBJECT

public:
    // `dataFolder`: the application-data folder the lock and the socket are
    // keyed to.
    explicit ProgramInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~ProgramInstance() override;
    ProgramInstance(const ProgramInstance&) = delete;
    ProgramInstance& operator=(const ProgramInstance&) = delete;

    // Takes the home for this run and listens for later starts; false when
    // another program holds it. A folder that cannot be locked (missing, or
    // on a file system without locks) is not checked: the run goes on as a
    // program of its own.
    bool claim();
    // Whether this run holds the home's lock.
    bool holds() const { return m_lock; }

    // --- The program that holds the home ---------------------------------------------------

    // Starts answering later starts from the event loop; requests that came
    // before are answered now.
    void serve();
    // What the program does with a later start's request: the files it names,
    // absolute paths (none: only come to the front). True when it takes them;
    // false when it cannot now (it is on its way out): the request is then
    // held, the later start told so, and offered again by takeHeld. A held
    // request whose program ends is taken up by the later start itself, which
    // waits for the home and starts as the program.
    std::function<bool(const QStringList& files)> onRequest;
    // Offers the held requests to onRequest again (the program is no longer
    // on its way out).
    void takeHeld();
    // How many requests are held now.
    int heldRequests() const;

    // --- A later start ---------------------------------------------------------------------

    // Who holds the home, as far as the system tells: the process, its user
    // and its program's name (0, -1 and empty when unknown).
    struct Holder
    {
        pid_t pid = 0;
        qint64 uid = -1;
        QString program;
    };
    enum class HandOver
    {
        Taken, // the running program took the request
        HomeFree, // the home is this start's now (claimed): it runs as the program
        OtherUser, // the program holding the home runs for another user
        NotListening, // what holds the home does not listen for later starts
        StillClosing, // the program holding it ended its answer but not its run
    };
    struct Outcome
    {
        HandOver handOver = HandOver::Taken;
        Holder holder;
    };
    // Asks the program holding the home to come to the front and open
    // `files` (made absolute here, against this program's folder). Waits as
    // long as the running program has the request and answers nothing, or
    // holds it: after BusyNoticeMs without an answer, waitLonger is called,
    // and the wait goes on until the answer comes or the program ends.
    Outcome handOver(const QStringList& files);
    // Goes on waiting for the answer to a request the launcher sent on
    // `connection` (taken over here): the running program holds it (`held`),
    // or has not answered it for BusyNoticeMs.
    Outcome continueHandOver(int connection, bool held);
    // The long wait for an answer: returns once `connection` can be read (or
    // has closed). Unset: waits without showing anything.
    std::function<void(int connection)> waitLonger;

    // The connection the launcher handed this start, taken out of the
    // environment (launch::ConnectionVariable); -1 when there is none, or
    // what is named is not a socket to a program of this user.
    struct Passed
    {
        int connection = -1;
        bool held = false;
    };
    static Passed takePassedConnection();

    // A request names files in at most this many bytes; a longer one, and
    // one not complete within the time, is dropped unread.
    static constexpr qint64 MaxRequestBytes = launch::MaxRequestBytes;
    static constexpr int RequestTimeoutMs = 10000;
    // A program that holds the home listens at once; after this long without
    // a listener, what holds the home is not such a program.
    static constexpr int ListenGraceMs = 1000;
    static constexpr int BusyNoticeMs = launch::BusyNoticeMs;
    // How long a later start waits for the home once the program that had
    // its request has closed the connection without taking it.
    static constexpr int ClosingWaitMs = 30000;
    // Later starts whose requests are being read at once; more are turned away.
    static constexpr int MaxConnections = 16;

    // The user's name for a user id; the number when the system has no name.
    static QString userName(qint64 uid);

private:
    struct Connection;

    bool openFolder();
    void listen();
    void takeConnections();
    void readRequest(Connection& connection);
    void answer(Connection& connection, char reply);
    void drop(Connection& connection);
    Outcome awaitAnswer(int connection, launch::Answer answer, const Holder& holder);
    Holder lockHolder() const;

    QString m_dataFolder;
    int m_folder = -1;
    bool m_lock = false;
    int m_listener = -1;
    QSocketNotifier* m_listening = nullptr;
    std::vector<std::unique_ptr<Connection>> m_connections;
};
