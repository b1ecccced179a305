// [SECTION] objects   [SECTION] destruction   [SECTION] calls by name and delayed calls
// [SECTION] sequences [SECTION] frame
#include "engine/scene.h"

#include <algorithm>
#include <cmath>

namespace qw {

namespace {
// Added to the current time in every due test here, so a call due at 1.0 still runs on the 120th
// frame of 1/120 when the sum stops just short of 1.
constexpr double kTimeEpsilon = 1e-6;  // frame sums of 1/120 drift below this
}

// ---------------------------------------------------------------------------
// [SECTION] objects
// ---------------------------------------------------------------------------

GameObject& Component::gameObject() const { return *scene_->get(object_); }

Component* componentOnObject(Scene& scene, ObjectId id, std::string_view typeName) {
    GameObject* o = scene.get(id);
    return o ? o->getByType(typeName) : nullptr;
}

Component* componentAt(Scene& scene, ComponentId id) { return scene.get<Component>(id); }
GameObject* objectAt(Scene& scene, ObjectId id) { return scene.get(id); }
double sceneTime(const Scene& scene) { return scene.time(); }

// A null result means either an index past the end or a child id that no longer resolves.
GameObject* GameObject::child(size_t i) const {
    return i < children_.size() ? scene_->get(children_[i]) : nullptr;
}

// Climbs by id until a parent no longer resolves, which is how a root ends the loop. One inactive
// ancestor is enough for false; `destroyed_` is read on this object alone, for callers still
// holding one that waits in `graveyard_`.
bool GameObject::activeInHierarchy() const {
    const GameObject* o = this;
    while (o) {
        if (!o->active_) return false;
        o = scene_->get(o->parent_);
    }
    return !destroyed_;
}

// Only this object's own flag changes. Starts are queued rather than called here, and `runStarts`
// checks the whole chain again: a child switched on under an inactive parent drops out of the
// queue and is queued anew when the parent is switched on. Duplicate entries do no harm, since
// `started_` is tested before each start.
void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (active) {
        // Components that were waiting on an inactive branch start now.
        scene_->walkFrom(id_, [&](GameObject& o) {
            for (auto& c : o.components_)
                if (!c->started_) scene_->unstarted_.push_back(c->id());
            return true;
        });
    }
}

Component* GameObject::getByType(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    c->scene_ = scene_;
    c->object_ = id_;
    // The index the component is about to take in `components_`, so it has to be read before the
    // push.
    c->slot_ = static_cast<uint32_t>(components_.size());
    components_.push_back(std::move(c));
    Component& ref = *components_.back();
    scene_->unstarted_.push_back(ref.id());
    return ref;
}

std::string GameObject::path() const {
    std::string p = name;
    for (GameObject* o = scene_->get(parent_); o; o = scene_->get(o->parent_)) p = o->name + "/" + p;
    return p;
}

// A root object is anchored in the screen's safe area (the camera's canvas),
// centred on the world's origin.
Vec2 GameObject::size() const {
    const GameObject* parent = scene_->get(parent_);
    const Vec2 parentSize = parent ? parent->size() : scene_->camera().canvasSize();
    // The anchors give a share of the parent and `sizeDelta` is added to it: in a parent 400 wide,
    // anchors 0 to 1 with a delta of -20 give 380, while equal anchors with a delta of 100 give
    // 100 whatever the parent's size.
    return (rect.anchorMax - rect.anchorMin) * parentSize + rect.sizeDelta;
}

Rect GameObject::localRect() const {
    // The pivot is the local origin, which is why rotation and scale turn about it. A 100 by 40
    // object with its pivot at 0.5, 0.5 spans from -50, -20.
    const Vec2 s = size();
    return {-rect.pivot.x * s.x, -rect.pivot.y * s.y, s.x, s.y};
}

Vec2 GameObject::localPosition() const {
    const GameObject* parent = scene_->get(parent_);
    const Vec2 canvas = scene_->camera().canvasSize();
    const Rect pr = parent ? parent->localRect() : Rect{-canvas.x / 2, -canvas.y / 2, canvas.x, canvas.y};
    const Vec2 ps{pr.w, pr.h};
    // The pivot's share of the way between the two anchors, as a fraction of the parent. With
    // anchors 0 to 1, pivot 0.25 and a parent 200 wide pivoted at its middle, x is -100 + 0.25 *
    // 200 = -50 before `anchoredPosition`.
    const Vec2 anchorRef{rect.anchorMin.x + (rect.anchorMax.x - rect.anchorMin.x) * rect.pivot.x,
                         rect.anchorMin.y + (rect.anchorMax.y - rect.anchorMin.y) * rect.pivot.y};
    return Vec2{pr.x, pr.y} + anchorRef * ps + rect.anchoredPosition;
}

