#include "game/boot.h"

#include "audio/audio_source.h"
#include "audio/sound_manager.h"
#include "engine/template/fields.h"
#include "game/game_manager.h"
#include "input/input_controller.h"
#include "input/properties.h"
#include "puzzles/catalog.h"

namespace qw {

void registerGameComponents(ComponentTypes& types) {
    types.add<GameManager>();
    types.add<SoundManager>();
    types.add<AudioSource>();
    types.add<Properties>();
    types.add<OffsetSetter>();
    types.add<InputController>();
    registerPuzzleControllers(types);
}

}  // namespace qw
