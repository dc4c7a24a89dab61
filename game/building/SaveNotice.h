#pragma once
// SaveNotice: the short line of the level interface that tells the player a placement could not be
// saved. The generator shows it once when its saves start failing; it hides itself after a few
// seconds. The placement itself stays in memory and goes out with the next save that succeeds.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace game {

class SaveNotice : public engine::Component {
public:
    static constexpr std::string_view PhraseKey = "save_failed";
    static constexpr std::string_view ProgressNotSavedText = "Progress could not be saved";
    static constexpr float ShownSeconds = 3.0f;  // real time, so a paused game still hides it

    /// Starts hidden.
    void OnStart() override;
    /// Shows the line for ShownSeconds; a second call while shown starts the time again.
    void Show();
    bool IsShown() const;

    // Scene configuration
    engine::Handle<engine::Text> label;

private:
    engine::Routine HideLater();
    engine::RoutineHandle hiding;
};

}  // namespace game
