#pragma once
// Tutorial: the guided first level. A pointing hand and covers that leave only the control to use
// walk the player through placing a part, scrolling the tray, turning the building and placing a
// second part; at its end the first tutorial is stored as done, which sends later launches to the
// menu and lets levels start from their saved parts. In a level played after that it only brings
// the second tutorial (zoom and pan) if that has not been seen, and removes itself.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class ScrollRect;
}  // namespace engine

namespace game {

class HouseGenerator;
class ObjectID;

class Tutorial : public engine::Component {
public:
    static constexpr std::string_view WaterName = "Water";
    static constexpr std::string_view SentEventLine = "sent Event: {0}_{1}";
    static constexpr std::string_view HandTag = "TutorialHand";
    static constexpr float ScrolledToEnd = 0.9f;
    static constexpr float HandSeconds = 1.2f;  // one pass of the hand's gesture
    /// Which cover is left open: the tray's or the building's.
    static constexpr int TrayMask = 2;
    static constexpr int BuildingMask = 1;

    void OnStart() override;
    void OnUpdate() override;

    /// Every thumbnail under `parent` is locked except those of the part `id`.
    void LockItem(const ObjectID& id);
    /// Every thumbnail is free and every cover gone.
    void UnlockAll();
    /// Every cover is shown but the one at `index`.
    void ToggleMask(int index);
    /// Plays the hand's gesture of a step, "1" to "4".
    void PlayClip(int clip);
    static void SentEvent(int num, const std::string& stepName);

    // Scene configuration
    engine::Handle<HouseGenerator> HG;
    engine::Handle<engine::Node> hand;  // the pointing hand, anchored at the canvas's lower left
    engine::Handle<engine::Node> water;
    std::vector<engine::Handle<engine::Node>> mask;
    engine::Handle<engine::Node> parent;  // the node the thumbnails live under
    bool lockRect = false;                // the tray may scroll sideways
    int currentStep = 0;
    engine::Handle<engine::ScrollRect> rect;
    engine::Handle<engine::Node> tutorial2;  // the second tutorial's template
    engine::Handle<engine::Node> canvas;

private:
    engine::Routine Steps();
    bool FirstTutorialDone() const;
    bool IsPlaced(const engine::Handle<ObjectID>& part) const;
    /// The hand's place over a node of the interface, in the hand's canvas units.
    engine::Vec2 HandPointOver(engine::Node& target) const;
    engine::Vec2 HandPointAtScreen(engine::Vec2 screen) const;
    void MoveHand(engine::Vec2 from, engine::Vec2 to);
    engine::Node* ThumbnailOf(const ObjectID& part) const;

    engine::Handle<ObjectID> firstPart;
    engine::Handle<ObjectID> lastPart;
};

}  // namespace game
