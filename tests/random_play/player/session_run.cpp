/*
 * Drives one play session after another and listens through two hooks: the step hook runs the
 * invariant checker and notes when the shown view changes, the snapshot hook passes each picture
 * to the picture checker. Steps are cut from the session's played lines by index, from a noted
 * start to the current end. A restart drops the steps and the view with the old session but keeps
 * the breaks and differences found so far.
 */
#include "session_run.h"

#include <algorithm>

#include "game/play/game_screen.h"

namespace randomplay {

namespace {

constexpr size_t kMostBreaks = 20;

// A runner line that is input (not time, not a snapshot).
bool isInput(const std::string& line) {
    // The trailing space keeps a longer word that merely begins with a verb from matching.
    for (const char* verb : {"tap ", "press ", "move ", "release ", "drag ", "swipe ", "type ", "key ", "follow "})
        if (line.rfind(verb, 0) == 0) return true;
    return false;
}

}  // namespace

std::string joinedSteps(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        while (j < lines.size() && lines[j] == "wait 1f") ++j;
        // A lone wait is copied unchanged below; three in a row become "wait 3f".
        if (j - i > 1) {
            out += "wait " + std::to_string(j - i) + "f\n";
            i = j;
            continue;
        }
        out += lines[i++] + "\n";
    }
    return out;
}

Run::Run(SessionConfig config, bool panelsLeftOpenKnown, std::string picturesDir)
    : config_(config), panelsLeftOpenKnown_(panelsLeftOpenKnown), picturesDir_(std::move(picturesDir)) {
    restart();
}

void Run::restart() {
    session_ = std::make_unique<PlaySession>(config_);
    checker_ = InvariantChecker(panelsLeftOpenKnown_);
    pictures_ = PictureChecker(picturesDir_);
    steps_.clear();
    view_.clear();
    enteredAt_ = 0;
    // Both hooks hold this object's address, so it must not move while the session lives.
    session_->setStepHook([this] { afterStep(); });
    session_->setSnapshotHook([this](const std::string& name, std::string&) {
        if (std::optional<std::string> d = pictures_.onSnapshot(*session_, name)) differences_.push_back(*d);
        return true;
    });
}

void Run::afterStep() {
    if (game::GameScreen* gs = session_->games(); gs && gs->currentView() != view_) {
        view_ = gs->currentView();
        enteredAt_ = session_->played().size();
    }
    // The view is tracked above even after the limit stops the checks, because enteredCleanly()
    // needs it.
    if (breaks_.size() >= kMostBreaks) return;
    Findings f = checker_.afterStep(*session_);
    for (std::string& b : f.breaks)
        if (std::find(breaks_.begin(), breaks_.end(), b) == breaks_.end()) breaks_.push_back(std::move(b));
    if (!f.known.empty()) known_ = f.known.front();
}

void Run::beginStep() {
    grouping_ = true;
    groupFrom_ = session_->played().size();
}

void Run::endStep() {
    grouping_ = false;
    steps_.push_back(linesFrom(groupFrom_));
}

bool Run::enteredCleanly() const {
    const auto& played = session_->played();
    for (size_t i = enteredAt_; i < played.size(); ++i)
        if (isInput(played[i])) return false;
    return true;
}

std::string Run::linesFrom(size_t from) const {
    const auto& played = session_->played();
    return joinedSteps(std::vector<std::string>(played.begin() + long(from), played.end()));
}

}  // namespace randomplay
