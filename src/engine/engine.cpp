/*
 * Wires the template loader and the UI event handling into one scene, then drives that scene frame
 * by frame. Input gathered between frames collects in next_ and is handed to the scene's input
 * just before the scene runs its frame.
 */
#include "engine/engine.h"

#include "engine/ui/events.h"
#include "engine/ui/register.h"
#include "engine/ui/widgets.h"

namespace qw {

Engine::Engine(Log& log, Platform& platform, std::string assetsDir)
    : log_(log), platform_(platform), loader_(std::move(assetsDir), types_),
      scene_(std::make_unique<Scene>(log, &platform)) {
    registerEngineComponents(types_);
    scene_->setTemplates(&loader_);
    scene_->uiEvents = processUiEvents;
}

// Ends the scene while the loader and the other members still exist.
Engine::~Engine() { scene_.reset(); }

LoadResult Engine::loadScene(const std::string& resourcePath) {
    LoadResult r = loader_.instantiate(*scene_, resourcePath);
    // A scene is loaded once: its document (by far the largest) need not
    // stay in memory beside what was made of it.
    loader_.forget(resourcePath);
    if (r) scene_->runStarts();
    return r;
}

void Engine::frame(float dt, const std::function<void()>& render) {
    Input& in = scene_->input();
    touches_.buildFrame(in);
    in.acceleration = next_.acceleration;
    in.typedText = std::move(next_.typedText);
    in.composing = std::move(next_.composing);
    in.backspace = next_.backspace;
    in.enter = next_.enter;
    in.wheel = next_.wheel;
    in.wheelAt = next_.wheelAt;
    in.back = next_.back;
    // These count for one frame only, so they are emptied once handed over; a moved-from string
    // has no guaranteed content. Acceleration and wheelAt keep their last value.
    next_.typedText.clear();
    next_.composing.reset();
    next_.backspace = next_.enter = false;
    next_.wheel = 0;
    next_.back = false;
    scene_->frame(dt, render);
}

}  // namespace qw
