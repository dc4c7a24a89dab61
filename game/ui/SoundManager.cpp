#include "game/ui/SoundManager.h"

namespace game {

void SoundManager::OnCreate() { CheckInstance(); }
void SoundManager::OnDestroy() {}
void SoundManager::SetMuteMusic(bool) {}
void SoundManager::SetMuteSfx(bool) {}
void SoundManager::PlayOnShot(std::shared_ptr<const engine::AudioClip>) {}
bool SoundManager::IsPlayingBackground() const { return false; }
void SoundManager::StopMusic(const std::string&, engine::Scene&) {}
}  // namespace game
