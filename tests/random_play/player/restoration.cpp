/*
 * Draws the stage into a pixel array, compares two such arrays, and works out the taps that leave
 * a view and enter it again. Taking a picture copies the rows out of a Cairo surface and zeroes
 * the boxes that change by themselves. PictureChecker keeps each entry picture with the progress
 * flags of that moment until the back picture with the same stem arrives. The tap finders read the
 * game's view, hotspot and inspect tables, then ask the live stage for a reachable point, so their
 * lines fit only the stage as it stands when they are called.
 */
#include "restoration.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/play/game_screen.h"
#include "game/play/view_table.h"
#include "game/room/lens_puzzle.h"
#include "game/state/my_var.h"
#include "hosts/cairo/stage_render.h"
#include "invariants.h"
#include "motion.h"
#include "parts.h"
#include "runtime/field_value.h"

namespace randomplay {

namespace {

// What changes by itself while a view shows, as stage boxes.
std::vector<rt::Rect> changingOnTheirOwn(const PlaySession& s) {
    std::vector<rt::Rect> out;
    game::GameScreen* gs = s.games();
    if (!gs) return out;
    if (rt::DisplayObject* times = gs->childByName("times"); times && times->visible()) out.push_back(times->bounds(nullptr));
    rt::DisplayObject* content = gs->viewContent();
    // The cast gives null in a view whose content has no lens at this path. A lens that is not
    // running stays in the picture, so how it stands is compared like everything else.
    auto* lens = content ? dynamic_cast<game::LensPuzzle*>(content->findPath("box1.box.puzMc")) : nullptr;
    if (lens && lens->running()) out.push_back(lens->bounds(nullptr));
    return out;
}

void blank(Picture& p, const rt::Rect& r) {
    int x0 = std::max(0, int(std::floor(r.x)) - 1), y0 = std::max(0, int(std::floor(r.y)) - 1);
    int x1 = std::min(p.width, int(std::ceil(r.x + r.width)) + 1);
    int y1 = std::min(p.height, int(std::ceil(r.y + r.height)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = 0;
}

std::string at(rt::Point p) { return "@" + rt::formatNumber(p.x) + "," + rt::formatNumber(p.y); }

// A tap on a child of the play screen that a finger reaches now.
std::optional<std::string> tapOn(const PlaySession& s, rt::DisplayObject* o, rt::Random& rng) {
    if (!o || !o->visible()) return std::nullopt;
    std::optional<rt::Point> p = reachablePoint(s.stage(), *o, rng);
    if (!p) return std::nullopt;
    return "tap " + at(*p) + "\n";
}

// Shared by the name builders and onSnapshot(), which cuts these endings off to get the stem that
// ties a pair together.
const std::string kEntry = "_entry.png", kBack = "_back.png";

bool endsWith(const std::string& s, const std::string& end) {
    // The length is tested first, since the unsigned subtraction would wrap round for a name
    // shorter than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The values follow the order of progressFlags(), which lets onSnapshot() turn an index back into
// a flag's name.
std::vector<bool> flagsNow() {
    std::vector<bool> out;
    for (const game::FlagEntry& f : game::progressFlags()) out.push_back(game::MyVar.*f.field);
    return out;
}

}  // namespace

Picture takePicture(const PlaySession& session) {
    const rt::Stage& stage = session.stage();
    Picture p;
    p.width = stage.width();
    p.height = stage.height();
    hosts::CairoCanvas canvas(p.width, p.height);
    if (!canvas.ok()) return p;
    canvas.setRasterCaching(false);  // every picture drawn the same way, from the tree alone
    hosts::renderStage(stage, canvas);
    // Cairo may still hold drawing back; the flush puts it into memory before the bytes are read
    // directly.
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    // Copied row by row because a surface's stride may be longer than four bytes times the width,
    // while the picture's rows are packed.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.pixels[size_t(y) * size_t(p.width)], data + size_t(y) * size_t(stride), size_t(p.width) * 4);
    for (const rt::Rect& r : changingOnTheirOwn(session)) blank(p, r);
    return p;
}

std::optional<PictureDifference> difference(const Picture& a, const Picture& b) {
    PictureDifference d;
    if (a.width != b.width || a.height != b.height) {
        // Pictures of unequal size have no matching pixels to compare, so the larger one counts as
        // wholly different and the box starts at 0,0.
        d.pixels = long(std::max(a.pixels.size(), b.pixels.size()));
        d.right = std::max(a.width, b.width);
        d.bottom = std::max(a.height, b.height);
        return d;
    }
    // The box starts inside out, left and top at the far edges and right and bottom at 0, so the
    // first differing pixel sets all four sides. A single one at 5,7 gives 5,7 to 6,8.
    d.left = a.width;
    d.top = a.height;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            size_t i = size_t(y) * size_t(a.width) + size_t(x);
            if (a.pixels[i] == b.pixels[i]) continue;
            ++d.pixels;
            d.left = std::min(d.left, x);
            d.top = std::min(d.top, y);
            d.right = std::max(d.right, x + 1);
            d.bottom = std::max(d.bottom, y + 1);
        }
    if (d.pixels == 0) return std::nullopt;
    return d;
}

bool writePng(const Picture& picture, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(data + size_t(y) * size_t(stride), &picture.pixels[size_t(y) * size_t(picture.width)],
                    size_t(picture.width) * 4);
    // Cairo must be told that the pixels were written behind its back, or it may go on using what
    // it had before.
    cairo_surface_mark_dirty(surface);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

std::string entryPictureName(int check, const std::string& view) {
    return "restore" + std::to_string(check) + "_" + view + kEntry;
}
std::string backPictureName(int check, const std::string& view) {
    return "restore" + std::to_string(check) + "_" + view + kBack;
}

std::optional<std::string> PictureChecker::onSnapshot(const PlaySession& session, const std::string& name) {
    if (endsWith(name, kEntry)) {
        // An entry taken again under the same stem replaces the earlier one.
        entries_[name.substr(0, name.size() - kEntry.size())] = {takePicture(session), flagsNow()};
        return std::nullopt;
    }
    if (!endsWith(name, kBack)) return std::nullopt;
    std::string stem = name.substr(0, name.size() - kBack.size());
    auto kept = entries_.find(stem);
    // A back picture with no entry waiting is passed over and not counted as compared.
    if (kept == entries_.end()) return std::nullopt;
    ++compared_;
    Picture back = takePicture(session);
    std::optional<PictureDifference> d = difference(kept->second.picture, back);
    std::vector<bool> flags = flagsNow();
    std::string changed;
    // A view is drawn from the flags, so a flag that changed during the trip may explain the
    // difference; it is named in the break line but does not excuse it.
    for (size_t i = 0; i < flags.size() && i < kept->second.flags.size(); ++i)
        if (flags[i] != kept->second.flags[i])
            changed += std::string(changed.empty() ? "" : ", ") + game::progressFlags()[i].name;
    std::optional<std::string> out;
    if (d) {
        // Cut at the first underscore: "restore3_f9" gives "f9", and a view name with an
        // underscore of its own stays whole.
        std::string view = stem.substr(stem.find('_') + 1);
        out = "restoration: " + view + " shows " + std::to_string(d->pixels) + " pixels otherwise after leaving and coming back, in the box " +
              std::to_string(d->left) + "," + std::to_string(d->top) + " to " + std::to_string(d->right) + "," +
              std::to_string(d->bottom) + (changed.empty() ? "" : " (flags changed meanwhile: " + changed + ")");
        if (!dir_.empty()) {
            writePng(kept->second.picture, dir_ + "/" + stem + kEntry);
            writePng(back, dir_ + "/" + stem + kBack);
        }
    }
    // Each entry serves one comparison, which also frees its pixels. The iterator is used up to
    // here, so the erase comes last.
    entries_.erase(kept);
    return out;
}

// Judges a single moment only. A scrolling bar is not caught here, so the caller compares barRow()
// between frames as well.
bool viewAtRest(const PlaySession& session) {
    game::GameScreen* gs = session.games();
    return gs && gs->barReady && !gs->swipe && !game::MyVar.IsClick && !session.stage().pointerDown() &&
           session.stage().active() && surfacesShowing(session).empty() && !somethingMoves(session);
}

std::vector<double> barRow(const PlaySession& session) {
    std::vector<double> out;
    if (game::GameScreen* gs = session.games())
        for (size_t i = 1; i < gs->andInvArray.size(); ++i) out.push_back(gs->andInvArray[i]->x());
    return out;
}

std::optional<std::string> wayOut(const PlaySession& session, rt::Random& rng) {
    game::GameScreen* gs = session.games();
    const game::ViewRow* v = gs ? game::viewByLabel(gs->currentView()) : nullptr;
    if (!v) return std::nullopt;
    switch (v->kind) {
        case game::ViewKind::Wall:
            // The right arrow is tried first and the left only when no finger reaches it. Either
            // will do, as wayBackInto() looks for the view on both sides.
            if (auto right = tapOn(session, gs->childByName("rightbtn"), rng)) return right;
            return tapOn(session, gs->childByName("leftbtn"), rng);
        case game::ViewKind::CloseUp:
            return tapOn(session, gs->childByName("downbtn"), rng);
        case game::ViewKind::Inspect:
            return tapOn(session, gs->childByName("clsbtn"), rng);
    }
    return std::nullopt;
}

// Asked before leaving, while the wall is not yet on show, so it goes by the tables and flags
// where wayBackInto() asks the live hotspot.
bool wayBackWillBeOpen(const PlaySession& session) {
    game::GameScreen* gs = session.games();
    const game::ViewRow* v = gs ? game::viewByLabel(gs->currentView()) : nullptr;
    if (!v) return false;
    switch (v->kind) {
        case game::ViewKind::Wall:
            return true;
        case game::ViewKind::CloseUp:
            // The row must lie on the wall the down arrow leads to and open this view. A matching
            // row that is not armed does not end the search, as another may lead here too.
            for (const game::HotspotRow& row : game::hotspots())
                if (v->downTo == std::string(row.wall) &&
                    (std::string(v->label) == row.opens || (std::string(v->label) == "f6" && std::string(row.name) == "mv12")) &&
                    game::hotspotArmed(row, game::MyVar))
                    return true;
            return false;
        case game::ViewKind::Inspect: {
            const game::InspectRow* row = game::inspectByView(v->label);
            rt::DisplayObject* ic = row ? gs->icon(row->item) : nullptr;
            // The search skips slot 0, as barRow() does.
            return ic && std::find(gs->andInvArray.begin() + 1, gs->andInvArray.end(), ic) != gs->andInvArray.end();
        }
    }
    return false;
}

std::optional<std::string> wayBackInto(const PlaySession& session, const std::string& view, rt::Random& rng) {
    game::GameScreen* gs = session.games();
    const game::ViewRow* v = game::viewByLabel(view);
    if (!gs || !v) return std::nullopt;
    const std::string here = gs->currentView();
    switch (v->kind) {
        case game::ViewKind::Wall:
            // Undoes wayOut()'s step: if the right arrow led from A to B, A is B's neighbour at -1
            // and the left arrow returns to it.
            if (game::wallNeighbour(here, -1) == view) return tapOn(session, gs->childByName("leftbtn"), rng);
            if (game::wallNeighbour(here, +1) == view) return tapOn(session, gs->childByName("rightbtn"), rng);
            return std::nullopt;
        case game::ViewKind::CloseUp: {
            rt::DisplayObject* content = gs->viewContent();
            if (!content) return std::nullopt;
            for (const game::HotspotRow& row : game::hotspots()) {
                // The cabinet's hotspot leads to its lock, or once the key has turned, to the shelf.
                bool leadsThere = view == row.opens || (view == "f6" && std::string(row.name) == "mv12");
                if (here != row.wall || !leadsThere) continue;
                rt::DisplayObject* spot = content->childByName(row.name);
                // A hotspot without a tap listener is passed over, but the first one that listens
                // settles the answer, even if no finger reaches it now.
                if (spot && spot->hasEventListener(rt::EventType::Tap)) return tapOn(session, spot, rng);
            }
            return std::nullopt;
        }
        case game::ViewKind::Inspect: {
            const game::InspectRow* row = game::inspectByView(view);
            // An icon that is hidden or out of a finger's reach gives nothing.
            return row ? tapOn(session, gs->icon(row->item), rng) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace randomplay
