/*
 * Keeps the display tree consistent: parent and child links, transforms, masks, stage membership,
 * cached bounds, hit tests and event delivery, along with the drawing of vector shapes and
 * bitmaps. A setter that alters the picture works in a fixed order: the stage's damage tracker is
 * told while the old bounds can still be read, version counters then move on up the parent chain,
 * and the new value is stored. drawnBounds compares those counters with the version it cached to
 * decide whether to recompute. Children and masks are held by shared pointers, while parent, stage
 * and masked-object links are raw and must be cleared when the link ends.
 */
#include "display_object.h"

#include <algorithm>
#include <atomic>

#include "damage.h"
#include "stage.h"

namespace rt {

// Counting starts at 1, and the atomic increment keeps ids distinct even when objects are created
// on several threads.
std::uint64_t DisplayObject::allocateUid() {
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}

void DisplayObject::forgetMasked(DisplayObject& mask, DisplayObject* user) {
    auto& list = mask.maskedObjects_;
    list.erase(std::remove(list.begin(), list.end(), user), list.end());
}

// Children may outlive this object through other shared pointers, so their raw parent link is
// cleared. The mask likewise must not keep a raw pointer to a dead user.
DisplayObject::~DisplayObject() {
    for (auto& c : children_) c->parent_ = nullptr;
    if (mask_) forgetMasked(*mask_, this);
}

// A transform, alpha or visibility change leaves the object's own drawing
// as it is but moves where it lands: the tracker notes the object, and the
// parent's subtree (not the object's) has changed.
#define RT_SET_TRANSFORM(member, value) \
    do {                                \
        if (!timelineApplying_) scriptMoved_ = true; \
        if (member == (value)) return;  \
        noteRedraw();                   \
        if (parent_) parent_->bumpVersions(); \
        member = (value);               \
    } while (0)

// The macro's return leaves the setter itself. It sets scriptMoved_ before comparing, so code that
// writes the value already there still takes the object over from its timeline.
void DisplayObject::setX(double v) { RT_SET_TRANSFORM(x_, v); }
void DisplayObject::setY(double v) { RT_SET_TRANSFORM(y_, v); }
void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}
void DisplayObject::setScaleX(double v) { RT_SET_TRANSFORM(scaleX_, v); }
void DisplayObject::setScaleY(double v) { RT_SET_TRANSFORM(scaleY_, v); }
void DisplayObject::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
// Examples: 270 becomes -90, -190 becomes 170, and -180 becomes 180 because the lower end is
// excluded.
void DisplayObject::setRotation(double degrees) {
    // Kept in (-180, 180] like the display list the game was written for.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    RT_SET_TRANSFORM(rotation_, r);
}
void DisplayObject::setAlpha(double v) { RT_SET_TRANSFORM(alpha_, v); }
void DisplayObject::setVisible(bool v) { RT_SET_TRANSFORM(visible_, v); }
#undef RT_SET_TRANSFORM

Matrix DisplayObject::matrix() const { return Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_); }

// The glow's reach is part of this object's own cached bounds, so its own version must move on,
// not just its parent's as for a transform.
void DisplayObject::setGlow(std::optional<GlowFilter> g) {
    willChange();
    glow_ = std::move(g);
}

void DisplayObject::setMask(DisplayObjectPtr mask) {
    if (mask == mask_) return;
    willChange();
    // Whether a child is a mask decides whether its parent's bounds count it.
    if (mask_) {
        forgetMasked(*mask_, this);
        if (mask_->parent_) mask_->parent_->bumpVersions();
    }
    mask_ = std::move(mask);
    // The old mask has dropped this object by now and an unchanged mask returned early, so an
    // object stands in one mask's list at a time, and once.
    if (mask_) {
        mask_->maskedObjects_.push_back(this);
        if (mask_->parent_) mask_->parent_->bumpVersions();
    }
}

void DisplayObject::setCacheAsBitmap(bool v) {
    if (v == cacheAsBitmap_) return;
    willChange();
    cacheAsBitmap_ = v;
}

void DisplayObject::bumpVersions() {
    for (DisplayObject* o = this; o; o = o->parent_) o->version_++;
}

