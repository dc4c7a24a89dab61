// Pictures drawn with the game's renderer off-screen: a single object pictured alone and cropped,
// the catalogue's pictures of every building, and the share screen at the end of a building,
// whose photograph is written, read back and shown.

#include "engine/image/Png.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RawImage.h"
#include "game/building/BuildingKeys.h"
#include "game/building/Inventory.h"
#include "game/building/MoveObject.h"
#include "game/capture/ImageCapture.h"
#include "game/capture/PictureShelf.h"
#include "game/capture/ScreenShot.h"
#include "game/capture/TakeScreenShot.h"
#include "game/core/MyEvent.h"
#include "game/core/SceneSingleton.h"
#include "game/economy/SaveSystem.h"
#include "game/levels/LevelKeys.h"
#include "game/levels/LevelManager.h"
#include "game/rewards/RewardKeys.h"
#include "game/scenes/BuildingPictures.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/scenes/HeadlessPlay.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/SharePanel.h"
#include "tests/app/window/GlTestWorld.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace app_test {
namespace {

using engine::Bitmap;

// Checks pictures by sampling and counting their pixels rather than comparing them with stored
// images, so thresholds stand in for exact colours. The base fixture clears the game's shared
// state around each test and loads an empty scene; the share fixture adds the main scene and the
// catalogue on top. There a level is opened twice, first to learn its part ids and then with all
// but the last saved as placed, and scripted touches carry it through the reward to the
// photograph. Refusals are recognised by the lines they leave in the log.
const engine::Rgba8 SkyTop{191, 227, 245, 255};

// Matches a fragment anywhere in a line and looks through all the lines the log holds, so a line
// written earlier in the same test counts as well.
bool Logged(testing_support::TestWorld& world, const std::string& part) {
    for (const auto& line : world.log().lines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

// Counts pixels with any alpha above zero, faint edges included. The ranges leave out x1 and y1,
// so a picture's full width and height can be passed as they are.
int Opaque(const Bitmap& picture, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += picture.At(x, y).a > 0 ? 1 : 0;
    return count;
}

class SnapshotScreenTest : public GlTest {
protected:
    void SetUp() override {
        // Events, singletons and the screenshot state are shared beyond one fixture, so they are
        // cleared before the base class builds its world.
        game::MyEvent::Reset();
        game::SceneSingletons::ResetAll();
        game::ScreenShot::Reset();
        GlTest::SetUp();
        if (!window) return;
        engine::SceneManager::Register("Boot", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Boot");
        Draw();
    }
    // Runs after a SetUp that returned early too, so it relies only on static resets and never
    // touches the window.
    void TearDown() override {
        game::MoveObject::ResetShared();
        game::MyEvent::Reset();
        game::SceneSingletons::ResetAll();
        game::PictureShelf::Reset();
        game::ScreenShot::Reset();
    }
};

TEST_F(SnapshotScreenTest, AnObjectIsPicturedAloneCroppedToWhatItShows) {
    engine::Node& holder = engine::Node::Create("Capture");
    game::ImageCapture& capture = holder.AddComponent<game::ImageCapture>();
    // The second box is there to be left out: it gets the same mesh and colour as the part, so
    // only the shape of the cropped picture can give it away.
    engine::Node& other = engine::Node::Create("Beside");
    other.localPosition = engine::Vec3(1.5f, 0, 0);
    engine::Node& part = engine::Node::Create("Part");
    for (engine::Node* node : {&part, &other}) {
        auto& renderer = node->AddComponent<engine::MeshRenderer>();
        renderer.mesh = engine::Mesh::Box(engine::Vec3(1));
        auto material = engine::Material::Create(engine::Shader::Unlit, node->name);
        material->SetColor(engine::Color{0.9f, 0.2f, 0.1f, 1});
        renderer.SetSharedMaterial(material);
    }
    Draw();
    const std::optional<Bitmap> picture = capture.GetImage(part, 128);
    ASSERT_TRUE(picture.has_value());
    // The box belongs to the latest GetImage call, so it is read before the capture is used again.
    const engine::PixelBox box = capture.lastBox();
    EXPECT_EQ(picture->width, box.width());
    EXPECT_EQ(picture->height, box.height());
    // Narrower than the screen means that the picture was cropped and is not the whole frame.
    EXPECT_LT(picture->width, Width);
    // A clear border of 3 pixels, and the part itself opaque in the middle; the box beside it is
    // not in the picture, so the picture is about as wide as it is tall.
    EXPECT_EQ(picture->At(0, 0).a, 0);
    EXPECT_EQ(picture->At(picture->width - 1, picture->height - 1).a, 0);
    EXPECT_EQ(picture->At(picture->width / 2, picture->height / 2).a, 255);
    // Ratios from 0.5 to 1.5 pass.
    EXPECT_NEAR(static_cast<float>(picture->width) / static_cast<float>(picture->height), 1.0f, 0.5f);
    EXPECT_EQ(part.layer, 0) << "the part is given its layer back";

    // Something that draws nothing gives no picture and says so; the game goes on.
    engine::Node& bare = engine::Node::Create("Bare");
    EXPECT_FALSE(capture.GetImage(bare).has_value());
    EXPECT_TRUE(Logged(world, "snapshot: Bare has nothing to draw"));
    // One more frame is drawn after the refusal, to show that drawing still works.
    Draw();
}

TEST_F(SnapshotScreenTest, EveryWorldGetsBothPicturesFramedOnAClearBackground) {
    const std::filesystem::path out = testing_support::MakeTempFolder("velmora-pictures");
    const std::filesystem::path content = game::FindContentFolder();
    // The pictures go to a temporary folder, and the catalogue is then loaded separately, so the
    // expected files come from the catalogue and not from the renderer's own report.
    const game::CataloguePicturesResult result = game::RenderCataloguePictures(content, out);
    Draw();
    ASSERT_THAT(result.problems, testing::IsEmpty());
    const game::CatalogueLoadResult catalogue = game::LoadCatalogue(content / "catalogue.json");
    int drawn = 0;
    for (const game::World& level : catalogue.worlds) {
        if (level.building.empty()) continue;  // a downloaded world brings its pictures with it
        ++drawn;
        // Each world names two pictures, and each name with .png added is the file looked for. The
        // trace puts that name into any failure below.
        for (const std::string* key : {&level.unfinished, &level.imageFinishPath}) {
            SCOPED_TRACE(*key);
            const engine::PngReadResult read = engine::LoadPng(out / (*key + ".png"));
            ASSERT_TRUE(read.image.has_value()) << read.error;
            const Bitmap& picture = *read.image;
            ASSERT_EQ(picture.width, game::BuildingPictures::Width);
            ASSERT_EQ(picture.height, game::BuildingPictures::Height);
            const int w = picture.width, h = picture.height;
            for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
                EXPECT_EQ(picture.At(x, y).a, 0) << "corner " << x << "," << y;
            // The middle region is a quarter of each side, a sixteenth of the area, and more than
            // a quarter of it must be drawn. At 800 by 600 it holds 30000 pixels and over 7500
            // must be opaque.
            EXPECT_GT(Opaque(picture, w * 3 / 8, h * 3 / 8, w * 5 / 8, h * 5 / 8), w * h / 64) << "the middle shows it";
            EXPECT_GT(Opaque(picture, 0, 0, w, h), w * h / 10) << "not blank";
            EXPECT_LT(Opaque(picture, 0, 0, w, h), w * h * 9 / 10) << "not filled";
        }
    }
    // Keeps the loop from passing on nothing if the catalogue lost its built worlds.
    EXPECT_GE(drawn, 3);
    // Two files for each world drawn, so a picture written for a skipped world would fail here as
    // well as one left out.
    EXPECT_EQ(result.written.size(), static_cast<std::size_t>(2 * drawn));
    std::filesystem::remove_all(out);
}

class ShareScreenTest : public SnapshotScreenTest {
protected:
    void SetUp() override {
        SnapshotScreenTest::SetUp();
        if (!window) return;
        game::MainScene::Register();
        const game::CatalogueScenesResult catalogue = game::RegisterCatalogueScenes(game::FindContentFolder());
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // catalogue that loaded without problems.
        ASSERT_THAT(catalogue.problems, testing::IsEmpty());
        worlds = catalogue.worlds;
        // Marks the tutorial and the first share as already seen, before any level is opened.
        engine::Prefs::SetInt(game::TutorialPrefKey::FirstTutorial, 1);
        engine::Prefs::SetInt(game::RewardPanelPrefKey::FirstTimeShare, 1);  // not the first completion
    }

    /// Opens the world one part short of finished, lit up before, so the reward panel comes at once.
    void OpenAlmostFinished(const game::World& level) {
        engine::Prefs::SetInt(game::HousePrefKey::LitUp(level.iD), 1);
        // This first opening serves only to read the part ids, which are not known until the level
        // has started.
        game::LevelManager::Instance()->OpenScene(level, true);
        for (int i = 0; i < 30 && !Started(); ++i) Draw();
        ASSERT_TRUE(Started());
        ids = game::ReadPlayState().ids;
        ASSERT_FALSE(ids.empty());
        // Leaves out the last id: with ids 4, 7 and 9, parts 4 and 7 are saved as placed and 9
        // remains. The test drags ids.back(), so both must keep to the same end of the list.
        game::SaveSystem::Save(game::HouseGeneratorSaveKey::PlacedParts(level.iD),
                               std::vector<int32_t>(ids.begin(), ids.end() - 1));
        // The level is opened again after the save, so that it starts from the saved parts.
        game::LevelManager::Instance()->OpenScene(level, true);
        for (int i = 0; i < 30 && !Started(); ++i) Draw();
        ASSERT_TRUE(Started());
        Draw(40);
    }
    // The tray may not exist yet while a level is loading, so a null result means not started and
    // not a failure.
    static bool Started() {
        const auto* tray = engine::SceneManager::FindAny<game::Inventory>();
        return tray != nullptr && tray->hasStarted();
    }
    void Play(const std::string& text) {
        engine::ScriptedInput& script = world.Touch();
        ASSERT_FALSE(script.Append(text, "share.txt", game::PlayCommands()).has_value());
        // The cap ends a script that never finishes, and the assertion after it turns that into a
        // failure instead of a hang.
        for (int i = 0; i < 4000 && !script.finished(); ++i) Draw();
        ASSERT_TRUE(script.finished());
    }
    // A panel that exists but is inactive, itself or through a parent, counts as not shown.
    static engine::Node* SharePanelShown() {
        engine::Node* panel = engine::SceneManager::FindNode(game::SharePanel::Name);
        return panel != nullptr && panel->activeInHierarchy() ? panel : nullptr;
    }

    std::vector<game::World> worlds;
    std::vector<int> ids;
};

TEST_F(ShareScreenTest, FinishingABuildingOffersTheShareScreenWhosePhotoShowsTheBuilding) {
    const game::World* cottage = game::FindWorld(worlds, "cottage");
    ASSERT_NE(cottage, nullptr);
    OpenAlmostFinished(*cottage);
    // Places the one missing part, waits for the reward, claims it and waits again for the share
    // screen.
    Play("drag-part " + std::to_string(ids.back()) + "\nwait 3\ntap Claim\nwait 4\n");
    ASSERT_NE(SharePanelShown(), nullptr) << "the share screen follows the reward";
    const auto* share = SharePanelShown()->GetComponent<game::TakeScreenShot>();
    ASSERT_NE(share, nullptr);
    ASSERT_NE(share->content.Get(), nullptr);
    EXPECT_NE(share->content->picture, nullptr) << "the finished picture is shown";
    const engine::Node* before = SharePanelShown()->FindChild("Card")->FindChild("Unfinished");
    ASSERT_NE(before, nullptr);
    EXPECT_NE(before->GetComponent<engine::RawImage>()->picture, nullptr) << "and the unfinished one beside it";

    Play("tap Capture\nwait 2\n");
    // The photograph is read back from the disk, so the file itself is checked and not just the
    // picture held in memory.
    const std::filesystem::path file = world.dataDir() / "ScreenShot" / "share.png";
    const engine::PngReadResult read = engine::LoadPng(file);
    ASSERT_TRUE(read.image.has_value()) << read.error;
    EXPECT_EQ(read.image->width, Width);
    EXPECT_EQ(read.image->height, Height);
    // The building stands in the middle of the photograph, against the sky at its top.
    const Bitmap& photo = *read.image;
    int building = 0;
    // The region is the middle third of the height by the middle half of the width, a sixth of the
    // screen. The threshold below is a 24th of the screen, so over a quarter of the region must
    // differ clearly from the sky.
    for (int y = Height / 3; y < Height * 2 / 3; ++y)
        for (int x = Width / 4; x < Width * 3 / 4; ++x) building += Distance(photo.At(x, y), SkyTop) > 60 ? 1 : 0;
    EXPECT_GT(building, Width * Height / 24);
    // Sky is accepted up to a distance of 40 while building starts above 60, so a colour in
    // between counts as neither.
    EXPECT_LE(Distance(photo.At(Width / 2, 2), SkyTop), 40) << "the sky above, no interface";
    EXPECT_EQ(photo.At(5, 5).a, 255);
    ASSERT_NE(share->image.Get(), nullptr);
    EXPECT_NE(share->image->picture, nullptr) << "the photograph is presented";
    EXPECT_EQ(share->image->picture->width(), Width);

    // A photograph that cannot be written leaves the last one shown, says why, and play goes on.
    std::filesystem::permissions(file.parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Some accounts, such as root, can write despite the permissions. Creating a probe file shows
    // whether the folder really refuses writes, and the failure case is played only then.
    const bool readOnly = !std::filesystem::is_regular_file(file.parent_path() / "probe") && [&] {
        std::ofstream probe(file.parent_path() / "probe");
        return !probe;
    }();
    if (readOnly) {
        Play("tap Again\nwait 1\ntap Capture\nwait 2\n");
        EXPECT_TRUE(Logged(world, "screenshot: Cannot write PNG"));
        EXPECT_NE(share->image->picture, nullptr);
    }
    // Write access is given back whether or not the case was played, since files cannot be removed
    // from a folder that lacks it.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);

    Play("tap Done\nwait 3\n");
    // Holds whether the panel was removed or only hidden.
    EXPECT_EQ(SharePanelShown(), nullptr);
}

TEST_F(ShareScreenTest, APhotoFileThatIsNoPictureIsRefusedWithALine) {
    const std::filesystem::path folder = world.dataDir() / "ScreenShot";
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before it is loaded.
    std::ofstream(folder / "share.png") << "not a picture";
    EXPECT_EQ(game::TakeScreenShot::LoadPNG(folder / "share.png"), nullptr);
    EXPECT_TRUE(Logged(world, "share: Cannot read PNG"));
    // A missing file gives null just like an unreadable one, but with a different line, so the
    // earlier log entry cannot satisfy the check that follows.
    EXPECT_EQ(game::TakeScreenShot::LoadPNG(folder / "missing.png"), nullptr);
    EXPECT_TRUE(Logged(world, "NON FILE PATH"));
}

}  // namespace
}  // namespace app_test
