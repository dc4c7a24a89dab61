/*
 * Flattens a big-map building into ground pieces and runs the map display on the menu. The display
 * and the save are joined by name alone: OnStart shows the child nodes whose names are in the
 * saved list and counts them for the label. A tap goes from OnClick through a short swell to Open,
 * which hands the world to the level manager.
 */
#include "game/levels/DisplayWorld.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/building/BuildingKeys.h"
#include "game/building/BuildingModel.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelManager.h"
#include "game/localization/Translation.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace game {

namespace {
constexpr std::string_view UnreadablePiecesLine = "big map: the built pieces in '{0}' cannot be read: {1}";
}

std::vector<BigMapPiece> BigMapPieces(const BuildingModel& model) {
    std::vector<BigMapPiece> pieces;
    for (const SectionRecord& section : model.sections) {
        for (const PartRecord& part : section.parts) {
            const NodeRecord& n = part.node;
            BigMapPiece piece;
            piece.name = n.name;
            // Part positions are relative to their section, and height is dropped. A section at x
            // = 4 with a part at x = 1.5 gives 5.5.
            piece.centre = {section.position.x + n.position.x, section.position.z + n.position.z};
            if (!n.meshes.empty()) {
                const MeshRecord& first = n.meshes.front();
                // The mesh offset lies within the part, so the part's scale applies to it first:
                // offset 0.5 at scale 2 moves the centre by 1. A part without meshes keeps the
                // default size of 1 by 1 and the colour white.
                piece.centre += engine::Vec2(first.position.x * n.scale.x, first.position.z * n.scale.z);
                piece.size = {first.scale.x * n.scale.x, first.scale.z * n.scale.z};
                piece.color = first.color;
            }
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

std::vector<std::string> DisplayWorld::BuiltPieces() const {
    const std::string key = HouseGeneratorSaveKey::BigMapPieces(level.world.iD);
    try {
        // An empty result and an unreadable file both end as an empty list, with which OnStart
        // hides every piece.
        return SaveSystem::Load<std::vector<std::string>>(key).value_or(std::vector<std::string>{});
    } catch (const std::exception& failed) {
        // A file of another kind shows the map as not built yet; the level keeps appending to it.
        engine::Log::Warning(fmt::format(UnreadablePiecesLine, key, failed.what()));
        return {};
    }
}

void DisplayWorld::OnStart() {
    const std::vector<std::string> built = BuiltPieces();
    int shown = 0;
    for (std::size_t i = 0; i < node().childCount(); ++i) {
        engine::Node& piece = node().GetChild(i);
        const bool isBuilt = std::find(built.begin(), built.end(), piece.name) != built.end();
        piece.SetActive(isBuilt);
        shown += isBuilt ? 1 : 0;
    }
    if (engine::Text* label = progressLabel.Get())
        label->text =
            Translation::Get(ProgressKey, ProgressText,
                             {{"built", std::to_string(shown)}, {"total", std::to_string(node().childCount())}});
}

void DisplayWorld::OnClick() {
    // A second tap while the map swells must not open the level twice.
    if (isOpening) return;
    isOpening = true;
    engine::Tweens::PunchScale(node(), engine::Vec3(PunchAmount),
                               {.duration = PunchSeconds,
                                .onComplete =
                                    [self = engine::Handle<DisplayWorld>(this)] {
                                        // The menu may be left during the swell, so the display is
                                        // looked up again before it opens the level.
                                        if (DisplayWorld* display = self.Get()) display->Open();
                                    }},
                               {.vibrato = 1, .elasticity = 1.0f});
}

void DisplayWorld::Open() {
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr) return;
    levels->OpenScene(level.world, true);
    // Set after OpenScene, whose Init takes the type from the world's record and clears isBigMap
    // for LevelType::None; set before it, these values could be overwritten.
    levels->type = LevelType::BigMap;
    levels->isBigMap = true;
}

}  // namespace game
