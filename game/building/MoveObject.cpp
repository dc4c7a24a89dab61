#include "game/building/MoveObject.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/building/GameManger.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/Inventory.h"
#include "game/building/ObjectID.h"
#include "game/building/ObjectPool.h"
#include "game/building/PartUI.h"
#include "game/core/MyEvent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

bool MoveObject::alreadyItem = false;

namespace {

const engine::Color GlowOff{0, 0, 0, 1};

/// The part's identity on the copy: cloned with the part, or, when the identity does not copy
/// itself, a new one carrying the authored values.
ObjectID& CopyIdentity(const engine::Node& part, engine::Node& copy) {
    if (ObjectID* cloned = copy.GetComponent<ObjectID>()) return *cloned;
    ObjectID& identity = copy.AddComponent<ObjectID>();
    if (const ObjectID* source = part.GetComponent<ObjectID>()) {
        identity.iD = source->iD;
        identity.direction = source->direction;
        identity.allDirection = source->allDirection;
        identity.oppositeDirection = source->oppositeDirection;
        identity.customDir = source->customDir;
        identity.targets = source->targets;
        identity.masks = source->masks;
        identity.size = source->size;
        identity.defaultLock = source->defaultLock;
        identity.water = source->water;
        identity.scale = source->scale;
        identity.sizeDeltaX = source->sizeDeltaX;
    }
    return identity;
}

void RemoveBox(engine::BoxCollider& box) {
    box.SetEnabled(false);  // out of the very next ray cast; the component goes at the frame's end
    box.Destroy();
}

Direction CurrentFacing() {
    const HouseController* control = HouseController::Instance();
    return control ? control->currentDirection : Direction::N;
}

}  // namespace

// --- Building the thumbnail ---

engine::Component* MoveObject::CloneInto(engine::Node& targetNode) const {
    MoveObject& copy = targetNode.AddComponent<MoveObject>();
    copy.mask = mask;
    copy.color = color;
    return &copy;
}

void MoveObject::RemapReferences(const engine::CloneMap& map) { mask = map.Map(mask); }

void MoveObject::Init(engine::Node& t, float size, engine::ScrollRect* scrollView, bool locked, PartUI* p) {
    if (p != nullptr) {
        p->unLock = [self = engine::Handle<MoveObject>(this)] {
            if (MoveObject* thumbnail = self.Get()) thumbnail->Unlock();
        };
        engine::Log::Info(std::string(RegisterLine));
    }
    isLock = locked;
    if (engine::Node* overlay = mask.Get()) overlay->SetActive(isLock);

    engine::Node& copy = engine::Clone(t, &node());
    copy.SetRotation(t.rotation());
    objectId = &CopyIdentity(t, copy);
    copy.layer = engine::Layers::NameToLayer(UiObjectLayer);
    target = &copy;
    copy.localPosition = oldPos;
    canChangeState = true;

    const engine::Vec3 wanted = t.localScale * size;
    copy.localScale = engine::Vec3(1.0f);
    const engine::Vec3 world = copy.lossyScale();
    copy.localScale = wanted / world;
    defualtScale = copy.localScale;

    if (auto* box = copy.GetComponent<engine::BoxCollider>()) RemoveBox(*box);

    if (!isLock) {
        for (engine::Renderer* renderer : copy.GetComponentsInChildren<engine::Renderer>(true)) {
            renderer->shadowCasting = engine::ShadowCasting::Off;
            for (const auto& material : renderer->materials())
                if (material) material->SetRenderQueue(TrayRenderQueue);
        }
    }

    if (auto* own = copy.GetComponent<engine::Renderer>()) render = own;
    engine::BoxCollider& measure = copy.AddComponent<engine::BoxCollider>();
    const float w = measure.size().x;
    const ObjectID& identity = *objectId;
    const float u = isLock ? identity.size : (identity.size != 0.0f ? identity.size : w);
    engine::RectTransform& rect = engine::RectTransform::Of(node());
    fittedScale = FitInCard(copy);
    if (fittedScale > 0.0f) copy.localScale = fittedScale * defualtScale;  // no grow-and-shrink at the start
    const float shown = fittedScale > 0.0f ? fittedScale : 1.0f;
    const float width = identity.sizeDeltaX != 0.0f
                            ? identity.sizeDeltaX
                            : std::max(std::abs(u * copy.localScale.x * WidthPerModelUnit * shown), MinimumWidth);
    rect.SetSizeDelta({width, rect.sizeDelta().y});
    if (engine::Node* overlay = mask.Get(); overlay && overlay->childCount() > 0)
        overlay->GetChild(0).localScale = engine::Vec3(width, LockOverlayHeight, 0.0f);
    debugSize = u;

    if (identity.scale > 0.0f && identity.scale < 1.0f) sizeOverScale = 1.0f / identity.scale;

    for (engine::BoxCollider* box : node().GetComponentsInChildren<engine::BoxCollider>(true)) RemoveBox(*box);

    scroll = scrollView;
    originalX = rect.sizeDelta().x;
    sizeDeltaY = rect.sizeDelta().y;
    MaximumSize(false);
}

