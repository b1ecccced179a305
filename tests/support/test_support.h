// Shared fixtures: a headless game booted on the main scene, with helpers to
// find things on screen and press them as a player would.
#pragma once

#include <string>
#include <vector>

#include "backends/headless/headless_runtime.h"
#include "engine/ui/widgets.h"

namespace qw::test {

// The centre of an object on the 1080 x 1920 headless screen.
Vec2 screenCentre(HeadlessRuntime& rt, ObjectId id);
// The topmost visible, interactable element with this accessible name, or none.
ObjectId findByName(HeadlessRuntime& rt, const std::string& name);
// Taps the element's centre; false when there is none.
bool press(HeadlessRuntime& rt, const std::string& name);
// Loads puzzle n as Reload would and plays on until it has flipped in and
// rests; the loaded puzzle's root.
ObjectId settleOnPuzzle(HeadlessRuntime& rt, int n);
// The labels that carry puzzle n's question: "Question", and in the puzzles
// whose question goes on in labels of their own (the words a player taps
// among them) those too.
std::vector<std::string> questionLabels(int n);

// The upright box that holds rectangle `r` once `m` has moved, turned and
// scaled it.
Rect boundingBox(const Affine& m, const Rect& r);

// A build-folder path for test output (screenshots).
std::string outputPath(const std::string& file);

// SDL video on the offscreen driver for renderer tests, with no GL behind the
// software renderer: the driver's EGL context is never torn down, and the leak
// checker would stop the run. "" when it started, else SDL's error.
std::string startOffscreenVideo();
void stopOffscreenVideo();

}  // namespace qw::test
