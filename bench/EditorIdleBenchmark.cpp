// The Linux editor's costs as a host sees them, measured from outside the
// plug-in: Kandrel.so loaded with dlopen, its editor opened in a top-level
// window of the host's (the test host of the X11 tests), on the X server
// named by DISPLAY (bench/editor-idle.sh starts a private Xvfb).
//
// 1. Open to first paint: from the effEditOpen call until the editor's pixels
//    are on the screen. A DAMAGE object on the host's window (it reports what
//    is drawn into its children too) wakes the host; each report is checked
//    with XGetImage until the window's middle no longer shows the host's
//    background. The first open of the process (fonts and images loaded) and
//    the median of the following ones.
// 2. Ten seconds of effEditIdle at 30 Hz with nothing changing: the process's
//    CPU time (getrusage, every thread: the editor thread included), the X
//    server's (from /proc), and what was drawn into the window (DAMAGE reports,
//    raw rectangles: one per copy to the window).
// 3. The same while the host automates Band1 Velocity Scale at 30 Hz from a
//    thread of its own (as a host's playback does), sweeping the whole range.
//
// Usage: kandrel-editor-bench PLUGIN.so [--opens N] [--seconds S] [--rate HZ]
//                             [--server-pid PID]
#include <sys/resource.h>
#include <unistd.h>

// Before Xlib, whose macros would rename the host's names.
#include "tests/x11/X11TestHost.h"

#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kandrel;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int32_t kEditorMiddleX = 325;
constexpr int32_t kEditorMiddleY = 174;
constexpr const char* kAutomatedParameter = "Band1 Velocity Scale";

struct TOptions {
    std::string Plugin;
    int32_t Opens = 10;
    double Seconds = 10.0;
    double Rate = 30.0;
    long ServerPid = 0;
};

TOptions ParseOptions(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--opens" && hasValue) options.Opens = std::max(2, std::atoi(argv[++i]));
        else if (arg == "--seconds" && hasValue) options.Seconds = std::max(0.1, std::atof(argv[++i]));
        else if (arg == "--rate" && hasValue) options.Rate = std::max(1.0, std::atof(argv[++i]));
        else if (arg == "--server-pid" && hasValue) options.ServerPid = std::atol(argv[++i]);
        else if (options.Plugin.empty() && arg.rfind("--", 0) != 0) options.Plugin = arg;
        else throw std::runtime_error("unknown argument " + arg);
    }
    if (options.Plugin.empty())
        throw std::runtime_error(
            "usage: kandrel-editor-bench PLUGIN.so [--opens N] [--seconds S] [--rate HZ] [--server-pid PID]");
    return options;
}

double Milliseconds(Clock::duration Span) { return std::chrono::duration<double, std::milli>(Span).count(); }

// CPU seconds of this process (every thread) and of its calling thread.
double ProcessCpuSeconds(int Who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(Who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of another process from /proc (clock-tick resolution); -1 when unreadable.
double OtherProcessCpuSeconds(long Pid) {
    if (Pid <= 0) return -1;
    std::ifstream file("/proc/" + std::to_string(Pid) + "/stat");
    std::string text;
    if (!std::getline(file, text)) return -1;
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12) utime = std::stoull(field);
        if (i == 13) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// What was drawn into the host's window (its children included), from the
// server's DAMAGE reports on the host's own connection.
class TDamageWatch {
public:
    explicit TDamageWatch(test::TX11TestHost& Host) : FHost(Host) {
        int errorBase = 0;
        if (!XDamageQueryExtension(Host.Connection(), &FEventBase, &errorBase))
            throw std::runtime_error("the X server has no DAMAGE extension");
        FDamage = XDamageCreate(Host.Connection(), Host.Frame(), XDamageReportRawRectangles);
        XSync(Host.Connection(), False);
    }
    ~TDamageWatch() { XDamageDestroy(FHost.Connection(), FDamage); }
    TDamageWatch(const TDamageWatch&) = delete;
    TDamageWatch& operator=(const TDamageWatch&) = delete;

    // Reads the reports that arrived; waits up to Timeout for the first.
    void Take(std::chrono::milliseconds Timeout = 0ms) {
        Display* display = FHost.Connection();
        if (XPending(display) == 0 && Timeout > 0ms) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(Timeout.count()));
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != FEventBase + XDamageNotify) continue;
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            ++Reports;
            Pixels += static_cast<uint64_t>(damage.area.width) * static_cast<uint64_t>(damage.area.height);
        }
    }
    void Reset() {
        Take();
        Reports = 0;
        Pixels = 0;
    }

    uint64_t Reports = 0;
    uint64_t Pixels = 0;

