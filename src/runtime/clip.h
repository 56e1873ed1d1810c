// A display object with a timeline: numbered frames from 1, labels, one action
// per frame, and children placed on spans of frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display_object.h"
#include "function.h"
#include "symbol.h"

namespace rt {

class Clip : public DisplayObject {
public:
    Clip();
    ~Clip() override;

    // Gives the clip a symbol's timeline and places the frame-1 children.
    // Done by SymbolLibrary::create; a clip without a symbol has one empty frame.
    void attachSymbol(const SymbolDef* def, const SymbolLibrary* library);
    // Called once after attachSymbol: subclasses add their frame actions here.
    virtual void setup() {}
    const SymbolDef* symbol() const { return def_; }

    int currentFrame() const { return frame_; }
    int totalFrames() const;
    // Label of the current frame, or of the nearest labelled frame before it; empty if none.
    std::string currentLabel() const;
    // Label placed exactly on the current frame; empty if none.
    std::string currentFrameLabel() const { return labelAt(frame_); }
    // Label placed exactly on a frame; empty if none.
    std::string labelAt(int frame) const;
    bool isPlaying() const { return playing_; }
    // Frame number of a label; throws std::runtime_error for an unknown label.
    int frameOf(const std::string& label) const;
    bool hasLabel(const std::string& label) const;

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    // One action per frame; adding again replaces it. Frame by number or label.
    void addFrameScript(int frame, rt::Function<void()> action);
    void addFrameScript(const std::string& label, rt::Function<void()> action);
    bool hasFrameScript(int frame) const;

    // Child by instance name, cast to a clip; nullptr if absent or not a clip.
    Clip* clip(const std::string& instanceName) const;

    // Runtime internals: the stage moves playheads and runs frame actions.
    void advancePlayhead();           // one display frame
    void runFrameAction(int frame);   // the action, if the clip is still on that frame

protected:
    void onAttachedToStage() override;

private:
    void moveTo(int frame);  // settle children, then queue the actions
    void settleChildren(int fromFrame, int toFrame);
    void applyMotion(DisplayObject& child, const Placement& p, int frame) const;
    void queueFrameAction();

    const SymbolDef* def_ = nullptr;
    const SymbolLibrary* library_ = nullptr;
    int frame_ = 1;
    bool playing_ = true;
    bool frameActionPending_ = true;  // frame 1's action waits for the stage
    std::vector<rt::Function<void()>> scripts_;  // index = frame - 1
    std::vector<std::weak_ptr<DisplayObject>> placed_;  // index = placement index
};

}  // namespace rt
