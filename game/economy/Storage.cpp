/*
 * Holds the player's balances in memory and in save files, and tells the registered counters about
 * coins and diamonds. A coin or diamond change updates the field, saves it and only then calls
 * Tell, so a counter that reads the balance when told finds the new one. Hints and extra time are
 * saved without telling a counter.
 */
#include "game/economy/Storage.h"

#include "engine/scene/Node.h"
#include "game/economy/SaveSystem.h"

namespace game {

namespace {
constexpr int FewIcons = 6;    // below this, one icon per unit
constexpr int ManyIcons = 15;  // above this, always MostIcons
constexpr int IconsPerThird = 3;
constexpr int MostIcons = 10;
}  // namespace

void Storage::OnCreate() {
    // When CheckInstance says no, nothing is loaded and the balances keep their initial values.
    if (!CheckInstance()) return;
    totalCoin = SaveSystem::LoadInt(PathCoin, 0);
    totalDiamond = SaveSystem::LoadInt(PathDiamond, 0);
    totalTip = SaveSystem::LoadInt(PathTip, StorageSaveKey::TipWhenMissing);
    totalTimer = SaveSystem::LoadInt(PathTimer, StorageSaveKey::StorageTimerWhenMissing);
}

Storage& Storage::Ensure() {
    if (Storage* found = engine::SceneManager::FindAny<Storage>()) return *found;
    return engine::Node::Create(std::string(NodeName)).AddComponent<Storage>();
}

// The count drops where the division starts: 5 gives 5, 6 gives 2, 15 gives 5 and 16 gives 10. A
// negative amount comes back unchanged.
int Storage::FlyingCount(int amount) {
    if (amount < FewIcons) return amount;
    if (amount <= ManyIcons) return amount / IconsPerThird;
    return MostIcons;
}

void Storage::AddCoin(int amount) {
    totalCoin += amount;
    SaveSystem::SaveInt(PathCoin, totalCoin);
    Tell(displayCoin, amount, false, nullptr);
}

void Storage::AddDiamond(int amount) {
    totalDiamond += amount;
    SaveSystem::SaveInt(PathDiamond, totalDiamond);
    Tell(displayDiamond, amount, false, nullptr);
}

void Storage::AddFlyingCoin(int amount, engine::Node* target) {
    totalCoin += amount;
    SaveSystem::SaveInt(PathCoin, totalCoin);
    Tell(displayCoin, amount, true, target);
}

void Storage::AddFlyingDiamond(int amount, engine::Node* target) {
    totalDiamond += amount;
    SaveSystem::SaveInt(PathDiamond, totalDiamond);
    Tell(displayDiamond, amount, true, target);
}

void Storage::AddTip(int amount) {
    // Starts from the file, not the field, so a hint count saved elsewhere since OnCreate is kept.
    totalTip = SaveSystem::LoadInt(PathTip, StorageSaveKey::TipWhenMissing) + amount;
    SaveSystem::SaveInt(PathTip, totalTip);
}

void Storage::AddTimer(int amount) {
    totalTimer += amount;
    SaveSystem::SaveInt(PathTimer, totalTimer);
}

void Storage::Register(IUpdateCoin& target, MoneyType type) {
    // A counter that is not an engine::Object has no handle to watch, so Tell calls it without a
    // check and it must outlive its entry in the list.
    auto* object = dynamic_cast<engine::Object*>(&target);
    const Display entry{&target, engine::Handle<engine::Object>(object), object != nullptr};
    if (type == MoneyType::Coin) displayCoin.push_back(entry);
    if (type == MoneyType::Diamond) displayDiamond.push_back(entry);
}

// A copy of the list: a counter told of the change may register another one.
void Storage::Tell(std::vector<Display> displays, int amount, bool flying, engine::Node* target) {
    for (const Display& entry : displays) {
        if (entry.lifeTracked && !entry.life) continue;  // its node went before the wallet's scene
        if (flying)
            entry.display->OnFlyingCoin(amount, FlyingCount(amount), target);
        else
            entry.display->OnUpdateCoin(amount);
    }
}

}  // namespace game
