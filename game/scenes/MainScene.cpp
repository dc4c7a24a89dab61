#include "game/scenes/MainScene.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenTransition.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/building/GameManger.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/PartUI.h"
#include "game/core/MyEvent.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UIManager.h"
#include "game/levels/UITranslate.h"
#include "game/services/AnalyticsMgr.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

constexpr std::string_view RestartLevelLine = "restart_level: {0}";
constexpr std::string_view RestartLevelEvent = "restart_level";
constexpr std::string_view RestartResult = "restart";
constexpr std::string_view LevelParam = "level";
/// The project layer that carries the tray's 3D copies, drawn by the tray camera only.
constexpr int UiObjectLayerIndex = 8;

const engine::Color TrayColour{0.16f, 0.19f, 0.25f, 0.94f};
const engine::Color TabColour{0.95f, 0.78f, 0.36f, 1.0f};
const engine::Color CardColour{1.0f, 1.0f, 1.0f, 0.92f};
const engine::Color ShadeColour{0.1f, 0.1f, 0.12f, 0.6f};
const engine::Color FinishedColour{0.25f, 0.7f, 0.35f, 0.55f};
const engine::Color ButtonColour{0.2f, 0.24f, 0.32f, 0.9f};
const engine::Color CoverColour{0.0f, 0.0f, 0.0f, 0.0f};

/// Draws the tray copies: an orthographic view of the overlay canvas, whose world units are
/// screen pixels, refitted when the screen changes size.
class TrayCamera : public engine::Component {
public:
    void OnLateUpdate() override { Fit(); }
    void Fit() {
        auto* view = node().GetComponent<engine::Camera>();
        if (view == nullptr) return;
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        view->orthographicSize = height * 0.5f;
        node().localPosition = engine::Vec3(width * 0.5f, height * 0.5f, -Distance);
    }
    static constexpr float Distance = 2000.0f;
};

engine::RectTransform& Rect(engine::Node& node, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                            engine::Vec2 position, engine::Vec2 size) {
    engine::RectTransform& rect = engine::RectTransform::Of(node);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::Image& Panel(engine::Node& node, engine::Color colour, bool raycastTarget = true) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = raycastTarget;
    return image;
}

