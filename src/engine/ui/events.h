// The UI event system and what it stands on: drawing order, picking the
// element under a finger, and handing presses, focus, typing and submits to
// the widgets once a frame.
#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"

namespace qw {

// Drawing order: roots by canvas sorting order (stable), then depth first.
std::vector<ObjectId> rootsInDrawOrder(const Scene& scene);
void walkInDrawOrder(const Scene& scene, const std::function<bool(GameObject&)>& visit);

// The first 2D collider hit by a ray, taken in the x-y plane; with the ray
// pointing into the screen that is the topmost collider under its origin.
ObjectId raycast2D(const Scene& scene, Vec3 origin, Vec3 direction);
// The UI element under a screen point that would receive a press: the topmost
// raycast target, resolved up to its button or input field (or the target
// itself when neither is above it). none when nothing is hit.
ObjectId uiHit(const Scene& scene, Vec2 screen);
ObjectId pressHandlerFor(const Scene& scene, ObjectId hit);
// The button Escape or the Back key presses: the topmost cancel button (a
// panel's Close) that a finger could press now; none when no panel is open.
ObjectId topmostCancel(const Scene& scene);
// Whether a touch at a screen point reaches `layer` (an object and its tree)
// rather than something drawn over it: nothing that takes presses is there,
// or the topmost such element belongs to the layer or is drawn before it. A
// panel, its backdrop or a bar drawn above the layer keeps the touch.
bool reachesLayer(const Scene& scene, ObjectId layer, Vec2 screen);
// Screen point to a local point in an object's rectangle.
bool screenPointToLocalPointInRectangle(const Scene& scene, const GameObject& rect, Vec2 screen, Vec2& local);
// The four world-space corners of an object's rectangle.
void worldCorners(const GameObject& o, Vec2 out[4]);
// A visible element: active, inside where it may show (below), not at zero
// scale, not fully transparent.
bool isVisible(const Scene& scene, const GameObject& o);

// Where a drawing may show on a screen of any shape. What is laid out about
// the screen's centre (a root so placed, or a child of a canvas stretched over
// the whole screen, itself neither stretched nor set on an edge) is the 9:16
// design and is cut to the
// design area, as a letterboxed screen showed it, so what a puzzle keeps
// just outside stays hidden; what is laid out against the screen's edges
// (the background, bars, panels, veils) reaches them.
bool startsDesignArea(const Scene& scene, const GameObject& o);
// Whether `o` or one of its ancestors starts the design area.
bool inDesignArea(const Scene& scene, const GameObject& o);
// The local rectangle `local` of `o`, with each side that lies on an edge of
// the screen's safe area carried on to the screen's edge: a bar's colour runs
// under a notch or a home bar while what is on it stays clear of them.
// Unchanged inside the design area, for a turned object and without insets.
Rect reachingScreenEdges(const Scene& scene, const GameObject& o, Rect local);

// The UI event system: presses, focus, typing and submits for one frame.
void processUiEvents(Scene& scene);

}  // namespace qw
