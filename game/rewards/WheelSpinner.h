#pragma once
// WheelSpinner: the prize wheel of the menu. One free spin every two hours, and up to five extra
// spins a period for watching videos. A spin turns the wheel for three seconds along one of its
// speed curves and settles with the drawn segment at the pointer; the segment pays hints, diamonds
// or coins. Wing draws one segment's face.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Curve.h"
#include "game/economy/MoneyType.h"
#include "game/rewards/TimerCountdown.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct AudioClip;
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class NotiReward;

class WheelSpinner : public engine::Component, public ICountDown {
public:
    static constexpr int32_t MaxBought = 5;
    static constexpr float SpinSeconds = 3.0f;
    static constexpr double PeriodHours = 2;
    static constexpr std::string_view Placement = "add_spin";
    static constexpr std::string_view SpinKey = "spin";
    static constexpr std::string_view SpinText = "Spin";

    struct WheelGift {
        int32_t value = 0;
        int32_t percent = 0;  // weight in the draw
        RewardType typeGift = RewardType::Coin;
        std::string sprite;
        engine::Color colorText{1, 1, 1, 1};
    };

    void OnStart() override;
    void OnUpdate() override;

    void Play();
    void WatchVideo();
    void CompleteVideo();
    void OnNextDay() override;
    void UpdateTicket();
    void UpdateWatchButtonState();
    void InitialWing();
    void RewardGift(const WheelGift& gift);

    /// Index drawn with probability proportional to its weight; 0 when no weight is positive.
    static int PickWeighted(const std::vector<int>& weights, int roll);
    static int PickWeighted(const std::vector<int>& weights);

    /// The wheel's angle about its facing axis, degrees.
    float WheelAngle() const;

    int32_t ticket = 0;
    std::vector<WheelGift> wheelGifts;
    int32_t amountWing = 0;
    engine::Handle<engine::Node> wing;  // segment face template
    std::vector<engine::Curve> animationCurves;
    bool spinning = false;
    float anglePerItem = 0;
    int32_t randomTime = 3;
    int32_t itemNumber = 0;
    engine::Handle<engine::Node> wingContent;
    engine::Handle<engine::Node> wheel;
    std::vector<int> percents;
    engine::Handle<engine::Text> ticketText;
    int32_t amountBought = 0;
    bool newDay = false;
    engine::Handle<engine::Node> watchButton;
    std::shared_ptr<const engine::AudioClip> audioCoin;
    std::shared_ptr<const engine::AudioClip> audioDiamond;
    std::shared_ptr<const engine::AudioClip> audioCar;  // not played
    engine::Handle<engine::Button> buttonSpin;
    engine::Handle<TimerCountdown> countdown;
    engine::Handle<engine::Node> target;
    engine::Handle<NotiReward> noti;
    engine::Handle<NotiReward> watchNoti;
    std::string spinText;

private:
    void LoadPeriod();
    void SetAngle(float degrees);
    // The running spin: frame time since it began, start angle, turn to go, curve used.
    float spinTimer = 0;
    float startAngle = 0;
    float turn = 0;
    std::size_t curve = 0;
    bool turning = false;
};

class Wing : public engine::Component {
public:
    void Init(const WheelSpinner::WheelGift& gift);
    /// Faces are laid out as copies of one template.
    engine::Component* CloneInto(engine::Node& target) const override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Handle<engine::Image> imageCoin;
    engine::Handle<engine::Image> imageTicket;
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::Node> diamond;
    engine::Handle<engine::Node> coinImage;
    engine::Handle<engine::Node> tip;
};

}  // namespace game
