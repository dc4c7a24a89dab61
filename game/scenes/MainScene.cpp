#include "game/scenes/MainScene.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/ParticleEffect.h"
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
#include "game/building/AutoFill.h"
#include "game/building/GameManger.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/building/PartUI.h"
#include "game/building/SaveNotice.h"
#include "game/building/Tip.h"
#include "game/economy/CanvasTravelingObjectSpawner.h"
#include "game/economy/CoinDisplay.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LightItUp.h"
#include "game/levels/SetPersonalization.h"
#include "game/levels/SharedState.h"
#include "game/levels/TimeRecord.h"
#include "game/levels/ToggleLight.h"
#include "game/levels/UIManager.h"
#include "game/levels/UITranslate.h"
#include "game/localization/FontDetect.h"
#include "game/localization/LoadLanguage.h"
#include "game/localization/Translation.h"
#include "game/rewards/AniNoti.h"
#include "game/rewards/RewardPanel.h"
#include "game/scenes/LevelEndPanels.h"
#include "game/scenes/TutorialScene.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/UiContent.h"
#include "game/ui/BackgroundPlay.h"
#include "game/ui/Dialog.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/TransitionDialog.h"

#include <fmt/format.h>

#include <string>

namespace game {

namespace {

constexpr std::string_view RestartLevelLine = "restart_level: {0}";
constexpr std::string_view RestartLevelEvent = "restart_level";
constexpr std::string_view RestartResult = "restart";
constexpr std::string_view LevelParam = "level";
constexpr std::string_view LoadingText = "Loading";
/// The project layer that carries the tray's 3D copies, drawn by the tray camera only.
constexpr int UiObjectLayerIndex = 8;

// The look: white sheets and cards over the sky, navy ink, coral for the tab in view and teal for
// finished ones. Sprites are named shapes and icons the renderer draws.
const engine::Color SheetColour{1.0f, 1.0f, 1.0f, 0.92f};
const engine::Color CardColour{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color InkColour{0.145f, 0.196f, 0.290f, 1.0f};       // #25324A
const engine::Color SelectedColour{1.0f, 0.478f, 0.349f, 1.0f};    // #FF7A59
const engine::Color FinishedColour{0.169f, 0.702f, 0.639f, 1.0f};  // #2BB3A3
const engine::Color IdleTabColour{0.93f, 0.945f, 0.96f, 1.0f};
const engine::Color VeilColour{0.655f, 0.690f, 0.745f, 0.6f};  // #A7B0BE
const engine::Color WhiteColour{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color CoverColour{0.0f, 0.0f, 0.0f, 0.0f};

struct Sprites {
    static constexpr std::string_view Sheet = "sheet";
    static constexpr std::string_view Card = "card";
    static constexpr std::string_view Round = "round";
    static constexpr std::string_view Button = "button";
    static constexpr std::string_view Back = "icon/back";
    static constexpr std::string_view Zoom = "icon/zoom";
    static constexpr std::string_view Restart = "icon/restart";
    static constexpr std::string_view Lock = "icon/lock";
    static constexpr std::string_view Check = "icon/check";
    static constexpr std::string_view Hint = "icon/hint";
    static constexpr std::string_view Play = "icon/play";
    static constexpr std::string_view Coin = "icon/coin";
    static constexpr std::string_view Diamond = "icon/diamond";
    static constexpr std::string_view Panel = "panel";
};

constexpr float TabSize = 96.0f;
constexpr float BadgeSize = 40.0f;
constexpr float ButtonSize = 124.0f;
constexpr float IconSize = 76.0f;
constexpr float PadlockSize = 96.0f;
constexpr float WalletWidth = 200.0f;
constexpr float WalletHeight = 96.0f;
constexpr float WalletIconSize = 72.0f;
constexpr float FlyingIconSize = 72.0f;
constexpr float CountersSize = 44.0f;
constexpr float ToastSize = 40.0f;
const engine::Color LoadingVeilColour{0.145f, 0.196f, 0.290f, 0.55f};  // navy veil

/// Draws the tray's 3D copies over the building and the interface. It sees the level as the level
/// camera does, and the interface canvas stands in front of it at that camera's scale, so the
/// copies live in the level's own world: at rest inside their cards, under the finger when lifted
/// out, and flying to their spots. The canvas draws on the screen as an overlay would.
class TrayCamera : public engine::Component {
public:
    void OnEnable() override { Fit(); }
    void OnLateUpdate() override { Fit(); }
    void Fit() {
        auto* view = node().GetComponent<engine::Camera>();
        const engine::Camera* level = engine::Camera::main();
        if (view == nullptr || level == nullptr || level == view) return;
        const engine::Node& eye = level->node();
        node().SetPosition(eye.position());
        node().SetRotation(eye.rotation());
        view->orthographic = level->orthographic;
        view->orthographicSize = level->orthographicSize;
        view->fieldOfView = level->fieldOfView;
        view->nearClipPlane = level->nearClipPlane;
        view->farClipPlane = level->farClipPlane;
        engine::Canvas* plane = canvas.Get();
        if (plane == nullptr) return;
        const float unitsHigh = static_cast<float>(engine::Screen::height()) / plane->scaleFactor();
        const float metresPerUnit = level->orthographic ? 2.0f * level->orthographicSize / unitsHigh : 1.0f;
        engine::Node& canvasNode = plane->node();
        canvasNode.SetPosition(eye.position() + eye.forward() * plane->planeDistance);
        canvasNode.SetRotation(eye.rotation());
        canvasNode.localScale = engine::Vec3(metresPerUnit);
    }

    engine::Handle<engine::Canvas> canvas;
};

/// Colours a tab button by its state: coral while its section is shown, teal once finished
/// (its finished mark is up), pale otherwise; the number is white on the coloured ones.
class TabLook : public engine::Component {
public:
    void OnLateUpdate() override {
        auto* toggle = node().GetComponent<engine::Toggle>();
        auto* face = node().GetComponent<engine::Image>();
        const auto* tab = node().GetComponent<PartUI>();
        if (toggle == nullptr || face == nullptr) return;
        const engine::Node* mark = tab != nullptr ? tab->mask.Get() : nullptr;
        const bool finished = mark != nullptr && mark->activeSelf();
        face->color = finished ? FinishedColour : toggle->isOn() ? SelectedColour : IdleTabColour;
        if (engine::Text* number = tab != nullptr ? tab->text.Get() : nullptr)
            number->color = finished || toggle->isOn() ? WhiteColour : InkColour;
    }
    engine::Component* CloneInto(engine::Node& target) const override { return &target.AddComponent<TabLook>(); }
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

engine::Image& Panel(engine::Node& node, engine::Color colour, bool raycastTarget = true,
                     std::string_view sprite = {}) {
    auto& image = node.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = raycastTarget;
    image.sprite = std::string(sprite);
    return image;
}

/// An icon centred in its parent, drawn in the given colour; presses go through it.
void Icon(engine::Node& parent, std::string_view sprite, float size, engine::Color colour) {
    engine::Node& icon = parent.CreateChild("Icon");
    Rect(icon, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
    Panel(icon, colour, false, sprite);
}

engine::Text& Label(engine::Node& node, const std::string& text, float fontSize, engine::TextAlignment alignment) {
    auto& label = node.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.raycastTarget = false;
    node.AddComponent<FontDetect>().text = &label;
    return label;
}

engine::Button& TopButton(engine::Node& bar, const std::string& name, std::string_view icon, engine::Vec2 anchor,
                          float x) {
    engine::Node& node = bar.CreateChild(name);
    Rect(node, anchor, anchor, {0.5f, 0.5f}, {x, 0}, {ButtonSize, ButtonSize});
    Panel(node, SheetColour, true, Sprites::Button);
    Icon(node, icon, IconSize, InkColour);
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
        ResetLevelState();
        const std::string building = engine::SceneManager::GetActiveScene().name;
        engine::SceneManager::LoadScene(building);
        engine::SceneManager::LoadScene(std::string(MainScene::Name), engine::LoadMode::Additive);
    }
    const int progress = total > 0 ? static_cast<int>(static_cast<double>(current) / total * 100.0) : 0;
    levels->ReportFinishEvent(total, std::string(RestartResult), seconds, progress, hints);
}

// --- The wallet and the notices ---

/// One flying icon, hidden; bursts copy it onto the canvas, anchored at its lower-left corner.
engine::Node& BuildFlyingIcon(engine::Node& canvasNode, const std::string& name, std::string_view sprite) {
    engine::Node& icon = canvasNode.CreateChild(name);
    icon.SetActive(false);
    Rect(icon, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {FlyingIconSize, FlyingIconSize});
    Panel(icon, WhiteColour, false, sprite);
    return icon;
}

/// A counter at the top centre: a white pill with the currency's icon and the balance.
void BuildCounter(engine::Node& bar, const std::string& name, MoneyType type, float x, engine::Canvas& canvas,
                  engine::Node& origin, engine::Node& flying) {
    engine::Node& counter = bar.CreateChild(name);
    Rect(counter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {WalletWidth, WalletHeight});
    Panel(counter, SheetColour, false, Sprites::Panel);
    engine::Node& icon = counter.CreateChild("Icon");
    Rect(icon, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {WalletHeight / 2, 0}, {WalletIconSize, WalletIconSize});
    Panel(icon, WhiteColour, false, type == MoneyType::Coin ? Sprites::Coin : Sprites::Diamond);
    engine::Node& amountNode = counter.CreateChild("Amount");
    Rect(amountNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {WalletHeight / 2, 0}, {-WalletHeight, 0});
    engine::Text& amount = Label(amountNode, "0", CountersSize, engine::TextAlignment::MiddleCenter);
    amount.color = InkColour;
    auto& spawner = counter.AddComponent<CanvasTravelingObjectSpawner>();
    spawner.canvas = &canvas;
    spawner.coinTemplate = type == MoneyType::Coin ? &flying : nullptr;
    spawner.diamondTemplate = type == MoneyType::Diamond ? &flying : nullptr;
    spawner.startPoint = &origin;
    spawner.isWidth = true;  // the canvas matches the screen's width
    if (type == MoneyType::Coin) {
        spawner.coinAudio = engine::SoundBank::CoinChime();
    } else {
        spawner.diamondAudio = engine::SoundBank::DiamondChime();
    }
    auto& display = counter.AddComponent<CoinDisplay>();
    display.type = type;
    display.spawner = &spawner;
    display.setting.coin = &icon;
    display.setting.text = &amount;
}

/// The toast, rising from above the tray, and the loading overlay that covers the level.
void BuildNotices(engine::Node& canvasNode) {
    engine::Node& root = canvasNode.CreateChild("AniNoti");
    root.SetActive(false);
    Rect(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Node& spot = root.CreateChild("ToastSpot");
    Rect(spot, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, MainScene::TrayHeight + 180}, {0, 0});
    engine::Node& toast = spot.CreateChild("Toast");
    Rect(toast, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {880, 120});
    engine::Image& back = Panel(toast, SheetColour, false, Sprites::Panel);
    engine::Node& line = toast.CreateChild("Text");
    Rect(line, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-48, 0});
    engine::Text& text = Label(line, "", ToastSize, engine::TextAlignment::MiddleCenter);
    text.color = InkColour;
    engine::Node& loading = root.CreateChild("Loading");
    Rect(loading, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Panel(loading, LoadingVeilColour, true);  // holds the player's taps while a video loads
    engine::Node& card = loading.CreateChild("Card");
    Rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 160});
    Panel(card, CardColour, false, Sprites::Panel);
    engine::Node& label = card.CreateChild("Text");
    Rect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Label(label, std::string(LoadingText), 48, engine::TextAlignment::MiddleCenter).color = InkColour;
    loading.SetActive(false);
    auto& notice = root.AddComponent<AniNoti>();
    notice.target = &toast;
    notice.image = &back;
    notice.text = &text;
    notice.loadingPanel = &loading;
    root.SetActive(true);
}

// --- Templates ---

engine::Node& BuildTabTemplate(engine::Node& bar, engine::ToggleGroup& group) {
    engine::Node& tab = bar.CreateChild("Tab");
    tab.SetActive(false);
    Rect(tab, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {TabSize, TabSize});
    Panel(tab, IdleTabColour, true, Sprites::Round);
    tab.AddComponent<TabLook>();
    auto& toggle = tab.AddComponent<engine::Toggle>();
    toggle.SetIsOn(true);
    toggle.SetGroup(&group);
    auto& partUi = tab.AddComponent<PartUI>();
    engine::Node& label = tab.CreateChild("Label");
    Rect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    partUi.text = &Label(label, "1", 44, engine::TextAlignment::MiddleCenter);
    partUi.text->color = InkColour;
    // The finished mark: a white badge with a check at the button's upper right.
    engine::Node& finished = tab.CreateChild("Finished");
    Rect(finished, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {BadgeSize, BadgeSize});
    Panel(finished, WhiteColour, false, Sprites::Round);
    Icon(finished, Sprites::Check, BadgeSize * 0.8f, FinishedColour);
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
    Panel(viewport, engine::Color{1, 1, 1, 0});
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
    Panel(item, CardColour, true, Sprites::Card);
    // The lock: a grey veil over the card with a padlock. Its first child is the overlay the
    // thumbnail sizes to the card's width; the veil itself follows the card. Only a locked card
    // gets one (a building has a few among thousands of cards), so it is a template of its own
    // beside the card's.
    engine::Node& lock = tray.CreateChild("Lock");
    lock.SetActive(false);
    Rect(lock, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Node& shade = lock.CreateChild("Shade");
    Rect(shade, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    engine::Node& veil = lock.CreateChild("Veil");
    Rect(veil, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Panel(veil, VeilColour, false, Sprites::Card);
    Icon(veil, Sprites::Lock, PadlockSize, WhiteColour);
    auto& move = item.AddComponent<MoveObject>();
    move.lockTemplate = &lock;
    return item;
}

// --- The hint button and the auto-fill button ---

struct HintParts {
    engine::Handle<engine::Node> hintButton;
    engine::Handle<engine::Node> autoFillButton;
};

HintParts BuildHints(engine::Node& top, engine::Node& canvasNode, Inventory& inventory) {
    engine::Button& hintButton = TopButton(top, "Hint", Sprites::Hint, {0, 0.5f}, 250);
    engine::Node& badge = hintButton.node().CreateChild("Badge");
    Rect(badge, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-14, -14}, {56, 56});
    Panel(badge, SelectedColour, false, Sprites::Round);
    engine::Node& badgeText = badge.CreateChild("Count");
    Rect(badgeText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Text& count = Label(badgeText, "3", 32, engine::TextAlignment::MiddleCenter);
    count.color = WhiteColour;
    Tip& tip = hintButton.node().AddComponent<Tip>();
    tip.noti = &count;
    hintButton.onClick.AddBoundListener([handle = engine::Handle<Tip>(&tip)] {
        if (Tip* button = handle.Get()) button->ShowTip();
    });

    // Offered with a hint, just above the tray on the right: place the part after a video.
    engine::Node& fill = canvasNode.CreateChild("AutoFill");
    Rect(fill, {1, 0}, {1, 0}, {1, 0}, {-24, MainScene::TrayHeight + 24}, {300, 110});
    Panel(fill, SelectedColour, true, Sprites::Button);
    engine::Node& fillIcon = fill.CreateChild("Video");
    Rect(fillIcon, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60, 0}, {64, 64});
    Panel(fillIcon, WhiteColour, false, Sprites::Play);
    engine::Node& fillLabel = fill.CreateChild("Label");
    Rect(fillLabel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-80, 0});
    Label(fillLabel, "Place it", 40, engine::TextAlignment::MiddleCenter).color = WhiteColour;
    AutoFill& autoFill = fill.AddComponent<AutoFill>();
    fill.AddComponent<engine::Button>().onClick.AddBoundListener([handle = engine::Handle<AutoFill>(&autoFill)] {
        if (AutoFill* button = handle.Get()) button->WatchVideo();
    });
    fill.SetActive(false);
    inventory.autoFill = &autoFill;
    return {&hintButton.node(), &fill};
}

// --- The completion: the light-up dialog, the light switch and the reward panel ---

/// Closes a dialog once its content has closed itself (the light-up button hides its content).
class CloseWithContent : public engine::Component {
public:
    void OnUpdate() override {
        if (const engine::Node* shown = content.Get(); shown != nullptr && !shown->activeSelf())
            node().SetActive(false);
    }
    engine::Handle<engine::Node> content;
};

/// A card over the tray, which is done with once the building is: the finished building stays in
/// full view above it.
engine::Node& DialogCard(engine::Node& parent, const std::string& name, float height) {
    engine::Node& card = parent.CreateChild(name);
    Rect(card, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {1020, height});
    Panel(card, CardColour, true, Sprites::Card);
    return card;
}

engine::Node& DialogTitle(engine::Node& card, const std::string& text) {
    engine::Node& title = card.CreateChild("Title");
    Rect(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-60, 110});
    Label(title, text, 64, engine::TextAlignment::MiddleCenter).color = InkColour;
    return title;
}

engine::Button& DialogButton(engine::Node& card, const std::string& name, const std::string& text, float y,
                             engine::Color colour, engine::Text** label = nullptr) {
    engine::Node& node = card.CreateChild(name);
    Rect(node, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, y}, {560, 130});
    Panel(node, colour, true, Sprites::Button);
    engine::Node& labelNode = node.CreateChild("Label");
    Rect(labelNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Text& shown = Label(labelNode, text, 48, engine::TextAlignment::MiddleCenter);
    shown.color = WhiteColour;
    if (label != nullptr) *label = &shown;
    return node.AddComponent<engine::Button>();
}

void BuildCompletion(engine::Scene& scene, engine::Node& area, UIManager& bars) {
    // The reward panel is built with the other panels that close the level (bars.reward).
    RewardPanel* reward = bars.reward.Get();

    // The light-up dialog: its content closes when the building is lit; the dialog itself is
    // closed by the no-thanks button, or once its content is gone. Both it and the lights switch
    // stand in the area above the banner, which would otherwise cover the no-thanks button.
    engine::Node& lightNode = area.CreateChild("LightPanel");
    Rect(lightNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Node& lightCard = DialogCard(lightNode, "Content", 470);
    DialogTitle(lightCard, "Light it up?");
    engine::Text* lightLabel = nullptr;
    engine::Button& lightButton = DialogButton(lightCard, "LightItUp", "Light it up", 180, SelectedColour, &lightLabel);
    engine::Node& videoIcon = lightButton.node().CreateChild("Video");
    Rect(videoIcon, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {70, 0}, {72, 72});
    Panel(videoIcon, WhiteColour, false, Sprites::Play);
    engine::RectTransform& labelRect = engine::RectTransform::Of(lightLabel->node());
    labelRect.SetInsets({.left = 131, .right = 20, .bottom = 0, .top = 0});
    engine::Button& noThanks = DialogButton(lightCard, "NoThanks", "No, thanks", 36, VeilColour);
    engine::Handle<engine::Node> dialog(&lightNode);
    noThanks.onClick.AddBoundListener([dialog] {
        if (engine::Node* shown = dialog.Get()) ClosePanel(*shown);
    });
    LightItUp& lightUp = lightButton.node().AddComponent<LightItUp>();
    lightUp.button = &lightButton;
    lightUp.rewardPanel = reward;
    lightUp.noThankBtn = &noThanks.node();
    lightUp.video = &videoIcon;
    lightUp.textRect = &labelRect;
    engine::Node& sparkleNode = scene.CreateNode("LightSparkle");
    auto& sparkle = sparkleNode.AddComponent<engine::ParticleEffect>();
    sparkle.duration = 1.0f;
    lightUp.particleSystem = &sparkle;
    lightNode.AddComponent<CloseWithContent>().content = &lightCard;
    lightNode.AddComponent<TransitionDialog>();
    lightNode.SetActive(false);
    bars.lightPanel = &lightNode;

    // The lights switch of a lit building, shown with the completion layout.
    engine::Node& switchNode = area.CreateChild("LightSwitch");
    Rect(switchNode, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, MainScene::TrayHeight + 90}, {ButtonSize, ButtonSize});
    Panel(switchNode, SheetColour, true, Sprites::Button);
    Icon(switchNode, Sprites::Hint, IconSize, InkColour);
    auto& lightToggle = switchNode.AddComponent<engine::Toggle>();
    lightToggle.SetIsOnWithoutNotify(true);
    switchNode.AddComponent<ToggleLight>().toggle = &lightToggle;
    switchNode.SetActive(false);
    bars.completeActive.emplace_back(&switchNode);
}

/// The control that puts the finished building behind the menu, with its check mark while it is
/// there; shown with the completion layout.
void BuildMenuBackground(engine::Node& canvasNode, UIManager& bars, const Level& menuBackground) {
    constexpr float Width = 420.0f;
    engine::Node& node = canvasNode.CreateChild(std::string(MainScene::MenuBackgroundButton));
    node.SetActive(false);
    // Under the completion texts, clear of the panels that close the level.
    Rect(node, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-Width / 2 - 38, -MainScene::TopBarHeight - 300}, {Width, ButtonSize});
    Panel(node, SheetColour, true, Sprites::Button);
    engine::Node& labelNode = node.CreateChild("Label");
    Rect(labelNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, 0}, {-100, 0});
    // Two lines of it fit the button.
    Label(labelNode, Translation::Get("menu_background", "Menu background"), 36, engine::TextAlignment::MiddleCenter)
        .color = InkColour;
    engine::Node& mark = node.CreateChild("Chosen");
    Rect(mark, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-60, 0}, {76, 76});
    Panel(mark, FinishedColour, false, Sprites::Round);
    Icon(mark, Sprites::Check, 56, WhiteColour);
    auto& choice = node.AddComponent<SetPersonalization>();
    choice.defaultLevel = menuBackground;
    choice.toggle = &mark;
    node.AddComponent<engine::Button>().onClick.AddListener([handle = engine::Handle<SetPersonalization>(&choice)] {
        if (SetPersonalization* chosen = handle.Get()) chosen->SetThisMap();
    });
    bars.completeActive.emplace_back(&node);
}

}  // namespace

