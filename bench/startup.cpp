// Start-up: from process start to the first paint of the income graph, the
// program started offscreen on a provisioned home (its settings files and
// defaults file made by an earlier start) with the defaults plan; beside it
// the floor, a program that shows one bare main window. The two start in
// turn, so that a slower spell of the machine weighs on both alike; the
// counters are both medians and their ratio, both median processor times
// (user and system), and both peak memories (the resident size at the first
// paint) and theirs. Beside them, for the reading of the gap, the bare
// window drawing one line of text: what any window with text pays for its
// font set-up, which the bare window never makes.
//
// The program says when its income graph is painted through its projection
// trace ("Painted igraph"); the bare window says it of its first paint. The
// process is ended at that moment, so its peak memory is that of its start.
// At that moment the libraries only the PDF text layer needs (qpdf and the
// TLS libraries it brings) are counted in the process's map: the text layer
// loads them on the first PDF written, not at start.
//
// With AMB_STARTUP_PLATFORM naming a platform (xcb), the programs start
// there instead of offscreen: on the X display DISPLAY names, say, where the
// program's check of the display asks the display itself.
//
// With AMB_STARTUP_OTHER_PROGRAM naming another build of the program (an
// earlier commit's, say), a second benchmark starts the two in turn on the
// same home and gives both medians and their ratios.
//
// Beside them, a later start on a home where the program runs: from its
// start until it has handed its client file over and ended; with
// AMB_HANDOVER_OTHER_PROGRAM naming another build that hands files over,
// that build's later starts in turn, each on a home of its own.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int StartBoundMs = 30000;

struct Start
{
    bool ok = false;
    double ms = 0.0;
    double cpuMs = 0.0; // user and system time: less swayed by other load than the wall time
    double peakMb = 0.0;
    int pdfLibraries = 0; // of PdfLibraries, mapped at the mark
    std::string why;
};

// What only the PDF text layer's module brings into the process.
const char* const PdfLibraries[] = { "libqpdf.so", "libgnutls.so", "libp11-kit.so" };

// How many of PdfLibraries the running process has mapped.
int pdfLibrariesMapped(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<bool> seen(std::size(PdfLibraries));
    for (std::string line; std::getline(maps, line);) {
        for (std::size_t i = 0; i < std::size(PdfLibraries); ++i)
            seen[i] = seen[i] || line.find(PdfLibraries[i]) != std::string::npos;
    }
    return static_cast<int>(std::count(seen.begin(), seen.end(), true));
}

