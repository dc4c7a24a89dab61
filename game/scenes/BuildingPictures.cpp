/*
 * Renders a before and an after picture of building models and saves them as PNG files.
 * RenderBuildingPictures() builds both looks on one temporary stage, frames a single camera around
 * them and reads each back in turn. RenderCataloguePictures() walks the catalogue, finds each
 * world's model file, renders it and writes the results. A failure there is added to problems and
 * the walk goes on, so one bad world does not cost the others their pictures.
 */
#include "game/scenes/BuildingPictures.h"

#include "engine/core/Rotation.h"
#include "engine/image/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Snapshot.h"
#include "engine/scene/Node.h"
#include "game/capture/ImageCapture.h"
#include "game/capture/PictureShelf.h"
#include "game/levels/World.h"
#include "game/levels/WorldDownload.h"
#include "game/scenes/LevelScene.h"

#include <fmt/format.h>

#include <system_error>

namespace game {
namespace {

// The level camera's first view and its lights (see the level scene).
constexpr float ViewPitch = 30.0f;
constexpr float ViewYaw = 315.0f;  // minus the building's complete direction
constexpr float KeyLightPitch = 50.0f;
constexpr float KeyLightYawFromView = 35.0f;
constexpr float FillLightIntensity = 0.35f;

/// The picture's file for a key inside the folder; empty for a key that leads out of it.
std::filesystem::path FileIn(const std::filesystem::path& folder, const std::string& key) {
    const std::filesystem::path relative(key + std::string(PictureShelf::Extension));
    // has_root_name() catches a Windows path such as "C:x", which is not absolute but would still
    // replace the folder in the join below.
    if (key.empty() || relative.is_absolute() || relative.has_root_name()) return {};
    // Compared part by part, so a name like "a..b" is accepted while "x/../y" is refused, even
    // where it would end up inside the folder.
    for (const std::filesystem::path& part : relative)
        if (part == ".." || part == ".") return {};
    return folder / relative;
}

/// `stem` with the extension put after its last name ("Worlds/lighthouse" + ".json").
std::filesystem::path WithExtension(std::filesystem::path stem, std::string_view extension) {
    // += appends the text without a separator. replace_extension() would instead cut a name such
    // as "tower.v2" at its dot.
    stem += std::string(extension);
    return stem;
}

}  // namespace

std::optional<BuildingPictures> RenderBuildingPictures(const BuildingModel& model, int width, int height) {
    const int layer = ImageCapture::Layer();
    // Checked before any node is created, so this early return leaves nothing to destroy.
    if (layer < 0 || width <= 0 || height <= 0) return std::nullopt;
    // The direction's enum value is used as degrees: 90 gives 315 - 90 = 225. Both lights are set
    // relative to this yaw, so the light falls the same way in the picture for every direction.
    const float viewYaw = ViewYaw - static_cast<float>(static_cast<int>(model.completeDirection));
    engine::Node& stage = engine::Node::Create("Picture Stage");
    engine::Node& key = stage.CreateChild("Key Light");
    key.localRotation = engine::EulerRotation(KeyLightPitch, viewYaw + KeyLightYawFromView, 0.0f);
    key.AddComponent<engine::Light>();
    engine::Node& fill = stage.CreateChild("Fill Light");
    // Opposite the key light (+180) at half its pitch, 25 degrees, to lift the shadows with a
    // weaker light.
    fill.localRotation = engine::EulerRotation(KeyLightPitch / 2.0f, viewYaw + KeyLightYawFromView + 180.0f, 0.0f);
    fill.AddComponent<engine::Light>().intensity = FillLightIntensity;

    engine::Node& unfinished = BuildBuildingLook(stage, model, BuildingLook::Unfinished);
    engine::Node& finished = BuildBuildingLook(stage, model, BuildingLook::Finished);
    std::optional<engine::Bounds> bounds = engine::RenderedBounds(finished);
    // The frame covers both looks, so the two pictures share one camera position and scale and can
    // be laid over each other. If only one look has bounds, those are used; with none, no picture
    // is made.
    if (const std::optional<engine::Bounds> before = engine::RenderedBounds(unfinished))
        bounds = bounds ? engine::Bounds::FromMinMax(glm::min(bounds->min(), before->min()),
                                                     glm::max(bounds->max(), before->max()))
                        : before;
    std::optional<BuildingPictures> pictures;
    if (bounds) {
        engine::Node& eye = stage.CreateChild("Picture Camera");
        engine::Camera& camera = eye.AddComponent<engine::Camera>();
        camera.SetEnabled(false);  // draws only when asked
        engine::FrameBounds(camera, *bounds, engine::EulerRotation(ViewPitch, viewYaw, 0.0f),
                            static_cast<float>(width) / static_cast<float>(height), BuildingPictures::Margin);
        // One look is active for each picture, so the other does not get into it.
        finished.SetActive(false);
        std::optional<engine::Bitmap> before = engine::RenderAlone(camera, unfinished, layer, width, height);
        finished.SetActive(true);
        unfinished.SetActive(false);
        std::optional<engine::Bitmap> after = engine::RenderAlone(camera, finished, layer, width, height);
        // Both or nothing: a caller never gets a pair with one picture missing.
        if (before && after) pictures = BuildingPictures{std::move(*before), std::move(*after)};
    }
    // Switched off first, so the stage is out of sight even if the destruction is not immediate.
    stage.SetActive(false);
    stage.Destroy();
    return pictures;
}

CataloguePicturesResult RenderCataloguePictures(const std::filesystem::path& contentFolder,
                                                const std::filesystem::path& outFolder,
                                                const DownloadablePictures& downloadable) {
    CataloguePicturesResult result;
    const CatalogueLoadResult catalogue = LoadCatalogue(contentFolder / "catalogue.json");
    result.problems = catalogue.problems;
    for (const World& world : catalogue.worlds) {
        // An empty building name marks a world whose model is looked up by linkScene in the
        // downloadable folder. Without that folder or with an invalid key the world is skipped and
        // no problem is recorded.
        const bool downloaded = world.building.empty();
        if (downloaded && (downloadable.models.empty() || !WorldFiles::IsValidKey(world.linkScene))) continue;
        // For the other worlds only the last name of the path counts: "a/b.json" is read from
        // buildings/b.json.
        const std::filesystem::path file =
            downloaded ? WithExtension(downloadable.models / world.linkScene, WorldFiles::ModelExtension)
                       : contentFolder / "buildings" / std::filesystem::path(world.building).filename();
        const BuildingLoadResult building = LoadBuildingModel(file);
        if (!building.model) {
            result.problems.push_back(FormatProblems(file, building.problems));
            continue;
        }
        std::optional<BuildingPictures> pictures = RenderBuildingPictures(*building.model);
        if (!pictures) {
            result.problems.push_back(fmt::format("{0}: the renderer cannot read pictures back", world.iD));
            continue;
        }
        // The pairs hold pointers, so the bitmaps are not copied into the list. Each picture is
        // handled by itself: a bad key or failed save of the first still lets the second be
        // written.
        for (const auto& [pictureKey, picture] : {std::pair{&world.unfinished, &pictures->unfinished},
                                                  std::pair{&world.imageFinishPath, &pictures->finish}}) {
            const std::filesystem::path out = FileIn(outFolder, *pictureKey);
            if (out.empty()) {
                result.problems.push_back(fmt::format("{0}: the picture key \"{1}\" is not a file inside {2}", world.iD,
                                                      *pictureKey, outFolder.string()));
                continue;
            }
            // The result can be ignored, because a folder that could not be made shows up as the
            // error of SavePng().
            std::error_code ignored;
            std::filesystem::create_directories(out.parent_path(), ignored);
            if (std::optional<std::string> error = engine::SavePng(out, *picture)) {
                result.problems.push_back(fmt::format("{0}: {1}", world.iD, *error));
                continue;
            }
            result.written.push_back(out);
        }
        // Downloaded worlds get a further copy of the finished picture, named after linkScene.
        // That key passed IsValidKey() above, so it is joined without FileIn().
        if (downloaded && !downloadable.out.empty()) {
            const std::filesystem::path out =
                WithExtension(downloadable.out / world.linkScene, WorldFiles::PictureExtension);
            std::error_code ignored;
            std::filesystem::create_directories(out.parent_path(), ignored);
            if (std::optional<std::string> error = engine::SavePng(out, pictures->finish))
                result.problems.push_back(fmt::format("{0}: {1}", world.iD, *error));
            else
                result.written.push_back(out);
        }
    }
    return result;
}

}  // namespace game
