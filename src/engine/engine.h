// The engine as a runtime sees it: one scene, its template loader and types,
// the touch tracker, and the frame step. The desktop and headless runtimes
// both drive a frame through here, so the frame order is the same in both.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/template/fields.h"
#include "engine/template/loader.h"

namespace qw {

struct Platform;

class Engine {
public:
    Engine(Log& log, Platform& platform, std::string assetsDir);
    ~Engine();

    Log& log() { return log_; }
    Platform& platform() { return platform_; }
    ComponentTypes& types() { return types_; }
    TemplateLoader& loader() { return loader_; }
    Scene& scene() { return *scene_; }
    TouchTracker& touches() { return touches_; }
    Input& nextInput() { return next_; }  // accelerometer, typed text for the next frame

    // Loads the single scene and runs the starts that come before the first frame.
    LoadResult loadScene(const std::string& resourcePath);
    // One frame of dt seconds; `render` runs at the render step.
    void frame(float dt, const std::function<void()>& render = {});

private:
    Log& log_;
    Platform& platform_;
    ComponentTypes types_;
    TemplateLoader loader_;
    std::unique_ptr<Scene> scene_;
    TouchTracker touches_;
    Input next_;
};

}  // namespace qw
