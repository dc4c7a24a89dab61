/*
 * Runs one part card of the tray, from its creation to the moment its part stands on the building.
 * Init measures the part and records its identity, scale and place in the card, but the 3D copy is
 * cloned only when MakeCopy runs, on a press, a glow or the first read of `target`. A press makes
 * OnUpdate decide once between scrolling the list and lifting the copy; a lifted copy follows the
 * pointer, glows over a spot that would take it and is dropped on release. Manual drops (Place)
 * and automatic ones (OnPut) both detach the copy from the card, fly it to the spot and finish in
 * Settle, which saves the part before it raises OnPutObjectComplete.
 */
#include "game/building/MoveObject.h"

#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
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
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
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
#include <array>
#include <cmath>
#include <limits>

namespace game {

// Shared by all cards: true from a press until EndPress, so a second finger on another card is
// ignored meanwhile.
bool MoveObject::alreadyItem = false;
bool MoveObject::debugReadOut = false;

namespace {

const engine::Color GlowOff{0, 0, 0, 1};

/// The card's record of the part's identity: the part's own values, or a plain identity for a part
/// without one.
CardIdentity RecordIdentity(const engine::Node& part) {
    if (const ObjectID* source = part.GetComponent<ObjectID>()) return CardIdentity::Of(*source);
    return {};
}

/// A node's local matrix, written as the node writes its own, so that what is worked out here
/// for a copy not yet made reads back exactly as on the copy.
engine::Mat4 LocalMatrix(const engine::Vec3& position, const engine::Quat& rotation, const engine::Vec3& scale) {
    // The columns of the rotation are each multiplied by one scale component, which equals
    // rotation times scale: the scale applies first, along the node's own axes.
    const glm::mat3 r = glm::mat3_cast(rotation);
    return engine::Mat4(engine::Vec4(r[0] * scale.x, 0.0f), engine::Vec4(r[1] * scale.y, 0.0f),
                        engine::Vec4(r[2] * scale.z, 0.0f), engine::Vec4(position, 1.0f));
}

/// The world scale a child of `parent` at local scale 1 reads back (Node::lossyScale).
engine::Vec3 LossyScaleUnder(const engine::Node& parent, const engine::Vec3& position, const engine::Quat& turn) {
    const glm::mat3 linear(parent.worldMatrix() * LocalMatrix(position, turn, engine::Vec3(1.0f)));
    // Taking the world rotation out of the linear part leaves the scale on the diagonal. Under an
    // unrotated parent of scale 2 the result is (2, 2, 2).
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(parent.rotation() * turn)) * linear;
    return engine::Vec3(unrotated[0][0], unrotated[1][1], unrotated[2][2]);
}

/// The components of the part's subtree that are switched off.
void CollectSwitchedOff(const engine::Node& n, std::vector<engine::Handle<engine::Component>>& off) {
    for (std::size_t i = 0; i < n.componentCount(); ++i)
        if (engine::Component& component = n.GetComponentAt(i); !component.enabled()) off.emplace_back(&component);
    for (std::size_t i = 0; i < n.childCount(); ++i) CollectSwitchedOff(n.GetChild(i), off);
}

/// Gives every copied component of the subtree the switch it had when listed in `off`.
void RestoreSwitches(const engine::Node& n, const engine::CloneMap& copies,
                     const std::vector<engine::Handle<engine::Component>>& off) {
    // The walk goes over the original part, not the clone, because `off` holds handles to the
    // original's components; the clone map leads from each of them to its copy.
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        engine::Component& component = n.GetComponentAt(i);
        auto* copy = dynamic_cast<engine::Component*>(copies.Find(&component));
        if (copy == nullptr) continue;
        const bool wasOff =
            std::find(off.begin(), off.end(), engine::Handle<engine::Component>(&component)) != off.end();
        // The clone was made with its components left switched off, so those that were on have to
        // be switched on here as well.
        copy->SetEnabled(!wasOff);
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) RestoreSwitches(n.GetChild(i), copies, off);
}

/// The width of the hit box a node would get fitted to its own mesh: the mesh's bounds across, or
/// the unit box's when it draws none.
float FittedBoxWidth(const engine::Node& node) {
    const auto* renderer = node.GetComponent<engine::MeshRenderer>();
    // A width of 1 stands in for a missing mesh, so the card width worked out from it does not
    // collapse to zero.
    if (renderer == nullptr || renderer->mesh == nullptr) return 1.0f;
    return renderer->mesh->bounds().size.x;
}

void RemoveBox(engine::BoxCollider& box) {
    box.SetEnabled(false);  // out of the very next ray cast; the component goes at the frame's end
    box.Destroy();
}

void SetLayer(engine::Node& root, int layer) {
    root.layer = layer;
    for (std::size_t i = 0; i < root.childCount(); ++i) SetLayer(root.GetChild(i), layer);
}

