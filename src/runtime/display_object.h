// The display tree: every object has a transform, visibility, alpha, input
// flags and an ordered list of children (index 0 is drawn first, at the back).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "events.h"
#include "field_value.h"
#include "function.h"
#include "geometry.h"
#include "graphics.h"

namespace rt {

class Stage;
class Clip;
class DamageRegion;
class TextField;

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

enum class ObjectKind : std::uint8_t { Container, Shape, Bitmap, Text, Clip };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(ObjectKind kind = ObjectKind::Container) : kind_(kind) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    ObjectKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // --- transform and look -------------------------------------------------
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }  // degrees
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v);
    // Matrix from this object's coordinates to its parent's.
    Matrix matrix() const;

    void setGlow(std::optional<GlowFilter> g);
    const std::optional<GlowFilter>& glow() const { return glow_; }
    // The object is drawn clipped to the shapes of `mask`, which is itself not drawn.
    void setMask(DisplayObjectPtr mask);
    DisplayObject* mask() const { return mask_.get(); }
    bool isMask() const { return !maskedObjects_.empty(); }
    // The objects this one masks.
    const std::vector<DisplayObject*>& maskedObjects() const { return maskedObjects_; }
    // Hint that this subtree rarely changes: hosts may draw it from a cached raster.
    void setCacheAsBitmap(bool v);
    bool cacheAsBitmap() const { return cacheAsBitmap_; }

    // --- input flags ----------------------------------------------------------
    bool mouseEnabled() const { return mouseEnabled_; }
    bool mouseChildren() const { return mouseChildren_; }
    bool buttonMode() const { return buttonMode_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    void setButtonMode(bool v) { buttonMode_ = v; }

    // --- tree -------------------------------------------------------------------
    DisplayObject* parent() const { return parent_; }
    Stage* stage() const { return stage_; }
    bool onStage() const { return stage_ != nullptr; }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    int numChildren() const { return int(children_.size()); }
    DisplayObject* childAt(int index) const;
    DisplayObject* childByName(const std::string& name) const;
    // Follows a dot-separated chain of instance names ("games.speedControl.Key1").
    DisplayObject* findPath(const std::string& dottedPath) const;
    int childIndex(const DisplayObject* child) const;  // -1 when not a child
    bool contains(const DisplayObject* other) const;  // self or a descendant
    // Adding an object that has a parent moves it. Indices are clamped.
    DisplayObject* addChild(DisplayObjectPtr child);
    DisplayObject* addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeAllChildren();
    void setChildIndex(DisplayObject* child, int index);
    void bringToFront(DisplayObject* child);
    void removeFromParent();
    DisplayObjectPtr self() { return shared_from_this(); }

    // --- coordinates ----------------------------------------------------------
    // Matrix from this object's coordinates to the stage's.
    Matrix globalMatrix() const;
    Point localToGlobal(Point p) const { return globalMatrix().apply(p); }
    Point globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }
    // Bounds of the visible drawing of this subtree in `space`'s coordinates
    // (nullptr: the stage's).
    Rect bounds(const DisplayObject* space) const;
    // Bounding-box overlap in stage coordinates.
    bool hitTestObject(const DisplayObject& other) const;
    // Whether the visible drawing covers the stage point (shape-precise).
    bool hitTestPoint(Point stagePoint) const;

    // --- events -----------------------------------------------------------------
    bool addEventListener(EventType type, const std::string& name, Listener fn);
    bool removeEventListener(EventType type, const std::string& name);
    bool hasEventListener(EventType type, const std::string& name = {}) const;
    void removeAllListeners() { listeners_.removeAll(); }
    // Delivers to this object and then, for bubbling events, its ancestors.
    void dispatch(Event& e, bool bubbles);

    // --- fields the script runner can print by name --------------------------
    using FieldGetter = rt::Function<FieldValue()>;
    void exposeField(const std::string& name, FieldGetter getter) { fields_[name] = std::move(getter); }
    std::optional<FieldValue> field(const std::string& name) const;
    std::vector<std::string> fieldNames() const;

    // --- drawing hooks --------------------------------------------------------
    // Bounds of this object's own drawing (not its children), in its coordinates.
    virtual Rect selfBounds() const { return {}; }
    virtual void drawSelf(Canvas&) const {}
    virtual bool hitSelf(Point /*local*/) const { return false; }
    // Text fields and clips take pointer events; shapes and bitmaps pass them
    // to their parent.
    virtual bool interactive() const { return kind_ == ObjectKind::Container || kind_ == ObjectKind::Clip; }

    // Everything this subtree draws, in its own coordinates (strokes' joins
    // and text past its box included), and how far glows inside it reach
    // beyond that, in stage units. Kept until the subtree changes: redraws
    // ask for it for every changed and every drawn object.
    struct DrawnBounds {
        Rect local;
        double glowReach = 0;
    };
    // With `measure`, text is laid out on it; without, text counts as laid
    // out when it last was (or as its box, when it never was).
    const DrawnBounds& drawnBounds(Canvas* measure) const;
    // Where this object's own drawing (not its children's) can put ink, in its
    // coordinates. Clears `measured` when that is a guess made without laying text out.
    virtual Rect inkBounds(Canvas* /*measure*/, bool& /*measured*/) const { return selfBounds(); }

    // Increases whenever anything in this subtree changes how it draws.
    std::uint64_t subtreeVersion() const { return version_; }
    std::uint64_t uid() const { return uid_; }

