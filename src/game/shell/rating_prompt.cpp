/*
 * Counts uses and opens a dialog once the threshold is met. The constructor fills in the labels
 * and ties each button to an outcome; a tap, or a dismissal, goes through choose(), which closes
 * the dialog, updates the counting rules and then tells the owner. All state lives in memory, so a
 * new object starts counting from zero.
 */
#include "rating_prompt.h"

#include "game/services.h"
#include "runtime/function.h"
#include "runtime/text_field.h"

namespace game {

namespace {
void setLabel(rt::DisplayObject* parent, const char* path, const std::string& text) {
    if (!parent) return;
    // The kind check is what makes the static cast valid; a missing or non-text child is left
    // alone.
    if (auto* o = parent->findPath(path); o && o->kind() == rt::ObjectKind::Text)
        static_cast<rt::TextField*>(o)->setText(text);
}
}  // namespace

RatingPrompt::RatingPrompt(Config config, std::shared_ptr<rt::Clip> dialog, rt::Function<void(Outcome)> onEvent)
    : config_(std::move(config)),
      dialog_(std::move(dialog)),
      onEvent_(std::move(onEvent)),
      threshold_(config_.usesUntilPrompt) {
    if (!dialog_) return;
    dialog_->setVisible(false);
    setLabel(dialog_.get(), "title", config_.title);
    setLabel(dialog_.get(), "message", config_.message);
    setLabel(dialog_.get(), "rateBtn.label", config_.rateLabel);
    setLabel(dialog_.get(), "laterBtn.label", config_.laterLabel);
    setLabel(dialog_.get(), "neverBtn.label", config_.neverLabel);
    struct Button {
        const char* name;
        Outcome outcome;
    };
    for (Button b : {Button{"rateBtn", Outcome::DidRate}, Button{"laterBtn", Outcome::DeclinedToRate},
                     Button{"neverBtn", Outcome::WillNeverRate}}) {
        rt::DisplayObject* btn = dialog_->childByName(b.name);
        if (!btn) continue;
        btn->setButtonMode(true);
        btn->setMouseChildren(false);
        btn->addEventListener(rt::EventType::Tap, "ratingChoice", [this, b](rt::Event&) { choose(b.outcome); });
    }
}

bool RatingPrompt::showing() const { return dialog_ && dialog_->visible(); }

void RatingPrompt::countUse() {
    // Uses are not counted while the dialog is open, so they cannot bring the next prompt closer.
    if (!autoPrompt_ || never_ || showing()) return;
    // With a threshold of 2, uses_ goes to 1 and nothing shows, then to 2 and show() sets it back
    // to 0.
    if (++uses_ >= threshold_) show();
}

void RatingPrompt::openRatingPage() { platform().openUrl(platform().setting("ratingUrl")); }

void RatingPrompt::show() {
    uses_ = 0;
    if (dialog_) {
        if (auto* parent = dialog_->parent()) parent->bringToFront(dialog_.get());
        dialog_->setVisible(true);
    }
    theStage().trace("rating prompt shown");
    if (onEvent_) onEvent_(Outcome::Displayed);
}

void RatingPrompt::hide() {
    if (dialog_) dialog_->setVisible(false);
}

void RatingPrompt::choose(Outcome o) {
    // A choice counts only while the dialog is visible, so a second tap or a dismissal after
    // closing has no effect.
    if (!showing()) return;
    hide();
    switch (o) {
        case Outcome::DidRate:
            autoPrompt_ = false;
            openRatingPage();
            break;
        case Outcome::DeclinedToRate:
            // With 0 the threshold stays as it was: after a reset count and a threshold of 2, two
            // more uses bring the prompt back.
            if (config_.remindAfterUses > 0) threshold_ = config_.remindAfterUses;
            break;
        // Unlike autoPrompt_, never_ has no setter, so setAutoPrompt(true) cannot bring the prompt
        // back after this.
        case Outcome::WillNeverRate: never_ = true; break;
        case Outcome::Displayed: break;
    }
    // The owner is told last, when the dialog is hidden and the new rules are in place.
    if (onEvent_) onEvent_(o);
}

}  // namespace game
