// MyVar: the one record of everything the game remembers about the play in
// progress. Every part reads and writes its fields directly by name.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace game {

struct MyVarRecord {
#define FLAG(name) bool name = false;
#include "progress_flags.def"
#undef FLAG

    // Play record
    int gcount = 0;             // seconds of play counted by the play timer
    bool IsClick = false;       // an inventory item is being dragged
    double cframe = std::nan("");  // frame of the view an inspect view was opened from; unset at start
    std::string Minutes;        // final time, zero-padded
    std::string Seconds;
    double MilliSeconds = 0;
    bool FinalGameScore = false;  // a game has been finished

    // Clears IsClick, FinalGameScore and every progress flag; leaves the
    // timer's count, the final time and cframe.
    void resetch();
};

// A progress flag, as the rule tables name it.
using Flag = bool MyVarRecord::*;

// The record itself.
extern MyVarRecord MyVar;

struct FlagEntry {
    const char* name;
    bool MyVarRecord::*field;
};

// Every progress flag by name, in the order of the families.
const std::vector<FlagEntry>& progressFlags();
// The flag of that name, or nullptr.
bool* findFlag(MyVarRecord& record, const std::string& name);

}  // namespace game
