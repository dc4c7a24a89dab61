#pragma once
// Package: what a shop offer or a gift pack grants, a list of hint, diamond, coin or ad-removal
// entries. The priced button that sells it decides how it is paid for.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/economy/MoneyType.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class Package : public engine::Component {
public:
    struct Setting {
        engine::Handle<engine::Node> target;  // where its flying icons start
        int32_t value = 0;
        engine::Handle<engine::Text> text;  // shows "x" + value; may be empty
        RewardType type = RewardType::Non;
    };

    /// Every entry with a text shows "x" + its amount.
    void OnStart() override;

    /// The kind of the only entry, Non for none or several.
    RewardType type() const;
    /// Grants the entries in order; each gain is stored at once.
    void Reward();

    std::vector<Setting> settings;
};

}  // namespace game
