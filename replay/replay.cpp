/*
 * Runs a game from a script on a virtual clock and records what it did. The script text becomes a
 * list of events ordered by time, and one process-wide state object, reached through H(), holds
 * that list, the clock and the open output files. Two cursors walk the same list: TakeDueInput()
 * hands out keys, mouse, window and pad events, while FinishFrame() carries out captures, state
 * dumps and quit. AdvanceClock() moves the time by a fixed step and writes the sound that belongs
 * to it. Start() resets everything first, so hooks, mixers and overrides must be set after it.
 */
#include "replay.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "writers.h"

namespace replay {
namespace {

// All state of one run. Default values describe an inactive harness, and Reset() returns to them
// by assigning a fresh object, so a new field needs a default that is right before Start().
struct Harness {
  bool active = false;
  std::vector<Event> events;
  size_t nextInput = 0;   // first event not yet handed out as input
  size_t nextOutput = 0;  // first capture/state/quit event not yet handled
  std::string outDir;
  uint32_t frameMs = 16;
  uint64_t now = 0;
  bool quit = false;
  bool haveSeed = false;
  uint32_t seed = 0;
  bool haveStartLevel = false;
  int startLevel = 0;
  std::string progressFile;
  // Far enough in the past that the first finished frame passes the one-second test in
  // WriteProgress().
  double lastProgress = -1e9;  // ms since started
  StateHook stateHook;
  std::ofstream trace;
  // Real time, for the frame-time benchmarks: when the harness started and when each frame ended.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::vector<double> frameEnds;  // ms since started
  bool statsWritten = false;
  // Sound on the virtual clock: the engine's mixer and the file it fills.
  bool soundWanted = false;
  SoundMixer soundMixer;
  int soundRate = 0, soundChannels = 0;
  uint64_t soundFrames = 0;  // frames written so far
  // Owned as a bare handle: assigning over the struct does not close it, so Reset() and
  // CaptureSound() call fclose() first.
  std::FILE* soundFile = nullptr;
};

// Built on the first call and destroyed at exit. Start() depends on that moment for the order of
// its exit handler.
Harness& H() {
  static Harness h;
  return h;
}

// Defined by exclusion, so a newly added EventKind counts as input until it is listed here.
bool IsInput(EventKind k) {
  return k != EventKind::Capture && k != EventKind::State && k != EventKind::Quit;
}

// SDL spells the modifier keys with a space ("Left Alt"), which a script line cannot hold.
std::string KeyName(std::string_view word) {
  static const std::pair<std::string_view, std::string_view> aliases[] = {
      {"LAlt", "Left Alt"},    {"RAlt", "Right Alt"},    {"LCtrl", "Left Ctrl"},
      {"RCtrl", "Right Ctrl"}, {"LShift", "Left Shift"}, {"RShift", "Right Shift"},
      {"LGui", "Left GUI"},    {"RGui", "Right GUI"},
  };
  for (const auto& [alias, name] : aliases)
    if (word == alias) return std::string(name);
  // Words without an alias pass through unchanged and unchecked.
  return std::string(word);
}

// The result points into `line`, so the text must outlive it. Runs of separators give no empty
// words, and counting '\r' as one lets scripts with Windows line ends parse alike.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole word must be a number that fits T: "12x", "+5" and an empty word fail, as does "-1"
// for an unsigned T. `out` may already be changed when the result is false, as with "12x".
template <typename T>
bool ParseNumber(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool SafeName(std::string_view name) {
  // Names become file names in REPLAY_OUT: keep them to one plain path component.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
      return false;
  return true;
}

// Overwrites four bytes of a file, little-endian: the sizes in a WAV header.
void PutLe32At(std::FILE* f, long offset, uint32_t value) {
  // Lowest byte first: 300 is written as 2C 01 00 00. The file position ends up just after these
  // bytes, so the caller must seek before appending.
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                            uint8_t(value >> 24)};
  std::fseek(f, offset, SEEK_SET);
  std::fwrite(bytes, 1, 4, f);
}

}  // namespace

// Takes one line at a time off the front of `text` and throws ScriptError at the first bad one, so
// a caller gets either the full list or nothing.
std::vector<Event> ParseScript(std::string_view text, const std::string& fileName) {
  std::vector<Event> events;
  int lineNo = 0;
  uint64_t lastMs = 0;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // The last line may lack a newline. npos + 1 wraps to 0, which would give the same text again
    // and loop forever, hence the separate case.
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++lineNo;
    // A '#' starts a comment anywhere in a line, even inside a word. The line was counted before
    // this, so blank and comment lines keep the numbers in messages right.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;

    // Does not return: the checks below rely on the throw, for example before w[1] is read.
    auto fail = [&](const std::string& expected) {
      throw ScriptError(fileName + ":" + std::to_string(lineNo) + ": expected " + expected);
    };
    Event e;
    e.line = lineNo;
    if (!ParseNumber(w[0], e.ms)) fail("a time in milliseconds, found '" + std::string(w[0]) + "'");
    // Equal times are allowed and keep script order. TakeDueInput() and FinishFrame() stop at the
    // first event that is not due, so an earlier time further down would be held back.
    if (e.ms < lastMs) fail("a time not before " + std::to_string(lastMs));
    lastMs = e.ms;
    if (w.size() < 2)
      fail("an event after the time (key, mouse, window, pad, capture, state or quit)");
    const std::string_view verb = w[1];
    if (verb == "key") {
      if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) fail("'key down|up <KEY>'");
      e.kind = w[2] == "down" ? EventKind::KeyDown : EventKind::KeyUp;
      e.key = KeyName(w[3]);
    } else if (verb == "mouse") {
      if (w.size() >= 3 && w[2] == "move") {
        // The word count is tested first, so w[3] and w[4] are read only when they exist. The
        // other checks here use the same order.
        if (w.size() != 5 || !ParseNumber(w[3], e.x) || !ParseNumber(w[4], e.y))
          fail("'mouse move <x> <y>' with whole numbers");
        e.kind = EventKind::MouseMove;
      } else if (w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
        e.kind = w[2] == "down" ? EventKind::MouseDown : EventKind::MouseUp;
        if (w[3] == "left")
          e.button = MouseButton::Left;
        else if (w[3] == "right")
          e.button = MouseButton::Right;
        else if (w[3] == "middle")
          e.button = MouseButton::Middle;
        else
          fail("a mouse button: left, right or middle");
      } else {
        fail("'mouse move <x> <y>' or 'mouse down|up left|right|middle'");
      }
    } else if (verb == "window") {
      e.kind = EventKind::Window;
      if (w.size() == 5 && w[2] == "resize") {
        if (!ParseNumber(w[3], e.x) || !ParseNumber(w[4], e.y) || e.x <= 0 || e.y <= 0)
          fail("'window resize <width> <height>' with positive whole numbers");
      } else if (w.size() != 3 || (w[2] != "focus-lost" && w[2] != "focus-gained" &&
                                   w[2] != "minimized" && w[2] != "restored")) {
        fail("'window focus-lost|focus-gained|minimized|restored' or 'window resize <w> <h>'");
      }
      // Copied into a string of its own, since the words are views of text that LoadScript()
      // discards on return.
      e.name = std::string(w[2]);
    } else if (verb == "pad") {
      if (w.size() == 3 && (w[2] == "added" || w[2] == "removed")) {
        e.kind = w[2] == "added" ? EventKind::PadAdded : EventKind::PadRemoved;
      } else if (w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
        e.kind = w[2] == "down" ? EventKind::PadDown : EventKind::PadUp;
        e.key = std::string(w[3]);
      } else if (w.size() == 5 && w[2] == "axis") {
        // The range of a signed 16-bit number, which is how SDL reports an axis.
        if (!ParseNumber(w[4], e.x) || e.x < -32768 || e.x > 32767)
          fail("'pad axis <AXIS> <value>' with a value from -32768 to 32767");
        e.kind = EventKind::PadAxis;
        e.key = std::string(w[3]);
      } else {
        fail("'pad added|removed', 'pad down|up <BUTTON>' or 'pad axis <AXIS> <value>'");
      }
    } else if (verb == "capture" || verb == "state") {
      // The name becomes a file name: captures add .png and states .txt, so one name can serve
      // both.
      if (w.size() != 3 || !SafeName(w[2]))
        fail("'" + std::string(verb) + " <name>' with a name of letters, digits, '-', '_' or '.'");
      e.kind = verb == "capture" ? EventKind::Capture : EventKind::State;
      e.name = std::string(w[2]);
    } else if (verb == "quit") {
      if (w.size() != 2) fail("nothing after 'quit'");
      e.kind = EventKind::Quit;
    } else {
      fail("key, mouse, window, pad, capture, state or quit, found '" + std::string(verb) + "'");
    }
    events.push_back(std::move(e));
  }
  return events;
}

