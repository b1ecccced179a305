// What a player sees on the headless screen: an element's rectangle in screen
// pixels, the texts on show and the pressable elements by accessible name.
// Scripted play and the tests look at the game through these.
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/widgets.h"

namespace qw {

struct ScreenRect {
    float x0, y0, x1, y1;  // top left and bottom right, screen pixels
    Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

// The screen-aligned box around an object's rectangle.
ScreenRect screenRect(const Scene& scene, const GameObject& o);

// A Button or an InputField: something a press goes to.
bool isPressTarget(const GameObject& o);
// A press target that takes presses right now.
bool isInteractable(const GameObject& o);

// What a text field shows: its text, or the placeholder while it is empty.
std::string shownText(const InputField& field);

struct ShownText {
    std::string text;
    ObjectId object;
};
// Every non-empty label and text field a player can see, in drawing order.
std::vector<ShownText> visibleTexts(const Scene& scene);

// Visible press targets in drawing order, interactable or not (the last is on top).
std::vector<ObjectId> visiblePressTargets(const Scene& scene);
// The topmost visible, interactable press target with this accessible name, or none.
ObjectId findPressable(const Scene& scene, const std::string& name);

}  // namespace qw
