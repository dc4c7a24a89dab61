#pragma once
// Playing a level without a screen: the script commands that play it the way a player would
// (drag a part from the tray onto its spot, pick a tab) and the state a run prints at the end.

#include "engine/input/ScriptedInput.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The four balances as the save store holds them.
struct WalletState {
    int coin = 0;
    int diamond = 0;
    int tip = 0;
    int time = 0;
};

/// What a player or the save file can see of the level being played.
struct PlayState {
    std::vector<int> ids;     // every part identifier, in discovery order
    std::vector<int> placed;  // identifiers the save file holds, as the last save that succeeded wrote them
    std::string counter;      // the tray counter's text
    int tab = 0;              // selected tab, 1-based; 0 without a tray
    int facing = 0;           // the current turning control's facing, degrees
    bool complete = false;
    WalletState wallet;
    std::vector<std::string> panels;   // open dialogs and overlays, topmost first
    std::vector<std::string> buttons;  // what `tap` accepts now, topmost first
    std::string language;              // the stored language; "" until the player picks one
    bool adsRemoved = false;
    std::string scene;  // the active scene's name
};

/// Reads the state of the level loaded in the current engine.
PlayState ReadPlayState();
/// One JSON line: {"ids":[...],"placed":[...],"counter":"3/10","tab":1,"facing":0,"complete":false,
/// "wallet":{"coin":0,"diamond":0,"tip":3,"time":3},"panels":[...],"buttons":[...],"language":"",
/// "ads_removed":false,"scene":"..."}.
std::string ToJson(const PlayState& state);

/// The game's script commands: `drag-part ID`, `tab N`, `tap NAME`, `clock +DURATION` (moves the
/// wall clock on while the frames go on), and the maintainer's `notice TEXT` and
/// `reward coin|diamond|tip|time N`.
engine::ScriptCommands PlayCommands();
/// Seconds of a `clock` step: "+" then a whole number and s, m, h or d; nothing for other text.
std::optional<double> ClockStep(std::string_view text);

/// Screen point of a part's thumbnail and of the spot it is dropped on; empty when the part has
/// no thumbnail in the tray (placed or unknown).
/// The next thing a player's finger does to bring part `partId` onto its spot, in screen pixels:
/// tap the part's tray tab, swipe the building a quarter turn (from -> to), slide the tray until
/// the thumbnail is in view, or drag the thumbnail (lifted first) to the spot. None when the part
/// has no thumbnail (placed, or unknown). Turns and scrolls stop being asked for after a few of
/// each (turnsDone, scrollsDone), so a part that cannot be fitted still ends in a drag.
struct DragMove {
    enum class Kind { None, Tab, Swipe, Scroll, Drag };
    Kind kind = Kind::None;
    engine::Vec2 from{0.0f};
    engine::Vec2 to{0.0f};
};
DragMove NextDragMove(int partId, int turnsDone = 0, int scrollsDone = 0);

/// Queues a finger slid from `from` to `to` as a player does: a quarter of the way in two frames
/// (a clear direction at once), the rest over `frames`, then lifted, and `settleFrames` frames
/// for what it started to come to rest.
void SlideAndSettle(engine::ScriptedInput& script, engine::Vec2 from, engine::Vec2 to, int frames, int settleFrames);

std::optional<engine::Vec2> ThumbnailPoint(int partId);
std::optional<engine::Vec2> SpotPoint(int partId);
/// The names of the open dialogs and overlays, topmost first.
std::vector<std::string> OpenPanels();

}  // namespace game
