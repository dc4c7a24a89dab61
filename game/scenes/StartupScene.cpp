/*
 * Registers the start-up scene and fills it with a camera, the title, the consent window, the
 * notice line and the two start-up behaviours. Build makes the window first, because LoadingScene
 * is given pointers to the window and its terms line, and the accept button then calls back into
 * LoadingScene. Layout and texts are set here, while the decision to show the window is left to
 * the behaviour.
 */
#include "game/scenes/StartupScene.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/levels/LoadingScene.h"
#include "game/localization/Translation.h"
#include "game/scenes/SceneParts.h"

#include <string>

namespace game {

namespace {

using namespace scene_parts;

constexpr std::string_view TitleText = "Velmora";
constexpr std::string_view ConsentHeading = "Before you play";
constexpr std::string_view ConsentBody =
    "We use your device's advertising identifier to measure our adverts and keep the game free. "
    "Your progress stays on this device.";
constexpr std::string_view TermsText = "Privacy policy  |  Terms of use";
constexpr std::string_view AcceptText = "Accept and play";

}  // namespace

void StartupScene::Register(const Level& tutorial) {
    // The level is captured by value, because the scene may be built long after Register has
    // returned and the caller's own level has gone.
    engine::SceneManager::Register(std::string(Name), [tutorial](engine::Scene& scene) { Build(scene, tutorial); });
}

void StartupScene::Build(engine::Scene& scene, const Level& tutorial) {
    engine::Node& cameraNode = scene.CreateNode("Main Camera");
    auto& camera = cameraNode.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = Sky;

    engine::Canvas& canvas = PortraitCanvas(scene);
    engine::Node& root = canvas.node();
    engine::Node& title = root.CreateChild("Title");
    Rect(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -360}, {0, 200});
    Label(title, Translation::Get("game_title", TitleText), 120, engine::TextAlignment::MiddleCenter);

    // The consent window, shown by the start-up behaviour until the player accepts.
    engine::Node& window = root.CreateChild(std::string(ConsentWindow));
    // Switched off before its contents are added, so that no part of the window appears while the
    // scene is being built.
    window.SetActive(false);
    Fill(window);
    Panel(window, Veil);  // catches presses outside the card
    engine::Node& card = window.CreateChild("Card");
    // The card is 760 high. From its top, the heading takes 50 to 150 and the body 170 to 450; the
    // terms, placed from the bottom, take 480 to 540 and the button 570 to 700. A longer body text
    // has only the 30 units above the terms to grow into.
    Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {900, 760});
    Panel(card, Card, true, "card");
    engine::Node& heading = card.CreateChild("Heading");
    Rect(heading, {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-80, 100});
    Label(heading, Translation::Get("consent_title", ConsentHeading), 60, engine::TextAlignment::MiddleCenter);
    engine::Node& body = card.CreateChild("Body");
    Rect(body, {0, 1}, {1, 1}, {0.5f, 1}, {0, -170}, {-120, 280});
    Label(body, Translation::Get("consent_text", ConsentBody), 40, engine::TextAlignment::UpperCenter, Muted);
    engine::Node& terms = card.CreateChild("Terms");
    Rect(terms, {0, 0}, {1, 0}, {0.5f, 0}, {0, 220}, {-80, 60});
    Label(terms, Translation::Get("consent_terms", TermsText), 36, engine::TextAlignment::MiddleCenter, Teal);
    engine::Node& accept = card.CreateChild(std::string(AcceptButton));
    Rect(accept, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {600, 130});
    engine::Button& acceptButton =
        CaptionButton(accept, Translation::Get("consent_accept", AcceptText), Coral, White, 50);

    BuildNotice(root, 160);

    engine::Node& startNode = scene.CreateNode("LoadingScene");
    // The node stays inactive while the fields are filled and the button is bound, and is
    // activated only afterwards. Anything the behaviour does on activation then finds the tutorial
    // level, the window and the terms in place.
    startNode.SetActive(false);
    auto& start = startNode.AddComponent<LoadingScene>();
    start.tutorialScene = tutorial;
    start.GDPRwindow = &window;
    start.terms = &terms;
    engine::Handle<LoadingScene> startHandle(&start);
    // The listener holds a handle rather than a pointer, so a press after the behaviour has gone
    // does nothing.
    acceptButton.onClick.AddBoundListener([startHandle] {
        if (LoadingScene* s = startHandle.Get()) s->RequestTracking();
    });
    startNode.SetActive(true);

    scene.CreateNode("LoadingAppOpen").AddComponent<LoadingAppOpen>();
}

}  // namespace game