void DisplayObject::noteRedraw() {
    if (stage_) stage_->damage().note(*this);
}

// Noting comes first so that the tracker can read bounds from the still valid cache. Bumping first
// would make it recompute them without a canvas to measure text on.
void DisplayObject::willChange() {
    noteRedraw();
    bumpVersions();
}

DisplayObject* DisplayObject::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[size_t(index)].get();
}

DisplayObject* DisplayObject::childByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

DisplayObject* DisplayObject::findPath(const std::string& dottedPath) const {
    const DisplayObject* cur = this;
    size_t start = 0;
    // For "a.b" the first round looks up "a" and sets start to 2, the second looks up "b" and
    // stops. The <= lets a trailing dot reach the empty-part test, so "a.", "a..b" and "" all give
    // nullptr.
    while (cur && start <= dottedPath.size()) {
        size_t dot = dottedPath.find('.', start);
        std::string part = dottedPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty()) return nullptr;
        cur = cur->childByName(part);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return const_cast<DisplayObject*>(cur);
}

int DisplayObject::childIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    return -1;
}

bool DisplayObject::contains(const DisplayObject* other) const {
    for (const DisplayObject* o = other; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

DisplayObject* DisplayObject::addChild(DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObject* DisplayObject::addChildAt(DisplayObjectPtr child, int index) {
    // Refusing an ancestor of this object keeps the tree free of cycles, on which the walks up the
    // parent links would never end.
    if (!child || child.get() == this || child->contains(this)) return nullptr;
    DisplayObject* raw = child.get();
    if (raw->parent_ == this) {
        setChildIndex(raw, index);
        return raw;
    }
    // The child parameter holds a reference, so the object survives its old parent letting go of
    // it.
    if (raw->parent_) raw->parent_->removeChild(raw);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    raw->parent_ = this;
    bumpVersions();
    // The stage has to be set before noteRedraw, which does nothing for an object without one. The
    // batch object lives until both steps are done.
    if (stage_) {
        Stage::ActionBatch batch(*stage_);
        raw->setStageRecursive(stage_);
        // Noted where it now is: that area is drawn again with it.
        raw->noteRedraw();
    }
    return raw;
}

DisplayObjectPtr DisplayObject::removeChild(DisplayObject* child) {
    int i = childIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

DisplayObjectPtr DisplayObject::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayObjectPtr c = children_[size_t(index)];
    // Noted while parent and stage are still linked: shownBounds needs both to find the area the
    // child leaves behind.
    c->noteRedraw();
    children_.erase(children_.begin() + index);
    c->parent_ = nullptr;
    c->placementIndex_ = -1;
    bumpVersions();
    // Detaching comes last, so onDetachedFromStage already finds the object without a parent.
    if (c->stage_) c->setStageRecursive(nullptr);
    return c;
}

void DisplayObject::removeAllChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

void DisplayObject::setChildIndex(DisplayObject* child, int index) {
    int from = childIndex(child);
    if (from < 0) return;
    // The index is the child's final position, counted after it was taken out. Moving A to 2 in A,
    // B, C leaves B, C, which then becomes B, C, A.
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) return;
    DisplayObjectPtr keep = children_[size_t(from)];
    // Only where the child overlaps its siblings does the picture change.
    keep->noteRedraw();
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, keep);
    bumpVersions();
}

void DisplayObject::bringToFront(DisplayObject* child) { setChildIndex(child, numChildren() - 1); }

void DisplayObject::removeFromParent() {
    // The parent may hold the last reference; the object is then destroyed before this call
    // returns, so callers that go on using it need their own.
    if (parent_) parent_->removeChild(this);
}

// Children first, so that a subtree's frame actions queue from the inside out,
// the same order as children that enter a span during a jump.
// Attaching goes top-down, so a parent's pending frame action is queued
// before its children's; detaching goes bottom-up.
void DisplayObject::setStageRecursive(Stage* s) {
    if (s && stage_ != s) {
        stage_ = s;
        onAttachedToStage();
    }
    // The attach and detach hooks may change children_, so the walk uses a copy that also keeps
    // the children alive.
    std::vector<DisplayObjectPtr> snapshot = children_;
    for (auto& c : snapshot) c->setStageRecursive(s);
    if (s || stage_ == s) return;
    Stage* old = stage_;
    // Cleared before forgetObject and the hook run, so both find the object off the stage.
    stage_ = nullptr;
    if (old) old->forgetObject(this);
    onDetachedFromStage();
}

Matrix DisplayObject::globalMatrix() const {
    Matrix m = matrix();
    // Each parent's matrix goes on the left, so the innermost transform applies first. With a
    // child at x 10 in a parent at x 100 and scale 2, the child's origin lands at 10 * 2 + 100 =
    // 120.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->matrix() * m;
    return m;
}

const DisplayObject::DrawnBounds& DisplayObject::drawnBounds(Canvas* measure) const {
    // Bounds found without measuring text serve only callers that pass no canvas; one that does
    // forces a new pass. The returned reference is to the cache, which a later call may overwrite.
    if (drawnVersion_ == version_ && (drawnMeasured_ || !measure)) return drawn_;
    bool measured = true;
    BoundsBuilder bb;
    Rect ink = inkBounds(measure, measured);
    // One side may be zero: a straight horizontal or vertical line still counts.
    if (ink.width > 0 || ink.height > 0) bb.add(ink);
    double reach = 0;
    for (const auto& c : children_) {
        if (!c->visible_ || c->alpha_ <= 0 || c->isMask()) continue;
        const DrawnBounds& inner = c->drawnBounds(measure);
        // Read after the child's drawnBounds call, which is what brings this flag up to date. One
        // unmeasured child makes the whole subtree unmeasured.
        measured = measured && c->drawnMeasured_;
        if (!inner.local.isEmpty()) bb.add(c->matrix().mapRect(inner.local));
        // Glows of siblings do not stack, so the largest counts. Children reaching 4 and 10 under
        // an own glow of 6 give 16.
        reach = std::max(reach, inner.glowReach);
    }
    // A glow blurs everything below it, glows included: the reaches add up.
    if (glow_) reach += glowReach(*glow_);
    drawn_ = {bb.rect(), reach};
    drawnVersion_ = version_;
    drawnMeasured_ = measured;
    return drawn_;
}

namespace {
// Unlike drawnBounds this uses selfBounds, leaves glows out and still counts children at alpha 0.
void accumulateBounds(const DisplayObject& o, const Matrix& m, BoundsBuilder& bb) {
    Rect self = o.selfBounds();
    if (self.width > 0 || self.height > 0) bb.add(m.mapRect(self));
    for (const auto& c : o.children()) {
        if (!c->visible() || c->isMask()) continue;
        accumulateBounds(*c, m * c->matrix(), bb);
    }
}
}  // namespace

Rect DisplayObject::bounds(const DisplayObject* space) const {
    Matrix toSpace = globalMatrix();
    if (space) toSpace = space->globalMatrix().inverted() * toSpace;
    BoundsBuilder bb;
    accumulateBounds(*this, toSpace, bb);
    return bb.rect();
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return bounds(nullptr).intersects(other.bounds(nullptr));
}

namespace {
bool hitRecursive(const DisplayObject& o, const Matrix& m, Point stagePoint) {
    if (!o.visible() || o.isMask()) return false;
    // The mask is asked through hitTestPoint because hitRecursive turns away any object that is a
    // mask.
    if (o.mask() && !o.mask()->hitTestPoint(stagePoint)) return false;
    Point local = m.inverted().apply(stagePoint);
    if (o.hitSelf(local)) return true;
    for (const auto& c : o.children())
        if (hitRecursive(*c, m * c->matrix(), stagePoint)) return true;
    return false;
}
}  // namespace

// Does not test isMask on the object it starts from, which lets hitRecursive use it on masks.
// Children go through hitRecursive, with its visibility and mask checks.
bool DisplayObject::hitTestPoint(Point stagePoint) const {
    if (!visible_) return false;
    Matrix m = globalMatrix();
    Point local = m.inverted().apply(stagePoint);
    if (hitSelf(local)) return true;
    for (const auto& c : children_)
        if (hitRecursive(*c, m * c->matrix(), stagePoint)) return true;
    return false;
}

bool DisplayObject::addEventListener(EventType type, const std::string& name, Listener fn) {
    return listeners_.add(type, name, std::move(fn));
}

bool DisplayObject::removeEventListener(EventType type, const std::string& name) {
    return listeners_.remove(type, name);
}

bool DisplayObject::hasEventListener(EventType type, const std::string& name) const {
    return listeners_.has(type, name);
}

// The receivers are fixed before the first listener runs, so moving objects during delivery does
// not change who gets the event. shared_from_this requires every object in the chain to be owned
// by a shared pointer.
void DisplayObject::dispatch(Event& e, bool bubbles) {
    // Keep the chain alive while listeners may remove objects from the tree.
    std::vector<DisplayObjectPtr> chain;
    chain.push_back(shared_from_this());
    if (bubbles)
        for (DisplayObject* p = parent_; p; p = p->parent_) chain.push_back(p->shared_from_this());
    // A target that is already set is kept.
    if (!e.target) e.target = this;
    for (auto& o : chain) {
        e.currentTarget = o.get();
        o->listeners_.dispatch(e);
        if (e.propagationStopped) break;
    }
}

// The getter runs on each call, so the value is the current one; an unknown name gives nullopt.
std::optional<FieldValue> DisplayObject::field(const std::string& name) const {
    auto it = fields_.find(name);
    if (it == fields_.end()) return std::nullopt;
    return it->second();
}

std::vector<std::string> DisplayObject::fieldNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : fields_) out.push_back(k);
    return out;
}

