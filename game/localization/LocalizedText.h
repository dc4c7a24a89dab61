#pragma once
// LocalizedText: binds a text element to a phrase. While enabled it shows the phrase of `key` in
// the current language (or `fallback` when the language lacks it) and shows it again at once
// whenever the language changes, so every visible text follows the player's choice.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace game {

class LocalizedText : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    engine::Component* CloneInto(engine::Node& target) const override;
    void RemapReferences(const engine::CloneMap& map) override;

    /// Shows the phrase in the target element.
    void Refresh();

    // Scene configuration
    std::string key;
    std::optional<std::string> fallback;         // empty: a missing phrase shows ""
    engine::Handle<engine::TextGraphic> target;  // a Text or a RichText
};

}  // namespace game
