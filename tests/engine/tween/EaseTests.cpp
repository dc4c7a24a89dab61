/*
 * Checks the easing functions and the keyframe curve against known numbers and against each other.
 * Easing is tested from three sides: exact end points, sampled values from a table, and the
 * symmetry between the In, Out and InOut forms, which also reaches eases that have no table row.
 * The curve test then evaluates one set of keys between, on and outside its key times. The tests
 * share no changing state, so they can run in any order.
 */
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::Ease;

constexpr float Tolerance = 1e-5f;

// Pairs each ease with its name so that a failure can be traced to it. The list is written by
// hand: an ease added to the enum is not covered by the end point test until it is added here too.
const std::vector<std::pair<Ease, std::string>>& AllEases() {
    static const std::vector<std::pair<Ease, std::string>> eases = {
        {Ease::Linear, "Linear"},           {Ease::InQuad, "InQuad"},
        {Ease::OutQuad, "OutQuad"},         {Ease::InOutQuad, "InOutQuad"},
        {Ease::InCubic, "InCubic"},         {Ease::OutCubic, "OutCubic"},
        {Ease::InOutCubic, "InOutCubic"},   {Ease::InQuart, "InQuart"},
        {Ease::OutQuart, "OutQuart"},       {Ease::InOutQuart, "InOutQuart"},
        {Ease::InQuint, "InQuint"},         {Ease::OutQuint, "OutQuint"},
        {Ease::InOutQuint, "InOutQuint"},   {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
        {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
        {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
        {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
        {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
        {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
        {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
        {Ease::InOutBounce, "InOutBounce"},
    };
    return eases;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const auto& [ease, name] : AllEases()) {
        SCOPED_TRACE(name);
        // Compared without tolerance. The formula that fits the InOutExpo row below, 2^(20t - 10)
        // / 2, gives about 0.0005 at t = 0, so such a curve has to treat its ends separately to
        // pass.
        EXPECT_EQ(engine::ApplyEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(engine::ApplyEase(ease, 1.0f), 1.0f);
    }
}

TEST(EaseTest, CurvesMatchTheReferenceTable) {
    struct Row {
        Ease ease;
        const char* name;
        std::array<float, 5> values;  // at t = 0.1, 0.25, 0.5, 0.75, 0.9
    };
    // Not every ease has a row. OutQuart, for example, is only tied to InQuart by the mirror test
    // below. Values outside 0 to 1 are intended for Back and Elastic, which overshoot.
    const Row rows[] = {
        {Ease::Linear, "Linear", {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}},
        {Ease::InQuad, "InQuad", {0.01f, 0.0625f, 0.25f, 0.5625f, 0.81f}},
        {Ease::OutQuad, "OutQuad", {0.19f, 0.4375f, 0.75f, 0.9375f, 0.99f}},
        {Ease::InOutQuad, "InOutQuad", {0.02f, 0.125f, 0.5f, 0.875f, 0.98f}},
        {Ease::InCubic, "InCubic", {0.001f, 0.015625f, 0.125f, 0.421875f, 0.729f}},
        {Ease::OutCubic, "OutCubic", {0.271f, 0.578125f, 0.875f, 0.984375f, 0.999f}},
        {Ease::InOutCubic, "InOutCubic", {0.004f, 0.0625f, 0.5f, 0.9375f, 0.996f}},
        {Ease::InQuart, "InQuart", {0.0001f, 0.00390625f, 0.0625f, 0.31640625f, 0.6561f}},
        {Ease::OutQuint, "OutQuint", {0.40951f, 0.762695f, 0.96875f, 0.999023f, 0.99999f}},
        {Ease::InSine, "InSine", {0.012312f, 0.076120f, 0.292893f, 0.617317f, 0.843566f}},
        {Ease::OutSine, "OutSine", {0.156434f, 0.382683f, 0.707107f, 0.923880f, 0.987688f}},
        {Ease::InOutExpo, "InOutExpo", {0.001953f, 0.015625f, 0.5f, 0.984375f, 0.998047f}},
        {Ease::InCirc, "InCirc", {0.005013f, 0.031754f, 0.133975f, 0.338562f, 0.564110f}},
        {Ease::OutCirc, "OutCirc", {0.435890f, 0.661438f, 0.866025f, 0.968246f, 0.994987f}},
        {Ease::InOutCirc, "InOutCirc", {0.010102f, 0.066987f, 0.5f, 0.933013f, 0.989898f}},
        {Ease::InBack, "InBack", {-0.014314f, -0.064137f, -0.087698f, 0.182590f, 0.591172f}},
        {Ease::OutBack, "OutBack", {0.408828f, 0.817410f, 1.087697f, 1.064137f, 1.014314f}},
        {Ease::InOutBack, "InOutBack", {-0.037519f, -0.099682f, 0.5f, 1.099682f, 1.037519f}},
        {Ease::InElastic, "InElastic", {0.001953f, -0.005524f, -0.052884f, -0.122379f, 0.346140f}},
        {Ease::OutElastic, "OutElastic", {1.846140f, 0.700844f, 0.978366f, 1.005524f, 0.998047f}},
        {Ease::InOutElastic, "InOutElastic", {-0.002309f, 0.025797f, 0.5f, 1.001858f, 0.997013f}},
        {Ease::InBounce, "InBounce", {0.011875f, 0.027344f, 0.234375f, 0.527344f, 0.924375f}},
        {Ease::OutBounce, "OutBounce", {0.075625f, 0.472656f, 0.765625f, 0.972656f, 0.988125f}},
        {Ease::InOutBounce, "InOutBounce", {0.03f, 0.117188f, 0.5f, 0.882812f, 0.97f}},
    };
    // Must keep the order of the columns in Row::values, since one index reads both arrays.
    constexpr std::array<float, 5> Times = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < Times.size(); ++i) {
            SCOPED_TRACE(testing::Message() << row.name << " at " << Times[i]);
            EXPECT_NEAR(engine::ApplyEase(row.ease, Times[i]), row.values[i], Tolerance);
        }
    }
}

// The table shows why Elastic cannot join: at 0.5 InElastic is -0.052884, whose mirror would be
// 1.052884, but OutElastic is 0.978366.
TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
    // Elastic is left out: its phase shift breaks the mirror on purpose.
    struct Family {
        Ease in, out, inOut;
        const char* name;
    };
    const Family families[] = {
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, "Quad"},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, "Cubic"},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, "Quart"},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, "Quint"},
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, "Sine"},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, "Expo"},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, "Circ"},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, "Back"},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, "Bounce"},
    };
    for (const Family& f : families) {
        for (const float t : {0.1f, 0.3f, 0.45f, 0.6f, 0.85f}) {
            SCOPED_TRACE(testing::Message() << f.name << " at " << t);
            // For Quad at t = 0.3: Out gives 1 - 0.7 * 0.7 = 0.51, and In at 0.7 gives 0.49, so
            // both sides are 0.51.
            EXPECT_NEAR(engine::ApplyEase(f.out, t), 1.0f - engine::ApplyEase(f.in, 1.0f - t), Tolerance);
            // InOut is its own mirror around the point (0.5, 0.5): InOutQuad is 0.18 at 0.3 and
            // 0.82 at 0.7.
            EXPECT_NEAR(engine::ApplyEase(f.inOut, t), 1.0f - engine::ApplyEase(f.inOut, 1.0f - t), Tolerance);
        }
    }
}

TEST(CurveTest, EvaluatesHermiteSegmentsAndHoldsOutsideTheKeys) {
    // Given out of order on purpose: keys are sorted by time.
    const engine::Curve curve{
        {.time = 2, .value = 1}, {.time = 0, .value = 0}, {.time = 3, .value = 3, .inTangent = 2}};
    struct Row {
        float time, value;
    };
    // Times before 0 and after 3 hold the first and last values. At 0.5 the segment from 0 to 2 is
    // a quarter done, and with flat tangents 3 * 0.25^2 - 2 * 0.25^3 = 0.15625. At 2.5 the
    // midpoint of 1 and 3 is 2, and the incoming tangent of 2 lowers it by 2 / 8 to 1.75.
    for (const Row& r : {Row{-1, 0}, Row{0, 0}, Row{0.5f, 0.15625f}, Row{1, 0.5f}, Row{2, 1}, Row{2.5f, 1.75f},
                         Row{3, 3}, Row{10, 3}}) {
        SCOPED_TRACE(r.time);
        EXPECT_NEAR(curve.Evaluate(r.time), r.value, Tolerance);
    }
    EXPECT_EQ(curve.endTime(), 3.0f);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(engine::Curve().Evaluate(0.5f), 0.0f);
}

}  // namespace
