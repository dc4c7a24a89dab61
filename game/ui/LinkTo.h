#pragma once
// LinkTo: a button that opens a web or store page through the platform.

#include "engine/scene/Component.h"

#include <string>

namespace game {

class LinkTo : public engine::Component {
public:
    void OpenLink(const std::string& url);
};

}  // namespace game
