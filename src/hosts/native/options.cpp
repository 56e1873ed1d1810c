/*
 * Turns the argument list into options in one pass from left to right, and gives nothing at all as
 * soon as one argument is wrong. parseInjection cuts an input spec at its first two colons and
 * serves both the single --inject and each line of an --inject-file. Numbers go through
 * wholeNumber, which refuses anything but a complete, non-negative value. Giving a single-valued
 * option twice keeps the last value, while injected inputs add up in the order they are read.
 */
#include "options.h"

#include <fstream>

#include <cerrno>
#include <cstdlib>

namespace hosts {

namespace {

std::optional<long> wholeNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise spoil a good number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // end must have reached the end of the text, so "12x" is refused instead of being read as 12.
    if (errno != 0 || *end != '\0' || v < 0) return std::nullopt;
    return v;
}

std::optional<std::pair<double, double>> pointPair(const std::string& s) {
    // Splits at the first comma. "10,20,30" leaves "20,30" for the second number, which
    // wholeNumber refuses, so exactly two numbers pass. Coordinates are therefore whole and never
    // negative.
    size_t comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto a = wholeNumber(s.substr(0, comma)), b = wholeNumber(s.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    return std::make_pair(double(*a), double(*b));
}

// Checked while parsing, so a misspelt key stops the program at the start and not in the middle of
// a run.
bool knownKey(const std::string& name) {
    for (const char* k : {"escape", "back", "tab", "enter", "backspace"})
        if (name == k) return true;
    return false;
}

}  // namespace

std::optional<InjectedInput> parseInjection(const std::string& spec) {
    size_t c1 = spec.find(':');
    if (c1 == std::string::npos) return std::nullopt;
    auto frame = wholeNumber(spec.substr(0, c1));
    if (!frame) return std::nullopt;
    size_t c2 = spec.find(':', c1 + 1);
    // For "30:tap:100,200" the colons are at 2 and 6, so the frame is 30, what is the 3 characters
    // "tap" and arg is "100,200". Without a second colon, what runs to the end.
    std::string what = spec.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
    // Everything after the second colon belongs to the argument, further colons included:
    // "5:text:a:b" types "a:b".
    std::string arg = c2 == std::string::npos ? std::string() : spec.substr(c2 + 1);
    // Tells a missing argument from an empty one: "5:quit" is accepted, "5:quit:" is not.
    bool hasArg = c2 != std::string::npos;

    InjectedInput in;
    in.frame = *frame;
    using K = InjectedInput::Kind;
    // These six share one X,Y argument. A missing argument is an empty string here, which has no
    // comma and so fails in pointPair.
    if (what == "tap" || what == "touch" || what == "resize" || what == "down" || what == "move" || what == "up") {
        auto p = pointPair(arg);
        if (!p) return std::nullopt;
        in.kind = what == "tap"     ? K::Tap
                  : what == "touch" ? K::Touch
                  : what == "down"  ? K::Down
                  : what == "move"  ? K::Move
                  : what == "up"    ? K::Up
                                    : K::Resize;
        in.x = p->first;
        in.y = p->second;
        // 0,0 is a valid point but not a valid window size.
        if (in.kind == K::Resize && (in.x < 1 || in.y < 1)) return std::nullopt;
    } else if (what == "key") {
        if (!knownKey(arg)) return std::nullopt;
        in.kind = K::Key;
        in.text = arg;
    } else if (what == "text") {
        if (arg.empty()) return std::nullopt;
        in.kind = K::Text;
        in.text = arg;
    } else if ((what == "background" || what == "foreground" || what == "quit") && !hasArg) {
        in.kind = what == "background" ? K::Background : what == "foreground" ? K::Foreground : K::Quit;
    } else {
        return std::nullopt;
    }
    return in;
}

std::optional<NativeOptions> parseOptions(const std::vector<std::string>& args, std::string* error) {
    NativeOptions o;
    // error may be null when the caller wants no message. The returned nullopt turns into the
    // empty result, so each check can end with return fail(...).
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like, even with leading dashes. Null when there is none.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--trace") {
            o.trace = true;
        } else if (a == "--no-browser") {
            o.openBrowser = false;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--settings" || a == "--snapshot" || a == "--canvas-snapshot" || a == "--frames" ||
                   a == "--inject" || a == "--inject-file" || a == "--seed" || a == "--events") {
            const std::string* v = value();
            if (!v) return fail(a + " needs a value");
            if (a == "--settings") {
                o.settingsPath = *v;
            } else if (a == "--snapshot") {
                o.snapshotPath = *v;
            } else if (a == "--events") {
                o.eventsPath = *v;
            } else if (a == "--canvas-snapshot") {
                o.canvasSnapshotPath = *v;
            } else if (a == "--frames") {
                auto n = wholeNumber(*v);
                // 0 is refused because in NativeOptions it means no limit.
                if (!n || *n == 0) return fail("--frames needs a positive whole number, got \"" + *v + "\"");
                o.frames = *n;
            } else if (a == "--seed") {
                auto n = wholeNumber(*v);
                // 0 is refused here as well, since it stands for a seed taken from the clock.
                if (!n || *n == 0) return fail("--seed needs a positive whole number, got \"" + *v + "\"");
                o.seed = std::uint64_t(*n);
            } else if (a == "--inject-file") {
                std::ifstream in(*v);
                if (!in) return fail("cannot read --inject-file \"" + *v + "\"");
                for (std::string line; std::getline(in, line);) {
                    // Blank lines may separate groups of specs; any other line that does not parse
                    // fails the whole command line.
                    if (line.empty()) continue;
                    auto spec = parseInjection(line);
                    if (!spec) return fail("cannot read \"" + line + "\" in " + *v);
                    o.inject.push_back(*spec);
                }
            } else {
                auto in = parseInjection(*v);
                if (!in) return fail("cannot read --inject \"" + *v + "\"");
                o.inject.push_back(*in);
            }
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    return o;
}

}  // namespace hosts
