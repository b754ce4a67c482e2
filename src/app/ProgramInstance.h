#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One program per home. The program that starts first on a home holds a lock
// on the home's application-data folder for as long as it runs, and listens
// on a local socket open to its user alone, in the user's runtime folder,
// named after that data folder. A later start on the same home finds the lock
// held: it asks the running program to come to the front and to open the
// files it was given, and ends without writing anything.
//
// The kernel lets go of the lock when a program ends, killed or not. The
// socket a killed program leaves behind is removed by the next program that
// takes the lock: holding it, nothing else can be listening there.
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
    bool holds() const { return m_lock >= 0; }

    // A later start: asks the program holding the home to come to the front
    // and open `files` (made absolute here, against this program's folder),
    // waiting at most `waitMs` milliseconds for its answer.
    enum class HandOver
    {
        Taken, // the running program took the request
        Unreachable, // nothing listens, or it closed without an answer (it was ending)
        Silent, // it has the request but did not answer in time
    };
    HandOver handOver(const QStringList& files, int waitMs) const;

    // What the holding program does with a later start's request: the files
    // it names, absolute paths (none: only come to the front).
    std::function<void(const QStringList& files)> onRequest;

    // The user's runtime folder and a name made from the data folder; empty
    // when there is no runtime folder.
    QString socketPath() const { return m_socketPath; }

    // A request names files in at most this many bytes; a longer one, and
    // one not complete within the time, is dropped unread.
    static constexpr qint64 MaxRequestBytes = 64 * 1024;
    static constexpr int RequestTimeoutMs = 10000;

private:
    void listen();
    void takeConnections();
    void readRequest(QLocalSocket& socket);

    QString m_dataFolder;
    QString m_socketPath;
    int m_lock = -1;
    QLocalServer* m_server = nullptr;
};