// The environment of both programs: the inherited one with a home, data,
// settings and cache folders of their own, offscreen (or on the platform
// AMB_STARTUP_PLATFORM names), the program's trace on.
class Environment
{
public:
    explicit Environment(const QString& home)
    {
        const auto inside = [&home](const char* name) { return QDir(home).filePath(QLatin1String(name)); };
        QDir().mkpath(inside("run"));
        QFile::setPermissions(inside("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const std::vector<std::pair<std::string, QString>> own = {
            { "HOME", home },
            { "XDG_DATA_HOME", inside(".local/share") },
            { "XDG_CONFIG_HOME", inside(".config") },
            { "XDG_CACHE_HOME", inside(".cache") },
            { "XDG_RUNTIME_DIR", inside("run") },
            { "AMBERVALE_MASTER_FOLDER", inside("master") },
            { "QT_QPA_PLATFORM", qEnvironmentVariable("AMB_STARTUP_PLATFORM", QStringLiteral("offscreen")) },
            { "QT_LOGGING_RULES", QStringLiteral("ambervale.projection.trace.debug=true") },
        };
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            const bool replaced = std::any_of(own.begin(), own.end(), [&](const auto& o) { return o.first == name; });
            if (!replaced && name != "QT_MESSAGE_PATTERN")
                m_entries.push_back(entry);
        }
        for (const auto& [name, value] : own)
            m_entries.push_back(name + '=' + QFile::encodeName(value).toStdString());
        for (std::string& entry : m_entries)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }
    char** get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

// Starts the program and waits for the line holding `mark` on its standard
// error; then ends it and takes its peak resident size.
Start startOnce(const char* program, const char* mark, Environment& environment, const char* argument = nullptr)
{
    Start result;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.why = "no pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    char* arguments[] = { const_cast<char*>(program), const_cast<char*>(argument), nullptr };
    const Clock::time_point begin = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, arguments, environment.get());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        result.why = std::string("could not start ") + program;
        return result;
    }
    std::string output;
    bool found = false;
    while (!found) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
        pollfd p { pipeEnds[0], POLLIN, 0 };
        if (waited >= StartBoundMs || poll(&p, 1, static_cast<int>(StartBoundMs - waited)) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
        found = output.find(mark) != std::string::npos;
    }
    const Clock::time_point end = Clock::now();
    if (found)
        result.pdfLibraries = pdfLibrariesMapped(pid);
    kill(pid, SIGKILL);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    result.ok = found;
    result.ms = std::chrono::duration<double, std::milli>(end - begin).count();
    result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const auto msOf = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
    result.cpuMs = msOf(usage.ru_utime) + msOf(usage.ru_stime);
    if (!found)
        result.why = std::string(program) + " never said \"" + mark + "\": " + output.substr(0, 2000);
    return result;
}

const char* const Program = AMB_PROGRAM;
const char* const BareWindow = AMB_BARE_WINDOW;
const char* const ProgramMark = "Painted igraph";
const char* const BareMark = "Painted bare window";

// A home on which the program has started once: its settings files copied
// from master copies that name a theme (so that the first-run theme choice
// does not wait for an answer) and its defaults file made.
class ProvisionedHome
{
public:
    ProvisionedHome()
    {
        const QDir master(QDir(m_home.path()).filePath(QStringLiteral("master")));
        QDir().mkpath(master.path());
        for (const char* name : { "Dodu.ini", "Plan.ini", "Registry.ini" }) {
            QFile source(QStringLiteral(AMB_SOURCE_DIR "/resources/master/") + QLatin1String(name));
            if (!source.open(QIODevice::ReadOnly))
                return;
            QString text = QString::fromUtf8(source.readAll());
            text.replace(QRegularExpression(QStringLiteral("^THEME *=.*$"), QRegularExpression::MultilineOption),
                QStringLiteral("THEME = classic"));
            QFile target(master.filePath(QLatin1String(name)));
            if (!target.open(QIODevice::WriteOnly) || target.write(text.toUtf8()) < 0)
                return;
        }
        m_environment = std::make_unique<Environment>(m_home.path());
        const Start first = startOnce(Program, ProgramMark, *m_environment);
        m_why = first.why;
        QDirIterator defaults(m_home.path(),
            { QStringLiteral("defaults.kx8") },
            QDir::Files | QDir::Hidden,
            QDirIterator::Subdirectories);
        m_ready = first.ok && defaults.hasNext();
        if (first.ok && !m_ready)
            m_why = "the first start made no defaults.kx8";
    }
    bool ready() const { return m_ready; }
    const std::string& why() const { return m_why; }
    Environment& environment() { return *m_environment; }
    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    std::unique_ptr<Environment> m_environment;
    bool m_ready = false;
    std::string m_why = "the master settings files could not be copied";
};

bool gFailed = false;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void fail(benchmark::State& state, const std::string& why)
{
    gFailed = true;
    state.SkipWithError(why.c_str());
}

// The starts of one program, one for each iteration.
struct Starts
{
    std::vector<double> ms, cpuMs, peakMb, pdfLibraries;
};

double ratio(const std::vector<double>& values, const std::vector<double>& others)
{
    return median(others) > 0 ? median(values) / median(others) : 0.0;
}

