/*
 * Fills a card of the menu's world list and carries out its tap. Init copies a world into the card
 * and derives what is shown from it; a tap runs OnTap, then LoadScene, which chooses the payment
 * route, and every route that succeeds ends in Open. Ad and download answers come later, so their
 * callbacks carry a copy of the world or a handle that is checked before the card is touched. Init
 * adds a tap listener without removing earlier ones, so a reused card needs Clear first, as
 * WorldExpand::Init does.
 */
#include "game/levels/WorldButton.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/capture/PictureShelf.h"
#include "game/economy/Storage.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/levels/ListWorld.h"
#include "game/levels/MenuNotice.h"
#include "game/levels/MenuTabs.h"
#include "game/localization/Translation.h"
#include "game/services/AdManager.h"
#include "game/services/ReportEvent.h"

namespace game {

namespace {

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}

/// The card's picture over its pale panel; the panel alone when the picture cannot be read.
void ShowPicture(const engine::Image& panel, const std::string& key) {
    engine::RawImage* shown = panel.node().GetComponentInChildren<engine::RawImage>(true);
    if (shown == nullptr) return;
    // The node is active exactly when a picture was loaded, so a failed load also hides whatever
    // an earlier world left there.
    shown->picture = PictureShelf::Load(key);
    shown->node().SetActive(shown->picture != nullptr);
}

// Both overloads pass null through, so an unset handle can go straight into Show without a check
// by the caller.
engine::Node* ParentOf(engine::Node* node) { return node != nullptr ? node->parent() : nullptr; }
engine::Node* ParentOf(engine::Text* label) { return label != nullptr ? label->node().parent() : nullptr; }

// Without a tab controller the tab stays as it is, but the notice is still pushed.
void NotEnough(std::string_view key, std::string_view fallback) {
    if (TabController* tabs = TabController::Instance()) tabs->TurnToggle(WorldButtonText::ShopTabPosition);
    MenuNotice::Push(Translation::Get(key, fallback));
}

void ReportVideo(VideoRewardType step, const std::string& result) {
    ReportEvent::ReportVideoWatch(step, std::string(WorldButtonText::RewardedAdType),
                                  std::string(WorldButtonText::UnlockPlacement), result);
}

}  // namespace

void WorldButton::Init(const World& world, const std::string& atIndex, const std::string& atTab) {
    index = atIndex;
    tab = atTab;
    // The card works on its own copy, so the price kind changed below leaves the caller's world
    // untouched.
    _world = world.ShallowCopy();
    // The picture: the finished one once the world is done (a downloaded one, else the one that
    // ships with the game), the default one while it loads.
    if (!_world.isDone)
        shownPicture = _world.unfinished;
    else if (!_world.finish.empty())
        shownPicture = _world.finish;
    else if (!_world.imageFinishPath.empty())
        shownPicture = _world.imageFinishPath;
    else
        shownPicture = ListWorld::DefaultImage;
    if (engine::Image* picture = image.Get()) {
        picture->sprite.clear();
        ShowPicture(*picture, shownPicture);
    }
    ShowName();
    // Must come before the marks and the price are chosen, as they read _world.priceType. A world
    // priced at 200 coins whose FirstTime key exists gets no lock and no price, and LoadScene
    // later takes its Free route because OnTap passes this same copy.
    if (engine::Prefs::HasKey(LevelManagerPrefKey::FirstTime(_world.iD))) _world.priceType = PriceType::Free;
    if (engine::Button* own = button.Get()) {
        // The listener holds a handle instead of `this`, so a tap that outlives the card does
        // nothing.
        own->onClick.AddListener([self = engine::Handle<WorldButton>(this)] {
            if (WorldButton* card = self.Get()) card->OnTap();
        });
        // Undoes the disabling that a coming-soon world may have left on a reused card.
        own->interactable = true;
    }
    // All three icons go off first, so the switch below only has to turn on the one that applies,
    // whatever the card showed before.
    Show(coin.Get(), false);
    Show(diamond.Get(), false);
    Show(video.Get(), false);
    const PriceType kind = _world.priceType;
    // DailyReward is not among the paid kinds, so such a world shows no lock although a tap does
    // not open it for free.
    const bool costs = kind == PriceType::Coin || kind == PriceType::Diamond || kind == PriceType::Video;
    Show(lockMark.Get(), !_world.isDone && costs);
    Show(comingSoonMark.Get(), !_world.isDone && kind == PriceType::ComingSoon);
    Show(doneMark.Get(), _world.isDone);
    engine::Text* priceLabel = price.Get();
    if (_world.isDone) {
        SetNameInsets(true);
        if (priceLabel) priceLabel->text.clear();
        Show(ParentOf(diamond.Get()), false);
        return;
    }
    SetNameInsets(false);
    switch (_world.priceType) {
        case PriceType::Free:
            SetNameInsets(true);
            if (priceLabel) priceLabel->text = std::string(WorldButtonText::Free);
            Show(ParentOf(priceLabel), false);
            break;
        case PriceType::Coin:
        case PriceType::Diamond:
            if (priceLabel) priceLabel->text = std::to_string(_world.price);
            Show(_world.priceType == PriceType::Coin ? coin.Get() : diamond.Get(), true);
            Show(ParentOf(priceLabel), true);
            break;
        case PriceType::Video:
            if (priceLabel) priceLabel->text.clear();
            Show(ParentOf(diamond.Get()), true);
            Show(video.Get(), true);
            // The badge holds the video icon alone.
            break;
        case PriceType::DailyReward:
            if (priceLabel) priceLabel->text.clear();
            break;
        case PriceType::ComingSoon:
            Show(ParentOf(diamond.Get()), false);
            // OnTap refuses this kind as well, so a direct call to it opens nothing either.
            if (engine::Button* own = button.Get()) own->interactable = false;
            break;
    }
}

