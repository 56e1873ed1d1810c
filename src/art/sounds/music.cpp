// "bg": a calm, warm loop of eight bars in F major at 60 beats per minute
// (32 s). Pad, bass and an electric-piano arpeggio follow the chords; a bell
// melody with a soft echo floats above. It is rendered as a loop, so the
// last chord's release and the echoes continue into the first bar.
#include <array>

#include "instruments.h"
#include "recipes.h"

namespace art::recipes {

using namespace rt::synth;

namespace {

enum Part { kPad, kBass, kKeys, kBell };

struct Chord {
    int bass;
    std::array<int, 3> pad;
    std::array<int, 4> arpeggio;
};

// One chord per bar (MIDI notes): Fmaj7 Dm7 Bbmaj7 C7 | Fmaj7 Am7 Bbmaj7 Csus4.
constexpr std::array<Chord, 8> kChords = {{
    {41, {57, 60, 64}, {53, 57, 60, 64}},
    {38, {57, 60, 65}, {50, 53, 57, 60}},
    {34, {62, 65, 69}, {46, 50, 53, 57}},
    {36, {55, 58, 64}, {48, 55, 58, 64}},
    {41, {57, 60, 64}, {53, 57, 60, 64}},
    {33, {55, 60, 64}, {45, 52, 55, 60}},
    {34, {62, 65, 69}, {46, 50, 53, 57}},
    {36, {55, 60, 65}, {48, 55, 60, 65}},
}};

struct MelodyNote {
    double beat;  // from the start of the loop
    double length;
    int pitch;
};

// One line per bar. Ends on G, which leads back to the C that opens the loop.
// clang-format off
constexpr MelodyNote kMelody[] = {
    {0, 1.5, 72},  {1.5, 0.5, 74}, {2, 2, 76},
    {4, 1, 77},    {5, 1, 76},     {6, 2, 74},
    {8, 1.5, 74},  {9.5, 0.5, 72}, {10, 2, 69},
    {12, 2, 70},   {14, 1, 67},    {15, 1, 72},
    {16, 1.5, 72}, {17.5, 0.5, 74}, {18, 1, 76}, {19, 1, 79},
    {20, 2, 76},   {22, 1, 72},    {23, 1, 74},
    {24, 1.5, 77}, {25.5, 0.5, 76}, {26, 2, 74},
    {28, 2, 72},   {30, 2, 67},
};
// clang-format on

// Eighth notes over the chord's four tones, rising then turning back.
constexpr std::array<int, 8> kArpeggioOrder = {0, 1, 2, 3, 2, 1, 2, 1};
constexpr std::array<double, 8> kArpeggioVelocity = {0.9, 0.6, 0.7, 0.65, 0.75, 0.55, 0.65, 0.5};

}  // namespace

Recipe music() {
    Recipe r;
    r.tempo = 60;
    r.loopBeats = 4.0 * kChords.size();
    r.seed = 0xB6;
    r.peakDb = -4;
    r.highPassHz = 0;  // sines, triangles and saws: nothing below the bass to remove

    r.instruments.resize(4);
    r.instruments[kPad] = instruments::pad();
    r.instruments[kPad].gain = 0.22;
    r.instruments[kPad].halfRate = true;  // filtered at 1.1 kHz on its bus
    r.instruments[kBass] = instruments::bass();
    r.instruments[kBass].gain = 0.55;
    r.instruments[kBass].halfRate = true;
    r.instruments[kKeys] = instruments::softKeys();
    r.instruments[kKeys].gain = 0.28;
    r.instruments[kKeys].echoSend = 0.25;
    r.instruments[kKeys].halfRate = true;  // soft sines: little above 3 kHz
    r.instruments[kBell] = instruments::bell(1.6);
    r.instruments[kBell].gain = 0.3;
    r.instruments[kBell].echoSend = 0.6;
    r.echo = EchoSpec{0.75, 0.38, 2200, 0.55};

    for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
        const Chord& c = kChords[bar];
        const double at = 4.0 * double(bar);
        for (int p : c.pad) r.notes.push_back({at, 4.0, double(p), 1.0, kPad});
        r.notes.push_back({at, 2.5, double(c.bass), 1.0, kBass});
        r.notes.push_back({at + 2.5, 1.3, double(c.bass + 7), 0.7, kBass});
        for (std::size_t i = 0; i < kArpeggioOrder.size(); ++i) {
            const int tone = c.arpeggio[std::size_t(kArpeggioOrder[i])];
            r.notes.push_back({at + 0.5 * double(i), 1.2, double(tone), kArpeggioVelocity[i], kKeys});
        }
    }
    for (const MelodyNote& m : kMelody) r.notes.push_back({m.beat, m.length, double(m.pitch), 0.8, kBell});
    return r;
}

}  // namespace art::recipes
