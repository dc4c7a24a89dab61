#include "game/scenes/MenuScene.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/economy/Storage.h"
#include "game/levels/ClickTutorial.h"
#include "game/levels/DisplayWorld.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ListWorld.h"
#include "game/levels/LoadPreviewMap.h"
#include "game/levels/MenuTabs.h"
#include "game/levels/ScrollEvent.h"
#include "game/levels/WorldButton.h"
#include "game/levels/WorldTreeList.h"
#include "game/localization/Translation.h"
#include "game/localization/TranslationTime.h"
#include "game/rewards/Daily.h"
#include "game/rewards/DailyGift.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/NotiReward.h"
#include "game/rewards/RewardPanels.h"
#include "game/rewards/TimeReward.h"
#include "game/rewards/WheelSpinner.h"
#include "game/scenes/SceneParts.h"
#include "game/services/UiContent.h"
#include "game/ui/BackgroundPlay.h"
#include "game/ui/FocusButton.h"
#include "game/ui/ItemStore.h"
#include "game/ui/MusicLibrary.h"
#include "game/ui/ToggleSwitchAnimation.h"

#include <array>
#include <cctype>
#include <memory>
#include <string>

namespace game {

namespace {

using namespace scene_parts;

constexpr float BadgeWidth = 190.0f;
constexpr float BadgeHeight = 76.0f;
constexpr float TabIconSize = 64.0f;
const engine::Color BigMapSea{0.498f, 0.698f, 0.812f, 1.0f};  // #7FB2CF
const engine::Color BigMapOutline{1.0f, 1.0f, 1.0f, 0.35f};
const engine::Color FocusGlow{1.0f, 0.478f, 0.349f, 0.35f};  // coral, behind the chosen tab

/// What a page whose feature comes later says, per tab; an empty text is a page of its own.
struct LaterPage {
    std::string_view title;
    std::string_view text;
};
constexpr std::array<LaterPage, MenuTab::Count> LaterPages{{
    {"Gifts", ""},
    {"Journey", ""},
    {"My World", ""},
    {"My House", "Decorating your house comes in a later update."},
    {"Shop", ""},
}};

/// Keeps the balance labels at the top of the menu in step with the wallet.
class MenuBalances : public engine::Component {
public:
    void OnLateUpdate() override {
        const Storage* wallet = Storage::Instance();
        if (wallet == nullptr) return;
        if (engine::Text* label = coins.Get()) label->text = std::to_string(wallet->TotalCoin());
        if (engine::Text* label = diamonds.Get()) label->text = std::to_string(wallet->TotalDiamond());
    }
    engine::Handle<engine::Text> coins;
    engine::Handle<engine::Text> diamonds;
};

/// Colours a tab button coral while its tab is chosen.
class MenuTabLook : public engine::Component {
public:
    void OnLateUpdate() override {
        const auto* toggle = node().GetComponent<engine::Toggle>();
        auto* face = node().GetComponent<engine::Image>();
        if (toggle == nullptr || face == nullptr) return;
        face->color = toggle->isOn() ? Coral : Pale;
        if (engine::Text* text = label.Get()) text->color = toggle->isOn() ? White : Ink;
    }
    engine::Handle<engine::Text> label;
};

engine::Node& Child(engine::Node& parent, const std::string& name) { return parent.CreateChild(name); }

/// "MyWorld" -> "myworld": the phrase keys of the tab names.
std::string PhraseKeyName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void BuildBalance(engine::Node& bar, const std::string& name, std::string_view icon, float x,
                  engine::Handle<engine::Text>& into) {
    engine::Node& pill = Child(bar, name);
    Rect(pill, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, {300, 100});
    Panel(pill, Card, false, "button");
    engine::Node& iconNode = Child(pill, "Icon");
    Rect(iconNode, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {55, 0}, {70, 70});
    Panel(iconNode, White, false, icon);
    engine::Node& amount = Child(pill, "Amount");
    Rect(amount, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-110, 0});
    into = &Label(amount, "0", 50, engine::TextAlignment::MiddleCenter);
}

/// The frame of a page whose feature comes later: its title and a plain line saying so.
/// A compact frame stands at the bottom of its page and leaves the building behind the menu in view.
void BuildLaterPage(engine::Node& page, const LaterPage& later, std::string_view key, bool compact) {
    engine::Node& frame = Child(page, "Frame");
    if (compact)
        Rect(frame, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 420});
    else
        Fill(frame, 40);
    Panel(frame, Sheet, false, "panel");
    engine::Node& title = Child(frame, "Title");
    Rect(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, compact ? -30.0f : -60.0f}, {-80, 110});
    Label(title, Translation::Get(std::string(key) + "_title", later.title), 72, engine::TextAlignment::MiddleCenter);
    engine::Node& text = Child(frame, "Text");
    Rect(text, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-160, 300});
    Label(text, Translation::Get(std::string(key) + "_later", later.text), 46, engine::TextAlignment::MiddleCenter,
          Muted);
}

