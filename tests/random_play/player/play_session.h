// The whole game on the headless host, driven through the script runner
// exactly as room_runner drives it (the same stepping of time, the same
// strokes), so that whatever a session played is a runner script that
// plays the same way again.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/headless_platform.h"
#include "hosts/headless/runner/script_runner.h"
#include "runtime/stage.h"

namespace game {
class AppRoot;
class ScreenFlow;
class GameScreen;
}  // namespace game

namespace randomplay {

struct SessionConfig {
    std::uint64_t seed = 1;     // the stage's random source
    bool probeAnswers = false;  // false: every request fails as "offline", as in room_runner
};

class PlaySession {
public:
    explicit PlaySession(SessionConfig config);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Parses and carries out lines of the runner's language; false with the
    // runner's reason when a line cannot be read or carried out (an exception
    // thrown by the game is one).
    bool play(const std::string& lines, std::string& error);
    bool play(const std::vector<runner::Command>& commands, std::string& error);

    // Called after every step of time and every input command.
    void setStepHook(std::function<void()> hook) { stepHook_ = std::move(hook); }
    // Carries out the script's `snapshot NAME` lines (refused without one).
    void setSnapshotHook(std::function<bool(const std::string& name, std::string& error)> hook) {
        snapshotHook_ = std::move(hook);
    }

    // Every command carried out so far, as a line of the runner's language
    // with its targets as stage points.
    const std::vector<std::string>& played() const { return played_; }
    // The latest lines the game and the platform traced.
    const std::deque<std::string>& recentTrace() const { return trace_; }

    const SessionConfig& config() const { return config_; }
    // Tells this session from any other made in this process.
    std::uint64_t serial() const { return serial_; }
    rt::Stage& stage() { return *stage_; }
    const rt::Stage& stage() const { return *stage_; }
    hosts::HeadlessPlatform& platform() { return *platform_; }
    const hosts::HeadlessPlatform& platform() const { return *platform_; }
    game::AppRoot* root() const;
    game::ScreenFlow* flow() const;
    // GameScreen while the play screen is on the stage, else nullptr.
    game::GameScreen* games() const;
    std::string screen() const;
    // A music loop is playing.
    bool musicPlaying() const;

private:
    void keepTrace(const std::string& line);

    SessionConfig config_;
    std::uint64_t serial_;
    std::unique_ptr<hosts::HeadlessPlatform> platform_;
    std::unique_ptr<rt::Stage> stage_;
    std::unique_ptr<runner::ScriptRunner> runner_;
    std::ostringstream prints_;  // what `print` lines write; nobody reads it
    std::function<void()> stepHook_;
    std::function<bool(const std::string&, std::string&)> snapshotHook_;
    std::vector<std::string> played_;
    std::deque<std::string> trace_;
};

}  // namespace randomplay