// Bits 0, 1 and 2 of the number pick the sign on x, y and z, so 0 to 7 give the eight corners; 5
// gives (1, -1, 1).
engine::Vec3 Corner(int corner) {
    return {(corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f};
}

/// The narrowest width of the outline of the points (their convex hull), over every direction
/// one of its edges can take.
float OutlineWidth(const std::array<engine::Vec2, 8>& points) {
    // Every pair of points is tried, not just the hull's edges. A convex outline is narrowest
    // across one of its own edges, so the extra pairs can only give equal or larger widths. A flat
    // 10 by 2 rectangle gives 2.
    float narrowest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const engine::Vec2 edge = points[j] - points[i];
            // Corners that fall on the same point, as the front and back of a box seen head-on do,
            // give no direction and would make normalize divide by zero.
            if (glm::dot(edge, edge) < 1e-12f) continue;
            const engine::Vec2 across = glm::normalize(engine::Vec2(-edge.y, edge.x));
            float a = std::numeric_limits<float>::max(), b = std::numeric_limits<float>::lowest();
            for (const engine::Vec2& p : points)
                a = std::min(a, glm::dot(p, across)), b = std::max(b, glm::dot(p, across));
            narrowest = std::min(narrowest, b - a);
        }
    // The starting value survives only when all points coincide, and such an outline has no width.
    return narrowest == std::numeric_limits<float>::max() ? 0.0f : narrowest;
}

Direction CurrentFacing() {
    const HouseController* control = HouseController::Instance();
    return control ? control->currentDirection : Direction::N;
}

}  // namespace

// --- Building the thumbnail ---

CardIdentity CardIdentity::Of(const ObjectID& part) {
    // These are values taken at this moment; later changes to the part's own ObjectID do not reach
    // the card.
    return {.iD = part.iD,
            .allDirection = part.allDirection,
            .oppositeDirection = part.oppositeDirection,
            .size = part.size,
            .scale = part.scale,
            .sizeDeltaX = part.sizeDeltaX,
            .customDir = part.customDir};
}

// Only the template's settings are carried over. Identity, scales and the copy belong to one part,
// and Init fills them in for the new card.
engine::Component* MoveObject::CloneInto(engine::Node& targetNode) const {
    MoveObject& copy = targetNode.AddComponent<MoveObject>();
    copy.mask = mask;
    copy.lockTemplate = lockTemplate;
    copy.color = color;
    return &copy;
}

// Without this a cloned card would still point at the veil of the card it was cloned from and
// would show and hide that one.
void MoveObject::RemapReferences(const engine::CloneMap& map) { mask = map.Map(mask); }