// Read in binary and parsed in one go. The temporary string lives until ParseScript() returns, and
// the events hold no views of it.
std::vector<Event> LoadScript(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw ScriptError(path + ": cannot open the replay script");
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseScript(ss.str(), path);
}

void StateDump::Add(std::string_view key, std::string_view value) {
  text_.append(key).append(" = ").append(value).append("\n");
}

// Six significant digits hide the noise of a float widened to double: 0.1f prints as 0.1, not
// 0.100000001.
void StateDump::Add(std::string_view key, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", value);
  Add(key, std::string_view(buf));
}

// Closes both files before dropping the state. The fresh object also takes a new `started`, so
// real frame times count from here.
void Reset() {
  Harness& h = H();
  h.trace.close();
  if (h.soundFile) std::fclose(h.soundFile);
  h = Harness();
}

void WriteFrameStatsAtExit();

void Start(std::vector<Event> events, std::string outDir, uint32_t frameMs) {
  // Must come before atexit(): it makes H() build its object, and exit work runs in reverse order,
  // so the handler still finds the harness alive.
  Reset();
  // A game that quits by itself (a message box, its own exit) still leaves its frame figures.
  static const bool atExitSet = std::atexit(WriteFrameStatsAtExit) == 0;
  (void)atExitSet;
  Harness& h = H();
  h.active = true;
  h.events = std::move(events);
  h.outDir = std::move(outDir);
  // A step of 0 would stop the clock and no later event would come due. Init() refuses 0 before it
  // gets here.
  h.frameMs = frameMs == 0 ? 16 : frameMs;
  const char* sound = std::getenv("REPLAY_SOUND");
  h.soundWanted = sound && std::string_view(sound) == "1";
  // Opening a stream does not create directories, so this precedes the trace file.
  std::filesystem::create_directories(h.outDir);
  h.trace.open(std::filesystem::path(h.outDir) / "trace.txt", std::ios::trunc);
}