Affine GameObject::localMatrix() const {
    return Affine::trs(localPosition(), rect.rotation, {rect.localScale.x, rect.localScale.y});
}

// Nothing is cached: each call climbs to the root, so a changed `rect` anywhere above shows at
// once, at a cost that grows with depth.
Affine GameObject::worldMatrix() const {
    const GameObject* parent = scene_->get(parent_);
    return parent ? parent->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 GameObject::worldPosition() const {
    const GameObject* parent = scene_->get(parent_);
    const Vec2 lp = localPosition();
    if (!parent) return {lp.x, lp.y, rect.z};
    // Only the parent's matrix applies, as an object's own rotation and scale leave its pivot
    // where it is. Depth is a plain sum of `rect.z` up the chain, untouched by rotation or scale.
    const Vec2 w = parent->worldMatrix().apply(lp);
    return {w.x, w.y, parent->worldPosition().z + rect.z};
}

void GameObject::setWorldPosition(Vec3 p) {
    const GameObject* parent = scene_->get(parent_);
    Vec2 local{p.x, p.y};
    float parentZ = 0;
    if (parent) {
        local = parent->worldMatrix().inverse().apply(local);
        parentZ = parent->worldPosition().z;
    }
    // Shifts by the difference, so the part of the position that comes from the anchors is kept: a
    // target of 30 with the object now at 10 and `anchoredPosition` 5 gives 25.
    rect.anchoredPosition = rect.anchoredPosition + (local - localPosition());
    rect.z = p.z - parentZ;
}

Scene::Scene(Log& log, Platform* platform) : log_(log), platform_(platform), tweens_(*this) {
    slots_.push_back({});  // index 0 is none
}

Scene::~Scene() {
    // Sequence frames go first, while the objects they may refer to still exist.
    sequences_.clear();
    // Tear down roots so OnDestroy runs while the scene still exists.
    auto roots = roots_;
    // Walks a copy because `destroyImmediate` erases each root from `roots_`.
    for (ObjectId r : roots) destroyImmediate(r);
    graveyard_.clear();
}

// The returned reference survives growth of `slots_`, since the slot owns the object through a
// pointer. A parent id that does not resolve makes the new object a root.
GameObject& Scene::create(std::string name, ObjectId parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = std::make_unique<GameObject>();
    GameObject& o = *s.object;
    o.scene_ = this;
    // A reused slot carries the generation raised at the last destruction. If index 5 was
    // generation 1 and is now 2, an old id {5, 1} no longer resolves to anything.
    o.id_ = {index, s.generation};
    o.name = std::move(name);
    ++liveCount_;
    if (GameObject* p = get(parent)) {
        o.parent_ = parent;
        p->children_.push_back(o.id_);
    } else {
        roots_.push_back(o.id_);
    }
    return o;
}

GameObject* Scene::get(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    if (s.generation != id.generation || !s.object) return nullptr;
    return s.object.get();
}

// Leaves `parent_` as it was; `setParent` overwrites it afterwards. The order of the remaining
// siblings is kept.
void Scene::detach(GameObject& o) {
    auto& list = get(o.parent_) ? get(o.parent_)->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), o.id_), list.end());
}

void Scene::setParent(ObjectId child, ObjectId parent, int index) {
    GameObject* c = get(child);
    if (!c) return;
    GameObject* p = get(parent);
    // Under itself or one of its own children the tree would close into a loop
    // that no walk ever leaves.
    for (const GameObject* up = p; up; up = get(up->parent_))
        if (up == c) {
            log_.error("setParent: " + c->path() + " cannot go under " + p->path() + ", itself or its own child");
            return;
        }
    // From here the index counts siblings without the child itself: moving A to 1 in A, B, C first
    // leaves B, C and then gives B, A, C. A negative or too large index appends. `rect` is not
    // adjusted, so the object may move on screen under a new parent.
    detach(*c);
    c->parent_ = p ? parent : ObjectId{};
    auto& list = p ? p->children_ : roots_;
    if (index < 0 || index >= static_cast<int>(list.size()))
        list.push_back(child);
    else
        list.insert(list.begin() + index, child);
}

