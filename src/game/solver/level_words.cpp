/*
 * Turns the level's view ids and moves into phrases a player can read. placeName looks a view up
 * in a fixed table, and moveWords builds a sentence around those phrases from the move's kind,
 * subject and target. Both only read their arguments and the constant table, so calls may come in
 * any order.
 */
#include "level_words.h"

#include <map>

namespace game::solver {

namespace {
struct Place {
    const char* view;
    const char* name;
};
const Place kPlaces[] = {
    {"main", "the door wall"},
    {"f1", "the wall with the way out"},
    {"f2", "the wardrobe wall"},
    {"f3", "the cupboard wall"},
    {"f4", "the side table"},
    {"f5", "the wardrobe's lock"},
    {"f6", "the shelf in the wardrobe"},
    {"f7", "the masks board"},
    {"f8", "the covered compartment"},
    {"f9", "the small cabinet"},
    {"f10", "the screwed plate"},
    {"f11", "the cupboard"},
    {"f12", "the small box"},
    {"f13", "the hairpin"},
    {"f14", "the lens board"},
    {"f15", "the basket"},
    {"f16", "the cork board"},
    {"f17", "the first code lock"},
    {"f18", "the shapes board"},
    {"f19", "the low cupboard"},
    {"f20", "the dusty painting"},
    {"f21", "the bookshelf"},
    {"f22", "the book"},
    {"f23", "the second code lock"},
    {"f24", "the rug"},
    {"f25", "the second box"},
    {"f26", "the coin slot"},
    {"f27", "the third code lock"},
    {"f28", "the eyes board"},
    {"f29", "the side cabinet"},
    {"f30", "the beaker"},
    {"f31", "the fourth code lock"},
    {"f32", "the woods board"},
};

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for a negative value other than EOF, which a
    // plain char may hold.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string placeName(const std::string& view) {
    // An exact match is needed; a view without a row is returned under its own id, so a new view
    // still yields a sentence.
    for (const Place& p : kPlaces)
        if (view == p.view) return p.name;
    return view;
}

std::string moveWords(const Move& m) {
    std::string at = placeName(m.view);
    switch (m.kind) {
        // Any subject other than "leftbtn" reads as right.
        case MoveKind::Turn: return std::string("Turn ") + (m.subject == "leftbtn" ? "left" : "right") + " to " + placeName(m.target);
        case MoveKind::Hotspot: return "Look at " + placeName(m.target);
        case MoveKind::Back: return "Step back to " + placeName(m.target);
        case MoveKind::Inspect: return "Look into the " + lower(m.subject) + " in the bar";
        case MoveKind::CloseInspect: return "Close " + at;
        case MoveKind::Take: return "Take the " + lower(m.subject) + " from " + at;
        // The target is printed as it stands, not through placeName.
        case MoveKind::Drop: return "Drop the " + lower(m.subject) + " on " + at + " (" + m.target + ")";
        case MoveKind::Tap: return "Tap " + m.subject + " on " + at;
        case MoveKind::EnterCode: return "Set " + at + " to its code";
        case MoveKind::Chase: return "Keep the finger on the lens of " + at;
    }
    // Reached only by a kind without a case above, which then needs its own words in the move.
    return m.words;
}

}  // namespace game::solver
