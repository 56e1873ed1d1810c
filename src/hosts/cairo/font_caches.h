// Cairo and fontconfig keep font data for the whole process; leak checkers
// report it at exit unless it is released first.
#pragma once

namespace hosts {

// Frees the process-wide font caches. Call once at exit, after every canvas
// and surface is gone; drawing text afterwards would load them again.
void releaseFontCaches();

}  // namespace hosts