private:
    test::TX11TestHost& FHost;
    int FEventBase = 0;
    Damage FDamage = 0;
};

bool EditorShown(test::TX11TestHost& Host) {
    return Host.Pixel(kEditorMiddleX, kEditorMiddleY) != test::TX11TestHost::kHostBackground;
}

struct TOpenTimes {
    double Call = 0;       // effEditOpen itself, ms
    double Paint = 0;      // from the call until the pixels are on the screen, ms
    double Cpu = 0;        // the process's CPU time meanwhile, ms
    double ServerCpu = 0;  // the X server's, ms (-1: unknown)
};

// One open: the time from the effEditOpen call until the editor is on the
// screen, then the close; throws when it never shows.
TOpenTimes OpenToFirstPaint(test::TX11TestHost& Host, TDamageWatch& Watch, host::THostedPlugin& Plugin,
                            long ServerPid) {
    // The host's background again after the last close.
    for (const auto end = Clock::now() + 5s; EditorShown(Host);) {
        if (Clock::now() > end) throw std::runtime_error("the host's window never showed its background again");
        Watch.Take(10ms);
    }
    Watch.Reset();
    const double serverBefore = OtherProcessCpuSeconds(ServerPid);
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = Clock::now();
    if (Plugin.Dispatch(vst2::effEditOpen, 0, 0, Host.ParentArgument()) != 1)
        throw std::runtime_error("effEditOpen failed");
    const auto returned = Clock::now();
    for (const auto end = start + 60s; Clock::now() < end;) {
        const uint64_t before = Watch.Reports;
        Watch.Take(50ms);
        if (Watch.Reports != before && EditorShown(Host)) {
            const auto painted = Clock::now();
            const double cpu = ProcessCpuSeconds() - cpuBefore;
            const double server = OtherProcessCpuSeconds(ServerPid);
            Plugin.Dispatch(vst2::effEditClose);
            return {Milliseconds(returned - start), Milliseconds(painted - start), cpu * 1000,
                    serverBefore < 0 || server < 0 ? -1 : (server - serverBefore) * 1000};
        }
    }
    Plugin.Dispatch(vst2::effEditClose);
    throw std::runtime_error("the editor never painted");
}

int32_t ParameterIndex(host::THostedPlugin& Plugin, const std::string& Name) {
    for (int32_t i = 0; i < Plugin.Effect()->numParams; ++i)
        if (Plugin.ParameterName(i) == Name) return i;
    throw std::runtime_error("no parameter " + Name);
}

struct TIdleFigures {
    double Seconds = 0;
    int32_t IdleCalls = 0;
    int32_t Automations = 0;
    double ProcessCpu = 0;
    double HostThreadCpu = 0;
    double ServerCpu = -1;
    uint64_t Reports = 0;
    uint64_t Pixels = 0;
    int32_t TicksWithDamage = 0;
};

// Idle calls at Rate for Seconds; with Automated >= 0, a thread of the host
// moves that parameter at the same rate (a triangle over the whole range, 2 s
// a sweep).
TIdleFigures IdleFor(TDamageWatch& Watch, host::THostedPlugin& Plugin, const TOptions& Options,
                     int32_t Automated) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / Options.Rate));
    std::atomic<bool> stop{false};
    std::atomic<int32_t> automations{0};
    std::thread automation;
    TIdleFigures figures;
    Watch.Reset();
    const double serverBefore = OtherProcessCpuSeconds(Options.ServerPid);
    const double processBefore = ProcessCpuSeconds();
    const double threadBefore = ProcessCpuSeconds(RUSAGE_THREAD);
    const auto start = Clock::now();
    if (Automated >= 0) {
        // Half a period apart from the idle calls: each idle finds one new value.
        automation = std::thread([&] {
            for (auto next = start + period / 2; !stop.load(); next += period) {
                std::this_thread::sleep_until(next);
                const double t = std::chrono::duration<double>(Clock::now() - start).count();
                const double phase = std::fmod(t, 2.0);
                Plugin.SetParameter(Automated, static_cast<float>(phase < 1.0 ? phase : 2.0 - phase));
                automations.fetch_add(1);
            }
        });
    }
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Options.Seconds));
    for (auto next = start; next < end; next += period) {
        std::this_thread::sleep_until(next);
        Plugin.Dispatch(vst2::effEditIdle);
        ++figures.IdleCalls;
        const uint64_t before = Watch.Reports;
        Watch.Take();
        if (Watch.Reports != before) ++figures.TicksWithDamage;
    }
    stop = true;
    if (automation.joinable()) automation.join();
    figures.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.ProcessCpu = ProcessCpuSeconds() - processBefore;
    figures.HostThreadCpu = ProcessCpuSeconds(RUSAGE_THREAD) - threadBefore;
    const double serverAfter = OtherProcessCpuSeconds(Options.ServerPid);
    if (serverBefore >= 0 && serverAfter >= 0) figures.ServerCpu = serverAfter - serverBefore;
    Watch.Take();
    figures.Reports = Watch.Reports;
    figures.Pixels = Watch.Pixels;
    figures.Automations = automations.load();
    return figures;
}

