// A scene on screens of other shapes than 9:16: roots anchored in the safe
// area, the design area a centred layout is cut to, and bars carried on to
// the screen's edges past the insets.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/events.h"
#include "engine/ui/widgets.h"

namespace qw {
namespace {

class ScreenEdges : public ::testing::Test {
protected:
    // A game's layout: a root canvas stretched over the screen, a top bar on
    // its top edge with a button, a centred puzzle holder with a piece kept
    // just under the design area's foot, a side panel with a list in it.
    void SetUp() override {
        GameObject& root = scene.create("Canvas");
        stretch(root);
        root.add<Image>();
        canvas = root.id();
        GameObject& bar = scene.create("TopBar", canvas);
        bar.rect.anchorMin = {0, 1};
        bar.rect.anchorMax = {1, 1};
        bar.rect.pivot = {0.5f, 1};
        bar.rect.sizeDelta = {0, 210};
        bar.add<Image>();
        topBar = bar.id();
        GameObject& b = scene.create("Button", topBar);
        b.rect.anchorMin = b.rect.anchorMax = {0.5f, 1};
        b.rect.pivot = {0.5f, 1};
        b.rect.anchoredPosition = {-450, -20};
        b.rect.sizeDelta = {150, 170};
        b.add<Image>();
        button = b.id();
        GameObject& h = scene.create("Holder", canvas);
        h.rect.sizeDelta = {1000, 1650};
        holder = h.id();
        GameObject& p = scene.create("Parked", holder);
        p.rect.anchoredPosition = {0, -1060};
        p.rect.sizeDelta = {170, 170};
        p.add<Image>();
        parked = p.id();
        GameObject& side = scene.create("Side", canvas);
        side.rect.anchorMin = {0, 0};
        side.rect.anchorMax = {0, 1};
        side.rect.pivot = {0, 0.5f};
        side.rect.sizeDelta = {1080, 0};
        side.add<Image>();
        panel = side.id();
        GameObject& list = scene.create("List", panel);
        list.rect.sizeDelta = {1080, 1370};
        list.add<Image>();
        inPanel = list.id();
    }
    static void stretch(GameObject& o) {
        o.rect.anchorMin = {0, 0};
        o.rect.anchorMax = {1, 1};
        o.rect.sizeDelta = {0, 0};
    }
    GameObject& at(ObjectId id) { return *scene.get(id); }
    // The object's rectangle on the screen: left, top, right, bottom pixels.
    struct Box {
        float left, top, right, bottom;
    };
    Box onScreen(ObjectId id, Rect local) {
        const Affine m = at(id).worldMatrix();
        const Vec3 a = scene.camera().worldToScreen({m.apply({local.x, local.y + local.h}).x,
                                                     m.apply({local.x, local.y + local.h}).y, 0});
        const Vec3 b = scene.camera().worldToScreen({m.apply({local.x + local.w, local.y}).x,
                                                     m.apply({local.x + local.w, local.y}).y, 0});
        return {a.x, a.y, b.x, b.y};
    }
    Box onScreen(ObjectId id) { return onScreen(id, at(id).localRect()); }

