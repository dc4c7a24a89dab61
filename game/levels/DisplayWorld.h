#pragma once
// DisplayWorld: the big map on the menu's 'Journey' page. Each child node of the display is one
// piece of the large map, named like the piece; only the pieces built so far are shown. A tap
// swells the map and opens the big-map level.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/levels/World.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

namespace game {

struct BuildingModel;

/// One piece of a big map seen from above: where it stands on the ground and how much of it it
/// covers, in metres along x and z, and the colour of its first mesh.
struct BigMapPiece {
    std::string name;
    engine::Vec2 centre{0.0f};
    engine::Vec2 size{1.0f};
    engine::Color color{1, 1, 1, 1};
};

/// Every part of a big-map building, in section and part order.
std::vector<BigMapPiece> BigMapPieces(const BuildingModel& model);

class DisplayWorld : public engine::Component {
public:
    static constexpr std::string_view ProgressKey = "big_map_progress";
    static constexpr std::string_view ProgressText = "{built} of {total} pieces built";

    static constexpr float PunchAmount = 0.2f;  // added to the scale on each axis at the swell's height
    static constexpr float PunchSeconds = 0.2f;

    /// Hides every piece the saved list of built pieces does not name and counts the shown ones.
    void OnStart() override;
    /// The tap: a short swell, then the big-map level opens.
    void OnClick();
    /// Names of the pieces built so far, as saved by the big-map level.
    std::vector<std::string> BuiltPieces() const;

    // Scene configuration
    Level level;
    engine::Handle<engine::Text> progressLabel;  // "3 of 9 pieces built"; none for no label

private:
    void Open();

    bool isOpening = false;
};

}  // namespace game
