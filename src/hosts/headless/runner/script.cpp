/*
 * Turns the text of a play script into Command records, at most one per line, without carrying any
 * out. parseScript() cuts comments, splits the line into words and lets the first word choose the
 * branch that checks the rest and fills the command. Small helpers read numbers, points and
 * targets. The first bad line stops the parse and leaves its number and a message in the error.
 */
#include "script.h"

#include <cstdlib>
#include <sstream>

namespace runner {

namespace {

// The whole string must be used up: "12" and "1e3" pass, "12x" does not. The output may be written
// even when the result is false.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// A leading @ commits the token to being a point, so a malformed one fails and is not tried as a
// path. Otherwise "panel.button" is a path, while ".button" and "panel." are refused.
bool parseTarget(const std::string& token, Target& out) {
    if (!token.empty() && token[0] == '@') {
        out.isPoint = true;
        return parsePoint(token, out.point);
    }
    if (token.empty() || token.front() == '.' || token.back() == '.') return false;
    out.isPoint = false;
    out.path = token;
    return true;
}

// Splitting on any white space also drops the carriage return of Windows line ends.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace

bool parsePoint(const std::string& token, rt::Point& out) {
    // The shortest point, "@1,2", has four characters.
    if (token.size() < 4 || token[0] != '@') return false;
    size_t comma = token.find(',');
    if (comma == std::string::npos) return false;
    // In "@10,20" the comma is at index 3, which gives "10" and "20". In "@1,2,3" the second part
    // is "2,3", which is no number, so the point is refused.
    return parseNumber(token.substr(1, comma - 1), out.x) && parseNumber(token.substr(comma + 1), out.y);
}

// Commands are appended to the output, which is not cleared first. After a failure it still holds
// those read before the bad line.
bool parseScript(const std::string& source, std::vector<Command>& out, ParseError& error) {
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    // Returns false so that a branch can record the error and leave in one statement.
    auto fail = [&](const std::string& msg) {
        error.line = lineNo;
        error.message = msg;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A # starts a comment anywhere in the line, so the text of a type command cannot contain
        // one.
        size_t hash = raw.find('#');
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::vector<std::string> w = words(line);
        // Blank and comment lines make no command, but they have been counted, so error lines
        // match the file.
        if (w.empty()) continue;
        Command c;
        c.line = lineNo;
        const std::string& verb = w[0];
        // The count includes the verb itself: "wait 500ms" is 2.
        auto need = [&](size_t n, const char* usage) {
            if (w.size() != n) return fail(std::string("usage: ") + usage);
            return true;
        };
        if (verb == "wait") {
            if (!need(2, "wait 500ms | wait 12f")) return false;
            const std::string& a = w[1];
            double v = 0;
            // The suffix sets the unit: "500ms" gives 500, "1.5s" gives 1500 and "12f" gives 12
            // frames. Frames must be whole, so "1.5f" ends as a bad duration.
            if (a.size() > 2 && a.compare(a.size() - 2, 2, "ms") == 0 && parseNumber(a.substr(0, a.size() - 2), v)) {
                c.kind = CommandKind::WaitMs;
            } else if (a.size() > 1 && a.back() == 'f' && parseNumber(a.substr(0, a.size() - 1), v) &&
                       v == double(long(v))) {
                c.kind = CommandKind::WaitFrames;
            } else if (a.size() > 1 && a.back() == 's' && parseNumber(a.substr(0, a.size() - 1), v)) {
                c.kind = CommandKind::WaitMs;
                v *= 1000;
            } else {
                return fail("bad duration \"" + a + "\" (use 500ms, 2s or 12f)");
            }
            if (v < 0) return fail("negative duration \"" + a + "\"");
            c.amount = v;
        } else if (verb == "tap" || verb == "press") {
            // The joined string lives until the call returns, which is long enough because need()
            // copies it into the message.
            if (!need(2, (verb + " PATH | " + verb + " @X,Y").c_str())) return false;
            if (!parseTarget(w[1], c.from)) return fail("bad target \"" + w[1] + "\"");
            c.kind = verb == "tap" ? CommandKind::Tap : CommandKind::Press;
        } else if (verb == "move" || verb == "release") {
            if (!need(2, (verb + " @X,Y").c_str())) return false;
            if (!parsePoint(w[1], c.from.point)) return fail("bad point \"" + w[1] + "\" (use @X,Y)");
            // parsePoint() fills only the coordinates, so the mark that this is a point is set by
            // hand.
            c.from.isPoint = true;
            c.kind = verb == "move" ? CommandKind::Move : CommandKind::Release;
        } else if (verb == "drag") {
            if (!need(4, "drag PATH to PATH|@X,Y") || w[2] != "to") return fail("usage: drag PATH to PATH|@X,Y");
            if (!parseTarget(w[1], c.from)) return fail("bad target \"" + w[1] + "\"");
            if (!parseTarget(w[3], c.to)) return fail("bad target \"" + w[3] + "\"");
            c.kind = CommandKind::Drag;
        } else if (verb == "follow") {
            double v = 0;
            // With a wrong word count this is an empty string, so w[2] is not read out of range.
            const std::string& a = w.size() == 3 ? w[2] : "";
            if (w.size() != 3 || a.size() < 2 || a.back() != 'f' || !parseNumber(a.substr(0, a.size() - 1), v) ||
                v < 1 || v != double(long(v)))
                return fail("usage: follow PATH 40f");
            // Only a path can be followed; a fixed point is refused.
            if (!parseTarget(w[1], c.from) || c.from.isPoint) return fail("bad target \"" + w[1] + "\"");
            c.amount = v;
            c.kind = CommandKind::Follow;
        } else if (verb == "swipe") {
            if (!need(3, "swipe @X1,Y1 @X2,Y2")) return false;
            if (!parsePoint(w[1], c.from.point) || !parsePoint(w[2], c.to.point))
                return fail("bad point in swipe (use @X,Y)");
            c.from.isPoint = c.to.isPoint = true;
            c.kind = CommandKind::Swipe;
        } else if (verb == "key") {
            if (!need(2, "key back|tab|backspace|enter")) return false;
            if (w[1] == "back") c.kind = CommandKind::KeyBack;
            else if (w[1] == "tab") c.kind = CommandKind::KeyTab;
            else if (w[1] == "backspace") c.kind = CommandKind::KeyBackspace;
            else if (w[1] == "enter") c.kind = CommandKind::KeyEnter;
            else return fail("unknown key \"" + w[1] + "\"");
        } else if (verb == "type") {
            if (w.size() < 2) return fail("usage: type TEXT");
            // The text is cut from the line, not rebuilt from the words, so blanks inside it
            // survive: "type a  b" keeps both spaces. The verb is the first word, so the first
            // match is the verb itself.
            size_t at = line.find("type") + 4;
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            c.text = line.substr(at);
            // Removes the carriage return of Windows line ends and the blanks left before a
            // comment.
            while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\t' || c.text.back() == '\r'))
                c.text.pop_back();
            c.kind = CommandKind::Type;
        } else if (verb == "background" || verb == "foreground") {
            if (!need(1, verb.c_str())) return false;
            c.kind = verb == "background" ? CommandKind::Background : CommandKind::Foreground;
        } else if (verb == "resize") {
            if (!need(3, "resize W H")) return false;
            double wv = 0, hv = 0;
            // The range is tested before the casts, so 1e12 is refused without being converted to
            // int. "800 480" passes; "800.5 480" fails the whole-number test.
            if (!parseNumber(w[1], wv) || !parseNumber(w[2], hv) || wv < 1 || hv < 1 || wv > 16384 || hv > 16384 ||
                wv != double(int(wv)) || hv != double(int(hv)))
                return fail("bad size \"" + w[1] + " " + w[2] + "\"");
            c.width = int(wv);
            c.height = int(hv);
            c.kind = CommandKind::Resize;
        } else if (verb == "snapshot") {
            if (!need(2, "snapshot FILE.png")) return false;
            // Five characters leave at least one before the ending, which must be in lower case.
            if (w[1].size() < 5 || w[1].compare(w[1].size() - 4, 4, ".png") != 0)
                return fail("snapshot file must end in .png");
            c.text = w[1];
            c.kind = CommandKind::Snapshot;
        } else if (verb == "set") {
            if (!need(3, "set MyVar.NAME true|false")) return false;
            static const std::string kRecord = "MyVar.";
            // The second test refuses a bare "MyVar." with no name after it. "set MyVar.sound
            // true" stores "sound" with amount 1; whether such a flag exists is not checked here.
            if (w[1].compare(0, kRecord.size(), kRecord) != 0 || w[1].size() == kRecord.size())
                return fail("set takes a flag of MyVar (set MyVar.NAME true|false)");
            if (w[2] != "true" && w[2] != "false") return fail("set takes true or false, not \"" + w[2] + "\"");
            c.text = w[1].substr(kRecord.size());
            c.amount = w[2] == "true" ? 1 : 0;
            c.kind = CommandKind::SetFlag;
        } else if (verb == "print") {
            if (!need(2, "print EXPR")) return false;
            // The expression is a single word, so it cannot contain blanks.
            c.text = w[1];
            c.kind = CommandKind::Print;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        // Reached only when the whole line was accepted, so no half-filled command gets into the
        // list.
        out.push_back(std::move(c));
    }
    return true;
}

}  // namespace runner
