#pragma once
// `velmora --contact-sheet FILE`: one picture of every catalogue world finished, for the docs: each
// world's finished card picture (as `--render-pictures` drew it into the content folder) on a tile
// with the world's name under it, the tutorial first, then the ages' worlds in menu order, then
// the big map.

#include <filesystem>

namespace app {

/// Exit codes: 0 the sheet was written, 1 a problem (said on stderr). A world without a finished
/// picture (a coming-soon card) is left out and named on stdout.
int RunContactSheet(const std::filesystem::path& outFile);

}  // namespace app
