// What every panel of the game shares: the click and slide sounds, the 0.3 s
// value tween that drives a backdrop fade or a slide through a typed update,
// and a scale tween that jumps to its end when reduce motion is on.
#pragma once

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/tween/tween.h"

namespace qw {

class Scene;

void click();
void slide();

// A 0.3 s value tween from `from` to `to` after `delay` seconds, calling
// `update` every frame with the value.
void valueTween(Scene& scene, ValueCall update, float from, float to, float delay);

// A scale tween of `target` to `to` over `seconds` after `delay`; with reduce
// motion it takes no time (the size is there at once when its time comes).
void scaleTween(Scene& scene, ObjectId target, Vec3 to, float seconds, float delay, Curve curve);

}  // namespace qw
