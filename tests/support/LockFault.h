#pragma once

namespace testing_support {

// While one lives, flock() in this test program answers as it does on a file
// system that keeps locks otherwise than a local disk. The program's own
// calls and Qt's go through it; the rest of the time it is the system's.
class LockFault
{
public:
    enum Kind
    {
        // No lock is ever granted (ENOLCK), as on an NFS home without a lock manager.
        NoLocks,
        // Locks are record locks underneath, as NFS emulates flock(): an
        // exclusive lock on a file opened only for reading is refused (EBADF).
        RecordLocks,
    };
    explicit LockFault(Kind kind);
    ~LockFault();
    LockFault(const LockFault&) = delete;
    LockFault& operator=(const LockFault&) = delete;

    // The calls refused while this one lived.
    int refused() const;
};

} // namespace testing_support
