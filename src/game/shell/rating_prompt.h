// The rating prompt: counts uses of the app and, when enough have been
// counted, asks the player to rate it. Our own small component, shown as an
// in-game dialog, since no platform prompt exists on our hosts.
#pragma once

#include <memory>
#include <string>

#include "runtime/clip.h"
#include "runtime/function.h"

namespace game {

class RatingPrompt {
public:
    struct Config {
        std::string appId;  // unused by our component: there is one rating page, a setting
        std::string title, message, rateLabel, laterLabel, neverLabel;
        int usesUntilPrompt = 2;   // counted uses before the prompt shows itself
        int daysUntilPrompt = 0;   // we keep no dates between runs: only 0 is meaningful
        int remindAfterUses = 0;   // after "Ask Me Later": uses before asking again (0: the same threshold)
    };
    enum class Outcome { DidRate, DeclinedToRate, WillNeverRate, Displayed };

    // `dialog` is the drawn dialog (title, message, three buttons), added by
    // the caller above everything else and hidden here.
    RatingPrompt(Config config, std::shared_ptr<rt::Clip> dialog, rt::Function<void(Outcome)> onEvent);

    // One more use of the app; shows the prompt when the threshold is reached.
    void countUse();
    // Opens the rating page at once, without the prompt.
    void openRatingPage();
    void setAutoPrompt(bool on) { autoPrompt_ = on; }
    bool autoPrompt() const { return autoPrompt_; }
    bool showing() const;
    // BACK over the prompt: it closes as "Ask Me Later" would.
    void dismiss() { choose(Outcome::DeclinedToRate); }
    int uses() const { return uses_; }

private:
    void show();
    void hide();
    void choose(Outcome o);

    Config config_;
    std::shared_ptr<rt::Clip> dialog_;
    rt::Function<void(Outcome)> onEvent_;
    bool autoPrompt_ = true;
    bool never_ = false;
    int uses_ = 0;
    int threshold_;
};

}  // namespace game
