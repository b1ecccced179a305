// What the share button needs of whatever shares the game: one call that
// shares a picture with the game's name and store link. The component that
// does it stands on the share button's object; the share button finds it
// there and knows nothing else of it.
#pragma once

#include "platform/imaging.h"

namespace qw {

class GameSharer {
public:
    virtual ~GameSharer() = default;
    // `texture` null: a capture of the screen at the end of this frame.
    virtual void shareScreenshotWithText(const RgbaImage* texture) = 0;
};

}  // namespace qw
