// What a puzzle asks of the game around it, and nothing more: the game's
// puzzle loader implements it, so the puzzles never include the game. A
// controller finds its host in its scene when it starts and keeps a weak
// handle to it.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/template/fields.h"

namespace qw {

class Scene;

// The scene's shared objects a puzzle copies at its start.
struct PuzzleShared {
    ObjectId canvas;  // the canvas pieces are dragged through
    ObjectId Panel;   // the completion panel
    ObjectId PS;      // the celebration
    TemplateRef RightIndication;
    TemplateRef WrongIndication;
};

class PuzzleHost {
public:
    virtual ~PuzzleHost() = default;

    // The hint the hint panel shows and the text the completion panel shows.
    virtual void publishTexts(const std::string& hint, const std::string& completion) = 0;
    virtual PuzzleShared puzzleShared() const = 0;
    // The answer of `puzzle` was judged right: it is solved from this moment,
    // whatever the player does before its completion panel is up.
    virtual void solved(ObjectId puzzle) = 0;
    // The puzzle's reveal is over: the completion panel and its celebration.
    virtual void complete() = 0;
    // Whether `puzzle` is on its way out (a swap will replace it): it then
    // takes no answers and completes nothing.
    virtual bool isLeaving(ObjectId puzzle) const = 0;

    // The first component of the scene that hosts puzzles, or none.
    static ComponentId find(const Scene& scene);
};

}  // namespace qw
