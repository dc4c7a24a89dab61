#pragma once
// Playing the start-up scene and "Menu" without a screen: script commands that tap the consent
// window's button, a menu tab or a world's card the way a player would, and the state line of the
// scene a launch has reached.

#include "engine/input/ScriptedInput.h"

#include <string>

namespace game {

/// `accept-terms`, `menu-tab NAME` and `open-world ID`.
engine::ScriptCommands MenuCommands();

/// The next thing a player's finger does to open world `iD` from the menu, in screen pixels: tap
/// the 'MyWorld' tab (then wait for the page to slide in), tap the closed age's header to open
/// it, drag the world list (from -> to) toward the card, or tap the card itself, the last move.
/// None when the menu's list does not hold the world.
struct WorldMove {
    enum class Kind { None, Tab, OpenAge, Drag, Card };
    Kind kind = Kind::None;
    engine::Vec2 from{0.0f};
    engine::Vec2 to{0.0f};
};
WorldMove NextWorldMove(const std::string& iD);

/// True once a launch waits for the player: a level has started, "Menu" shows its world list, or
/// the start-up scene shows its consent window.
bool LaunchSettled();

/// The state line of the scene now shown: the level's (ReadPlayState) in a level; in "Menu"
/// {"scene":"Menu","menu_tab":"MyWorld","worlds":[{"iD":..,"priceType":"coin","unlocked":..,
/// "completed":..},...]}; elsewhere {"scene":NAME}.
std::string StateLine();

}  // namespace game
