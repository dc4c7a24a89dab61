/*
 * Maintains a graph of parts in which placing one can free others. Init writes the graph
 * backwards, from each part's targets into their need2Unlock lists; Open sets unlock and then has
 * each target run Check, which reads those lists. Init therefore has to have run on the whole set
 * first, because a part whose list is not yet written looks like one without prerequisites. The
 * hint is a clone of the part's own node, tracked in currentTip and destroyed by Open or by the
 * next ShowTip.
 */
#include "game/building/ObjectID.h"

#include "engine/core/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/WaterAnimator.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "game/building/HouseGenerator.h"

#include <algorithm>

namespace game {

namespace {

void SetRenderersInSubtree(engine::Node& root, bool enabled) {
    // Inactive nodes too: a restored part may lie in a section that is hidden at that moment.
    for (engine::Renderer* renderer : root.GetComponentsInChildren<engine::Renderer>(true))
        renderer->SetEnabled(enabled);
}

void SetHitBox(engine::Node& target, bool enabled) {
    if (engine::BoxCollider* box = target.GetComponent<engine::BoxCollider>()) box->SetEnabled(enabled);
}

}  // namespace

// Without a generator fadeMaterial stays empty, and FadeModel then leaves the ghost's materials as
// they are.
void ObjectID::OnCreate() {
    if (HouseGenerator* generator = HouseGenerator::Instance()) fadeMaterial = generator->fadeMaterial;
    engine::Renderer* own = node().GetComponent<engine::Renderer>();
    if (own == nullptr) own = &node().AddComponent<engine::MeshRenderer>();
    renderer = own;
}

void ObjectID::Init() {
    for (const engine::Handle<ObjectID>& target : targets) {
        ObjectID* locked = target.Get();
        if (locked == nullptr) continue;
        // The list comes into being with its first prerequisite, so its absence means that nothing
        // holds the part back. A target listed twice gets two equal entries, which does not change
        // the outcome of Check.
        if (!locked->need2Unlock) locked->need2Unlock.emplace();
        locked->need2Unlock->push_back(engine::Handle<ObjectID>(this));
        // The target cannot be hit until its Check finds the prerequisites placed and switches the
        // box on again.
        SetHitBox(locked->node(), false);
    }
    if (water) SetWaterAnimation(false);
}

void ObjectID::CheckUnlock(bool isUnlock) {
    if (isUnlock) Open();
    Check();
}

void ObjectID::Check() {
    // A part that no other part lists has no prerequisites: it is hintable from its first check.
    const bool met =
        !need2Unlock || std::all_of(need2Unlock->begin(), need2Unlock->end(), [](const engine::Handle<ObjectID>& p) {
            // A prerequisite whose handle no longer resolves counts as met, so a destroyed part
            // cannot keep this one locked for good.
            const ObjectID* prerequisite = p.Get();
            return prerequisite == nullptr || prerequisite->unlock;
        });
    // With two prerequisites, the Check made when the first is placed ends here and changes
    // nothing; the one made when the second is placed gets past.
    if (!met) return;
    canShowTip = true;
    SetOwnHitBox(true);
}

void ObjectID::Open() {
    for (const engine::Handle<engine::Node>& placeholder : masks)
        if (engine::Node* m = placeholder.Get()) m->SetActive(false);
    canShowTip = false;
    HidenTip();
    if (water) {
        // Set before the targets are checked, here and in the branch for other parts: their Check
        // reads this flag, and with it still false they would stay locked.
        unlock = true;
        for (const engine::Handle<ObjectID>& target : targets)
            if (ObjectID* t = target.Get()) t->Check();
        SetWaterAnimation(true);
        node().SetActive(false);
        node().SetActive(true);
        // The sweep over the subtree runs before the part's own renderer is switched off, so that
        // the switch-off has the last word.
        SetRenderersInSubtree(node(), true);
        // The animated surface draws the water, not the part's own mesh.
        if (engine::Renderer* own = renderer.Get()) own->SetEnabled(false);
        return;
    }
    if (engine::Renderer* own = renderer.Get()) own->SetEnabled(true);
    unlock = true;
    SetRenderersInSubtree(node(), true);
    for (const engine::Handle<ObjectID>& target : targets)
        if (ObjectID* t = target.Get()) t->Check();
}

void ObjectID::ShowTip() {
    if (water) return;
    // Also clears currentTip before the node is cloned; CopyValuesTo copies that handle, and the
    // clone would otherwise carry a reference to the old ghost.
    HidenTip();
    // Along the level camera's view the ghost stays over its spot on the screen, whichever way the
    // camera was set for the building; without a camera, the default view is taken.
    const engine::Camera* view = engine::Camera::main();
    const engine::Vec3 towardsView =
        view != nullptr ? view->node().forward()
                        : engine::EulerRotation(TipPitch, TipYaw, 0.0f) * engine::Vec3(0.0f, 0.0f, 1.0f);
    engine::Node& ghost = engine::Clone(node(), node().parent());
    // The forward vector points away from the viewer, so it is subtracted: with a forward of (0,
    // 0, 1), a part at z = 3 gets its ghost at z = -7.
    ghost.SetPosition(node().position() - TipDistance * towardsView);
    ghost.SetRotation(node().rotation());
    // The ghost lies nearer the viewer than its spot, where an active box could catch hits meant
    // for what is behind it.
    SetHitBox(ghost, false);
    FadeModel(ghost);
    currentTip = &ghost;
}

void ObjectID::FadeModel(engine::Node& model) {
    if (!fadeMaterial) return;
    for (engine::Renderer* r : model.GetComponentsInChildren<engine::Renderer>(true)) {
        r->SetEnabled(true);
        // One entry per existing slot, so a mesh with three materials gets the fade material three
        // times; a renderer with none still gets one.
        const std::size_t slots = std::max<std::size_t>(r->sharedMaterials().size(), 1);
        r->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(slots, fadeMaterial));
        const engine::Handle<engine::Object> fading(static_cast<engine::Object*>(r));
        for (const std::shared_ptr<engine::Material>& own : r->materials()) {
            engine::Material* m = own.get();
            // The fade keeps red, green and blue and moves alpha alone: a colour of (1, 1, 1, 0)
            // ends at (1, 1, 1, 0.5).
            engine::Color end = m->color();
            end.a = TipAlpha;
            engine::Tweens::To<engine::Color>(
                [m] { return m->color(); }, [m](const engine::Color& c) { m->SetColor(c); }, end,
                {.duration = TipFadeSeconds, .tag = std::string(TipTweenTag), .target = fading});
        }
    }
}

