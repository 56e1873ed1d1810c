// Art packs: the game's whole art written as a pack and read back equals the
// built-in tables symbol for symbol, and bytes that are not a whole,
// consistent pack are refused with nothing added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "art/symbols/art_pack.h"
#include "art/symbols/symbols.h"
#include "cpp_writer.h"
#include "import_fixture.h"
#include "importer.h"

namespace {

// Everything the loader sets in a definition, numbers exact, as text to compare.
std::string describe(const rt::SymbolDef& d) {
    // Hexfloat prints a number's exact value, 0.1 as 0x1.999999999999ap-4, so two texts agree only
    // if the numbers do, with no rounding to hide a difference.
    std::ostringstream o;
    o << std::hexfloat << d.name << " kind " << int(d.kind) << " frames " << d.frameCount << "\n";
    for (const auto& [label, frame] : d.labels) o << " label " << label << " " << frame << "\n";
    for (const rt::Placement& p : d.placements) {
        o << " place " << p.instanceName << " " << p.symbol << " " << p.from << "-" << p.to << "\n";
        for (const rt::Keyframe& k : p.keys)
            o << "  key " << k.frame << " " << k.x << " " << k.y << " " << k.scaleX << " " << k.scaleY << " "
              << k.rotation << " " << k.alpha << " " << k.visible << int(k.ease) << k.tweened << "\n";
    }
    auto paint = [&](const rt::Paint& p) {
        // A paint that is flagged as a gradient but has none is printed by its colour, so the
        // pointer is never followed when null. The cast to void lets the lambda print and leave in
        // one statement.
        if (!p.gradientPaint || !p.gradient) return void(o << " colour " << p.color);
        const rt::Gradient& g = *p.gradient;
        o << " gradient " << int(g.kind) << " " << g.x1 << " " << g.y1 << " " << g.x2 << " " << g.y2 << " " << g.r
          << " " << g.transform.a << " " << g.transform.b << " " << g.transform.c << " " << g.transform.d << " "
          << g.transform.tx << " " << g.transform.ty;
        for (const auto& s : g.stops) o << " stop " << s.offset << " " << s.color;
    };
    // A definition without a shape ends after its placements.
    if (d.shape) {
        for (const rt::ShapeLayer& l : d.shape->layers) {
            o << " layer " << l.filled << l.stroked << int(l.fillRule) << " width " << l.strokeStyle.width << " miter "
              << l.strokeStyle.miterLimit << " " << int(l.strokeStyle.join) << int(l.strokeStyle.cap) << " opacity "
              << l.opacity;
            // As paints that are switched off are left out, a difference in them does not count.
            if (l.filled) paint(l.fill);
            if (l.stroked) paint(l.stroke);
            o << "\n  path";
            for (rt::PathVerb v : l.path.verbs) o << " " << int(v);
            for (const rt::Point& pt : l.path.points) o << " " << pt.x << "," << pt.y;
            o << "\n";
        }
    }
    return o.str();
}

// Sorted, so that the import sees the files in the same order wherever the test runs.
std::vector<std::string> gameSvgs() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ART_ASSETS_DIR))
        if (e.path().extension() == ".svg") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Passes the string's characters as raw bytes with an explicit size, so zero bytes inside a pack
// do not end it early. On a refusal `why` receives the reason.
bool loadPack(rt::SymbolLibrary& library, const std::string& bytes, std::string* why) {
    return art::pack::load(library, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), why);
}

// The shell's symbols the phone build packs, as the build reads them.
std::set<std::string> lateSymbols() {
    // One name to a line, blank lines skipped. A file that cannot be opened gives an empty set,
    // which is why the first test insists on a set that is not empty.
    std::ifstream in(ART_LATE_SYMBOLS_FILE);
    std::set<std::string> late;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) late.insert(line);
    return late;
}