void BuildHeaderRow(engine::Node& row) {
    Rect(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-60, MenuScene::HeaderHeight - 20});
    engine::Image& background = Panel(row, Card, true, "card");
    auto& header = row.AddComponent<AgeHeaderItem>();
    header.mImageTile = &background;
    header.mButton = &row.AddComponent<engine::Button>();
    engine::Node& avatar = Child(row, "Avatar");
    Rect(avatar, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80, 0}, {96, 96});
    header.mImageAvtTile = &Panel(avatar, Teal, false, "round");
    engine::Node& label = Child(row, "Label");
    Rect(label, {0, 0}, {1, 1}, {0, 0.5f}, {150, 0}, {-330, 0});
    header.mText = &Label(label, "", header.labelSize, engine::TextAlignment::MiddleLeft);
    // The arrow's holder turns by the expanded state; the triangle inside points right at -90.
    engine::Node& arrow = Child(row, "Arrow");
    Rect(arrow, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-70, 0}, {60, 60});
    engine::Node& triangle = Icon(arrow, "icon/play", 56, Ink);
    triangle.SetLocalEulerAngles({0, 0, 90});
    header.mArrow = &arrow;
    engine::Node& done = Child(row, "Done");
    Rect(done, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-150, 0}, {64, 64});
    Panel(done, Teal, false, "round");
    Icon(done, "icon/check", 48, White);
    header.doneLabel = &done;
    engine::Node& badge = Child(row, "New");
    Rect(badge, {0, 1}, {0, 1}, {0.5f, 0.5f}, {60, -10}, {110, 56});
    Panel(badge, Coral, false, "button");
    engine::Node& newText = Child(badge, "Label");
    Fill(newText);
    Label(newText, Translation::Get("new", "NEW"), 34, engine::TextAlignment::MiddleCenter, White);
    header.newLabel = &badge;
    engine::Node& mask = Child(row, "Closed");
    Fill(mask);
    Panel(mask, Veil, false, "card");
    header.mask = &mask;
}

