#pragma once
// TouchIds: the platform's identifiers of the fingers on the screen (SDL's finger ids, the
// browser's touch identifiers: large, arbitrary, reused at will) mapped to the small ids the game
// sees: a finger that goes down takes the lowest id no finger holds, as phones number their
// touches, and keeps it until it lifts.

#include <cstdint>
#include <map>

namespace app {

class TouchIds {
public:
    /// The id of the finger going down (its own if it is already down).
    int Press(int64_t platformId) {
        if (const int held = Find(platformId); held >= 0) return held;
        int id = 0;
        while (Taken(id)) ++id;
        ids[platformId] = id;
        return id;
    }
    /// The finger's id while it is down, -1 for a finger that is not (it went down off the game).
    int Find(int64_t platformId) const {
        const auto found = ids.find(platformId);
        return found == ids.end() ? -1 : found->second;
    }
    /// The finger lifted: its id is free again.
    void Release(int64_t platformId) { ids.erase(platformId); }

private:
    bool Taken(int id) const {
        for (const auto& [finger, held] : ids)
            if (held == id) return true;
        return false;
    }

    std::map<int64_t, int> ids;
};

}  // namespace app
