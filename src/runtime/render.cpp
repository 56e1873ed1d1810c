#include "render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

namespace {

// Clips to every visible shape of the mask subtree, drawn in device space.
void applyMask(Canvas& canvas, const DisplayObject& mask, const Matrix& maskDevice) {
    if (mask.kind() == ObjectKind::Shape) {
        const auto* data = static_cast<const Shape&>(mask).data();
        if (data) {
            Path all;
            for (const auto& l : data->layers) {
                all.verbs.insert(all.verbs.end(), l.path.verbs.begin(), l.path.verbs.end());
                all.points.insert(all.points.end(), l.path.points.begin(), l.path.points.end());
            }
            canvas.setTransform(maskDevice);
            canvas.clipPath(all, FillRule::NonZero);
        }
        return;
    }
    Rect r = mask.selfBounds();
    if (!r.isEmpty()) {
        canvas.setTransform(maskDevice);
        canvas.clipPath(Path().rect(r.x, r.y, r.width, r.height), FillRule::NonZero);
    }
    // A container mask clips to its first shape child; nested masks of several
    // shapes would need a union the canvas clip cannot express.
    for (const auto& c : mask.children()) {
        if (!c->visible()) continue;
        applyMask(canvas, *c, maskDevice * c->matrix());
        break;
    }
}

// What one drawing pass skips: objects wholly outside `only` (device pixels).
struct Cull {
    const DamageRegion* only = nullptr;
    double stageToDevice = 1;  // how many device pixels a stage unit of glow reach spans
    double alpha = 1;          // the ancestors' alpha, all multiplied
};

void drawObject(Canvas& canvas, const DisplayObject& o, const Matrix& parentDevice, const Matrix& parentGlobal,
                const Cull& cull);

// The object's own drawing and its children, with `device` as its transform.
void drawContent(Canvas& canvas, const DisplayObject& o, const Matrix& device, const Matrix& global, const Cull& cull) {
    canvas.setTransform(device);
    if (cull.only && o.kind() == ObjectKind::Shape)
        static_cast<const Shape&>(o).drawLayers(canvas, device, *cull.only);
    else
        o.drawSelf(canvas);
    for (const auto& c : o.children()) drawObject(canvas, *c, device, global, cull);
}

// Whether anything the object draws can land inside the region.
bool reaches(Canvas& canvas, const DisplayObject& o, const Matrix& device, const Cull& cull) {
    const DisplayObject::DrawnBounds& b = o.drawnBounds(&canvas);
    if (b.local.isEmpty()) return false;
    Rect r = device.mapRect(b.local);
    // Antialiasing shades a pixel past the geometry.
    double pad = b.glowReach * cull.stageToDevice + 1;
    return cull.only->intersects({r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad});
}

// How far glows inside the subtree reach beyond its drawing, in stage units.
double innerGlowReach(const DisplayObject& o) {
    double reach = 0;
    for (const auto& c : o.children()) {
        if (!c->visible() || c->isMask()) continue;
        if (c->glow()) {
            const GlowFilter& g = *c->glow();
            reach = std::max(reach, std::max(g.blurX, g.blurY) * std::max(1, g.quality));
        }
        reach = std::max(reach, innerGlowReach(*c));
    }
    return reach;
}

// Shapes of this many paths or more are drawn from rasters where the canvas
// prefers it: the rooms' walls are single shapes of fifty to eighty paths.
constexpr std::size_t kComplexShapeLayers = 16;

bool complexShape(const DisplayObject& o) {
    if (o.kind() != ObjectKind::Shape) return false;
    const ShapeData* data = static_cast<const Shape&>(o).data();
    return data && data->layers.size() >= kComplexShapeLayers;
}

// Draws a subtree through the canvas's raster cache; false when the canvas
// keeps none. An `exact` raster gives the same picture as drawing the
// subtree afresh into a raster would.
bool drawFromCache(Canvas& canvas, const DisplayObject& o, const Matrix& device, const Matrix& global, bool exact,
                   double stageToDevice) {
    Rect local = o.drawnBounds(&canvas).local;
    if (local.isEmpty()) return false;
    double reach = innerGlowReach(o);
    if (reach > 0) {
        double scale = std::sqrt(std::fabs(global.determinant()));
        double pad = scale > 0 ? reach / scale : 0;
        local = {local.x - pad, local.y - pad, local.width + 2 * pad, local.height + 2 * pad};
    }
    canvas.setTransform(device);
    // The raster holds the whole subtree, whatever part of it is redrawn now.
    return canvas.drawCached(
        o.uid(), o.subtreeVersion(), local,
        [&o, &global, stageToDevice](Canvas& target, const Matrix& m) {
            drawContent(target, o, m, global, Cull{nullptr, stageToDevice, 1});
        },
        exact);
}

// Names what a glowing object's layer holds: its subtree as it is now, at
// this place on the canvas (and whether shapes in it may come from rasters).
std::uint64_t layerKey(const DisplayObject& o, const Matrix& device, bool opaque) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    mix(o.uid());
    mix(o.subtreeVersion());
    for (double v : {device.a, device.b, device.c, device.d, device.tx, device.ty}) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        mix(bits);
    }
    mix(opaque ? 1 : 2);
    return h ? h : 1;
}