engine::Node& BuildCard(engine::Node& row, const std::string& name, float x) {
    engine::Node& card = Child(row, name);
    Rect(card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, 0}, {MenuScene::CardWidth, MenuScene::CardHeight});
    Panel(card, Card, true, "card");
    auto& world = card.AddComponent<WorldButton>();
    world.button = &card.AddComponent<engine::Button>();
    engine::Node& picture = Child(card, "Picture");
    Rect(picture, {0, 0}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, -120});
    world.image = &Panel(picture, Pale, false, "panel");
    engine::Node& photo = Child(picture, "Photo");
    Fill(photo);
    photo.AddComponent<engine::RawImage>().raycastTarget = false;
    photo.SetActive(false);
    engine::Node& band = Child(card, "NameBand");
    Rect(band, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100});
    Panel(band, Clear, false);
    world.mask = &band;
    engine::Node& nameNode = Child(card, "Name");
    Rect(nameNode, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    world.nameOfWorld = &Label(nameNode, "", 36, engine::TextAlignment::MiddleCenter);
    engine::Node& badge = Child(card, "Badge");
    Rect(badge, {0, 0}, {0, 0}, {0, 0}, {16, 12}, {BadgeWidth, BadgeHeight});
    Panel(badge, Ink, false, "button");
    for (auto [icon, field] :
         {std::pair{"coin", &world.coin}, std::pair{"diamond", &world.diamond}, std::pair{"play", &world.video}}) {
        engine::Node& iconNode = Child(badge, icon);
        Rect(iconNode, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {40, 0}, {56, 56});
        Panel(iconNode, White, false, std::string("icon/") + icon);
        *field = &iconNode;
    }
    engine::Node& price = Child(badge, "Price");
    Rect(price, {0, 0}, {1, 1}, {0.5f, 0.5f}, {34, 0}, {-76, 0});
    world.price = &Label(price, "", 42, engine::TextAlignment::MiddleCenter, White);
    engine::Node& lock = Child(card, "Lock");
    Rect(lock, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-60, -60}, {84, 84});
    Panel(lock, Ink, false, "round");
    Icon(lock, "icon/lock", 54, White);
    world.lockMark = &lock;
    engine::Node& done = Child(card, "Done");
    Rect(done, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-60, -60}, {84, 84});
    Panel(done, Teal, false, "round");
    Icon(done, "icon/check", 56, White);
    world.doneMark = &done;
    engine::Node& soon = Child(card, "ComingSoon");
    Rect(soon, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40}, {-40, 110});
    Panel(soon, Veil, false, "panel");
    engine::Node& soonText = Child(soon, "Label");
    Fill(soonText);
    Label(soonText, Translation::Get(WorldTreeList::ComingSoonKey, WorldTreeList::ComingSoonText), 48,
          engine::TextAlignment::MiddleCenter, White);
    world.comingSoonMark = &soon;
    return card;
}

void BuildWorldRow(engine::Node& row) {
    Rect(row, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, MenuScene::RowHeight});
    auto& pair = row.AddComponent<WorldExpand>();
    pair.button1 = BuildCard(row, "Card1", -MenuScene::CardWidth / 2 - 15).GetComponent<WorldButton>();
    pair.button2 = BuildCard(row, "Card2", MenuScene::CardWidth / 2 + 15).GetComponent<WorldButton>();
}

/// A world list filling `area`: the scroll view with its two row templates, and over the view the
/// sticky header of the age at its top.
template <class List>
List& BuildWorldList(engine::Node& area, const std::string& name, ListWorld& catalogue) {
    engine::Node& listNode = Child(area, name);
    Fill(listNode);
    Panel(listNode, Clear);
    auto& scroll = listNode.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    engine::Node& viewport = Child(listNode, "Viewport");
    Fill(viewport);
    Panel(viewport, Clear);
    viewport.AddComponent<engine::RectMask>();
    engine::Node& content = Child(viewport, "Content");
    Rect(content, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
    scroll.viewport = &engine::RectTransform::Of(viewport);
    scroll.content = &engine::RectTransform::Of(content);
    auto& list = listNode.AddComponent<engine::ListView>();
    list.spacing = 20;
    list.estimatedRowHeight = MenuScene::RowHeight;
    list.AddRowTemplate(std::string(AgeTreeList::HeaderTemplate), BuildHeaderRow);
    list.AddRowTemplate(std::string(AgeTreeList::RowTemplate), BuildWorldRow);
    // The sticky header stands over the view's top edge, clipped with the list.
    engine::Node& stickyHolder = Child(listNode, "StickyHeader");
    Fill(stickyHolder);
    stickyHolder.AddComponent<engine::RectMask>();
    engine::Node& sticky = Child(stickyHolder, "Header");
    BuildHeaderRow(sticky);
    auto& tree = listNode.AddComponent<List>();
    tree.mLoopListView = &list;
    tree.listWorld = &catalogue;
    tree.mStickeyHeadItem = sticky.GetComponent<AgeHeaderItem>();
    tree.mStickeyHeadItemRf = &engine::RectTransform::Of(sticky);
    return tree;
}

/// The tutorial's pointing hand over the 'Journey' tab until the player first opens it.
void BuildJourneyHint(engine::Node& bar, engine::Node& journeyTab) {
    constexpr float HandSize = 110.0f;
    engine::Node& hand = Child(bar, "JourneyHint");
    hand.SetActive(false);
    Rect(hand, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 20}, {HandSize, HandSize});
    Panel(hand, White, false, "round");
    engine::Node& tip = Child(hand, "Fingertip");
    Rect(tip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {HandSize * 0.45f, HandSize * 0.45f});
    Panel(tip, Coral, false, "round");
    auto& hint = bar.AddComponent<ClickTutorial>();
    hint.hint = &hand;
    hint.parent = &journeyTab;
    hint.toggle = journeyTab.GetComponent<engine::Toggle>();
    hint.key = std::string(MenuScene::JourneyHintKey);
}

