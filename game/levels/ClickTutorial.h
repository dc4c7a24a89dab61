#pragma once
// ClickTutorial: a one-time hint on a toggle of the interface. It shows until the toggle is first
// switched on and never again after that.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Node;
class Toggle;
}  // namespace engine

namespace game {

class ClickTutorial : public engine::Component {
public:
    void OnStart() override;

    // Scene configuration
    engine::Handle<engine::Node> hint;    // the hint's template
    engine::Handle<engine::Node> parent;  // where the hint is placed
    engine::Handle<engine::Toggle> toggle;
    std::string key;  // the hint's name

    engine::Handle<engine::Node> go;  // the hint shown

private:
    void Used(bool isOn);
};

}  // namespace game