void Scene::setSiblingIndex(ObjectId child, int index) {
    GameObject* c = get(child);
    if (c) setParent(child, c->parent_, index);
}

GameObject* Scene::find(std::string_view path, ObjectId from) const {
    const std::vector<ObjectId>* level = from ? nullptr : &roots_;
    GameObject* current = get(from);
    if (path.empty() || path == ".") return current;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // After the last part the rest is empty and the loop ends, so a trailing slash changes
        // nothing: "A/" finds the same object as "A".
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const auto& list = current ? current->children_ : *level;
        GameObject* next = nullptr;
        // The first sibling with the name wins, inactive or not, and the search does not come back
        // to try a second one if the rest of the path fails below it.
        for (ObjectId id : list) {
            GameObject* o = get(id);
            if (o && o->name == part) {
                next = o;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return current;
}

void Scene::walkImpl(ObjectId id, const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    GameObject* o = get(id);
    if (!o || (!includeInactive && !o->active_)) return;
    // Parents are visited before children, and false skips only this object's children, not its
    // siblings. The object stays readable even if the visitor destroys it, because destroyed
    // objects wait in `graveyard_`.
    if (!visit(*o)) return;
    // Children may be added or removed by the visitor; walk a copy.
    const auto kids = o->children_;
    for (ObjectId c : kids) walkImpl(c, visit, includeInactive);
}

void Scene::walk(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    const auto roots = roots_;
    for (ObjectId r : roots) walkImpl(r, visit, includeInactive);
}

// Ancestors are not consulted: an active object under an inactive parent is still visited when the
// walk begins at it.
void Scene::walkFrom(ObjectId from, const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    walkImpl(from, visit, includeInactive);
}

// ---------------------------------------------------------------------------
// [SECTION] destruction
// ---------------------------------------------------------------------------

void Scene::destroyRecursive(ObjectId id) {
    GameObject* o = get(id);
    if (!o) return;
    const auto kids = o->children_;
    for (ObjectId c : kids) destroyRecursive(c);
    // The end pairs with the creation: a component that never came to life (a
    // rejected template's, or one destroyed before the starts ran) has nothing
    // to undo, and must not undo what a live one set up.
    for (auto& c : o->components_)
        if (c->awoken_) c->OnDestroy();
    o->destroyed_ = true;
    // Taken only after the `OnDestroy` calls, since one that creates objects can grow `slots_` and
    // move its elements.
    Slot& s = slots_[id.index];
    // Moved aside instead of freed, as the call may come from one of the object's own methods. Its
    // id stops resolving at once.
    graveyard_.push_back(std::move(s.object));
    ++s.generation;
    // A counter that wraps around skips 0.
    if (s.generation == 0) s.generation = 1;
    freeSlots_.push_back(id.index);
    --liveCount_;
}

void Scene::destroyImmediate(ObjectId id) {
    GameObject* o = get(id);
    if (!o) return;
    detach(*o);
    destroyRecursive(id);
    // The focused field may have been anywhere in the destroyed branch, so it is tested by whether
    // its id still resolves.
    if (focusedField.index && !get(focusedField)) focusedField = {};
}

// Even with no delay the object lives on until `freeDestroyed` at the end of the frame, so it is
// still found and drawn until then. Asking twice is harmless: the second id no longer resolves
// when its turn comes.
void Scene::destroy(ObjectId id, float delaySeconds) {
    if (!get(id)) return;
    pendingDestroy_.push_back({id, time_ + delaySeconds});
}

void Scene::freeDestroyed() {
    // Deferred destruction: due entries go now; objects destroyed earlier in
    // the frame are freed now that no handler of theirs is on the stack.
    auto pending = std::move(pendingDestroy_);
    // The list is emptied before the loop because an `OnDestroy` may call `destroy` again; such a
    // request is appended and looked at in the next frame.
    pendingDestroy_.clear();
    for (auto& p : pending) {
        if (p.due <= time_ + kTimeEpsilon)
            destroyImmediate(p.id);
        else
            pendingDestroy_.push_back(p);
    }
    // Sequences of destroyed owners end here (their frames hold no one's stack).
    std::erase_if(sequences_, [&](const std::unique_ptr<Running>& r) {
        return !r->running && (r->seq.done() || !get(r->owner.object));
    });
    graveyard_.clear();
}

// ---------------------------------------------------------------------------
// [SECTION] calls by name and delayed calls
// ---------------------------------------------------------------------------

bool Scene::sendMessage(ObjectId target, std::string_view method, const Arg& arg) {
    GameObject* o = get(target);
    if (!o) return false;  // a call on a destroyed object ends silently
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        const MethodTable* t = c->methods();
        // The first component whose table has the method takes the message, and later ones on the
        // object do not hear it. A component may have no table at all.
        if (const MethodEntry* e = t ? t->find(method) : nullptr) {
            e->call(*c, *this, arg);
            return true;
        }
    }
    log_.debug("SendMessage " + std::string(method) + " has no receiver on " + o->path());
    return false;
}

bool Scene::sendMessage(ComponentId target, std::string_view method, const Arg& arg) {
    Component* c = get<Component>(target);
    if (!c) return false;
    const MethodTable* t = c->methods();
    if (const MethodEntry* e = t ? t->find(method) : nullptr) {
        e->call(*c, *this, arg);
        return true;
    }
    log_.debug("Invoke " + std::string(method) + " has no receiver in " + std::string(c->typeName()) + " on " +
               c->gameObject().path());
    return false;
}

// With a delay of 0 the call runs in this frame if `runDelayed` is still to come, otherwise in the
// next one.
void Scene::invoke(Call call, float delay) {
    delayed_.push_back({std::move(call), time_ + delay, delayOrder_++});
}

void Scene::runDelayed() {
    // Due calls in the order they were asked for; calls scheduled by a call
    // wait at least until the next frame.
    std::vector<Delayed> due;
    std::vector<Delayed> keep;
    for (auto& d : delayed_) (d.due <= time_ + kTimeEpsilon ? due : keep).push_back(std::move(d));
    delayed_ = std::move(keep);
    // `std::sort` does not keep equal elements in order, hence the counter. Calls due at 2.0
    // (order 7), 2.0 (order 3) and 1.5 (order 9) run as 9, 3, 7.
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& d : due) d.call(*this);
}

