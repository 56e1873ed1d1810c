#include "play_texts.h"

namespace game {

using namespace text;

const std::vector<TextPart>& playTexts() {
    static const std::vector<TextPart> rows = {
        // The play timer on its plaque at the top centre.
        // Under the overlays, which cover the timer while they show.
        {"GameScreen", "times", "", 336, 3, 128, 32, 24, true, kCream, kCentre, "00:00", false, "HelpMc"},

        // The help overlay; each button's label stands right of its icon badge.
        {"HelpPanel", "title", "", 200, 86, 400, 40, 30, true, kInk, kCentre, "Help"},
        {"HelpPanel", "message", "", 200, 124, 400, 22, 16, false, kBrown, kCentre, "The game is paused."},
        {"HelpPanel.instMc", "label", "", 58, 18, 174, 28, 20, true, kCream, kCentre, "Instructions"},
        {"HelpPanel.wthrwMc", "label", "", 58, 18, 174, 28, 20, true, kCream, kCentre, "Walkthrough"},
        {"HelpPanel.musicMc", "label", "", 58, 18, 174, 28, 20, true, kCream, kCentre, "Sound"},
        {"HelpPanel.mgame", "label", "", 58, 18, 174, 28, 20, true, kCream, kCentre, "More Games"},
        {"HelpPanel.clsBtn", "label", "", 58, 18, 174, 28, 20, true, kCream, kCentre, "Back to Game"},

        // The instructions panel: how to play, one line for each thing to know.
        {"InstructionsPanel", "title", "", 200, 36, 400, 40, 30, true, kTeal, kCentre, "How to Play"},
        {"InstructionsPanel", "head1", "", 128, 96, 130, 24, 17, true, kTeal, kLeft, "Look around"},
        {"InstructionsPanel", "text1", "", 262, 97, 432, 42, 16, false, kInk, kLeft,
         "Tap the arrows at the sides, or swipe left or right, to turn to another wall.", true},
        {"InstructionsPanel", "head2", "", 128, 146, 130, 24, 17, true, kTeal, kLeft, "Look closer"},
        {"InstructionsPanel", "text2", "", 262, 147, 432, 42, 16, false, kInk, kLeft,
         "Tap what catches your eye to look closer. The down arrow or a swipe up steps back.", true},
        {"InstructionsPanel", "head3", "", 128, 196, 130, 24, 17, true, kTeal, kLeft, "Collect"},
        {"InstructionsPanel", "text3", "", 262, 197, 432, 42, 16, false, kInk, kLeft,
         "Tap an item to collect it into the bar below. Hold the bar's arrows to see more.", true},
        {"InstructionsPanel", "head4", "", 128, 246, 130, 24, 17, true, kTeal, kLeft, "Use items"},
        {"InstructionsPanel", "text4", "", 262, 247, 432, 42, 16, false, kInk, kLeft,
         "Drag an item from the bar and drop it on the place where it belongs.", true},
        {"InstructionsPanel", "head5", "", 128, 296, 130, 24, 17, true, kTeal, kLeft, "Look inside"},
        {"InstructionsPanel", "text5", "", 262, 297, 432, 42, 16, false, kInk, kLeft,
         "Press a box, the book or the beaker in the bar to look at it closely.", true},
        {"InstructionsPanel", "head6", "", 128, 346, 130, 24, 17, true, kTeal, kLeft, "Timer"},
        {"InstructionsPanel", "text6", "", 262, 347, 432, 42, 16, false, kInk, kLeft,
         "The clock at the top counts your time while you play.", true},
        {"InstructionsPanel", "head7", "", 128, 396, 130, 24, 17, true, kTeal, kLeft, "Help"},
        {"InstructionsPanel", "text7", "", 262, 397, 432, 42, 16, false, kInk, kLeft,
         "The ? button in the bar pauses the game and opens the help.", true},

        // The category menu: the catalogue server's four categories, in its order.
        {"CategoryMenu", "title", "", 200, 54, 400, 40, 30, true, kInk, kCentre, "More Games"},
        {"CategoryMenu", "message", "", 200, 98, 400, 22, 16, false, kBrown, kCentre, "Choose a kind of game."},
        {"CategoryMenu.it1", "label", "", 16, 13, 240, 30, 22, true, kCream, kCentre, "Escape Games"},
        {"CategoryMenu.it2", "label", "", 16, 13, 240, 30, 22, true, kCream, kCentre, "Dress Up Games"},
        {"CategoryMenu.it3", "label", "", 16, 13, 240, 30, 22, true, kCream, kCentre, "Kissing Games"},
        {"CategoryMenu.it4", "label", "", 16, 13, 240, 30, 22, true, kCream, kCentre, "Hidden Objects"},

        // The catalogue panel and the walkthrough panel.
        {"MoreGamesPanel", "title", "", 200, 80, 400, 40, 30, true, kInk, kCentre, "More Games"},
        // A title label under each icon, up to two lines.
        {"nameMc", "imgTxt", "", 2, 2, 116, 40, 16, false, kCream, kCentre, "", true},
        {"WalkthroughPlayer", "title", "", 125, 214, 400, 36, 26, true, kCream, kCentre, "Walkthrough"},
        // Said while no player is ready; the player covers it once it is.
        {"WalkthroughPlayer", "message", "", 95, 258, 460, 60, 17, false, kCream, kCentre, "", true},
    };
    return rows;
}

}  // namespace game
