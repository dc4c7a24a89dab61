#pragma once
// The interface's icons, drawn by our own code from simple geometric shapes with rounded ends:
// each icon is a picture of a square cell, painted from signed distances so every edge is
// smooth at any cell size. Plain icons are white, to be tinted by the element's colour; the coin
// and the diamond carry their own colours.

#include "engine/image/Bitmap.h"

#include <string_view>

namespace app {

enum class Icon : int { Back = 0, Zoom, Restart, Hint, Lock, Coin, Diamond, Play, Check, Count };

/// The icon's sprite name without the "icon/" prefix: "back", "zoom", "restart", "hint", "lock",
/// "coin", "diamond", "play", "check".
std::string_view IconName(Icon icon);
/// Whether the icon has colours of its own (the element's colour still multiplies them).
bool IsColoured(Icon icon);
/// The icon in a sizePixels x sizePixels picture on a transparent background.
engine::Bitmap DrawIcon(Icon icon, int sizePixels);

}  // namespace app
