#include "shell_texts.h"

namespace game {

using namespace text;

const std::vector<TextPart>& shellTexts() {
    static const std::vector<TextPart> rows = {
        // Title screen.
        {"ScreenFlow.titleScreen", "title", "", 214, 38, 372, 46, 36, true, kCream, kCentre, "The Curio Room"},
        {"ScreenFlow.titleScreen", "subtitle", "", 214, 90, 372, 26, 18, false, kPale, kCentre, "A room escape puzzle"},
        {"ScreenFlow.playbtn", "label", "", 0, 21, 260, 44, 32, true, kCream, kCentre, "Play"},
        {"ScreenFlow.insbtn", "label", "", 0, 18, 260, 34, 24, true, kCream, kCentre, "Instructions"},
        {"ScreenFlow.wmc", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Rate"},
        {"ScreenFlow.NewAppMc", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "More Games"},

        // How to play.
        {"ScreenFlow.howScreen", "title", "", 236, 19, 328, 36, 28, true, kCream, kCentre, "How to Play"},
        {"ScreenFlow.howScreen", "num1", "", 24, 80, 32, 28, 20, true, kInk, kCentre, "1"},
        {"ScreenFlow.howScreen", "num2", "", 214, 80, 32, 28, 20, true, kInk, kCentre, "2"},
        {"ScreenFlow.howScreen", "num3", "", 404, 80, 32, 28, 20, true, kInk, kCentre, "3"},
        {"ScreenFlow.howScreen", "num4", "", 594, 80, 32, 28, 20, true, kInk, kCentre, "4"},
        {"ScreenFlow.howScreen", "head1", "", 38, 254, 150, 26, 18, true, kTeal, kCentre, "Look around"},
        {"ScreenFlow.howScreen", "head2", "", 228, 254, 150, 26, 18, true, kTeal, kCentre, "Look closer"},
        {"ScreenFlow.howScreen", "head3", "", 418, 254, 150, 26, 18, true, kTeal, kCentre, "Collect"},
        {"ScreenFlow.howScreen", "head4", "", 608, 254, 150, 26, 18, true, kTeal, kCentre, "Use"},
        {"ScreenFlow.howScreen", "text1", "", 38, 282, 150, 64, 16, false, kInk, kCentre,
         "Tap the arrows or swipe to turn around.", true},
        {"ScreenFlow.howScreen", "text2", "", 228, 282, 150, 64, 16, false, kInk, kCentre,
         "Tap what catches your eye to see it up close.", true},
        {"ScreenFlow.howScreen", "text3", "", 418, 282, 150, 64, 16, false, kInk, kCentre,
         "Tap an item and it goes into your bar.", true},
        {"ScreenFlow.howScreen", "text4", "", 608, 282, 150, 64, 16, false, kInk, kCentre,
         "Drag an item from the bar to where it fits.", true},
        {"ScreenFlow.skipbtn", "label", "", 0, 19, 240, 36, 26, true, kCream, kCentre, "Start"},

        // Instructions.
        {"ScreenFlow.insScreen", "title", "", 52, 26, 696, 40, 30, true, kTeal, kCentre, "Instructions"},
        {"ScreenFlow.insScreen", "intro", "", 52, 72, 696, 24, 16, false, kBrown, kCentre,
         "Locked in a curious old room? Solve its puzzles to find the way out!"},
        {"ScreenFlow.insScreen", "head1", "", 86, 98, 130, 26, 17, true, kTeal, kLeft, "Look around"},
        {"ScreenFlow.insScreen", "text1", "", 220, 99, 516, 42, 16, false, kInk, kLeft,
         "Tap the arrows at the sides of the screen, or swipe left or right, to turn to another wall.", true},
        {"ScreenFlow.insScreen", "head2", "", 86, 142, 130, 26, 17, true, kTeal, kLeft, "Look closer"},
        {"ScreenFlow.insScreen", "text2", "", 220, 143, 516, 42, 16, false, kInk, kLeft,
         "Tap anything that catches your eye to see it up close. Tap the down arrow or swipe up to step back.", true},
        {"ScreenFlow.insScreen", "head3", "", 86, 186, 130, 26, 17, true, kTeal, kLeft, "Collect"},
        {"ScreenFlow.insScreen", "text3", "", 220, 187, 516, 42, 16, false, kInk, kLeft,
         "Tap an item to pick it up: it flies into the bar at the bottom. Hold the bar's arrows to see the rest.",
         true},
        {"ScreenFlow.insScreen", "head4", "", 86, 230, 130, 26, 17, true, kTeal, kLeft, "Use items"},
        {"ScreenFlow.insScreen", "text4", "", 220, 231, 516, 42, 16, false, kInk, kLeft,
         "Drag an item from the bar and drop it where it belongs, like a key onto its lock.", true},
        {"ScreenFlow.insScreen", "head5", "", 86, 274, 130, 26, 17, true, kTeal, kLeft, "Help"},
        {"ScreenFlow.insScreen", "text5", "", 220, 275, 516, 42, 16, false, kInk, kLeft,
         "The help button in the bar opens these instructions, a walkthrough video and the sound settings.", true},
        {"ScreenFlow.insScreen", "head6", "", 86, 318, 130, 26, 17, true, kTeal, kLeft, "Timer"},
        {"ScreenFlow.insScreen", "text6", "", 220, 319, 516, 42, 16, false, kInk, kLeft,
         "The clock at the top counts your playing time. It stops while the game is paused.", true},
        {"ScreenFlow.backBut", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Back"},

        // The loading indicator.
        {"ScreenFlow.bLoader", "label", "", -70, 65, 140, 28, 18, true, kInk, kCentre, "Loading..."},

        // Congratulation.
        {"ScreenFlow.congScreen", "title", "", 342, 39, 408, 48, 36, true, kTeal, kCentre, "You Escaped!"},
        {"ScreenFlow.congScreen", "message", "", 362, 92, 368, 48, 18, false, kInk, kCentre,
         "Well done! You found the way out of the curious room.", true},
        {"ScreenFlow.congScreen", "timeLabel", "", 342, 148, 408, 26, 18, true, kBrown, kCentre, "Your time"},
        {"ScreenFlow", "finalTime", "cong", 458, 183, 176, 44, 34, true, kCream, kCentre, "00:00"},
        {"ScreenFlow.plyAgain", "label", "", 0, 19, 240, 36, 26, true, kCream, kCentre, "Play Again"},
        {"ScreenFlow.QuitBtn", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Quit"},
        {"ScreenFlow.logoMc", "label", "", 88, 20, 146, 24, 16, false, kPale, kCentre, "Next escape:"},
        {"ScreenFlow.logoMc", "name", "", 88, 44, 146, 30, 20, true, kCream, kCentre, "Clock Tower"},

        // The pause/exit dialog.
        {"ExitDialog", "title", "", 202, 152, 396, 40, 30, true, kInk, kCentre, "Paused"},
        {"ExitDialog", "message", "", 222, 198, 356, 48, 18, false, kBrown, kCentre,
         "Take a break.\nContinue when you are ready."},
        {"ExitDialog.conBtn", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Continue"},
        {"ExitDialog.exitBtn", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Exit"},

        // The volume panel; the knobs' percentages are written by the code.
        {"VolumePanel", "title", "", 204, 99, 300, 40, 30, true, kInk, kLeft, "Sound"},
        {"VolumePanel", "musicLabel", "", 238, 186, 80, 26, 18, true, kInk, kLeft, "Music"},
        {"VolumePanel", "effectsLabel", "", 238, 278, 80, 26, 18, true, kInk, kLeft, "Effects"},
        {"VolumePanel", "hint", "", 182, 344, 436, 24, 16, false, kBrown, kCentre, "Drag the knobs to set the volume."},
        {"VolumeSlider.slider_mc", "txt", "", 0, 20, 64, 24, 16, true, kInk, kCentre, "50"},

        // The rating prompt; the code writes its words again when it makes it.
        {"RatingDialog", "title", "", 102, 126, 596, 40, 30, true, kInk, kCentre, "Rate This App"},
        {"RatingDialog", "message", "", 102, 180, 596, 30, 20, false, kBrown, kCentre,
         "If you like this app, please rate it!"},
        {"RatingDialog.rateBtn", "label", "", 0, 19, 184, 28, 18, true, kCream, kCentre, "Rate Now"},
        {"RatingDialog.laterBtn", "label", "", 0, 19, 184, 28, 18, true, kCream, kCentre, "Ask Me Later"},
        {"RatingDialog.neverBtn", "label", "", 0, 19, 184, 28, 18, true, kCream, kCentre, "Don't ask again"},
    };
    return rows;
}

}  // namespace game
