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
// Where the folder's file system takes no socket file, the program listens
// on an abstract socket named after the folder instead (launch::addresses),
// and the peers' users are checked on both ends as ever.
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
    // request whose program ends is taken up by the later start itself: it
    // starts as the program once the home is free, or hands the request to
    // the program that has taken the home meanwhile.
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
        HomeFree, // the home is this start's now (claimed): it runs as the program; or free, when it was not to take it
        OtherUser, // the program holding the home runs for another user
        NotListening, // what holds the home does not listen for later starts
        StillClosing, // the program that had the request ended its answer but not its run
    };
    struct Outcome
    {
        HandOver handOver = HandOver::Taken;
        Holder holder;
    };
    // The launcher's part of this start (launch::takeHandedOver), checked: a
    // connection to a program of this user whose answer is still to come
    // (held, or not given within BusyNoticeMs), or a program that took no
    // connection within BusyNoticeMs.
    struct Passed
    {
        int connection = -1;
        bool held = false;
        bool busy = false;
    };
    static Passed takePassedConnection();
    // Asks the program holding the home to come to the front and open
    // `files` (made absolute here, against this program's folder), going on
    // from where the launcher left off (`passed`). Goes on until a program
    // has the request: the one holding the home takes it (it may hold it
    // while it is on its way out, or leave it unanswered while it is busy:
    // after BusyNoticeMs, waitLonger is called), or this start takes the
    // home itself. When the program that had the request ends without it,
    // the request goes to whatever holds the home next, this start included.
    // Without `takeHome`, a home found free is left as it is: nothing is
    // held, and nothing written to the data folder.
    Outcome handOver(const QStringList& files, const Passed& passed, bool takeHome = true);
    Outcome handOver(const QStringList& files);
    // The long wait, once the program has been busy for BusyNoticeMs: returns
    // once `connection` can be read (or has closed), or (no connection) once
    // `ready` says the program takes connections again; `ready` is asked
    // about every RetryPauseMs. Unset, or returning at once: the wait is
    // handOver's, without showing anything.
    std::function<void(int connection, const std::function<bool()>& ready)> waitLonger;
    // A request names files in at most this many bytes; a longer one, and
    // one not complete within the time, is dropped unread.
    static constexpr qint64 MaxRequestBytes = launch::MaxRequestBytes;
    static constexpr int RequestTimeoutMs = 10000;
    // A program that holds the home listens at once; after this long without
    // a listener, what holds the home is not such a program.
    static constexpr int ListenGraceMs = 1000;
    static constexpr int BusyNoticeMs = launch::BusyNoticeMs;
    // How long a later start waits for a listener once the program that had
    // its request has closed the connection without taking it.
    static constexpr int ClosingWaitMs = 30000;
    // A later start tries the home again this often while it cannot reach it.
    static constexpr int RetryPauseMs = 20;
    // How long the program waits for a descriptor when it has none left to
    // take a connection with.
    static constexpr int DescriptorWaitMs = 250;
    // Later starts whose requests are being read at once; more are turned away.
    static constexpr int MaxConnections = 16;

    // The user's name for a user id; the number when the system has no name.
    static QString userName(qint64 uid);

private:
    struct Connection;

    bool openFolder();
    bool homeIsFree();
    void listen();
    void takeConnections();
    void readRequest(Connection& connection);
    void answer(Connection& connection, char reply);
    void drop(Connection& connection);
    void waitForDescriptor();
    Holder lockHolder() const;

    QString m_dataFolder;
    int m_folder = -1;
    bool m_lock = false;
    int m_listener = -1;
    bool m_listensOnFile = false;
    QSocketNotifier* m_listening = nullptr;
    bool m_waitingForDescriptor = false;
    std::vector<std::unique_ptr<Connection>> m_connections;
};