// A program to start and the line that marks its first paint.
struct Launch
{
    const char* program;
    const char* mark;
    const char* argument = nullptr;
};

// Starts each program in turn on one provisioned home, once an iteration, so
// that a slower spell of the machine weighs on all alike; the iteration time
// is the first one's. False, the benchmark failed, when one did not start.
bool startInTurn(benchmark::State& state, const std::vector<Launch>& launches, std::vector<Starts>& starts)
{
    ProvisionedHome home;
    if (!home.ready()) {
        fail(state, home.why());
        return false;
    }
    starts.assign(launches.size(), Starts());
    for (auto _ : state) {
        for (std::size_t i = 0; i < launches.size(); ++i) {
            const Launch& launch = launches[i];
            const Start start = startOnce(launch.program, launch.mark, home.environment(), launch.argument);
            if (!start.ok) {
                fail(state, start.why);
                return false;
            }
            if (i == 0)
                state.SetIterationTime(start.ms / 1000.0);
            starts[i].ms.push_back(start.ms);
            starts[i].cpuMs.push_back(start.cpuMs);
            starts[i].peakMb.push_back(start.peakMb);
            starts[i].pdfLibraries.push_back(start.pdfLibraries);
        }
    }
    return true;
}

// The program's starts beside another's: the medians of each and their ratios.
void compare(benchmark::State& state, const Starts& ours, const Starts& theirs, const std::string& name)
{
    state.counters["program_ms"] = median(ours.ms);
    state.counters[name + "_ms"] = median(theirs.ms);
    state.counters["ratio"] = ratio(ours.ms, theirs.ms);
    state.counters["program_cpu_ms"] = median(ours.cpuMs);
    state.counters[name + "_cpu_ms"] = median(theirs.cpuMs);
    state.counters["cpu_ratio"] = ratio(ours.cpuMs, theirs.cpuMs);
    state.counters["program_MB"] = median(ours.peakMb);
    state.counters[name + "_MB"] = median(theirs.peakMb);
    state.counters["memory_ratio"] = ratio(ours.peakMb, theirs.peakMb);
}

// The program, the bare window and the window with text in turn.
void startToFirstGraphOverBareWindow(benchmark::State& state)
{
    std::vector<Starts> starts;
    if (!startInTurn(
            state, { { Program, ProgramMark }, { BareWindow, BareMark }, { BareWindow, BareMark, "--text" } }, starts))
        return;
    const Starts& ours = starts[0];
    const Starts& floor = starts[1];
    const Starts& withText = starts[2];
    compare(state, ours, floor, "bare");
    state.counters["text_window_ms"] = median(withText.ms);
    state.counters["text_window_MB"] = median(withText.peakMb);
    state.counters["pdf_libraries_at_paint"] = *std::max_element(ours.pdfLibraries.begin(), ours.pdfLibraries.end());
}
BENCHMARK(startToFirstGraphOverBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);

// This program and another build of it in turn, on the same home.
void startToFirstGraphAgainstOtherBuild(benchmark::State& state, const char* other)
{
    std::vector<Starts> starts;
    if (!startInTurn(state, { { Program, ProgramMark }, { other, ProgramMark } }, starts))
        return;
    const Starts& ours = starts[0];
    const Starts& theirs = starts[1];
    compare(state, ours, theirs, "other");
    state.counters["program_pdf_libraries"] = median(ours.pdfLibraries);
    state.counters["other_pdf_libraries"] = median(theirs.pdfLibraries);
}

