// The runner's input language: one command a line, "#" starts a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace runner {

// Where a pointer command acts: an object by its dotted path, or a stage point.
struct Target {
    bool isPoint = false;
    std::string path;
    rt::Point point;
};

enum class CommandKind {
    WaitMs,
    WaitFrames,
    Tap,
    Press,
    Move,
    Release,
    Drag,
    Swipe,
    KeyBack,
    KeyTab,
    KeyBackspace,
    KeyEnter,
    Type,
    Background,
    Foreground,
    Resize,
    Snapshot,
    Print,
};

struct Command {
    int line = 0;
    CommandKind kind = CommandKind::WaitMs;
    double amount = 0;  // ms or frames
    Target from, to;    // pointer targets
    int width = 0, height = 0;
    std::string text;  // snapshot file, print expression, typed text
};

struct ParseError {
    int line = 0;
    std::string message;
};

// Parses a whole script; stops at the first line it cannot read.
bool parseScript(const std::string& source, std::vector<Command>& out, ParseError& error);

// Parses "@X,Y" into a point; false when malformed.
bool parsePoint(const std::string& token, rt::Point& out);

}  // namespace runner