// Without a script it returns before touching any state. Otherwise each exception thrown in the
// block ends the program with status 2.
bool Init() {
  const char* script = std::getenv("REPLAY_SCRIPT");
  if (!script || !*script) return false;
  try {
    std::vector<Event> events = LoadScript(script);
    const char* out = std::getenv("REPLAY_OUT");
    uint32_t frameMs = 16;
    if (const char* f = std::getenv("REPLAY_FRAME_MS"); f && *f) {
      if (!ParseNumber(std::string_view(f), frameMs) || frameMs == 0)
        throw ScriptError(
            std::string("REPLAY_FRAME_MS: expected a positive whole number, found '") + f + "'");
    }
    Start(std::move(events), out && *out ? out : "replay-out", frameMs);
    // The overrides are stored only now, because Start() resets the harness and would wipe them.
    if (const char* s = std::getenv("REPLAY_SEED"); s && *s) {
      if (!ParseNumber(std::string_view(s), H().seed))
        throw ScriptError(std::string("REPLAY_SEED: expected a whole number, found '") + s + "'");
      H().haveSeed = true;
    }
    if (const char* l = std::getenv("REPLAY_START_LEVEL"); l && *l) {
      if (!ParseNumber(std::string_view(l), H().startLevel))
        throw ScriptError(std::string("REPLAY_START_LEVEL: expected a whole number, found '") + l +
                          "'");
      H().haveStartLevel = true;
    }
    if (const char* p = std::getenv("REPLAY_PROGRESS"); p && *p) H().progressFile = p;
  } catch (const std::exception& e) {
    std::cerr << "replay: " << e.what() << "\n";
    std::exit(2);
  }
  return true;
}

bool Active() {
  return H().active;
}
uint64_t Now() {
  return H().now;
}
uint32_t FrameMs() {
  return H().frameMs;
}
void AdvanceClock() {
  Harness& h = H();
  h.now += h.frameMs;
  if (!h.soundFile) return;
  // Counted from the total time, not added up per frame, so rounding does not build up. At 44100
  // Hz and 16 ms the totals are 705, 1411 and 2116, giving shares of 705, 706 and 705.
  const uint64_t due = h.now * static_cast<uint64_t>(h.soundRate) / 1000;
  std::vector<int16_t> block;
  while (h.soundFrames < due) {
    // Long steps are split so that the mixer is asked for at most 4096 frames at once.
    const int frames = static_cast<int>(std::min<uint64_t>(due - h.soundFrames, 4096));
    // Zeroed first, so without a mixer the block is silence and the file still keeps up with the
    // clock.
    block.assign(static_cast<size_t>(frames) * static_cast<size_t>(h.soundChannels), 0);
    if (h.soundMixer) h.soundMixer(block.data(), frames);
    std::fwrite(block.data(), sizeof(int16_t), block.size(), h.soundFile);
    h.soundFrames += static_cast<uint64_t>(frames);
  }
  // The sizes in the header follow, so the file is whole whenever the program stops.
  const uint32_t dataBytes =
      static_cast<uint32_t>(h.soundFrames * static_cast<uint64_t>(h.soundChannels) * 2);
  // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36. With 20 stereo
  // frames written, dataBytes is 80 and this field holds 116.
  PutLe32At(h.soundFile, 4, 36 + dataBytes);
  PutLe32At(h.soundFile, 40, dataBytes);
  // Back to the end, or the next block would overwrite the samples right after the header.
  std::fseek(h.soundFile, 0, SEEK_END);
  std::fflush(h.soundFile);
}

