#pragma once
// Helpers for the service tests: a level scene to live in, the screen size of the level
// interface, and taps on interface elements through real pointer events.

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/support/GameWorld.h"

namespace testing_support {

inline void OpenEmptyLevel(GameWorld& world) {
    engine::Screen::SetSize(1080, 1920);
    engine::SceneManager::Register("Level", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Level");
    world.Step();
}

/// The first active node of that name under `root` (depth first), or nullptr.
inline engine::Node* FindDeep(engine::Node& root, std::string_view name) {
    if (root.name == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (engine::Node* found = FindDeep(root.GetChild(i), name)) return found;
    return nullptr;
}

/// Presses and releases a finger on the element's centre, then lets the frames run.
inline void Tap(GameWorld& world, engine::Node& element, int framesAfter = 2) {
    world.Step();  // the layout of a panel made this frame
    const engine::RectTransform& rect = engine::RectTransform::Of(element);
    const engine::Vec2 centre = rect.LocalToScreen(rect.rect().center());
    world.Touch().Press(0, centre).Release(0);
    world.Step(2 + framesAfter);
}

}  // namespace testing_support
