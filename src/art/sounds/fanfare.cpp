// "con": the escape: a bright brass fanfare in C major, "ta-ta-ta taaa,
// ta taaa", over timpani, ending on a full chord with a shimmer and a bell
// run, as the way out swings open.
#include "instruments.h"
#include "layers.h"
#include "recipes.h"

namespace art::recipes {

using namespace rt::synth;
using layers::at;

namespace {

enum Part { kBrass, kLowBrass, kTimpani, kShimmer, kBell };

Instrument timpani() {
    Layer drum = layers::partial(1.0, percussive(0.5, 0.003, 0.2));
    drum.pitch = Curve{{0.0, 2.0}, {0.06, 0.0}};
    Layer skin = layers::partial(1.5, percussive(0.25, 0.003, 0.1), 0.4);
    Layer hit = layers::noise(FilterType::LowPass, Curve::flat(600), 0.8, percussive(0.05, 0.001), 0.5);
    return layers::instrument({drum, skin, hit}, 0.9);
}

Instrument shimmer() {
    Layer air = layers::noise(FilterType::HighPass, Curve::flat(6000), 0.7, Adsr{0.01, 1.4, 0.0, 0.4});
    return layers::instrument({air}, 0.12);
}

}  // namespace

Recipe escape() {
    Recipe r;
    r.tempo = 60;
    r.instruments.resize(5);
    r.instruments[kBrass] = instruments::brass();
    r.instruments[kBrass].gain = 0.55;
    r.instruments[kBrass].echoSend = 0.3;
    r.instruments[kLowBrass] = instruments::brass();
    r.instruments[kLowBrass].gain = 0.4;
    r.instruments[kTimpani] = timpani();
    r.instruments[kShimmer] = shimmer();
    r.instruments[kBell] = instruments::bell(0.9);
    r.instruments[kBell].gain = 0.3;
    r.instruments[kBell].echoSend = 0.5;

    // The call: three quick notes and a held one, then an answer a third up.
    const double call[][3] = {{0.00, 0.11, 67}, {0.16, 0.11, 67}, {0.32, 0.11, 67},
                              {0.48, 0.45, 72}, {1.00, 0.14, 76}, {1.18, 1.2, 79}};
    for (const auto& n : call) r.notes.push_back(at(n[0], kBrass, n[1], 1.0, n[2]));
    // The harmony under the last note, and the bass under the held ones.
    for (double p : {60.0, 64.0, 67.0}) r.notes.push_back(at(1.18, kLowBrass, 1.2, 0.8, p));
    r.notes.push_back(at(0.48, kLowBrass, 0.45, 0.8, 48));
    r.notes.push_back(at(1.18, kLowBrass, 1.2, 0.9, 48));
    r.notes.push_back(at(0.48, kTimpani, 0.1, 0.8, 36));
    r.notes.push_back(at(1.18, kTimpani, 0.1, 1.0, 36));
    r.notes.push_back(at(1.18, kShimmer, 0.1));
    // A sparkling run down from the top as the chord rings.
    const double run[] = {96, 91, 88, 84, 79};
    for (int i = 0; i < 5; ++i) r.notes.push_back(at(1.35 + 0.08 * i, kBell, 0.1, 0.7 - 0.08 * i, run[i]));

    r.echo = EchoSpec{0.21, 0.3, 3500, 0.3};
    r.tail = 0.5;
    r.peakDb = -2;
    r.seed = 0xC0;
    return r;
}

}  // namespace art::recipes
