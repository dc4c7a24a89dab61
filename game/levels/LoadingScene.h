#pragma once
// The start-up scene's behaviour. LoadingScene sends a first-time player straight into the
// tutorial level and a returning one to "Menu", and carries the consent window's acceptance, which
// asks the platform for tracking authorization and stores the acceptance. LoadingAppOpen gives an
// app-open advertisement a few seconds at start. TrackingPrompt stands in for the platform's
// tracking-authorization request: it answers with the status it is set to and records each answer.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "game/levels/World.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace game {

/// The platform's tracking-authorization request, as far as the game can see it.
class TrackingPrompt {
public:
    /// The platform's statuses: 0 not determined, 1 restricted, 2 denied, 3 authorized.
    static constexpr int Authorized = 3;
    static constexpr std::string_view AnswerLine = "tracking authorization: {0}";

    /// Asks; the answer is the status the stand-in is set to, recorded and logged.
    static int Request();
    /// The status the next request answers with (authorized unless a test changes it).
    static int answerStatus;
    /// Every answer given in this run, in order.
    static std::vector<int> answers;
    static void ResetShared();
};

class LoadingScene : public engine::Component {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr std::string_view MenuScene = "Menu";

    /// Asks the platform for tracking authorization; the callback hears true for "authorized" and
    /// false for the statuses 0 to 2; any other status calls nothing.
    static void RequestTracking(const std::function<void(bool authorized)>& callback);
    /// The consent window's acceptance: asks for tracking (the answer changes nothing), stores the
    /// acceptance, closes the window and goes on with the start.
    void RequestTracking();
    static std::string_view GetPolicy();
    /// True once the player has accepted the privacy policy and terms.
    static bool PolicyAccepted();

    /// Shows the consent window until the policy is accepted; then (or at once) starts the game.
    void OnStart() override;

    // Scene configuration
    Level tutorialScene;
    engine::Handle<engine::Node> GDPRwindow;
    engine::Handle<engine::Node> terms;
    std::vector<std::string> eu;

private:
    void Continue();
    engine::Routine Begin();
    bool begun = false;
};

class LoadingAppOpen : public engine::Component {
public:
    static constexpr float WaitSeconds = 4.0f;

    /// Keeps its node across scene loads.
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine TryShow();
};

}  // namespace game
