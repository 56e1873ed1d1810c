/*
 * Holds a field's text as UTF-8, edits it one character at a time, and breaks it into lines that
 * are measured and drawn on a canvas. The setters here call willChange before they store a new
 * value. Lines are laid out anew for each draw, while the ink rectangle is kept with the
 * subtreeVersion it was made at and measured again once that differs. Length and restrictions
 * count code points, not bytes, so those paths decode the text first.
 */
#include "text_field.h"

#include <vector>

namespace rt {

namespace {

// The text's lines, split at '\n'; a final '\n' starts no further line.
std::vector<std::string> splitLines(const std::string& s) {
    // "a\n\nb" gives "a", "" and "b", so blank lines keep their place; empty text gives no lines.
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = s.find('\n', start);
        if (end == std::string::npos) end = s.size();
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The words of a line, split at any run of white space.
std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> out;
    const char* space = " \t\r\n\v\f";
    std::size_t start = s.find_first_not_of(space);
    while (start != std::string::npos) {
        std::size_t end = s.find_first_of(space, start);
        // A count of npos takes the rest of the line, and the last word then ends the loop.
        out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : s.find_first_not_of(space, end);
    }
    return out;
}

}  // namespace

// The first byte tells the length and each further byte carries six bits: U+00E9 becomes C3 A9,
// U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The number of bytes that follow the first one; -1 for a byte that cannot start a
        // character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is caught here, before its missing bytes would
        // be read.
        if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // Keeps the data bits of the first byte: for C3 A9 that is C3 & 1F = 3, and 3 << 6 | 29
        // gives E9 (hex).
        char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cb = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out += ok ? c : U'\uFFFD';
        // After a bad sequence only one byte is skipped, so a character that starts right behind
        // it is still found.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

TextField::TextField(const TextDef& def) : DisplayObject(ObjectKind::Text) {
    text_ = def.text;
    style_ = def.style;
    width_ = def.width;
    height_ = def.height;
    multiline_ = def.multiline;
    wordWrap_ = def.wordWrap;
    input_ = def.input;
    restrict_ = def.restrict;
    maxChars_ = def.maxChars;
}

void TextField::setText(const std::string& utf8) {
    if (text_ == utf8) return;
    willChange();
    text_ = utf8;
}

void TextField::setStyle(const TextStyle& s) {
    // Styles are not compared, so setting an equal one counts as a change too.
    willChange();
    style_ = s;
}

void TextField::setSize(double w, double h) {
    if (w == width_ && h == height_) return;
    willChange();
    width_ = w;
    height_ = h;
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    willChange();
    wordWrap_ = v;
}

void TextField::setMultiline(bool v) {
    if (v == multiline_) return;
    willChange();
    multiline_ = v;
}

int TextField::length() const { return int(decodeUtf8(text_).size()); }

bool TextField::allows(char32_t c) const {
    if (restrict_.empty()) return true;
    std::u32string r = decodeUtf8(restrict_);
    bool invert = !r.empty() && r[0] == U'^';
    // With "^0-9" the scan starts behind the '^', reads '0' to '9' as one range and turns the
    // answer round. A lone '^' leaves the set empty and so allows everything.
    size_t i = invert ? 1 : 0;
    bool inSet = false;
    while (i < r.size()) {
        char32_t lo = r[i];
        if (lo == U'\\' && i + 1 < r.size()) lo = r[++i];
        char32_t hi = lo;
        // A '-' makes a range only with a character on both sides; at the end of the string it
        // stands for itself, as it does after a backslash.
        if (i + 2 < r.size() && r[i + 1] == U'-') {
            hi = r[i + 2];
            i += 2;
        }
        if (c >= lo && c <= hi) inSet = true;
        ++i;
    }
    return invert ? !inSet : inSet;
}

bool TextField::typeCharacter(char32_t c) {
    // Control characters are refused whatever the restriction says, so a line break cannot be
    // typed.
    if (c < 0x20 || !allows(c)) return false;
    // A limit of 0 or less means no limit.
    if (maxChars_ > 0 && length() >= maxChars_) return false;
    std::string next = text_;
    appendUtf8(next, c);
    setText(next);
    return true;
}

bool TextField::eraseCharacter() {
    if (text_.empty()) return false;
    std::u32string cs = decodeUtf8(text_);
    // Removes a whole code point; cutting a byte off the string could leave half a character.
    cs.pop_back();
    std::string out;
    for (char32_t c : cs) appendUtf8(out, c);
    setText(out);
    return true;
}

TextField::Layout TextField::layOut(Canvas& c) const {
    // Explicit line breaks always split; word wrap fills the field's width.
    auto layOutAt = [&](const TextStyle& style) {
        std::vector<std::string> lines;
        for (const std::string& para : splitLines(text_)) {
            // The 4 are the margins of 2 on either side. A paragraph that fits is kept as it is;
            // one that is wrapped has its runs of white space reduced to single spaces.
            if (!wordWrap_ || c.measureText(para, style) <= width_ - 4) {
                lines.push_back(para);
                continue;
            }
            std::string line;
            for (const std::string& w : splitWords(para)) {
                std::string tryLine = line.empty() ? w : line + " " + w;
                // The test for an empty line lets a word wider than the field stand on a line of
                // its own, unbroken.
                if (!line.empty() && c.measureText(tryLine, style) > width_ - 4) {
                    lines.push_back(line);
                    line = w;
                } else {
                    line = tryLine;
                }
            }
            lines.push_back(line);
        }
        if (!multiline_ && !wordWrap_ && lines.size() > 1) lines.resize(1);
        return lines;
    };
    Layout out;
    out.style = style_;
    out.lines = layOutAt(out.style);
    // Wrapped text that would run out of its box (a long title from the
    // network) is set a little smaller, down to three quarters of its size.
    // The lowest ink: the last baseline and the descenders below it.
    auto bottom = [](const TextStyle& st, size_t n) { return 2 + st.size * (0.95 + 1.2 * double(n - 1) + 0.25); };
    // Lines are broken again at each size, since smaller text may need fewer. Two lines at size 20
    // reach down to 50; in a box 45 high, sizes 19 and 18 reach 47.6 and 45.2, and 17 fits with
    // 42.8. The size never goes below 15 here.
    if (wordWrap_)
        while (out.lines.size() > 1 && bottom(out.style, out.lines.size()) > height_ &&
               out.style.size - 1 >= style_.size * 0.75) {
            out.style.size -= 1;
            out.lines = layOutAt(out.style);
        }
    // The factors 1.2 and 0.95 must agree with those in `bottom`, or the fit is judged for other
    // lines than are drawn.
    out.lineHeight = out.style.size * 1.2;
    out.firstBaseline = 2 + out.style.size * 0.95;
    // The anchor of each line: its left edge, centre or right edge, depending on the alignment.
    out.x = out.style.align == TextAlign::Left ? 2 : out.style.align == TextAlign::Center ? width_ / 2 : width_ - 2;
    return out;
}

Rect TextField::remember(Canvas& c, const Layout& layout) const {
    // Room above the baseline for accents over capitals, below it for
    // descenders, and on the sides for glyphs that overhang their advance.
    const double size = layout.style.size;
    // At size 20 a line gets 25 above its baseline, 9 below and 5 on each side.
    const double above = size * 1.25, below = size * 0.45, side = size * 0.2 + 1;
    BoundsBuilder bb;
    bb.add(selfBounds());
    double y = layout.firstBaseline;
    for (const auto& l : layout.lines) {
        if (!l.empty()) {
            double w = c.measureText(l, layout.style);
            double left = layout.style.align == TextAlign::Left     ? layout.x
                          : layout.style.align == TextAlign::Center ? layout.x - w / 2
                                                                    : layout.x - w;
            bb.add(Rect{left - side, y - above, w + 2 * side, above + below});
        }
        y += layout.lineHeight;
    }
    ink_ = bb.rect();
    // Stored together with the rectangle, as inkBounds and drawSelf trust ink_ only while the
    // versions match.
    inkVersion_ = subtreeVersion();
    return ink_;
}

Rect TextField::inkBounds(Canvas* measure, bool& measured) const {
    if (text_.empty()) return selfBounds();
    if (inkVersion_ == subtreeVersion()) return ink_;
    if (measure) return remember(*measure, layOut(*measure));
    // The flag is only ever cleared here, so the caller must set it to true beforehand.
    measured = false;
    return selfBounds();
}

void TextField::drawSelf(Canvas& c) const {
    if (text_.empty()) return;
    Layout layout = layOut(c);
    // Drawing has a canvas and a layout at hand, so it renews the ink for later calls that come
    // without a canvas.
    if (inkVersion_ != subtreeVersion()) remember(c, layout);
    double y = layout.firstBaseline;
    for (const auto& l : layout.lines) {
        c.fillText(l, layout.x, y, layout.style);
        y += layout.lineHeight;
    }
}

}  // namespace rt
