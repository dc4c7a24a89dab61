#pragma once
// The count of changes to what the cameras' draw lists are made from (renderers, their switches,
// materials, meshes, layers, placements), with the layer each change was seen on when it was seen
// on one only. A camera keeps its last draw list while nothing changed on the layers it sees. Fields that feed the
// lists and are written directly are DrawInput values: assigning one another value counts a change.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace detail {
inline uint64_t drawInputChanges = 0;
inline uint64_t everyLayerChangedAt = 0;  // the count at the last change seen on every layer
inline std::array<uint64_t, 32> layerChangedAt{};
}  // namespace detail

inline uint64_t DrawInputChanges() { return detail::drawInputChanges; }
/// A change every camera may see.
inline void CountDrawInputChange() { detail::everyLayerChangedAt = ++detail::drawInputChanges; }
/// A change of what is drawn on one layer only (a renderer on a node of that layer moved, or was
/// switched on or off).
inline void CountDrawInputChange(int layer) {
    if (layer < 0 || layer >= static_cast<int>(detail::layerChangedAt.size())) return CountDrawInputChange();
    detail::layerChangedAt[static_cast<std::size_t>(layer)] = ++detail::drawInputChanges;
}
/// Whether anything a camera seeing the layers of `layerMask` draws changed after the count `since`.
inline bool DrawInputsChangedSince(uint64_t since, uint32_t layerMask) {
    if (detail::everyLayerChangedAt > since) return true;
    for (std::size_t layer = 0; layer < detail::layerChangedAt.size(); ++layer)
        if ((layerMask >> layer & 1u) != 0 && detail::layerChangedAt[layer] > since) return true;
    return false;
}

/// A plain value that counts a draw-list change when it is assigned another value.
template <class T>
class DrawInput {
public:
    DrawInput(const T& initial) : value(initial) {}  // NOLINT: reads and writes as a T
    DrawInput(const DrawInput&) = default;
    DrawInput& operator=(const DrawInput& other) { return *this = other.value; }
    DrawInput& operator=(const T& next) {
        if (!(value == next)) {
            value = next;
            CountDrawInputChange();
        }
        return *this;
    }
    operator const T&() const { return value; }  // NOLINT
    const T& get() const { return value; }

private:
    T value;
};

}  // namespace engine