// The whole art as one pack, and the room's art as the phone build packs it:
// every file but the shell's, those only referred to, plus the shell's late
// symbols.
TEST(ArtPack, TheGamesArtReadsBackAsTheBuiltInTables) {
    rt::SymbolLibrary builtIn;
    art::defineSymbols(builtIn);
    // Without this floor, art that was not found would leave next to nothing to compare and the
    // test could pass.
    ASSERT_GT(builtIn.names().size(), 100u) << "the game's art was not found";
    std::vector<std::string> shell, room;
    // The folder in the path decides the side: a file below a "shell" folder belongs to the shell,
    // any other to the room.
    for (const std::string& f : gameSvgs()) (f.find("/shell/") != std::string::npos ? shell : room).push_back(f);
    ASSERT_FALSE(shell.empty());
    ASSERT_FALSE(lateSymbols().empty()) << ART_LATE_SYMBOLS_FILE;
    struct Case {
        const char* name;
        std::vector<std::string> files, references;
        std::set<std::string> late;
    };
    const Case cases[] = {
        {.name = "the whole art", .files = gameSvgs(), .references = {}, .late = {}},
        {.name = "the room's art", .files = room, .references = shell, .late = lateSymbols()},
    };
    for (const Case& c : cases) {
        // The round trip under test: SVG files are imported, written as bytes and loaded into an
        // empty library.
        const std::string bytes = svg::writePack(svg::importSplit(c.files, c.references, c.late, svg::Late::TakenIn));
        rt::SymbolLibrary fromPack;
        std::string why;
        ASSERT_TRUE(loadPack(fromPack, bytes, &why)) << c.name << ": " << why;
        ASSERT_GT(fromPack.names().size(), 100u) << c.name;
        // Walks the names in the pack, not the built-in ones, because the room's pack holds only
        // part of the art.
        for (const std::string& name : fromPack.names()) {
            ASSERT_TRUE(builtIn.has(name)) << c.name << ": " << name;
            EXPECT_EQ(describe(*fromPack.find(name)), describe(*builtIn.find(name))) << c.name;
        }
        // Only the pack made without references holds everything, so only there must the two lists
        // of names be equal.
        if (c.references.empty()) {
            EXPECT_EQ(fromPack.names(), builtIn.names()) << c.name;
        }
    }
}

// The phone build's title tables and its room pack together hold every
// symbol once: the late ones (and their parts) in the pack only.
TEST(ArtPack, TheTitleTablesAndTheRoomPackSplitTheArtBySymbol) {
    // Both sides are imported from the same files with the roles swapped: what one takes as its
    // own files, the other only refers to. The late names go to both, left out of the one and
    // taken into the other.
    std::vector<std::string> shell, room;
    for (const std::string& f : gameSvgs()) (f.find("/shell/") != std::string::npos ? shell : room).push_back(f);
    const std::set<std::string> late = lateSymbols();
    std::vector<std::string> title, pack, whole;
    for (const rt::SymbolDef& d : svg::importSplit(shell, room, late, svg::Late::LeftOut).symbols) title.push_back(d.name);
    for (const rt::SymbolDef& d : svg::importSplit(room, shell, late, svg::Late::TakenIn).symbols) pack.push_back(d.name);
    for (const rt::SymbolDef& d : svg::importFiles(gameSvgs()).symbols) whole.push_back(d.name);
    std::vector<std::string> both, joined;
    // The set operations need sorted ranges, so this relies on importSplit giving its symbols in
    // order of name, as do the binary searches below.
    std::set_intersection(title.begin(), title.end(), pack.begin(), pack.end(), std::back_inserter(both));
    std::set_union(title.begin(), title.end(), pack.begin(), pack.end(), std::back_inserter(joined));
    // The message is only built when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(both.empty()) << both.front();
    // A symbol missing from both sides or one that the whole import does not have would both show
    // here.
    EXPECT_EQ(joined, whole);
    for (const std::string& name : late) {
        // Looks at the listed names one by one, so a late symbol that ended up on the wrong side
        // is named in the failure.
        EXPECT_FALSE(std::binary_search(title.begin(), title.end(), name)) << name;
        EXPECT_TRUE(std::binary_search(pack.begin(), pack.end(), name)) << name;
    }
    // What the title draws first stays built in.
    for (const char* name : {"ScreenFlow", "ScreenFlow.titleScreen", "ScreenFlow.playbtn", "shell.wall"})
        EXPECT_TRUE(std::binary_search(title.begin(), title.end(), name)) << name;
}

