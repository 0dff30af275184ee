// frame_meter [--warmup S] [--seconds S] [--input COMMAND]
//             [--latency KEY --presses N [--latency-log FILE]] PROGRAM [ARGS...]
// Runs a program as a player would (no replay script) and measures it from outside: the time from
// start to its first frame, then, after the input command (a shell command run once the first
// frame is shown, with the program's pid in FRAME_METER_PID, e.g. xdotool keys that take a game
// from its menu into play) and the warm-up, for the given seconds of real time, how many
// frames it showed, their mean and 99th-percentile lengths, the CPU it used (all its threads, in
// per cent of one core, from /proc/<pid>/stat) and its peak resident size (VmHWM). Frames are
// counted at SDL_GL_SwapWindow by libswap_meter.so, preloaded into the program. Prints one line
// of `name=value` pairs; stops the program with SIGTERM (SIGKILL if it will not go) at the end.
//
// With --latency, instead of the frame times: after the warm-up it presses KEY (an X key name,
// e.g. p) N times through the XTest extension, each a random 250 to 450 ms after the last, so
// presses fall at every phase of the frame and of the game's step, and each is let go 40 ms
// later. A press counts from the moment it is sent to the X server to the return of the first
// swap after the logic step that took it (the game tells the preloaded library which step that
// is). Prints how many presses were shown and the 50th and 99th percentiles (nearest rank) and
// the longest; then the same percentiles up to the step that took the press, which tells waiting
// for the step (and for the X server and the scheduler) from drawing and swapping. --latency-log
// writes both times of every press shown, one press a line.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "swap_log.h"

namespace {

namespace fs = std::filesystem;

uint64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + now.tv_nsec;
}

