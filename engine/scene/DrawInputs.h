#pragma once
// The count of changes to what the cameras' draw lists are made from (renderers, their switches,
// materials, meshes, layers, placements). A camera keeps its last draw list while the count is
// the one it was made at. Fields that feed the lists and are written directly are DrawInput
// values: assigning one another value counts a change.

#include <cstdint>

namespace engine {

namespace detail {
inline uint64_t drawInputChanges = 0;
}  // namespace detail

inline uint64_t DrawInputChanges() { return detail::drawInputChanges; }
inline void CountDrawInputChange() { ++detail::drawInputChanges; }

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
