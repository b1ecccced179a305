// What the player has done, as the store keeps it: which puzzles are open
// and solved, and which hints were paid for. The one place that writes a
// solve, so a right answer is recorded the same way whatever comes after it.
#pragma once

namespace qw {

class Scene;

class Progress {
public:
    explicit Progress(Scene& scene) : scene_(scene) {}

    bool isUnlocked(int n) const;
    bool isSolved(int n) const;
    // Puzzle n is solved now: its flag, the next puzzle's unlock (none after
    // the last) and its first solve record, counting the hint bought for it.
    void markSolved(int n);

    // A hint paid for stays paid for: showing it again costs nothing.
    bool hintBought(int n) const;
    void buyHint(int n);

private:
    Scene& scene_;
};

}  // namespace qw