// utime + stime of the whole process, in clock ticks; -1 once it is gone.
long long CpuTicks(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The command name may hold spaces; the fields after it may not.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

long PeakRssKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (Exited(pid)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

int Usage() {
  std::fprintf(stderr,
               "usage: frame_meter [--warmup S] [--seconds S] [--input COMMAND] "
               "[--latency KEY --presses N [--latency-log FILE]] PROGRAM [ARGS...]\n");
  return 2;
}

// The nearest-rank percentile: the smallest value that `share` of the values do not exceed.
double Percentile(std::vector<double> v, double share) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// Of one press shown: milliseconds from sending it to the return of the first swap after the
// step that took it, and to that step alone (the rest is drawing and swapping that frame).
struct PressLatency {
  double shown, taken;
};

// Presses `key` `presses` times at random moments and returns the latency of each; a press with
// no marked swap before the next press is left out.
std::vector<PressLatency> PressLatencies(const SwapLog* log, const char* key, int presses) {
  std::vector<PressLatency> shown;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return shown;
  const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
  std::mt19937 rng(static_cast<unsigned>(NowNs()));
  std::uniform_int_distribution<int> gapUs(250'000, 450'000);
  std::vector<uint64_t> sent;
  for (int i = 0; i < presses && code != 0; ++i) {
    sent.push_back(NowNs());
    XTestFakeKeyEvent(display, code, True, 0);
    XFlush(display);
    const int gap = gapUs(rng);
    std::this_thread::sleep_for(std::chrono::microseconds(40'000));
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::microseconds(gap - 40'000));
  }
  XCloseDisplay(display);
  const uint64_t* first = log->shownNs;
  const uint64_t* last =
      first + std::min(__atomic_load_n(&log->shownCount, __ATOMIC_ACQUIRE), kShownLogCapacity);
  const uint64_t* firstTaken = log->takenNs;
  const uint64_t* lastTaken =
      firstTaken + std::min(__atomic_load_n(&log->takenCount, __ATOMIC_ACQUIRE), kShownLogCapacity);
  for (size_t i = 0; i < sent.size(); ++i) {
    const uint64_t* mark = std::upper_bound(first, last, sent[i]);
    if (mark == last || (i + 1 < sent.size() && *mark >= sent[i + 1])) continue;
    const uint64_t* taken = std::upper_bound(firstTaken, lastTaken, sent[i]);
    const uint64_t takenNs = taken != lastTaken && *taken <= *mark ? *taken : *mark;
    shown.push_back({(*mark - sent[i]) / 1e6, (takenNs - sent[i]) / 1e6});
  }
  return shown;
}

}  // namespace

int main(int argc, char** argv) {
  double warmup = 2, seconds = 10;
  const char* input = nullptr;
  const char* latencyKey = nullptr;
  const char* latencyLog = nullptr;
  int pressCount = 0;
  int first = 1;
  for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
    if (std::strcmp(argv[first], "--warmup") == 0)
      warmup = std::atof(argv[first + 1]);
    else if (std::strcmp(argv[first], "--seconds") == 0)
      seconds = std::atof(argv[first + 1]);
    else if (std::strcmp(argv[first], "--input") == 0)
      input = argv[first + 1];
    else if (std::strcmp(argv[first], "--latency") == 0)
      latencyKey = argv[first + 1];
    else if (std::strcmp(argv[first], "--presses") == 0)
      pressCount = std::atoi(argv[first + 1]);
    else if (std::strcmp(argv[first], "--latency-log") == 0)
      latencyLog = argv[first + 1];
    else
      return Usage();
  }
  if (first >= argc || seconds <= 0 || (latencyKey && pressCount <= 0)) return Usage();
  const fs::path program = fs::absolute(argv[first]);
  const fs::path shim = fs::canonical("/proc/self/exe").parent_path() / "libswap_meter.so";

  char logPath[] = "/tmp/frame_meter.XXXXXX";
  const int fd = mkstemp(logPath);
  if (fd < 0 || ftruncate(fd, sizeof(SwapLog)) != 0) {
    std::perror("frame_meter: swap log");
    return 1;
  }
  void* mapped = mmap(nullptr, sizeof(SwapLog), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (mapped == MAP_FAILED) {
    std::perror("frame_meter: mmap");
    return 1;
  }
  const auto* log = static_cast<const SwapLog*>(mapped);
  auto swaps = [&] { return __atomic_load_n(&log->count, __ATOMIC_ACQUIRE); };

  const uint64_t started = NowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv(kSwapLogVariable, logPath, 1);
    setenv("LD_PRELOAD", shim.c_str(), 1);
    unsetenv("REPLAY_SCRIPT");
    // Games read their data from their own folder.
    if (chdir(program.parent_path().c_str()) != 0) _exit(126);
    execv(program.c_str(), argv + first);
    _exit(127);
  }
  auto fail = [&](const char* why) {
    std::printf("(%s)\n", why);
    if (!Exited(pid)) Stop(pid);
    unlink(logPath);
    return 1;
  };
  while (swaps() == 0) {
    if (Exited(pid)) return fail("exited before its first frame");
    if (NowNs() - started > 60'000'000'000ull) return fail("no frame in 60 s");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double firstMs = (log->ns[0] - started) / 1e6;
  if (input) {
    setenv("FRAME_METER_PID", std::to_string(pid).c_str(), 1);
    if (std::system(input) != 0) return fail("the input command failed");
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(warmup));

  if (latencyKey) {
    const std::vector<PressLatency> presses = PressLatencies(log, latencyKey, pressCount);
    if (Exited(pid)) return fail("exited during the run");
    Stop(pid);
    std::vector<double> shown, taken;
    for (const PressLatency& p : presses) {
      shown.push_back(p.shown);
      taken.push_back(p.taken);
    }
    std::printf(
        "presses=%d shown=%zu p50_ms=%.1f p99_ms=%.1f max_ms=%.1f taken_p50_ms=%.1f "
        "taken_p99_ms=%.1f\n",
        pressCount, shown.size(), Percentile(shown, 0.5), Percentile(shown, 0.99),
        Percentile(shown, 1.0), Percentile(taken, 0.5), Percentile(taken, 0.99));
    if (latencyLog) {
      std::ofstream out(latencyLog);
      out << "shown_ms taken_ms\n";
      for (const PressLatency& p : presses) out << p.shown << ' ' << p.taken << '\n';
    }
    munmap(mapped, sizeof(SwapLog));
    unlink(logPath);
    return 0;
  }

  const uint64_t c0 = swaps(), t0 = NowNs();
  const long long u0 = CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const uint64_t c1 = std::min(swaps(), kSwapLogCapacity), t1 = NowNs();
  const long long u1 = CpuTicks(pid);
  const long rss = PeakRssKb(pid);
  if (u0 < 0 || u1 < 0 || Exited(pid)) return fail("exited during the run");
  Stop(pid);

  std::vector<double> frame;
  for (uint64_t i = c0 + 1; i < c1; ++i) frame.push_back((log->ns[i] - log->ns[i - 1]) / 1e6);
  double mean = 0;
  for (double f : frame) mean += f;
  if (!frame.empty()) mean /= frame.size();
  const double p99 = Percentile(frame, 0.99);
  const double cpu = 100.0 * (u1 - u0) / sysconf(_SC_CLK_TCK) / ((t1 - t0) / 1e9);
  std::printf("frames=%llu first_ms=%.1f mean_ms=%.2f p99_ms=%.2f rss_kb=%ld cpu_pct=%.1f\n",
              static_cast<unsigned long long>(c1 - c0), firstMs, mean, p99, rss, cpu);
  munmap(mapped, sizeof(SwapLog));
  unlink(logPath);
  return 0;
}