engine::Text& Label(engine::Node& node, const std::string& text, float fontSize, engine::TextAlignment alignment) {
    auto& label = node.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

engine::Button& TopButton(engine::Node& bar, const std::string& name, const std::string& caption, engine::Vec2 anchor,
                          float x) {
    engine::Node& node = bar.CreateChild(name);
    Rect(node, anchor, anchor, {0.5f, 0.5f}, {x, 0}, {130, 130});
    Panel(node, ButtonColour);
    engine::Node& text = node.CreateChild("Label");
    Rect(text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Label(text, caption, 40, engine::TextAlignment::MiddleCenter);
    return node.AddComponent<engine::Button>();
}

void EnsureLayers() {
    if (engine::Layers::NameToLayer(MoveObject::UiObjectLayer) < 0)
        engine::Layers::SetLayerName(UiObjectLayerIndex, std::string(MoveObject::UiObjectLayer));
}

/// The restart button: forgets the building's progress and opens it again.
void Restart() {
    if (HouseGenerator* generator = HouseGenerator::Instance()) generator->DeleteFileSave();
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr) return;
    const std::string levelString = levels->world.levelString;
    engine::Log::Info(fmt::format(RestartLevelLine, levelString));
    if (AnalyticsMgr* analytics = AnalyticsMgr::Instance())
        analytics->ReportEvent(std::string(RestartLevelEvent), {{std::string(LevelParam), levelString}});
    const Inventory* tray = Inventory::Instance();
    const int total = tray ? tray->totalItem : 0;
    const int seconds = tray ? tray->GetSeconds() : 0;
    const int current = tray ? tray->currentItem : 0;
    const int hints = tray ? tray->hints : 0;
    if (levels->hasWorld()) {
        levels->ReloadLevel();
    } else {
        // A building opened without a world: load its scene and the interface again.
        MyEvent::ClearAll();
        const std::string building = engine::SceneManager::GetActiveScene().name;
        engine::SceneManager::LoadScene(building);
        engine::SceneManager::LoadScene(std::string(MainScene::Name), engine::LoadMode::Additive);
    }
    const int progress = total > 0 ? static_cast<int>(static_cast<double>(current) / total * 100.0) : 0;
    levels->ReportFinishEvent(total, std::string(RestartResult), seconds, progress, hints);
}

// --- Templates ---

engine::Node& BuildTabTemplate(engine::Node& bar, engine::ToggleGroup& group) {
    engine::Node& tab = bar.CreateChild("Tab");
    tab.SetActive(false);
    Rect(tab, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {150, MainScene::TabBarHeight - 14});
    Panel(tab, TabColour);
    auto& toggle = tab.AddComponent<engine::Toggle>();
    toggle.SetIsOn(true);
    toggle.SetGroup(&group);
    auto& partUi = tab.AddComponent<PartUI>();
    engine::Node& label = tab.CreateChild("Label");
    Rect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    partUi.text = &Label(label, "1", 48, engine::TextAlignment::MiddleCenter);
    partUi.text->color = engine::Color(0.15f, 0.12f, 0.1f, 1);
    engine::Node& finished = tab.CreateChild("Finished");
    Rect(finished, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Panel(finished, FinishedColour, false);
    partUi.mask = &finished;
    return tab;
}

engine::Node& BuildScrollTemplate(engine::Node& tray) {
    engine::Node& scroll = tray.CreateChild("Scroll");
    scroll.SetActive(false);
    const float height = MainScene::TrayHeight - MainScene::TabBarHeight;
    Rect(scroll, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, height});
    auto& list = scroll.AddComponent<engine::ScrollRect>();
    list.horizontal = true;
    list.vertical = false;
    list.movementType = engine::ScrollMovement::Elastic;
    engine::Node& viewport = scroll.CreateChild("Viewport");
    Rect(viewport, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Panel(viewport, engine::Color(1, 1, 1, 0));
    viewport.AddComponent<engine::RectMask>();
    engine::Node& content = viewport.CreateChild("Content");
    Rect(content, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto& row = content.AddComponent<engine::HorizontalRow>();
    row.padding = {.left = 24, .right = 24, .top = 0, .bottom = 0};
    row.spacing = 20;
    row.childAlignment = engine::RowAlignment::MiddleLeft;
    row.fitWidth = true;
    list.viewport = &engine::RectTransform::Of(viewport);
    list.content = &engine::RectTransform::Of(content);
    return scroll;
}

engine::Node& BuildItemTemplate(engine::Node& tray) {
    engine::Node& item = tray.CreateChild("Item");
    item.SetActive(false);
    Rect(item, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, MainScene::ThumbnailHeight});
    Panel(item, CardColour);
    engine::Node& lock = item.CreateChild("Lock");
    Rect(lock, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Node& shade = lock.CreateChild("Shade");
    Rect(shade, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    Panel(shade, ShadeColour, false);
    auto& move = item.AddComponent<MoveObject>();
    move.mask = &lock;
    return item;
}

}  // namespace

void MainScene::Register() {
    engine::SceneManager::Register(std::string(Name), [](engine::Scene& scene) { Build(scene); });
}

void MainScene::Build(engine::Scene& scene) {
    EnsureLayers();

    // The level session and the tray are created first, so that each is the scene's instance.
    engine::Node& session = scene.CreateNode("GameManger");
    engine::Node& trayManager = scene.CreateNode("Inventory");
    trayManager.SetActive(false);
    session.SetActive(false);

    engine::Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::ScreenOverlay;
    auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
    scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {ReferenceWidth, ReferenceHeight};
    scaler.matchWidthOrHeight = 0;

    // --- The tray ---
    engine::Node& tray = canvasNode.CreateChild("Tray");
    Rect(tray, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, TrayHeight});
    Panel(tray, TrayColour);
    engine::Node& bar = tray.CreateChild("TabBar");
    Rect(bar, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {-280, TabBarHeight});
    auto& tabRow = bar.AddComponent<engine::HorizontalRow>();
    tabRow.padding = {.left = 20, .right = 0, .top = 7, .bottom = 7};
    tabRow.spacing = 12;
    tabRow.childAlignment = engine::RowAlignment::MiddleLeft;
    tabRow.fitWidth = false;
    auto& group = bar.AddComponent<engine::ToggleGroup>();
    group.allowSwitchOff = false;
    engine::Node& tabTemplate = BuildTabTemplate(bar, group);
    engine::Node& counter = tray.CreateChild("Counter");
    Rect(counter, {1, 1}, {1, 1}, {1, 1}, {-24, 0}, {260, TabBarHeight});
    engine::Text& amount = Label(counter, "0/0", 56, engine::TextAlignment::MiddleRight);
    engine::Node& scrollTemplate = BuildScrollTemplate(tray);
    engine::Node& itemTemplate = BuildItemTemplate(tray);
    auto& traySlide = tray.AddComponent<UITranslate>();
    traySlide.to = {0, -TrayHeight};

    // --- The top bar ---
    engine::Node& top = canvasNode.CreateChild("TopBar");
    Rect(top, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, TopBarHeight});
    auto& topSlide = top.AddComponent<UITranslate>();
    topSlide.to = {0, TopBarHeight};
    TopButton(top, "Back", "<", {0, 0.5f}, 100).onClick.AddBoundListener([] {
        if (GameManger* level = GameManger::Instance()) level->BackToMainMenu();
    });
    TopButton(top, "Zoom", "+", {1, 0.5f}, -250).onClick.AddBoundListener([] {
        if (GameManger* level = GameManger::Instance()) level->Zoom();
    });
    TopButton(top, "Restart", "R", {1, 0.5f}, -100).onClick.AddBoundListener([] { Restart(); });

    // --- Completion texts, shown by the completion layout ---
    engine::Node& records = canvasNode.CreateChild("Records");
    records.SetActive(false);
    Rect(records, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {900, 200});
    engine::Node& recordNode = records.CreateChild("TimeRecord");
    Rect(recordNode, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90});
    engine::Text& timeRecord = Label(recordNode, "", 56, engine::TextAlignment::MiddleCenter);
    engine::Node& oldNode = records.CreateChild("TimeOld");
    Rect(oldNode, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80});
    engine::Text& timeOld = Label(oldNode, "", 44, engine::TextAlignment::MiddleCenter);

    // --- The screen cover, above everything ---
    engine::Node& coverNode = canvasNode.CreateChild("Cover");
    Rect(coverNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Image& coverImage = Panel(coverNode, CoverColour, false);
    auto& cover = coverNode.AddComponent<engine::ScreenTransition>();
    cover.cover = &coverImage;

    // --- The camera that draws the tray copies over the building ---
    engine::Node& trayCameraNode = scene.CreateNode("Tray Camera");
    auto& trayCamera = trayCameraNode.AddComponent<engine::Camera>();
    trayCamera.orthographic = true;
    trayCamera.depth = TrayCameraDepth;
    trayCamera.clearFlags = engine::CameraClear::DepthOnly;
    trayCamera.nearClipPlane = 1.0f;
    trayCamera.farClipPlane = TrayCamera::Distance * 2.0f;
    trayCamera.cullingMask = engine::LayerBit(engine::Layers::NameToLayer(MoveObject::UiObjectLayer));
    trayCameraNode.AddComponent<TrayCamera>().Fit();

    // --- Managers, wired to what they use ---
    engine::Node& interfaceNode = scene.CreateNode("UIManager");
    auto& bars = interfaceNode.AddComponent<UIManager>();
    bars.bottom = &traySlide;
    bars.right = &topSlide;
    bars.completeActive.emplace_back(&records);

    auto& inventory = trayManager.AddComponent<Inventory>();
    inventory.amount = &amount;
    inventory.item = &itemTemplate;
    inventory.scroll = &scrollTemplate;
    inventory.toggle = &tabTemplate;
    inventory.uiManager = &bars;
    inventory.transition = &cover;
    inventory.timeRecord = &timeRecord;
    inventory.timeOld = &timeOld;

    auto& level = session.AddComponent<GameManger>();
    level.effect = &cover;
    level.ui = &bars;

    session.SetActive(true);
    trayManager.SetActive(true);
}

}  // namespace game
