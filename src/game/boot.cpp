/*
 * Hands each game component to the type list as a bare template argument, with no field table or
 * factory built here as the engine's own widgets have. The puzzle controllers follow through a
 * function of their own.
 */
#include "game/boot.h"

#include "audio/audio_source.h"
#include "audio/sound_manager.h"
#include "engine/template/fields.h"
#include "game/gallery_entry.h"
#include "game/gallery_menu.h"
#include "game/game_manager.h"
#include "game/code_entry.h"
#include "game/hint_economy.h"
#include "game/modal_panels.h"
#include "game/player_settings.h"
#include "game/save_notice.h"
#include "input/input_controller.h"
#include "puzzles/pieces/properties.h"
#include "puzzles/catalog.h"
#include "services/ads_manager.h"
#include "services/dialog_box.h"
#include "services/external_manager.h"
#include "share/share_updated.h"

namespace qw {

// A component that a template is to name needs a line here, or an entry in
// registerPuzzleControllers.
void registerGameComponents(ComponentTypes& types) {
    types.add<GameManager>();
    types.add<ModalPanels>();
    types.add<HintEconomy>();
    types.add<GalleryMenu>();
    types.add<GalleryEntry>();
    types.add<SoundManager>();
    types.add<PlayerSettings>();
    types.add<CodeEntry>();
    types.add<AudioSource>();
    types.add<Properties>();
    types.add<OffsetSetter>();
    types.add<InputController>();
    types.add<SaveNotice>();
    types.add<AdsManager>();
    types.add<DialogBox>();
    types.add<ExternalManager>();
    types.add<ShareUpdated>();
    registerPuzzleControllers(types);
}

}  // namespace qw
