#pragma once
// Downloads of worlds, played without a screen: the script line that lets the network catch up
// with frames that run faster than it, and the download's part of the state line.

#include "engine/input/ScriptedInput.h"

#include <nlohmann/json.hpp>

namespace game {

/// `wait-download [BYTES]`: runs frames until the download the panel follows has ended, or has
/// received at least BYTES bytes; then logs "download: BYTES/TOTAL STATE". A tap's download that
/// has not started yet is waited for while its connection check is on the way.
engine::ScriptCommands DownloadCommands();

/// Adds {"download": {"world","scene","bytes","total","state","cancelled"}} to a state line once a
/// download has been started in this run; adds nothing before.
void AddDownloadState(nlohmann::ordered_json& line);

}  // namespace game
