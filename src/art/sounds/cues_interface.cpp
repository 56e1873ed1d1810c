// Cues of the interface: turning to another wall, button taps, picking an
// item up, an item clicking into place, and a lock's success jingle.
#include "instruments.h"
#include "layers.h"
#include "recipes.h"

namespace art::recipes {

using namespace rt::synth;
using layers::at;

// "Arrowsnd": a soft swish of air, a band of noise sweeping up and back,
// over a faint low whoomp.
Recipe arrow() {
    Layer swish = layers::noise(FilterType::BandPass, Curve({{0.0, 600}, {0.1, 2600}, {0.3, 1200}}, true), 1.1,
                                Adsr{0.07, 0.22, 0.0, 0.08});
    Layer air = layers::noise(FilterType::HighPass, Curve::flat(4500), 0.7, Adsr{0.06, 0.12, 0.0, 0.06}, 0.25);
    Layer whoomp = layers::tone(Wave::Sine, 170, percussive(0.1, 0.02), 0.35);
    whoomp.pitch = Curve{{0.0, 0.0}, {0.12, -7.0}};
    Recipe r;
    r.instruments = {layers::instrument({swish, air, whoomp})};
    r.notes = {at(0, 0, 0.3)};
    r.peakDb = -9;
    r.seed = 0xA1;
    return r;
}

// "butsound": a soft tap: a short, dropping wooden tone with a tiny click.
Recipe button() {
    Layer knock = layers::tone(Wave::Sine, 720, percussive(0.045, 0.001), 1.0);
    knock.pitch = Curve{{0.0, 4.0}, {0.02, 0.0}};
    Layer body = layers::tone(Wave::Sine, 260, percussive(0.035, 0.001), 0.5);
    Layer click = layers::noise(FilterType::BandPass, Curve::flat(2400), 1.2, percussive(0.006, 0.0005), 0.35);
    Recipe r;
    r.instruments = {layers::instrument({knock, body, click})};
    r.notes = {at(0, 0, 0.01)};
    r.peakDb = -7;
    r.fadeOut = 0.01;
    r.seed = 0xB2;
    return r;
}

// "collect": a bright pickup chime, three bell notes rising quickly.
Recipe collect() {
    Recipe r;
    r.instruments = {instruments::bell(0.7)};
    r.instruments[0].echoSend = 0.5;
    r.notes = {at(0.0, 0, 0.08, 0.55, 79), at(0.06, 0, 0.08, 0.7, 84), at(0.12, 0, 0.3, 1.0, 91)};
    r.echo = EchoSpec{0.11, 0.3, 5000, 0.35};
    r.tail = 0.2;
    r.peakDb = -4;
    r.seed = 0xC3;
    return r;
}

// "fix": an item clicking into place: a click, a small thunk, and the snap
// of it seating a moment later.
Recipe fix() {
    Layer click = layers::noise(FilterType::BandPass, Curve::flat(3600), 1.4, percussive(0.01, 0.0005));
    Layer thunk = layers::tone(Wave::Sine, 210, percussive(0.07, 0.001), 0.8);
    thunk.pitch = Curve{{0.0, 7.0}, {0.03, 0.0}};
    Layer snap = layers::noise(FilterType::BandPass, Curve::flat(2500), 1.8, percussive(0.018, 0.0005), 0.9);
    snap.delay = 0.045;
    Layer ring = layers::tone(Wave::Sine, 1480, percussive(0.035, 0.001), 0.25);
    ring.delay = 0.045;
    Recipe r;
    r.instruments = {layers::instrument({click, thunk, snap, ring})};
    r.notes = {at(0, 0, 0.1)};
    r.peakDb = -4;
    r.seed = 0xD4;
    return r;
}

// "puzzle fix": a short success jingle, a rising arpeggio that lands on a
// ringing chord.
Recipe puzzleSolved() {
    Recipe r;
    r.instruments = {instruments::bell(1.1), instruments::softKeys()};
    r.instruments[0].echoSend = 0.4;
    r.instruments[1].gain = 0.5;
    r.notes = {at(0.00, 0, 0.1, 0.6, 72), at(0.09, 0, 0.1, 0.7, 76), at(0.18, 0, 0.1, 0.8, 79),
               at(0.27, 0, 0.6, 1.0, 84), at(0.27, 1, 0.6, 0.8, 60), at(0.27, 1, 0.6, 0.7, 64),
               at(0.27, 1, 0.6, 0.7, 67)};
    r.echo = EchoSpec{0.18, 0.3, 4000, 0.3};
    r.tail = 0.2;
    r.peakDb = -3;
    r.seed = 0xE5;
    return r;
}

}  // namespace art::recipes
