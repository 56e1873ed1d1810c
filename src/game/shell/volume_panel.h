// VolumePanel (soundMc): two horizontal sliders, music (track_mc) and effects
// (sound_mc), each a track with a knob slider_mc whose label txt shows the
// volume in percent; the close button cls.
#pragma once

#include "runtime/clip.h"

namespace game {

class ScreenFlow;

class VolumePanel : public rt::Clip {
public:
    // Measures both sliders, sets both volumes from the knobs' drawn
    // positions, writes the labels and wires the knobs and the close button.
    // Called once by the shell's start-up.
    void initialise(ScreenFlow& flow);

    // volume = knob position / travel; the label is volume x 100 rounded, halves up.
    static double volumeAt(double knobX, double travel);
    static int percentOf(double volume);

    // Moves a knob to a volume and applies it, as a drag ending there would.
    void setKnob(const std::string& slider, double volume);

private:
    struct Slider {
        std::string name;
        double top = 0;
        double travel = 0;
        bool music = false;
    };
    Slider* slider(const std::string& name);
    void apply(Slider& s);
    void startDrag(Slider& s);
    void endDrag();
    void onFrame();

    ScreenFlow* flow_ = nullptr;
    Slider sliders_[2];
    Slider* dragging_ = nullptr;
    double grabOffset_ = 0;
};

}  // namespace game
