#include "step_phrases.h"

#include "game/solver/level_words.h"

namespace game::solver {

namespace {
// The first row that matches wins; "" matches any view or subject.
// {item} is the item's name, {place} the view's.
struct Phrase {
    MoveKind kind;
    const char* view;
    const char* subject;
    const char* text;
};
const Phrase kPhrases[] = {
    {MoveKind::Take, "f6", "", "Tap the blocks on the shelf to find the masks"},
    {MoveKind::Take, "f12", "", "Take the hairpin from the small box"},
    {MoveKind::Take, "f25", "", "Take the coin from the second box"},
    {MoveKind::Take, "f20", "", "Take the eye the brush uncovered on the painting"},
    {MoveKind::Take, "", "", "Take the {item} from {place}"},
    {MoveKind::Drop, "f5", "", "Drop the key on the wardrobe's lock"},
    {MoveKind::Drop, "f7", "", "Put a mask on the masks board"},
    {MoveKind::Drop, "f18", "", "Put a shape on the shapes board"},
    {MoveKind::Drop, "f28", "", "Put an eye on the eyes board"},
    {MoveKind::Drop, "f32", "", "Put a piece of wood on the woods board"},
    {MoveKind::Drop, "f20", "", "Wipe the middle of the painting with the brush"},
    {MoveKind::Drop, "f30", "", "Pour the {item} into the beaker"},
    {MoveKind::Drop, "f14", "", "Put the opened hairpin into the lens board"},
    {MoveKind::Drop, "f26", "", "Drop the coin into its slot"},
    {MoveKind::Drop, "f16", "", "Cut the paper on the cork board with the scissors"},
    {MoveKind::Drop, "f10", "", "Undo the screws of the plate with the screwdriver"},
    {MoveKind::Drop, "", "", "Drop the {item} on {place}"},
    {MoveKind::Tap, "f6", "", "Open the wardrobe's door"},
    {MoveKind::Tap, "f8", "", "Slide the cover aside"},
    {MoveKind::Tap, "f20", "", "Slide the cover off the painting"},
    {MoveKind::Tap, "f22", "", "Open the book"},
    {MoveKind::Tap, "f13", "", "Bend the hairpin open"},
    {MoveKind::Tap, "f31", "", "Press the button of the fourth code lock"},
    {MoveKind::Tap, "", "", "Open {place}"},
    {MoveKind::EnterCode, "", "", "Set {place} to the code its clue shows"},
    {MoveKind::Chase, "", "", "Keep your finger on the lens until its meter is full"},
    {MoveKind::Inspect, "", "", "Look into the {item}"},
};

struct ItemName {
    const char* icon;
    const char* name;
};
const ItemName kItemNames[] = {
    {"Key1", "key"},         {"Hairpin1", "opened hairpin"}, {"Box1", "small box"},  {"Box2", "second box"},
    {"Liquid1", "blue liquid"}, {"Liquid2", "green liquid"}, {"Liquid3", "red liquid"},
};

void put(std::string& s, const std::string& key, const std::string& value) {
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
        s.replace(at, key.size(), value);
}
}  // namespace

std::string itemName(const std::string& icon) {
    for (const ItemName& n : kItemNames)
        if (icon == n.icon) return n.name;
    std::string s;
    for (char c : icon)
        if (!std::isdigit(static_cast<unsigned char>(c))) s += char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string stepPhrase(const Move& move) {
    for (const Phrase& p : kPhrases) {
        if (p.kind != move.kind || (*p.view && move.view != p.view) || (*p.subject && move.subject != p.subject))
            continue;
        std::string s = p.text;
        put(s, "{item}", itemName(move.subject));
        put(s, "{place}", placeName(move.view));
        return s;
    }
    return move.words;
}

}  // namespace game::solver
