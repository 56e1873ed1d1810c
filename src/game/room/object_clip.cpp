/*
 * Supplies the parts that room clips are built from. A clip walks up its parents to find the view
 * that holds it, and from that decides whether it is a mirror; the answer is kept and consulted
 * before locking, cueing or arming a control. State animations are chained through frame scripts,
 * and a pickup settles its flag and icon here before runPickup takes over.
 */
#include "object_clip.h"

#include "game/play/game_screen.h"
#include "game/play/pickup.h"
#include "game/play/view_table.h"
#include "game/room/item_pictures.h"
#include "runtime/function.h"

namespace game {

Flag takenFlag(const ItemPickup& item) {
    if (item.taken) return item.taken;
    const ItemPictureRow* row = itemPictureByChild(item.child);
    return row ? row->taken : nullptr;
}

std::string viewOf(const rt::DisplayObject* o) {
    for (const rt::DisplayObject* p = o; p; p = p->parent()) {
        const std::string& n = p->name();
        // A parent named v_f5 gives f5, provided the view table knows that label. A bare v_ is too
        // short to count, and an unknown label lets the walk go on upwards.
        if (n.size() > 2 && n.compare(0, 2, "v_") == 0 && viewByLabel(n.substr(2))) return n.substr(2);
    }
    return "";
}

bool ObjectClip::mirror() const {
    if (mirror_ < 0) {
        // Off the stage the surrounding view is not settled, so the answer is false but is not
        // stored; the first call made on the stage decides for good.
        if (!onStage()) return false;
        const ViewRow* v = viewByLabel(viewOf(this));
        mirror_ = twinOfCloseUp() && v && v->kind == ViewKind::Wall ? 1 : 0;
    }
    return mirror_ == 1;
}

GameScreen* ObjectClip::screen() const { return gameScreenOf(this); }

void ObjectClip::onAttachedToStage() {
    if (mirror()) {
        setMouseEnabled(false);
        setMouseChildren(false);
    }
    rt::Clip::onAttachedToStage();
}

void ObjectClip::lock() const {
    if (mirror()) return;
    if (GameScreen* gs = screen()) gs->DisabledFunc();
}

void ObjectClip::unlock() const {
    if (mirror()) return;
    if (GameScreen* gs = screen()) gs->EnabledFunc();
}

void ObjectClip::cue(const char* name) const {
    if (mirror() || !name || !*name) return;
    if (GameScreen* gs = screen()) gs->playSound(name);
}

void ObjectClip::arm(rt::DisplayObject* control, const std::string& handler, rt::Function<void()> action) {
    if (!control || mirror()) return;
    control->setButtonMode(true);
    control->setMouseChildren(false);
    // Removing first means that arming twice leaves one listener under this name, so a tap runs
    // one action.
    control->removeEventListener(rt::EventType::Tap, handler);
    control->addEventListener(rt::EventType::Tap, handler, [control, handler, action](rt::Event&) {
        // Disarming comes before the action, so the action can arm the same control again without
        // that being undone.
        control->removeEventListener(rt::EventType::Tap, handler);
        control->setButtonMode(false);
        action();
    });
}

void ObjectClip::disarm(rt::DisplayObject* control, const std::string& handler) {
    if (!control) return;
    control->removeEventListener(rt::EventType::Tap, handler);
    control->setButtonMode(false);
}

void ObjectClip::addStateAnimation(const StateAnimation& a, rt::Function<void()> onFirst,
                                   rt::Function<void()> onRest) {
    addFrameScript(a.first, [this, a, onFirst] {
        cue(a.cue);
        lock();
        if (onFirst) onFirst();
    });
    if (a.release > 0) addFrameScript(a.release, [this] { unlock(); });
    addFrameScript(a.rest, [this, onRest] {
        stop();
        if (onRest) onRest();
    });
}

void ObjectClip::pickUp(rt::DisplayObject& item, const ItemPickup& how, rt::Function<void()> after) {
    GameScreen* gs = screen();
    const ItemPictureRow* row = itemPictureByChild(how.child);
    Flag flag = how.taken ? how.taken : row ? row->taken : nullptr;
    const char* icon = how.icon ? how.icon : row ? row->item : nullptr;
    // Without a play screen, a flag and an icon the item stays where it is and `after` never runs.
    if (!gs || !flag || !icon) return;
    PickupSpec spec;
    spec.targetX = how.inPlace ? item.x() : how.x;
    spec.targetY = how.inPlace ? item.y() : how.y;
    spec.targetScale = how.scale;
    spec.fadeDelayMs = 100;
    spec.flag = flag;
    spec.icon = icon;
    spec.after = std::move(after);
    runPickup(*gs, item, spec);
}

}  // namespace game
