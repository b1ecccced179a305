// A puzzle fixture: the real game booted on the main scene, with the loaded
// puzzle swapped for a small template written in the test, so a controller
// can be driven through its handlers and the contract's timings watched.
#pragma once

#include <string>

#include "backends/headless/headless_runtime.h"
#include "engine/ui/widgets.h"

namespace qw::test {

class PuzzleFixture {
public:
    // Boots on puzzle `number` and replaces its template with `json`.
    PuzzleFixture(int number, const std::string& json);

    HeadlessRuntime rt;
    ObjectId root;

    Scene& scene() { return rt.scene(); }
    GameObject* find(const std::string& path) { return scene().find(path, root); }
    template <class T>
    T* component(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->get<T>() : nullptr;
    }
    // Children of the puzzle root with this name (the indications).
    int count(const std::string& childName);
    int plays(const std::string& clip) const;
    int completions() const { return plays("Completion"); }
    void step(double seconds) { rt.advance(seconds); }
};

}  // namespace qw::test
