/*
 * Prepares the building model for play and keeps the saved list of placed parts. OnCreate settles
 * the path that names the level's keys; OnStart loads the list, walks the sections to give parts
 * identities, hit boxes, facings and tray cards, then detaches the sections that turn by
 * themselves. The order matters: Add consults placedAtStart, and unknown identifiers can be
 * dropped once ids is filled. In play, SaveId merges objectUnlocked with onDisk, the mirror of the
 * save file, and a failed write leaves both for the next attempt.
 */
#include "game/building/HouseGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "game/building/BuildingKeys.h"
#include "game/building/HouseController.h"
#include "game/building/Inventory.h"
#include "game/building/ObjectID.h"
#include "game/building/SaveNotice.h"
#include "game/core/MyEvent.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <exception>

namespace game {

namespace {

constexpr std::string_view UnreadableSaveLine =
    "HouseGenerator: the saved parts of '{0}' cannot be read ({1}); the level starts without them and the file is "
    "kept as it is";
constexpr std::string_view LeftOutPartsLine =
    "HouseGenerator: the saved parts of '{0}' are read without [{1}]: they name no part of the building or repeat";
constexpr std::string_view SaveFailedLine =
    "HouseGenerator: the placed parts of '{0}' could not be saved ({1}); they are kept for the next save";
constexpr int QuarterTurns = 4;
constexpr int QuarterTurnDegrees = 90;
// Facings drawn by InitID, by draw.
constexpr std::array<Direction, 4> AuthoringFacings{Direction::E, Direction::N, Direction::S, Direction::W};

bool IsAssembly(const engine::Node& n) { return n.CompareTag(HouseGenerator::AssemblyTag); }

// Takes a snapshot of the child pointers, so callers can work on the nodes without depending on
// the parent's live child list.
std::vector<engine::Node*> Children(const engine::Node& parent) {
    std::vector<engine::Node*> children;
    children.reserve(parent.childCount());
    for (std::size_t i = 0; i < parent.childCount(); ++i) children.push_back(&parent.GetChild(i));
    return children;
}

void DisableRenderers(engine::Node& root) {
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(false);
}

/// Hides the parts of a section: every renderer goes off except on scenery (a node tagged
/// "Assembly") and on the direct children of scenery.
void HideParts(engine::Node& n, bool parentIsAssembly) {
    const bool assembly = IsAssembly(n);
    if (!assembly && !parentIsAssembly)
        for (std::size_t i = 0; i < n.componentCount(); ++i)
            if (auto* r = dynamic_cast<engine::Renderer*>(&n.GetComponentAt(i))) r->SetEnabled(false);
    // The flag passed down covers one level: an untagged child of scenery stays visible, but that
    // child's own untagged children are hidden.
    for (std::size_t i = 0; i < n.childCount(); ++i) HideParts(n.GetChild(i), assembly);
}

LevelManager* CurrentLevelManager() { return LevelManager::Existing(); }

/// The list without identifiers outside `known` and without repeats, in its order; what is dropped
/// goes to `leftOut`. Before the model has been walked nothing is known, and only repeats go.
std::vector<int32_t> KnownOnce(const std::vector<int32_t>& list, const std::unordered_set<int32_t>& known,
                               std::vector<int32_t>& leftOut) {
    std::vector<int32_t> kept;
    std::unordered_set<int32_t> seen;
    // With list {3, 7, 3, 9} and known {3, 7}, kept becomes {3, 7} and leftOut {3, 9}. An unknown
    // identifier fails the first test and never enters seen.
    for (int32_t id : list) {
        if ((known.empty() || known.count(id) > 0) && seen.insert(id).second)
            kept.push_back(id);
        else
            leftOut.push_back(id);
    }
    return kept;
}

bool Holds(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void HouseGenerator::OnCreate() {
    if (!CheckInstance()) return;
    LevelManager* level = LevelManager::Instance();
    // A preview stops here: path stays empty, no event is subscribed to, and the preview flag
    // makes OnStart return as well.
    if (level && level->isPreview) {
        preview = true;
        ShowPreview();
        return;
    }
    House* record = house.Get();
    if (level && level->hasWorld()) {
        path = level->world.iD;
        if (record) {
            record->coin = level->world.reward;
            record->info = level->world.info;
        }
    } else {
        // Without a world the seed names the save keys, so two such levels with the same seed
        // share their progress.
        path = seed;
    }
    MyEvent::OnCompleteAllPart.Add(this, &HouseGenerator::ResetRotation);
}

void HouseGenerator::OnStart() {
    if (preview) return;
    House* record = house.Get();
    // A building finished on an earlier visit pays nothing again.
    if (record && engine::Prefs::HasKey(InventoryPrefKey::Completed(path))) record->coin = 0;
    // Has to precede the walk over the sections, because Add makes no card for a part that
    // IsPlaced reports.
    LoadPlacedParts();
    index = 0;
    ids.clear();
    parts = record ? record->parts : std::vector<HousePart>{};
    // Seeding from the same text gives the same sequence of facings on each visit.
    random = engine::Random(engine::StableHash(seed));
    CreateTabsAndThumbnails();
    // The walk above has filled ids, which is what the saved identifiers are checked against.
    LeaveOutUnknownParts();
    SplitHouse();
    // The other sections have left this node in SplitHouse, so hiding it hides the main section
    // without them. The tray shows it again when the last tab is chosen.
    if (parts.size() > 1) node().SetActive(false);
    InitObjectID();
    const LevelManager* level = CurrentLevelManager();
    if (level && level->hasWorld() && level->world.randomElement) Inventory::Instance()->RandomElement(seed);
}

void HouseGenerator::LoadPlacedParts() {
    loadedAtStart.reset();
    onDisk.reset();
    try {
        loadedAtStart = SaveSystem::Load<std::vector<int32_t>>(HouseGeneratorSaveKey::PlacedParts(path));
        // Reached only when the load did not throw: no saved list gives an empty onDisk, an
        // unreadable one leaves it nullopt, and WritePlacedParts relies on that difference.
        onDisk = loadedAtStart.value_or(std::vector<int32_t>{});
    } catch (const std::exception& failure) {
        engine::Log::Error(fmt::format(UnreadableSaveLine, HouseGeneratorSaveKey::PlacedParts(path), failure.what()));
    }
    objectUnlocked = loadedAtStart;
    // Progress is not restored before the first tutorial is finished; it stays in the file.
    if (!engine::Prefs::HasKey(TutorialPrefKey::FirstTutorial)) objectUnlocked.emplace();
    // Taken after the tutorial rule above, so during the first tutorial no part counts as placed
    // although onDisk still holds the saved ones. SaveId does not add to this set.
    placedAtStart.clear();
    if (objectUnlocked) placedAtStart.insert(objectUnlocked->begin(), objectUnlocked->end());
}

void HouseGenerator::LeaveOutUnknownParts() {
    knownParts.clear();
    for (const engine::Handle<ObjectID>& id : ids)
        if (const ObjectID* identity = id.Get()) knownParts.insert(identity->iD);
    std::vector<int32_t> leftOut;
    if (onDisk) onDisk = KnownOnce(*onDisk, knownParts, leftOut);
    if (!leftOut.empty())
        engine::Log::Warning(
            fmt::format(LeftOutPartsLine, HouseGeneratorSaveKey::PlacedParts(path), fmt::join(leftOut, ",")));
    // The same identifiers were already reported for onDisk, so what is dropped here goes to a
    // list that is not logged.
    std::vector<int32_t> alreadyLogged;
    if (objectUnlocked) objectUnlocked = KnownOnce(*objectUnlocked, knownParts, alreadyLogged);
}

// A load failure is left to the caller, which must not take an unreadable list for an empty one; a
// list that does not exist does come back empty.
std::vector<int32_t> HouseGenerator::ReadSavedParts(bool logLeftOut) const {
    const std::string key = HouseGeneratorSaveKey::PlacedParts(path);
    std::vector<int32_t> leftOut;
    std::vector<int32_t> kept =
        KnownOnce(SaveSystem::Load<std::vector<int32_t>>(key).value_or(std::vector<int32_t>{}), knownParts, leftOut);
    if (logLeftOut && !leftOut.empty())
        engine::Log::Warning(fmt::format(LeftOutPartsLine, key, fmt::join(leftOut, ",")));
    return kept;
}

void HouseGenerator::CreateTabsAndThumbnails() {
    Inventory* tray = Inventory::Instance();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::Node* root = parts[i].part.Get();
        const bool mainSection = i + 1 == parts.size();
        // With three sections, tabs 1 and 2 show their own section roots and tab 3 shows the
        // generator's node. A section whose root is gone falls back to that node too.
        engine::Node& view = mainSection || root == nullptr ? node() : *root;
        // The tab must exist before Generator runs, since the tray puts new cards into the tab
        // opened last.
        if (tray) tray->NewParent(static_cast<int>(i + 1), view);
        if (root) Generator(*root, parts[i].size);
    }
}

// Direct children that are not scenery become parts. Hiding comes last and covers placed parts as
// well; InitObjectID then passes each part its placed state.
void HouseGenerator::Generator(engine::Node& target, float size) {
    for (engine::Node* child : Children(target))
        if (!IsAssembly(*child)) Add(*child, size);
    HideParts(target, false);
}

void HouseGenerator::Add(engine::Node& t, float size) {
    if (t.GetComponent<engine::BoxCollider>() == nullptr) {
        engine::BoxCollider& box = t.AddComponent<engine::BoxCollider>();
        box.SetCenter(engine::Vec3(0.0f));
        box.SetSize(engine::Vec3(sizeBox));
    }
    ObjectID* identity = t.GetComponent<ObjectID>();
    if (identity == nullptr) {
        identity = &t.AddComponent<ObjectID>();
        // Numbers follow the order of the children, and the saved list stores these numbers.
        // Reordering parts that have no identity of their own changes which part a saved number
        // means.
        identity->iD = index++;
    }
    // The draw happens whether or not the part is placed, so the facings never depend on progress.
    int facing = static_cast<int>(identity->direction);
    // The draw is 0 to 3, so the facing is 0, 90, 180 or 270; a direction set on the part
    // beforehand uses up no draw.
    if (identity->direction == Direction::None) facing = random.Range(0, QuarterTurns) * QuarterTurnDegrees;
    // Recorded before the early return, so the tray's total also counts parts that are already
    // placed.
    ids.emplace_back(identity);
    if (IsPlaced(identity->iD)) return;
    // The thumbnail copies the part's orientation in the world, which now includes the facing.
    node().SetRotation(engine::EulerRotation(0.0f, static_cast<float>(facing), 0.0f));
    if (Inventory* tray = Inventory::Instance()) tray->Add(t, size, identity->defaultLock);
    // Reaches the whole subtree, so scenery nested inside an unplaced part goes dark too, which
    // HideParts alone would leave visible.
    DisableRenderers(t);
}

void HouseGenerator::SplitHouse() {
    // Written as i + 1 < size so that an empty list does not wrap the unsigned subtraction; the
    // last, main section is left in place.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        engine::Node* root = parts[i].part.Get();
        if (root == nullptr) continue;
        root->SetParent(nullptr, true);
        root->AddComponent<HouseController>();
        const engine::Vec3 placed = root->position();
        // Centres the section on the vertical axis and keeps its height: (4, 1.5, -2) becomes (0,
        // 1.5, 0).
        root->SetPosition(engine::Vec3(0.0f, placed.y, 0.0f));
        root->localScale = engine::Vec3(parts[i].size);
    }
}

void HouseGenerator::InitObjectID() {
    if (Inventory* tray = Inventory::Instance()) tray->HandThumbnailsToTabs();
    // Every prerequisite is registered before any part checks its own.
    for (const engine::Handle<ObjectID>& id : ids)
        if (ObjectID* identity = id.Get()) identity->Init();
    for (const engine::Handle<ObjectID>& id : ids)
        if (ObjectID* identity = id.Get()) identity->CheckUnlock(IsPlaced(identity->iD));
    // Refreshes listeners such as the tray's counter. The isInit flag marks this as a restore, so
    // it does not count as a placement towards an interstitial.
    MyEvent::OnEvent(MyEventType::OnPutObjectComplete, /*isInit*/ true);
}

void HouseGenerator::SaveId(int id) {
    // WritePlacedParts dereferences objectUnlocked, so the list has to exist by then, also after
    // DeleteFileSave has reset it.
    if (!objectUnlocked) objectUnlocked.emplace();
    if (!Holds(*objectUnlocked, id)) objectUnlocked->push_back(id);
    WritePlacedParts();
}

void HouseGenerator::WritePlacedParts() {
    const std::string key = HouseGeneratorSaveKey::PlacedParts(path);
    try {
        // A file that could not be read is never written over: only a read that succeeds now lets
        // this save go ahead.
        if (!onDisk) onDisk = ReadSavedParts(/*logLeftOut*/ true);
        // Starts from the saved identifiers and adds the new ones: onDisk {1, 2} with
        // objectUnlocked {2, 5} writes {1, 2, 5}. During the tutorial this keeps progress that was
        // not restored.
        std::vector<int32_t> list = *onDisk;
        std::unordered_set<int32_t> listed(list.begin(), list.end());
        for (int32_t id : *objectUnlocked)
            if (listed.insert(id).second) list.push_back(id);
        // Written off the frame; the check before the hand-over fails here as a write would.
        SaveSystem::SaveInBackground(key, list);
        // Updated only after the hand-over returned. If it threw, onDisk still describes the
        // earlier list and the next save merges everything again.
        onDisk = std::move(list);
        saveFailing = false;
    } catch (const std::exception& failure) {
        engine::Log::Error(fmt::format(SaveFailedLine, key, failure.what()));
        ReportSaveFailure();
    }
}

void HouseGenerator::ReportSaveFailure() {
    if (saveFailing) return;
    // Set even when no notice is found. A successful WritePlacedParts clears it; a successful
    // SaveName does not.
    saveFailing = true;
    if (SaveNotice* notice = engine::SceneManager::FindAny<SaveNotice>()) notice->Show();
}

std::vector<int32_t> HouseGenerator::SavedParts() const { return onDisk.value_or(std::vector<int32_t>{}); }

void HouseGenerator::SaveName(const std::string& n) {
    const LevelManager* level = CurrentLevelManager();
    if (level == nullptr || level->type != LevelType::BigMap) return;
    const std::string key = HouseGeneratorSaveKey::BigMapPieces(path);
    try {
        // Reads the list afresh each time and appends without checking for repeats. If the read
        // throws, nothing is written over it.
        std::vector<std::string> names =
            SaveSystem::Load<std::vector<std::string>>(key).value_or(std::vector<std::string>{});
        names.push_back(n);
        SaveSystem::SaveInBackground(key, names);
    } catch (const std::exception& failure) {
        engine::Log::Error(fmt::format(SaveFailedLine, key, failure.what()));
        ReportSaveFailure();
    }
}

void HouseGenerator::DeleteFileSave() {
    SaveSystem::DeletePath(HouseGeneratorSaveKey::PlacedParts(path));
    // A part still in flight when the level restarts must not bring the forgotten ones back.
    onDisk.emplace();
    // The next SaveId starts a new list. With onDisk emptied as well, saving part 5 writes {5} and
    // not the old entries plus 5.
    objectUnlocked.reset();
}

void HouseGenerator::InitChallenge() {
    const LevelManager* level = CurrentLevelManager();
    // Empties the list in memory only; onDisk is untouched, so a later save still carries the
    // stored identifiers along.
    if (level && level->type == LevelType::Challenge) objectUnlocked.emplace();
}

void HouseGenerator::TimeOut() {}

// Overwrites identifiers that are already set, so lists saved under the old numbers would then
// point at other parts.
void HouseGenerator::AutoId() {
    int32_t next = 0;
    for (ObjectID* identity : node().GetComponentsInChildren<ObjectID>(false)) identity->iD = next++;
}

void HouseGenerator::InitID() {
    const House* record = house.Get();
    if (record == nullptr || targetPart < 0 || static_cast<std::size_t>(targetPart) >= record->parts.size()) return;
    engine::Node* section = record->parts[static_cast<std::size_t>(targetPart)].part.Get();
    if (section == nullptr) return;
    engine::Random draws(engine::StableHash(seed));
    int32_t count = 0;
    for (engine::Node* child : Children(*section)) {
        if (IsAssembly(*child)) continue;
        // Parts that already have an identity are counted too: of three parts where the second has
        // one, the others get 1 and 3.
        ++count;
        if (child->GetComponent<ObjectID>()) continue;
        ObjectID& identity = child->AddComponent<ObjectID>();
        identity.iD = count;
        identity.direction = AuthoringFacings[static_cast<std::size_t>(draws.Range(0, QuarterTurns))];
    }
}

// Removes hit boxes set up by hand along with those from Add, as nothing tells them apart.
void HouseGenerator::ClearBoxCollider() {
    for (engine::BoxCollider* box : node().GetComponentsInChildren<engine::BoxCollider>(true)) box->Destroy();
}

void HouseGenerator::ClearID() {
    const House* record = house.Get();
    if (record == nullptr || targetPart < 0 || static_cast<std::size_t>(targetPart) >= record->parts.size()) return;
    // Searches the section at any depth, whereas InitID gives identities to direct children only.
    if (engine::Node* section = record->parts[static_cast<std::size_t>(targetPart)].part.Get())
        for (ObjectID* identity : section->GetComponentsInChildren<ObjectID>(true)) identity->Destroy();
}

void HouseGenerator::ShowPreview() {
    House* record = house.Get();
    if (record == nullptr) return;
    if (engine::Node* finished = record->demoBuilt ? record->demoBuilt.Get() : record->built.Get())
        finished->SetActive(true);
    if (engine::Node* model = record->building.Get()) model->SetActive(false);
}

void HouseGenerator::ResetRotation() { node().SetRotation(engine::IdentityRotation()); }

// Answers for the start of the visit; parts placed since then are not included.
bool HouseGenerator::IsPlaced(int32_t id) const { return placedAtStart.count(id) > 0; }

}  // namespace game
