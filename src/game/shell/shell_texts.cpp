/*
 * Holds the wording of the shell in one table: a row for each text, giving the clip it belongs to,
 * its name there, its box, its size and style, and the words. The rows are grouped by the screen
 * or dialog that shows them, from the title screen to the rating prompt. shellTexts is the only
 * way in, and it hands out the table read-only. Some words are just a starting value, such as the
 * 50 on a volume knob, which the volume panel overwrites once it has measured its slider.
 */
#include "shell_texts.h"

namespace game {

using namespace text;

// A text is told apart by its clip and its name together, as names repeat: label is used on button
// after button, and head1 and text1 occur on both howScreen and insScreen. VolumePanel::apply
// looks for a text field called txt inside slider_mc and writes no percentage when it finds none,
// so a rename of that row has to be matched there. A box 56 or 58 high has room for two lines of
// size 22; its row either ends with an extra true or has a line break in its words.
const std::vector<TextPart>& shellTexts() {
    // Lines stacked under one another share a middle: on the title screen 214 + 372 / 2 gives 400,
    // and on the congratulation screen both 342 + 408 / 2 and 458 + 176 / 2 give 546. A box that
    // changes width needs a new left edge to stay in line. The how-to-play cards repeat every 190,
    // so the fourth heading starts at 36 + 570 = 606. The instruction lines repeat every 44, so
    // the sixth is at 110 + 220 = 330, and a seventh would follow at 374.
    static const std::vector<TextPart> rows = {
        // Title screen.
        {"ScreenFlow.titleScreen", "title", "", 214, 38, 372, 46, 36, true, kCream, kCentre, "The Curio Room"},
        {"ScreenFlow.titleScreen", "subtitle", "", 214, 88, 372, 30, 22, false, kPale, kCentre, "A room escape puzzle"},
        {"ScreenFlow.playbtn", "label", "", 0, 21, 260, 44, 32, true, kCream, kCentre, "Play"},
        {"ScreenFlow.insbtn", "label", "", 0, 18, 260, 34, 24, true, kCream, kCentre, "Instructions"},
        {"ScreenFlow.wmc", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Rate"},
        {"ScreenFlow.NewAppMc", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "More Games"},

        // How to play: four cards of 180, each a picture, a heading and two lines.
        {"ScreenFlow.howScreen", "title", "", 236, 19, 328, 36, 28, true, kCream, kCentre, "How to Play"},
        {"ScreenFlow.howScreen", "num1", "", 24, 79, 32, 30, 22, true, kInk, kCentre, "1"},
        {"ScreenFlow.howScreen", "num2", "", 214, 79, 32, 30, 22, true, kInk, kCentre, "2"},
        {"ScreenFlow.howScreen", "num3", "", 404, 79, 32, 30, 22, true, kInk, kCentre, "3"},
        {"ScreenFlow.howScreen", "num4", "", 594, 79, 32, 30, 22, true, kInk, kCentre, "4"},
        {"ScreenFlow.howScreen", "head1", "", 36, 254, 160, 30, 22, true, kTeal, kCentre, "Look around"},
        {"ScreenFlow.howScreen", "head2", "", 226, 254, 160, 30, 22, true, kTeal, kCentre, "Look closer"},
        {"ScreenFlow.howScreen", "head3", "", 416, 254, 160, 30, 22, true, kTeal, kCentre, "Collect"},
        {"ScreenFlow.howScreen", "head4", "", 606, 254, 160, 30, 22, true, kTeal, kCentre, "Use"},
        {"ScreenFlow.howScreen", "text1", "", 36, 284, 160, 58, 22, false, kInk, kCentre, "Swipe or tap the arrows.",
         true},
        {"ScreenFlow.howScreen", "text2", "", 226, 284, 160, 58, 22, false, kInk, kCentre,
         "Tap a thing to look closer.", true},
        {"ScreenFlow.howScreen", "text3", "", 416, 284, 160, 58, 22, false, kInk, kCentre, "Tap an item to collect it.",
         true},
        {"ScreenFlow.howScreen", "text4", "", 606, 284, 160, 58, 22, false, kInk, kCentre,
         "Drag an item where it fits.", true},
        {"ScreenFlow.skipbtn", "label", "", 0, 19, 240, 36, 26, true, kCream, kCentre, "Start"},

        // Instructions: one line for each thing to know.
        {"ScreenFlow.insScreen", "title", "", 52, 26, 696, 40, 30, true, kTeal, kCentre, "Instructions"},
        {"ScreenFlow.insScreen", "intro", "", 52, 72, 696, 30, 22, false, kBrown, kCentre,
         "Locked in a curious old room? Find the way out!"},
        {"ScreenFlow.insScreen", "head1", "", 86, 110, 160, 30, 22, true, kTeal, kLeft, "Look around"},
        {"ScreenFlow.insScreen", "text1", "", 258, 110, 482, 30, 22, false, kInk, kLeft,
         "Tap the arrows at the sides, or swipe."},
        {"ScreenFlow.insScreen", "head2", "", 86, 154, 160, 30, 22, true, kTeal, kLeft, "Look closer"},
        {"ScreenFlow.insScreen", "text2", "", 258, 154, 482, 30, 22, false, kInk, kLeft,
         "Tap anything to see it up close."},
        {"ScreenFlow.insScreen", "head3", "", 86, 198, 160, 30, 22, true, kTeal, kLeft, "Collect"},
        {"ScreenFlow.insScreen", "text3", "", 258, 198, 482, 30, 22, false, kInk, kLeft,
         "Tap an item to put it in your bar."},
        {"ScreenFlow.insScreen", "head4", "", 86, 242, 160, 30, 22, true, kTeal, kLeft, "Use items"},
        {"ScreenFlow.insScreen", "text4", "", 258, 242, 482, 30, 22, false, kInk, kLeft,
         "Drag an item from the bar to where it fits."},
        {"ScreenFlow.insScreen", "head5", "", 86, 286, 160, 30, 22, true, kTeal, kLeft, "Help"},
        {"ScreenFlow.insScreen", "text5", "", 258, 286, 482, 30, 22, false, kInk, kLeft,
         "The ? button opens help, video and sound."},
        {"ScreenFlow.insScreen", "head6", "", 86, 330, 160, 30, 22, true, kTeal, kLeft, "Timer"},
        {"ScreenFlow.insScreen", "text6", "", 258, 330, 482, 30, 22, false, kInk, kLeft,
         "The clock counts your playing time."},
        {"ScreenFlow.backBut", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Back"},

        // The loading indicator.
        {"ScreenFlow.bLoader", "label", "", -80, 64, 160, 30, 22, true, kInk, kCentre, "Loading..."},

        // Congratulation.
        {"ScreenFlow.congScreen", "title", "", 342, 34, 408, 48, 36, true, kTeal, kCentre, "You Escaped!"},
        {"ScreenFlow.congScreen", "message", "", 362, 84, 368, 56, 22, false, kInk, kCentre,
         "Well done! You found the way out of the curious room.", true},
        {"ScreenFlow.congScreen", "timeLabel", "", 342, 142, 408, 30, 22, true, kBrown, kCentre, "Your time"},
        {"ScreenFlow", "finalTime", "cong", 458, 183, 176, 44, 34, true, kCream, kCentre, "00:00"},
        {"ScreenFlow.plyAgain", "label", "", 0, 19, 240, 36, 26, true, kCream, kCentre, "Play Again"},
        {"ScreenFlow.QuitBtn", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Quit"},
        {"ScreenFlow.logoMc", "label", "", 76, 18, 158, 30, 22, false, kPale, kCentre, "Next escape:"},
        {"ScreenFlow.logoMc", "name", "", 76, 48, 158, 30, 22, true, kCream, kCentre, "Clock Tower"},

        // The pause/exit dialog.
        {"ExitDialog", "title", "", 202, 152, 396, 40, 30, true, kInk, kCentre, "Paused"},
        {"ExitDialog", "message", "", 222, 192, 356, 56, 22, false, kBrown, kCentre,
         "Take a break.\nContinue when you are ready."},
        {"ExitDialog.conBtn", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Continue"},
        {"ExitDialog.exitBtn", "label", "", 0, 17, 180, 30, 22, true, kCream, kCentre, "Exit"},

        // The volume panel; the knobs' percentages are written by the code.
        {"VolumePanel", "title", "", 204, 99, 300, 40, 30, true, kInk, kLeft, "Sound"},
        {"VolumePanel", "musicLabel", "", 230, 184, 92, 30, 22, true, kInk, kLeft, "Music"},
        {"VolumePanel", "effectsLabel", "", 230, 276, 92, 30, 22, true, kInk, kLeft, "Effects"},
        {"VolumePanel", "hint", "", 182, 342, 436, 30, 22, false, kBrown, kCentre, "Drag the knobs to set the volume."},
        {"VolumeSlider.slider_mc", "txt", "", 0, 17, 64, 30, 22, true, kInk, kCentre, "50"},

        // The rating prompt; the code writes its words again when it makes it.
        {"RatingDialog", "title", "", 102, 126, 596, 40, 30, true, kInk, kCentre, "Rate This App"},
        {"RatingDialog", "message", "", 102, 178, 596, 30, 22, false, kBrown, kCentre,
         "If you like this app, please rate it!"},
        {"RatingDialog.rateBtn", "label", "", 0, 17, 204, 30, 22, true, kCream, kCentre, "Rate Now"},
        {"RatingDialog.laterBtn", "label", "", 0, 17, 204, 30, 22, true, kCream, kCentre, "Ask Me Later"},
        {"RatingDialog.neverBtn", "label", "", 0, 17, 204, 30, 22, true, kCream, kCentre, "Don't ask again"},
    };
    // The caller gets a reference to the one table, built by the first call and kept until the
    // program ends, so it may be held on to and later calls copy nothing. C++ guards that first
    // build, so two threads calling at once still get a single, complete table.
    return rows;
}

}  // namespace game
