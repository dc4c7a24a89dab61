#pragma once
// Page: one page of a chapter book; a locked page shows its lock and keeps its content closed.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class Page : public engine::Component {
public:
    void Init(bool isLock, const std::string& content);

    // Scene configuration
    engine::Handle<engine::Node> target;
    engine::Handle<engine::Node> lockImage;
    engine::Handle<engine::Node> panel;
    engine::Handle<engine::Text> text;
};

}  // namespace game
