#pragma once
// IChallenge: told when a challenge level's clock runs out. The level interface, the parts tray and
// the building generator implement it, and are told in that order.

namespace game {

class IChallenge {
public:
    virtual ~IChallenge() = default;
    virtual void TimeOut() = 0;
};

}  // namespace game
