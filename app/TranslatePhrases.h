#pragma once
// `velmora --translate-phrases KEY...`: the phrase tool on the command line.

#include "app/CommandLine.h"

namespace app {

/// Fills the missing languages of the keys; 0 when every entry asked for was filled, 1 when one
/// stayed missing, 2 when there is nothing to ask (no content folder, no translation address).
int RunTranslatePhrases(const CommandLine& options);

}  // namespace app
