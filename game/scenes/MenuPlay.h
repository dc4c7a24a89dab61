#pragma once
// Playing the start-up scene and "Menu" without a screen: script commands that tap the consent
// window's button, a menu tab or a world's card the way a player would, and the state line of the
// scene a launch has reached.

#include "engine/input/ScriptedInput.h"

#include <string>

namespace game {

/// `accept-terms`, `menu-tab NAME` and `open-world ID`.
engine::ScriptCommands MenuCommands();

/// True once a launch waits for the player: a level has started, "Menu" shows its world list, or
/// the start-up scene shows its consent window.
bool LaunchSettled();

/// The state line of the scene now shown: the level's (ReadPlayState) in a level; in "Menu"
/// {"scene":"Menu","menu_tab":"MyWorld","worlds":[{"iD":..,"priceType":"coin","unlocked":..,
/// "completed":..},...]}; elsewhere {"scene":NAME}.
std::string StateLine();

}  // namespace game