// ---------------------------------------------------------------------------
// [SECTION] sequences
// ---------------------------------------------------------------------------

void Scene::resume(Running& r) {
    // While set, the sequence's frame is on the stack: `runSequences` will not resume it again,
    // `stopSequence` will not reset it and `freeDestroyed` will not erase it.
    r.running = true;
    r.wait = r.seq.resume();
    r.running = false;
    r.frameStarted = frame_;
    // Counted from the current frame's time, not from the previous due time: a wait of 0.5 begun
    // at 1.26 ends at 1.76.
    if (r.wait.kind == WaitKind::Seconds) r.due = time_ + r.wait.seconds;
}

SequenceHandle Scene::startSequence(ComponentId owner, Sequence seq) {
    auto r = std::make_unique<Running>();
    r->id = nextSequence_++;
    r->owner = owner;
    r->seq = std::move(seq);
    Running& ref = *r;
    // Stored before the first resume, so the sequence can be found by id while it runs. The
    // reference stays valid if it starts others and the list grows.
    sequences_.push_back(std::move(r));
    resume(ref);  // up to the first wait, at once
    return {ref.id};
}

bool Scene::isRunning(SequenceHandle h) const {
    for (auto& r : sequences_)
        if (r->id == h.id) return !r->seq.done() && get(r->owner.object) != nullptr;
    return false;
}

void Scene::stopSequence(SequenceHandle h) {
    // The entry itself stays listed until `freeDestroyed`, so stopping a sequence from inside
    // another does not disturb a pass over the list.
    for (auto& r : sequences_)
        if (r->id == h.id && !r->running) r->seq.reset();
}

