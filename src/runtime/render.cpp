#include "render.h"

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

void drawObject(Canvas& canvas, const DisplayObject& o, const Matrix& parentDevice, const Matrix& parentGlobal) {
    if (!o.visible() || o.alpha() <= 0 || o.isMask()) return;
    Matrix device = parentDevice * o.matrix();
    Matrix global = parentGlobal * o.matrix();
    canvas.save();
    if (o.mask()) {
        // The mask may live anywhere in the tree: place it through the stage.
        Matrix deviceFromStage = parentDevice * parentGlobal.inverted();
        applyMask(canvas, *o.mask(), deviceFromStage * o.mask()->globalMatrix());
    }
    if (o.alpha() < 1) canvas.setGlobalAlpha(o.alpha());
    const bool layered = o.glow().has_value();
    if (layered) canvas.beginLayer(1, &*o.glow());
    canvas.setTransform(device);
    o.drawSelf(canvas);
    for (const auto& c : o.children()) drawObject(canvas, *c, device, global);
    if (layered) canvas.endLayer();
    canvas.restore();
}

}  // namespace

void drawTree(Canvas& canvas, const DisplayObject& root, const Matrix& base) {
    Matrix parentGlobal;
    for (const DisplayObject* p = root.parent(); p; p = p->parent()) parentGlobal = p->matrix() * parentGlobal;
    drawObject(canvas, root, base * parentGlobal, parentGlobal);
}

}  // namespace rt
