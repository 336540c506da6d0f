// bench-module-load [--runs N] [--cpu]
// The module's load with every registration against a bare Qt widget
// library, each in a fresh process that has not loaded Qt yet (a child of
// this one; N runs of each, interleaved, the medians compared):
// - ours: dlopen of libabt050.so (which brings Qt in), then the start
//   library: the application object, a hidden widget and the module's
//   whole first start through its DBSync (registrations, search dialogs,
//   error dialog, data module, hand-over) and the events it queued; the
//   host's database and rows it makes for that, and its check that the
//   start made all it should, are left out of the time. The start
//   library's own load counts against us.
// - baseline: dlopen of a library that links Qt Widgets and makes the
//   application object and a hidden widget, and the events they queued.
// --cpu times with the child's CPU clock (user and system, page faults
// included) instead of the wall clock, which steadies the ratio on a
// machine shared with other work.
#include "bench/common/Timing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool g_cpu = false;

double nowMs()
{
    return bench::nowMs(g_cpu ? bench::Clock::ProcessCpu : bench::Clock::Wall);
}

[[noreturn]] void fail(const char* what, const char* detail)
{
    std::fprintf(stderr, "bench-module-load: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    std::exit(1);
}

void* load(const char* path)
{
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        fail("dlopen", dlerror());
    return lib;
}

// Starts a library; what it says to leave out (ms of the host's own work,
// in the clock this program times with) comes back.
double start(void* lib, void* module = nullptr)
{
    auto entry = reinterpret_cast<double (*)(void*, int)>(dlsym(lib, "bench_start"));
    if (!entry)
        fail("dlsym", dlerror());
    return entry(module, g_cpu ? 1 : 0);
}

// Milliseconds from nothing loaded to a started library, in this process.
double child(bool ours)
{
    const double begin = nowMs();
    double hostsWork = 0;
    if (ours) {
        void* module = load(ABT050_LIBRARY_PATH);
        hostsWork = start(load(START_LIBRARY_PATH), module);
    } else {
        start(load(BARE_LIBRARY_PATH));
    }
    return nowMs() - begin - hostsWork;
}

double runChild(const std::string& self, const char* which)
{
    const std::string command = "'" + self + "' --child " + which + (g_cpu ? " --cpu" : "");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        fail("popen", std::strerror(errno));
    double ms = -1;
    if (std::fscanf(pipe, "%lf", &ms) != 1)
        ms = -1;
    if (pclose(pipe) != 0 || ms < 0)
        fail("child failed", which);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (int i = 1; i < argc; ++i)
        g_cpu = g_cpu || std::strcmp(argv[i], "--cpu") == 0;
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        std::printf("%.3f\n", child(std::strcmp(argv[2], "ours") == 0));
        std::fflush(stdout);
        // What the child made goes with its process.
        std::_Exit(0);
    }
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        fail("readlink", std::strerror(errno));
    self[n] = '\0';

    // A first pair warms the page cache; its times are not kept.
    runChild(self, "ours");
    runChild(self, "bare");
    std::vector<double> ours, bare;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(runChild(self, "ours"));
        bare.push_back(runChild(self, "bare"));
    }
    const double o = bench::median(ours);
    const double b = bench::median(bare);
    std::printf("BENCH module_load ours_ms=%.1f baseline_ms=%.1f ratio=%.3f\n", o, b, o / b);
    return 0;
}
