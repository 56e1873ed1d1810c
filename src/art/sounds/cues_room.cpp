// Cues of the room's objects: doors, paper, liquid, heavy things, the key.
#include "layers.h"
#include "recipes.h"
#include "runtime/random.h"

namespace art::recipes {

using namespace rt::synth;
using layers::at;

// "door": a wooden door or drawer creaking open. The creak is a rough pulse
// train (wood sticking and slipping) whose rate wanders up and down, heard
// through two resonances of the panel; a soft knock ends it.
Recipe door() {
    Layer creak;
    creak.wave = Wave::Pulse;
    creak.pulseWidth = 0.08;
    creak.fixedHz = 85;
    creak.randomStream = 0;
    creak.pitch = Curve{{0.0, 0.0}, {0.22, 8.0}, {0.4, 3.0}, {0.62, 11.0}, {0.85, 5.0}};
    creak.drift = {16, 1.3};
    creak.flutter = {28, 0.55};
    creak.amp = Adsr{0.08, 0.3, 0.8, 0.18};
    creak.gain = Curve{{0.0, 0.6}, {0.3, 1.0}, {0.55, 0.7}, {0.7, 1.0}};
    creak.filter = FilterType::BandPass;
    creak.cutoff = Curve::flat(820);
    creak.q = 3.0;
    Layer upper = creak;
    upper.cutoff = Curve::flat(1750);
    upper.q = 4.0;
    upper.level = 0.55;
    Layer grain = layers::noise(FilterType::BandPass, Curve::flat(1200), 0.8, creak.amp, 0.08);
    Layer knock = layers::tone(Wave::Sine, 130, percussive(0.09, 0.002), 0.6);
    knock.delay = 0.95;
    knock.pitch = Curve{{0.0, 5.0}, {0.03, 0.0}};
    Layer knockClick = layers::noise(FilterType::BandPass, Curve::flat(900), 1.0, percussive(0.02, 0.001), 0.4);
    knockClick.delay = 0.95;

    Recipe r;
    r.instruments = {layers::instrument({creak, upper, grain, knock, knockClick})};
    r.notes = {at(0, 0, 0.9)};
    r.peakDb = -4;
    r.seed = 0xD00;
    return r;
}

// "paper": a brush swiping across paper: two strokes of bright noise that
// crackle as the bristles catch.
Recipe paper() {
    Layer stroke = layers::noise(FilterType::BandPass, Curve({{0.0, 1800}, {0.15, 4200}, {0.35, 2600}}, true), 0.7,
                                 Adsr{0.05, 0.2, 0.5, 0.12});
    stroke.flutter = {40, 0.6};
    stroke.gain = Curve{{0.0, 0.5}, {0.12, 1.0}, {0.3, 0.6}};
    Layer crinkle = layers::noise(FilterType::HighPass, Curve::flat(5000), 0.7, Adsr{0.03, 0.2, 0.4, 0.1}, 0.45);
    crinkle.flutter = {75, 0.9};
    Recipe r;
    r.instruments = {layers::instrument({stroke, crinkle})};
    r.notes = {at(0.0, 0, 0.28, 1.0), at(0.36, 0, 0.24, 0.75)};
    r.peakDb = -6;
    r.seed = 0x9A9E;
    return r;
}

// "pour": liquid pouring into a glass: a low, wavering rush, a resonance
// that rises as the glass fills, bubbles that rise in pitch as they form,
// and a few deeper gurgles.
Recipe pour() {
    Layer stream = layers::noise(FilterType::LowPass, Curve::flat(950), 0.9, Adsr{0.12, 0.3, 0.8, 0.25}, 0.5);
    stream.flutter = {11, 0.45};
    // The glass filling up: its air column resonates higher and higher.
    Layer filling = layers::noise(FilterType::BandPass, Curve({{0.0, 420}, {1.1, 950}}, true), 7.0,
                                  Adsr{0.15, 0.3, 0.8, 0.25}, 0.45);
    filling.flutter = {7, 0.3};
    Layer bubble;
    bubble.amp = percussive(0.045, 0.003, 0.02);
    bubble.pitch = Curve{{0.0, 0.0}, {0.05, 9.0}};
    Layer gurgle;
    gurgle.amp = percussive(0.09, 0.006, 0.03);
    gurgle.pitch = Curve{{0.0, 0.0}, {0.08, 6.0}};
    gurgle.vibratoHz = 24;
    gurgle.vibratoDepth = 0.8;

    Recipe r;
    r.instruments = {layers::instrument({stream}), layers::instrument({bubble}, 0.5),
                     layers::instrument({gurgle}, 0.7)};
    r.notes = {at(0, 0, 1.0)};
    // Bubbles at random moments and sizes, from a fixed seed. Each draw is a
    // statement of its own: the order of a call's arguments is not fixed.
    rt::Random random(0x90A);
    const auto randomNote = [&random](int instrument, double from, double span, double length, double quietest,
                                      double lowest, double range) {
        const double t = from + random.next() * span;
        const double velocity = quietest + (1 - quietest) * random.next();
        const double pitch = lowest + random.next() * range;
        return at(t, instrument, length, velocity, pitch);
    };
    for (int i = 0; i < 34; ++i) r.notes.push_back(randomNote(1, 0.06, 1.0, 0.02, 0.4, 74, 16));
    for (int i = 0; i < 6; ++i) r.notes.push_back(randomNote(2, 0.1, 0.9, 0.05, 0.6, 55, 8));
    r.peakDb = -4;
    r.seed = 0x90A;
    return r;
}

// "move": a heavy object sliding: low rumbling friction that judders as it
// sticks and slips, a gritty scrape, and a soft thud as it stops.
Recipe move() {
    Adsr slide{0.08, 0.3, 0.85, 0.18};
    Layer rumble = layers::noise(FilterType::LowPass, Curve::flat(380), 1.1, slide, 1.0);
    rumble.flutter = {17, 0.55};
    rumble.randomStream = 0;
    Layer scrape = layers::noise(FilterType::BandPass, Curve({{0.0, 900}, {0.7, 1400}}, true), 1.6, slide, 0.22);
    scrape.flutter = {17, 0.8};
    scrape.randomStream = 0;
    Layer body = layers::tone(Wave::Triangle, 58, slide, 0.25);
    body.drift = {6, 0.8};
    Layer thud = layers::tone(Wave::Sine, 75, percussive(0.16, 0.004), 0.9);
    thud.delay = 0.78;
    thud.pitch = Curve{{0.0, 6.0}, {0.05, 0.0}};
    Recipe r;
    r.instruments = {layers::instrument({rumble, scrape, body, thud})};
    r.notes = {at(0, 0, 0.7)};
    r.peakDb = -4;
    r.seed = 0x30E;
    return r;
}

// "key": a key turning in a lock: a faint scrape of the key going round,
// two light metallic ticks of the wards and the heavier clack of the bolt.
Recipe key() {
    // A small struck piece of metal: a click and inharmonic, fast-dying partials.
    Layer tickClick = layers::noise(FilterType::BandPass, Curve::flat(5200), 1.5, percussive(0.004, 0.0003));
    Layer tickA = layers::partial(1.0, percussive(0.05, 0.0005), 0.5);
    Layer tickB = layers::partial(1.49, percussive(0.035, 0.0005), 0.25);
    Layer tickC = layers::partial(2.07, percussive(0.025, 0.0005), 0.18);
    Layer boltThump = layers::tone(Wave::Sine, 170, percussive(0.05, 0.001), 0.7);
    boltThump.pitch = Curve{{0.0, 5.0}, {0.02, 0.0}};
    Layer boltClick = layers::noise(FilterType::BandPass, Curve::flat(2600), 1.3, percussive(0.012, 0.0005), 0.9);
    Layer scrape = layers::noise(FilterType::BandPass, Curve({{0.0, 2800}, {0.35, 3800}}, true), 2.0,
                                 Adsr{0.04, 0.2, 0.6, 0.05}, 0.12);
    scrape.flutter = {50, 0.8};

    enum { kTick, kBolt, kScrape };
    Recipe r;
    r.instruments = {layers::instrument({tickClick, tickA, tickB, tickC}),
                     layers::instrument({tickClick, tickA, tickB, boltThump, boltClick}), layers::instrument({scrape})};
    r.notes = {at(0.0, kScrape, 0.4), at(0.14, kTick, 0.01, 0.85, 102), at(0.29, kTick, 0.01, 0.9, 100),
               at(0.46, kBolt, 0.01, 1.0, 90)};
    r.peakDb = -4;
    r.seed = 0x4E7;
    return r;
}

}  // namespace art::recipes
