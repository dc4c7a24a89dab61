/*
 * Takes the game from launch to its first playable scene and, separately, tries to show an
 * app-open advertisement. The start waits for a stored policy acceptance, then a routine picks the
 * menu or the tutorial level by the stored tutorial mark. The advertisement runs on its own node,
 * which survives scene loads and destroys itself when done.
 */
#include "game/levels/LoadingScene.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/services/AdManager.h"

#include <fmt/format.h>

namespace game {

int TrackingPrompt::answerStatus = TrackingPrompt::Authorized;
std::vector<int> TrackingPrompt::answers;

int TrackingPrompt::Request() {
    answers.push_back(answerStatus);
    engine::Log::Info(fmt::format(AnswerLine, answerStatus));
    return answerStatus;
}

void TrackingPrompt::ResetShared() {
    answerStatus = Authorized;
    answers.clear();
}

void LoadingScene::RequestTracking(const std::function<void(bool authorized)>& callback) {
    const int status = TrackingPrompt::Request();
    // Statuses 0 to 2 report false and 3 reports true; a value such as -1 or 4 ends here without a
    // call.
    if (status < 0 || status > TrackingPrompt::Authorized || !callback) return;
    callback(status == TrackingPrompt::Authorized);
}

void LoadingScene::RequestTracking() {
    RequestTracking([](bool) {});
    // Stored whatever the tracking answer was, so the next launch skips the window.
    engine::Prefs::SetInt(LoadingScenePrefKey::PolicyTermsNew, 1);
    if (engine::Node* window = GDPRwindow.Get()) window->SetActive(false);
    Continue();
}

std::string_view LoadingScene::GetPolicy() { return LoadingScenePrefKey::PolicyTermsNew; }

bool LoadingScene::PolicyAccepted() { return engine::Prefs::GetInt(LoadingScenePrefKey::PolicyTermsNew, 0) == 1; }

void LoadingScene::OnStart() {
    // The start waits for the player's acceptance the first time; later launches go on at once.
    const bool ask = !PolicyAccepted();
    if (engine::Node* window = GDPRwindow.Get()) window->SetActive(ask);
    if (!ask) Continue();
}

void LoadingScene::Continue() {
    // Begin must run once: a second acceptance would otherwise load the scenes again.
    if (begun) return;
    begun = true;
    StartRoutine(Begin());
}

engine::Routine LoadingScene::Begin() {
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    if (engine::Prefs::GetInt(TutorialPrefKey::FirstTutorial, 0) == 1) {
        co_await engine::EndOfFrame{};
        std::shared_ptr<engine::AsyncSceneLoad> load = engine::SceneManager::LoadSceneAsync(std::string(MenuScene));
        if (load) {
            // Activation is held back for one frame, then released; the load finishes without this
            // routine waiting for it.
            load->allowActivation = false;
            co_await engine::NextFrame{};
            load->allowActivation = true;
        }
        co_return;
    }
    // A first launch: the tutorial level, without a "First_Time" mark and with the mode as it is.
    LevelManager* levels = LevelManager::Instance();
    if (levels != nullptr) levels->world = tutorialScene.world;
    // The level interface goes on top only when the level itself loaded, since it is added to the
    // scene rather than replacing it.
    if (engine::SceneManager::LoadScene(tutorialScene.world.scene))
        engine::SceneManager::LoadScene(std::string(LevelManager::MainScene), engine::LoadMode::Additive);
}

void LoadingAppOpen::OnCreate() { engine::SceneManager::KeepAcrossLoads(node()); }

void LoadingAppOpen::OnStart() { StartRoutine(TryShow()); }

engine::Routine LoadingAppOpen::TryShow() {
    for (int i = 0; i < 3; ++i) co_await engine::EndOfFrame{};
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || ads->IsRemoveAds()) {
        node().Destroy();
        co_return;
    }
    float remaining = WaitSeconds;
    // The ad is checked before time is taken off, so one that is ready shows at once. Otherwise
    // frame times count down from 4 seconds: at 60 frames per second, about 240 checks.
    while (remaining > 0.0f) {
        if (ads->IsAppOpenAdReady()) {
            ads->ShowAppOpenAd();
            break;
        }
        remaining -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Reached after showing the ad as well as after the wait runs out, so the kept node does not
    // linger.
    node().Destroy();
}

}  // namespace game
