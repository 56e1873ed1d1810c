// Reports the fields of the game's document whose values changed since the
// last look: the progress flags and the shell's fields in the trace.
#pragma once

#include <map>
#include <string>

#include "display_object.h"
#include "function.h"

namespace rt {

class FieldWatcher {
public:
    // Records the current values without reporting them.
    void baseline(const rt::DisplayObject& doc);
    // Calls `report(name, value)` for each field that changed, in name order.
    void check(const rt::DisplayObject& doc, const rt::Function<void(const std::string&, const std::string&)>& report);

private:
    std::map<std::string, std::string> last_;
};

}  // namespace rt