// Which names count as late: a late symbol and its parts, nothing that only
// shares the start of its name.
TEST(ArtPack, ALateSymbolTakesItsPartsAlong) {
    // A listed name covers itself and what follows it after a '.' or ':', so "Flow.how" takes
    // "Flow.how.card:2" along but not "Flow.howl:1". It does not reach upwards: "Flow" stays out.
    const std::set<std::string> late = {"shell.hand", "Flow.how"};
    struct Case {
        const char* symbol;
        bool late;
    };
    const Case cases[] = {
        {.symbol = "shell.hand", .late = true},      {.symbol = "shell.hand:1", .late = true},
        {.symbol = "Flow.how.card:2", .late = true}, {.symbol = "shell.handle", .late = false},
        {.symbol = "shell", .late = false},          {.symbol = "Flow", .late = false},
        {.symbol = "Flow.howl:1", .late = false},    {.symbol = "", .late = false},
    };
    for (const Case& c : cases) EXPECT_EQ(svg::isLate(c.symbol, late), c.late) << c.symbol;
}

TEST(ArtPack, ALateNameNoFileDeclaresFailsTheImport) {
    std::vector<std::string> shell, room;
    for (const std::string& f : gameSvgs()) (f.find("/shell/") != std::string::npos ? shell : room).push_back(f);
    // Both sides have to refuse the name, so a misspelt entry in the list stops either import
    // instead of being passed over.
    for (svg::Late side : {svg::Late::LeftOut, svg::Late::TakenIn})
        EXPECT_THROW(svg::importSplit(room, shell, {"shell.noSuchThing"}, side), std::runtime_error);
}

// A pack of every kind of row: a gradient, a path drawn twice, a clip with
// labels and keys.
std::string smallPack() {
    // The second triangle is the first one moved by 20 across and 10 down, which makes it the path
    // drawn twice. The group becomes the symbol "t.part" with keys at frames 1 and 3 of the clip's
    // 4.
    return svg::writePack(artfix::import(R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="#102030"/>
<stop offset="1" stop-color="#405060"/></linearGradient></defs>
<path d="M 1 1 L 5 1 L 5 3 Z" fill="url(#g)"/>
<path d="M 21 11 L 25 11 L 25 13 Z" fill="#405060"/>
<g id="part" data-keys="1; 3 x=40"><rect width="4" height="4" fill="#000"/></g>)svg",
                                         R"( data-frames="4" data-labels="a:1 b:3")"));
}

// Where column `index`'s cells start in a pack.
std::size_t columnAt(const std::string& pack, std::size_t index) {
    // After the header each column is a four-byte length followed by that many bytes. If the first
    // column is 10 bytes long, its cells start 4 past the header and those of the second 18 past
    // it. The index must be that of a column in the pack, as the walk has no other end.
    std::size_t at = art::pack::kHeaderBytes;
    for (std::size_t i = 0;; ++i) {
        std::uint32_t length = 0;
        // Copied out byte by byte, because a length can lie at an address that is not aligned for
        // a 32-bit read.
        std::memcpy(&length, pack.data() + at, 4);
        if (i == index) return at + 4;
        at += 4 + length;
    }
}

// Finds a column by name, so the cases below keep working when columns are added or moved.
std::size_t column(const char* name) {
    for (std::size_t i = 0; i < art::pack::kColumnCount; ++i)
        if (std::strcmp(art::pack::kColumns[i].name, name) == 0) return i;
    // The function returns a value, so the ASSERT macros cannot be used; the failure is recorded
    // and the test runs on with column 0.
    ADD_FAILURE() << "no column " << name;
    return 0;
}

