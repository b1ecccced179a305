/*
 * The store is the one source of truth here: a button handler writes its preference, then apply()
 * reads it back and sets the scene's text scale and both captions. Start() takes the same path, so
 * a launch and a press end in the same state. Moving progress stands apart: it encodes the store's
 * contents once and offers that one code through the file, the clipboard and the panel.
 */
#include "game/player_settings.h"

#include <array>

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "game/transfer_code.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/prefs_keys.h"
#include "platform/reduce_motion.h"
#include "platform/system.h"

namespace qw {

namespace {

// The name is both the stored value and the word in the caption, so renaming a step makes values
// already stored read as normal.
struct TextSizeStep {
    const char* name;
    float scale;
};
// Largest is as far as the puzzles' answer boxes let their texts grow.
constexpr std::array<TextSizeStep, 3> kTextSizes{{{"normal", 1.f}, {"large", 1.2f}, {"largest", 1.4f}}};

}  // namespace

const FieldTable& PlayerSettings::Fields() {
    using P = PlayerSettings;
    static const FieldTable t({field("TextSizeCaption", &P::TextSizeCaption),
                               field("ReduceMotionCaption", &P::ReduceMotionCaption), field("ProgressPanel", &P::ProgressPanel),
                               field("ProgressCode", &P::ProgressCode), field("ProgressWhere", &P::ProgressWhere)});
    return t;
}

const MethodTable* PlayerSettings::methods() const {
    using P = PlayerSettings;
    static const MethodTable t({bind<&P::onTextSize>("OnTextSize"), bind<&P::onReduceMotion>("OnReduceMotion"),
                                bind<&P::onMoveProgress>("OnMoveProgress"),
                                bind<&P::onMoveProgressClose>("OnMoveProgressClose")});
    return &t;
}

std::string PlayerSettings::textSize(Scene& scene) {
    const std::string v = scene.platform().prefs->getString(keys::kTextSize, kTextSizes[0].name);
    // Only a name from the table gets through, so the caption never shows an unknown stored word.
    for (const TextSizeStep& s : kTextSizes)
        if (v == s.name) return v;
    return kTextSizes[0].name;
}

float PlayerSettings::textScale(const std::string& size) {
    for (const TextSizeStep& s : kTextSizes)
        if (size == s.name) return s.scale;
    // A name outside the table leaves texts at their plain size.
    return 1.f;
}

// A scene without a platform has no setting to read and counts as off.
bool PlayerSettings::reduceMotion(Scene& scene) { return scene.hasPlatform() && qw::reduceMotion(scene.platform()); }

void PlayerSettings::Start() { apply(); }

void PlayerSettings::onTextSize() {
    if (SoundManager::instance) SoundManager::instance->callBackForClick();
    const std::string now = textSize(scene());
    size_t next = 0;
    // From "large" (i = 1) next is 2, "largest"; from there (2 + 1) % 3 comes back to 0, "normal".
    for (size_t i = 0; i < kTextSizes.size(); ++i)
        if (now == kTextSizes[i].name) next = (i + 1) % kTextSizes.size();
    scene().platform().prefs->setString(keys::kTextSize, kTextSizes[next].name);
    apply();
}

void PlayerSettings::onReduceMotion() {
    if (SoundManager::instance) SoundManager::instance->callBackForClick();
    // The opposite of what is in force, not of what is stored: if the platform asks for less
    // motion and nothing was chosen, the first press stores "OFF".
    scene().platform().prefs->setString(keys::kReduceMotion, reduceMotion(scene()) ? "OFF" : "ON");
    apply();
}

void PlayerSettings::onMoveProgress() {
    if (SoundManager::instance) SoundManager::instance->callBackForClick();
    Platform& p = scene().platform();
    const std::string code = encodeTransferCode(p.prefs->contents());
    std::string saved, notSaved;
    // Without a system there is neither file nor clipboard, and the code is only shown in the
    // panel.
    if (p.system) {
        const std::string path = p.system->persistentDataPath() + kCodeFileName;
        // Whole or not at all: a full phone leaves no empty file behind, and
        // an older code there stays as it was.
        const FileWrite w = writeFile(path, code + "\n", FileKind::ProgressCode);
        // Logged even where the player is told nothing because the data folder is hidden from
        // them.
        if (!w) scene().log().error("move progress: cannot write " + path + ": " + w.reason());
        // A file the player cannot open is not worth telling of.
        if (p.system->dataFolderIsVisible()) {
            // At most one of saved and notSaved is filled, and neither when the folder is not
            // visible.
            if (w) saved = kCodeFileName;
            else
                notSaved = std::string("Not saved as ") + kCodeFileName + ": " +
                           (w.error == FileError::NoRoom     ? "your phone is full."
                            : w.error == FileError::ReadOnly ? "the game may not write it."
                                                             : "it could not be written.");
        }
    }
    const bool copied = p.system && p.system->setClipboardText(code);
    // Built from whatever worked. Copied but with a full phone, it reads "Copied. Not saved as
    // progress-code.txt: your phone is full.", then the line about the other phone. If nothing
    // worked and there is nothing to tell, that last line stands alone, without a leading break.
    std::string where;
    if (copied && !saved.empty()) where = "Copied, and saved as " + saved + ".";
    else if (copied) where = "Copied.";
    else if (!saved.empty()) where = "Saved as " + saved + ".";
    if (!notSaved.empty()) where += (where.empty() ? "" : " ") + notSaved;
    where += (where.empty() ? "" : "\n") + std::string("On the other phone: Menu → Enter a code.");
    // The log gets the length of the code, not the code itself.
    scene().log().info("move progress: code of " + std::to_string(code.size()) + " characters" +
                       (copied ? ", copied" : ""));
    // Only the label gets the code broken into lines of groups; the clipboard and the file get it
    // as encoded.
    if (auto* l = scene().getComponent<Label>(ProgressCode)) l->text = codeInLines(code, kGroupsPerLine);
    if (auto* l = scene().getComponent<Label>(ProgressWhere)) l->text = where;
    // Shown last, once both labels hold their new text.
    if (GameObject* panel = scene().get(ProgressPanel)) panel->setActive(true);
}

void PlayerSettings::onMoveProgressClose() {
    if (SoundManager::instance) SoundManager::instance->callBackForClick();
    if (GameObject* panel = scene().get(ProgressPanel)) panel->setActive(false);
}

// Takes no arguments, so a handler has to write its preference before calling. With "large"
// stored, the scale becomes 1.2 and the caption "Text size: large". A caption that is not in the
// scene is passed over.
void PlayerSettings::apply() {
    const std::string size = textSize(scene());
    scene().textScale = textScale(size);
    if (auto* caption = scene().getComponent<Label>(TextSizeCaption)) caption->text = "Text size: " + size;
    if (auto* caption = scene().getComponent<Label>(ReduceMotionCaption))
        caption->text = std::string("Reduce motion: ") + (reduceMotion(scene()) ? "on" : "off");
}

}  // namespace qw