void WorldButton::Clear() {
    if (engine::Button* own = button.Get()) own->onClick.RemoveAllListeners();
}

// With isShowName off the label is emptied and the mask hidden; neither keeps anything from the
// previous world.
void WorldButton::ShowName() {
    // Until phrase tables are shipped the internal name stands in for a missing translation.
    const std::string shown = _world.isShowName ? Translation::Get(_world.tile, _world.nameOfWorld) : std::string();
    if (engine::Text* label = nameOfWorld.Get()) label->text = shown;
    Show(mask.Get(), _world.isShowName);
}

// OnDisable has to remove this same object and method pair, or language changes would go on
// reaching a disabled card.
void WorldButton::OnEnable() { Translation::LanguageChanged().Add(this, &WorldButton::TranslateName); }

void WorldButton::OnDisable() { Translation::LanguageChanged().Remove(this, &WorldButton::TranslateName); }

void WorldButton::TranslateName() {
    // A card that was never set up has no world to name.
    if (!_world.iD.empty()) ShowName();
}

// The full layout uses the parent's whole width and begins 466 below its top. The reduced one
// gives up 205 on the left and begins at 447.265, so its offsets are (205, 0) and (0, -447.265).
void WorldButton::SetNameInsets(bool full) {
    engine::Text* label = nameOfWorld.Get();
    if (label == nullptr) return;
    engine::RectTransform& rect = engine::RectTransform::Of(label->node());
    // Insets: offsetMin = (left, bottom), offsetMax = (-right, -top).
    rect.SetOffsetMin({full ? 0.0f : ReducedNameLeft, 0.0f});
    rect.SetOffsetMax({0.0f, -(full ? FullNameTop : ReducedNameTop)});
}

void WorldButton::OnTap() {
    // The place is stored before any check, so a tap that opens nothing still updates it. An empty
    // index or tab keeps the value stored earlier.
    if (!index.empty()) engine::Prefs::SetString(WorldTreeListKey::ItemIndex, index);
    if (!tab.empty()) engine::Prefs::SetString(WorldTreeListKey::TabIndex, tab);
    if (_world.priceType == PriceType::ComingSoon) return;
    // Only a world that is neither local nor already downloaded needs the connection check; the
    // others go on without waiting for an answer.
    if (!_world.isLocal && !LevelManager::IsDownLoaded(_world.linkScene)) {
        AdManager* ads = AdManager::Instance();
        if (ads == nullptr) return;
        ads->CheckInternetStatus([self = engine::Handle<WorldButton>(this)](bool online) {
            WorldButton* card = self.Get();
            if (card == nullptr) return;
            if (!online) {
                MenuNotice::Push(std::string(WorldButtonText::CheckConnection));
                return;
            }
            card->LoadScene(card->_world);
        });
        return;
    }
    LoadScene(_world);
}

// A download can end after the player has left the menu, so the callbacks that open a world
// directly ask this before charging or opening. The count is tested first, so with no scene loaded
// the answer is false and index 0 is not read.
bool WorldButton::FirstSceneIsMenu() {
    return engine::SceneManager::sceneCount() > 0 &&
           engine::SceneManager::GetSceneAt(0).name == WorldButtonText::MenuScene;
}

// Static, so a callback holding only a copy of the world can call it when the card is gone.
// Without a level manager nothing opens.
void WorldButton::Open(const World& world) {
    if (LevelManager* levels = LevelManager::Instance()) levels->OpenScene(world, true);
}

