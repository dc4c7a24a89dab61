#pragma once
// `velmora --render-pictures DIR`: draws the catalogue's pictures of every world's building off-screen
// and writes them into DIR, each where its key puts it; `--render-pictures content` renews the
// shipped ones in place.

#include <filesystem>

namespace app {

/// Exit codes: 0 every picture written, 1 a problem (each said on stderr) or no off-screen renderer.
int RunRenderPictures(const std::filesystem::path& outFolder);

}  // namespace app