void ObjectID::HidenTip() {
    if (engine::Node* ghost = currentTip.Get()) ghost->Destroy();
    currentTip.Reset();
}

ObjectID& ObjectID::ShallowCopy(engine::Node& onto) const {
    ObjectID& copy = onto.AddComponent<ObjectID>();
    CopyValuesTo(copy);
    return copy;
}

// A field added to the class has to be added here too, or clones start with its default value.
void ObjectID::CopyValuesTo(ObjectID& copy) const {
    copy.iD = iD;
    copy.direction = direction;
    copy.allDirection = allDirection;
    copy.oppositeDirection = oppositeDirection;
    copy.customDir = customDir;
    copy.targets = targets;
    copy.masks = masks;
    copy.size = size;
    copy.defaultLock = defaultLock;
    copy.water = water;
    copy.scale = scale;
    copy.sizeDeltaX = sizeDeltaX;
    copy.renderer = renderer;
    copy.need2Unlock = need2Unlock;
    copy.unlock = unlock;
    copy.canShowTip = canShowTip;
    copy.fadeMaterial = fadeMaterial;
    copy.currentTip = currentTip;
}

engine::Component* ObjectID::CloneInto(engine::Node& target) const { return &ShallowCopy(target); }

// Runs on the copy, whose handles still point at the source's objects after CopyValuesTo.
// need2Unlock and currentTip are not remapped and keep the copied handles.
void ObjectID::RemapReferences(const engine::CloneMap& map) {
    renderer = map.Map(renderer);
    for (engine::Handle<engine::Node>& m : masks) m = map.Map(m);
    for (engine::Handle<ObjectID>& t : targets) t = map.Map(t);
}

void ObjectID::SetOwnHitBox(bool enabled) { SetHitBox(node(), enabled); }

void ObjectID::SetWaterAnimation(bool enabled) {
    if (engine::WaterAnimator* surface = node().GetComponentInChildren<engine::WaterAnimator>(true))
        surface->SetEnabled(enabled);
}

}  // namespace game
