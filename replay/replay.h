// The replay harness: lets a game run unattended, deterministically and fast.
//
// With REPLAY_SCRIPT unset nothing here changes what a game does. With it set, the engine layer
//   - takes its clock from Now() and calls AdvanceClock() once per frame (REPLAY_FRAME_MS each),
//   - feeds the input events TakeDueInput() returns to the game as if a player made them,
//   - calls FinishFrame() after drawing a frame and before showing it, which writes the captures
//     and state dumps that have come due,
//   - quits as if the window were closed once QuitRequested() says so (a quit event, or the
//     script has run out),
//   - reports sounds, music, message boxes and missing files through Trace(),
//   - with REPLAY_SOUND=1, mixes the game's sound on the virtual clock into REPLAY_OUT/sound.wav
//     (CaptureSound()), so a test hears the same minute of play every time.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace replay {

enum class EventKind {
  KeyDown,
  KeyUp,
  MouseMove,
  MouseDown,
  MouseUp,
  Window,   // the window manager's doing: `name` is focus-lost, focus-gained, minimized,
            // restored or resize (then x, y are the new client size)
  PadDown,  // a game controller: `key` is SDL's button name (a, b, start, dpup, ...)
  PadUp,
  PadAxis,  // `key` is SDL's axis name (leftx, righty, lefttrigger, ...), x the value
  PadAdded,
  PadRemoved,
  Capture,
  State,
  Quit
};

enum class MouseButton { None, Left, Right, Middle };

struct Event {
  uint64_t ms = 0;
  EventKind kind = EventKind::Quit;
  std::string key;   // key events: the SDL key name ("Left", "Return", "W", "Left Alt")
  int x = 0, y = 0;  // mouse move
  MouseButton button = MouseButton::None;
  std::string name;  // capture and state events
  int line = 0;      // line of the script it came from
};

// A script that cannot be read; what() names the file, the line and what was expected.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses the text of a script. `fileName` only goes into error messages. Events keep the
// order of the file; times must not go backwards.
std::vector<Event> ParseScript(std::string_view text, const std::string& fileName);
std::vector<Event> LoadScript(const std::string& path);

// An RGBA image, rows top to bottom.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Writes what a game wants to show in a state dump: `name = value` lines.
class StateDump {
 public:
  void Add(std::string_view key, std::string_view value);
  void Add(std::string_view key, const char* value) { Add(key, std::string_view(value)); }
  void Add(std::string_view key, double value);
  void Add(std::string_view key, float value) { Add(key, static_cast<double>(value)); }
  void Add(std::string_view key, bool value) { Add(key, value ? "1" : "0"); }
  template <typename T>
  requires std::is_integral_v<T>
  void Add(std::string_view key, T value) { Add(key, std::string_view(std::to_string(value))); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

using StateHook = std::function<void(StateDump&)>;
using FrameGrabber = std::function<Image()>;

// Reads REPLAY_SCRIPT, REPLAY_OUT, REPLAY_SEED, REPLAY_FRAME_MS, REPLAY_START_LEVEL,
// REPLAY_PROGRESS and REPLAY_SOUND. Returns whether the harness is active. A script that cannot be
// read ends the program with the reason on standard error.
bool Init();
bool Active();
// Drops all harness state; for tests that start it more than once.
void Reset();
// Starts the harness from an already parsed script (tests); REPLAY_SOUND counts here too.
void Start(std::vector<Event> events, std::string outDir, uint32_t frameMs);

// Virtual milliseconds since start.
uint64_t Now();
uint32_t FrameMs();
void AdvanceClock();

// REPLAY_SEED when given, else `fallback` (the clock the game would have used).
uint32_t Seed(uint32_t fallback);
// REPLAY_START_LEVEL when given, else `fallback`: the level a new game starts at, so that a long
// unattended run (tools/soak) reaches every level and not only those a random player can win.
int StartLevel(int fallback);

// Input events (keys, mouse, window and controller events) whose time has come, in script order.
std::vector<Event> TakeDueInput();
// Writes the captures and state dumps whose time has come. `grab` is only called when a
// capture is due. With REPLAY_PROGRESS naming a file, about once a second of real time that file
// is rewritten with the frames drawn, the virtual time and the peak resident size, so a watcher can
// tell a hang (no new frame) and see memory grow while the run goes on. When the run ends (the
// script runs out, or the program exits however it does) frames.txt gets the real time to the first
// frame, mean and 99th-percentile real frame times and the peak resident size, for the benchmarks,
// and frame_ms.txt every frame's real time in order, to tell which moments the slow ones were.
void FinishFrame(const FrameGrabber& grab);
bool QuitRequested();

// The game's key state, written by `state` events.
void SetStateHook(StateHook hook);
void WriteState(const std::string& name);
void WriteCapture(const std::string& name, const Image& image);

// Sound on the virtual clock. A sound device plays in real time, which a scripted run does not
// keep; with REPLAY_SOUND=1 an engine opens its device as usual (the silent dummy one in tests)
// but hands its mixer to CaptureSound() instead of letting the device pull from it. From then on
// every AdvanceClock() asks the mixer for the frames the virtual time has reached (rate x ms /
// 1000 in all, 16-bit interleaved, `frames` at a time) and appends them to REPLAY_OUT/sound.wav,
// which is a whole WAV file after every frame. A sound started during a frame therefore starts
// in the file at that frame's time. A mixer handed over again (the device reopened) goes on in
// the same file when the format is the same.
bool SoundCaptureWanted();
using SoundMixer = std::function<void(int16_t* interleaved, int frames)>;
void CaptureSound(int rate, int channels, SoundMixer mix);
// The engine closes its device: the file goes on in silence, the mixer is no longer called.
void ReleaseSound();

// One line in REPLAY_OUT/trace.txt: "<ms> <kind> <detail>". Kinds used by the games: sound,
// sound-stop, music, music-stop, messagebox, missing-file.
void Trace(std::string_view kind, std::string_view detail);

}  // namespace replay
