// The thirteen compartments: doors, drawers and lids behind which items lie.
// Nine toggle (1-9) while they hold an item; four (A-D) open once and close
// for good when emptied. One row each; one clip class reads them.
#pragma once

#include <string>
#include <vector>

#include "game/room/object_clip.h"

namespace game {

struct ToggleControls {
    const char* open = "";  // the open control and its flag (open1 .. open9)
    Flag openFlag = nullptr;
    const char* close = "";  // the close control and its flag (close1 .. close9)
    Flag closeFlag = nullptr;
};

struct CompartmentRow {
    const char* symbol;  // compartment1 .. compartment9, compartmentA .. compartmentD
    const char* view;    // its close-up
    const char* mirrorIn;
    const char* trigger;    // its own trigger control (Move3 ...), "" when a puzzle opens it
    Flag opened;            // the trigger flag, or the second-stage flag set at its first a3
    ToggleControls toggle;  // none for the one-way compartments
    std::vector<ItemPickup> items;
    StateAnimation opening;  // a2, release, a3
    StateAnimation closing;  // a4, release, a5
};

const std::vector<CompartmentRow>& compartments();
const CompartmentRow* compartmentBySymbol(const std::string& symbol);

class Compartment : public ObjectClip {
public:
    void setup() override;
    bool empty() const;

private:
    void restOpen();
    void restClosed();
    void armItems();
    void disarmItems();
    const CompartmentRow* row_ = nullptr;
};

}  // namespace game
