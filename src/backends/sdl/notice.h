// Notices over everything, hidden until shown: the stand-ins an SDL runtime
// shows for what a phone has and it lacks (the sensor's upside-down turn, a
// share sheet). They keep clear of the ad banner's strip.
#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/scene.h"

namespace qw {

// Puts a notice away a while after it shows; a delayed call, so the sleeping
// loop wakes for it.
class NoticeTimer : public Component {
public:
    static constexpr const char* kTypeName = "NoticeTimer";
    std::string_view typeName() const override { return kTypeName; }
    void Hide() { gameObject().setActive(false); }
};

// A notice named `name` with its box at `y` (reference pixels from the centre).
ObjectId makeNotice(Scene& scene, const char* name, float y, float height, float fontSize, const std::string& text);

// The notice that says where a share went (a desktop has no share sheet):
// its words, then the file's name on a line of its own. Its lines never wrap,
// so the name is never broken; a line too wide for the box is drawn smaller.
ObjectId makeShareNotice(Scene& scene);
// What it says for a share delivered to `where` (a path in the outbox).
std::string shareNoticeText(const std::string& where);
// What the same notice says of a share that did not reach the outbox: a full
// disk as such, anything else by `why`.
std::string notSharedNoticeText(const std::string& why, bool noRoom);

// The banner that says the phone is upside down while a key holds it so:
// below the top bar and above the completion panel's body, where it covers
// neither the puzzle's answer nor the panel's Next and Replay.
inline ObjectId makeUpsideDownNotice(Scene& scene) {
    return makeNotice(scene, "DesktopOverlay", 400, 120, 42, "Phone upside down — press U to turn it back");
}

}  // namespace qw