// The file stays open, so AdvanceClock() keeps writing and a later CaptureSound() of the same
// format can carry on.
void ReleaseSound() {
  H().soundMixer = nullptr;
}

bool SoundCaptureWanted() {
  return H().active && H().soundWanted;
}

void CaptureSound(int rate, int channels, SoundMixer mix) {
  Harness& h = H();
  if (!h.active || rate <= 0 || channels <= 0 || !mix) return;
  // Same format: only the mixer changes, and soundFrames goes on counting. Another format opens
  // the file anew, with silence up to the current time.
  if (h.soundFile && rate == h.soundRate && channels == h.soundChannels) {
    h.soundMixer = std::move(mix);
    return;
  }
  if (h.soundFile) std::fclose(h.soundFile);
  const std::string path = (std::filesystem::path(h.outDir) / "sound.wav").string();
  h.soundFile = std::fopen(path.c_str(), "w+b");
  if (!h.soundFile) {
    std::cerr << "replay: cannot write " << path << "\n";
    std::exit(2);
  }
  h.soundMixer = std::move(mix);
  h.soundRate = rate;
  h.soundChannels = channels;
  // Whatever time passed before the mixer came is silence, so the file's time is the script's.
  const uint64_t before = h.now * static_cast<uint64_t>(rate) / 1000;
  // One sample per channel and frame: 20 ms at 1000 Hz in stereo is 20 frames, so 40 zeros.
  const std::vector<int16_t> silence(static_cast<size_t>(before * static_cast<uint64_t>(channels)));
  const writers::Bytes riff = writers::EncodeWav16(rate, channels, silence);
  std::fwrite(riff.data(), 1, riff.size(), h.soundFile);
  // AdvanceClock() continues from this count, so the silence is not written twice.
  h.soundFrames = before;
  std::fflush(h.soundFile);
}

// A separate flag records that a seed was given, so 0 is a usable seed. StartLevel() works the
// same way.
uint32_t Seed(uint32_t fallback) {
  return H().haveSeed ? H().seed : fallback;
}
int StartLevel(int fallback) {
  return H().haveStartLevel ? H().startLevel : fallback;
}

namespace {

// Linux gives ru_maxrss in kilobytes, and it is a peak, so it does not fall when memory is freed.
long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Written beside and renamed over, so a watcher never reads half a file.
void WriteProgress(Harness& h, double nowMs) {
  // Limited by real time, not virtual time, since a scripted run may go through many virtual
  // seconds in one real one.
  if (h.progressFile.empty() || nowMs - h.lastProgress < 1000) return;
  h.lastProgress = nowMs;
  const std::string part = h.progressFile + ".part";
  {
    std::ofstream f(part, std::ios::trunc);
    f << "frames = " << h.frameEnds.size() << "\n"
      << "time_ms = " << h.now << "\n"
      << "peak_rss_kb = " << PeakRssKb() << "\n";
  }
  // The block above has closed the stream by now, so the renamed file holds all its lines.
  std::rename(part.c_str(), h.progressFile.c_str());
}

// frames.txt: how the run felt in real time. Written once, when the run ends.
void WriteFrameStats(Harness& h) {
  // Reached from FinishFrame() and from the exit handler; the flag lets the first call win.
  if (h.statsWritten || h.outDir.empty()) return;
  h.statsWritten = true;
  std::vector<double> frame;
  // N frame ends give N - 1 durations. With fewer than two frames the mean and p99 stay 0.
  for (size_t i = 1; i < h.frameEnds.size(); ++i)
    frame.push_back(h.frameEnds[i] - h.frameEnds[i - 1]);
  double mean = 0.0, p99 = 0.0;
  if (!frame.empty()) {
    for (double f : frame) mean += f;
    mean /= frame.size();
    // Sorting loses the order of the run, so frame_ms.txt below works from frameEnds again.
    std::sort(frame.begin(), frame.end());
    // With 250 durations the index is 247 (247.5 cut down), which leaves two slower ones above it.
    p99 = frame[std::min(frame.size() - 1, static_cast<size_t>(frame.size() * 0.99))];
  }
  {
    // Every frame's time in order, to find which moments the slow ones are.
    std::ofstream each(std::filesystem::path(h.outDir) / "frame_ms.txt", std::ios::trunc);
    for (size_t i = 1; i < h.frameEnds.size(); ++i)
      each << i << " " << h.frameEnds[i] - h.frameEnds[i - 1] << "\n";
  }
  std::ofstream f(std::filesystem::path(h.outDir) / "frames.txt", std::ios::trunc);
  f << "frames = " << h.frameEnds.size() << "\n"
    << "first_frame_ms = " << (h.frameEnds.empty() ? 0.0 : h.frameEnds.front()) << "\n"
    << "mean_frame_ms = " << mean << "\n"
    << "p99_frame_ms = " << p99 << "\n"
    << "peak_rss_kb = " << PeakRssKb() << "\n";
}

}  // namespace

