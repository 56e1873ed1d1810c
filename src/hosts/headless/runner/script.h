// The runner's input language: one command a line, "#" starts a comment.
//
//   wait 500ms | wait 2s | wait 12f      virtual time, or display frames
//   tap PATH | tap @X,Y                  press and release at once
//   press PATH | press @X,Y; move @X,Y; release @X,Y
//   drag PATH to PATH|@X,Y               a stroke over several frames
//   follow PATH 40f                      a finger pressed on the object and kept on it,
//                                        frame by frame, as it moves; then lifted (sooner
//                                        if the object goes)
//   swipe @X1,Y1 @X2,Y2
//   key back|tab|backspace|enter; type TEXT
//   background; foreground; resize W H
//   snapshot FILE.png
//   print EXPR        a game field ("MyVar.key1_taken", "netStatus") or PATH.property
//                     (visible, x, y, alpha, currentFrame, currentLabel, isPlaying, text, ...)
//   set MyVar.NAME true|false   a progress flag: before the play screen is set up, or
//                     while no object animates (the input lock free); see game/script_hooks.h
//
// PATH is a dotted chain of instance names from the document ("gameAll.games.v_f9.box1").
// A tap or press must reach what a finger could: a named object that is hidden
// (or under a hidden ancestor), draws nothing, whose middle lies off the stage,
// or that something else covers is an error, and so is a point outside the
// stage. It lands on the object's middle, or on the nearest point of its
// drawing when the middle is a hole. A drag's end only has to lie over its target.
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
    SetFlag,
    Follow,
};

struct Command {
    int line = 0;
    CommandKind kind = CommandKind::WaitMs;
    double amount = 0;  // ms or frames
    Target from, to;    // pointer targets
    int width = 0, height = 0;
    std::string text;  // snapshot file, print expression, typed text, flag name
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