    Log log;
    Scene scene{log, nullptr};
    ObjectId canvas, topBar, button, holder, parked, panel, inPanel;
};

TEST_F(ScreenEdges, OnTheReferenceScreenNothingMoves) {
    scene.camera().setScreenSize(1080, 1920);
    const Box bar = onScreen(topBar);
    EXPECT_FLOAT_EQ(bar.top, 0);
    EXPECT_FLOAT_EQ(bar.bottom, 210);
    EXPECT_FLOAT_EQ(onScreen(holder).top, 135);
    EXPECT_FALSE(isVisible(scene, at(parked)));  // under the foot of the screen, as it always was
}

struct Shape {
    const char* name;
    int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class ScreenShapes : public ScreenEdges, public ::testing::WithParamInterface<Shape> {};

// The bar and the canvas reach the screen's edges; the holder keeps its size
// in the middle; the piece parked outside the design area stays hidden; the
// side panel runs the screen's whole height from its left edge.
TEST_P(ScreenShapes, EdgesFollowTheScreenAndTheDesignStaysCentred) {
    const Shape& s = GetParam();
    scene.camera().setScreenSize(s.w, s.h);
    const float scale = scene.camera().scale();
    const Box whole = onScreen(canvas);
    EXPECT_NEAR(whole.left, 0, 0.01f);
    EXPECT_NEAR(whole.top, 0, 0.01f);
    EXPECT_NEAR(whole.right, s.w, 0.01f);
    EXPECT_NEAR(whole.bottom, s.h, 0.01f);
    const Box bar = onScreen(topBar);
    EXPECT_NEAR(bar.top, 0, 0.01f);
    EXPECT_NEAR(bar.left, 0, 0.01f);
    EXPECT_NEAR(bar.right, s.w, 0.01f);
    EXPECT_NEAR(bar.bottom, 210 * scale, 0.01f);
    EXPECT_NEAR(onScreen(button).top, 20 * scale, 0.01f);
    const Box h = onScreen(holder);
    EXPECT_NEAR(h.right - h.left, 1000 * scale, 0.01f);
    EXPECT_NEAR((h.left + h.right) / 2, s.w / 2.f, 0.01f);
    EXPECT_NEAR((h.top + h.bottom) / 2, s.h / 2.f, 0.01f);
    EXPECT_TRUE(inDesignArea(scene, at(parked)));
    EXPECT_FALSE(isVisible(scene, at(parked)));
    const Box side = onScreen(panel);
    EXPECT_NEAR(side.left, 0, 0.01f);
    EXPECT_NEAR(side.bottom - side.top, s.h, 0.01f);
    // The panel carries its list with it: not cut to the design area.
    EXPECT_FALSE(inDesignArea(scene, at(inPanel)));
    EXPECT_TRUE(isVisible(scene, at(inPanel)));
    EXPECT_FALSE(inDesignArea(scene, at(button)));
}
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{"Tall9x21", 900, 2100}, Shape{"Phone9x19_5", 1170, 2535},
                                           Shape{"Tablet3x4", 1536, 2048}, Shape{"Landscape16x9", 1920, 1080},
                                           Shape{"Landscape21x9", 2520, 1080}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ScreenEdges, ARootPlacedAboutTheCentreIsTheDesign) {
    GameObject& loose = scene.create("Loose");
    loose.rect.sizeDelta = {300, 300};
    EXPECT_TRUE(startsDesignArea(scene, loose));
    EXPECT_FALSE(startsDesignArea(scene, at(canvas)));
    EXPECT_TRUE(startsDesignArea(scene, at(holder)));
    EXPECT_FALSE(startsDesignArea(scene, at(topBar)));
    EXPECT_FALSE(startsDesignArea(scene, at(inPanel)));
}

// With a notch and a home bar the bar's buttons keep clear of them, while
// the bar's colour and the canvas run on under them; the holder is centred
// in the safe area.
TEST_F(ScreenEdges, InsetsKeepTheContentClearAndTheColoursReachTheEdges) {
    const SafeInsets safe{141, 0, 102, 0};
    scene.camera().setScreenSize(1170, 2532, safe);
    const float scale = scene.camera().scale();
    EXPECT_NEAR(onScreen(topBar).top, 141, 0.01f);
    EXPECT_NEAR(onScreen(button).top, 141 + 20 * scale, 0.01f);
    const Box h = onScreen(holder);
    EXPECT_NEAR((h.top + h.bottom) / 2, 141 + (2532 - 141 - 102) / 2.f, 0.01f);

    const Box bar = onScreen(topBar, reachingScreenEdges(scene, at(topBar), at(topBar).localRect()));
    EXPECT_NEAR(bar.top, 0, 0.01f);
    EXPECT_NEAR(bar.bottom, 141 + 210 * scale, 0.01f);  // its foot stays where it was
    const Box whole = onScreen(canvas, reachingScreenEdges(scene, at(canvas), at(canvas).localRect()));
    EXPECT_NEAR(whole.top, 0, 0.01f);
    EXPECT_NEAR(whole.bottom, 2532, 0.01f);
    // What does not touch the safe area's edge, and the design, are left as they are.
    const Box b = onScreen(button, reachingScreenEdges(scene, at(button), at(button).localRect()));
    EXPECT_NEAR(b.top, 141 + 20 * scale, 0.01f);
    const Rect p = at(parked).localRect(), kept = reachingScreenEdges(scene, at(parked), p);
    EXPECT_EQ(kept.y, p.y);
    EXPECT_EQ(kept.h, p.h);
    // A turned bar is left alone too.
    at(topBar).rect.rotation = 10;
    const Rect turned = reachingScreenEdges(scene, at(topBar), at(topBar).localRect());
    EXPECT_EQ(turned.h, at(topBar).localRect().h);
}

}  // namespace
}  // namespace qw
