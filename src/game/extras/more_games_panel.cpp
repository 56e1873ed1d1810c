/*
 * Fills the panel through a chain of asynchronous steps: Main requests the feed, startApp stores
 * the chosen category's entries, getRandomNum draws ten of them and builds a holder in each slot,
 * then loadIcon and iconLoaded take turns, one icon at a time. The lists run in parallel and start
 * at 1, so one position names a game's title, picture, store page and id as well as its slot. The
 * network, decoding and timer callbacks carry the value opening_ had when they were made, and
 * remove raises it so that late results change nothing.
 */
#include "more_games_panel.h"

#include "game/extras/catalogue_feed.h"
#include "game/play/game_screen.h"
#include "game/services.h"
#include "runtime/text_field.h"
#include "runtime/timer.h"

namespace game {

namespace {

constexpr const char* kFeedPath = "/admin/new_xmlview.php";
constexpr const char* kCounterPath = "/admin/?page=counter&id=";
constexpr std::size_t kFeedBytes = 1 << 20;  // far more than any real feed
constexpr std::size_t kIconBytes = 1 << 20;  // the decoder's own cap

// Leaves one default element at position 0, so the next push_back lands at 1 and matches the
// numbering of refMc1 onwards.
template <class T>
void resetOneBased(std::vector<T>& list) {
    list.assign(1, T());
}

}  // namespace

void MoreGamesPanel::setup() {
    addFrameScript(1, [this] { stop(); });
    clearLists();
}

// Only forgets the pointers in holders and labels; it takes nothing off the display. That is why
// remove calls removeLabels and removeHolders first.
void MoreGamesPanel::clearLists() {
    for (auto* list : {&titleArray, &imagePathArray, &targetArray, &randTitArray, &randImgArray, &randTarArray,
                       &titleWork_, &imageWork_, &targetWork_})
        resetOneBased(*list);
    for (auto* list : {&gameidArray, &randidArray, &idWork_}) resetOneBased(*list);
    holders.assign(1, nullptr);
    labels.clear();
}

void MoreGamesPanel::Main() {
    // Raising the counter here also outdates any request an earlier call still has under way.
    const std::uint64_t opening = ++opening_;
    rt::HttpRequest request;
    request.url = platform().setting("catalogueHost") + kFeedPath;
    request.maxBytes = kFeedBytes;
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    platform().httpGet(request, [this, alive, opening](const rt::HttpResult& r) {
        // The weak pointer must be tested first: current reads members, which are gone if the
        // panel is.
        if (alive.expired() || !current(opening)) return;
        if (!r.ok || r.status < 200 || r.status > 299) {
            theStage().trace("catalogue feed failed: " + (r.ok ? "status " + std::to_string(r.status) : r.error));
            return;  // the panel stays empty, its indicator turning, until it is closed
        }
        startApp(r.body);
    });
}

// Appends to the entry lists, so they must have been emptied by clearLists beforehand, or the
// earlier entries would stay in the draw. An unreadable feed adds no entries, yet the draw still
// runs and yields ten empty picks.
void MoreGamesPanel::startApp(const std::string& body) {
    GameScreen* gs = gameScreenOf(this);
    std::optional<rt::XmlElement> feed = platform().parseXml(body);
    // The category is read now, at arrival, as the player chose it.
    std::vector<CatalogueEntry> entries;
    if (feed && gs) entries = readCategory(*feed, gs->str);
    for (const CatalogueEntry& e : entries) {
        titleArray.push_back(e.title);
        imagePathArray.push_back(e.icon);
        targetArray.push_back(e.store);
        gameidArray.push_back(e.id);
    }
    theStage().trace("catalogue feed: " + std::to_string(entries.size()) + " games" + (feed ? "" : " (unreadable)"));
    const std::uint64_t opening = opening_;
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    rt::Timer::after(theStage(), 5, [this, alive, opening] {
        if (!alive.expired() && current(opening)) getRandomNum();
    });
}

// Draws without repeats by erasing each picked game from working copies, which leaves the entry
// lists whole for another draw. All four copies must be erased at the same position, or a title
// would end up with another game's picture or store page.
void MoreGamesPanel::getRandomNum() {
    for (auto* list : {&randTitArray, &randImgArray, &randTarArray, &titleWork_, &imageWork_, &targetWork_})
        resetOneBased(*list);
    resetOneBased(randidArray);
    resetOneBased(idWork_);
    removeLabels();
    removeHolders();  // a second draw must not leave the first one's holders behind
    titleWork_.insert(titleWork_.end(), titleArray.begin() + 1, titleArray.end());
    imageWork_.insert(imageWork_.end(), imagePathArray.begin() + 1, imagePathArray.end());
    targetWork_.insert(targetWork_.end(), targetArray.begin() + 1, targetArray.end());
    idWork_.insert(idWork_.end(), gameidArray.begin() + 1, gameidArray.end());
    for (int pick = 1; pick <= kShown; ++pick) {
        // Position 0 is the placeholder and does not count. With 3 games the copy holds 4
        // elements, so left is 3, then 2, then 1, and picks 4 to 10 are empty.
        int left = int(titleWork_.size()) - 1;
        if (left <= 0) {  // fewer than ten games: the rest are empty picks
            randTitArray.emplace_back();
            randImgArray.emplace_back();
            randTarArray.emplace_back();
            randidArray.push_back(0);
            continue;
        }
        // The added 1 steps over the placeholder: a draw of 0 takes position 1.
        int at = theStage().random().below(left) + 1;
        randTitArray.push_back(titleWork_[at]);
        randImgArray.push_back(imageWork_[at]);
        randTarArray.push_back(targetWork_[at]);
        randidArray.push_back(idWork_[at]);
        titleWork_.erase(titleWork_.begin() + at);
        imageWork_.erase(imageWork_.begin() + at);
        targetWork_.erase(targetWork_.begin() + at);
        idWork_.erase(idWork_.begin() + at);
    }
    for (int k = 1; k <= kShown; ++k) {
        DisplayObject* slot = childByName("refMc" + std::to_string(k));
        auto holder = std::make_shared<rt::DisplayObject>();
        holder->setName("holder");
        // A missing slot still gets a null entry, so that holders[k] keeps belonging to refMc k.
        holders.push_back(slot ? slot->addChild(holder) : nullptr);
    }
    FimgInd = 1;
    loadIcon();
}

void MoreGamesPanel::loadIcon() {
    // Copied because FimgInd moves on, while the tap handler and the callbacks below must keep
    // this icon's own number.
    const int position = FimgInd;
    DisplayObject* holder = position < int(holders.size()) ? holders[position] : nullptr;
    // Without a holder the chain ends here, since only iconLoaded starts the next icon.
    if (!holder) return;
    // The holder takes taps from now on: its picture answers as soon as it shows.
    holder->setButtonMode(true);
    holder->setMouseChildren(false);
    holder->addEventListener(rt::EventType::Tap, "selectImage", [this, position](rt::Event&) { selectImage(position); });

    const std::uint64_t opening = opening_;
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    auto failed = [position](const std::string& why) {
        theStage().trace("catalogue icon " + std::to_string(position) + " failed: " + why);
    };
    rt::HttpRequest request;
    request.url = randImgArray[position];
    request.maxBytes = kIconBytes;
    platform().httpGet(request, [this, alive, opening, position, failed](const rt::HttpResult& r) {
        // Checked after the download and again after the decoding, because the panel can be
        // emptied during either.
        if (alive.expired() || !current(opening)) return;
        if (!r.ok || r.status < 200 || r.status > 299) {
            failed(r.ok ? "status " + std::to_string(r.status) : r.error);
            return;  // loading stops here; the icons before it stay
        }
        platform().decodeImage(r.body, [this, alive, opening, position, failed](std::shared_ptr<const rt::Image> img) {
            if (alive.expired() || !current(opening)) return;
            if (!img) {
                failed("not a picture");
                return;
            }
            iconLoaded(position, std::move(img));
        });
    });
}

// Places the picture and its title, then starts the next icon. It indexes holders directly, so
// callers must first have checked that their opening is still current: remove cuts that list down
// to its placeholder.
void MoreGamesPanel::iconLoaded(int position, std::shared_ptr<const rt::Image> picture) {
    DisplayObject* holder = holders[position];
    if (!holder) return;
    // Icons of any size fill the slot's 100 x 100 square.
    auto bitmap = std::make_shared<rt::Bitmap>(picture);
    // A picture of 200 x 50 is scaled by 0.5 and 2, so its proportions are not kept. The test
    // avoids dividing by zero.
    if (picture->width > 0 && picture->height > 0) {
        bitmap->setScaleX(100.0 / picture->width);
        bitmap->setScaleY(100.0 / picture->height);
    }
    holder->addChild(bitmap);

    DisplayObject* slot = childByName("refMc" + std::to_string(position));
    DisplayObject* layer = childByName("nameCont");
    auto label = theStage().library().create("nameMc");
    if (label && slot && layer) {
        // Puts the title 2 below the 100 high icon: a slot at (50, 80) gets its label at (40,
        // 182).
        label->setPosition(slot->x() - 10, slot->y() + 102);
        if (auto* t = dynamic_cast<rt::TextField*>(label->childByName("imgTxt"))) t->setText(randTitArray[position]);
        labels.push_back(layer->addChild(label));
    }
    theStage().trace("catalogue icon " + std::to_string(position) + ": " + randTitArray[position]);

    ++FimgInd;
    if (FimgInd <= kShown) loadIcon();
    // FimgInd is already one ahead, so the indicator goes once the fifth icon is in place, without
    // waiting for the rest.
    if (FimgInd == 6 || FimgInd == 10) showLoading(false);
}

void MoreGamesPanel::selectImage(int position) {
    // Rejects the placeholder at 0 and positions no longer in the list after it was emptied.
    if (position < 1 || position >= int(randTarArray.size())) return;
    // A refused store address opens nothing, and nothing is counted for it.
    if (!platform().openUrl(randTarArray[position])) return;
    sendMyScore(randidArray[position]);
}

void MoreGamesPanel::sendMyScore(double gameId) {
    platform().openUrl(platform().setting("catalogueHost") + kCounterPath + decimalText(gameId));
}

void MoreGamesPanel::remove() {
    // Comes before the emptying, so that no callback still under way can pass current and index
    // the shortened lists.
    ++opening_;  // what is still under way belongs to an opening that has ended
    FimgInd = 1;
    showLoading(true);
    removeLabels();
    removeHolders();
    clearLists();
}

// The list holds plain pointers, so it is cleared as soon as the labels leave the display.
void MoreGamesPanel::removeLabels() {
    for (DisplayObject* label : labels)
        if (label) label->removeFromParent();
    labels.clear();
}

void MoreGamesPanel::removeHolders() {
    for (DisplayObject* holder : holders)
        if (holder) holder->removeFromParent();
    holders.assign(1, nullptr);
}

void MoreGamesPanel::showLoading(bool shown) {
    DisplayObject* loading = childByName("loadingMc");
    if (!loading) return;
    loading->setVisible(shown);
    // A hidden indicator does not keep turning.
    if (auto* turning = dynamic_cast<rt::Clip*>(loading)) shown ? turning->play() : turning->stop();
}

}  // namespace game