/// The 'Journey' page: the big map on top, built piece by piece as the player plays it, and under
/// it every age open in the second world list.
void BuildJourneyPage(engine::Node& page, ListWorld& catalogue, const Level& bigMap,
                      const std::vector<BigMapPiece>& pieces) {
    float listTop = 0;
    if (!bigMap.world.iD.empty()) {
        constexpr float FrameHeight = 620.0f;
        constexpr float MapWidth = 900.0f;
        constexpr float MapHeight = 400.0f;
        engine::Node& frame = Child(page, std::string(MenuScene::BigMapNode));
        Rect(frame, {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-60, FrameHeight});
        Panel(frame, Card, false, "card");
        engine::Node& title = Child(frame, "Title");
        Rect(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-80, 90});
        Label(title, Translation::Get(bigMap.world.tile, bigMap.world.nameOfWorld), 56,
              engine::TextAlignment::MiddleCenter);
        // The sea under the map is its button; the map itself swells when tapped.
        engine::Node& sea = Child(frame, std::string(MenuScene::BigMapButton));
        Rect(sea, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {MapWidth + 20, MapHeight + 20});
        Panel(sea, BigMapSea, true, "panel");
        // The ground the map covers, from above; z grows towards the viewer, so downwards.
        engine::Vec2 low(0.0f), high(0.0f);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const engine::Vec2 a = pieces[i].centre - pieces[i].size * 0.5f;
            const engine::Vec2 b = pieces[i].centre + pieces[i].size * 0.5f;
            low = i == 0 ? a : glm::min(low, a);
            high = i == 0 ? b : glm::max(high, b);
        }
        const engine::Vec2 extent = glm::max(high - low, engine::Vec2(1.0f));
        const float scale = std::min(MapWidth / extent.x, MapHeight / extent.y);
        const engine::Vec2 middle = (low + high) * 0.5f;
        auto place = [&](engine::Node& parent, const BigMapPiece& piece, engine::Color colour) {
            engine::Node& node = Child(parent, piece.name);
            const engine::Vec2 at = (piece.centre - middle) * scale;
            Rect(node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {at.x, -at.y}, piece.size * scale);
            Panel(node, colour, false, "panel");
        };
        // Outlines of the pieces still to build, under the map that shows the built ones.
        engine::Node& outlines = Child(sea, "Outlines");
        Fill(outlines, 10);
        for (const BigMapPiece& piece : pieces) place(outlines, piece, BigMapOutline);
        engine::Node& mapNode = Child(sea, "Map");
        Fill(mapNode, 10);
        for (const BigMapPiece& piece : pieces) place(mapNode, piece, piece.color);
        auto& display = mapNode.AddComponent<DisplayWorld>();
        display.level = bigMap;
        sea.AddComponent<engine::Button>().onClick.AddListener([handle = engine::Handle<DisplayWorld>(&display)] {
            if (DisplayWorld* map = handle.Get()) map->OnClick();
        });
        engine::Node& progress = Child(frame, "Progress");
        Rect(progress, {0, 1}, {1, 1}, {0.5f, 1}, {0, -96}, {-80, 60});  // room for Thai marks above and below
        display.progressLabel = &Label(progress, "", 36, engine::TextAlignment::MiddleCenter, Muted);
        listTop = FrameHeight + 40;
    }
    engine::Node& area = Child(page, "EventArea");
    Rect(area, {0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -listTop});
    BuildWorldList<ScrollEvent>(area, std::string(MenuScene::EventList), catalogue);
}

