// Opening and saving a client file without the window: connect and load the
// plan, then save the records, write the file checked and keep the file it
// replaces as the backup; beside it the floor, SQLite's own online backup of
// the file into memory and of the working copy into a new file, in the same
// folder; and the two in turn, with the ratio of their times. The open and
// save runs for a client file of the user's of each mode a user has (0600,
// 0644, and 0664 in a group folder), which itself becomes the backup, for
// one with a second name, which is copied into it, and for one on another
// disk than the data folder (a memory disk where the data folder is on the
// main disk, or the other way; none where the machine has no second disk),
// copied too, each with no backups of the file present and with 5,000 of
// earlier saves, and for the 0600 file beside 10,000 other files; the
// backup each save makes is taken away again outside the timing, so that
// every save meets the same folders and the figures are those of a steady
// state.
#include "bench_main.h"
#include "calc/plan/AppDatabase.h"
#include "calc/plan/PlanLoader.h"
#include "calc/plan/PlanSave.h"
#include "calc/plan/RecordFactories.h"
#include "data/AppFolders.h"
#include "data/FileStorage.h"
#include "data/qvGlobals.h"
#include "data/storm/DBConnection.h"
#include "data/storm/DBObject.h"
#include "platform/Seams.h"
#include "support/SharedGroup.h" // tests/support

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

namespace qv = qvGlobalFunctions;