// Prepares the card for part `t` without cloning it. The steps depend on each other: the identity
// comes before the fitting, the fitting before the card's width, and the width before the resting
// size is remembered.
void MoveObject::Init(engine::Node& t, float size, engine::ScrollRect* scrollView, bool locked, PartUI* p) {
    if (p != nullptr) {
        // The tab button can outlive the card, so the callback holds a handle and does nothing
        // once the card is gone.
        p->unLock = [self = engine::Handle<MoveObject>(this)] {
            if (MoveObject* thumbnail = self.Get()) thumbnail->Unlock();
        };
        engine::Log::Info(std::string(RegisterLine));
    }
    isLock = locked;
    // A veil is cloned only for a locked card that has none yet; a card whose template already
    // brought one reuses it.
    if (isLock && !mask)
        if (const engine::Node* veil = lockTemplate.Get()) mask = &engine::Clone(*veil, &node());
    if (engine::Node* overlay = mask.Get()) overlay->SetActive(isLock);

    // The copy's place in the card, worked out as a copy cloned now would read it back.
    const engine::Quat turn = glm::normalize(glm::inverse(node().rotation()) * t.rotation());
    // Has to be set before FitInCard and RestScale below, which read the identity's scale and
    // sizeDeltaX.
    objectId = RecordIdentity(t);
    canChangeState = true;

    // The copy should have this scale in the world, so it is divided by what a child of scale 1
    // reads under this card. With a wanted scale of 100 and a card that shows children at 0.5,
    // defualtScale becomes 200.
    const engine::Vec3 wanted = t.localScale * size;
    defualtScale = wanted / LossyScaleUnder(node(), oldPos, turn);
    // The card's world scale at rest is the reference LiftedScale uses to cancel later zooming.
    restParentScale = node().lossyScale().x;

    // Holds the state of the part as it is now, because the part may have been switched on or off,
    // or have gone, by the time MakeCopy runs.
    CopySource from{.part = &t, .turn = turn, .switchedOff = {}, .active = t.activeSelf(), .locked = isLock};
    CollectSwitchedOff(t, from.switchedOff);
    copySource = std::move(from);

    const float w = FittedBoxWidth(t);
    const CardIdentity& identity = *objectId;
    // A locked card takes the identity's size even when it is 0, in which case MinimumWidth
    // decides below; an unlocked one falls back to the width of its mesh.
    const float u = isLock ? identity.size : (identity.size != 0.0f ? identity.size : w);
    engine::RectTransform& rect = engine::RectTransform::Of(node());
    // Sets fittedScale, restStretch and oldPos, which RestScale and MakeCopy rely on. It reads the
    // card's size as it stands before the new width is applied.
    FitInCard(t, node().worldMatrix() * LocalMatrix(oldPos, turn, defualtScale), turn);
    const float shown = fittedScale > 0.0f ? fittedScale : 1.0f;
    const float width = identity.sizeDeltaX != 0.0f
                            ? identity.sizeDeltaX
                            : std::max(std::abs(u * RestScale().x * WidthPerModelUnit * shown), MinimumWidth);
    // Only the width depends on the part; the height stays as it was.
    rect.SetSizeDelta({width, rect.sizeDelta().y});
    if (engine::Node* overlay = mask.Get(); overlay && overlay->childCount() > 0)
        overlay->GetChild(0).localScale = engine::Vec3(width, LockOverlayHeight, 0.0f);
    if (engine::Node* overlay = mask.Get()) {
        // The veil and its padlock cover the copy: the lock is a canvas of its own, drawn above
        // the tray's 3D copies.
        auto* above = overlay->GetComponent<engine::Canvas>();
        if (above == nullptr) above = &overlay->AddComponent<engine::Canvas>();
        above->sortingOrder = LockOverlayOrder;
    }
    debugSize = u;

    // A part shown smaller than its base size is lifted higher above the finger: an identity scale
    // of 0.5 gives a factor of 2. Any other scale leaves the factor alone.
    if (identity.scale > 0.0f && identity.scale < 1.0f) sizeOverScale = 1.0f / identity.scale;

    for (engine::BoxCollider* box : node().GetComponentsInChildren<engine::BoxCollider>(true)) RemoveBox(*box);

    scroll = scrollView;
    // Read after the new width has been set, since MaximumSize brings the card back to exactly
    // these values.
    originalX = rect.sizeDelta().x;
    sizeDeltaY = rect.sizeDelta().y;
    // The card and its copy already stand at their full size in the tray (above), so growing them
    // to it would animate each from its size to itself: a tray of thousands of cards would start
    // with thousands of tweens that change nothing.
}

// Can be called at any time and as often as needed: it clones once and returns at once afterwards.
// If the part is already gone, the card is left without a copy for good.
void MoveObject::MakeCopy() {
    if (!copySource) return;
    const CopySource from = std::move(*copySource);
    // Moving out of an optional leaves it engaged, so it is emptied explicitly. Doing that before
    // the work also keeps a read of `target` during the cloning from starting a second copy.
    copySource.reset();
    const engine::Node* part = from.part.Get();
    if (part == nullptr) return;

    // Finished while switched off, as the copy of a card still being made: no creation step of
    // the copy sees it half done.
    engine::CloneMap copies;
    engine::Node& copy = engine::Clone(*part, &node(), {.leaveSwitchedOff = true, .copies = &copies});
    RestoreSwitches(*part, copies, from.switchedOff);
    // The card's record is the copy's identity; the part's, cloned with it, holds the part's play
    // state of now.
    if (ObjectID* cloned = copy.GetComponent<ObjectID>()) cloned->Destroy();
    // The whole copy is drawn by the tray's camera: a mesh left on the level's layers would be
    // drawn by the level camera instead, under the interface, and go missing from the card.
    SetLayer(copy, engine::Layers::NameToLayer(UiObjectLayer));
    // Replaces the transform cloned from the part with the one Init worked out, so the copy lands
    // where its box was measured and centred.
    copy.localRotation = from.turn;
    copy.localScale = RestScale();
    copy.localPosition = oldPos;
    for (engine::BoxCollider* box : copy.GetComponentsInChildren<engine::BoxCollider>(true)) RemoveBox(*box);

    // The lock state is the one Init recorded. A copy made for a locked card keeps the part's
    // materials and shadow setting.
    if (!from.locked) {
        Inventory* tray = Inventory::Existing();
        for (engine::Renderer* renderer : copy.GetComponentsInChildren<engine::Renderer>(true)) {
            renderer->shadowCasting = engine::ShadowCasting::Off;
            if (tray != nullptr) {
                std::vector<std::shared_ptr<engine::Material>> looks = renderer->sharedMaterials();
                for (auto& material : looks) material = tray->TrayMaterial(material);
                renderer->SetSharedMaterials(std::move(looks));
                continue;
            }
            // With no tray to share materials through, the queue is set on the renderer's own
            // materials, which leaves the ones the part shares with others unchanged.
            for (const auto& material : renderer->materials())
                if (material) material->SetRenderQueue(TrayRenderQueue);
        }
    }
    // Only a renderer on the copy's root counts here. LinearColor and StopLinear return early
    // while `render` is empty.
    if (auto* own = copy.GetComponent<engine::Renderer>()) render = own;
    // Stored before the copy is switched on, so that anything the activation runs and that reads
    // `target` already finds it.
    target.made = &copy;
    copy.SetActive(from.active);
}

