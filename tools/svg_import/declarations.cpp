/*
 * Turns the text of a part's data attributes into frame counts, labels, spans and keyframes,
 * throwing ValueError on the first thing that does not fit. The order of calls follows from the
 * arguments: the frame count bounds the labels, and both make up the Timeline against which spans
 * and keys resolve their frame references. Parsing leaves a key sparse, holding just the
 * properties it names. resolveKeys then completes the keys from the drawn state and deals them
 * out, giving one keyframe list per span in span order.
 */
#include "declarations.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "import_error.h"
#include "number_scanner.h"

namespace svg {

namespace {

// Five digits, so it stays within what parseInt accepts, and a frame number up to it also fits the
// 16-bit frame cells that cpp_writer.cpp fills.
constexpr int kMaxFrames = 10000;

// The cast matters: std::isspace is undefined for a negative char, which a non-ASCII byte can be.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Splits on white space (and commas when `commas`).
std::vector<std::string_view> words(std::string_view text, bool commas) {
    // The words are views into `text`, so they are valid only as long as the caller's buffer is.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (isSpace(text[i]) || (commas && text[i] == ','))) ++i;
        size_t start = i;
        while (i < text.size() && !isSpace(text[i]) && !(commas && text[i] == ',')) ++i;
        // Trailing separators leave i == start at the end of the text, so no empty word is added:
        // "a1:1, a2:2 " gives two words.
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// A name cannot start with a digit or contain '-', ':' or ';'. This keeps a label distinct from a
// frame number and lets parseSpans cut at the first dash.
bool isName(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

bool parseInt(std::string_view s, int& out) {
    // Six digits reach at most 999999, so the sum below cannot overflow an int. Signs are refused
    // too, and `out` is untouched on failure.
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Rethrows a parseLength failure with the property's name in front, so the message points at the
// faulty item of a long key list.
double number(std::string_view name, std::string_view v) {
    try {
        return parseLength(v);
    } catch (const ValueError&) {
        throw ValueError(std::string(name) + "=" + std::string(v) + " is not a number");
    }
}

}  // namespace

// Tries the reference as a number first. Labels from parseLabels cannot look like one and were
// range-checked there, so a label's frame is returned without a second check.
int Timeline::resolve(std::string_view ref) const {
    int f = 0;
    if (!parseInt(ref, f)) {
        for (const auto& [name, frame] : labels)
            if (ref == name) return frame;
        throw ValueError("\"" + std::string(ref) + "\" is neither a frame number nor a label of the timeline");
    }
    if (f < 1 || f > frames)
        throw ValueError("frame " + std::to_string(f) + " is outside 1.." + std::to_string(frames));
    return f;
}

int parseFrameCount(std::string_view text) {
    int n = 0;
    std::vector<std::string_view> w = words(text, false);
    // Surrounding white space is accepted, but a second word such as in "16 20" is not. The word
    // count is tested first because w[0] does not exist for blank text.
    if (w.size() != 1 || !parseInt(w[0], n) || n < 1 || n > kMaxFrames)
        throw ValueError("data-frames must be a whole number from 1 to " + std::to_string(kMaxFrames) + ", got \"" +
                         std::string(text) + "\"");
    return n;
}

Labels parseLabels(std::string_view text, int frames) {
    Labels out;
    for (std::string_view w : words(text, true)) {
        size_t colon = w.find(':');
        int frame = 0;
        // The cut is at the first colon, so "a:b:3" fails here because "b:3" is not a number.
        if (colon == std::string_view::npos || !parseInt(w.substr(colon + 1), frame))
            throw ValueError("label \"" + std::string(w) + "\" must be name:frame");
        std::string_view name = w.substr(0, colon);
        if (!isName(name)) throw ValueError("label name \"" + std::string(name) + "\" must be a word");
        if (frame < 1 || frame > frames)
            throw ValueError("label " + std::string(name) + " at frame " + std::to_string(frame) + " is outside 1.." +
                             std::to_string(frames));
        // Both names and frames must be unique, so each new label is compared with all those
        // accepted before it.
        for (const auto& [other, otherFrame] : out) {
            if (other == name) throw ValueError("label " + std::string(name) + " is given twice");
            if (otherFrame == frame)
                throw ValueError("labels " + other + " and " + std::string(name) + " are both on frame " +
                                 std::to_string(frame));
        }
        out.emplace_back(std::string(name), frame);
    }
    return out;
}

std::vector<Span> parseSpans(std::string_view text, const Timeline& parent) {
    std::vector<Span> out;
    for (std::string_view w : words(text, true)) {
        // "2-16" gives from 2 and to 16; a word without a dash, such as "5", is a span of one
        // frame.
        size_t dash = w.find('-');
        Span s;
        s.from = parent.resolve(w.substr(0, dash));
        s.to = dash == std::string_view::npos ? s.from : parent.resolve(w.substr(dash + 1));
        if (s.to < s.from) throw ValueError("span " + std::string(w) + " ends before it starts");
        // Comparing with the last span alone is enough because the list is already in order.
        // Adjacent spans such as 1-3 and 4-6 are allowed, while 1-3 and 3-6 are not.
        if (!out.empty() && s.from <= out.back().to)
            throw ValueError("span " + std::string(w) + " overlaps or precedes the span before it");
        out.push_back(s);
    }
    if (out.empty()) throw ValueError("data-span is empty");
    return out;
}

std::vector<KeySpec> parseKeys(std::string_view text, const Timeline& parent) {
    std::vector<KeySpec> out;
    while (!text.empty()) {
        size_t semi = text.find(';');
        std::string_view one = text.substr(0, semi);
        text = semi == std::string_view::npos ? std::string_view{} : text.substr(semi + 1);
        std::vector<std::string_view> w = words(one, false);
        // Blank pieces are skipped, so a trailing semicolon does no harm; text with nothing but
        // blanks ends in the error after the loop.
        if (w.empty()) continue;
        KeySpec k;
        k.frame = parent.resolve(w[0]);
        if (!out.empty() && k.frame <= out.back().frame)
            throw ValueError("key at frame " + std::to_string(k.frame) + " comes after the key at frame " +
                             std::to_string(out.back().frame) + ": keys must be in increasing frame order");
        // Items apply from left to right and a later one wins: "scale=2 scaleX=3" gives scaleX 3
        // and scaleY 2.
        for (size_t i = 1; i < w.size(); ++i) {
            std::string_view item = w[i];
            if (item == "hold") {
                k.hold = true;
                continue;
            }
            size_t eq = item.find('=');
            if (eq == std::string_view::npos)
                throw ValueError("key property \"" + std::string(item) + "\" must be name=value");
            std::string_view name = item.substr(0, eq), v = item.substr(eq + 1);
            if (name == "x")
                k.x = number(name, v);
            else if (name == "y")
                k.y = number(name, v);
            else if (name == "scale")
                k.scaleX = k.scaleY = number(name, v);
            else if (name == "scaleX")
                k.scaleX = number(name, v);
            else if (name == "scaleY")
                k.scaleY = number(name, v);
            else if (name == "rotation")
                k.rotation = number(name, v);
            else if (name == "alpha") {
                double a = number(name, v);
                // Out-of-range values are refused here, not clamped.
                if (a < 0 || a > 1) throw ValueError("alpha=" + std::string(v) + " is outside 0..1");
                k.alpha = a;
            } else if (name == "visible") {
                if (v != "true" && v != "false") throw ValueError("visible must be true or false");
                k.visible = v == "true";
            } else if (name == "ease") {
                rt::Ease e;
                if (!rt::easeFromName(std::string(v), e)) throw ValueError("unknown easing \"" + std::string(v) + "\"");
                k.ease = e;
            } else {
                throw ValueError("unknown key property \"" + std::string(name) +
                                 "\" (use x, y, scale, scaleX, scaleY, rotation, alpha, visible, ease, hold)");
            }
        }
        out.push_back(k);
    }
    if (out.empty()) throw ValueError("data-keys is empty");
    return out;
}

std::vector<std::vector<rt::Keyframe>> resolveKeys(const rt::Keyframe& base, const std::vector<KeySpec>& specs,
                                                   const std::vector<Span>& spans) {
    // The full key list, each key completed from the one before it.
    std::vector<rt::Keyframe> all;
    rt::Keyframe prev = base;
    for (const KeySpec& s : specs) {
        // A key outside every span is an error, as it would otherwise fall in a gap where the part
        // does not exist.
        bool inside = false;
        for (const Span& sp : spans) inside = inside || (s.frame >= sp.from && s.frame <= sp.to);
        if (!inside) throw ValueError("key at frame " + std::to_string(s.frame) + " is outside the part's frames");
        rt::Keyframe k = prev;
        k.frame = s.frame;
        if (s.x) k.x = *s.x;
        if (s.y) k.y = *s.y;
        if (s.scaleX) k.scaleX = *s.scaleX;
        if (s.scaleY) k.scaleY = *s.scaleY;
        if (s.rotation) k.rotation = *s.rotation;
        if (s.alpha) k.alpha = *s.alpha;
        if (s.visible) k.visible = *s.visible;
        // Easing and hold are not inherited: a key that names neither is linear and tweened, even
        // after a held key.
        k.ease = s.ease ? *s.ease : rt::Ease::Linear;
        k.tweened = !s.hold;
        all.push_back(k);
        prev = k;
    }

    std::vector<std::vector<rt::Keyframe>> out;
    for (const Span& sp : spans) {
        std::vector<rt::Keyframe> keys;
        // Without keys the part keeps its drawn state, given as a single key at the start of each
        // span.
        if (all.empty()) {
            rt::Keyframe k = base;
            k.frame = sp.from;
            keys.push_back(k);
            out.push_back(keys);
            continue;
        }
        // The key that rules the span's first frame.
        int ruling = -1;
        // Frames increase, so the last match is the latest key at or before the span's start; -1
        // means that all keys come later.
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].frame <= sp.from) ruling = int(i);
        if (ruling >= 0 && all[size_t(ruling)].frame < sp.from) {
            const rt::Keyframe& a = all[size_t(ruling)];
            // With keys at 2 and 8, a span starting at 5 is refused if key 2 is tweened. If key 2
            // is held, or is the last key, its state is simply copied to frame 5 below.
            if (a.tweened && size_t(ruling) + 1 < all.size())
                throw ValueError("the span starting at frame " + std::to_string(sp.from) +
                                 " starts in the middle of the motion from frame " + std::to_string(a.frame) +
                                 " to frame " + std::to_string(all[size_t(ruling) + 1].frame) +
                                 ": add a key at frame " + std::to_string(sp.from));
        }
        if (ruling < 0 || all[size_t(ruling)].frame < sp.from) {
            // Before the first key a part shows that key; after a held or last key, that key.
            rt::Keyframe k = all[size_t(std::max(ruling, 0))];
            k.frame = sp.from;
            keys.push_back(k);
        }
        // Becomes the index of the first key after the span. For span 1-5 and keys at 3 and 9, the
        // list is a copy of key 3 at frame 1, then key 3, then key 9, so the motion has its
        // target. `keys` is never empty by then: either a key lies on sp.from or a copy was put
        // there.
        size_t next = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].frame >= sp.from && all[i].frame <= sp.to) keys.push_back(all[i]);
            if (all[i].frame <= sp.to) next = i + 1;
        }
        // The motion of the span's last frames may head for a key in a later span.
        if (next < all.size() && keys.back().tweened && keys.back().frame < sp.to) keys.push_back(all[next]);
        out.push_back(keys);
    }
    return out;
}

}  // namespace svg
