// [SECTION] geometry and picking   [SECTION] event system
#include "engine/ui/events.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"

namespace qw {

// ---------------------------------------------------------------------------
// [SECTION] geometry and picking
// ---------------------------------------------------------------------------

std::vector<ObjectId> rootsInDrawOrder(const Scene& scene) {
    std::vector<ObjectId> roots = scene.roots();
    auto order = [&](ObjectId id) {
        const Canvas* c = scene.getComponent<Canvas>(id);
        return c ? c->sortingOrder : 0;
    };
    std::stable_sort(roots.begin(), roots.end(), [&](ObjectId a, ObjectId b) { return order(a) < order(b); });
    return roots;
}

void walkInDrawOrder(const Scene& scene, const std::function<bool(GameObject&)>& visit) {
    for (ObjectId r : rootsInDrawOrder(scene)) scene.walkFrom(r, visit);
}

void worldCorners(const GameObject& o, Vec2 out[4]) {
    const Rect r = o.localRect();
    const Affine m = o.worldMatrix();
    out[0] = m.apply({r.x, r.y});
    out[1] = m.apply({r.x + r.w, r.y});
    out[2] = m.apply({r.x + r.w, r.y + r.h});
    out[3] = m.apply({r.x, r.y + r.h});
}

static bool containsWorld(const GameObject& o, Vec2 world) {
    const Affine m = o.worldMatrix();
    if (std::fabs(m.det()) < 1e-9f) return false;
    return o.localRect().contains(m.inverse().apply(world));
}

ObjectId raycast2D(const Scene& scene, Vec3 origin, Vec3 /*direction*/) {
    // The ray runs along z; its trace in the x-y plane is its origin, so the
    // first collider hit is the topmost one drawn under that point.
    ObjectId hit;
    walkInDrawOrder(scene, [&](GameObject& o) {
        for (auto& c : o.components())
            if (auto* box = dynamic_cast<BoxCollider2D*>(c.get()); box && box->enabled && box->contains(origin.xy()))
                hit = o.id();
        return true;
    });
    return hit;
}

static bool isRaycastTarget(const GameObject& o) {
    if (auto* i = o.get<Image>(); i && i->enabled && i->raycastTarget) return true;
    if (auto* l = o.get<Label>(); l && l->enabled && l->raycastTarget) return true;
    if (o.get<InputField>()) return true;
    return false;
}

ObjectId uiHit(const Scene& scene, Vec2 screen) {
    const Vec2 world = scene.camera().screenToWorld({screen.x, screen.y, 0}).xy();
    ObjectId top;
    walkInDrawOrder(scene, [&](GameObject& o) {
        // What a scroll view clips away is neither drawn nor pressed.
        if (o.get<ScrollRect>() && !containsWorld(o, world)) return false;
        if (!o.takesTouches) return false;
        if (isRaycastTarget(o) && containsWorld(o, world)) top = o.id();
        return true;
    });
    return top;
}

ObjectId pressHandlerFor(const Scene& scene, ObjectId hit) {
    for (GameObject* o = scene.get(hit); o; o = scene.get(o->parent()))
        if (o->get<Button>() || o->get<InputField>()) return o->id();
    return hit;
}

bool reachesLayer(const Scene& scene, ObjectId layer, Vec2 screen) {
    const ObjectId hit = uiHit(scene, screen);
    if (hit.isNone()) return true;
    for (const GameObject* o = scene.get(hit); o; o = scene.get(o->parent()))
        if (o->id() == layer) return true;
    // Neither inside the other: whichever the walk meets first is drawn below.
    bool layerFirst = false, found = false;
    walkInDrawOrder(scene, [&](GameObject& o) {
        if (found) return false;
        if (o.id() == layer || o.id() == hit) {
            layerFirst = o.id() == layer;
            found = true;
        }
        return !found;
    });
    return !layerFirst;
}

bool screenPointToLocalPointInRectangle(const Scene& scene, const GameObject& rect, Vec2 screen, Vec2& local) {
    const Affine m = rect.worldMatrix();
    if (std::fabs(m.det()) < 1e-9f) return false;
    local = m.inverse().apply(scene.camera().screenToWorld({screen.x, screen.y, 0}).xy());
    return true;
}

bool isVisible(const Scene& scene, const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const GameObject* g = &o; g; g = scene.get(g->parent())) {
        const Vec3 s = g->localScale();
        if (std::fabs(s.x) < 1e-4f || std::fabs(s.y) < 1e-4f) return false;
    }
    Vec2 c[4];
    worldCorners(o, c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    const Camera& cam = scene.camera();
    const bool design = inDesignArea(scene, o);
    const Vec2 lo = design ? Vec2{-Camera::kReferenceWidth / 2, -Camera::kReferenceHeight / 2} : cam.screenMin();
    const Vec2 hi = design ? Vec2{Camera::kReferenceWidth / 2, Camera::kReferenceHeight / 2} : cam.screenMax();
    if (maxX <= lo.x || minX >= hi.x || maxY <= lo.y || minY >= hi.y) return false;
    // Any graphic of the object that shows makes it visible.
    const auto* l = o.get<Label>();
    const auto* i = o.get<Image>();
    if (!l && !i) return true;
    return (l && l->enabled && l->color.a > 0.001f) || (i && i->enabled && i->color.a > 0.001f);
}

namespace {

// Stretched over its parent or set on one of its edges.
bool onParentEdges(const RectTransform& r) {
    if (r.anchorMin.x != r.anchorMax.x || r.anchorMin.y != r.anchorMax.y) return true;
    return r.anchorMin.x == 0 || r.anchorMin.x == 1 || r.anchorMin.y == 0 || r.anchorMin.y == 1;
}

// Laid over the whole of the screen, as a root's stretched canvas is.
bool spansScreen(const Scene& scene, const GameObject& o) {
    for (const GameObject* g = &o; g; g = scene.get(g->parent())) {
        const RectTransform& r = g->rect;
        if (r.anchorMin != Vec2{0, 0} || r.anchorMax != Vec2{1, 1} || r.sizeDelta != Vec2{0, 0} ||
            r.anchoredPosition != Vec2{0, 0})
            return false;
    }
    return true;
}

}  // namespace

bool startsDesignArea(const Scene& scene, const GameObject& o) {
    if (onParentEdges(o.rect)) return false;
    const GameObject* parent = scene.get(o.parent());
    return !parent || spansScreen(scene, *parent);
}

bool inDesignArea(const Scene& scene, const GameObject& o) {
    for (const GameObject* g = &o; g; g = scene.get(g->parent()))
        if (startsDesignArea(scene, *g)) return true;
    return false;
}

Rect reachingScreenEdges(const Scene& scene, const GameObject& o, Rect local) {
    const Camera& cam = scene.camera();
    if (cam.safeInsets() == SafeInsets{} || inDesignArea(scene, o)) return local;
    const Affine m = o.worldMatrix();
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f || m.a <= 1e-6f || m.d <= 1e-6f) return local;
    // Half a screen pixel counts as on the edge.
    const float near = 0.5f / cam.scale();
    const Vec2 half = cam.canvasSize() * 0.5f, lo = cam.screenMin(), hi = cam.screenMax();
    float x0 = m.tx + m.a * local.x, x1 = x0 + m.a * local.w;
    float y0 = m.ty + m.d * local.y, y1 = y0 + m.d * local.h;
    if (cam.safeInsets().left > 0 && std::fabs(x0 + half.x) < near) x0 = lo.x;
    if (cam.safeInsets().right > 0 && std::fabs(x1 - half.x) < near) x1 = hi.x;
    if (cam.safeInsets().bottom > 0 && std::fabs(y0 + half.y) < near) y0 = lo.y;
    if (cam.safeInsets().top > 0 && std::fabs(y1 - half.y) < near) y1 = hi.y;
    return {(x0 - m.tx) / m.a, (y0 - m.ty) / m.d, (x1 - x0) / m.a, (y1 - y0) / m.d};
}