class BenchFolders : public platform::Folders
{
public:
    QString appDataRoot() const override { return m_dir.filePath(QStringLiteral("data")); }
    QString documents() const override { return m_dir.filePath(QStringLiteral("documents")); }
    QString masterFolder() const override { return m_dir.filePath(QStringLiteral("master")); }
    QString temporary() const override { return m_dir.filePath(QStringLiteral("tmp")); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The window as the plan loading and the save see it: the field values by name.
class HeadlessWindow : public calc::plan::PlanWindow,
                       public calc::plan::PlanSaveWindow,
                       public calc::plan::RecordChooser
{
public:
    void setFieldValue(const QString& c, const QString& text) override { m_values[c] = text; }
    QString fieldUserEnteredValue(const QString& c) const override { return m_values.value(c, QStringLiteral("0")); }
    void setFieldDollars(const QString&, bool) override { }
    void setFieldEnabled(const QString&, bool) override { }
    bool fieldEnabled(const QString&) const override { return true; }
    void setMenuChecked(const QString&, bool) override { }
    void setZoomActive(const QString&, bool) override { }
    void setReadoutText(const QString&, const QString&) override { }
    void setContentsChanged(bool changed) override { m_changed = changed; }
    void setGraphTracking(const calc::plan::GraphTracking&) override { }
    void invalidateGraphs() override { }
    bool onceOnLoad() const override { return true; }
    void setOnceOnLoad(bool) override { }
    void showPage(int) override { }
    void HideSpouseItems() override { }
    void LoadPersonData(int) override { }
    void showNotes(const std::vector<std::shared_ptr<UserNote>>&) override { }
    void calc_taxRates() override { }
    void calc_taxRatesRet() override { }
    void performAssetCalcs() override { }
    void LoadInfusions() override { }
    void LoadExpenses() override { }
    void SavePlanData() override { calc::plan::SavePlanData(*this); }
    void EnableSpouseItems() override { }
    void SetAlreadyRetiredItems() override { }
    void UnsetAlreadyRetiredItems() override { }
    void setTabCaption(int, const QString&) override { }
    void setPlanTitle(const QString&) override { }

    QString userEnteredValue(const QString& field) const override { return fieldUserEnteredValue(field); }
    bool ContentsChanged() const override { return m_changed; }
    FileStorage::Backup BackupFile(const QString& savedFile) override
    {
        const FileStorage::Backup backup {
            QDir(qv::GetAppDataLocalFolder()).absoluteFilePath(QStringLiteral("Backups")),
            savedFile,
            platform::clock().now()
        };
        // Each save's backup is taken away before the next, so that it has
        // its time-stamped name.
        lastBackup
            = QDir(backup.folder)
                  .absoluteFilePath(FileStorage::backupName(FileStorage::backupBaseName(savedFile), backup.when));
        return backup;
    }
    // Takes away the backup the last save made.
    void removeLastBackup()
    {
        if (!lastBackup.isEmpty())
            QFile::remove(lastBackup);
        lastBackup.clear();
    }
    bool HandleSaveAs() override { return false; }

    Storm::DBObjectPtr ChooseValidRecord(Storm::RecordList& records, std::int64_t, const QString&) override
    {
        return records.empty() ? nullptr : records.front();
    }

    QString lastBackup;

private:
    QHash<QString, QString> m_values;
    bool m_changed = false;
};

struct Setup
{
    std::shared_ptr<BenchFolders> folders = std::make_shared<BenchFolders>();
    QString file;
    // The same plan in a group's folder, and in a folder of its own where
    // it has a second name.
    QString groupFile;
    QString linkedFile;
    // The same plan on another disk than the data folder; empty where the
    // machine has none.
    std::unique_ptr<QTemporaryDir> otherDisk;
    QString otherDiskFile;

    Setup()
    {
        platform::setFolders(folders);
        QDir().mkpath(qv::GetAppDataFolder());
        QFile registry(QDir(qv::GetAppDataFolder()).absoluteFilePath(QStringLiteral("Registry.ini")));
        if (registry.open(QIODevice::WriteOnly))
            registry.write("[Kex]\n");
        registry.close();
        file = folders->path(QStringLiteral("Lee.kx8"));
        // A client file with 200 investment rows and 100 expenses.
        AppDb::ConnectToDatabaseFile(file);
        AppDb::AddDBObjectsToFactory();
        qv::resetGlobals();
        AppDb::NewPlan();
        AppDb::NewSetting();
        AppDb::NewClient();
        AppDb::NewSocSec(0);
        AppDb::NewPension(0);
        AppDb::NewSpouse();
        AppDb::NewSocSec(1);
        AppDb::NewPension(1);
        for (int i = 0; i < 200; ++i)
            AppDb::NewInvestment(i % 2);
        for (int i = 0; i < 100; ++i)
            AppDb::NewExpense();
        Storm::DBConnection::Default->WriteDBtoFile(file);
        Storm::DBConnection::Default.reset();
        Storm::DBObject::Factory.reset();
        Storm::DBObject::ClearCache();
        qv::resetGlobals();
        // The same file in a folder a group shares: new files there take the
        // folder's group.
        const QString group = folders->path(QStringLiteral("group"));
        QDir().mkpath(group);
        ::chown(QFile::encodeName(group).constData(), uid_t(-1), testing_support::sharedGroup());
        ::chmod(QFile::encodeName(group).constData(), 02775);
        groupFile = QDir(group).absoluteFilePath(QStringLiteral("Lee.kx8"));
        QFile::copy(file, groupFile);
        ::chown(QFile::encodeName(groupFile).constData(), uid_t(-1), testing_support::sharedGroup());
        QDir().mkpath(folders->path(QStringLiteral("linked")));
        linkedFile = folders->path(QStringLiteral("linked/Lee.kx8"));
        QFile::copy(file, linkedFile);
        otherDisk = folderOnAnotherDisk(qv::GetAppDataFolder());
        if (otherDisk) {
            otherDiskFile = otherDisk->filePath(QStringLiteral("Lee.kx8"));
            QFile::copy(file, otherDiskFile);
        }
    }
    // A folder of its own on another disk than the folder's, of the places
    // a user's files may lie; none where all are on the folder's disk.
    static std::unique_ptr<QTemporaryDir> folderOnAnotherDisk(const QString& folder)
    {
        struct stat there
        {
        };
        if (::stat(QFile::encodeName(folder).constData(), &there) != 0)
            return nullptr;
        for (const QString& place : { QStringLiteral("/dev/shm"),
                 QDir::tempPath(),
                 QStringLiteral("/var/tmp"),
                 QStringLiteral("/tmp"),
                 QDir::homePath() }) {
            struct stat st
            {
            };
            if (::stat(QFile::encodeName(place).constData(), &st) != 0 || st.st_dev == there.st_dev)
                continue;
            auto made = std::make_unique<QTemporaryDir>(QDir(place).filePath(QStringLiteral("bench-files-XXXXXX")));
            if (made->isValid())
                return made;
        }
        return nullptr;
    }
    ~Setup()
    {
        Storm::DBConnection::Default.reset();
        Storm::DBObject::Factory.reset();
        Storm::DBObject::ClearCache();
        qv::resetGlobals();
        platform::setFolders(nullptr);
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

// The client file a run opens and saves: a file of the user's of each mode
// a user has, which itself becomes the backup as the save replaces it; and
// one with a second name, and one on another disk than the backups, which
// are copied into their backups.
enum class ClientFile
{
    Own0600,
    Own0644,
    Group0664,
    SecondName0600,
    OtherDisk0600,
};

// Gives the file of that kind what it has before each save: a second name,
// where it has one (the save before left that name with the earlier file).
bool readyToSave(ClientFile kind, const QString& file)
{
    if (kind != ClientFile::SecondName0600)
        return true;
    const QByteArray second = QFile::encodeName(QFileInfo(file).absoluteDir().absoluteFilePath("Lee-copy.kx8"));
    ::unlink(second.constData());
    return ::link(QFile::encodeName(file).constData(), second.constData()) == 0;
}

// The client file of that kind, given its mode; empty where it cannot be.
QString clientFile(ClientFile kind)
{
    const Setup& s = setup();
    const QString path = kind == ClientFile::Group0664 ? s.groupFile
        : kind == ClientFile::SecondName0600           ? s.linkedFile
        : kind == ClientFile::OtherDisk0600            ? s.otherDiskFile
                                                       : s.file;
    if (path.isEmpty())
        return path;
    const mode_t mode = kind == ClientFile::Own0644 ? 0644 : kind == ClientFile::Group0664 ? 0664 : 0600;
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0 && readyToSave(kind, path) ? path : QString();
}

// The backups folder holding that many backups of the file, of earlier
// saves one second apart, and nothing else. Their content does not count:
// only their names are met.
bool keepBackups(int count)
{
    QDir folder(QDir(qv::GetAppDataLocalFolder()).absoluteFilePath(QStringLiteral("Backups")));
    if (!folder.removeRecursively() || !QDir().mkpath(folder.path()))
        return false;
    const QDateTime first(QDate(2020, 1, 1), QTime(0, 0));
    const QString base = FileStorage::backupBaseName(setup().file);
    for (int i = 0; i < count; ++i) {
        QFile backup(folder.absoluteFilePath(FileStorage::backupName(base, first.addSecs(i))));
        if (!backup.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// The client file's folder holding that many other files beside it and what
// the setup made there. Their content does not count: only their names are met.
bool keepOtherFiles(const QString& file, int count)
{
    QDir folder(QFileInfo(file).absolutePath());
    const QString others = QStringLiteral("Other %1.kx8");
    for (int i = 0; QFile::exists(folder.absoluteFilePath(others.arg(i))); ++i)
        QFile::remove(folder.absoluteFilePath(others.arg(i)));
    for (int i = 0; i < count; ++i) {
        QFile other(folder.absoluteFilePath(others.arg(i)));
        if (!other.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// The folders as the arguments ask: the backups of the file, then the other
// files beside it.
bool keepFolders(const benchmark::State& state, const QString& file)
{
    return !file.isEmpty() && keepBackups(static_cast<int>(state.range(0)))
        && keepOtherFiles(file, static_cast<int>(state.range(1)));
}

// One open (connect, load the plan) and one save; false when the save failed.
bool openAndSaveOnce(const QString& file, HeadlessWindow& window)
{
    AppDb::ConnectToDatabaseFile(file);
    AppDb::AddDBObjectsToFactory();
    qv::QVRec = std::make_shared<mainRec>();
    qv::ClientFile = file;
    calc::plan::PlanLoader(window, window).LoadPlans();
    return calc::plan::SavePlanData(window);
}

bool loadedWhole()
{
    return qv::gInvestments.size() == 200 && qv::gExpenses.size() == 100;
}

// The arguments: the backups of the file present, the other files beside it.
void openAndSave(benchmark::State& state, ClientFile kind)
{
    const QString file = clientFile(kind);
    HeadlessWindow window;
    if (kind == ClientFile::OtherDisk0600 && file.isEmpty())
        state.SkipWithError("skipped: this machine has no second disk");
    else if (!keepFolders(state, file))
        state.SkipWithError("the client file, the backups or the other files could not be made");
    for (auto _ : state) {
        if (!openAndSaveOnce(file, window))
            state.SkipWithError("the save failed");
        state.PauseTiming();
        window.removeLastBackup();
        if (!readyToSave(kind, file))
            state.SkipWithError("the file could not be given its second name");
        state.ResumeTiming();
    }
    if (!loadedWhole())
        state.SkipWithError("the plan did not load whole");
}
BENCHMARK_CAPTURE(openAndSave, own0600, ClientFile::Own0600)
    ->Unit(benchmark::kMillisecond)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 })
    ->Args({ 0, 10000 });
BENCHMARK_CAPTURE(openAndSave, own0644, ClientFile::Own0644)
    ->Unit(benchmark::kMillisecond)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 });
BENCHMARK_CAPTURE(openAndSave, group0664, ClientFile::Group0664)
    ->Unit(benchmark::kMillisecond)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 });
BENCHMARK_CAPTURE(openAndSave, secondName0600, ClientFile::SecondName0600)
    ->Unit(benchmark::kMillisecond)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 });
BENCHMARK_CAPTURE(openAndSave, otherDisk0600, ClientFile::OtherDisk0600)
    ->Unit(benchmark::kMillisecond)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 });

