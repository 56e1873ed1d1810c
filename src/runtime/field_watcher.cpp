/*
 * Finds changed fields by comparing their formatted text with the text remembered from the last
 * look, so a change too small to alter the formatted number goes unreported.
 */
#include "field_watcher.h"

#include "function.h"

namespace rt {

void FieldWatcher::baseline(const rt::DisplayObject& doc) {
    last_.clear();
    for (const std::string& name : doc.fieldNames()) last_[name] = doc.field(name)->format();
}

void FieldWatcher::check(const rt::DisplayObject& doc,
                         const rt::Function<void(const std::string&, const std::string&)>& report) {
    for (const std::string& name : doc.fieldNames()) {
        std::string value = doc.field(name)->format();
        auto it = last_.find(name);
        // A field that was not there at the last look counts as changed.
        if (it != last_.end() && it->second == value) continue;
        last_[name] = value;
        report(name, value);
    }
}

}  // namespace rt
