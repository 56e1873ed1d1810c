/*
 * Builds a whole game on a headless platform and a stage of its own, then hands its control to a
 * script runner. The runner pumps the platform, calls the step hook and reports each line it
 * resolved, which becomes the replayable record. The game's state is global, so a new session
 * resets it and two must not be played side by side.
 */
#include "play_session.h"

#include "art/sounds/sounds.h"
#include "game/classes.h"
#include "game/entry.h"
#include "game/play/game_screen.h"
#include "game/script_hooks.h"
#include "game/services.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "hosts/cairo/font_caches.h"

namespace randomplay {

namespace {
constexpr size_t kTraceKept = 40;
}

PlaySession::PlaySession(SessionConfig config) : config_(config) {
    static std::uint64_t sessions = 0;
    serial_ = ++sessions;
    // Must come before startApp, or the game would start on the last session's flags.
    game::MyVar = game::MyVarRecord();
    platform_ = std::make_unique<hosts::HeadlessPlatform>([this](const std::string& l) { keepTrace(l); });
    if (config_.probeAnswers)
        platform_->setHttpResponder([](const std::string&) {
            rt::HttpResult r;
            r.ok = true;
            r.status = 200;
            return std::optional<rt::HttpResult>(r);
        });
    stage_ = std::make_unique<rt::Stage>(game::library(), 30, config_.seed, 800, 480);
    stage_->setTraceSink([this](const std::string& l) { keepTrace(l); });
    // Silent sounds under every name the game plays: rendering the real ones
    // would cost more than the play; only whether they play matters here.
    auto silence = std::make_shared<rt::PcmSound>();
    silence->sampleRate = 22050;
    // 2205 samples at 22050 a second make 0.1 s; every name shares this one buffer.
    silence->samples.assign(2205, 0);
    for (const std::string& name : art::soundNames()) platform_->registerSound(name, silence);
    game::services().musicPending = false;
    game::startApp(*stage_, *platform_);

    runner::RunnerHooks hooks;
    hooks.pump = [this](double nowMs) { platform_->pump(nowMs); };
    // The hook is looked up at each call, so one set after construction still takes effect.
    hooks.afterStep = [this] {
        if (stepHook_) stepHook_();
    };
    hooks.snapshot = [this](const std::string& name, std::string& error) {
        if (snapshotHook_) return snapshotHook_(name, error);
        error = "no snapshots in this session";
        return false;
    };
    hooks.resolved = [this](const std::string& line) {
        if (!line.empty()) played_.push_back(line);
    };
    hooks.setFlag = [this](const std::string& name, bool value, std::string& why) {
        return game::setFlagFromScript(*stage_, name, value, why);
    };
    runner_ = std::make_unique<runner::ScriptRunner>(*stage_, hooks, prints_);
}

PlaySession::~PlaySession() {
    // The runner refers to the stage, and the game was started on both stage and platform, so they
    // go in reverse order of their making.
    runner_.reset();
    stage_.reset();
    platform_.reset();
    // Fonts stay cached for the whole process otherwise, which leak checkers report.
    hosts::releaseFontCaches();
}

void PlaySession::keepTrace(const std::string& line) {
    // The platform can trace before the stage exists; such lines are stamped 0. Otherwise
    // microseconds are cut to whole ms: 1234567 gives "1234".
    trace_.push_back(std::to_string(stage_ ? stage_->nowUs() / 1000 : 0) + " " + line);
    if (trace_.size() > kTraceKept) trace_.pop_front();
}

bool PlaySession::play(const std::string& lines, std::string& error) {
    std::vector<runner::Command> commands;
    runner::ParseError parse;
    // The whole text is parsed first, so a bad last line means that none of it is played.
    if (!runner::parseScript(lines, commands, parse)) {
        error = "line " + std::to_string(parse.line) + ": " + parse.message;
        return false;
    }
    return play(commands, error);
}

bool PlaySession::play(const std::vector<runner::Command>& commands, std::string& error) {
    runner::ParseError failed;
    if (runner_->run(commands, failed)) return true;
    error = failed.message;
    return false;
}

game::AppRoot* PlaySession::root() const { return dynamic_cast<game::AppRoot*>(stage_->document()); }

game::ScreenFlow* PlaySession::flow() const {
    game::AppRoot* r = root();
    return r ? r->gameAll() : nullptr;
}

game::GameScreen* PlaySession::games() const {
    game::ScreenFlow* f = flow();
    game::GameScreen* gs = f ? f->games() : nullptr;
    // A play screen that exists but is off the stage counts as none.
    return gs && gs->onStage() ? gs : nullptr;
}

std::string PlaySession::screen() const {
    game::ScreenFlow* f = flow();
    return f ? f->screen() : "";
}

bool PlaySession::musicPlaying() const {
    // Music is told from other sounds by its loop flag alone.
    for (const auto& [handle, sound] : platform_->sounds())
        if (sound.loop) return true;
    return false;
}

}  // namespace randomplay