int copyInto(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    return rc;
}

// The working copy into a new file of that name, by SQLite's own online backup.
bool copiedIntoNewFile(sqlite3* memory, const QByteArray& target)
{
    sqlite3* copy = nullptr;
    QFile::remove(QString::fromLocal8Bit(target));
    sqlite3_open(target.constData(), &copy);
    const bool copied = copyInto(memory, copy) == SQLITE_DONE;
    sqlite3_close(copy);
    return copied;
}

// SQLite's own: the file into memory, then the working copy into a new file;
// and, for a save whose backup must be a copy (`backup` not empty), the same
// bytes into a new file there too, as that save writes them.
bool floorOnce(const QString& file, const QByteArray& target, const QByteArray& backup = QByteArray())
{
    sqlite3* source = nullptr;
    sqlite3* memory = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(":memory:", &memory);
    copyInto(source, memory);
    sqlite3_close(source);
    const bool copied = copiedIntoNewFile(memory, target) && (backup.isEmpty() || copiedIntoNewFile(memory, backup));
    sqlite3_close(memory);
    return copied;
}

// Whether the save of that kind copies the file it replaces into its backup:
// its floor then writes that copy too.
bool copiesItsBackup(ClientFile kind)
{
    return kind == ClientFile::SecondName0600 || kind == ClientFile::OtherDisk0600;
}

