#pragma once
// ScriptedInput: plays touches, mouse, wheel and keys into the engine's input frame by frame, from
// C++ tests (a fluent list of steps) or from a script text (the game's --script mode). Installed on
// an InputState, it reports the current frame's events at the start of every input phase, so a
// test only steps frames. The game adds its own script commands through ScriptCommands; the
// text format is described in docs/input-script.md.
//
// Timing: steps run one after another; each takes whole frames (a press 1, a move N, a release 1,
// a key 2: down, then up). And() makes the next step start in the same frame as the one before,
// for several fingers at once. Log lines and Call actions take no frame.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptedInput;

/// One command line of a script, split into words.
struct ScriptLine {
    std::string file{};
    int number = 0;         // 1-based line number
    std::string command{};  // first word, after an optional leading "and"
    std::vector<std::string> args{};
    std::string rest{};  // the text after the command word, as written (for free text)

    /// The argument as a finite number / whole number, or nothing when it is missing or malformed.
    std::optional<float> Number(std::size_t index) const;
    std::optional<int> Integer(std::size_t index) const;
};

/// A command the game adds: appends its steps to `script` (usually a Call that works out positions
/// when the script reaches it) and returns "", or returns what was expected, e.g. "expected ID".
using ScriptCommand = std::function<std::string(const ScriptLine& line, ScriptedInput& script)>;
/// Commands by name; they take precedence over the built-in ones of the same name.
using ScriptCommands = std::map<std::string, ScriptCommand, std::less<>>;

class ScriptedInput : public InputSource {
public:
    static constexpr int DefaultWaitUntilFrames = 600;

    /// Creates a script, installs it as the input's source and returns it (owned by the input).
    static ScriptedInput& Install(InputState& input);

    // --- Steps, in the order they run ---
    ScriptedInput& Press(int finger, Vec2 position);
    /// Moves a pressed finger in a straight line, reaching `position` on the last of `frames` frames.
    ScriptedInput& MoveTo(int finger, Vec2 position, int frames = 1);
    /// Lifts a pressed finger where it is.
    ScriptedInput& Release(int finger);
    /// Press at `from`, move to `to` over `frames` frames, release.
    ScriptedInput& Swipe(int finger, Vec2 from, Vec2 to, int frames);
    ScriptedInput& MousePress(Vec2 position, MouseButton button = MouseButton::Left);
    /// Moves the mouse, held or hovering, in a straight line over `frames` frames.
    ScriptedInput& MouseMoveTo(Vec2 position, int frames = 1);
    ScriptedInput& MouseRelease(MouseButton button = MouseButton::Left);
    /// One frame of wheel movement; positive notches scroll up.
    ScriptedInput& Wheel(float notches);
    /// Key down in one frame, up in the next.
    ScriptedInput& PressKey(Key key);
    ScriptedInput& WaitFrames(int frames);
    /// Waits whole frames until this much unscaled time has passed (counting the first frame's delta).
    ScriptedInput& WaitSeconds(double seconds);
    /// Waits until `condition` holds, asking at the start of every input phase (no frame when it
    /// already holds). After `maxFrames` frames it logs an error and the script goes on.
    ScriptedInput& WaitUntil(std::function<bool()> condition, int maxFrames = DefaultWaitUntilFrames);
    /// Writes an info line to the developer log when reached.
    ScriptedInput& LogText(std::string text);
    /// Runs when reached, in that frame's input phase. Steps it adds run next, before the rest of
    /// the script; a failure is logged and the script goes on.
    ScriptedInput& Call(std::function<void(ScriptedInput&)> action);
    /// The next step starts in the same frame as the previous one.
    ScriptedInput& And();

    /// Parses a script text and appends its steps. On the first bad line nothing is appended and
    /// the answer is "FILE:LINE: what was expected".
    [[nodiscard]] std::optional<std::string> Append(std::string_view text, std::string_view fileName,
                                                    const ScriptCommands& commands = {});
    [[nodiscard]] std::optional<std::string> AppendFile(const std::filesystem::path& file,
                                                        const ScriptCommands& commands = {});

    /// True once every step has run (an empty script is finished).
    bool finished() const { return queue.empty() && running.empty(); }
    /// Frames the script has been fed.
    int framesFed() const { return frameCounter; }
    /// Where a scripted finger is, when it is pressed.
    std::optional<Vec2> FingerPosition(int finger) const;

    void Feed(InputState& input) override;

private:
    enum class Kind {
        Press,
        Move,
        Release,
        MousePress,
        MouseMove,
        MouseRelease,
        Wheel,
        Key,
        Wait,
        WaitSeconds,
        WaitUntil,
        Log,
        Call
    };
    struct Step {
        Kind kind = Kind::Wait;
        int id = 0;  // finger, mouse button or key
        Vec2 target{0.0f};
        int frames = 1;
        double seconds = 0;
        float amount = 0;  // wheel notches
        std::string text{};
        std::function<void(ScriptedInput&)> action{};
        std::function<bool()> condition{};
        bool withPrevious = false;
        std::string origin{};  // "file:line" for steps from a script text
        // While running
        Vec2 from{0.0f};
        int done = 0;
        double elapsed = 0;
        bool over = false;
    };

    ScriptedInput& Add(Step step);
    void StartNext();
    void Begin(Step& step);
    /// Plays one frame of a running step; false when it took no frame.
    bool PlayFrame(Step& step, InputState& input, double delta);
    void Skip(Step& step, std::string_view why);

    std::deque<Step> queue;
    std::vector<Step> running;
    std::optional<std::size_t> insertAt;  // while a Call runs: where its steps go
    bool nextWithPrevious = false;
    std::string origin;  // while parsing: the line the steps come from
    std::map<int, Vec2> fingersDown;
    Vec2 mouse{0.0f};
    std::array<bool, static_cast<std::size_t>(MouseButton::Count)> buttonsDown{};
    int frameCounter = 0;
};

}  // namespace engine