TEST(ArtPack, BytesThatAreNotAWholeConsistentPackAddNothing) {
    const std::string good = smallPack();
    {
        // The unspoiled pack must load first. Otherwise the refusals below could come from the
        // pack itself and not from the damage done to it.
        rt::SymbolLibrary library;
        std::string why;
        ASSERT_TRUE(loadPack(library, good, &why)) << why;
        ASSERT_TRUE(library.has("t") && library.has("t.part"));
    }
    struct Case {
        const char* name;
        // Takes the pack by value, so each case damages its own copy and `good` stays whole for
        // the next.
        std::string (*spoil)(std::string);
        const char* why;
    };
    // The first cases damage the frame of the pack: its opening bytes, its end and its lengths.
    // Cutting 2 bytes before the cells of column 3 leaves half of that column's four-byte length.
    // The later ones keep the size and change single cells, so only checks on the content can
    // catch them.
    const Case cases[] = {
        {.name = "another format", .spoil = [](std::string p) { return p.replace(0, 4, "RIFF"); }, .why = "not an art pack"},
        {.name = "a later version", .spoil = [](std::string p) { return p.replace(4, 1, "\x02"); }, .why = "not an art pack"},
        {.name = "cut short", .spoil = [](std::string p) { return p.substr(0, p.size() - 1); }, .why = "ends inside"},
        {.name = "cut inside a length", .spoil = [](std::string p) { return p.substr(0, columnAt(p, 3) - 2); },
         .why = "ends before"},
        {.name = "bytes after the last column", .spoil = [](std::string p) { return p + '\0'; }, .why = "past its last"},
        {.name = "a symbol counting a layer too many",
         .spoil = [](std::string p) {
             // Raises the first count of the first symbol by one, so the counts no longer add up
             // to the rows that are there.
             p[columnAt(p, column("kSymbolCounts"))] += 1;
             return p;
         },
         .why = "counts of the rows"},
        {.name = "a path with a verb of no kind",
         .spoil = [](std::string p) {
             p[columnAt(p, column("kVerbs"))] = 9;
             return p;
         },
         .why = "past its verbs"},
        {.name = "a repeat of a later layer",
         .spoil = [](std::string p) {
             p[columnAt(p, column("kLayerRepeats")) + 2] = 7;
             return p;
         },
         .why = "repeats no earlier path"},
        {.name = "a gradient that is not there",
         .spoil = [](std::string p) {
             // Every layer's fill: a colour stays a colour, the gradient's index goes past the one gradient.
             const std::size_t at = columnAt(p, column("kLayerFills")), end = columnAt(p, column("kLayerStrokes")) - 4;
             // Cells are four bytes wide and only the first byte of each is changed. The end is
             // found by stepping back over the next column's length, which holds as long as
             // kLayerStrokes comes right after kLayerFills.
             for (std::size_t i = at; i < end; i += 4) p[i] = 5;
             return p;
         },
         .why = "gradient is not in the pack"},
        {.name = "an easing of no kind",
         .spoil = [](std::string p) {
             p[columnAt(p, column("kKeyEases"))] = 100;
             return p;
         },
         .why = "no known easing"},
        {.name = "text without its end",
         .spoil = [](std::string p) {
             // Four bytes before the cells of kSymbolKinds lies its length, and the byte before
             // that is the last of the text column, the one that ends its last text.
             const std::size_t next = columnAt(p, column("kSymbolKinds")) - 4;
             p[next - 1] = 'x';
             return p;
         },
         .why = "unended text"},
    };
    // Each case gets a new library, so even a single symbol added before the refusal would show in
    // its names.
    for (const Case& c : cases) {
        rt::SymbolLibrary library;
        std::string why;
        EXPECT_FALSE(loadPack(library, c.spoil(good), &why)) << c.name;
        // Comparing the reason makes sure the pack was refused for the damage meant here and not
        // by some other check that came first.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        EXPECT_TRUE(library.names().empty()) << c.name;
    }
}

}  // namespace