// Where the floor of a save that copies its backup writes that copy: in the backups folder.
QByteArray floorBackupTarget()
{
    return QFile::encodeName(QDir(qv::GetBackupsFolderPath()).absoluteFilePath(QStringLiteral("floor-backup")));
}

// The floor's new file, beside the client file.
QByteArray floorTarget(const QString& file)
{
    return QFile::encodeName(QFileInfo(file).absoluteDir().absoluteFilePath(QStringLiteral("floor.kx8")));
}

void sqliteBackupFloor(benchmark::State& state)
{
    const QString file = clientFile(ClientFile::Own0600);
    const QByteArray target = floorTarget(file);
    for (auto _ : state) {
        if (!floorOnce(file, target))
            state.SkipWithError("the floor's copy failed");
    }
}
BENCHMARK(sqliteBackupFloor)->Unit(benchmark::kMillisecond);

// The two in turn, so that a slower spell of the machine weighs on both
// alike: "ratio" is the open and save's time over the floor's, the floor
// of a save that copies its backup writing that copy too (and
// "ratioToOneFile" the time over the floor of one file, for it); the
// arguments are the backups of the file present and the other files beside
// it. It runs for some seconds, as a short run's ratio swings with the
// machine's load.
void openAndSaveOverFloor(benchmark::State& state, ClientFile kind)
{
    using Clock = std::chrono::steady_clock;
    const QString file = clientFile(kind);
    HeadlessWindow window;
    if (kind == ClientFile::OtherDisk0600 && file.isEmpty())
        state.SkipWithError("skipped: this machine has no second disk");
    else if (!keepFolders(state, file))
        state.SkipWithError("the client file, the backups or the other files could not be made");
    const QByteArray target = floorTarget(file);
    const bool copies = copiesItsBackup(kind);
    Clock::duration ours {};
    Clock::duration theirs {};
    Clock::duration oneFile {};
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool saved = openAndSaveOnce(file, window);
        const auto between = Clock::now();
        bool copied = floorOnce(file, target, copies ? floorBackupTarget() : QByteArray());
        const auto floored = Clock::now();
        if (copies)
            copied = floorOnce(file, target) && copied;
        ours += between - start;
        theirs += floored - between;
        oneFile += copies ? Clock::now() - floored : floored - between;
        window.removeLastBackup();
        if (!saved || !copied || !readyToSave(kind, file))
            state.SkipWithError("a save, the floor's copy or the second name failed");
    }
    if (!loadedWhole())
        state.SkipWithError("the plan did not load whole");
    const auto ms = [&state](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["openAndSave_ms"] = ms(ours);
    state.counters["floor_ms"] = ms(theirs);
    state.counters["ratio"]
        = theirs.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(theirs.count()) : 0.0;
    if (copies)
        state.counters["ratioToOneFile"]
            = oneFile.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(oneFile.count()) : 0.0;
}
BENCHMARK_CAPTURE(openAndSaveOverFloor, own0600, ClientFile::Own0600)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 })
    ->Args({ 0, 10000 });
BENCHMARK_CAPTURE(openAndSaveOverFloor, own0644, ClientFile::Own0644)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 });
BENCHMARK_CAPTURE(openAndSaveOverFloor, group0664, ClientFile::Group0664)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 });
BENCHMARK_CAPTURE(openAndSaveOverFloor, secondName0600, ClientFile::SecondName0600)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 });
BENCHMARK_CAPTURE(openAndSaveOverFloor, otherDisk0600, ClientFile::OtherDisk0600)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->Args({ 0, 0 })
    ->Args({ 5000, 0 });

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