void PrintIdle(const char* Title, const TIdleFigures& F) {
    const auto percent = [&](double Cpu) { return 100.0 * Cpu / F.Seconds; };
    std::printf("%s: %.1f s, %d idle calls", Title, F.Seconds, F.IdleCalls);
    if (F.Automations > 0) std::printf(", %d parameter changes", F.Automations);
    std::printf("\n  process CPU %.2f %% of one core (host's calling thread %.2f %%, other threads %.2f %%)\n",
                percent(F.ProcessCpu), percent(F.HostThreadCpu), percent(F.ProcessCpu - F.HostThreadCpu));
    if (F.ServerCpu >= 0) std::printf("  X server CPU %.2f %% of one core\n", percent(F.ServerCpu));
    std::printf("  drawn into the window: %llu copies (DAMAGE reports), %llu pixels, in %d of %d idle intervals\n",
                static_cast<unsigned long long>(F.Reports), static_cast<unsigned long long>(F.Pixels),
                F.TicksWithDamage, F.IdleCalls);
}

int Run(const TOptions& Options) {
    host::TPluginLibrary library(Options.Plugin);
    host::THostedPlugin plugin(library);
    test::TX11TestHost host;
    TDamageWatch watch(host);

    std::vector<TOpenTimes> opens;
    for (int32_t i = 0; i < Options.Opens; ++i)
        opens.push_back(OpenToFirstPaint(host, watch, plugin, Options.ServerPid));
    // The median of the opens after the first, of one of TOpenTimes' figures.
    const auto median = [&](double TOpenTimes::*Figure) {
        std::vector<double> values;
        for (size_t i = 1; i < opens.size(); ++i) values.push_back(opens[i].*Figure);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const auto [fastest, slowest] = std::minmax_element(
        opens.begin() + 1, opens.end(), [](const TOpenTimes& A, const TOpenTimes& B) { return A.Paint < B.Paint; });
    std::printf("open to first paint (DAMAGE on the host's window, pixels checked with XGetImage):\n"
                "  first open of the process %.1f ms (effEditOpen returned after %.1f ms; CPU: process %.1f ms,"
                " X server %.0f ms)\n"
                "  next %zu opens: median %.1f ms (%.1f to %.1f; effEditOpen returned after %.1f ms;"
                " CPU: process %.1f ms, X server %.0f ms)\n",
                opens.front().Paint, opens.front().Call, opens.front().Cpu, opens.front().ServerCpu, opens.size() - 1,
                median(&TOpenTimes::Paint), fastest->Paint, slowest->Paint, median(&TOpenTimes::Call),
                median(&TOpenTimes::Cpu), median(&TOpenTimes::ServerCpu));

    if (plugin.Dispatch(vst2::effEditOpen, 0, 0, host.ParentArgument()) != 1)
        throw std::runtime_error("effEditOpen failed");
    // Past the first paint and whatever follows an open.
    for (const auto end = Clock::now() + 60s; !EditorShown(host) && Clock::now() < end;) watch.Take(10ms);
    for (const auto end = Clock::now() + 1s; Clock::now() < end;) {
        plugin.Dispatch(vst2::effEditIdle);
        std::this_thread::sleep_for(33ms);
    }
    std::printf("effEditIdle at %.0f Hz:\n", Options.Rate);
    PrintIdle("nothing changing", IdleFor(watch, plugin, Options, -1));
    const std::string automating = std::string("the host automating ") + kAutomatedParameter;
    PrintIdle(automating.c_str(), IdleFor(watch, plugin, Options, ParameterIndex(plugin, kAutomatedParameter)));
    plugin.Dispatch(vst2::effEditClose);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(ParseOptions(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kandrel-editor-bench: %s\n", error.what());
        return 1;
    }
}
