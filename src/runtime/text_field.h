// Static and input text fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display_object.h"
#include "symbol.h"

namespace rt {

class TextField : public DisplayObject {
public:
    TextField() : DisplayObject(ObjectKind::Text) {}
    explicit TextField(const TextDef& def);

    const std::string& text() const { return text_; }
    void setText(const std::string& utf8);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& s);
    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double w, double h);
    void setWordWrap(bool v);
    void setMultiline(bool v);

    // Input fields take typed characters while they have the stage's focus.
    bool isInput() const { return input_; }
    void setInput(bool v) { input_ = v; }
    // Allowed characters: ranges and single characters ("0-9A-F"); a leading
    // '^' inverts the set. Empty allows everything.
    void setRestrict(const std::string& r) { restrict_ = r; }
    const std::string& restrict() const { return restrict_; }
    void setMaxChars(int n) { maxChars_ = n; }
    int maxChars() const { return maxChars_; }
    void setTabIndex(int i) { tabIndex_ = i; }
    int tabIndex() const { return tabIndex_; }

    bool allows(char32_t c) const;
    // Typing: append a character if the restriction and length allow; erase the last one.
    bool typeCharacter(char32_t c);
    bool eraseCharacter();
    int length() const;  // in characters

    Rect selfBounds() const override { return {0, 0, width_, height_}; }
    // The box and the text as laid out, which may run past the box.
    Rect inkBounds(Canvas* measure, bool& measured) const override;
    void drawSelf(Canvas& c) const override;
    bool hitSelf(Point local) const override { return selfBounds().contains(local); }
    // Only input fields take pointer events themselves; labels leave them to their parent.
    bool interactive() const override { return input_; }

private:
    struct Layout {
        TextStyle style;  // the size may be below the field's own
        std::vector<std::string> lines;
        double x = 0, firstBaseline = 0, lineHeight = 0;
    };
    Layout layOut(Canvas& c) const;
    // Ink of a layout, remembered for the version it was made at.
    Rect remember(Canvas& c, const Layout& layout) const;

    std::string text_;
    TextStyle style_;
    double width_ = 100, height_ = 20;
    bool multiline_ = false, wordWrap_ = false, input_ = false;
    std::string restrict_;
    int maxChars_ = 0;
    int tabIndex_ = -1;
    mutable Rect ink_;
    mutable std::uint64_t inkVersion_ = 0;
};

// UTF-8 helpers shared by text fields and hosts.
void appendUtf8(std::string& out, char32_t c);
std::u32string decodeUtf8(const std::string& s);

}  // namespace rt