void WriteFrameStatsAtExit() {
  if (H().active) WriteFrameStats(H());
}

// Moves past output events without returning them, so they do not block later input. After a long
// step it returns everything that came due meanwhile.
std::vector<Event> TakeDueInput() {
  Harness& h = H();
  std::vector<Event> due;
  while (h.nextInput < h.events.size() && h.events[h.nextInput].ms <= h.now) {
    if (IsInput(h.events[h.nextInput].kind)) due.push_back(h.events[h.nextInput]);
    ++h.nextInput;
  }
  return due;
}

void FinishFrame(const FrameGrabber& grab) {
  Harness& h = H();
  // Taken before any output is written, so the cost of encoding a capture falls into the next
  // frame's time.
  h.frameEnds.push_back(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - h.started)
          .count());
  WriteProgress(h, h.frameEnds.back());
  // A quit does not end the loop: a capture due in the same frame is still written, even if it
  // stands after the quit.
  while (h.nextOutput < h.events.size() && h.events[h.nextOutput].ms <= h.now) {
    const Event& e = h.events[h.nextOutput++];
    // Without a grabber a due capture is passed over, not kept for later.
    if (e.kind == EventKind::Capture && grab)
      WriteCapture(e.name, grab());
    else if (e.kind == EventKind::State)
      WriteState(e.name);
    else if (e.kind == EventKind::Quit)
      h.quit = true;
  }
  // This cursor also passes input events, so the script has run out once its last event of
  // whatever kind is due. An empty script ends at the first frame.
  if (h.nextOutput >= h.events.size()) h.quit = true;
  if (h.quit) WriteFrameStats(h);
}

// An inactive harness has no events, so FinishFrame() sets `quit` there too; testing `active`
// keeps that from closing an ordinary game.
bool QuitRequested() {
  return H().active && H().quit;
}

// Start() and Init() drop the hook through Reset(), so set it after them.
void SetStateHook(StateHook hook) {
  H().stateHook = std::move(hook);
}

// time_ms comes first and is written even without a hook.
void WriteState(const std::string& name) {
  Harness& h = H();
  StateDump dump;
  dump.Add("time_ms", h.now);
  if (h.stateHook) h.stateHook(dump);
  std::ofstream f(std::filesystem::path(h.outDir) / (name + ".txt"), std::ios::trunc);
  f << dump.Text();
}

void WriteCapture(const std::string& name, const Image& image) {
  // An empty image writes no file. Otherwise rgba must hold width * height * 4 bytes, as only its
  // pointer is passed on.
  if (image.width <= 0 || image.height <= 0) return;
  writers::WriteFile(
      (std::filesystem::path(H().outDir) / (name + ".png")).string(),
      writers::EncodePng(image.width, image.height, writers::PngColor::Rgba, image.rgba.data()));
}

void Trace(std::string_view kind, std::string_view detail) {
  Harness& h = H();
  if (!h.active || !h.trace) return;
  h.trace << h.now << ' ' << kind << ' ' << detail << '\n';
  // Flushed per line, so the trace can be read during the run and survives a sudden end.
  h.trace.flush();
}

}  // namespace replay
