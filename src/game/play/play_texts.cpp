#include "play_texts.h"

namespace game {

using namespace text;

const std::vector<TextPart>& playTexts() {
    static const std::vector<TextPart> rows = {
        // The play timer on its plaque at the top centre.
        // Under the overlays, which cover the timer while they show.
        {"GameScreen", "times", "", 336, 3, 128, 32, 24, true, kCream, kCentre, "00:00", false, "HelpMc"},

        // The help overlay; each button's label stands right of its icon badge.
        {"HelpPanel", "title", "", 200, 82, 400, 40, 30, true, kInk, kCentre, "Help"},
        {"HelpPanel", "message", "", 200, 122, 400, 30, 22, false, kBrown, kCentre, "The game is paused."},
        {"HelpPanel.instMc", "label", "", 58, 17, 178, 30, 22, true, kCream, kCentre, "Instructions"},
        {"HelpPanel.wthrwMc", "label", "", 58, 17, 178, 30, 22, true, kCream, kCentre, "Walkthrough"},
        {"HelpPanel.musicMc", "label", "", 58, 17, 178, 30, 22, true, kCream, kCentre, "Sound"},
        {"HelpPanel.mgame", "label", "", 58, 17, 178, 30, 22, true, kCream, kCentre, "More Games"},
        {"HelpPanel.clsBtn", "label", "", 58, 17, 178, 30, 22, true, kCream, kCentre, "Back to Game"},

        // The instructions panel: how to play, one line for each thing to know.
        {"InstructionsPanel", "title", "", 200, 36, 400, 40, 30, true, kTeal, kCentre, "How to Play"},
        {"InstructionsPanel", "head1", "", 120, 94, 160, 30, 22, true, kTeal, kLeft, "Look around"},
        {"InstructionsPanel", "text1", "", 300, 94, 404, 30, 22, false, kInk, kLeft, "Tap the side arrows, or swipe."},
        {"InstructionsPanel", "head2", "", 120, 142, 160, 30, 22, true, kTeal, kLeft, "Look closer"},
        {"InstructionsPanel", "text2", "", 300, 142, 404, 30, 22, false, kInk, kLeft, "Tap anything to see it closer."},
        {"InstructionsPanel", "head3", "", 120, 190, 160, 30, 22, true, kTeal, kLeft, "Collect"},
        {"InstructionsPanel", "text3", "", 300, 190, 404, 30, 22, false, kInk, kLeft, "Tap an item to collect it."},
        {"InstructionsPanel", "head4", "", 120, 238, 160, 30, 22, true, kTeal, kLeft, "Use items"},
        {"InstructionsPanel", "text4", "", 300, 238, 404, 30, 22, false, kInk, kLeft, "Drag an item to where it fits."},
        {"InstructionsPanel", "head5", "", 120, 286, 160, 30, 22, true, kTeal, kLeft, "Look inside"},
        {"InstructionsPanel", "text5", "", 300, 286, 404, 30, 22, false, kInk, kLeft,
         "Press an item in the bar to see it."},
        {"InstructionsPanel", "head6", "", 120, 334, 160, 30, 22, true, kTeal, kLeft, "Timer"},
        {"InstructionsPanel", "text6", "", 300, 334, 404, 30, 22, false, kInk, kLeft,
         "The clock counts your playing time."},
        {"InstructionsPanel", "head7", "", 120, 382, 160, 30, 22, true, kTeal, kLeft, "Help"},
        {"InstructionsPanel", "text7", "", 300, 382, 404, 30, 22, false, kInk, kLeft, "The ? button pauses the game."},

        // The category menu: the catalogue server's four categories, in its order.
        {"CategoryMenu", "title", "", 200, 54, 400, 40, 30, true, kInk, kCentre, "More Games"},
        {"CategoryMenu", "message", "", 200, 96, 400, 30, 22, false, kBrown, kCentre, "Choose a kind of game."},
        {"CategoryMenu.it1", "label", "", 16, 13, 240, 30, 22, true, kCream, kCentre, "Escape Games"},
        {"CategoryMenu.it2", "label", "", 16, 13, 240, 30, 22, true, kCream, kCentre, "Dress Up Games"},
        {"CategoryMenu.it3", "label", "", 16, 13, 240, 30, 22, true, kCream, kCentre, "Kissing Games"},
        {"CategoryMenu.it4", "label", "", 16, 13, 240, 30, 22, true, kCream, kCentre, "Hidden Objects"},

        // The catalogue panel and the walkthrough panel.
        {"MoreGamesPanel", "title", "", 200, 80, 400, 40, 30, true, kInk, kCentre, "More Games"},
        // A title label under each icon, up to two lines: the slot grid (icons of 100
        // every 130) leaves no room for a larger size; a long title is set smaller.
        {"nameMc", "imgTxt", "", 2, 2, 116, 40, 16, false, kCream, kCentre, "", true},
        {"WalkthroughPlayer", "title", "", 125, 214, 400, 36, 26, true, kCream, kCentre, "Walkthrough"},
        // Said while no player is ready, with the next step of a way out under
        // it; the player covers both once it is ready.
        {"WalkthroughPlayer", "message", "", 45, 258, 560, 56, 22, false, kCream, kCentre, "", true},
        {"WalkthroughPlayer", "step", "", 45, 320, 560, 100, 28, true, kCream, kCentre, "", true},
    };
    return rows;
}

}  // namespace game