void MainScene::Register(const Level& menuBackground) {
    engine::SceneManager::Register(std::string(Name),
                                   [menuBackground](engine::Scene& scene) { Build(scene, menuBackground); });
}

void MainScene::Build(engine::Scene& scene, const Level& menuBackground) {
    EnsureLayers();
    // The player's language is current before any text of the interface is shown.
    scene.CreateNode("LoadLanguage").AddComponent<LoadLanguage>();

    // The level session and the tray are created first, so that each is the scene's instance.
    engine::Node& session = scene.CreateNode("GameManger");
    engine::Node& trayManager = scene.CreateNode("Inventory");
    trayManager.SetActive(false);
    session.SetActive(false);

    engine::Node& canvasNode = scene.CreateNode("Canvas");
    auto& canvas = canvasNode.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::CanvasRenderMode::ScreenCamera;  // stands in front of the tray camera
    auto& scaler = canvasNode.AddComponent<engine::CanvasScaler>();
    scaler.mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {ReferenceWidth, ReferenceHeight};
    scaler.matchWidthOrHeight = 0;

    // --- The area above the banner; it holds everything but the cover ---
    engine::Node& content = canvasNode.CreateChild("Content");
    Rect(content, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    content.AddComponent<UiContent>();

    // --- The tray ---
    engine::Node& tray = content.CreateChild("Tray");
    Rect(tray, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, TrayHeight});
    engine::Image& traySheet = Panel(tray, SheetColour, true, Sprites::Sheet);
    engine::Node& bar = tray.CreateChild("TabBar");
    Rect(bar, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {-280, TabBarHeight});
    auto& tabRow = bar.AddComponent<engine::HorizontalRow>();
    tabRow.padding = {.left = 32, .right = 0, .top = 7, .bottom = 7};
    tabRow.spacing = 20;
    tabRow.childAlignment = engine::RowAlignment::MiddleLeft;
    tabRow.fitWidth = false;
    auto& group = bar.AddComponent<engine::ToggleGroup>();
    group.allowSwitchOff = false;
    engine::Node& tabTemplate = BuildTabTemplate(bar, group);
    engine::Node& counter = tray.CreateChild("Counter");
    Rect(counter, {1, 1}, {1, 1}, {1, 1}, {-24, 0}, {260, TabBarHeight});
    engine::Text& amount = Label(counter, "0/0", 48, engine::TextAlignment::MiddleRight);
    amount.color = InkColour;
    engine::Node& scrollTemplate = BuildScrollTemplate(tray);
    engine::Node& itemTemplate = BuildItemTemplate(tray);
    auto& traySlide = tray.AddComponent<UITranslate>();
    traySlide.to = {0, -TrayHeight};

    // --- The top bar ---
    engine::Node& top = content.CreateChild("TopBar");
    Rect(top, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, TopBarHeight});
    auto& topSlide = top.AddComponent<UITranslate>();
    topSlide.to = {0, TopBarHeight + SettingsPanel::ButtonDrop};  // the settings button under the bar goes too
    TopButton(top, "Back", Sprites::Back, {0, 0.5f}, 100).onClick.AddBoundListener([] {
        if (GameManger* level = GameManger::Instance()) level->BackToMainMenu();
    });
    TopButton(top, "Zoom", Sprites::Zoom, {1, 0.5f}, -250).onClick.AddBoundListener([] {
        if (GameManger* level = GameManger::Instance()) level->Zoom();
    });
    TopButton(top, "Restart", Sprites::Restart, {1, 0.5f}, -100).onClick.AddBoundListener([] { Restart(); });

    // --- Sound and brightness settings, and the building's music ---
    SettingsPanel::Build(content, top, traySheet);
    scene.CreateNode("Music").AddComponent<BackgroundPlay>().autoClip = true;

    // --- The wallet's counters; bursts fly from the middle of the screen unless told otherwise ---
    engine::Node& origin = canvasNode.CreateChild("BurstOrigin");
    Rect(origin, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Node& flyingCoin = BuildFlyingIcon(canvasNode, "FlyingCoin", Sprites::Coin);
    engine::Node& flyingDiamond = BuildFlyingIcon(canvasNode, "FlyingDiamond", Sprites::Diamond);
    BuildCounter(top, std::string(CoinCounterName), MoneyType::Coin, -115, canvas, origin, flyingCoin);
    BuildCounter(top, std::string(DiamondCounterName), MoneyType::Diamond, 110, canvas, origin, flyingDiamond);

    // --- Completion texts, shown by the completion layout ---
    engine::Node& records = content.CreateChild("Records");
    records.SetActive(false);
    Rect(records, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -TopBarHeight - 20}, {900, 200});
    engine::Node& recordNode = records.CreateChild("TimeRecord");
    Rect(recordNode, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90});
    engine::Text& timeRecord = Label(recordNode, "", 56, engine::TextAlignment::MiddleCenter);
    timeRecord.color = InkColour;
    engine::Node& oldNode = records.CreateChild("TimeOld");
    Rect(oldNode, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80});
    engine::Text& timeOld = Label(oldNode, "", 44, engine::TextAlignment::MiddleCenter);
    timeOld.color = InkColour;
    records.AddComponent<TimeRecord>().target = {&recordNode, &oldNode};

    // --- The notice of a placement that could not be saved, hidden until then ---
    engine::Node& noticeNode = content.CreateChild("SaveNotice");
    Rect(noticeNode, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -TopBarHeight - 240}, {900, 80});
    engine::Text& noticeText = Label(noticeNode, "", 44, engine::TextAlignment::MiddleCenter);
    noticeText.color = InkColour;
    noticeNode.AddComponent<SaveNotice>().label = &noticeText;

    // --- The panels that close the level, filled in once the interface exists ---
    engine::Node& levelEnd = content.CreateChild("LevelEnd");
    Rect(levelEnd, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    BuildNotices(canvasNode);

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
    trayCamera.cullingMask = engine::LayerBit(engine::Layers::NameToLayer(MoveObject::UiObjectLayer));
    trayCameraNode.AddComponent<TrayCamera>().canvas = &canvas;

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
    inventory.putSound = engine::SoundBank::WoodClick();

    auto& level = session.AddComponent<GameManger>();
    level.effect = &cover;
    level.ui = &bars;

    LevelEndPanels::BuildChallengePanels(levelEnd, bars);
    LevelEndPanels::BuildRewardPanel(levelEnd, canvas, cover, bars);
    const HintParts hintParts = BuildHints(top, canvasNode, inventory);
    bars.completeDeactive.push_back(hintParts.hintButton);
    bars.completeDeactive.push_back(hintParts.autoFillButton);
    BuildCompletion(scene, content, bars);
    BuildMenuBackground(canvasNode, bars, menuBackground);
    level.tutorial2 = &BuildZoomTutorial(scene);
    // The cover stays above everything built since.
    coverNode.SetSiblingIndex(canvasNode.childCount() - 1);

    session.SetActive(true);
    trayManager.SetActive(true);
}

}  // namespace game
