// The native host's command line.
//
//   escape_room [--settings FILE] [--trace] [--no-browser]
//               [--frames N] [--snapshot FILE.png] [--canvas-snapshot FILE.png]
//               [--inject SPEC]... [--inject-file FILE] [--seed N] [--fixed-step]
//               [--events FILE]
//
// --settings   the settings file (default: settings.txt beside the program)
// --trace      print what the game does, one line each, to stdout
// --no-browser write URLs to the log instead of opening them
// --frames N   run N display frames, then (after --snapshot) exit with 0
// --snapshot   write the window's picture (read back from the renderer) as
//              PNG when the run ends
// --canvas-snapshot  also write a full Cairo drawing of the last frame, to compare
// --inject     put an input event into SDL's queue at a display frame:
//              F:tap:X,Y  F:touch:X,Y  F:key:escape|back|tab|enter|backspace
//              F:text:STRING  F:background  F:foreground  F:resize:W,H  F:quit
//              F:down:X,Y  F:move:X,Y  F:up:X,Y   (one finger held, moved, lifted)
// --inject-file  the same specs, one a line
// --seed N     the game's random seed (default: from the clock)
// --fixed-step one display frame each turn of the loop, as fast as it goes, on
//              the game's own clock: a run that replays the same way every time
// --events     write the game's own events (its trace lines and field changes,
//              nothing of the host's) to FILE, as every host writes them
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hosts {

struct InjectedInput {
    enum class Kind { Tap, Touch, Down, Move, Up, Key, Text, Background, Foreground, Resize, Quit } kind = Kind::Tap;
    long frame = 0;
    double x = 0, y = 0;  // Tap, Touch: window points; Resize: the new size
    std::string text;     // Key: its name; Text: what is typed
};

struct NativeOptions {
    std::string settingsPath;  // empty: beside the program
    bool trace = false;
    bool openBrowser = true;
    long frames = 0;  // 0: run until the game or the user ends it
    std::string snapshotPath;
    std::string canvasSnapshotPath;
    std::vector<InjectedInput> inject;
    std::uint64_t seed = 0;  // 0: from the clock
    bool fixedStep = false;
    std::string eventsPath;  // empty: none written
};

// The options, or nothing with `error` saying which argument is wrong.
std::optional<NativeOptions> parseOptions(const std::vector<std::string>& args, std::string* error);

// One --inject spec; nothing when it is malformed.
std::optional<InjectedInput> parseInjection(const std::string& spec);

}  // namespace hosts
