// The four code locks: hosts whose frame 1 takes a code and whose after
// frame holds the compartment it opens. Locks 1, 2 and 4 are set with code
// wheels turned one step a tap, lock 3 with four typed digits; each accepts
// its code only once its clue has been seen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/room/hosts.h"

namespace rt {
class TextField;
}

namespace game {

struct WheelSpec {
    const char* name;  // the wheel's instance name in the lock
    int states;        // 4 or 5
    const char* code;  // the resting state the code asks for
};

struct CodeLockRow {
    const char* symbol;
    std::vector<WheelSpec> wheels = {};  // a wheel lock's wheels
    const char* digits = "";        // a digit lock's code, one digit a window
    Flag clue;
    Flag solved;
    const char* takesIcon = "";  // the item the opening uses up
    double delayMs = 500;        // from the accepted code to the after frame
    bool confirmButton = false;  // lock 4: the code sets its flag; the button opens it
    const char* button = "";         // the button clip and the control on it
    const char* buttonControl = "";  // (its press sets the host's second solved flag)
};

const std::vector<CodeLockRow>& codeLocks();
const CodeLockRow* codeLockBySymbol(const std::string& symbol);

// A lock of typed digits (lock 3) rather than of wheels.
bool isDigitLock(const CodeLockRow& row);

// Locks 1, 2 and 4.
class WheelLock : public HostClip {
public:
    void setup() override;
    void num_Fun1(rt::Clip& wheel);
    void check_Fun();

protected:
    void onUnsolved() override;

private:
    void armWheel(rt::Clip& wheel, const WheelSpec& spec);
    void armButton(rt::Clip& button);
    void open();
    const CodeLockRow* lock_ = nullptr;
    std::map<const rt::Clip*, int> count_;  // each wheel's last turn, 0 when shown
};

// Lock 3: one one-digit field over each window win1 .. win4.
class DigitLock : public HostClip {
public:
    void setup() override;
    void clickfun(int k);
    void checkFocus(rt::TextField& field);

protected:
    void onShown() override;
    void onUnsolved() override;

private:
    rt::TextField* field(int k) const;
    void showFocus(rt::TextField* field);
    int digitCount() const;
    rt::Point markOffset_;
    const CodeLockRow* lock_ = nullptr;
};

}  // namespace game