void WorldButton::LoadScene(const World& world) {
    LevelManager* levels = LevelManager::Instance();
    if (levels == nullptr) return;
    // A completed world opens without payment.
    if (engine::Prefs::HasKey(world.iD)) {
        Open(world);
        return;
    }
    Storage& wallet = Storage::Ensure();
    const bool local = world.isLocal;
    switch (world.priceType) {
        case PriceType::Free:
            if (local) {
                Open(world);
            } else {
                levels->DownLoadScene(
                    world.linkScene,
                    [world] {
                        if (FirstSceneIsMenu()) Open(world);
                    },
                    world.iD);
            }
            return;
        case PriceType::Coin:
            // A balance equal to the price is enough: 100 coins buy a world for 100 and leave 0,
            // while one for 101 leads to the shop tab and the notice.
            if (wallet.TotalCoin() < world.price) {
                NotEnough(WorldButtonText::NotEnoughCoinsKey, WorldButtonText::NotEnoughCoins);
                return;
            }
            if (local) {
                wallet.AddCoin(-world.price);
                Open(world);
            } else {
                levels->DownLoadScene(
                    world.linkScene,
                    [world] {
                        // The charge sits in the callback, so starting a download takes no coins.
                        // If the menu is no longer the first scene, the world is neither charged
                        // nor opened.
                        if (!FirstSceneIsMenu()) return;
                        // Asks for the wallet again instead of capturing the reference from the
                        // tap, so the callback does not depend on that object still existing.
                        Storage::Ensure().AddCoin(-world.price);
                        Open(world);
                    },
                    world.iD);
            }
            return;
        case PriceType::Diamond:
            if (wallet.TotalDiamond() < world.price) {
                NotEnough(WorldButtonText::NotEnoughGemsKey, WorldButtonText::NotEnoughGems);
                return;
            }
            if (local) {
                // Taken from the menu's wallet before the menu goes away with the level load.
                const int cost = world.price;
                Open(world);
                Storage::Ensure().AddDiamond(-cost);
            } else {
                levels->DownLoadScene(
                    world.linkScene,
                    [world] {
                        if (!FirstSceneIsMenu()) return;
                        Storage::Ensure().AddDiamond(-world.price);
                        Open(world);
                    },
                    world.iD);
            }
            return;
        case PriceType::Video:
            if (local) {
                WatchVideo(world);
            } else if (FirstSceneIsMenu()) {
                // The video is offered after the download. The callback needs the card itself
                // because WatchVideo starts a routine on it, and a copy of the world because the
                // reference may not last that long.
                levels->DownLoadScene(
                    world.linkScene,
                    [self = engine::Handle<WorldButton>(this), world] {
                        if (WorldButton* card = self.Get()) card->WatchVideo(world);
                    },
                    world.iD);
            }
            return;
        // DailyReward gets here because OnTap stops only ComingSoon; unless the completed check
        // above let it through, the tap ends without opening anything.
        case PriceType::DailyReward:
        case PriceType::ComingSoon:
            return;
    }
}

// A missing ad manager counts as a video that is not ready. The reports run either "not_available"
// alone, or "success" and "start" now, then "watched" or "canceled" from ShowVideoLater.
void WorldButton::WatchVideo(const World& world) {
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr || !ads->IsRewardedVideoReady()) {
        ReportVideo(VideoRewardType::video_ads_available, "not_available");
        MenuNotice::Push(Translation::Get(WorldButtonText::AdNotReadyKey, WorldButtonText::AdNotReady));
        return;
    }
    ReportVideo(VideoRewardType::video_ads_available, "success");
    ReportVideo(VideoRewardType::video_ads_started, "start");
    StartRoutine(ShowVideoLater(world));
}

// The world is taken by value because the routine is suspended during the delay; a reference could
// dangle by the time it resumes.
engine::Routine WorldButton::ShowVideoLater(World world) {
    co_await engine::Seconds{WorldButtonText::VideoDelaySeconds};
    // Looked up again after the wait, since the manager tested in WatchVideo may be gone by now.
    AdManager* ads = AdManager::Instance();
    if (ads == nullptr) co_return;
    // Uses no card member, so the result is reported and the world opened even if the card has
    // been destroyed. A canceled video is reported but opens nothing.
    ads->ShowRewardedVideoAd([world](bool watched) {
        ReportVideo(VideoRewardType::video_ads_watch, watched ? "watched" : "canceled");
        if (watched) Open(world);
    });
}

void WorldExpand::Init(const World& world1, const World* world2, const std::string& index, const std::string& tab) {
    if (WorldButton* first = button1.Get()) {
        // Rows can be set up repeatedly. Without this Clear, one tap would run OnTap once for each
        // earlier Init.
        first->Clear();
        first->Init(world1, index, tab);
    }
    WorldButton* second = button2.Get();
    if (second == nullptr) return;
    // Switched both ways, so a row that once held a single world shows its second card again when
    // it gets two.
    second->node().SetActive(world2 != nullptr);
    if (world2 == nullptr) return;
    second->Clear();
    second->Init(*world2, index, tab);
}

}  // namespace game