// --- Shape ---------------------------------------------------------------------

void Shape::setData(std::shared_ptr<const ShapeData> data) {
    // Compares pointers, not contents: only a different ShapeData object triggers a redraw.
    if (data == data_) return;
    willChange();
    data_ = std::move(data);
}

Rect Shape::selfBounds() const { return data_ ? data_->bounds() : Rect{}; }

Rect Shape::inkBounds(Canvas*, bool&) const { return data_ ? data_->inkBounds() : Rect{}; }

void Shape::drawLayer(Canvas& c, const ShapeLayer& layer) const {
    bool layered = layer.opacity < 1;
    if (layered) {
        c.save();
        c.setGlobalAlpha(layer.opacity);
    }
    if (layer.filled) c.fillPath(layer.path, layer.fill, layer.fillRule);
    if (layer.stroked) c.strokePath(layer.path, layer.stroke, layer.strokeStyle);
    // Without the restore, this layer's opacity would carry over to what is drawn next.
    if (layered) c.restore();
}

void Shape::drawSelf(Canvas& c) const {
    if (!data_) return;
    for (const auto& layer : data_->layers) drawLayer(c, layer);
}

void Shape::drawLayers(Canvas& c, const Matrix& device, const DamageRegion& only) const {
    if (!data_) return;
    // Holds one ink box per layer, in the same order as layers.
    const std::vector<Rect>& ink = data_->layerInk();
    for (std::size_t i = 0; i < data_->layers.size(); ++i) {
        if (ink[i].width <= 0 && ink[i].height <= 0) continue;  // draws nothing
        // Antialiasing shades a pixel past the geometry.
        Rect r = device.mapRect(ink[i]);
        if (only.intersects({r.x - 1, r.y - 1, r.width + 2, r.height + 2})) drawLayer(c, data_->layers[i]);
    }
}

bool Shape::hitSelf(Point local) const { return data_ && shapeContains(*data_, local); }

// --- Bitmap --------------------------------------------------------------------

void Bitmap::setImage(std::shared_ptr<const Image> img) {
    if (img == image_) return;
    willChange();
    image_ = std::move(img);
}

// The origin is the image's top left corner, one unit per pixel. Without an image the box is
// empty.
Rect Bitmap::selfBounds() const {
    if (!image_) return {};
    return {0, 0, double(image_->width), double(image_->height)};
}

void Bitmap::drawSelf(Canvas& c) const {
    if (image_) c.drawImage(*image_);
}

}  // namespace rt
