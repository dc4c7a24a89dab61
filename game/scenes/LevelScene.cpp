/*
 * Turns a BuildingModel, which is plain data, into live nodes. BuildLevelScene makes a playable
 * level: camera, ground, the building in sections, lights and the effect pool; BuildBuildingLook
 * makes just the building, for showing it. Both use Builder, which walks node records recursively
 * and shares equal meshes and materials. Links between parts are stored as numbers in the model,
 * so they are resolved in a second pass once all sections exist. The finished models start as
 * empty hidden holders, and House gets a callback that fills them later, which is why the model is
 * held by shared ownership and must not change.
 */
#include "game/scenes/LevelScene.h"

#include "engine/core/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/WaterAnimator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/building/CameraRotate.h"
#include "game/building/House.h"
#include "game/building/HouseController.h"
#include "game/building/HouseGenerator.h"
#include "game/building/MoveObject.h"
#include "game/building/ObjectID.h"
#include "game/building/ObjectPool.h"
#include "game/levels/LightManger.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace game {

namespace {

// Degrees the camera looks down.
constexpr float ViewPitch = 30.0f;
constexpr float ViewYaw = 315.0f;        // minus the building's complete direction
constexpr float CameraDistance = 60.0f;  // metres back from the target along the view
constexpr float KeyLightPitch = 50.0f;
// The key light comes from the upper left in front of the viewer: it shines this far to the
// right of the level camera's own heading.
constexpr float KeyLightYawFromView = 35.0f;
// Dim beside the key light, which keeps the Light component's own intensity; it only lifts the
// shadowed sides.
constexpr float FillLightIntensity = 0.35f;
constexpr float VfxBuildSeconds = 1.0f;
// The tray's 3D copies live on this layer, drawn by the interface's own camera only; it gets the
// same index whichever of the two scenes is built first.
constexpr int UiObjectLayerIndex = 8;
const engine::Color SkyColor{0.73f, 0.85f, 0.93f, 1.0f};
const engine::Color FadeColor{1.0f, 1.0f, 1.0f, 0.0f};  // hint ghosts fade in from clear
const engine::Color NoEmission{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color HouseLightColor{1.0f, 0.82f, 0.55f, 1.0f};
constexpr float HouseLightHeight = 1.5f;  // above the point the camera looks at
constexpr float HouseLightIntensity = 1.4f;
constexpr float HouseLightRange = 9.0f;

/// Builds nodes, meshes and materials for one scene, sharing each distinct mesh and colour.
class Builder {
public:
    // Plain: the authored colours; Lit: windows and lamps aglow; Sketch: pale and unlit, the building
    // still to be built as a world's card shows it before the player has finished it.
    enum class Glow { Plain, Lit, Sketch };

    // Creates the node and lets Place fill it; Place calls back here for the child records, so one
    // call builds a whole subtree with the same glow.
    engine::Node& Node(const NodeRecord& spec, engine::Node& parent, Glow glow) {
        engine::Node& n = parent.CreateChild(spec.name);
        Place(n, spec, glow);
        return n;
    }
    // The same for a record without a parent: the node becomes a root of the scene.
    engine::Node& Root(engine::Scene& scene, const NodeRecord& spec, Glow glow) {
        engine::Node& n = scene.CreateNode(spec.name);
        Place(n, spec, glow);
        return n;
    }

private:
    void Place(engine::Node& n, const NodeRecord& spec, Glow glow) {
        n.tag = spec.tag;
        n.localPosition = spec.position;
        n.localRotation = engine::EulerRotation(spec.rotation);
        n.localScale = spec.scale;
        // The first mesh sits on the node itself; further meshes become children "<name>.<i>".
        for (std::size_t i = 0; i < spec.meshes.size(); ++i) {
            // An extra holder keeps the default local transform, because the mesh's own offset is
            // already baked into its vertices. The tag stays on the main node alone.
            engine::Node& holder = i == 0 ? n : n.CreateChild(fmt::format("{0}.{1}", spec.name, i));
            engine::MeshRenderer& renderer = holder.AddComponent<engine::MeshRenderer>();
            renderer.mesh = MeshOf(spec.meshes[i]);
            // The material is shared by all renderers of that colour from this builder, so
            // changing it in place would recolour the others too.
            renderer.SetSharedMaterial(MaterialOf(spec.meshes[i], glow));
        }
        for (const NodeRecord& child : spec.children) Node(child, n, glow);
    }

    std::shared_ptr<engine::Mesh> MeshOf(const MeshRecord& spec) {
        // Shape, offset, rotation and scale make the key, compared exactly. Colour is not in it,
        // so a red and a blue box of the same size use one mesh.
        auto key = std::make_tuple(spec.shape, spec.position.x, spec.position.y, spec.position.z, spec.rotation.x,
                                   spec.rotation.y, spec.rotation.z, spec.scale.x, spec.scale.y, spec.scale.z);
        auto found = meshes.find(key);
        if (found != meshes.end()) return found->second;
        std::shared_ptr<engine::Mesh> baked = Bake(spec);
        meshes.emplace(std::move(key), baked);
        return baked;
    }

    /// The unit shape carried through the mesh's own scale, rotation and offset.
    static std::shared_ptr<engine::Mesh> Bake(const MeshRecord& spec) {
        const std::shared_ptr<engine::Mesh> unit = UnitShape(spec.shape);
        const engine::Quat turn = engine::EulerRotation(spec.rotation);
        engine::MeshData data;
        data.positions.reserve(unit->positions().size());
        // Scale first, then rotation, then offset. Without rotation, a vertex at x 0.5 with scale
        // 4 and offset 1 lands at 0.5 * 4 + 1 = 3.
        for (const engine::Vec3& p : unit->positions())
            data.positions.push_back(turn * (p * spec.scale) + spec.position);
        data.normals.reserve(unit->normals().size());
        // Normals are divided by the scale, not multiplied, or they would tilt off the surface
        // when the axes are scaled differently. With scale (2, 1, 1), (0.707, 0.707, 0) becomes
        // (0.354, 0.707, 0), normalized to (0.447, 0.894, 0). This needs every scale component to
        // be non-zero, flat shapes included.
        for (const engine::Vec3& normal : unit->normals())
            data.normals.push_back(glm::normalize(turn * (normal / spec.scale)));
        data.uvs = unit->uvs();
        data.indices = unit->indices();
        data.subMeshes = unit->subMeshes();
        return std::make_shared<engine::Mesh>(std::move(data), spec.shape);
    }

    // A name that is not listed, an empty one included, gives a box.
    static std::shared_ptr<engine::Mesh> UnitShape(const std::string& shape) {
        if (shape == "wedge") return engine::Mesh::Roof();  // a gable roof
        if (shape == "cylinder") return engine::Mesh::Cylinder();
        if (shape == "cone") return engine::Mesh::Cone();
        if (shape == "plane") return engine::Mesh::Plane(1.0f, 1.0f);
        if (shape == "quad") return engine::Mesh::Quad();
        return engine::Mesh::Box();
    }

    std::shared_ptr<engine::Material> MaterialOf(const MeshRecord& spec, Glow glow) {
        // Sketch never glows. Lit takes the mesh's `lit` colour when it has one; otherwise, and
        // always for Plain, the authored emission counts, or black when there is none.
        const engine::Color emission = glow == Glow::Sketch              ? NoEmission
                                       : glow == Glow::Lit && spec.lit ? *spec.lit
                                                                       : spec.emission.value_or(NoEmission);
        const engine::Color color = glow == Glow::Sketch ? SketchOf(spec.color) : spec.color;
        // The key holds the resulting colours and not the glow, so meshes that come out alike
        // share a material even when they were built with different glows.
        auto key = std::make_tuple(color.r, color.g, color.b, color.a, emission.r, emission.g, emission.b);
        auto found = materials.find(key);
        if (found != materials.end()) return found->second;
        // Alpha below 1 selects the transparent shader. SketchOf keeps alpha, so a window stays
        // see-through in the pale look.
        const bool clear = color.a < 1.0f;
        auto material = engine::Material::Create(clear ? engine::Shader::LitTransparent : engine::Shader::Lit,
                                                 fmt::format("Colour {0}", materials.size()));
        material->SetColor(color);
        material->SetColor(engine::Material::EmissionColorProperty, emission);
        materials.emplace(key, material);
        return material;
    }

    /// Most of the way to the paper white of a drawing, keeping a hint of the part's own colour.
    static engine::Color SketchOf(const engine::Color& color) {
        constexpr engine::Color Paper{0.90f, 0.91f, 0.94f, 1.0f};
        constexpr float Keep = 0.3f;
        // Each channel keeps 0.3 of its distance from the paper. Pure red (1, 0, 0) becomes about
        // (0.93, 0.64, 0.66).
        return {Paper.r + (color.r - Paper.r) * Keep, Paper.g + (color.g - Paper.g) * Keep,
                Paper.b + (color.b - Paper.b) * Keep, color.a};
    }

    // Both caches last as long as the builder; the meshes and materials live on through the
    // renderers' shared pointers. They are ordered maps because tuples compare out of the box but
    // have no standard hash.
    std::map<std::tuple<std::string, float, float, float, float, float, float, float, float, float>,
             std::shared_ptr<engine::Mesh>>
        meshes;
    std::map<std::tuple<float, float, float, float, float, float, float>, std::shared_ptr<engine::Material>> materials;
};

// Copies everything except the targets, which are links to other parts and may not exist yet;
// BuildLevelScene adds them at the end. The custom directions are appended, so the identity must
// be a fresh one.
void SetIdentity(ObjectID& identity, const PartIdRecord& spec) {
    identity.iD = spec.iD;
    identity.direction = spec.direction;
    identity.allDirection = spec.allDirection;
    identity.oppositeDirection = spec.oppositeDirection;
    for (const AnotherDirectionRecord& entry : spec.customDir)
        identity.customDir.push_back({entry.iD, entry.direction});
    identity.defaultLock = spec.defaultLock;
    identity.water = spec.water;
    identity.scale = spec.scale;
    identity.size = spec.size;
    identity.sizeDeltaX = spec.sizeDeltaX;
}

/// The finished building as authored: every section's scenery and parts, without placeholders.
void BuildAssembled(Builder& builder, const BuildingModel& model, engine::Node& holder, Builder::Glow glow) {
    // Parts are built from their node records alone, without ObjectID, so nothing here can be
    // taken for a part of the level being played.
    for (const SectionRecord& section : model.sections) {
        engine::Node& root = holder.CreateChild(section.name);
        root.localPosition = section.position;
        for (const NodeRecord& piece : section.scenery) builder.Node(piece, root, glow);
        for (const PartRecord& part : section.parts) builder.Node(part.node, root, glow);
    }
}

/// A finished model's holder, inactive and empty: FillFinished gives it its meshes when it is
/// first shown.
engine::Node& FinishedHolder(engine::Node& building, std::string_view name) {
    engine::Node& holder = building.CreateChild(std::string(name));
    holder.SetActive(false);
    return holder;
}

void FillFinished(Builder& builder, const BuildingModel& model, engine::Node& holder,
                  const std::vector<NodeRecord>& authored, Builder::Glow glow) {
    // An authored finished model wins; only an empty list falls back to assembling the sections,
    // and the loop below then has nothing to do. Pieces are added without clearing the holder, so
    // a second call would double them.
    if (authored.empty()) BuildAssembled(builder, model, holder, glow);
    for (const NodeRecord& piece : authored) builder.Node(piece, holder, glow);
}

// Builds one section under the generator and notes it in `record`. `byId` and `withTargets`
// collect over all sections and are read only after the last one.
void BuildSection(Builder& builder, const SectionRecord& section, engine::Node& generator, HousePart& record,
                  std::unordered_map<int, ObjectID*>& byId,
                  std::vector<std::pair<ObjectID*, const PartIdRecord*>>& withTargets) {
    engine::Node& root = generator.CreateChild(section.name);
    root.localPosition = section.position;
    record.part = &root;
    record.size = section.size;
    for (const NodeRecord& piece : section.scenery) builder.Node(piece, root, Builder::Glow::Plain);
    // Created at the first mask, so a section without masks gets no placeholder node.
    engine::Node* placeholders = nullptr;
    for (const PartRecord& part : section.parts) {
        engine::Node& partNode = builder.Node(part.node, root, Builder::Glow::Plain);
        ObjectID* identity = nullptr;
        // A part without an identity is built like scenery; its masks are still made, but no
        // ObjectID lists them.
        if (part.id) {
            identity = &partNode.AddComponent<ObjectID>();
            SetIdentity(*identity, *part.id);
            // If a number occurs twice, the later part replaces the earlier one here, and targets
            // with that number lead to the later part.
            byId[part.id->iD] = identity;
            // The stored pointer leads into the model, which outlives this list because
            // BuildLevelScene holds it for the whole build.
            if (!part.id->targets.empty()) withTargets.emplace_back(identity, &*part.id);
            if (part.id->water) partNode.AddComponent<engine::WaterAnimator>();
        }
        for (const NodeRecord& maskRecord : part.masks) {
            if (placeholders == nullptr) {
                placeholders = &root.CreateChild(std::string(LevelSceneNames::Placeholders));
                placeholders->tag = HouseGenerator::AssemblyTag;
            }
            engine::Node& mask = builder.Node(maskRecord, *placeholders, Builder::Glow::Plain);
            mask.tag = HouseGenerator::AssemblyTag;  // a placeholder stays visible, meshes and all
            if (identity) identity->masks.emplace_back(&mask);
        }
    }
}

void BuildCamera(engine::Scene& scene, const BuildingModel& model, LevelSceneParts& made) {
    // The pivot stands on the point looked at and carries the yaw, while the camera below it
    // carries pitch and distance. Turning the pivot alone therefore swings the camera around the
    // building.
    engine::Node& pivot = scene.CreateNode(std::string(LevelSceneNames::CameraPivot));
    pivot.localPosition = model.cameraTarget;
    // The direction's numeric value is used as degrees: at 90 the pivot's yaw is 315 - 90 = 225.
    pivot.localRotation =
        engine::EulerRotation(0.0f, ViewYaw - static_cast<float>(static_cast<int>(model.completeDirection)), 0.0f);
    CameraRotate& orbit = pivot.AddComponent<CameraRotate>();
    orbit.target = &pivot;
    orbit.SetEnabled(false);  // the level session switches it on at completion

    engine::Node& rig = pivot.CreateChild(std::string(LevelSceneNames::MainCamera));
    rig.tag = engine::Camera::MainCameraTag;
    rig.localRotation = engine::EulerRotation(ViewPitch, 0.0f, 0.0f);
    // Stepping back along the camera's own view axis keeps the target in the middle of the
    // picture. At 60 metres and 30 degrees the camera is 30 above the pivot and about 52 behind
    // it.
    rig.localPosition = rig.localRotation * engine::Vec3(0.0f, 0.0f, -CameraDistance);
    engine::Camera& camera = rig.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = model.cameraSize;
    camera.nearClipPlane = 0.3f;
    // 2 * 60 + 100 = 220 metres, so the view reaches 160 metres past the target.
    camera.farClipPlane = 2.0f * CameraDistance + 100.0f;
    camera.clearFlags = engine::CameraClear::Skybox;  // the sky's gradient
    camera.backgroundColor = SkyColor;
    // A negative index means the name is not taken yet. This has to come before the culling mask,
    // which looks the layer up, and before BuildHouseLight, which does so without registering it.
    if (engine::Layers::NameToLayer(MoveObject::UiObjectLayer) < 0)
        engine::Layers::SetLayerName(UiObjectLayerIndex, std::string(MoveObject::UiObjectLayer));
    camera.cullingMask = engine::AllLayers & ~engine::LayerBit(engine::Layers::NameToLayer(MoveObject::UiObjectLayer));

    made.cameraPivot = &pivot;
    made.cameraRotate = &orbit;
    made.camera = &camera;
}

void BuildLights(engine::Scene& scene, const BuildingModel& model) {
    // The same yaw as the camera pivot's, so the light falls from the same side of the picture
    // whatever the building's complete direction is. At 90 the view is 225, the key light 260.
    const float viewYaw = ViewYaw - static_cast<float>(static_cast<int>(model.completeDirection));
    const float keyYaw = viewYaw + KeyLightYawFromView;
    engine::Node& key = scene.CreateNode(std::string(LevelSceneNames::KeyLight));
    key.localRotation = engine::EulerRotation(KeyLightPitch, keyYaw, 0.0f);
    key.AddComponent<engine::Light>().shadows = engine::LightShadows::Soft;
    engine::Node& fill = scene.CreateNode(std::string(LevelSceneNames::FillLight));
    // From the opposite side and at half the pitch, 25 degrees; unlike the key light, it is not
    // given soft shadows.
    fill.localRotation = engine::EulerRotation(KeyLightPitch / 2.0f, keyYaw + 180.0f, 0.0f);
    fill.AddComponent<engine::Light>().intensity = FillLightIntensity;
}

/// The warm light of the lit building: kept hidden by the light manager, a copy shines from inside
/// the lit model whenever it shows.
void BuildHouseLight(engine::Scene& scene, const BuildingModel& model, engine::Node& lit) {
    // Needs the interface layer named by BuildCamera and the lit holder made by BuildLevelScene,
    // so it runs after both.
    engine::Node& managerNode = scene.CreateNode(std::string(LevelSceneNames::HouseLights));
    LightManger& lights = managerNode.AddComponent<LightManger>();
    lights.house = engine::AllLayers & ~engine::LayerBit(engine::Layers::NameToLayer(MoveObject::UiObjectLayer));
    lights.ui = engine::LayerBit(engine::Layers::NameToLayer(MoveObject::UiObjectLayer));
    engine::Node& glow = managerNode.CreateChild(std::string(LevelSceneNames::HouseLight));
    glow.localPosition = model.cameraTarget + engine::Vec3(0.0f, HouseLightHeight, 0.0f);
    engine::Light& light = glow.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = HouseLightColor;
    light.intensity = HouseLightIntensity;
    light.range = HouseLightRange;
    lights.Init(glow);
    // The holder is still empty and hidden at this point. FillFinished only adds children, so the
    // copy placed now is still there when the meshes arrive.
    lights.CloneLightToHouse(lit);
}

void BuildPool(engine::Scene& scene) {
    engine::Node& poolNode = scene.CreateNode(std::string(LevelSceneNames::Pool));
    ObjectPool& pool = poolNode.AddComponent<ObjectPool>();
    engine::Node& puff = poolNode.CreateChild(std::string(LevelSceneNames::VfxBuild));
    // The puff is a hidden original that the pool's table lists under its type; it is switched off
    // before the effect is attached.
    puff.SetActive(false);
    engine::ParticleEffect& effect = puff.AddComponent<engine::ParticleEffect>();
    effect.duration = VfxBuildSeconds;
    pool.objectTable.data.push_back({ObjectType::VfxBuild, engine::Handle<engine::Node>(&puff)});
}

}  // namespace

// The scene owns everything built here; the returned struct only points at the parts the caller
// needs to connect.
LevelSceneParts BuildLevelScene(engine::Scene& scene, std::shared_ptr<const BuildingModel> shared) {
    const BuildingModel& model = *shared;
    LevelSceneParts made;
    Builder builder;

    // The camera's root comes first: what looks for the camera or its orbit as the interface
    // starts then finds it without walking every part of the building.
    BuildCamera(scene, model, made);
    for (const NodeRecord& piece : model.ground) {
        engine::Node& n = builder.Root(scene, piece, Builder::Glow::Plain);
        (void)n;
    }

    engine::Node& buildingNode = scene.CreateNode(std::string(LevelSceneNames::Building));
    House& house = buildingNode.AddComponent<House>();
    engine::Node& generatorNode = buildingNode.CreateChild(std::string(LevelSceneNames::Generator));
    HouseGenerator& generator = generatorNode.AddComponent<HouseGenerator>();
    generator.house = &house;
    generator.seed = model.seed;
    generator.sizeBox = model.sizeBox;
    generator.completeDirection = model.completeDirection;
    generator.fadeMaterial = engine::Material::Create(engine::Shader::LitTransparent, "Fade");
    generator.fadeMaterial->SetColor(FadeColor);
    HouseController& control = generatorNode.AddComponent<HouseController>();
    control.hasEvent = true;

    std::unordered_map<int, ObjectID*> byId;
    std::vector<std::pair<ObjectID*, const PartIdRecord*>> withTargets;
    // Sized before the loop, because BuildSection fills house.parts[i] by reference and entry i
    // has to match section i of the model.
    house.parts.resize(model.sections.size());
    for (std::size_t i = 0; i < model.sections.size(); ++i)
        BuildSection(builder, model.sections[i], generatorNode, house.parts[i], byId, withTargets);
    // A part may name one from a later section, so this waits until all are built. Numbers that no
    // part has are skipped.
    for (const auto& [identity, spec] : withTargets)
        for (const int target : spec->targets)
            if (auto found = byId.find(target); found != byId.end()) identity->targets.emplace_back(found->second);

    house.building = &generatorNode;
    // Without an authored finished model, both holders are made and filled from the sections. With
    // one, the unlit holder exists only if its own pieces were authored too; otherwise demoBuilt
    // stays empty.
    const bool derived = model.built.empty();
    house.built = &FinishedHolder(buildingNode, LevelSceneNames::Built);
    if (derived || !model.demoBuilt.empty()) house.demoBuilt = &FinishedHolder(buildingNode, LevelSceneNames::DemoBuilt);
    // Runs after this function has returned, so it captures the shared model and handles, not
    // references to locals. It uses one new builder for both looks, which lets them share meshes.
    // A holder that is gone or was not made is skipped.
    house.makeFinished = [shared, lit = house.built, unlit = house.demoBuilt] {
        Builder finishing;
        if (engine::Node* holder = lit.Get())
            FillFinished(finishing, *shared, *holder, shared->built, Builder::Glow::Lit);
        if (engine::Node* holder = unlit.Get())
            FillFinished(finishing, *shared, *holder, shared->demoBuilt, Builder::Glow::Plain);
    };

    BuildLights(scene, model);
    BuildHouseLight(scene, model, *house.built);
    BuildPool(scene);

    made.house = &house;
    made.generator = &generator;
    made.mainController = &control;
    return made;
}

// Adds the building alone, without camera, lights, placeholders or part identities, under a node
// named after the model, or a default name when the model has none.
engine::Node& BuildBuildingLook(engine::Node& parent, const BuildingModel& model, BuildingLook look) {
    Builder builder;
    engine::Node& holder = parent.CreateChild(model.name.empty() ? std::string(LevelSceneNames::Building) : model.name);
    if (look == BuildingLook::Finished) {
        if (model.built.empty()) BuildAssembled(builder, model, holder, Builder::Glow::Lit);
        for (const NodeRecord& piece : model.built) builder.Node(piece, holder, Builder::Glow::Lit);
        return holder;
    }
    for (const SectionRecord& section : model.sections) {
        engine::Node& root = holder.CreateChild(section.name);
        root.localPosition = section.position;
        for (const NodeRecord& piece : section.scenery) builder.Node(piece, root, Builder::Glow::Plain);
        // Only the parts still to be built are pale; the scenery above keeps its authored colours,
        // so the unfinished building stands out from its surroundings.
        for (const PartRecord& part : section.parts) builder.Node(part.node, root, Builder::Glow::Sketch);
    }
    return holder;
}

void RegisterLevelScene(const std::string& sceneName, BuildingModel model) {
    // The model moves into shared, constant storage held by the registered callback, so each build
    // of the scene starts from the same data. The returned LevelSceneParts is dropped here, so
    // users of a registered scene have to look the nodes up themselves.
    engine::SceneManager::Register(sceneName, [shared = std::make_shared<const BuildingModel>(std::move(model))](
                                                  engine::Scene& scene) { BuildLevelScene(scene, shared); });
}

}  // namespace game
