#pragma once
// LuckyBox: the box gauge of the reward panel. Every completion that pays coins flies boxes into
// it; at ten the box jumps to its dialog and offers a few diamonds for a watched video. The count
// is kept in the preference "lucky_box" and survives between levels.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/rewards/DoubleReward.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CanvasTravelingObjectSpawner;

class LuckyBox : public DoubleReward {
public:
    static constexpr int MaxAmount = 10;
    static constexpr float SpawnRadius = 150.0f;
    static constexpr float GaugeSeconds = 1.0f;
    static constexpr float PulseSeconds = 0.5f;
    static constexpr float PulseScale = 0.1f;
    static constexpr float GrowSeconds = 1.0f;
    static constexpr float GrowScale = 2.0f;
    static constexpr float JumpHeight = 1.0f;
    static constexpr int Jumps = 2;
    static constexpr float JumpSeconds = 1.0f;
    static constexpr float OpeningSeconds = 0.6f;  // the "box_opening_back" animation
    static constexpr std::string_view OpeningAnimation = "box_opening_back";
    static constexpr std::string_view PulseTag = "LuckyBoxPulse";
    static constexpr std::string_view OpenLine = "lucky box: {0} diamond(s) offered";

    /// Reads the stored count and shows it.
    void OnStart() override;

    /// Flies count boxes in from `from`; each arrival adds one and updates the gauge.
    void AddBox(int count, engine::Node* from);
    /// True once the player has nothing left to decide: no dialog open and no boxes on their way
    /// that will fill the gauge.
    bool Rewarded() const;
    /// The box grows and jumps to the dialog, which then offers the diamonds.
    void Open() override;
    /// Moves the gauge to the count, pulses the box, opens it when full, and stores the count.
    void UpdateAmount();

    /// The diamonds on offer; 0 until the box has opened.
    int Offer() const { return offer; }

    // Scene configuration
    engine::Handle<engine::Image> fieldImage;  // gauge cover: fill 1 - amount / 10
    engine::Handle<engine::Text> percent;
    int32_t amount = 0;
    engine::Handle<CanvasTravelingObjectSpawner> spawner;
    engine::Handle<engine::Node> dialogRewarded;
    bool canReward = false;
    bool hadOpen = false;
    engine::Handle<engine::Node> animation;  // the box itself
    /// Hides the dialog's success callback: listeners run when the lucky-box video was watched.
    engine::Event<> OnSuccess;
    bool isWatched = false;
    int diamondsLeast = 1;
    int diamondsMost = 4;

private:
    void Opened();
    void Pay();

    int offer = 0;
    bool listening = false;
    bool paying = false;  // a watched video's diamonds wait for the opening animation
};

}  // namespace game