/// A child area of a page that one reward panel fills, `margin` inside its anchors.
engine::Node& Area(engine::Node& page, const std::string& name, engine::Vec2 min, engine::Vec2 max, float margin = 16) {
    engine::Node& area = Child(page, name);
    Rect(area, min, max, {0.5f, 0.5f}, {0, 0}, {-margin, -margin});
    return area;
}

/// The dot with a number in the upper right corner of a tab button.
NotiReward& TabBadge(engine::Node& tab) {
    engine::Node& node = Child(tab, "Badge");
    node.SetActive(false);
    Rect(node, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-18, -18}, {52, 52});
    engine::Node& dot = Child(node, "Dot");
    Fill(dot);
    Panel(dot, Coral, false, "round");
    engine::Node& count = Child(dot, "Count");
    Fill(count);
    engine::Text& label = Label(count, "", 30, engine::TextAlignment::MiddleCenter, White);
    auto& badge = node.AddComponent<NotiReward>();
    badge.icon = &dot;
    badge.text = &label;
    node.SetActive(true);
    return badge;
}

/// The 'Gift' page fits a portrait screen whole: the calendar on top, the gift packs below it and
/// the prize wheel beside the timed reward at the bottom. Every panel's badge counts on the tab's;
/// the calendar counts there through the tab's DailyButton, so one open claim counts once.
void BuildGiftPage(engine::Node& page, const MenuRewardsBalance& balance, NotiReward& tabBadge,
                   DailyButton& dailyButton) {
    DailyReward& calendar = BuildDailyRewardPanel(Area(page, "CalendarArea", {0, 0.66f}, {1, 1}), balance);
    calendar.dailyButton = &dailyButton;
    DailyGift& gifts = BuildDailyGiftPanel(Area(page, "GiftPackArea", {0, 0.42f}, {1, 0.66f}), balance);
    if (NotiReward* badge = gifts.noti.Get()) badge->passValue = &tabBadge;
    WheelSpinner& wheel = BuildPrizeWheelPanel(Area(page, "WheelArea", {0, 0}, {0.5f, 0.42f}), balance);
    if (NotiReward* badge = wheel.noti.Get()) badge->passValue = &tabBadge;
    TimeReward& timed = BuildTimedRewardPanel(Area(page, "TimedArea", {0.5f, 0}, {1, 0.42f}), balance);
    if (TimeRewardDisplay* display = timed.display.Get())
        if (NotiReward* badge = display->noti.Get()) badge->passValue = &tabBadge;
}

/// The 'Shop' page: its title and the row of offers under it.
void BuildShopPage(engine::Node& page, const MenuRewardsBalance& balance) {
    engine::Node& title = Child(page, "Title");
    Rect(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 110});
    Label(title, Translation::Get("menu_shop_title", "Shop"), 72, engine::TextAlignment::MiddleCenter);
    engine::Node& offers = Child(page, "OfferArea");
    Rect(offers, {0, 1}, {1, 1}, {0.5f, 1}, {0, -180}, {-32, 380});
    BuildItemStore(offers, balance);
}

}  // namespace

void MenuScene::Register(const Catalogue& catalogue, std::optional<MenuRewardsBalance> rewards,
                         std::vector<BigMapPiece> bigMapPieces) {
    engine::SceneManager::Register(
        std::string(Name),
        [shared = std::make_shared<const Catalogue>(catalogue),
         balance = std::make_shared<const std::optional<MenuRewardsBalance>>(std::move(rewards)),
         pieces = std::make_shared<const std::vector<BigMapPiece>>(std::move(bigMapPieces))](engine::Scene& scene) {
            Build(scene, *shared, balance->has_value() ? &**balance : nullptr, *pieces);
        });
}

