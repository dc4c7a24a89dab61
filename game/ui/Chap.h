#pragma once
// Chap: one chapter button of the chapter list; a locked chapter shows its lock.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class Chap : public engine::Component {
public:
    void Init(const std::string& title, bool isLock, std::function<void()> action);

    // Scene configuration
    engine::Handle<engine::Text> nameChap;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> lockImage;
    std::string lockSprite;
    std::string unlockSprite;
    engine::Handle<engine::Node> lockTarget;
};

}  // namespace game
