// MoreGamesPanel (moreMc): ten games of the chosen category, drawn at random
// from the catalogue feed, shown as icons with their titles; a tap opens the
// game's store page and then the server's click counter for it.
//
// Every opening fetches the feed again. Results that arrive after the panel
// was emptied (closed, or another category chosen) are dropped: each request
// carries the opening it belongs to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/clip.h"

namespace game {

class MoreGamesPanel : public rt::Clip {
public:
    static constexpr int kShown = 10;

    // The chosen category's entries, 1-based (position 0 is an empty placeholder).
    std::vector<std::string> titleArray, imagePathArray, targetArray;
    std::vector<double> gameidArray;
    // The selection of ten, 1-based; empty picks where the category had fewer.
    std::vector<std::string> randTitArray, randImgArray, randTarArray;
    std::vector<double> randidArray;
    std::vector<rt::DisplayObject*> holders;  // 1-based, one per icon slot
    std::vector<rt::DisplayObject*> labels;   // the title labels placed so far
    int FimgInd = 1;                          // the icon being loaded, 1..11

    void setup() override;

    void Main();                            // sends the feed request
    void startApp(const std::string& body);  // the feed has arrived
    void getRandomNum();                     // draws the selection and starts the icons
    void remove();                           // empties the panel
    void selectImage(int position);          // a tap on an icon
    void sendMyScore(double gameId);         // opens the click counter

private:
    // Working copies the selection is drawn from, 1-based like the entries.
    std::vector<std::string> titleWork_, imageWork_, targetWork_;
    std::vector<double> idWork_;
    std::uint64_t opening_ = 0;  // bumped by every request and every emptying

    void loadIcon();
    void iconLoaded(int position, std::shared_ptr<const rt::Image> picture);
    void clearLists();
    void removeLabels();
    void removeHolders();
    void showLoading(bool shown);
    bool current(std::uint64_t opening) const { return opening == opening_ && onStage(); }
};

}  // namespace game
