// Whole runs of the intro binary without window, pacing or sound: set-up, the
// show until ESC, the page in hand, fly-out, closing and the sign-off, as fast as
// the machine goes. Timed on the wall clock around the child process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

extern char** environ;

namespace {

// ESC at retrace 3000 falls into the hold of page 3 (frames 2832 to 3189), so
// the run is 205 opening + 200 fly-in + 2 * 1042 + 342 typed + 169 held
// + 342 erased + 200 fly-out + 206 closing frames.
constexpr const char* EscAtFrame = "3000";
constexpr double FramesPerRun = 3748;

struct ChildRun {
    bool ok = false;
    std::string error;
    double wall_s = 0;
    double cpu_s = 0;  // the child's user and system time
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// The sign-off goes to /dev/null, so the terminal's speed is not measured.
ChildRun RunIntroOnce() {
    ChildRun run;
    char program[] = SPHEREINTRO_PATH;
    char headless[] = "--headless";
    char esc_at[] = "--esc-at";
    std::string frame = EscAtFrame;
    char* argv[] = {program, headless, esc_at, frame.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawn_error = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawn_error != 0) {
        run.error = std::string("cannot start ") + program + ": " + std::strerror(spawn_error);
        return run;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            run.error = std::string("cannot wait for the intro: ") + std::strerror(errno);
            return run;
        }
    }
    run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu_s = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = "the intro did not exit with code 0 (wait status " + std::to_string(status) + ")";
        return run;
    }
    run.ok = true;
    return run;
}

void BM_HeadlessRun(benchmark::State& state) {
    double wall_s = 0;
    double cpu_s = 0;
    for (auto _ : state) {
        const ChildRun run = RunIntroOnce();
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.wall_s);
        wall_s += run.wall_s;
        cpu_s += run.cpu_s;
    }
    const double runs = double(state.iterations());
    state.counters["frames"] = FramesPerRun;
    state.counters["frames_per_s"] = FramesPerRun * runs / wall_s;
    state.counters["child_cpu_ms"] = cpu_s * 1e3 / runs;
}
BENCHMARK(BM_HeadlessRun)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
