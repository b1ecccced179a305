// Weak handles: an index plus a generation, zero meaning none. A handle to a
// destroyed object fails its lookup instead of dangling.
#pragma once

#include <cstdint>
#include <functional>

namespace qw {

struct ObjectId {
    uint32_t index = 0;  // 0 is none
    uint32_t generation = 0;
    constexpr bool isNone() const { return index == 0; }
    constexpr explicit operator bool() const { return index != 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

inline constexpr ObjectId kNoObject{};

// A component on an object: the object's handle plus the component's slot.
// It reads as none once the object is destroyed.
struct ComponentId {
    ObjectId object;
    uint32_t slot = 0;
    constexpr bool isNone() const { return object.isNone(); }
    constexpr bool operator==(const ComponentId&) const = default;
};

}  // namespace qw

template <>
struct std::hash<qw::ObjectId> {
    size_t operator()(const qw::ObjectId& id) const noexcept {
        // 64 bits wide even where size_t is 32 (the browser build), then folded.
        const uint64_t h = (static_cast<uint64_t>(id.generation) << 32) ^ id.index;
        return static_cast<size_t>(h ^ (h >> 32));
    }
};
