#pragma once
// PartUI: the button of one tray tab. It labels the tab, watches the tab's thumbnails and, once
// every one of them is placed, marks the tab finished, tells the tray (OnCompletePart), releases
// the locked thumbnail attached to it and reports the step.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

namespace game {

class MoveObject;

class PartUI : public engine::Component {
public:
    static constexpr std::string_view StepCompleteLine = "{0}/step_complete: {1}";

    engine::Component* CloneInto(engine::Node& targetNode) const override;
    void RemapReferences(const engine::CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Binds the tab to its content row and shows `label` on the button; the finished mark is hidden.
    void Init(engine::Node& content, const std::string& label);
    /// OnPutObjectComplete: finishes the tab once all of its thumbnails are placed.
    void OnChangeValue();
    /// True when every thumbnail of the tab is placed (also when it has none). Gathers them on the
    /// first call; once true the tab stops listening, so it finishes once.
    bool IsCompletePart();

    // Scene configuration
    engine::Handle<engine::Node> mask;        // finished mark over the button
    engine::Handle<engine::Text> text;        // the tab's label

    engine::Handle<engine::Node> _content;
    std::function<void()> unLock;  // releases the locked thumbnail attached to this tab
    std::optional<std::vector<engine::Handle<MoveObject>>> objects;

private:
    void Finish();
    bool IsCompleteAlready() const;
    void StopListening();
    /// The tab's 1-based position among the active tab buttons.
    int TabNumber() const;
    bool listening = false;
};

}  // namespace game
