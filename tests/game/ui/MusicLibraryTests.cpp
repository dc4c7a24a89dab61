/*
 * Checks the game's music as raw samples: length, loudness, a smooth loop, and a distinct tune
 * behind each key. It also loads the shipped catalogue to see that its worlds name existing
 * tracks, and watches which clips the library keeps between requests.
 */
#include "game/ui/MusicLibrary.h"

#include "game/levels/World.h"
#include "game/scenes/CatalogueScenes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

TEST(MusicLibraryTest, EveryTrackLoopsWithoutASeamUnderTheEffectsAndEveryWorldHasOne) {
    testing_support::TestWorld world;
    std::set<std::vector<float>> distinct;
    for (std::string_view key : game::MusicLibrary::Keys()) {
        SCOPED_TRACE(std::string(key));
        const std::shared_ptr<const engine::AudioClip> clip = game::MusicLibrary::Load(key);
        ASSERT_NE(clip, nullptr);
        const std::vector<float>& s = clip->samples;
        EXPECT_GE(clip->duration(), 8.0);
        EXPECT_LE(clip->duration(), 30.0);
        float peak = 0, nearSeam = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        // Finds the largest step between neighbouring samples in the 255 steps at either end, as
        // the measure of a normal step there.
        for (std::size_t i = 1; i < 256; ++i) {
            nearSeam = std::max(nearSeam, std::abs(s[i] - s[i - 1]));
            nearSeam = std::max(nearSeam, std::abs(s[s.size() - i] - s[s.size() - i - 1]));
        }
        EXPECT_NEAR(peak, 0.45f, 1e-4) << "never clips, stays under the effects";
        // If the largest step nearby is 0.02, the jump from the last sample back to the first may
        // be at most 0.03.
        EXPECT_LE(std::abs(s.front() - s.back()), 1.5f * nearSeam) << "the last sample meets the first as any two do";
        // The set drops equal sample lists, so two keys with the same tune would leave it smaller
        // than the key list.
        distinct.insert(s);
    }
    EXPECT_EQ(distinct.size(), game::MusicLibrary::Keys().size()) << "every track is a tune of its own";

    const game::CatalogueLoadResult catalogue = game::LoadCatalogue(game::FindContentFolder() / "catalogue.json");
    // Without this an empty catalogue would pass the loop below with nothing checked.
    ASSERT_FALSE(catalogue.worlds.empty());
    const std::vector<std::string_view> keys = game::MusicLibrary::Keys();
    for (const game::World& w : catalogue.worlds)
        EXPECT_NE(std::find(keys.begin(), keys.end(), w.bg), keys.end()) << w.iD << " plays " << w.bg;

    EXPECT_EQ(game::MusicLibrary::Load("Music/none"), nullptr);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "music 'Music/none': the game has no such track"));
}

TEST(MusicLibraryTest, TheTwoTracksAskedForLastAreKeptAndOlderOnesComposedAgain) {
    // Holding the old clip keeps its memory in use, so a newly composed one cannot get the same
    // address and pass for it.
    const auto menu = game::MusicLibrary::Load(game::MusicLibrary::MenuKey);
    const auto cottage = game::MusicLibrary::Load("Music/cottage");
    EXPECT_EQ(game::MusicLibrary::Load(game::MusicLibrary::MenuKey), menu) << "back to the menu: played at once";
    EXPECT_EQ(game::MusicLibrary::Load("Music/cottage"), cottage);
    game::MusicLibrary::Load("Music/townhouse");  // the menu is now the oldest of three
    const auto again = game::MusicLibrary::Load(game::MusicLibrary::MenuKey);
    EXPECT_NE(again, menu) << "composed again";
    EXPECT_EQ(again->samples, menu->samples) << "and the same";
}

}  // namespace
