// The play screen with the game's own art, a server that answers the probe,
// the catalogue feed and its icons as each test sets them, and the help
// overlay's panels reached as a player reaches them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/extras/more_games_panel.h"
#include "game/extras/walkthrough_player.h"
#include "game/play/game_screen.h"
#include "game/shell/screen_flow.h"
#include "runtime/text_field.h"
#include "screens_fixture.h"
#include "stb_write.h"

namespace extrasfix {

inline constexpr const char* kHost = "http://127.0.0.1:8765";

struct Game {
    std::string category;  // Escape_Game, ...
    std::string title;
    int id;
    std::string icon;   // empty: the server's /icons/<id>.png
    std::string store;  // empty: the server's /store/<id>.html
    std::string idText;  // empty: the id in decimal
};

// A feed of `count` games in a category, numbered from `firstId`.
inline std::vector<Game> games(const std::string& category, int count, int firstId) {
    std::vector<Game> out;
    for (int i = 0; i < count; ++i)
        out.push_back({.category = category, .title = category + " " + std::to_string(i + 1), .id = firstId + i});
    return out;
}

inline std::string iconUrl(const Game& g) {
    return g.icon.empty() ? std::string(kHost) + "/icons/" + std::to_string(g.id) + ".png" : g.icon;
}
inline std::string storeUrl(const Game& g) {
    return g.store.empty() ? std::string(kHost) + "/store/" + std::to_string(g.id) + ".html" : g.store;
}

inline std::string feedXml(const std::vector<Game>& all) {
    std::string xml = "<?xml version=\"1.0\"?>\n<games>\n";
    for (const char* category : {"Escape_Game", "Dress_up_Game", "Kissing_Game", "Hidden_Objects"}) {
        xml += std::string("<") + category + ">\n";
        for (const Game& g : all) {
            if (g.category != category) continue;
            xml += "<data><game_name>" + g.title + "</game_name><icon>" + iconUrl(g) + "</icon><goole_play_link>" +
                   storeUrl(g) + "</goole_play_link><id>" + (g.idText.empty() ? std::to_string(g.id) : g.idText) +
                   "</id></data>\n";
        }
        xml += std::string("</") + category + ">\n";
    }
    return xml + "</games>\n";
}

inline void appendTo(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

// A 100 x 100 icon of one colour, as PNG.
inline std::string iconPng(int id) {
    std::vector<unsigned char> px(100 * 100 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = (unsigned char)(40 + id * 37 % 200);
        px[i + 1] = (unsigned char)(60 + id * 71 % 180);
        px[i + 2] = (unsigned char)(90 + id * 13 % 150);
        px[i + 3] = 255;
    }
    std::string out;
    stbi_write_png_to_func(appendTo, &out, 100, 100, 4, px.data(), 400);
    return out;
}

class ExtrasTest : public shellscreens::ScreensTest {
protected:
    std::vector<Game> feed = games("Escape_Game", 14, 101);
    bool feedHangs = false;
    std::set<std::string> failingUrls;   // answered with a 404
    std::map<std::string, int> requests;  // URL -> how often it was asked for

    void enterGame(bool videoOffline = false) {
        probeSucceeds = true;
        startApp();
        platform->setVideoOffline(videoOffline);
        platform->setHttpResponder([this](const std::string& url) { return answer(url); });
        tap("gameAll.playbtn");
        tap("gameAll.skipbtn");
        frames(10);
    }
    std::optional<rt::HttpResult> answer(const std::string& url) {
        ++requests[url];
        rt::HttpResult r;
        r.ok = true;
        r.status = 200;
        if (url == std::string(kHost) + "/admin/new_xmlview.php") {
            if (feedHangs) return std::nullopt;
            r.body = feedXml(feed);
            return r;
        }
        if (failingUrls.count(url)) {
            r.status = 404;
            return r;
        }
        for (const Game& g : feed)
            if (iconUrl(g) == url) {
                r.body = iconPng(g.id);
                return r;
            }
        if (url.find("/amfphp/") != std::string::npos) return r;
        r.status = 404;
        return r;
    }
    int feedRequests() { return requests[std::string(kHost) + "/admin/new_xmlview.php"]; }

    game::GameScreen& gs() { return *flow().games(); }
    game::MoreGamesPanel& panel() { return *gs().catalogue(); }
    game::WalkthroughPlayer& walkthrough() { return *gs().walkthrough(); }

    // Help overlay -> category menu -> a category, as taps.
    void openHelp() {
        tap("gameAll.games.speedControl.helpBut");
        frames(1);
    }
    void openCategory(int digit) {
        openHelp();
        tap("gameAll.games.HelpMc.mgame");
        frames(5);  // the menu slides in over 0.1 s
        tap("gameAll.games.catMc.it" + std::to_string(digit));
        frames(12);  // the feed, the 5 ms draw, the ten icons
    }
    void closeCatalogue() { tap("gameAll.games.moreMc.closeBtn"); }

    // The selection's titles as shown, slot by slot ("" for an empty slot).
    std::vector<std::string> shownTitles() {
        std::vector<std::string> out;
        for (rt::DisplayObject* label : panel().labels) {
            auto* t = dynamic_cast<rt::TextField*>(label->childByName("imgTxt"));
            out.push_back(t ? t->text() : "<no text>");
        }
        return out;
    }
    int iconsShown() {
        int n = 0;
        for (int k = 1; k <= 10; ++k) {
            rt::DisplayObject* slot = find("gameAll.games.moreMc.refMc" + std::to_string(k));
            rt::DisplayObject* holder = slot ? slot->childByName("holder") : nullptr;
            if (holder && holder->numChildren() > 0) ++n;
        }
        return n;
    }
    bool loadingShown() { return find("gameAll.games.moreMc.loadingMc")->visible(); }
    std::vector<std::string> urlsOpened() { return platform->openedUrls(); }
};

}  // namespace extrasfix
