#pragma once
// MenuNotice: the short line of the menu and the start-up scene that tells the player why a tap
// did nothing ("not enough coins", "check your internet connection"). It shows the latest text
// for a few seconds; without one in the loaded scenes the text only goes to the developer log.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace game {

class MenuNotice : public engine::Component {
public:
    static constexpr float ShownSeconds = 2.5f;  // real time
    static constexpr std::string_view PushLine = "notice: {0}";

    /// Shows the text on the notice line of the loaded scenes, if there is one.
    static void Push(const std::string& text);

    void OnStart() override;
    void Show(const std::string& text);
    bool IsShown() const;
    /// The text last shown, also after it was hidden.
    const std::string& lastText() const { return last; }

    // Scene configuration
    engine::Handle<engine::Text> label;
    engine::Handle<engine::Node> backing;  // shown and hidden with the line; may be absent

private:
    engine::Routine HideLater();
    void SetShown(bool shown);
    engine::RoutineHandle hiding;
    std::string last;
};

}  // namespace game
