// One session of the random player at a time, with everything checked as
// it plays: the invariants after every step, the restoration pairs'
// pictures as their snapshots are taken. It keeps what each step played (a
// step is an event, a line of the level's prelude, or a whole restoration
// check), every break and every restoration difference; a new session
// replaces the last when the app exits.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "invariants.h"
#include "play_session.h"
#include "restoration.h"

namespace randomplay {

// Runs of "wait 1f" as one "wait Nf": the same frames, shorter scripts.
std::string joinedSteps(const std::vector<std::string>& lines);

class Run {
public:
    Run(SessionConfig config, bool panelsLeftOpenKnown, std::string picturesDir = "");

    // A fresh session of the same seed, as when the app is started again.
    void restart();
    PlaySession& session() { return *session_; }

    // Plays one step; a line that cannot be carried out is a break too.
    // False once anything broke.
    bool play(const std::string& lines) { return playStep(lines); }
    bool play(const std::vector<runner::Command>& commands) { return playStep(commands); }
    // Between the two, everything played makes one step.
    void beginStep();
    void endStep();

    void fail(std::string why) { breaks_.push_back(std::move(why)); }
    const std::vector<std::string>& breaks() const { return breaks_; }
    const std::vector<std::string>& steps() const { return steps_; }
    // The latest known fault seen since the last call, if any.
    std::string takeKnown() { return std::exchange(known_, std::string()); }
    void noteDifference(std::string d) { differences_.push_back(std::move(d)); }
    // Restoration differences found since the last call.
    std::vector<std::string> takeDifferences() { return std::exchange(differences_, {}); }

    // The view shown now was entered with no input played after its entry.
    bool enteredCleanly() const;

private:
    template <typename Input>
    bool playStep(const Input& input) {
        size_t from = session_->played().size();
        std::string error;
        if (!session_->play(input, error)) breaks_.push_back("the game failed or the input was refused: " + error);
        if (!grouping_) steps_.push_back(linesFrom(from));
        return breaks_.empty();
    }
    void afterStep();
    std::string linesFrom(size_t from) const;

    SessionConfig config_;
    bool panelsLeftOpenKnown_;
    std::string picturesDir_;
    bool grouping_ = false;
    size_t groupFrom_ = 0;
    std::unique_ptr<PlaySession> session_;
    InvariantChecker checker_;
    PictureChecker pictures_;
    std::vector<std::string> breaks_, steps_, differences_;
    std::string known_;
    std::string view_;      // the view shown, as last seen by the step hook
    size_t enteredAt_ = 0;  // how many lines had been played when it was entered
};

}  // namespace randomplay