// Reading the copy is what creates it. The result can still be null, when the part was gone or
// Init never ran, so callers have to check it.
engine::Node* CardCopy::Get() const {
    if (owner->copySource) owner->MakeCopy();
    return made.Get();
}

// For callers that cannot go on without a copy; where a missing one is possible, use Get and test
// the result.
engine::Node* CardCopy::operator->() const {
    engine::Node* copy = Get();
    ENGINE_ASSERT(copy != nullptr, "CardCopy: the card has no copy of its part");
    return copy;
}

// Works out how the copy rests in the card: fittedScale shrinks an oversized part, restStretch
// thickens a hair-thin one and oldPos centres it. It measures the part itself as if it already
// stood at `copyWorld`, so no clone is needed.
void MoveObject::FitInCard(const engine::Node& part, const engine::Mat4& copyWorld, const engine::Quat& turn) {
    // All three results go back to neutral first, because TrayScale and RestScale read them
    // further down and must not see values from an earlier call.
    fittedScale = 0.0f;
    restStretch = engine::Vec3(1.0f);
    oldPos = engine::Vec3(0.0f, 0.0f, RestDepth);
    // The copy's box in its own axes: every mesh of it, however deep, placed as on the copy.
    const engine::Mat4 toCopy = glm::inverse(copyWorld);
    // The box starts inside out so that the first corner replaces both ends; it stays that way if
    // no mesh is found.
    engine::Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    const auto takeIn = [&](const engine::Node& n, const engine::Mat4& world, const auto& self) -> void {
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            const auto* renderer = dynamic_cast<const engine::Renderer*>(&n.GetComponentAt(i));
            const engine::Mesh* mesh = renderer != nullptr ? renderer->drawnMesh() : nullptr;
            if (mesh == nullptr) continue;
            const engine::Bounds& bounds = mesh->bounds();
            const engine::Mat4 toOwn = toCopy * world;
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vec3 p(toOwn * engine::Vec4(bounds.center + Corner(corner) * bounds.extents(), 1.0f));
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
        for (std::size_t i = 0; i < n.childCount(); ++i) {
            const engine::Node& child = n.GetChild(i);
            // The part's own world matrix is never used: children are chained from `copyWorld`
            // through their local values, as they will be under the copy.
            self(child, world * LocalMatrix(child.localPosition, child.localRotation, child.localScale), self);
        }
    };
    takeIn(part, copyWorld, takeIn);
    // Nothing to draw means nothing to fit, and the neutral values set at the top stand.
    if (low.x > high.x) return;
    const engine::Vec3 centre = 0.5f * (low + high), half = 0.5f * (high - low);
    // The box's corners on the card (across and up the thumbnail) at a local scale of the copy.
    auto onCard = [&](const engine::Vec3& scale) {
        // Scale first, then turn, in the same order as the copy's local matrix. Dropping z leaves
        // the corner as seen from the front of the card.
        std::array<engine::Vec2, 8> points{};
        for (int corner = 0; corner < 8; ++corner)
            points[static_cast<std::size_t>(corner)] = engine::Vec2(turn * (scale * (centre + Corner(corner) * half)));
        return points;
    };
    auto spanOf = [](const std::array<engine::Vec2, 8>& points) {
        engine::Vec2 a(std::numeric_limits<float>::max()), b(std::numeric_limits<float>::lowest());
        for (const engine::Vec2& p : points) a = glm::min(a, p), b = glm::max(b, p);
        return std::pair{a, b};
    };

    // Buildings are authored at full size, and the tray shows the level at the level camera's
    // scale: a wall at its base size would need a card wider than the screen. A part whose
    // identity sizes neither its copy nor its card is therefore shown fitted to the card, by the
    // larger reach of its box.
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
    // An identity that gives a scale or a card width is taken at its word, so fittedScale stays 0
    // for it.
    const bool sized = identity != nullptr && (identity->scale != 0.0f || identity->sizeDeltaX != 0.0f);
    if (!sized) {
        const auto [a, b] = spanOf(onCard(defualtScale));
        const engine::Vec2 extent = b - a;
        const engine::Vec2 card = engine::RectTransform::Of(node()).sizeDelta();
        const engine::Vec2 room(FittedWidthShare * std::max(card.x, MinimumWidth), FittedHeightShare * card.y);
        // One side too large is enough to shrink both alike, so proportions are kept. For an
        // extent of 400 by 100 in a room of 200 by 150 the ratios are 0.5 and 1.5, and 0.5 is
        // used. A zero extent counts as ratio 1 to avoid dividing by it.
        if (extent.x > room.x || extent.y > room.y)
            fittedScale =
                std::min(extent.x > 0.0f ? room.x / extent.x : 1.0f, extent.y > 0.0f ? room.y / extent.y : 1.0f);
    }

    // A rod (a lamp post, a rail) fitted by its length would be a hair on the card: where the
    // copy's outline is thinner than a few pixels, its thin axes are drawn thicker.
    const float shown = TrayScale() != 0.0f ? TrayScale() : 1.0f;
    if (OutlineWidth(onCard(shown * defualtScale)) < MinimumThickness) {
        for (int axis = 0; axis < 3; ++axis) {
            // The full length of the box along this axis at its resting size, before any
            // stretching.
            const float thickness = 2.0f * half[axis] * std::abs(shown * defualtScale[axis]);
            // An axis at a quarter of the minimum is stretched 4 times, unless MaximumStretch
            // allows less. A perfectly flat axis is skipped, as no factor could thicken it.
            if (thickness > 0.0f && thickness < MinimumThickness)
                restStretch[axis] = std::min(MinimumThickness / thickness, MaximumStretch);
        }
    }

    // The copy stands centred in its card by its box, wherever its own origin lies.
    const auto [a, b] = spanOf(onCard(RestScale()));
    // Measured with RestScale, so the fit and the stretch have to be settled by now. A box that
    // spans 10 to 30 across has its middle at 20, and the copy is moved by -20.
    const engine::Vec2 middle = 0.5f * (a + b);
    oldPos = engine::Vec3(-middle.x, -middle.y, RestDepth);
}

