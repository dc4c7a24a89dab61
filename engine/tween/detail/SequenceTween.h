#pragma once
// SequenceTween: a timeline of child tweens and callbacks played as one tween. Children read
// their start values when the timeline first reaches them; a child whose target is destroyed is
// dropped and the rest plays on.

#include "engine/tween/detail/TweenBase.h"

#include <memory>
#include <vector>

namespace engine::detail {

class SequenceTween final : public TweenBase {
public:
    explicit SequenceTween(SequenceOptions options);

    void Append(std::unique_ptr<TweenBase> child);
    void Join(std::unique_ptr<TweenBase> child);
    void Insert(double at, std::unique_ptr<TweenBase> child);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);

protected:
    void Capture() override { position = BeforeStart; }
    void Apply(float eased) override;
    void ApplyEnd() override;
    void ApplyStart() override;

private:
    struct Element {
        double start = 0;                    // timeline seconds where it begins (before its own delay)
        std::unique_ptr<TweenBase> child{};  // empty for a callback
        std::function<void()> callback{};
        bool done = false;     // reached its end in the current loop
        bool dropped = false;  // its target is gone
    };
    static constexpr double BeforeStart = -1.0;

    void Place(double at, std::unique_ptr<TweenBase> child);
    void FinishLoopIfChanged();
    void Goto(double time);
    void Visit(Element& element, double time, bool forwards);
    void Rewind();

    std::vector<Element> elements;  // by start time, then by insertion
    double lastStart = 0;           // where the last appended or joined child began
    double position = BeforeStart;  // timeline seconds reached
    int64_t playedCycle = 0;
};

}  // namespace engine::detail
