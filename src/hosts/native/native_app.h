// The native host's window and main loop: the stage drawn by Cairo into an
// image surface at the window's pixel size, shown through a streaming SDL
// texture; frames paced at the stage's frame rate; redrawn only on change.
#pragma once

#include <string>

#include "options.h"

namespace hosts {

// Runs the game until it exits, the window closes or --frames are done.
// Returns the process exit code.
int runNativeHost(const NativeOptions& options, const std::string& programDir);

}  // namespace hosts