// The identity's own scale wins over the fitted one. 0 means neither applies, which callers read
// as a factor of 1.
float MoveObject::TrayScale() const {
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
    if (identity != nullptr && identity->scale != 0.0f) return identity->scale;
    return fittedScale;
}

engine::Vec3 MoveObject::RestScale() const {
    // The copy's local scale while it lies in the card. LiftedScale is its counterpart for the
    // drag and the flight, without the tray's shrinking or thickening.
    return (TrayScale() != 0.0f ? TrayScale() : 1.0f) * defualtScale * restStretch;
}

engine::Vec3 MoveObject::LiftedScale() const {
    // The card's scale follows the level camera's zoom; the part's own size does not.
    const float now = node().lossyScale().x;
    // A zero on either side would give a division by zero or a vanished copy, so the base scale is
    // used then.
    if (now == restParentScale || now == 0.0f || restParentScale == 0.0f) return defualtScale;
    // Keeps the world size constant: if the card's scale falls from 0.02 to 0.01, the local scale
    // doubles.
    return defualtScale * (restParentScale / now);
}

// Tells whether the card shows the part at something other than its base scale. If not, the sizing
// methods can skip a tween that would change nothing.
bool MoveObject::ResizedInCard() const { return TrayScale() != 0.0f || restStretch != engine::Vec3(1.0f); }

void MoveObject::Unlock() {
    isLock = false;
    if (engine::Node* overlay = mask.Get()) overlay->SetActive(false);
}

// --- Pressing and dragging ---

void MoveObject::OnPointerDown(const engine::PointerEvent& e) {
    if (alreadyItem || isLock) return;
    // The drag moves the copy, so it must exist from the first update of the press on.
    MakeCopy();
    // Classify measures the pointer's travel from this point.
    currentPos = engine::Vec3(e.position, 0.0f);
    canMove = true;
    alreadyItem = true;
    WantUpdatesWhileNeeded();
}

void MoveObject::ShowDebugReadOut(bool on) {
    if (debugReadOut == on) return;
    debugReadOut = on;
    // Thumbnails out of the hierarchy catch up in their enable step.
    engine::SceneManager::system().VisitActiveComponents([](engine::Component& component) {
        if (auto* thumbnail = dynamic_cast<MoveObject*>(&component)) thumbnail->WantUpdatesWhileNeeded();
        return false;
    });
}

void MoveObject::OnEnable() { WantUpdatesWhileNeeded(); }

// Cards at rest ask for no updates, which matters in a tray with very many of them. Call this
// after changing firstUpdateDone, canMove or debugReadOut, or the card may stay asleep during a
// press.
void MoveObject::WantUpdatesWhileNeeded() { SetWantsUpdate(!firstUpdateDone || canMove || debugReadOut); }

