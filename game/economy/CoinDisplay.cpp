/*
 * Keeps a counter's number in step with its balance through two values: coin takes each change at
 * once, while shown follows what the player reads. OnUpdateCoin moves both and rolls the digits.
 * OnFlyingCoin moves coin and launches the icons, and each landing adds its share to shown through
 * Land, so the two meet again after the last icon. The roll tween is tied to the label, so Land
 * and the path without a burst kill it before writing their number.
 */
#include "game/economy/CoinDisplay.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/economy/SaveSystem.h"
#include "game/economy/Storage.h"

#include <cmath>
#include <string>

namespace game {

namespace {

/// The new number with the places that change still spinning through random digits.
std::string Scrambled(const std::string& from, const std::string& to) {
    std::string shown = to;
    for (std::size_t i = 0; i < to.size(); ++i) {
        // Lines the numbers up from the right. From "95" to "105", the 1 has no partner and the 0
        // differs from the 9, so both spin, while the 5 stays still.
        const std::size_t fromIndex = from.size() + i >= to.size() ? from.size() + i - to.size() : from.size();
        const bool same = fromIndex < from.size() && from[fromIndex] == to[i];
        if (!same && to[i] >= '0' && to[i] <= '9') shown[i] = static_cast<char>('0' + engine::Rng::Range(0, 10));
    }
    return shown;
}

}  // namespace

void CoinDisplay::OnStart() {
    Storage::Ensure().Register(*this, type);
    if (!setting.parent) setting.parent = &node();
    if (!setting.text) setting.text = node().GetComponent<engine::Text>();
    path = std::string(type == MoneyType::Coin ? Storage::PathCoin : Storage::PathDiamond);
    coin = SaveSystem::LoadInt(path, 0);
    shown = coin;
    Show(coin);
}

void CoinDisplay::Show(int number) {
    if (engine::Text* label = setting.text.Get()) label->text = std::to_string(number);
}

void CoinDisplay::Pulse() {
    engine::Node* pulsing = setting.parent.Get();
    if (pulsing == nullptr) return;
    engine::Tweens::KillTarget(*pulsing);
    // A pulse killed halfway leaves the node at an odd scale; starting again from 1 keeps quick
    // pulses from adding up.
    pulsing->localScale = engine::Vec3(1.0f);
    engine::Tweens::PunchScale(*pulsing, engine::Vec3(PulseScale), {.duration = PulseSeconds},
                               {.vibrato = 1, .elasticity = 1.0f});
}

void CoinDisplay::Roll(int from, int to) {
    engine::Text* label = setting.text.Get();
    if (label == nullptr) return;
    engine::Tweens::KillTarget(*label);
    const std::string before = std::to_string(from);
    const std::string after = std::to_string(to);
    rolling = true;
    // The tweened value goes nowhere: the tween serves as a timer that redraws the label on each
    // update and writes the exact number at the end. Naming the label as target is what lets
    // KillTarget stop it.
    engine::Tweens::Float([] { return 0.0f; }, [](float) {}, 1.0f,
                          {.duration = RollSeconds,
                           .ease = engine::Ease::Linear,
                           .target = engine::Handle<engine::Object>(label),
                           .onUpdate = [label, before, after] { label->text = Scrambled(before, after); },
                           .onComplete =
                               [self = engine::Handle<CoinDisplay>(this), label, after] {
                                   label->text = after;
                                   if (CoinDisplay* display = self.Get()) display->rolling = false;
                               }});
}

void CoinDisplay::OnUpdateCoin(int amount) {
    // Read before shown changes, since the roll needs the old number to know which digits differ.
    const int before = ShownNumber();
    coin += amount;
    shown += amount;
    Roll(before, ShownNumber());
    if (animation) Pulse();
}

void CoinDisplay::OnFlyingCoin(int amountCoin, int countCoin, engine::Node* target) {
    coin += amountCoin;
    CanvasTravelingObjectSpawner* burst = spawner.Get();
    // Hidden, without a burst to fly or with no icons: the number is right at once.
    if (!node().activeInHierarchy() || burst == nullptr || countCoin <= 0) {
        shown += amountCoin;
        if (engine::Text* label = setting.text.Get()) engine::Tweens::KillTarget(*label);
        rolling = false;
        Show(ShownNumber());
        return;
    }
    // Without a target the burst keeps the start point it already has.
    if (target != nullptr) burst->startPoint = target;
    burst->endPoint = setting.coin;
    // Kept as a fraction so the shares add up to the gain: 10 coins on 4 icons give 2.5 each, and
    // a counter at 100 reads 102, 105, 108, 110.
    const double share = static_cast<double>(amountCoin) / countCoin;
    burst->onFinished = [self = engine::Handle<CoinDisplay>(this), share] {
        if (CoinDisplay* display = self.Get()) display->Land(share);
    };
    burst->SpawnObjectsCircular(countCoin, BurstRadius, type);
}

// Halves round to even: 100 + 3.5 shows 104, then 107.
void CoinDisplay::Land(double share) {
    shown += share;
    // A roll still running would overwrite this number on its next update and finish on an older
    // one.
    if (engine::Text* label = setting.text.Get()) engine::Tweens::KillTarget(*label);
    rolling = false;
    Show(ShownNumber());
    if (animation) Pulse();
}

}  // namespace game