void MenuScene::Build(engine::Scene& scene, const Catalogue& catalogue, const MenuRewardsBalance* rewards,
                      const std::vector<BigMapPiece>& bigMapPieces) {
    engine::Node& cameraNode = scene.CreateNode("Main Camera");
    auto& camera = cameraNode.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = Sky;
    scene.CreateNode("Music").AddComponent<BackgroundPlay>().music = std::string(MusicLibrary::MenuKey);

    // The catalogue first: its load refreshes the done flags the cards show.
    engine::Node& catalogueNode = scene.CreateNode("ListWorld");
    catalogueNode.SetActive(false);
    auto& listWorld = catalogueNode.AddComponent<ListWorld>();
    listWorld.ages = catalogue.ages;
    listWorld.defaultImage = catalogue.defaultImage;
    listWorld.comingSoonImage = catalogue.comingSoonImage;
    catalogueNode.SetActive(true);
    Storage::Ensure();

    // The finished building behind the menu.
    engine::Node& previewNode = scene.CreateNode("LoadPreviewMap");
    auto& preview = previewNode.AddComponent<LoadPreviewMap>();
    preview.defaultLevel = catalogue.preview;
    for (const Age& age : catalogue.ages)
        for (const Level& level : age.levelTable.worlds)
            if (level.world.isLocal && !level.world.scene.empty()) preview.buildingScenes.push_back(level.world.scene);

    engine::Canvas& canvas = PortraitCanvas(scene);
    canvas.node().AddComponent<TranslationTime>();  // the countdowns' time patterns in the player's language
    // Everything stands above the banner strip while advertisements are on, the tab bar included.
    engine::Node& root = Child(canvas.node(), "AboveBanner");
    Rect(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    root.AddComponent<UiContent>();

    // --- The pages, side by side in a strip that slides ---
    engine::Node& pages = Child(root, "Pages");
    Rect(pages, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (TabBarHeight - TopBarHeight) / 2},
         {0, -(TabBarHeight + TopBarHeight)});
    Panel(pages, Clear, false);
    pages.AddComponent<engine::RectMask>();
    engine::Node& strip = Child(pages, "Strip");
    Fill(strip);
    std::vector<engine::Node*> pageNodes;
    for (int id = 0; id < MenuTab::Count; ++id) {
        const std::string name(MenuTab::Name(id));
        engine::Node& page = Child(strip, "Page " + name);
        Fill(page);
        pageNodes.push_back(&page);
        const LaterPage& later = LaterPages[static_cast<std::size_t>(id)];
        if (name == "MyWorld")
            BuildWorldList<WorldTreeList>(page, std::string(WorldList), listWorld);
        else if (name == "Journey")
            BuildJourneyPage(page, listWorld, catalogue.bigMap, bigMapPieces);
        else if (!later.text.empty())
            BuildLaterPage(page, later, "menu_" + PhraseKeyName(name), name == "House");
    }

    // --- The top bar with the balances ---
    engine::Node& top = Child(root, "TopBar");
    Rect(top, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, TopBarHeight});
    auto& balances = top.AddComponent<MenuBalances>();
    BuildBalance(top, "Coins", "icon/coin", 40, balances.coins);
    BuildBalance(top, "Diamonds", "icon/diamond", 370, balances.diamonds);

    // --- The tab bar ---
    engine::Node& bar = Child(root, "TabBar");
    Rect(bar, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, TabBarHeight});
    Panel(bar, Sheet, true, "sheet");
    auto& group = bar.AddComponent<engine::ToggleGroup>();
    group.allowSwitchOff = false;
    // The marker glides behind the chosen tab, which is wider than the others; the tabs stand in
    // a row so that the others make room as it grows.
    engine::Node& marker = Child(bar, "Focus");
    Rect(marker, {0, 1}, {0, 1}, {0.5f, 0.5f}, {ReferenceWidth / 2, -TabBarHeight / 2},
         {ReferenceWidth / MenuTab::Count, TabBarHeight - 30});
    Panel(marker, FocusGlow, false, "tab");
    marker.AddComponent<FocusButton>();
    engine::Node& tabRow = Child(bar, "Tabs");
    Fill(tabRow);
    auto& row = tabRow.AddComponent<engine::HorizontalRow>();
    row.childAlignment = engine::RowAlignment::MiddleLeft;
    row.fitWidth = false;

    engine::Node& controllerNode = scene.CreateNode("TabController");
    controllerNode.SetActive(false);
    auto& tabs = controllerNode.AddComponent<TabController>();
    tabs.size = ReferenceWidth;
    tabs.rect = &engine::RectTransform::Of(strip);
    // The menu opens on the tab chosen last, without sliding there.
    const LevelManager* levels = LevelManager::Instance();
    const int shown =
        levels != nullptr && levels->menuIndex >= 0 && levels->menuIndex < MenuTab::Count ? levels->menuIndex : 0;
    tabs.currentTab = shown + 1;
    engine::RectTransform::Of(strip).SetAnchoredPosition({-ReferenceWidth * static_cast<float>(shown), 0});
    const float tabWidth = ReferenceWidth / static_cast<float>(MenuTab::Count);
    std::vector<engine::Node*> tabNodes;
    for (int id = 0; id < MenuTab::Count; ++id) {
        const std::string name(MenuTab::Name(id));
        engine::Node& tabNode = Child(tabRow, std::string(TabNodePrefix) + name);
        tabNode.SetActive(false);
        Rect(tabNode, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {tabWidth * (static_cast<float>(id) + 0.5f), 0},
             {tabWidth, TabBarHeight - 50});
        Panel(tabNode, Pale, true, "tab");
        auto& toggle = tabNode.AddComponent<engine::Toggle>();
        toggle.SetIsOnWithoutNotify(false);
        toggle.SetGroup(&group);
        engine::Node& label = Child(tabNode, "Label");
        Fill(label);
        auto& look = tabNode.AddComponent<MenuTabLook>();
        look.label = &Label(label, Translation::Get("tab_" + PhraseKeyName(name), name), 36,
                            engine::TextAlignment::MiddleCenter);
        auto& tab = tabNode.AddComponent<SuperToggle>();
        tab.id = id;
        tab.toggle = &toggle;
        tab.animation = true;
        tab.on.AddBoundListener([id] {
            if (TabController* controller = TabController::Instance()) controller->SwipeToTab(id + 1);
        });
        tabs.toggles.emplace_back(&toggle);
        tabNodes.push_back(&tabNode);
    }
    // The rewards and the shop fill their pages once the tab they count on stands; a balance
    // file with a problem leaves both pages empty.
    if (rewards != nullptr) {
        engine::Node& giftTab = *tabNodes[static_cast<std::size_t>(MenuTab::Gift)];
        NotiReward& giftBadge = TabBadge(giftTab);
        auto& dailyButton = giftTab.AddComponent<DailyButton>();
        dailyButton.myNoti = &giftBadge;
        BuildGiftPage(*pageNodes[static_cast<std::size_t>(MenuTab::Gift)], *rewards, giftBadge, dailyButton);
        BuildShopPage(*pageNodes[static_cast<std::size_t>(MenuTab::Shop)], *rewards);
    }
    if (!catalogue.bigMap.world.iD.empty())
        BuildJourneyHint(bar, *tabNodes[static_cast<std::size_t>(MenuTab::Journey)]);
    controllerNode.SetActive(true);
    tabs.Init();
    for (engine::Node* tabNode : tabNodes) tabNode->SetActive(true);
    // Sized once the tabs stand; a swipe across the pages then changes tab, except on the shop's
    // own pages, which slide by themselves.
    auto& tabBar = bar.AddComponent<ToggleSwitchAnimation>();
    tabBar.content = &engine::RectTransform::Of(tabRow);
    tabBar.focus = &engine::RectTransform::Of(marker);
    if (engine::Node* offers = pageNodes[static_cast<std::size_t>(MenuTab::Shop)]->FindChild("OfferArea"))
        if (engine::Node* store = offers->FindChild("ItemStore")) tabBar.swipeOwners.emplace_back(store);

    BuildNotice(root, TabBarHeight + 30);
    if (rewards != nullptr) BuildRewardNotices(root);
    // No tab changes under the loading cover of a video.
    if (engine::Node* notices = root.FindChild("AniNoti"))
        if (engine::Node* loading = notices->FindChild("Loading")) tabBar.maskSwipe.emplace_back(loading);
}

}  // namespace game