void Scene::runSequences(WaitKind phase) {
    // Snapshot ids: resumed sequences may start others, which wait their turn.
    std::vector<uint64_t> ids;
    for (auto& r : sequences_) ids.push_back(r->id);
    // Each id gets at most one resume per pass, so a sequence that waits for the end of the frame
    // again from there continues in the next frame.
    for (uint64_t id : ids) {
        Running* r = nullptr;
        for (auto& s : sequences_)
            if (s->id == id) r = s.get();
        if (!r || r->seq.done() || r->running || !get(r->owner.object)) continue;
        bool due = false;
        switch (r->wait.kind) {
            case WaitKind::Seconds: due = phase == WaitKind::Seconds && r->due <= time_ + kTimeEpsilon; break;
            // The frame number matters because this phase comes after the updates: a sequence
            // started in an update of frame 10 would otherwise go on within frame 10 instead of
            // 11.
            case WaitKind::NextFrame: due = phase == WaitKind::Seconds && r->frameStarted < frame_; break;
            case WaitKind::EndOfFrame: due = phase == WaitKind::EndOfFrame; break;
            case WaitKind::None: break;
        }
        if (due) resume(*r);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] frame
// ---------------------------------------------------------------------------

void Scene::runStarts() {
    // Components added by an awake or start are queued and handled in a further pass of the same
    // frame. The limit ends an endless chain of creations, leaving the rest for the next frame.
    for (int guard = 0; guard < 64 && !unstarted_.empty(); ++guard) {
        auto batch = std::move(unstarted_);
        unstarted_.clear();
        // Created first for the whole batch, then started, so that a start sees
        // every sibling already created.
        for (ComponentId id : batch)
            if (Component* c = get<Component>(id); c && !c->awoken_) {
                // Set before the call, so a component destroyed from its own `Awake` still gets
                // its `OnDestroy`. Unlike `Start`, this also happens on inactive objects.
                c->awoken_ = true;
                c->Awake();
            }
        for (ComponentId id : batch) {
            // Looked up again, because an `Awake` or an earlier `Start` in the batch may have
            // destroyed it.
            Component* c = get<Component>(id);
            if (!c || c->started_) continue;
            if (!c->gameObject().activeInHierarchy()) continue;  // starts when activated
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::runUpdates() {
    std::vector<ComponentId> list;
    walk([&](GameObject& o) {
        for (auto& c : o.components_)
            if (c->started_ && c->enabled && c->wantsUpdate()) list.push_back(c->id());
        return true;
    });
    // The calls work from the collected ids, so updates may change the tree freely; each component
    // is checked again in case an earlier update destroyed, disabled or deactivated it.
    for (ComponentId id : list)
        if (Component* c = get<Component>(id); c && c->enabled && c->gameObject().activeInHierarchy()) c->Update();
}

// True when something needs the very next frame. Waits in seconds, delayed calls and pending
// destructions do not count; `nextDue` reports their times instead.
bool Scene::busy() const {
    if (!unstarted_.empty()) return true;
    for (const auto& r : sequences_)
        if (!r->seq.done() && get(r->owner.object) &&
            (r->wait.kind == WaitKind::NextFrame || r->wait.kind == WaitKind::EndOfFrame))
            return true;
    if (tweens_.moving(time_)) return true;
    bool animating = false;
    walk([&](GameObject& o) {
        for (const auto& c : o.components_)
            if (c->enabled && c->animating()) animating = true;
        return !animating;
    });
    return animating;
}

// A time on the scene's clock, not a span from now. With nothing else pending it is whatever the
// tweens report.
double Scene::nextDue() const {
    double next = tweens_.nextStart();
    for (const auto& d : delayed_) next = std::min(next, d.due);
    for (const auto& p : pendingDestroy_) next = std::min(next, p.due);
    for (const auto& r : sequences_)
        if (!r->seq.done() && r->wait.kind == WaitKind::Seconds && get(r->owner.object)) next = std::min(next, r->due);
    return next;
}

// Only the clock moves. Nothing runs here and the frame number stays, so whatever fell due in
// between runs in the next `frame`.
void Scene::skipIdle(double seconds) {
    if (seconds > 0) time_ += seconds;
}

void Scene::frame(float dt, const std::function<void()>& render) {
    ++frame_;
    deltaTime_ = dt;
    // Advanced before any handler, so all steps of the frame see the same time. Components created
    // by `uiEvents` are started and updated in this frame; those created in an update start in the
    // next.
    time_ += dt;
    if (uiEvents) uiEvents(*this);          // input events and widget presses
    runStarts();                            // starts of new components
    runUpdates();                           // per-frame handlers
    runSequences(WaitKind::Seconds);        // due sequences
    tweens_.step();                         // tweens and their callbacks
    runDelayed();                           // delayed calls
    if (render) render();                   // render
    runSequences(WaitKind::EndOfFrame);     // end-of-frame sequences
    // Has to come last: it frees the destroyed objects, which handlers earlier in the frame may
    // still have been using.
    freeDestroyed();                        // deferred destruction
}

}  // namespace qw
