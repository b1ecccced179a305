/*
 * Sounds are skipped when there is no SoundManager, and both tweens are only described here and
 * handed to the scene to run.
 */
#include "game/panel_motion.h"

#include "audio/sound_manager.h"
#include "engine/scene.h"
#include "game/player_settings.h"

namespace qw {

void click() {
    if (SoundManager::instance) SoundManager::instance->callBackForClick();
}

void slide() {
    if (SoundManager::instance) SoundManager::instance->callBackForSlide();
}

void valueTween(Scene& scene, ValueCall update, float from, float to, float delay) {
    // The end value travels in x, and the tween is tied to the object that owns the callback.
    TweenDef t = tweenTo(TweenKind::Value, update.target.object, {to, 0, 0}, 0.3f, delay);
    t.from = from;
    t.onUpdate = update;
    scene.tween(t);
}

void scaleTween(Scene& scene, ObjectId target, Vec3 to, float seconds, float delay, Curve curve) {
    const TweenDef t = tweenTo(TweenKind::Scale, target, to, seconds, delay, curve);
    // Read at each call, so a changed setting counts from the next tween.
    scene.tween(PlayerSettings::reduceMotion(scene) ? atOnce(t) : t);
}

}  // namespace qw
