#pragma once
// MoveObject: one thumbnail of the parts tray. It holds a small 3D copy of its part at the part's
// own orientation; a press that moves up lifts the copy out of the tray, the copy follows the
// finger and glows over its spot, and a release over a spot that takes it flies it home. A sideways
// press scrolls the tray instead. Hints place a part through AutoPut / OnPut.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "game/building/ObjectID.h"
#include "game/core/Direction.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class Renderer;
class ScrollRect;
struct RaycastHit;
}  // namespace engine

namespace game {

class MoveObject;
class PartUI;

/// A card's record of its part's identity: the values the card reads, as the part's stood when
/// the card was made. A plain value beside the card's state, not a component of its own: a tray
/// holds one for each of thousands of parts.
struct CardIdentity {
    int32_t iD = 0;
    bool allDirection = false;
    bool oppositeDirection = false;
    float size = 0;        // thumbnail width basis; 0: measured from the model
    float scale = 0;       // display scale of the copy; 0: none
    float sizeDeltaX = 0;  // fixed card width; 0: computed
    std::vector<AnotherDirection> customDir;

    static CardIdentity Of(const ObjectID& part);
};

/// A card's 3D copy of its part. The card makes it the first time anything reads it (the card
/// comes into view in the tray, is pressed, hinted or placed by itself); until then it holds none,
/// so a tray of thousands of parts holds copies only of the cards that were needed.
class CardCopy {
public:
    explicit CardCopy(MoveObject& card) : owner(&card) {}
    CardCopy(const CardCopy&) = delete;
    CardCopy& operator=(const CardCopy&) = delete;

    /// The copy, made now when the card has none yet; nullptr when it cannot be made (its part
    /// is gone) or is gone.
    engine::Node* Get() const;
    engine::Node* operator->() const;
    engine::Node& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// The copy if the card has made it, without making it.
    engine::Node* IfMade() const { return made.Get(); }

private:
    friend class MoveObject;
    MoveObject* owner;
    engine::Handle<engine::Node> made;
};

class MoveObject final : public engine::Component, public engine::IPointerDownHandler {
public:
    static constexpr std::string_view RegisterLine = "Register";
    static constexpr std::string_view UiObjectLayer = "UI Object";
    static constexpr std::string_view ZoomModelTag = "ZoomModel";
    static constexpr std::string_view LinearColorTag = "LinearColor";
    static constexpr float DragThresholdPixels = 50.0f;
    static constexpr float RestDepth = -500.0f;  // the copy's local z inside the thumbnail
    static constexpr float RayLength = 100.0f;
    static constexpr float FacingTolerance = 1e-10f;  // squared length of the right-axis difference
    static constexpr float FlightSeconds = 0.25f;
    static constexpr float ThumbnailSeconds = 0.5f;
    static constexpr float ModelSeconds = 0.25f;
    static constexpr float GlowSeconds = 0.5f;
    static constexpr float GlowOffSeconds = 0.1f;
    static constexpr float DepthAboveFinger = 5.0f;  // along the camera's forward axis
    static constexpr float LiftAboveFinger = 3.0f;   // along the camera's up axis, times sizeOverScale
    static constexpr float MinimumWidth = 200.0f;
    static constexpr float WidthPerModelUnit = 1.5f;
    static constexpr float LockOverlayHeight = 450.0f;
    /// How much of its card a fitted copy fills, across and up.
    static constexpr float FittedWidthShare = 0.7f;
    static constexpr float FittedHeightShare = 0.6f;
    /// The thinnest a copy's outline is drawn in its card, in interface units: a few pixels on
    /// any screen. Its thin axes grow at most this many times for it.
    static constexpr float MinimumThickness = 18.0f;
    static constexpr float MaximumStretch = 8.0f;
    /// The lock overlay's sorting order: above the tray, so it covers the copy.
    static constexpr int LockOverlayOrder = 1;
    static constexpr int TrayRenderQueue = 3002;
    static constexpr int FlyingSortingOrder = 90;
    static constexpr int FlyingRenderQueue = 99999;
    static constexpr float JumpHeight = 2.0f;
    static constexpr float JumpSeconds = 0.5f;

    /// Some thumbnail is handling a press; shared by every thumbnail.
    static bool alreadyItem;
    /// Every thumbnail shows the developer's size read-out each frame (GameManger::isDebug).
    static bool debugReadOut;
    /// Forgets a press in progress; for the level loader and the test fixture.
    static void ResetShared() {
        alreadyItem = false;
        debugReadOut = false;
    }
    /// Turns the size read-out of every thumbnail on or off; the level session calls it when its
    /// debug switch changes.
    static void ShowDebugReadOut(bool on);

    /// Builds the thumbnail of part t; called by the tray right after cloning the template. The
    /// card is sized and the copy's rest in it worked out from t; the copy itself is made when
    /// first needed (MakeCopy), exactly as it would have been made here.
    void Init(engine::Node& t, float size, engine::ScrollRect* scrollView, bool locked, PartUI* p);
    /// Makes the copy now if the card has none yet; the tray calls it for the cards in view.
    void MakeCopy();
    engine::Component* CloneInto(engine::Node& targetNode) const override;
    void RemapReferences(const engine::CloneMap& map) override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnEnable() override;
    void OnUpdate() override;