// The program running on a provisioned home, from its first paint until
// this ends; a later start on the home hands its files to it.
class RunningProgram
{
public:
    RunningProgram(const char* program, Environment& environment)
    {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        char* arguments[] = { const_cast<char*>(program), nullptr };
        const int spawned = posix_spawn(&m_pid, program, &actions, nullptr, arguments, environment.get());
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        m_output = pipeEnds[0];
        if (spawned != 0) {
            m_pid = 0;
            return;
        }
        std::string output;
        while (output.find(ProgramMark) == std::string::npos) {
            pollfd p { m_output, POLLIN, 0 };
            char buffer[4096];
            if (poll(&p, 1, StartBoundMs) <= 0)
                return;
            const ssize_t n = read(m_output, buffer, sizeof buffer);
            if (n <= 0)
                return;
            output.append(buffer, static_cast<std::size_t>(n));
        }
        m_painted = true;
        // Its trace goes on as it opens what it is handed: read and dropped,
        // so that it never waits for room to write.
        m_drain = std::thread([fd = m_output] {
            char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0) { }
        });
    }
    ~RunningProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_drain.joinable())
            m_drain.join();
        if (m_output >= 0)
            close(m_output);
    }
    bool painted() const { return m_painted; }

private:
    pid_t m_pid = 0;
    int m_output = -1;
    bool m_painted = false;
    std::thread m_drain;
};

// A later start on a home where the program runs, asked to open a client
// file: from its start until it has ended.
Start handOverOnce(const char* program, Environment& environment, const std::string& file)
{
    Start result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* arguments[] = { const_cast<char*>(program), const_cast<char*>(file.c_str()), nullptr };
    const Clock::time_point begin = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, arguments, environment.get());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.why = std::string("could not start ") + program;
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!result.ok)
        result.why = std::string(program) + ": the later start did not end with 0";
    return result;
}

// Later starts handing a client file to the program running on the home:
// this build's, and with AMB_HANDOVER_OTHER_PROGRAM another build's (on a
// home of its own, beside its own running program), in turn.
void handOverToRunningProgram(benchmark::State& state, std::vector<const char*> programs)
{
    std::vector<std::unique_ptr<ProvisionedHome>> homes;
    std::vector<std::unique_ptr<RunningProgram>> running;
    std::vector<std::string> files;
    for (const char* program : programs) {
        homes.push_back(std::make_unique<ProvisionedHome>());
        if (!homes.back()->ready())
            return fail(state, homes.back()->why());
        running.push_back(std::make_unique<RunningProgram>(program, homes.back()->environment()));
        if (!running.back()->painted())
            return fail(state, std::string(program) + " did not start");
        QDirIterator defaults(homes.back()->path(),
            { QStringLiteral("defaults.kx8") },
            QDir::Files | QDir::Hidden,
            QDirIterator::Subdirectories);
        const QString client = QDir(homes.back()->path()).filePath(QStringLiteral("Client.kx8"));
        if (!defaults.hasNext() || !QFile::copy(defaults.next(), client))
            return fail(state, "no client file to hand over");
        files.push_back(QFile::encodeName(client).toStdString());
    }
    std::vector<Starts> starts(programs.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const Start start = handOverOnce(programs[i], homes[i]->environment(), files[i]);
            if (!start.ok)
                return fail(state, start.why);
            if (i == 0)
                state.SetIterationTime(start.ms / 1000.0);
            starts[i].ms.push_back(start.ms);
        }
    }
    state.counters["handover_ms"] = median(starts[0].ms);
    if (programs.size() > 1) {
        state.counters["other_handover_ms"] = median(starts[1].ms);
        state.counters["ratio"] = ratio(starts[0].ms, starts[1].ms);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<const char*> handingOver = { Program };
    if (const char* other = std::getenv("AMB_HANDOVER_OTHER_PROGRAM"); other && *other)
        handingOver.push_back(other);
    benchmark::RegisterBenchmark("handOverToRunningProgram", handOverToRunningProgram, handingOver)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(25);
    if (const char* other = std::getenv("AMB_STARTUP_OTHER_PROGRAM"); other && *other) {
        benchmark::RegisterBenchmark("startToFirstGraphAgainstOtherBuild", startToFirstGraphAgainstOtherBuild, other)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(11);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gFailed ? 1 : 0;
}
