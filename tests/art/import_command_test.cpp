// The importer as the build runs it: a bad SVG fails the build with
// "file:line: what" on stderr, a good one writes the generated tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the importer executable through the shell on small SVG files and checks its exit code, its
// messages and the source it generates. A test writes its input to a temporary directory, hands
// the arguments to runImporter and inspects the result. The directory is created before each test
// and removed after it, so no test sees the output of another.
struct CommandResult {
    // Stays -1 if the command cannot be started or does not exit normally.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

CommandResult runImporter(const std::string& args) {
    CommandResult r;
    // popen captures only stdout, so stderr is redirected into it for the error texts to reach
    // output.
    std::string cmd = std::string(SVG_IMPORT_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    // pclose waits for the command and returns a wait status, not the exit code, so the code has
    // to be extracted. A process ended by a signal has none and yields -1.
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class ImportCommand : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() / ("svg_import_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the importer starts.
        std::ofstream(p) << text;
        return p.string();
    }
    // A file that does not exist reads as an empty string, so a later search in it fails with a
    // normal test message.
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

TEST_F(ImportCommand, AnUnsupportedElementFailsWithFileAndLine) {
    std::string svg = write("bad.svg",
                            "<svg xmlns=\"http://www.w3.org/2000/svg\">\n  <rect width=\"1\" height=\"1\"/>\n"
                            "  <filter id=\"blur\"/>\n</svg>\n");
    CommandResult r = runImporter("--out " + (dir_ / "out.cpp").string() + " " + svg);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find(svg + ":3: <filter> is not supported"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir_ / "out.cpp")) << "nothing is written for a failed import";
}

TEST_F(ImportCommand, ABadDeclarationFailsWithFileAndLine) {
    std::string svg = write("frames.svg",
                            "<svg xmlns=\"http://www.w3.org/2000/svg\"\n     data-frames=\"8\"\n"
                            "     data-labels=\"a1:1 a3:9\"/>\n");
    CommandResult r = runImporter("--out " + (dir_ / "out.cpp").string() + " " + svg);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find(svg + ":3: data-labels: label a3 at frame 9 is outside 1..8"), std::string::npos)
        << r.output;
}

TEST_F(ImportCommand, AGoodFileBecomesTheNamedLoader) {
    std::string svg = write("lamp.svg",
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" data-frames=\"2\" "
                            "data-labels=\"on:1 off:2\"><g id=\"bulb\"><circle r=\"5\" fill=\"#F0D17A\"/></g></svg>");
    CommandResult r = runImporter("--out " + (dir_ / "out.cpp").string() + " --function lamps::define " + svg);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The function name lamps::define is split into a namespace and a function. The symbol name
    // joins the file's stem and the group's id, lamp.bulb, and the placement spans frames 1 to 2
    // because the group sets no range of its own.
    std::string code = read("out.cpp");
    EXPECT_NE(code.find("namespace lamps {"), std::string::npos);
    EXPECT_NE(code.find("void define(rt::SymbolLibrary& library)"), std::string::npos);
    // Tables are stored column by column: the placement's instance name, symbol and frames, the label.
    for (const char* column : {"kPlacementNames[] = {\n    \"bulb\",", "kPlacementSymbols[] = {\n    \"lamp.bulb\",",
                               "kPlacementFrom[] = {\n    1,", "kPlacementTo[] = {\n    2,",
                               "kLabelNames[] = {\n    \"on\", \"off\",", "kLabelFrames[] = {\n    1, 2,",
                               "kLayerFills[] = {\n    0xFFF0D17Au,"})
        EXPECT_NE(code.find(column), std::string::npos) << column << "\n" << code;
}

TEST_F(ImportCommand, MissingArgumentsPrintUsage) {
    CommandResult r = runImporter("");
    // Wrong usage exits with 2, which sets it apart from a failed import, which exits with 1.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("usage: svg_import"), std::string::npos);
}

}  // namespace
