// The installer's start-up time and peak memory against a bare Qt Widgets
// program (BareWindow), both run on a virtual X server this benchmark starts
// itself.
//
// Start-up: from starting the program to its first window being mapped on
// the X server, seen the same way for both programs: an X client of the
// benchmark's own stamps every map and unmap the server reports (xdotool,
// which drives the windows, is too slow a clock). The installer asks for the
// distribution before the wizard appears; the time the dialog waits for its
// Ok is left out, so the installer's figure is the time to the dialog's map
// plus the time from the dialog's unmap after Ok to the wizard's map. The
// goal is a start-up within 1.5 times the bare program's.
//
// Peak memory: the benchmark drives the installer through every wizard page
// (Debian, the Custom setup type) to a whole install of the sample suite;
// the installer's peak resident size (VmHWM when the final report appears)
// beside the bare program's (its peak over its whole life). Its peak when
// the first page appeared, and the peak of the installer with the processes
// it waited for (the install child, the shell and the package manager), are
// reported too. The goal is a peak within 1.2 times the bare program's.
//
// Needs root, Xvfb, xdotool and dpkg, and a quiet dpkg database: it purges
// the tavik-sample-* packages before and after the install. It follows the
// wizard through the setup log /tmp/tavik/Setup.log, so no other installer
// may run meanwhile. Build without
// sanitizers and with -DCMAKE_BUILD_TYPE=Release for real figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr char kSetupLog[] = "/tmp/tavik/Setup.log";
constexpr char kDistroDialog[] = "^Distribution Selection$";
// The wizard's caption ends so; the registered sign before it is left out.
constexpr char kWizardCaption[] = "Application Installer$";
// The distribution dialog's combo box and Ok button, inside the dialog.
constexpr int kDistroComboX = 175;
constexpr int kDistroComboY = 115;
constexpr int kDistroOkX = 177;
constexpr int kDistroOkY = 222;
// The rightmost button of the wizard (Next, Accept or Install): its middle,
// from the frame's right and bottom edges.
constexpr int kWizardButtonFromRight = 85 - 37;
constexpr int kWizardButtonFromBottom = 22;
constexpr milliseconds kPoll(5);

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

double MiB(long lKiB)
{
    return static_cast<double>(lKiB) / 1024.0;
}

