/*
 * Turns the position of a knob into a volume and passes it to the ScreenFlow. initialise has to
 * come first, as it stores the flow, measures the sliders and attaches the listeners. A press then
 * starts a per-frame update that moves the knob, and a release ends it. Start-up, setKnob and
 * dragging all finish in apply, which reads the position back from the knob, so volume and label
 * follow what is drawn.
 */
#include "volume_panel.h"

#include <algorithm>
#include <cmath>

#include "game/services.h"
#include "game/shell/screen_flow.h"
#include "runtime/text_field.h"

namespace game {

double VolumePanel::volumeAt(double knobX, double travel) {
    // A slider that was never measured, or whose knob fills its track, has no travel: it counts as
    // silent and the division is avoided.
    if (travel <= 0) return 0;
    return std::clamp(knobX / travel, 0.0, 1.0);
}

// For example 0.125 gives 12.5 + 0.5 = 13, so the label shows 13.
int VolumePanel::percentOf(double volume) { return int(std::floor(volume * 100.0 + 0.5)); }

VolumePanel::Slider* VolumePanel::slider(const std::string& name) {
    for (Slider& s : sliders_)
        if (s.name == name) return &s;
    return nullptr;
}

void VolumePanel::initialise(ScreenFlow& flow) {
    flow_ = &flow;
    sliders_[0] = {"track_mc", 0, 0, true};
    sliders_[1] = {"sound_mc", 0, 0, false};
    for (Slider& s : sliders_) {
        DisplayObject* track = childByName(s.name);
        DisplayObject* knob = track ? track->childByName("slider_mc") : nullptr;
        if (!track || !knob) continue;
        // Measured once, in the track's own coordinates.
        rt::Rect trackBounds = track->bounds(track);
        rt::Rect knobBounds = knob->bounds(track);
        s.top = trackBounds.y;
        // The knob's own width is taken off so that it stops inside the track: 300 less a knob of
        // 64 leaves 236, and x = 118 is then half volume.
        s.travel = trackBounds.width - knobBounds.width;
        knob->setButtonMode(true);
        knob->setMouseChildren(false);
        Slider* sp = &s;
        knob->addEventListener(rt::EventType::Press, "knobPress", [this, sp](rt::Event&) { startDrag(*sp); });
        apply(s);
    }
    // Heard on the root, since the finger may have slid off the knob by the time it lifts.
    // Releases outside a drag are ignored by endDrag.
    theStage().root().addEventListener(rt::EventType::Release, "knobRelease", [this](rt::Event&) { endDrag(); });
    if (DisplayObject* cls = childByName("cls")) {
        cls->setButtonMode(true);
        cls->setMouseChildren(false);
        cls->addEventListener(rt::EventType::Tap, "soundClsFun", [this](rt::Event&) {
            if (flow_) flow_->soundClsFun();
        });
    }
}

void VolumePanel::apply(Slider& s) {
    DisplayObject* track = childByName(s.name);
    DisplayObject* knob = track ? track->childByName("slider_mc") : nullptr;
    if (!knob || !flow_) return;
    double v = volumeAt(knob->x(), s.travel);
    if (s.music) flow_->setMusicVolume(v);
    else flow_->setEffectVolume(v);
    if (auto* txt = dynamic_cast<rt::TextField*>(knob->childByName("txt"))) txt->setText(std::to_string(percentOf(v)));
}

void VolumePanel::setKnob(const std::string& name, double volume) {
    Slider* s = slider(name);
    DisplayObject* track = childByName(name);
    DisplayObject* knob = track ? track->childByName("slider_mc") : nullptr;
    if (!s || !knob) return;
    knob->setPosition(std::clamp(volume, 0.0, 1.0) * s->travel, s->top);
    apply(*s);
}

void VolumePanel::startDrag(Slider& s) {
    DisplayObject* track = childByName(s.name);
    DisplayObject* knob = track ? track->childByName("slider_mc") : nullptr;
    if (!knob) return;
    dragging_ = &s;
    // Keeps the knob from jumping to the finger: a knob at 40 pressed at 52 gives -12, so a finger
    // at 70 puts it at 58.
    grabOffset_ = knob->x() - track->globalToLocal(theStage().pointerPosition()).x;
    addEventListener(rt::EventType::EnterFrame, "knobDrag", [this](rt::Event&) { onFrame(); });
}

// Each display frame of a drag: the knob follows the finger along its
// track only, the volume follows the knob.
void VolumePanel::onFrame() {
    if (!dragging_) return;
    DisplayObject* track = childByName(dragging_->name);
    DisplayObject* knob = track ? track->childByName("slider_mc") : nullptr;
    if (!knob) return;
    double x = track->globalToLocal(theStage().pointerPosition()).x + grabOffset_;
    knob->setPosition(std::clamp(x, 0.0, dragging_->travel), dragging_->top);
    apply(*dragging_);
}

void VolumePanel::endDrag() {
    if (!dragging_) return;
    // The volume of the last per-frame update stays.
    dragging_ = nullptr;
    removeEventListener(rt::EventType::EnterFrame, "knobDrag");
}

}  // namespace game
