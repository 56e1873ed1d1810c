#include "my_var.h"

namespace game {

MyVarRecord MyVar;

const std::vector<FlagEntry>& progressFlags() {
    static const std::vector<FlagEntry> table = {
#define FLAG(name) {#name, &MyVarRecord::name},
#include "progress_flags.def"
#undef FLAG
    };
    return table;
}

void MyVarRecord::resetch() {
    IsClick = false;
    FinalGameScore = false;
    for (const FlagEntry& f : progressFlags()) this->*f.field = false;
}

bool* findFlag(MyVarRecord& record, const std::string& name) {
    for (const FlagEntry& f : progressFlags())
        if (name == f.name) return &(record.*f.field);
    return nullptr;
}

}  // namespace game