float MoveObject::FitInCard(const engine::Node& copy) const {
    // Buildings are authored at full size, and the tray shows the level at the level camera's
    // scale: a wall at its base size would need a card wider than the screen. A part whose
    // identity sizes neither its copy nor its card is therefore shown fitted to the card.
    const ObjectID* identity = objectId.Get();
    if (identity == nullptr || identity->scale != 0.0f || identity->sizeDeltaX != 0.0f) return 0.0f;
    // Every mesh of the copy, measured across and up the thumbnail.
    const engine::Mat4 toThumbnail = glm::inverse(node().worldMatrix());
    engine::Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const engine::Renderer* renderer : copy.GetComponentsInChildren<engine::Renderer>(true)) {
        const engine::Mesh* mesh = renderer->drawnMesh();
        if (mesh == nullptr) continue;
        const engine::Bounds& bounds = mesh->bounds();
        const engine::Mat4 toCard = toThumbnail * renderer->node().worldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                    (corner & 4) ? 1.0f : -1.0f);
            const engine::Vec2 p(toCard * engine::Vec4(bounds.center + sign * bounds.extents(), 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    if (low.x > high.x) return 0.0f;
    // The copy stands at the card's centre, so its reach either way from there counts.
    const engine::Vec2 extent = 2.0f * glm::max(glm::abs(low), glm::abs(high));
    const engine::Vec2 card = engine::RectTransform::Of(node()).sizeDelta();
    const engine::Vec2 room(FittedWidthShare * std::max(card.x, MinimumWidth), FittedHeightShare * card.y);
    if (extent.x <= room.x && extent.y <= room.y) return 0.0f;
    return std::min(extent.x > 0.0f ? room.x / extent.x : 1.0f, extent.y > 0.0f ? room.y / extent.y : 1.0f);
}

float MoveObject::TrayScale() const {
    const ObjectID* identity = objectId.Get();
    if (identity != nullptr && identity->scale != 0.0f) return identity->scale;
    return fittedScale;
}

void MoveObject::Unlock() {
    isLock = false;
    if (engine::Node* overlay = mask.Get()) overlay->SetActive(false);
}

// --- Pressing and dragging ---

void MoveObject::OnPointerDown(const engine::PointerEvent& e) {
    if (alreadyItem || isLock) return;
    currentPos = engine::Vec3(e.position, 0.0f);
    canMove = true;
    alreadyItem = true;
}

void MoveObject::OnUpdate() {
    DebugReadOut();
    if (isLock || !canMove) return;
    const bool released = engine::Input::pointerUp();
    if (canChangeState && !Classify(released)) return;
    if (scrolling) {
        if (released) {
            EndPress();
            MaximumSize(false);
        }
        if (engine::Node* copy = target.Get()) copy->localPosition = oldPos;
        return;
    }
    FollowPointer();
    Hover();
    if (released) Drop();
}

void MoveObject::DebugReadOut() {
    const GameManger* session = GameManger::Instance();
    if (session == nullptr || !session->isDebug) return;
    engine::Node* copy = target.Get();
    const ObjectID* identity = objectId.Get();
    if (copy == nullptr || identity == nullptr) return;
    const float width = engine::RectTransform::Of(node()).sizeDelta().x;
    debugSize = width / (copy->localScale.x * WidthPerModelUnit) * (identity->scale != 0.0f ? identity->scale : 1.0f);
    if (identity->scale > 0.0f) copy->localScale = identity->scale * defualtScale;
}

bool MoveObject::Classify(bool released) {
    SetScrolling(false);
    const engine::Vec2 d = engine::Input::pointerPosition() - engine::Vec2(currentPos);
    if (glm::length(d) <= DragThresholdPixels) {
        if (released) {
            EndPress();
            SetScrolling(true);
            MaximumSize(false);
        }
        return false;
    }
    scrolling = std::abs(d.x) > std::abs(d.y);
    if (scrolling)
        SetScrolling(true);
    else
        MinimumModel();
    canChangeState = false;
    return true;
}

void MoveObject::EndPress() {
    canMove = false;
    alreadyItem = false;
    canChangeState = true;
    scrolling = false;
}

void MoveObject::FollowPointer() {
    engine::Node* copy = target.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (copy == nullptr || camera == nullptr) return;
    const engine::Node& eye = camera->node();
    copy->SetPosition(camera->ScreenToWorldPoint(engine::Vec3(engine::Input::pointerPosition(), 0.0f)) +
                      DepthAboveFinger * eye.forward() + sizeOverScale * LiftAboveFinger * eye.up());
}

std::vector<engine::RaycastHit> MoveObject::CastFromCopy() const {
    const engine::Node* copy = target.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (copy == nullptr || camera == nullptr) return {};
    return engine::Physics::RaycastAll(copy->position(), camera->node().forward(), RayLength);
}

bool MoveObject::FacingMatches(const engine::Node& spot) const {
    const engine::Node* copy = target.Get();
    const ObjectID* identity = objectId.Get();
    if (copy == nullptr || identity == nullptr) return false;
    const engine::Vec3 mine = copy->right();
    const engine::Vec3 theirs = spot.right();
    const engine::Vec3 difference = mine - theirs;
    if (glm::dot(difference, difference) < FacingTolerance) return true;
    const engine::Vec3 sum = mine + theirs;
    return identity->oppositeDirection && glm::dot(sum, sum) < FacingTolerance;
}

void MoveObject::Hover() {
    if (!objectId) return;
    // The glow promises a placement, so it follows the drop's own rule.
    bool withDefaultEase = false;
    if (AcceptingSpot(CastFromCopy(), withDefaultEase) != nullptr) {
        if (!isLinearing) LinearColor(false);
    } else if (isLinearing) {
        StopLinear();
    }
}

ObjectID* MoveObject::AcceptingSpot(const std::vector<engine::RaycastHit>& hits, bool& withDefaultEase) const {
    const ObjectID& identity = *objectId;
    const Direction facing = CurrentFacing();
    for (const engine::RaycastHit& hit : hits) {
        if (hit.collider == nullptr || hit.node == nullptr) continue;
        ObjectID* spot = hit.node->GetComponent<ObjectID>();
        if (spot == nullptr) continue;
        if (identity.allDirection) {
            if (spot->iD != identity.iD) continue;
            withDefaultEase = true;
            return spot;
        }
        if (FacingMatches(spot->node())) {
            if (spot->iD == identity.iD) return spot;
            continue;
        }
        const bool elsewhere = std::any_of(
            identity.customDir.begin(), identity.customDir.end(),
            [&](const AnotherDirection& entry) { return entry.iD == spot->iD && entry.direction == facing; });
        if (elsewhere) return spot;
    }
    return nullptr;
}

void MoveObject::Drop() {
    engine::Tweens::KillById(ZoomModelTag);
    if (isLinearing) StopLinear();
    MaximumSize(true);
    EndPress();
    SetScrolling(true);
    engine::Node* copy = target.Get();
    if (copy == nullptr || !objectId) return;
    const std::vector<engine::RaycastHit> hits = CastFromCopy();
    if (hits.empty()) {
        copy->localPosition = oldPos;
        return;
    }
    bool withDefaultEase = false;
    if (ObjectID* spot = AcceptingSpot(hits, withDefaultEase)) {
        Place(*spot, withDefaultEase);
        return;
    }
    copy->localPosition = oldPos;
    engine::Tweens::KillById(ZoomModelTag);
    MaximumSize(false);
    if (isLinearing) StopLinear();
}

// --- Placing ---

void MoveObject::Place(ObjectID& spot, bool withDefaultEase) {
    engine::Node& copy = *target;
    if (TrayScale() != 0.0f) copy.localScale = defualtScale;
    copy.SetParent(nullptr, true);
    MyEvent::OnEvent(MyEventType::OnStartPutObject);
    wasPut = true;
    engine::Handle<ObjectID> spotHandle(&spot);
    engine::Tweens::Move(copy, spot.node().position(),
                         {.duration = FlightSeconds,
                          .ease = withDefaultEase ? engine::TweenOptions{}.ease : engine::Ease::Linear,
                          .onComplete = [self = engine::Handle<MoveObject>(this), spotHandle] {
                              if (MoveObject* thumbnail = self.Get()) thumbnail->Arrive(spotHandle);
                          }});
    if (auto* box = spot.node().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    MinimumSize([self = engine::Handle<MoveObject>(this)] {
        if (MoveObject* thumbnail = self.Get()) thumbnail->node().SetActive(false);
    });
    if (Inventory* tray = Inventory::Instance()) tray->HidenTip();
}

void MoveObject::Arrive(engine::Handle<ObjectID> spotHandle) {
    if (ObjectID* spot = spotHandle.Get()) Settle(*spot);
}

void MoveObject::Settle(ObjectID& spot) {
    spot.Open();
    if (HouseGenerator* generator = HouseGenerator::Instance()) {
        generator->SaveId(spot.iD);
        generator->SaveName(spot.node().name);
    }
    if (engine::Node* copy = target.Get()) copy->SetActive(false);
    if (ObjectPool* pool = ObjectPool::Instance()) {
        try {
            pool->Spawn(ObjectType::VfxBuild).SetPosition(spot.node().position());
        } catch (const std::exception& failure) {
            engine::Log::Error(failure.what());
        }
    }
    // Saved before anyone hears of it: the tab check that follows may complete the building.
    MyEvent::OnEvent(MyEventType::OnPutObjectComplete);
}

// --- Glow ---

std::vector<engine::Renderer*> MoveObject::GlowRenderers() const {
    std::vector<engine::Renderer*> renderers;
    if (engine::Renderer* own = render.Get()) renderers.push_back(own);
    for (engine::Renderer* renderer : node().GetComponentsInChildren<engine::Renderer>(true))
        if (std::find(renderers.begin(), renderers.end(), renderer) == renderers.end()) renderers.push_back(renderer);
    if (engine::Node* copy = target.Get(); copy && copy->parent() != &node())
        for (engine::Renderer* renderer : copy->GetComponentsInChildren<engine::Renderer>(true))
            if (std::find(renderers.begin(), renderers.end(), renderer) == renderers.end())
                renderers.push_back(renderer);
    return renderers;
}

namespace {

void AnimateEmission(engine::Renderer& renderer, const engine::Color& to, engine::TweenOptions options) {
    engine::Handle<engine::Renderer> owner(&renderer);
    for (const std::shared_ptr<engine::Material>& material : renderer.materials()) {
        if (!material || !material->HasProperty(engine::Material::EmissionColorProperty)) continue;
        std::weak_ptr<engine::Material> weak = material;
        options.target = engine::Handle<engine::Object>(&renderer);
        engine::Tweens::To<engine::Color>(
            [weak] {
                auto m = weak.lock();
                return m ? m->GetColor(engine::Material::EmissionColorProperty) : engine::Color{0.0f};
            },
            [weak](const engine::Color& value) {
                if (auto m = weak.lock()) m->SetColor(engine::Material::EmissionColorProperty, value);
            },
            to, options);
    }
}

}  // namespace

void MoveObject::LinearColor(bool loop) {
    if (!render) return;
    for (engine::Renderer* renderer : GlowRenderers())
        AnimateEmission(*renderer, color,
                        {.duration = GlowSeconds,
                         .loops = loop ? -1 : 1,
                         .loopType = engine::LoopType::Yoyo,
                         .tag = std::string(LinearColorTag)});
    isLinearing = true;
}

void MoveObject::StopLinear() {
    if (!render) return;
    engine::Tweens::KillById(LinearColorTag);
    for (engine::Renderer* renderer : GlowRenderers())
        AnimateEmission(*renderer, GlowOff, {.duration = GlowOffSeconds});
    isLinearing = false;
}

// --- Sizing ---

void MoveObject::SetThumbnailSize(engine::Vec2 size, float seconds, std::function<void()> then) {
    sizeTween.Kill();
    engine::Handle<engine::RectTransform> rect(&engine::RectTransform::Of(node()));
    sizeTween = engine::Tweens::To<engine::Vec2>(
        [rect] { return rect ? rect->sizeDelta() : engine::Vec2(0.0f); },
        [rect](const engine::Vec2& value) {
            if (rect) rect->SetSizeDelta(value);
        },
        size,
        {.duration = seconds, .target = engine::Handle<engine::Object>(rect.Get()), .onComplete = std::move(then)});
}

void MoveObject::MaximumSize(bool quick) {
    SetThumbnailSize({originalX, sizeDeltaY}, ThumbnailSeconds, {});
    const ObjectID* identity = objectId.Get();
    engine::Node* copy = target.Get();
    if (identity == nullptr || copy == nullptr || TrayScale() == 0.0f) return;
    const engine::Vec3 shown = TrayScale() * defualtScale;
    if (quick) {
        copy->localScale = shown;
        return;
    }
    engine::Tweens::Scale(*copy, shown, {.duration = ModelSeconds, .tag = std::string(ZoomModelTag)});
}

void MoveObject::MinimumModel() {
    const ObjectID* identity = objectId.Get();
    engine::Node* copy = target.Get();
    if (identity == nullptr || copy == nullptr || TrayScale() == 0.0f) return;
    engine::Tweens::Scale(*copy, defualtScale, {.duration = ModelSeconds, .tag = std::string(ZoomModelTag)});
}

void MoveObject::MinimumSize(std::function<void()> callback) {
    SetThumbnailSize({0.0f, 0.0f}, ThumbnailSeconds, std::move(callback));
}

void MoveObject::SetScrolling(bool on) const {
    if (engine::ScrollRect* list = scroll.Get()) list->horizontal = on;
}

// --- Automatic placement ---

namespace {

ObjectID* FirstListed(int id) {
    HouseGenerator* generator = HouseGenerator::Instance();
    if (generator == nullptr) return nullptr;
    for (const engine::Handle<ObjectID>& listed : generator->ids)
        if (ObjectID* identity = listed.Get(); identity && identity->iD == id) return identity;
    return nullptr;
}

}  // namespace

bool MoveObject::CanAutoPut() const {
    const ObjectID* identity = objectId.Get();
    const ObjectID* listed = identity ? FirstListed(identity->iD) : nullptr;
    return listed != nullptr && listed->canShowTip;
}

void MoveObject::AutoPut(std::function<void()> callback) {
    const ObjectID* identity = objectId.Get();
    ObjectID* h = identity ? FirstListed(identity->iD) : nullptr;
    if (h == nullptr) return;
    engine::Handle<ObjectID> spot(h);
    engine::Handle<MoveObject> self(this);
    if (HouseController* control = HouseController::Instance()) {
        control->SwipeTo(h->direction, [self, spot, callback] {
            if (MoveObject* thumbnail = self.Get(); thumbnail && spot) thumbnail->OnPut(*spot, callback);
        });
    } else {
        OnPut(*h, callback);
    }
    if (Inventory* tray = Inventory::Instance()) tray->ScrollToObject(node());
    if (HouseGenerator* generator = HouseGenerator::Instance()) {
        auto& ids = generator->ids;
        const auto it =
            std::find_if(ids.begin(), ids.end(), [h](const engine::Handle<ObjectID>& e) { return e.Get() == h; });
        if (it != ids.end()) ids.erase(it);
    }
}

void MoveObject::AutoPut(std::function<void()> callback, bool /*forFun*/) {
    const ObjectID* identity = objectId.Get();
    if (ObjectID* h = identity ? FirstListed(identity->iD) : nullptr) OnPut(*h, std::move(callback));
}

void MoveObject::OnPut(ObjectID& hit, std::function<void()> callback) {
    engine::Node& copy = *target;
    copy.localScale = defualtScale;
    copy.SetParent(nullptr, true);
    MyEvent::OnEvent(MyEventType::OnStartPutObject);
    wasPut = true;
    for (engine::Renderer* renderer : copy.GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetSortingOrder(FlyingSortingOrder);
        for (const auto& material : renderer->materials())
            if (material) material->SetRenderQueue(FlyingRenderQueue);
    }
    engine::Handle<ObjectID> spot(&hit);
    engine::Tweens::Jump(
        copy, hit.node().position(), JumpHeight, 1,
        {.duration = JumpSeconds, .onComplete = [self = engine::Handle<MoveObject>(this), spot, callback] {
             MoveObject* thumbnail = self.Get();
             ObjectID* landed = spot.Get();
             if (thumbnail == nullptr || landed == nullptr) return;
             if (auto* box = landed->node().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
             // The thumbnail is gone before the tray counts the placement.
             thumbnail->node().SetActive(false);
             thumbnail->Settle(*landed);
             if (callback) callback();
         }});
    SetThumbnailSize({0.0f, 0.0f}, JumpSeconds, {});
}

}  // namespace game