// ---------------------------------------------------------------------------
// [SECTION] event system
// Pitfalls: a press goes to the handler under the finger when it went down and
// fires only if the finger is released over the same handler; a non-interactable
// button still swallows the press, so nothing below it reacts.
// ---------------------------------------------------------------------------

ObjectId topmostCancel(const Scene& scene) {
    // The last one drawn that a finger could press at its centre: a panel's
    // Close under a dialog's veil, or one slid off the screen, is not it.
    ObjectId top;
    walkInDrawOrder(scene, [&](GameObject& o) {
        const auto* b = o.get<Button>();
        if (!b || !b->cancel || !b->interactable || !b->enabled || !isVisible(scene, o)) return true;
        const Vec3 centre = o.worldPosition();
        const Vec2 screen = scene.camera().worldToScreen(centre).xy();
        if (pressHandlerFor(scene, uiHit(scene, screen)) == o.id()) top = o.id();
        return true;
    });
    return top;
}

void processUiEvents(Scene& scene) {
    Input& in = scene.input();
    // With no panel open there is nothing to close, and the key does nothing:
    // it never quits the game by accident.
    if (in.back)
        if (auto* b = scene.getComponent<Button>(topmostCancel(scene))) b->press();
    for (const Touch& t : in.touches) {
        if (t.phase == TouchPhase::Began) {
            const ObjectId handler = pressHandlerFor(scene, uiHit(scene, t.position));
            in.pressed[t.fingerId] = handler;
            if (auto* b = scene.getComponent<Button>(handler); b && b->interactable) b->pressed = true;
            if (auto* f = scene.getComponent<InputField>(handler); f && f->interactable)
                f->focus();
            else if (!scene.getComponent<InputField>(handler))
                scene.focusedField = {};
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            const auto it = in.pressed.find(t.fingerId);
            if (it == in.pressed.end()) continue;
            const ObjectId handler = it->second;
            in.pressed.erase(it);
            auto* b = scene.getComponent<Button>(handler);
            if (!b) continue;
            b->pressed = false;
            if (t.phase == TouchPhase::Ended && b->enabled && b->gameObject().activeInHierarchy() &&
                pressHandlerFor(scene, uiHit(scene, t.position)) == handler) {
                if (b->interactable)
                    b->press();
                else if (!b->onRefused.empty())
                    b->refuse();
            }
        }
    }
    if (auto* f = scene.getComponent<InputField>(scene.focusedField); f && f->gameObject().activeInHierarchy()) {
        if (!in.typedText.empty()) f->typeText(in.typedText);
        if (in.composing) f->composing = *in.composing;
        if (in.backspace) f->backspace();
        if (in.enter) f->submit();
    }
}

}  // namespace qw
