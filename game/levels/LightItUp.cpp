/*
 * Runs the completion dialog's light-up offer, whose path depends on one stored flag. While the
 * flag is unset, start-up strips the dialog down to a free offer and a press lights the building
 * at once; afterwards a press goes through a rewarded video. Both paths end in the same success
 * step, which updates the reward panel, the house and the dialog's content.
 */
#include "game/levels/LightItUp.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/building/House.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/localization/Translation.h"
#include "game/rewards/RewardPanel.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/RewardedVideo.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

bool FirstLightUsed() { return engine::Prefs::GetInt(LightItUpPrefKey::FirstTimeLight, 0) != 0; }

}  // namespace

void LightItUp::OnStart() {
    if (engine::Button* own = button.Get()) own->onClick.AddListener(this, &LightItUp::WatchVideo);
    if (FirstLightUsed()) return;
    if (engine::Node* decline = noThankBtn.Get()) decline->Destroy();
    if (engine::Node* icon = video.Get()) icon->Destroy();
    if (engine::RectTransform* label = textRect.Get()) {
        // Starting from the current insets keeps top and bottom as laid out; only the sides
        // change.
        engine::Insets insets = label->insets();
        insets.left = FreeLabelLeft;
        insets.right = FreeLabelRight;
        label->SetInsets(insets);
    }
}

void LightItUp::WatchVideo() {
    if (!FirstLightUsed()) {
        OnSuccess();
        // From here on a press takes the video path, and the next dialog keeps its icon and
        // decline button.
        engine::Prefs::SetInt(LightItUpPrefKey::FirstTimeLight, 1);
        return;
    }
    RewardedVideo::Watch(std::string(Placement), Translation::Get(NotReadyPhrase),
                         [self = engine::Handle<LightItUp>(this)](bool earned) {
                             // The answer arrives through a callback, so the component is reached
                             // by handle: if it is gone by then, or no reward was earned, nothing
                             // is lit or reported.
                             LightItUp* lighting = self.Get();
                             if (!earned || lighting == nullptr) return;
                             lighting->OnSuccess();
                             const LevelManager* levels = LevelManager::Instance();
                             const std::string level = levels ? levels->world.levelString : std::string();
                             if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
                                 analytics->ReportEvent(std::string(EventName), {{std::string(LevelParam), level}});
                             engine::Log::Info(fmt::format(LitLine, level));
                         });
}

void LightItUp::OnSuccess() {
    if (engine::ParticleEffect* sparkle = particleSystem.Get()) sparkle->Play();
    if (RewardPanel* panel = rewardPanel.Get()) panel->canShowAd = false;
    if (House* house = engine::SceneManager::FindAny<House>()) house->ShowBuilt();
    if (engine::Node* parent = node().parent()) parent->SetActive(false);
}

}  // namespace game