// Starts a program with its input from /dev/null and its output into
// strOutput (or /dev/null); fdThree, when given, becomes its descriptor 3.
// The process id, or -1.
pid_t Spawn(const std::vector<std::string>& astrArgs, const std::string& strOutput = "/dev/null", int fdThree = -1)
{
    std::vector<char*> argv;
    for (const std::string& strArg : astrArgs)
        argv.push_back(const_cast<char*>(strArg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, strOutput.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (fdThree >= 0)
        posix_spawn_file_actions_adddup2(&actions, fdThree, 3);
    pid_t nPid = -1;
    if (posix_spawnp(&nPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        nPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return nPid;
}

// Runs a program to its end and returns its standard output; bOk tells
// whether it ended with status 0.
std::string Capture(const std::vector<std::string>& astrArgs, bool* pbOk = nullptr)
{
    if (pbOk)
        *pbOk = false;
    int afd[2];
    if (pipe2(afd, O_CLOEXEC) != 0)
        return {};
    std::vector<char*> argv;
    for (const std::string& strArg : astrArgs)
        argv.push_back(const_cast<char*>(strArg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, afd[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t nPid = -1;
    const bool bStarted = posix_spawnp(&nPid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(afd[1]);
    std::string strOut;
    char acBuffer[4096];
    ssize_t nRead = 0;
    while (bStarted && (nRead = read(afd[0], acBuffer, sizeof acBuffer)) != 0)
    {
        if (nRead > 0)
            strOut.append(acBuffer, static_cast<size_t>(nRead));
        else if (errno != EINTR)
            break;
    }
    close(afd[0]);
    int nStatus = -1;
    if (bStarted)
        while (waitpid(nPid, &nStatus, 0) < 0 && errno == EINTR)
            ;
    if (pbOk)
        *pbOk = bStarted && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
    return strOut;
}

bool Run(const std::vector<std::string>& astrArgs)
{
    bool bOk = false;
    Capture(astrArgs, &bOk);
    return bOk;
}

bool HasProgram(const char* szName)
{
    return std::system((std::string("command -v ") + szName + " >/dev/null 2>&1").c_str()) == 0;
}

// True while the process has not ended; it is not reaped.
bool IsRunning(pid_t nPid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(nPid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Waits up to the time given for the process to end and reaps it; the peak
// resident size in KiB of it and the processes it waited for, or -1 when it
// had to be killed.
long Reap(pid_t nPid, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    int nStatus = 0;
    rusage usage{};
    while (Clock::now() < deadline)
    {
        if (wait4(nPid, &nStatus, WNOHANG, &usage) == nPid)
            return usage.ru_maxrss;
        std::this_thread::sleep_for(milliseconds(10));
    }
    kill(nPid, SIGKILL);
    while (wait4(nPid, &nStatus, 0, &usage) < 0 && errno == EINTR)
        ;
    return -1;
}

long Terminate(pid_t nPid)
{
    kill(nPid, SIGTERM);
    return Reap(nPid, seconds(10));
}

// The process's peak resident size so far, in KiB, or -1.
long PeakResidentKiB(pid_t nPid)
{
    std::ifstream status("/proc/" + std::to_string(nPid) + "/status");
    std::string strLine;
    while (std::getline(status, strLine))
    {
        if (strLine.rfind("VmHWM:", 0) == 0)
            return std::strtol(strLine.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The X server, started once for the whole run with a display number of
// its own choosing; the programs started later inherit its DISPLAY. It
// never resets, so no start meets a server that resets under it after the
// last program left.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int afd[2];
        if (pipe2(afd, O_CLOEXEC) != 0)
            return;
        m_nPid = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
                       "/dev/null", afd[1]);
        close(afd[1]);
        std::string strDisplay;
        pollfd wait{afd[0], POLLIN, 0};
        char c = 0;
        while (m_nPid > 0 && poll(&wait, 1, 10000) > 0 && read(afd[0], &c, 1) == 1 && c != '\n')
            strDisplay += c;
        close(afd[0]);
        if (strDisplay.empty())
            return;
        setenv("DISPLAY", (":" + strDisplay).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        m_bReady = true;
    }
    ~VirtualDisplay()
    {
        if (m_nPid > 0)
            Terminate(m_nPid);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool IsReady() const { return m_bReady; }

private:
    pid_t m_nPid = -1;
    bool m_bReady = false;
};

// Stamps with the time of their arrival every map and unmap of a top-level
// window that the X server reports, on a connection and a thread of its own,
// so the stamps do not wait for the benchmark's other work.
class MapWatch
{
public:
    MapWatch()
    {
        m_pConnection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_pConnection))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection)).data->root;
        const uint32_t nMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* pError = xcb_request_check(
            m_pConnection, xcb_change_window_attributes_checked(m_pConnection, root, XCB_CW_EVENT_MASK, &nMask));
        if (pError)
        {
            std::free(pError);
            return;
        }
        m_thread = std::thread([this] { Watch(); });
    }
    ~MapWatch()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_pConnection);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool IsReady() const { return m_thread.joinable(); }

    // When the window (an id as xdotool prints it) was first mapped, or
    // unmapped, at or after the time given; waits a while for it. The server
    // hands the ids of a client that has gone to the next one, so a stamp
    // counts only from the time its run began.
    bool MappedAt(const std::string& strWindow, Clock::time_point& time) { return Find(true, strWindow, time); }
    bool UnmappedAt(const std::string& strWindow, Clock::time_point& time) { return Find(false, strWindow, time); }

private:
    struct SStamp
    {
        bool bMap;
        uint32_t nWindow;
        Clock::time_point time;
    };

    void Watch()
    {
        const int fd = xcb_get_file_descriptor(m_pConnection);
        while (!m_bStop && !xcb_connection_has_error(m_pConnection))
        {
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 50);
            const auto now = Clock::now();
            std::lock_guard<std::mutex> lock(m_mutex);
            while (xcb_generic_event_t* pEvent = xcb_poll_for_event(m_pConnection))
            {
                const int nType = pEvent->response_type & 0x7f;
                if (nType == XCB_MAP_NOTIFY)
                    m_stamps.push_back({true, reinterpret_cast<xcb_map_notify_event_t*>(pEvent)->window, now});
                else if (nType == XCB_UNMAP_NOTIFY)
                    m_stamps.push_back({false, reinterpret_cast<xcb_unmap_notify_event_t*>(pEvent)->window, now});
                std::free(pEvent);
            }
            m_changed.notify_all();
        }
    }

    // time holds the earliest time on entry and the stamp on return.
    bool Find(bool bMap, const std::string& strWindow, Clock::time_point& time)
    {
        const uint32_t nWindow = static_cast<uint32_t>(std::strtoul(strWindow.c_str(), nullptr, 10));
        const Clock::time_point after = time;
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, seconds(10),
                                  [&]
                                  {
                                      for (const SStamp& stamp : m_stamps)
                                      {
                                          if (stamp.bMap == bMap && stamp.nWindow == nWindow && stamp.time >= after)
                                          {
                                              time = stamp.time;
                                              return true;
                                          }
                                      }
                                      return false;
                                  });
    }

    xcb_connection_t* m_pConnection = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SStamp> m_stamps;
};

// The ids of the process's visible windows, with a title matching the
// pattern when one is given.
std::vector<std::string> VisibleWindows(pid_t nPid, const char* szTitle = nullptr)
{
    std::vector<std::string> astrArgs{"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(nPid)};
    if (szTitle)
    {
        astrArgs.push_back("--name");
        astrArgs.push_back(szTitle);
    }
    std::istringstream out(Capture(astrArgs));
    std::vector<std::string> astrIds;
    for (std::string strId; out >> strId;)
        astrIds.push_back(strId);
    return astrIds;
}

bool IsVisible(pid_t nPid, const std::string& strWindow)
{
    for (const std::string& strId : VisibleWindows(nPid))
    {
        if (strId == strWindow)
            return true;
    }
    return false;
}

// Waits for a visible window of the process that is not among those known;
// its id, or "" when the process ended or the time ran out.
std::string WaitForWindow(pid_t nPid, const char* szTitle, Clock::duration timeout,
                          const std::set<std::string>& known = {})
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline && IsRunning(nPid))
    {
        for (const std::string& strId : VisibleWindows(nPid, szTitle))
        {
            if (!known.count(strId))
                return strId;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return {};
}

bool Click(const std::string& strWindow, int x, int y)
{
    return Run({"xdotool", "mousemove", "--window", strWindow, std::to_string(x), std::to_string(y), "click", "1"});
}

bool PressKeys(const std::string& strWindow, const std::string& strKeys)
{
    return Run({"xdotool", "windowfocus", "--sync", strWindow, "key", "--clearmodifiers", strKeys});
}

bool WindowSize(const std::string& strWindow, int& nWidth, int& nHeight)
{
    std::istringstream out(Capture({"xdotool", "getwindowgeometry", "--shell", strWindow}));
    nWidth = nHeight = 0;
    for (std::string strLine; std::getline(out, strLine);)
    {
        if (strLine.rfind("WIDTH=", 0) == 0)
            nWidth = std::atoi(strLine.c_str() + 6);
        else if (strLine.rfind("HEIGHT=", 0) == 0)
            nHeight = std::atoi(strLine.c_str() + 7);
    }
    return nWidth > 0 && nHeight > 0;
}

// What the setup log gained since this object was made.
class LogTail
{
public:
    LogTail() : m_nOffset(FileSize()) {}

    std::string Text() const
    {
        std::ifstream log(kSetupLog, std::ios::binary);
        // A log started afresh is read from its beginning.
        if (FileSize() >= m_nOffset)
            log.seekg(static_cast<std::streamoff>(m_nOffset));
        std::ostringstream text;
        text << log.rdbuf();
        return text.str();
    }

    int Count(const std::string& strNeedle) const
    {
        const std::string strText = Text();
        int nCount = 0;
        for (size_t n = strText.find(strNeedle); n != std::string::npos; n = strText.find(strNeedle, n + 1))
            ++nCount;
        return nCount;
    }

private:
    static off_t FileSize()
    {
        struct stat info = {};
        return stat(kSetupLog, &info) == 0 ? info.st_size : 0;
    }

    off_t m_nOffset;
};

void PurgeSamplePackages()
{
    std::system("pkgs=$(dpkg-query -W -f='${Package}\\n' 'tavik-sample-*' 2>/dev/null);"
                " [ -z \"$pkgs\" ] || dpkg --purge $pkgs >/dev/null 2>&1;"
                " if command -v rpm >/dev/null 2>&1; then pkgs=$(rpm -qa 'tavik-sample-*' 2>/dev/null);"
                " [ -z \"$pkgs\" ] || rpm -e --nodeps $pkgs >/dev/null 2>&1; fi");
}

// The output of the programs run, kept for a look after a failure.
const std::string& OutputFile()
{
    static const std::string strFile = []
    {
        const std::string strPath = "/tmp/installer-bench.out";
        unlink(strPath.c_str());
        return strPath;
    }();
    return strFile;
}

// The watch over the virtual X server, made once it runs.
MapWatch& Watch()
{
    static MapWatch watch;
    return watch;
}

// Checks what the benchmark needs and starts the X server; false, with the
// reason given to the state, when it cannot run.
bool Prepare(benchmark::State& state)
{
    if (geteuid() != 0)
    {
        state.SkipWithError("the installer must be started as root");
        return false;
    }
    for (const char* szTool : {"Xvfb", "xdotool", "dpkg"})
    {
        if (!HasProgram(szTool))
        {
            state.SkipWithError((std::string(szTool) + " is not installed").c_str());
            return false;
        }
    }
    static VirtualDisplay display;
    if (!display.IsReady())
    {
        state.SkipWithError("the X server did not start");
        return false;
    }
    if (!Watch().IsReady())
    {
        state.SkipWithError("cannot watch the X server's windows");
        return false;
    }
    return true;
}

// The bare program from its start to its window being mapped, in seconds,
// or -1 when it did not appear. With plPeakKiB it is left a moment to paint
// and its peak resident size over its life is given in KiB, read as the
// installer's is (VmHWM) and from its end.
double BareStartUp(long* plPeakKiB = nullptr)
{
    const auto start = Clock::now();
    const pid_t nPid = Spawn({BARE_WINDOW_PROGRAM}, OutputFile());
    if (nPid < 0)
        return -1;
    const std::string strWindow = WaitForWindow(nPid, nullptr, seconds(30));
    auto shown = start;
    const bool bStamped = !strWindow.empty() && Watch().MappedAt(strWindow, shown);
    long lPeakKiB = -1;
    if (plPeakKiB && !strWindow.empty())
    {
        std::this_thread::sleep_for(milliseconds(500));
        lPeakKiB = PeakResidentKiB(nPid);
    }
    const long lEndKiB = Terminate(nPid);
    if (plPeakKiB)
        *plPeakKiB = std::max(lPeakKiB, lEndKiB);
    return bStamped ? Seconds(shown - start) : -1;
}

// One run of the installer up to its wizard's first page.
struct SInstallerRun
{
    pid_t nPid = -1;
    std::string strDialog;
    std::string strWizard;
    double dStartUp = 0;
    // The two parts of the start-up: to the distribution dialog, and from
    // its Ok to the wizard.
    double dToDialog = 0;
    double dToWizard = 0;
    std::string strError;
};

// Starts the installer and waits for its wizard. bChooseDebian picks the
// Debian distribution in the dialog before its Ok, so the install takes the
// dpkg road; otherwise Ok takes the dialog's own choice.
bool StartInstaller(SInstallerRun& run, bool bChooseDebian)
{
    const auto start = Clock::now();
    run.nPid = Spawn({INSTALL_PROGRAM}, OutputFile());
    if (run.nPid < 0)
    {
        run.strError = "cannot start " INSTALL_PROGRAM;
        return false;
    }
    run.strDialog = WaitForWindow(run.nPid, kDistroDialog, seconds(60));
    auto dialogShown = start;
    if (run.strDialog.empty() || !Watch().MappedAt(run.strDialog, dialogShown))
    {
        run.strError = "the distribution dialog did not appear; see " + OutputFile();
        return false;
    }
    // The user's time before the Ok is not start-up.
    std::this_thread::sleep_for(milliseconds(300));
    if (bChooseDebian)
    {
        // The open list takes the keys: the letter moves to the name, Return
        // takes it.
        Click(run.strDialog, kDistroComboX, kDistroComboY);
        std::this_thread::sleep_for(milliseconds(500));
        Run({"xdotool", "key", "D", "Return"});
        std::this_thread::sleep_for(milliseconds(300));
    }
    if (!Click(run.strDialog, kDistroOkX, kDistroOkY))
    {
        run.strError = "cannot press Ok in the distribution dialog";
        return false;
    }
    run.strWizard = WaitForWindow(run.nPid, kWizardCaption, seconds(60), {run.strDialog});
    // The dialog goes as soon as Ok has taken the click.
    auto okPressed = dialogShown;
    auto wizardShown = dialogShown;
    if (run.strWizard.empty() || !Watch().UnmappedAt(run.strDialog, okPressed) ||
        !Watch().MappedAt(run.strWizard, wizardShown))
    {
        run.strError = "the wizard did not appear after the distribution dialog";
        return false;
    }
    run.dToDialog = Seconds(dialogShown - start);
    run.dToWizard = Seconds(wizardShown - okPressed);
    run.dStartUp = run.dToDialog + run.dToWizard;
    return true;
}

void StopInstaller(SInstallerRun& run)
{
    if (run.nPid > 0)
        Terminate(run.nPid);
    run.nPid = -1;
}

void BM_StartUpToFirstPage(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    double dInstaller = 0;
    double dToDialog = 0;
    double dToWizard = 0;
    double dBare = 0;
    for (auto _ : state)
    {
        const double dBareRun = BareStartUp();
        SInstallerRun run;
        const bool bStarted = StartInstaller(run, false);
        StopInstaller(run);
        if (dBareRun < 0 || !bStarted)
        {
            state.SkipWithError(dBareRun < 0 ? "the bare program's window did not appear; see /tmp/installer-bench.out"
                                             : run.strError.c_str());
            break;
        }
        dBare += dBareRun;
        dInstaller += run.dStartUp;
        dToDialog += run.dToDialog;
        dToWizard += run.dToWizard;
        state.SetIterationTime(run.dStartUp);
    }
    if (state.iterations() == 0 || dBare <= 0)
        return;
    const double dRuns = static_cast<double>(state.iterations());
    state.counters["installer_s"] = dInstaller / dRuns;
    state.counters["to_dialog_s"] = dToDialog / dRuns;
    state.counters["ok_to_wizard_s"] = dToWizard / dRuns;
    state.counters["bare_s"] = dBare / dRuns;
    state.counters["ratio"] = dInstaller / dBare;
}
BENCHMARK(BM_StartUpToFirstPage)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Presses the wizard's rightmost button page after page until Install has
// been pressed and the wizard has handed over to the installation. Every page
// gets Alt+U first: on the setup-type page it chooses Custom, which installs
// the most packages and leads through every page; no other page has it.
bool DriveWizardToInstall(SInstallerRun& run, const LogTail& log)
{
    for (int nPress = 0; nPress < 20; ++nPress)
    {
        if (log.Count("done: 1") > 0)
            return true;
        int nWidth = 0;
        int nHeight = 0;
        if (!WindowSize(run.strWizard, nWidth, nHeight))
            break;
        const int nPages = log.Count("active page");
        PressKeys(run.strWizard, "alt+u");
        std::this_thread::sleep_for(milliseconds(100));
        if (!Click(run.strWizard, nWidth - kWizardButtonFromRight, nHeight - kWizardButtonFromBottom))
            break;
        const auto deadline = Clock::now() + seconds(20);
        while (Clock::now() < deadline && log.Count("active page") == nPages && log.Count("done: ") == 0 &&
               IsRunning(run.nPid))
            std::this_thread::sleep_for(milliseconds(20));
        // Give the next page time to take input.
        std::this_thread::sleep_for(milliseconds(200));
    }
    run.strError = "the wizard did not start the installation";
    return log.Count("done: 1") > 0;
}

void BM_PeakMemoryDuringSampleInstall(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    for (auto _ : state)
    {
        long lBareKiB = 0;
        if (BareStartUp(&lBareKiB) < 0 || lBareKiB <= 0)
        {
            state.SkipWithError("the bare program's window did not appear; see /tmp/installer-bench.out");
            break;
        }

        PurgeSamplePackages();
        const LogTail log;
        const auto start = Clock::now();
        SInstallerRun run;
        bool bOk = StartInstaller(run, true);
        // The peak up to the first page, to tell the wizard's share from the
        // installation's.
        const long lFirstPageKiB = bOk ? PeakResidentKiB(run.nPid) : -1;
        bOk = bOk && DriveWizardToInstall(run, log);
        long lInstallerKiB = -1;
        std::set<std::string> known{run.strDialog, run.strWizard};
        if (bOk)
        {
            // The progress window, then the report of the outcome.
            const std::string strProgress = WaitForWindow(run.nPid, nullptr, seconds(60), known);
            known.insert(strProgress);
            const std::string strReport = WaitForWindow(run.nPid, nullptr, seconds(600), known);
            known.insert(strReport);
            lInstallerKiB = PeakResidentKiB(run.nPid);
            bOk = !strProgress.empty() && !strReport.empty() && PressKeys(strReport, "Return");
            run.strError = "the installation did not report its end";
        }
        if (bOk && log.Count("successfully installed") == 0)
        {
            // The log gets the report's text once it is closed.
            std::this_thread::sleep_for(milliseconds(500));
            bOk = log.Count("successfully installed") > 0;
            run.strError = "the installation did not succeed; see " + std::string(kSetupLog);
        }
        if (bOk)
        {
            // Decline the online registration.
            const std::string strQuestion = WaitForWindow(run.nPid, nullptr, seconds(30), known);
            bOk = !strQuestion.empty() && PressKeys(strQuestion, "alt+n");
            run.strError = "the registration question did not appear";
        }
        const auto end = Clock::now();
        const long lTreeKiB = bOk ? Reap(run.nPid, seconds(60)) : -1;
        if (!bOk)
            StopInstaller(run);
        PurgeSamplePackages();
        if (!bOk || lInstallerKiB <= 0)
        {
            state.SkipWithError(run.strError.c_str());
            break;
        }
        state.SetIterationTime(Seconds(end - start));
        state.counters["installer_peak_MiB"] = MiB(lInstallerKiB);
        state.counters["installer_first_page_MiB"] = MiB(lFirstPageKiB);
        state.counters["installer_tree_peak_MiB"] = MiB(lTreeKiB);
        state.counters["bare_peak_MiB"] = MiB(lBareKiB);
        state.counters["ratio"] = static_cast<double>(lInstallerKiB) / static_cast<double>(lBareKiB);
    }
}
BENCHMARK(BM_PeakMemoryDuringSampleInstall)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
