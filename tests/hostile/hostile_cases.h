// The table of hostile inputs, tests/data/hostile/cases.json, as the tests
// use it: every case's input and expected outcome made into bytes by the
// same rules on every run, and a way to run a case through a Platform.
//
// An input (and an expected outcome) is a list of pieces, joined:
//   "text"                         the text's UTF-8 bytes
//   {"hex": "89504e47"}            those bytes
//   {"repeat": "<a>", "times": N}  the text N times
//   {"png": [W, H]}                a W x H PNG of a gradient (stb_image_write)
//   {"jpeg": [W, H]}               a W x H JPEG of it, quality 90
// and a picture piece may take "from" and "to", byte offsets that keep only
// part of it (to cut it short, or to patch its header between two parts).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/common/input_probe.h"
#include "runtime/platform.h"

namespace hostile {

struct Case {
    hosts::ProbeKind kind;
    std::string kindName;  // "xml", "image" or "url"
    std::string name;
    std::string input;
    std::string expect;  // in the words of hosts::probeInput
};

// The table at `path`; throws std::runtime_error, naming the case, when the file is malformed.
std::vector<Case> loadCases(const std::string& path);

// tests/data/hostile/cases.json of the source tree (ROOM_SOURCE_DIR when set).
std::string defaultCasesPath();

// What the platform made of the case; `pump` hands the platform's queued
// outcomes over and is called until one arrives (or for at most 20 s, then
// "no outcome").
std::string runCase(rt::Platform& platform, const Case& c, const std::function<void()>& pump);

}  // namespace hostile
