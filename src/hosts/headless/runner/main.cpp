// room_runner: plays a script of input against the game on the headless host.
//
//   room_runner [--seed N] [--settings FILE] [--trace] [--points FILE] [--events FILE] [--demo] SCRIPT
//   (SCRIPT "-" reads standard input)
//
// --events FILE writes the game's own events (what it traces and the changes
// of its fields, no times, nothing of the host's): the lines every host writes
// alike for the same play.
//
// --points FILE writes the script as carried out, every named target replaced
// by the stage point it acted on, for hosts that play input by points.
//
// --demo drives the runtime's small demo scene instead of the game;
// --symbol NAME shows one symbol of the game's art alone, playing from its frame 1
// as drawn (no game code runs on it)
// (paths then start at NAME: "print compartment1.currentLabel").
//
// Exit status: 0 when every command was carried out, 1 at the first one that
// could not be (one error line names its line), 2 for bad arguments.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "runtime/event_log.h"
#include "runtime/field_watcher.h"
#include "game/entry.h"
#include "game/script_hooks.h"
#include "hosts/cairo/font_caches.h"
#include "hosts/cairo/stage_render.h"
#include "hosts/common/settings.h"
#include "hosts/headless/headless_platform.h"
#include "script.h"
#include "script_runner.h"

namespace {

int usage(const std::string& why) {
    std::cerr << "room_runner: " << why << "\n"
              << "usage: room_runner [--seed N] [--settings FILE] [--trace] [--points FILE] [--events FILE] [--demo | --symbol NAME] SCRIPT   (SCRIPT - reads stdin)\n";
    return 2;
}

bool readAll(std::istream& in, std::string& out) {
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// Whole milliseconds of virtual time, the prefix of every trace line.
std::string stamp(const rt::Stage& stage) { return std::to_string(stage.nowUs() / 1000); }

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    std::string settingsPath, scriptPath, pointsPath;
    bool trace = false;
    bool demo = false;
    std::string eventsPath;
    std::string symbol;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) return usage(std::string("bad seed \"") + argv[i] + "\"");
        } else if (a == "--settings" && i + 1 < argc) {
            settingsPath = argv[++i];
        } else if (a == "--points" && i + 1 < argc) {
            pointsPath = argv[++i];
        } else if (a == "--events" && i + 1 < argc) {
            eventsPath = argv[++i];
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--demo") {
            demo = true;
        } else if (a == "--symbol" && i + 1 < argc) {
            symbol = argv[++i];
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return usage("unknown option \"" + a + "\"");
        } else if (scriptPath.empty()) {
            scriptPath = a;
        } else {
            return usage("more than one script");
        }
    }
    if (scriptPath.empty()) return usage("no script");

    std::string source;
    if (scriptPath == "-") {
        readAll(std::cin, source);
    } else {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in || !readAll(in, source)) {
            std::cerr << scriptPath << ": cannot read the script\n";
            return 1;
        }
    }
    std::vector<runner::Command> commands;
    runner::ParseError error;
    if (!runner::parseScript(source, commands, error)) {
        std::cerr << scriptPath << ":" << error.line << ": " << error.message << "\n";
        return 1;
    }

    hosts::Settings settings;
    if (!settingsPath.empty()) {
        std::string settingsError;
        settings = hosts::Settings::fromFile(settingsPath, &settingsError);
        if (!settingsError.empty()) std::cerr << settingsError << "\n";
    }

    std::unique_ptr<rt::Stage> stage;
    auto traceLine = [&](const std::string& line) {
        if (trace && stage) std::cout << stamp(*stage) << " " << line << "\n";
    };
    hosts::HeadlessPlatform platform(traceLine, settings);
    const rt::SymbolLibrary& library = symbol.empty() ? game::library() : game::artLibrary();
    stage = std::make_unique<rt::Stage>(library, settings.number("frameRate", 30), seed, 800, 480);
    std::ofstream eventsOut;
    if (!eventsPath.empty()) {
        eventsOut.open(eventsPath);
        if (!eventsOut) return usage("cannot write \"" + eventsPath + "\"");
    }
    rt::EventLog events([&](const std::string& line) { eventsOut << line << "\n"; });
    stage->setTraceSink([&](const std::string& line) {
        traceLine(line);
        if (eventsOut.is_open()) events.traced(line);
    });

    rt::FieldWatcher watcher;
    runner::RunnerHooks hooks;
    hooks.pump = [&](double nowMs) {
        platform.pump(nowMs);
        // As a window checks them: after each step of time, not after each input.
        if (eventsOut.is_open() && stage->document()) events.afterFrame(*stage->document());
    };
    hooks.afterStep = [&] {
        if (trace && stage->document())
            watcher.check(*stage->document(),
                          [&](const std::string& name, const std::string& value) { traceLine(name + " = " + value); });
    };
    std::ofstream points;
    if (!pointsPath.empty()) {
        points.open(pointsPath);
        if (!points) return usage("cannot write \"" + pointsPath + "\"");
        hooks.resolved = [&](const std::string& line) { points << line << "\n"; };
    }
    hooks.setFlag = [&](const std::string& name, bool value, std::string& why) {
        return game::setFlagFromScript(*stage, name, value, why);
    };
    hooks.snapshot = [&](const std::string& file, std::string& why) {
        return hosts::writeStagePng(*stage, file, 1.0, &why);
    };

    try {
        if (demo) {
            game::startDemo(*stage, platform);
        } else if (!symbol.empty()) {
            auto shown = stage->library().create(symbol);
            shown->setName(symbol);
            stage->setDocument(shown);
        } else {
            game::start(*stage, platform);
        }
    } catch (const std::exception& e) {
        std::cerr << scriptPath << ": the game failed to start: " << e.what() << "\n";
        return 1;
    }
    if (stage->document()) {
        watcher.baseline(*stage->document());
        events.start(*stage->document());
    }

    runner::ScriptRunner run(*stage, hooks, std::cout);
    bool ok = run.run(commands, error);
    std::cout.flush();
    if (!ok) std::cerr << scriptPath << ":" << error.line << ": " << error.message << "\n";
    // Fonts stay cached for the whole process otherwise, which leak checkers report.
    stage.reset();
    hosts::releaseFontCaches();
    return ok ? 0 : 1;
}
