#pragma once
// The game's state that lives outside the scene tree: the build-event bus, the press a thumbnail is
// handling, the building-turning lock, the singleton instances, the developer log switch and the phrase library.
// Opening a level resets what the previous level left behind; a fresh start resets all of it.

namespace game {

/// Empties the build-event bus and frees a thumbnail press and the turning lock left by the last
/// level. Every path that loads a level scene calls it before the load.
void ResetLevelState();
/// ResetLevelState, then the rest as a fresh start has it: the bus's start-up flag off, every
/// singleton instance forgotten, the video-record log on, the phrase library empty, no pictures
/// folder and no last capture. For the test fixture.
void ResetSharedState();

}  // namespace game