void drawObject(Canvas& canvas, const DisplayObject& o, const Matrix& parentDevice, const Matrix& parentGlobal,
                const Cull& cull) {
    if (!o.visible() || o.alpha() <= 0 || o.isMask()) return;
    Matrix device = parentDevice * o.matrix();
    if (cull.only && !reaches(canvas, o, device, cull)) return;
    Matrix global = parentGlobal * o.matrix();
    canvas.save();
    if (o.mask()) {
        // The mask may live anywhere in the tree: place it through the stage.
        Matrix deviceFromStage = parentDevice * parentGlobal.inverted();
        applyMask(canvas, *o.mask(), deviceFromStage * o.mask()->globalMatrix());
    }
    if (o.alpha() < 1) canvas.setGlobalAlpha(o.alpha());
    const bool layered = o.glow().has_value();
    const double alpha = cull.alpha * o.alpha();
    if (layered) {
        const DisplayObject::DrawnBounds& b = o.drawnBounds(&canvas);
        Rect r = device.mapRect(b.local);
        double pad = b.glowReach * cull.stageToDevice;
        canvas.boundNextLayer({r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad},
                              layerKey(o, device, alpha >= 1));
        canvas.beginLayer(1, &*o.glow());
    }
    // A glow is blurred from all of its object's drawing: inside it nothing is skipped.
    const Cull inner{layered ? nullptr : cull.only, cull.stageToDevice, alpha};
    // A complex shape's raster stands for it in every drawing, whole or in
    // part, so both give the same pixels. Not when it shows through: its
    // paths would blend with each other, where a raster fades as one.
    const bool exactRaster = !o.cacheAsBitmap() && alpha >= 1 && complexShape(o) && canvas.rastersComplexShapes();
    if (!(o.cacheAsBitmap() || exactRaster) || !drawFromCache(canvas, o, device, global, exactRaster, cull.stageToDevice))
        drawContent(canvas, o, device, global, inner);
    if (layered) canvas.endLayer();
    canvas.restore();
}

}  // namespace

void drawTree(Canvas& canvas, const DisplayObject& root, const Matrix& base, const DamageRegion* only) {
    Matrix parentGlobal;
    for (const DisplayObject* p = root.parent(); p; p = p->parent()) parentGlobal = p->matrix() * parentGlobal;
    Cull cull;
    cull.stageToDevice = std::max(std::hypot(base.a, base.b), std::hypot(base.c, base.d));
    if (only && !only->all()) cull.only = only;
    drawObject(canvas, root, base * parentGlobal, parentGlobal, cull);
}

}  // namespace rt
