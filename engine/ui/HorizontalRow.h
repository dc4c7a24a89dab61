#pragma once
// HorizontalRow: lays its active children out side by side, left to right, in sibling order, and
// (with fitWidth) makes itself exactly as wide as they need. Children keep their own sizes; each
// gets point anchors at the row's top left, so its anchored x is its left edge plus pivot times its
// width. Inactive children take no space and keep their last positions. The layout pass runs once a
// frame after the late update; Rebuild does it at once for code that must read fresh positions.

#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace engine {

struct RowPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const RowPadding&, const RowPadding&) = default;
};

/// Where the children sit in the row when it has room to spare.
enum class RowAlignment : int {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class HorizontalRow : public Component {
public:
    void OnEnable() override;
    Component* CloneInto(Node& target) const override;
    void OnDisable() override;

    /// Lays the row out now.
    void Rebuild();
    /// Whether a layout pass could move anything: the row was not laid out since it was switched
    /// on, its settings changed, or some node or rectangle changed since it was last laid out.
    /// A row of thousands of cards in a frame where nothing changed is not walked again.
    bool NeedsRebuild() const;
    /// Width the active children need, padding included.
    float PreferredWidth() const;

    // Scene configuration
    RowPadding padding;
    float spacing = 0;
    RowAlignment childAlignment = RowAlignment::UpperLeft;
    bool fitWidth = true;  // size the row to its content

private:
    /// What the last Rebuild saw: the change counts after it and the settings it used.
    struct LaidOut {
        uint64_t hierarchy = 0;
        uint64_t rects = 0;
        RowPadding padding;
        float spacing = 0;
        RowAlignment childAlignment = RowAlignment::UpperLeft;
        bool fitWidth = true;
    };
    std::optional<LaidOut> laidOut;
};

}  // namespace engine
