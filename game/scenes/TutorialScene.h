#pragma once
// The tutorials' interface: the guided first level's hand and covers over the level interface, and
// the second tutorial's instruction layers (a template, inactive).

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

/// Builds the second tutorial's template into `scene`, inactive: a light veil that lets every
/// finger through and one instruction layer per step.
engine::Node& BuildZoomTutorial(engine::Scene& scene);
/// Builds the guided first tutorial into the tutorial world's level scene: its canvas above the
/// level interface with the covers and the hand, and the second tutorial's template.
void BuildFirstTutorial(engine::Scene& scene);

}  // namespace game