    void Unlock();
    bool IsLock() const { return isLock; }
    void SetIsLock(bool value) { isLock = value; }

    void LinearColor(bool loop);
    void StopLinear();
    void MaximumSize(bool quick);
    void MinimumSize(std::function<void()> callback);
    void MinimumModel();
    /// The copy's size in its card relative to its base size: the identity's scale, else the fit
    /// worked out when the thumbnail was built; 0 when it is shown at its base size.
    float TrayScale() const;
    /// The copy's local scale at rest in its card: its base scale times TrayScale (when set), with
    /// thin axes drawn thicker.
    engine::Vec3 RestScale() const;
    /// The copy's local scale out of its card: the part's own size in the level at the camera's
    /// current zoom (the base scale when the zoom is the one the thumbnail was built at).
    engine::Vec3 LiftedScale() const;

    bool CanAutoPut() const;
    /// The facing the section needs for this copy to match `spot`: the part's own direction, or,
    /// for a part whose facing was drawn at play, the drawn one.
    Direction SpotFacing(const ObjectID& spot) const;
    void AutoPut(std::function<void()> callback);
    void AutoPut(std::function<void()> callback, bool forFun);
    void OnPut(ObjectID& hit, std::function<void()> callback);

    // Scene configuration
    engine::Handle<engine::Node> mask;          // lock overlay; a locked card's own, made by Init
    engine::Handle<engine::Node> lockTemplate;  // what a locked card's overlay is cloned from
    engine::Color color{0.67f, 0.67f, 0.67f, 1.0f};

    engine::Handle<engine::ScrollRect> scroll;
    engine::Vec3 oldPos{0.0f, 0.0f, RestDepth};
    CardCopy target{*this};
    engine::Handle<engine::Renderer> render;  // set when the copy is made
    std::optional<CardIdentity> objectId;     // set by Init
    engine::Vec3 currentPos{0.0f};
    bool canMove = false;
    bool canChangeState = true;
    float debugSize = 0;
    bool isLock = false;
    float originalX = 0;
    float sizeDeltaY = 0;
    bool isLinearing = false;
    bool wasPut = false;
    engine::Vec3 defualtScale{1.0f};
    float sizeOverScale = 1.0f;

private:
    friend class CardCopy;
    /// How the copy rests in its card: the fit for an identity that sizes neither copy nor card
    /// (fittedScale, 0 when it fits at its base size), thin axes drawn thicker (restStretch), and
    /// the resting place (oldPos) that centres the copy's box in the card.
    void FitInCard(const engine::Node& part, const engine::Mat4& copyWorld, const engine::Quat& turn);
    /// The copy rests in its card at another scale than its base one.
    bool ResizedInCard() const;
    void DebugReadOut();
    /// A thumbnail runs its frame only while it has something to do in it: its first frame, a
    /// press, the debug read-out. A tray of thousands then costs nothing a frame while idle.
    void WantUpdatesWhileNeeded();
    bool firstUpdateDone = false;
    bool Classify(bool released);
    void EndPress();
    void FollowPointer();
    void Hover();
    void Drop();
    /// The spot that takes the copy among the hits, or nullptr. The hover glows exactly when the
    /// drop would place.
    ObjectID* AcceptingSpot(const std::vector<engine::RaycastHit>& hits, bool& withDefaultEase) const;
    bool FacingMatches(const engine::Node& spot) const;
    void Place(ObjectID& spot, bool withDefaultEase);
    void Arrive(engine::Handle<ObjectID> spot);
    /// The one placement step of every path, drop and hint alike: the spot opens, the placement is
    /// saved, the copy goes and the build effect plays, then OnPutObjectComplete is raised.
    void Settle(ObjectID& spot);
    std::vector<engine::RaycastHit> CastFromCopy() const;
    void SetScrolling(bool on) const;
    void SetThumbnailSize(engine::Vec2 size, float seconds, std::function<void()> then);
    std::vector<engine::Renderer*> GlowRenderers() const;

    bool scrolling = false;          // the press was classified as a sideways scroll of the tray
    engine::Tween sizeTween;         // the thumbnail's running resize
    float fittedScale = 0;           // the copy's scale in its card when fitted to it (see FitInCard)
    engine::Vec3 restStretch{1.0f};  // per axis of the copy, how much thicker it rests in its card
    float restParentScale = 1;       // the thumbnail's world scale when the copy was sized

    /// What the copy is made from, kept from Init until it is made: the part, and how it stood
    /// when the card was made. The part turns with its section and its renderers are switched off
    /// in play, so the copy takes the rotation and switches of then, not of when it is made.
    struct CopySource {
        engine::Handle<engine::Node> part;
        engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};                   // the copy's local rotation in its card
        std::vector<engine::Handle<engine::Component>> switchedOff;  // the part's components off then
        bool active = true;
        bool locked = false;  // a card locked when made keeps the part's own looks and shadows
    };
    std::optional<CopySource> copySource;
};

}  // namespace game