void MoveObject::OnUpdate() {
    if (!firstUpdateDone) {
        firstUpdateDone = true;
        WantUpdatesWhileNeeded();
    }
    DebugReadOut();
    // Comes after the read-out, which has to work on cards nobody is pressing.
    if (isLock || !canMove) return;
    const bool released = engine::Input::pointerUp();
    // canChangeState stays true until the gesture is decided, so after that Classify is not asked
    // again during the same press.
    if (canChangeState && !Classify(released)) return;
    if (scrolling) {
        if (released) {
            EndPress();
            MaximumSize(false);
        }
        // While the list scrolls, the copy is held at its resting place in the card.
        if (engine::Node* copy = target.Get()) copy->localPosition = oldPos;
        return;
    }
    // The order counts: the glow and the drop both cast from the copy's position, which must be
    // this frame's.
    FollowPointer();
    Hover();
    if (released) Drop();
}

void MoveObject::DebugReadOut() {
    // Runs only in a debug session and on a card that Init has filled. It asks for the copy with
    // IfMade, as Get would clone the part of every card that is read out.
    const GameManger* session = GameManger::Instance();
    if (session == nullptr || !session->isDebug) return;
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
    if (identity == nullptr) return;
    // A card not yet showing its copy reads the scale the read-out holds a made copy at.
    engine::Node* copy = target.IfMade();
    const float shownX = copy != nullptr          ? copy->localScale.x
                         : identity->scale > 0.0f ? identity->scale * defualtScale.x
                                                  : RestScale().x;
    const float width = engine::RectTransform::Of(node()).sizeDelta().x;
    debugSize = width / (shownX * WidthPerModelUnit) * (identity->scale != 0.0f ? identity->scale : 1.0f);
    if (copy != nullptr && identity->scale > 0.0f) copy->localScale = identity->scale * defualtScale;
}

// Returns true once the gesture is known. False means the pointer has not travelled far enough, or
// was released before it did, which counts as a tap and places nothing.
bool MoveObject::Classify(bool released) {
    // The list is held still until the direction is clear, so that lifting a part does not drag
    // the tray along.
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
    // Mostly sideways scrolls, anything else lifts: a travel of (12, -5) scrolls, (5, 12) lifts,
    // and a tie such as (8, 8) lifts too.
    scrolling = std::abs(d.x) > std::abs(d.y);
    if (scrolling)
        SetScrolling(true);
    else
        MinimumModel();
    canChangeState = false;
    return true;
}

// Every way out of a press has to pass through here, or alreadyItem would stay set and no card
// could be pressed again. The list's scrolling is not restored here; callers see to it where it
// was off.
void MoveObject::EndPress() {
    canMove = false;
    alreadyItem = false;
    canChangeState = true;
    scrolling = false;
    WantUpdatesWhileNeeded();
}

void MoveObject::FollowPointer() {
    engine::Node* copy = target.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (copy == nullptr || camera == nullptr) return;
    const engine::Node& eye = camera->node();
    // The copy is pushed away from the camera and raised above the touch point, so that the finger
    // does not cover it.
    copy->SetPosition(camera->ScreenToWorldPoint(engine::Vec3(engine::Input::pointerPosition(), 0.0f)) +
                      DepthAboveFinger * eye.forward() + sizeOverScale * LiftAboveFinger * eye.up());
}

std::vector<engine::RaycastHit> MoveObject::CastFromCopy() const {
    const engine::Node* copy = target.Get();
    const engine::Camera* camera = engine::Camera::main();
    if (copy == nullptr || camera == nullptr) return {};
    // The ray starts at the lifted copy, not at the finger, so the spot found is the one behind
    // the part the player sees.
    return engine::Physics::RaycastAll(copy->position(), camera->node().forward(), RayLength);
}

// Compares the right axes of copy and spot by squared distance: 0 when they agree, 2 at a quarter
// turn, 4 when opposed. The opposed case makes the sum zero instead and counts only if the
// identity allows oppositeDirection.
bool MoveObject::FacingMatches(const engine::Node& spot) const {
    const engine::Node* copy = target.Get();
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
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
        // isLinearing lets the glow start and stop only when the answer changes, not with a new
        // set of tweens each frame.
        if (!isLinearing) LinearColor(false);
    } else if (isLinearing) {
        StopLinear();
    }
}

// The rule for taking a part, shared by the glow and the drop; the first hit that qualifies wins.
// The caller must have checked objectId. `withDefaultEase` is set only on an allDirection match
// and is otherwise left as passed in.
ObjectID* MoveObject::AcceptingSpot(const std::vector<engine::RaycastHit>& hits, bool& withDefaultEase) const {
    const CardIdentity& identity = *objectId;
    const Direction facing = CurrentFacing();
    for (const engine::RaycastHit& hit : hits) {
        if (hit.collider == nullptr || hit.node == nullptr) continue;
        ObjectID* spot = hit.node->GetComponent<ObjectID>();
        if (spot == nullptr) continue;
        // Such a part ignores facing altogether, and only the iD has to agree.
        if (identity.allDirection) {
            if (spot->iD != identity.iD) continue;
            withDefaultEase = true;
            return spot;
        }
        if (FacingMatches(spot->node())) {
            if (spot->iD == identity.iD) return spot;
            // A spot that faces the right way but has another iD is refused outright; customDir is
            // not consulted for it.
            continue;
        }
        // For a spot facing another way, customDir may name it for the section's present facing.
        // An entry with iD 12 and W accepts spot 12 only while the section faces W; the card's own
        // iD plays no part.
        const bool elsewhere = std::any_of(
            identity.customDir.begin(), identity.customDir.end(),
            [&](const AnotherDirection& entry) { return entry.iD == spot->iD && entry.direction == facing; });
        if (elsewhere) return spot;
    }
    return nullptr;
}

