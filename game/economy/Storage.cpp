#include "game/economy/Storage.h"

#include "engine/scene/Node.h"
#include "game/economy/EconomyKeys.h"
#include "game/economy/SaveSystem.h"

namespace game {

void Storage::OnCreate() {
    if (!CheckInstance()) return;
    totalCoin = SaveSystem::LoadInt(StorageSaveKey::Coin, 0);
    totalDiamond = SaveSystem::LoadInt(StorageSaveKey::Diamond, 0);
    totalTip = SaveSystem::LoadInt(StorageSaveKey::Tip, StorageSaveKey::TipWhenMissing);
    totalTimer = SaveSystem::LoadInt(StorageSaveKey::StorageTimer, StorageSaveKey::StorageTimerWhenMissing);
}

Storage& Storage::Ensure() {
    if (Storage* found = engine::SceneManager::FindAny<Storage>()) return *found;
    return engine::Node::Create(std::string(NodeName)).AddComponent<Storage>();
}

void Storage::AddCoin(int amount) {
    totalCoin += amount;
    SaveSystem::SaveInt(StorageSaveKey::Coin, totalCoin);
}

void Storage::AddDiamond(int amount) {
    totalDiamond += amount;
    SaveSystem::SaveInt(StorageSaveKey::Diamond, totalDiamond);
}

void Storage::AddTip(int amount) {
    totalTip = SaveSystem::LoadInt(StorageSaveKey::Tip, StorageSaveKey::TipWhenMissing) + amount;
    SaveSystem::SaveInt(StorageSaveKey::Tip, totalTip);
}

void Storage::AddTimer(int amount) {
    totalTimer += amount;
    SaveSystem::SaveInt(StorageSaveKey::StorageTimer, totalTimer);
}

}  // namespace game
