#pragma once
// Notification: a badge with a free text, such as the hint button's count or "ad".

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class Notification : public engine::Component {
public:
    void Push(const std::string& content);
    void Pull();

    // Scene configuration
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> text;
};

}  // namespace game
