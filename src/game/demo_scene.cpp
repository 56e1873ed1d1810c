#include "demo_scene.h"

#include <memory>

#include "runtime/clip.h"
#include "runtime/text_field.h"

namespace game {

namespace {

std::shared_ptr<rt::ShapeData> filledShape(rt::Path path, rt::Argb fill, rt::Argb outline = 0, double width = 0) {
    auto s = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    l.path = std::move(path);
    l.filled = true;
    l.fill = rt::Paint::solid(fill);
    if (width > 0) {
        l.stroked = true;
        l.stroke = rt::Paint::solid(outline);
        l.strokeStyle.width = width;
        l.strokeStyle.join = rt::LineJoin::Round;
    }
    s->layers.push_back(std::move(l));
    return s;
}

rt::SymbolDef shapeSymbol(const std::string& name, std::shared_ptr<rt::ShapeData> data) {
    rt::SymbolDef d;
    d.name = name;
    d.kind = rt::SymbolKind::Shape;
    d.shape = std::move(data);
    return d;
}

rt::Keyframe key(int frame, double x, double y, double scale = 1, double alpha = 1) {
    rt::Keyframe k;
    k.frame = frame;
    k.x = x;
    k.y = y;
    k.scaleX = k.scaleY = scale;
    k.alpha = alpha;
    k.ease = rt::Ease::SineInOut;
    return k;
}

}  // namespace

void defineDemoSymbols(rt::SymbolLibrary& lib) {
    // Warm backdrop: wall and floor.
    auto bg = std::make_shared<rt::ShapeData>();
    {
        rt::ShapeLayer wall;
        wall.path.rect(0, 0, 800, 340);
        wall.filled = true;
        auto g = std::make_shared<rt::Gradient>();
        g->kind = rt::GradientKind::Linear;
        g->x1 = 0;
        g->y1 = 0;
        g->x2 = 0;
        g->y2 = 340;
        g->stops = {{0, 0xFFF3D9B1}, {1, 0xFFE2B77E}};
        wall.fill = rt::Paint::linear(g);
        bg->layers.push_back(wall);
        rt::ShapeLayer floor;
        floor.path.rect(0, 340, 800, 140);
        floor.filled = true;
        floor.fill = rt::Paint::solid(0xFF8A5A3B);
        bg->layers.push_back(floor);
    }
    lib.define(shapeSymbol("demo.backdrop", bg));
    lib.define(shapeSymbol("demo.ball", filledShape(rt::Path().ellipse(0, 0, 30, 30), 0xFFD9573B, 0xFF5A2A1C, 3)));
    lib.define(shapeSymbol("demo.buttonFace",
                           filledShape(rt::Path().roundRect(-70, -28, 140, 56, 16, 16), 0xFF4E8F6E, 0xFF24463A, 3)));

    // A ball that rolls right over frames 1-12, rests on frame 12, rolls back on 13-24.
    rt::SymbolDef roll;
    roll.name = "demo.roller";
    roll.frameCount = 24;
    roll.labels = {{"a1", 1}, {"a2", 2}, {"a3", 12}, {"a4", 13}, {"a5", 24}};
    rt::Placement ball;
    ball.instanceName = "ball";
    ball.symbol = "demo.ball";
    ball.from = 1;
    ball.to = 24;
    ball.keys = {key(1, 120, 300), key(12, 680, 300, 1.2), key(13, 680, 300, 1.2), key(24, 120, 300)};
    roll.placements.push_back(ball);
    lib.define(roll);

    rt::SymbolDef button;
    button.name = "demo.button";
    rt::Placement face;
    face.instanceName = "face";
    face.symbol = "demo.buttonFace";
    face.keys = {key(1, 0, 0)};
    button.placements.push_back(face);
    rt::Placement label;
    label.instanceName = "label";
    label.symbol = "demo.buttonLabel";
    label.keys = {key(1, -70, -14)};
    button.placements.push_back(label);
    lib.define(button);

    rt::SymbolDef labelText;
    labelText.name = "demo.buttonLabel";
    labelText.kind = rt::SymbolKind::Text;
    labelText.text.text = "Roll";
    labelText.text.width = 140;
    labelText.text.height = 30;
    labelText.text.style.size = 22;
    labelText.text.style.bold = true;
    labelText.text.style.color = 0xFFFFF8EC;
    labelText.text.style.align = rt::TextAlign::Center;
    lib.define(labelText);

    rt::SymbolDef title = labelText;
    title.name = "demo.title";
    title.text.text = "Runtime demo";
    title.text.width = 800;
    title.text.height = 50;
    title.text.style.size = 34;
    title.text.style.color = 0xFF5A3A22;
    lib.define(title);

    rt::SymbolDef scene;
    scene.name = "demo.scene";
    auto place = [](const char* inst, const char* sym, double x, double y) {
        rt::Placement p;
        p.instanceName = inst;
        p.symbol = sym;
        p.keys = {key(1, x, y)};
        return p;
    };
    scene.placements = {place("backdrop", "demo.backdrop", 0, 0), place("title", "demo.title", 0, 30),
                        place("roller", "demo.roller", 0, 0), place("rollbtn", "demo.button", 400, 150)};
    lib.define(scene);
}

void startDemoScene(rt::Stage& stage, rt::Platform& platform) {
    auto scene = stage.library().createClip("demo.scene");
    scene->setName("demo");
    stage.setDocument(scene);
    rt::Clip* roller = scene->clip("roller");
    // The roller rests at each end; the button sends it the other way.
    roller->addFrameScript("a1", [roller] { roller->stop(); });
    roller->addFrameScript("a3", [roller, &stage] {
        roller->stop();
        stage.trace("demo roller at a3");
    });
    roller->addFrameScript("a5", [roller, &stage] {
        roller->stop();
        stage.trace("demo roller at a5");
    });
    roller->gotoAndStop("a1");
    rt::DisplayObject* button = scene->childByName("rollbtn");
    button->setButtonMode(true);
    button->setMouseChildren(false);
    button->addEventListener(rt::EventType::Tap, "rollbtnfn", [roller, &platform](rt::Event&) {
        platform.playSound("butsound", 1, false);
        if (roller->currentLabel() == "a3")
            roller->gotoAndPlay("a4");
        else if (roller->currentLabel() == "a1" || roller->currentLabel() == "a5")
            roller->gotoAndPlay("a2");
    });
    scene->exposeField("rollerLabel", [roller] { return roller->currentLabel(); });
}

}  // namespace game