protected:
    // Call just before this object's own drawing changes: the stage notes
    // what it showed until now, and cached bounds and rasters of it and its
    // ancestors go stale.
    void willChange();
    virtual void onAttachedToStage() {}
    virtual void onDetachedFromStage() {}

private:
    friend class Stage;
    friend class DamageTracker;
    void setStageRecursive(Stage* s);
    // The subtree's drawing changed: versions up to the root move on.
    void bumpVersions();
    // Tells the stage's tracker that this object's drawing or place is about to change.
    void noteRedraw();
    static void forgetMasked(DisplayObject& mask, DisplayObject* user);

    ObjectKind kind_;
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true, mouseChildren_ = true, buttonMode_ = false;
    bool cacheAsBitmap_ = false;
    std::optional<GlowFilter> glow_;
    DisplayObjectPtr mask_;
    std::vector<DisplayObject*> maskedObjects_;
    DisplayObject* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::vector<DisplayObjectPtr> children_;
    ListenerList listeners_;
    std::map<std::string, FieldGetter> fields_;
    std::uint64_t version_ = 1;
    mutable DrawnBounds drawn_;
    mutable std::uint64_t drawnVersion_ = 0;  // the version drawn_ was found at; 0: never
    mutable bool drawnMeasured_ = false;
    std::uint64_t damageEpoch_ = 0;  // the tracker's frame in which this was last noted
    std::uint64_t uid_ = allocateUid();
    static std::uint64_t allocateUid();

protected:
    // Index of the timeline placement that created this object; -1 when code added it.
    int placementIndex_ = -1;
    // Set once code changes its transform, alpha or visibility: from then on
    // its parent's timeline no longer moves it.
    bool scriptMoved_ = false;
    bool timelineApplying_ = false;
    friend class Clip;
};

// Vector artwork.
class Shape : public DisplayObject {
public:
    Shape() : DisplayObject(ObjectKind::Shape) {}
    explicit Shape(std::shared_ptr<const ShapeData> data) : DisplayObject(ObjectKind::Shape), data_(std::move(data)) {}
    void setData(std::shared_ptr<const ShapeData> data);
    const ShapeData* data() const { return data_.get(); }
    Rect selfBounds() const override;
    Rect inkBounds(Canvas* measure, bool& measured) const override;
    void drawSelf(Canvas& c) const override;
    // Draws only the layers whose ink, mapped by `device`, reaches `only`
    // (device pixels): a big drawing partly redrawn skips the rest of it.
    void drawLayers(Canvas& c, const Matrix& device, const DamageRegion& only) const;
    bool hitSelf(Point local) const override;

private:
    void drawLayer(Canvas& c, const ShapeLayer& layer) const;
    std::shared_ptr<const ShapeData> data_;
};

// Decoded pixels drawn at their natural size.
class Bitmap : public DisplayObject {
public:
    Bitmap() : DisplayObject(ObjectKind::Bitmap) {}
    explicit Bitmap(std::shared_ptr<const Image> img) : DisplayObject(ObjectKind::Bitmap), image_(std::move(img)) {}
    void setImage(std::shared_ptr<const Image> img);
    const Image* image() const { return image_.get(); }
    Rect selfBounds() const override;
    void drawSelf(Canvas& c) const override;
    bool hitSelf(Point local) const override { return selfBounds().contains(local); }

private:
    std::shared_ptr<const Image> image_;
};

// Whether a point lies inside a shape's fills or on its strokes.
bool shapeContains(const ShapeData& shape, Point local);

}  // namespace rt
