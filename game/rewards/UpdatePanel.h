#pragma once
// UpdatePanel: a start-up gate that holds the player until the network can be reached. With its
// preference key present it only says "Loading".

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/rewards/RewardKeys.h"

#include <string>
#include <string_view>

namespace game {

class UpdatePanel : public engine::Component {
public:
    static constexpr std::string_view LoadingText = "Loading";
    static constexpr std::string_view CheckingText = "Checking Your Connection";
    static constexpr std::string_view FailedText = "Fail to connect";

    /// Starts the gate.
    void OnStart() override;

    // Scene configuration
    std::string version{UpdatePromptPrefKey::DefaultKey};  // preference key, tested for presence
    engine::Handle<engine::Text> text;
    engine::Handle<engine::Node> panel;
    bool connected = false;

private:
    engine::Routine Gate();
    void SetText(std::string_view value);
};

}  // namespace game
