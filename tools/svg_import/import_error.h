// Errors of the importer. Every error that reaches the user names the file and
// line it comes from, in the "file:line: what" form compilers use.
#pragma once

#include <stdexcept>
#include <string>

namespace svg {

// A bad value inside one attribute; the caller adds where it was.
class ValueError : public std::runtime_error {
public:
    explicit ValueError(const std::string& what) : std::runtime_error(what) {}
};

class ImportError : public std::runtime_error {
public:
    ImportError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what), file_(file), line_(line) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

}  // namespace svg