void MoveObject::Drop() {
    // A zoom still running from the lift would go on changing the scale after the drop has set it.
    engine::Tweens::KillById(ZoomModelTag);
    if (isLinearing) StopLinear();
    MaximumSize(true);
    // The press ends before any of the returns below, so that each outcome leaves the card and the
    // list usable again.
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
    // Has to happen before the copy leaves the card, since LiftedScale is relative to the card's
    // scale; SetParent then keeps the world size.
    copy.localScale = LiftedScale();
    // The card shrinks and is switched off during the flight, and a copy still under it would
    // shrink and vanish as well.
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
    // Switched off at the start of the flight, so that no other card can be dropped on this spot
    // meanwhile.
    if (auto* box = spot.node().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    MinimumSize([self = engine::Handle<MoveObject>(this)] {
        if (MoveObject* thumbnail = self.Get()) thumbnail->node().SetActive(false);
    });
    if (Inventory* tray = Inventory::Instance()) tray->HidenTip();
}

void MoveObject::Arrive(engine::Handle<ObjectID> spotHandle) {
    // If the spot has gone during the flight, nothing is saved and no completion is announced.
    if (ObjectID* spot = spotHandle.Get()) Settle(*spot);
}

// The common end of manual and automatic placements. The spot is opened and saved first, then the
// copy is hidden and the event raised.
void MoveObject::Settle(ObjectID& spot) {
    spot.Open();
    if (HouseGenerator* generator = HouseGenerator::Instance()) {
        generator->SaveId(spot.iD);
        generator->SaveName(spot.node().name);
    }
    if (engine::Node* copy = target.Get()) copy->SetActive(false);
    if (ObjectPool* pool = ObjectPool::Instance()) {
        // The effect is only decoration: if it cannot be spawned, the failure is logged and the
        // placement still gets announced.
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
    // Each renderer is listed once, since a double entry would get two tweens on the same
    // materials.
    std::vector<engine::Renderer*> renderers;
    if (engine::Renderer* own = render.Get()) renderers.push_back(own);
    for (engine::Renderer* renderer : node().GetComponentsInChildren<engine::Renderer>(true))
        if (std::find(renderers.begin(), renderers.end(), renderer) == renderers.end()) renderers.push_back(renderer);
    // Once detached for the flight, the copy is no longer found among the card's children and has
    // to be searched separately.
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
        // The tween holds the material weakly, so a running glow does not keep it alive; after the
        // material has gone, the tween's steps do nothing.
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

// With `loop` the emission swings back and forth until StopLinear, as a hint does. Without it the
// colour rises once and stays, as over an accepting spot.
void MoveObject::LinearColor(bool loop) {
    MakeCopy();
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
    MakeCopy();
    if (!render) return;
    // The running glow is killed before the fade to black starts, otherwise both would write the
    // same colour.
    engine::Tweens::KillById(LinearColorTag);
    for (engine::Renderer* renderer : GlowRenderers())
        AnimateEmission(*renderer, GlowOff, {.duration = GlowOffSeconds});
    isLinearing = false;
}

// --- Sizing ---

void MoveObject::SetThumbnailSize(engine::Vec2 size, float seconds, std::function<void()> then) {
    // Growing and shrinking share one tween slot, so a new size replaces a change still under way
    // instead of competing with it.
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

// Brings the card back to its resting size and the copy to its scale in the card. `quick` sets the
// copy's scale at once, which Drop needs because a new scale may follow immediately; the card
// itself is animated either way.
void MoveObject::MaximumSize(bool quick) {
    SetThumbnailSize({originalX, sizeDeltaY}, ThumbnailSeconds, {});
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
    engine::Node* copy = target.Get();
    if (identity == nullptr || copy == nullptr) return;
    const engine::Vec3 shown = RestScale();
    if (!ResizedInCard() && copy->localScale == shown) return;
    if (quick) {
        copy->localScale = shown;
        return;
    }
    engine::Tweens::Scale(*copy, shown, {.duration = ModelSeconds, .tag = std::string(ZoomModelTag)});
}

// Takes the copy from its tray scale to its lifted scale when a drag begins; the card's own size
// is not touched.
void MoveObject::MinimumModel() {
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
    engine::Node* copy = target.Get();
    if (identity == nullptr || copy == nullptr) return;
    const engine::Vec3 lifted = LiftedScale();
    if (!ResizedInCard() && copy->localScale == lifted) return;
    engine::Tweens::Scale(*copy, lifted, {.duration = ModelSeconds, .tag = std::string(ZoomModelTag)});
}

// Shrinks the card to nothing so that its neighbours can close the gap; `callback` runs at the
// end, where Place switches the card off.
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

// Asks about the same spot AutoPut would take, the first listed one with this iD, so a yes here is
// about the spot that will really be used.
bool MoveObject::CanAutoPut() const {
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
    const ObjectID* listed = identity ? FirstListed(identity->iD) : nullptr;
    return listed != nullptr && listed->canShowTip;
}

Direction MoveObject::SpotFacing(const ObjectID& spot) const {
    // A direction set on the spot itself settles the matter; the comparison of axes below is for
    // spots without one.
    if (spot.direction != Direction::None) return spot.direction;
    const engine::Node* copy = target.Get();
    if (copy == nullptr) return CurrentFacing();
    // The drawn facing is the quarter turn of the section that brings the spot's right axis onto
    // the copy's; sections turn about the vertical axis only.
    const int current = static_cast<int>(CurrentFacing());
    const engine::Vec3 wanted = copy->right();
    const engine::Vec3 now = spot.node().right();
    Direction best = CurrentFacing();
    // Lower than any dot product of two unit vectors, which is at least -1, so the first facing
    // tried is always taken. On a tie the earlier facing stays.
    float closest = -2.0f;
    for (const Direction facing : {Direction::N, Direction::W, Direction::S, Direction::E}) {
        // The numeric values of Direction are used as angles here, so their difference is the turn
        // about the vertical axis from the present facing.
        const float turn = static_cast<float>(static_cast<int>(facing) - current);
        const float match = glm::dot(engine::EulerRotation(0.0f, turn, 0.0f) * now, wanted);
        if (match > closest) {
            closest = match;
            best = facing;
        }
    }
    return best;
}

// Turns the section to face the spot, then lets the copy jump there. `callback` runs only after
// the landing; with no listed spot it is never called, which ends a chained run.
void MoveObject::AutoPut(std::function<void()> callback) {
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
    ObjectID* h = identity ? FirstListed(identity->iD) : nullptr;
    if (h == nullptr) return;
    engine::Handle<ObjectID> spot(h);
    engine::Handle<MoveObject> self(this);
    if (HouseController* control = HouseController::Instance()) {
        control->SwipeTo(SpotFacing(*h), [self, spot, callback] {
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
        // Taking the spot off the list makes the next card with the same iD find the next spot
        // instead of this one.
        if (it != ids.end()) ids.erase(it);
    }
}

// Starts the jump at once, without turning the section or scrolling the tray. The second parameter
// only selects this overload; its value is ignored.
void MoveObject::AutoPut(std::function<void()> callback, bool /*forFun*/) {
    const CardIdentity* identity = objectId ? &*objectId : nullptr;
    if (ObjectID* h = identity ? FirstListed(identity->iD) : nullptr) OnPut(*h, std::move(callback));
}

void MoveObject::OnPut(ObjectID& hit, std::function<void()> callback) {
    engine::Node& copy = *target;
    // As in Place, the scale is set while the copy still hangs under the card, and detaching then
    // preserves its world size.
    copy.localScale = LiftedScale();
    copy.SetParent(nullptr, true);
    MyEvent::OnEvent(MyEventType::OnStartPutObject);
    wasPut = true;
    for (engine::Renderer* renderer : copy.GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetSortingOrder(FlyingSortingOrder);
        // materials() is used instead of the shared ones, so the new queue does not spread to
        // other cards that show the same tray material.
        for (const auto& material : renderer->materials())
            if (material) material->SetRenderQueue(FlyingRenderQueue);
    }
    engine::Handle<ObjectID> spot(&hit);
    engine::Tweens::Jump(
        copy, hit.node().position(), JumpHeight, 1,
        {.duration = JumpSeconds, .onComplete = [self = engine::Handle<MoveObject>(this), spot, callback] {
             MoveObject* thumbnail = self.Get();
             ObjectID* landed = spot.Get();
             // If the card or the spot has gone, the callback is not run either, so a chained run
             // stops here.
             if (thumbnail == nullptr || landed == nullptr) return;
             if (auto* box = landed->node().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
             // The thumbnail is gone before the tray counts the placement.
             thumbnail->node().SetActive(false);
             // Settle raises the completion event before the callback runs, so the next placement
             // of a chain starts after the event's listeners have been called.
             thumbnail->Settle(*landed);
             if (callback) callback();
         }});
    // The card closes over the same time as the jump, so both finish together.
    SetThumbnailSize({0.0f, 0.0f}, JumpSeconds, {});
}

}  // namespace game
