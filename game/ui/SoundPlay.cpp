/*
 * Hands the clip to the sound manager; without either, nothing plays.
 */
#include "game/ui/SoundPlay.h"

#include "game/ui/SoundManager.h"

namespace game {

void SoundPlay::Play() {
    if (!audioClip) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOnShot(audioClip);
}

}  // namespace game
