// The menu's reward panels drawn off-screen: the calendar's claimable day stands out from the days
// to come, and the prize wheel is drawn turned while it spins. With VELMORA_PICTURES_DIR set, the
// pictures are also written there (docs/screenshots/record-rewards.sh).

#include "engine/image/Png.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/SharedState.h"
#include "game/localization/Translation.h"
#include "game/rewards/RewardPanels.h"
#include "game/rewards/WheelSpinner.h"
#include "game/scenes/CatalogueScenes.h"
#include "game/services/OutsideServices.h"
#include "tests/app/window/GlTestWorld.h"

#include <cstdlib>

namespace app_test {
namespace {

// Builds the reward panels in a scene of their own, with simulated ads and purchases, and reads
// the results from the screen. Shared game state is reset on both sides of each test, so claims
// and spins do not carry over.
class RewardPanelsScreenTest : public GlTest {
protected:
    void SetUp() override {
        game::ResetSharedState();
        OpenWindow(720, 1280);
        if (!window) return;
        // The simulated services, balance and translations are all in place before the scene
        // loads, so the panels find them when they start.
        world.engine().sdk().ads = std::make_unique<engine::SimulatedAdNetwork>(engine::SimulatedAdOptions{});
        world.engine().sdk().store = std::make_unique<engine::SimulatedPurchaseStore>(
            game::OutsideServices::LocalStoreOptions(engine::StoreMode::Ok));
        std::vector<game::JsonProblem> problems;
        const auto balance = game::MenuRewardsBalance::Load(game::FindContentFolder(), problems);
        // The message is put together only when loading failed, so the first problem is not read
        // after a success.
        ASSERT_TRUE(balance) << problems.front().path << ": " << problems.front().message;
        game::Translation::LoadFrom(game::FindContentFolder() / "localization");
        game::RegisterRewardsTestScene(*balance);
        engine::SceneManager::LoadScene(std::string(game::RewardPanelNames::TestScene));
        Draw(10);
    }
    void TearDown() override { game::ResetSharedState(); }

    void Keep(const engine::Bitmap& picture, const std::string& name) const {
        const char* folder = std::getenv("VELMORA_PICTURES_DIR");
        // An unset or empty variable means no pictures are wanted, and the test runs the same
        // without them.
        if (folder == nullptr || *folder == '\0') return;
        const auto error = engine::SavePng(std::filesystem::path(folder) / name, picture);
        EXPECT_FALSE(error.has_value()) << *error;
    }
    static engine::Vec2 CentreOf(std::string_view name) {
        // The name must belong to a node in the loaded scene, since the result is used without a
        // check.
        const engine::RectTransform& rect = engine::RectTransform::Of(*engine::SceneManager::FindNode(name));
        return rect.LocalToScreen(rect.rect().center());
    }
};

TEST_F(RewardPanelsScreenTest, TheClaimableDayStandsOutAndTheWheelTurnsWhileItSpins) {
    const engine::Bitmap calendar = Screen();
    Keep(calendar, "rewards-daily-calendar.png");
    // Any difference in colour at the two centres is enough; no particular shade is expected.
    EXPECT_GT(Distance(PixelAt(calendar, CentreOf("Day1")), PixelAt(calendar, CentreOf("Day2"))), 0)
        << "today's cell is drawn apart from the days to come";

    auto& wheel = *engine::SceneManager::FindNode("PrizeWheelPanel")->GetComponent<game::WheelSpinner>();
    wheel.Play();
    Draw(50);
    // If the wheel had already stopped, the comparison below would say nothing about turning.
    ASSERT_TRUE(wheel.spinning);
    const engine::Bitmap turning = Screen();
    Keep(turning, "rewards-wheel-mid-turn.png");
    Draw(8);
    int changed = 0;  // points of the wheel's face drawn differently a few frames on
    const engine::Bitmap later = Screen();
    // Thirteen steps each way from -60 to 60 give 169 points around the wheel's centre.
    for (int x = -60; x <= 60; x += 10)
        for (int y = -60; y <= 60; y += 10) {
            const engine::Vec2 point = CentreOf("Wheel") + engine::Vec2{static_cast<float>(x), static_cast<float>(y)};
            changed += Distance(PixelAt(turning, point), PixelAt(later, point)) > 0 ? 1 : 0;
        }
    // Many points can stay inside one plain-coloured area between the two pictures, so a handful
    // of changes is enough.
    EXPECT_GT(changed, 5) << "the faces move between frames of the spin";
}

}  // namespace
}  // namespace app_test
