/*
 * Rebuilds the catalogue's derived flags from stored completion marks and a remote switch, and
 * publishes pictures and completed identifiers through statics that outlive the component. Ages
 * are walked in order, because each one's lock depends on the age before it.
 */
#include "game/levels/ListWorld.h"

#include "engine/loop/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelManager.h"
#include "game/services/RemoteSettings.h"

#include <algorithm>

namespace game {

std::string ListWorld::DefaultImage;
std::string ListWorld::ComingSoonImage;
std::vector<std::string> ListWorld::Id;

void ListWorld::ResetShared() {
    DefaultImage.clear();
    ComingSoonImage.clear();
    Id.clear();
}

void ListWorld::OnCreate() { Refresh(); }

void ListWorld::Refresh() {
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    DefaultImage = defaultImage;
    ComingSoonImage = comingSoonImage;
    const bool reverse = RemoteSettings::GetBool(RemoteKey::ReverseElementAndroid);
    for (std::size_t a = 0; a < ages.size(); ++a) {
        // The first age keeps its configured flag. For later ones true means still closed: with
        // needToUnlock 5, a previous count of 4 gives true and 5 gives false.
        Age& age = ages[a];
        // The previous age is already refreshed in this pass, so its count is current.
        if (a > 0) age.isUnLock = ages[a - 1].isDone() < age.needToUnlock;
        const bool keepsAuthored =
            age.levelTable.name == LevelTable::NormalBuilding || age.levelTable.name == LevelTable::PopularBuilding;
        for (Level& level : age.levelTable.worlds) {
            World& w = level.world;
            if (age.levelTable.randomElementAllCountry) w.randomElement = true;
            // Applied last, so outside the two named tables the remote switch overrides the
            // all-country setting.
            if (!keepsAuthored) w.randomElement = reverse;
            const bool done = engine::Prefs::GetInt(w.iD, 0) == 1;
            w.isDone = done;
            if (done && std::find(Id.begin(), Id.end(), w.iD) == Id.end()) Id.push_back(w.iD);
        }
    }
    if (LevelManager* levels = LevelManager::Instance()) levels->totalLevelDone = static_cast<int32_t>(Id.size());
}

}  // namespace game
