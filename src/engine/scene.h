// [SECTION] The scene tree: objects (game_object.h) with rect transforms and
// components, kept in a slot map so that every reference is a weak handle,
// plus the frame loop services that belong to a scene: time, tweens, delayed
// calls, sequences, the UI event system's selection and the input of the
// current frame.
//
// Pitfalls: destroying an object "at once" invalidates its handles at once but
// frees its memory only at a safe point, so a component may destroy its own
// object (or the one whose handler is running) without pulling the stack away.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/tween/tween.h"

namespace qw {

struct Platform;
class TemplateLoader;

class Scene {
public:
    Scene(Log& log, Platform* platform);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Log& log() { return log_; }
    Platform& platform() { return *platform_; }
    bool hasPlatform() const { return platform_ != nullptr; }

    // -- objects --------------------------------------------------------------
    GameObject& create(std::string name, ObjectId parent = {});
    GameObject* get(ObjectId id) const;
    template <class T>
    T* get(ComponentId id) const {
        GameObject* o = get(id.object);
        if (!o || id.slot >= o->components_.size()) return nullptr;
        return dynamic_cast<T*>(o->components_[id.slot].get());
    }
    template <class T>
    T* getComponent(ObjectId id) const {
        GameObject* o = get(id);
        return o ? o->get<T>() : nullptr;
    }
    const std::vector<ObjectId>& roots() const { return roots_; }
    // Refused, with one error line, when `parent` is `child` or below it.
    void setParent(ObjectId child, ObjectId parent, int index = -1);
    void setSiblingIndex(ObjectId child, int index);
    // Finds by path of names from a root ("Canvas/Panel/Body") or under `from`.
    GameObject* find(std::string_view path, ObjectId from = {}) const;

    // Destroy now (handles read as none at once), at the end of the frame, or
    // after a delay in seconds.
    void destroyImmediate(ObjectId id);
    void destroy(ObjectId id, float delaySeconds = 0);

    // Depth-first walk in drawing order; `visit` returns false to skip children.
    void walk(const std::function<bool(GameObject&)>& visit, bool includeInactive = false) const;
    void walkFrom(ObjectId from, const std::function<bool(GameObject&)>& visit, bool includeInactive = false) const;
    size_t objectCount() const { return liveCount_; }

    // -- calls by name ------------------------------------------------------
    // The first component of the object that answers `method` is called; none
    // writes one debug line and does nothing.
    bool sendMessage(ObjectId target, std::string_view method, const Arg& arg = {});
    bool sendMessage(ComponentId target, std::string_view method, const Arg& arg = {});
    // Runs `call` after `delay` seconds (Invoke); calls due in the same frame
    // run in the order they were asked for.
    void invoke(Call call, float delay);

    // -- sequences ------------------------------------------------------------
    SequenceHandle startSequence(ComponentId owner, Sequence seq);
    bool isRunning(SequenceHandle h) const;
    void stopSequence(SequenceHandle h);

    // -- tweens ---------------------------------------------------------------
    TweenManager& tweens() { return tweens_; }
    TweenId tween(TweenDef def) { return tweens_.add(std::move(def)); }

    // -- time -------------------------------------------------------------------
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    uint64_t frameCount() const { return frame_; }
    int targetFrameRate = 60;

    // -- when the next frame matters ---------------------------------------
    // A runtime that sleeps while nothing can change asks these two after a
    // frame. busy(): the next frame can differ whatever happens outside
    // (components not yet started, a sequence waiting for the next frame or
    // the end of one, a running tween, a component animating on its own).
    bool busy() const;
    // Scene time at which something scheduled falls due (a delayed call, a
    // sequence waiting seconds, a deferred destruction, a tween's delay
    // running out); infinity when nothing is.
    double nextDue() const;
    // Moves the clock over a span in which no frame ran because nothing could
    // change (seconds, >= 0). The next frame's deltaTime stays a frame's.
    void skipIdle(double seconds);

    // -- UI and input of the current frame ------------------------------------
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    ObjectId selectedObject;        // the UI element just pressed
    ObjectId focusedField;          // the text field with keyboard focus
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }
    // The player's text size: labels are drawn this many times larger where
    // their boxes have room, and never smaller than they were made.
    float textScale = 1;

    // -- frame --------------------------------------------------------------
    // One frame of dt seconds, in the order of docs/architecture.md. `render`
    // runs between the tweens and the end-of-frame sequences.
    void frame(float dt, const std::function<void()>& render = {});
    // Runs the starts of components not yet started (loops until none are left,
    // so that a template instantiated inside a start also starts).
    void runStarts();
    // Phases, public for tests that need to stop in between.
    void runUpdates();
    void runSequences(WaitKind phase);
    void runDelayed();
    void freeDestroyed();

    // The template loader, for components that instantiate templates.
    TemplateLoader* templates() const { return templates_; }
    void setTemplates(TemplateLoader* t) { templates_ = t; }

    // Hook for the UI event system, set by the engine's widget layer.
    std::function<void(Scene&)> uiEvents;

private:
    friend class GameObject;
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct Delayed {
        Call call;
        double due;
        uint64_t order;
    };
    struct PendingDestroy {
        ObjectId id;
        double due;
    };
    struct Running {
        uint64_t id;
        ComponentId owner;
        Sequence seq;
        WaitRequest wait;
        double due = 0;
        uint64_t frameStarted = 0;
        bool running = false;  // being resumed right now
    };

    void destroyRecursive(ObjectId id);
    void detach(GameObject& o);
    void resume(Running& r);
    void walkImpl(ObjectId id, const std::function<bool(GameObject&)>& visit, bool includeInactive) const;

    Log& log_;
    Platform* platform_;
    TemplateLoader* templates_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<ObjectId> roots_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<ComponentId> unstarted_;
    std::vector<Delayed> delayed_;
    std::vector<std::unique_ptr<Running>> sequences_;
    uint64_t nextSequence_ = 1;
    uint64_t delayOrder_ = 0;
    size_t liveCount_ = 0;
    TweenManager tweens_;
    double time_ = 0;
    float deltaTime_ = 0;
    uint64_t frame_ = 0;
    Input input_;
    Camera camera_;
};

}  // namespace qw
