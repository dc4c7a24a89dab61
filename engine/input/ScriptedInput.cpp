/*
 * Plays a queue of input steps, built in code or parsed from text, and reports them to InputState
 * as a platform would. The building calls go through Add, and Append parses text into a separate
 * script before moving its steps over. Each Feed plays one frame: StartNext takes a step and those
 * joined to it, Begin checks them and runs logs and actions, and PlayFrame reports the events.
 * `fingersDown`, `buttonsDown` and `mouse` mirror what the script has reported; a step that
 * contradicts them is skipped with a warning.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {

namespace {

constexpr std::string_view ScriptErrorLine = "{0}:{1}: {2}";
constexpr std::string_view ScriptUnreadableLine = "{0}: the script cannot be read";
constexpr std::string_view StepSkippedLine = "Script {0}: {1}; the step is skipped";
constexpr std::string_view CallFailedLine = "Script {0}: exception in a script action: {1}";
constexpr std::string_view WaitGaveUpLine = "Script {0}: still waiting after {1} frames; the script goes on";
// Slack for rounding in summed frame times. `wait 0.1` is parsed as a float, which lies slightly
// above 0.1 as a double, so two frames of 0.05 would fall just short and cost a third.
constexpr double SecondsTolerance = 1e-6;

struct KeyName {
    std::string_view name;
    Key key;
};
// Two names may share a key, as escape and back do. The key entry of Usage repeats these names and
// has to be changed along with them.
constexpr KeyName KeyNames[] = {
    {"escape", Key::Escape}, {"back", Key::Escape}, {"space", Key::Space},
    {"enter", Key::Enter},   {"left", Key::Left},   {"right", Key::Right},
    {"up", Key::Up},         {"down", Key::Down},   {"left-control", Key::LeftControl},
};

struct ButtonName {
    std::string_view name;
    MouseButton button;
};
// The order must follow the MouseButton values 0, 1 and 2, because the error texts look a name up
// as ButtonNames[index].
constexpr ButtonName ButtonNames[] = {
    {"left", MouseButton::Left}, {"right", MouseButton::Right}, {"middle", MouseButton::Middle}};

struct SwipeDirection {
    std::string_view name;
    Vec2 direction;
};
// Unit vectors with y pointing up, since screen positions start at the bottom left.
const SwipeDirection SwipeDirections[] = {{"left", {-1, 0}}, {"right", {1, 0}}, {"up", {0, 1}}, {"down", {0, -1}}};

// The named entry of one of the tables above, or the table's end.
template <typename Entry, std::size_t N>
const Entry* FindNamed(const Entry (&table)[N], std::string_view name) {
    return std::find_if(std::begin(table), std::end(table), [name](const Entry& entry) { return entry.name == name; });
}

constexpr float DefaultSwipePixels = 200.0f;
constexpr int DefaultSwipeFrames = 5;

// Usage of each built-in command, shown when a line does not fit it.
const std::map<std::string, std::string, std::less<>> Usage = {
    {"press", "X Y, or FINGER X Y"},
    {"move", "X Y [FRAMES], or FINGER X Y FRAMES"},
    {"release", "[FINGER]"},
    {"swipe", "left|right|up|down [PIXELS] [FRAMES]"},
    {"mouse-press", "X Y [left|right|middle]"},
    {"mouse-move", "X Y [FRAMES]"},
    {"mouse-release", "[left|right|middle]"},
    {"wheel", "NOTCHES"},
    {"key", "escape|back|space|enter|left|right|up|down|left-control"},
    {"wait", "SECONDS"},
    {"frames", "N"},
    {"log", "TEXT"},
};

// Where a step came from, for log lines: "file:line", or "step" for steps built in code.
template <class S>
std::string_view OriginText(const S& step) {
    return step.origin.empty() ? std::string_view("step") : std::string_view(step.origin);
}

// The result views the characters of `text` and lives no longer than they do. A carriage return
// counts as a blank, so files with Windows line ends parse too.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits off the first word; `text` keeps what follows, without leading blanks.
std::string_view TakeWord(std::string_view& text) {
    // `text` must already be trimmed, as a leading blank would make the word empty. From "log a
    // b" the word is "log" and `text` becomes "a  b", inner blanks kept.
    const auto end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : Trim(text.substr(end));
    return word;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) words.emplace_back(TakeWord(text));
    return words;
}

std::string KnownCommands(const ScriptCommands& commands) {
    // The set sorts the names and lists a command once when a custom one replaces a built-in.
    std::set<std::string_view> names;
    for (const auto& entry : Usage) names.insert(entry.first);
    for (const auto& entry : commands) names.insert(entry.first);
    std::string list;
    for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// What the parser knows about the script so far, to catch a release of a finger that is not down.
struct ParseState {
    std::set<int> fingersDown;
    std::set<int> buttonsDown;
};

// `command` must be a key of Usage, or `at` throws. For "wait" the text is "wait: expected wait
// SECONDS".
std::string Expected(std::string_view command) {
    return fmt::format("{0}: expected {0} {1}", command, Usage.at(std::string(command)));
}

// Parses one built-in command into `script`; the answer is the error text, if any.
std::optional<std::string> ParseBuiltIn(const ScriptLine& line, ScriptedInput& script, ParseState& state) {
    // The branches only queue steps; nothing is played while parsing. A new command also needs an
    // entry in Usage, because Expected looks it up there and Append reports errors of commands
    // missing from it as unknown.
    const std::string& c = line.command;
    const std::size_t count = line.args.size();
    auto number = [&](std::size_t i) { return line.Number(i); };
    if (c == "press") {
        if (count != 2 && count != 3) return Expected(c);
        // Two words are a position for finger 0. With three the finger comes first, so x and y are
        // counted from the end.
        const std::optional<int> finger = count == 3 ? line.Integer(0) : 0;
        const std::optional<float> x = number(count - 2), y = number(count - 1);
        if (!finger || *finger < 0 || !x || !y) return Expected(c);
        // The insert checks and records in one go: it fails when the finger is already in the set.
        if (!state.fingersDown.insert(*finger).second) return fmt::format("press: finger {0} is already down", *finger);
        script.Press(*finger, {*x, *y});
        return std::nullopt;
    }
    if (c == "move") {
        if (count < 2 || count > 4) return Expected(c);
        // The finger is read only when there are four words, so `move 1 100 200` moves finger 0 to
        // (1, 100) over 200 frames.
        const std::optional<int> finger = count == 4 ? line.Integer(0) : 0;
        const std::size_t at = count == 4 ? 1 : 0;
        const std::optional<float> x = number(at), y = number(at + 1);
        const std::optional<int> frames = count >= 3 ? line.Integer(count - 1) : 1;
        if (!finger || *finger < 0 || !x || !y || !frames) return Expected(c);
        if (*frames < 1) return "move: FRAMES must be 1 or more";
        if (!state.fingersDown.contains(*finger)) return fmt::format("move: finger {0} is not down", *finger);
        script.MoveTo(*finger, {*x, *y}, *frames);
        return std::nullopt;
    }
    if (c == "release") {
        if (count > 1) return Expected(c);
        const std::optional<int> finger = count == 1 ? line.Integer(0) : 0;
        if (!finger || *finger < 0) return Expected(c);
        if (state.fingersDown.erase(*finger) == 0) return fmt::format("release: finger {0} is not down", *finger);
        script.Release(*finger);
        return std::nullopt;
    }
    if (c == "swipe") {
        if (count < 1 || count > 3) return Expected(c);
        const auto direction = FindNamed(SwipeDirections, line.args[0]);
        const std::optional<float> pixels = count >= 2 ? number(1) : DefaultSwipePixels;
        const std::optional<int> frames = count == 3 ? line.Integer(2) : DefaultSwipeFrames;
        if (direction == std::end(SwipeDirections) || !pixels || *pixels <= 0 || !frames || *frames < 1)
            return Expected(c);
        // A swipe presses and lifts finger 0 by itself, so the parse state is checked but not
        // changed.
        if (state.fingersDown.contains(0)) return "swipe: finger 0 is already down";
        // The screen centre is read when the swipe is reached: the screen may change on the way.
        const Vec2 offset = direction->direction * *pixels;
        const int moveFrames = *frames;
        script.Call([offset, moveFrames](ScriptedInput& s) {
            // On a 720 by 1280 screen a plain `swipe up` goes from (360, 640) to (360, 840).
            const Vec2 centre(static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f);
            // These steps play before the lines that follow the swipe, because Add inserts at the
            // front of the queue while an action runs.
            s.Swipe(0, centre, centre + offset, moveFrames);
        });
        return std::nullopt;
    }
    if (c == "mouse-press" || c == "mouse-release") {
        const bool press = c == "mouse-press";
        // The optional button follows the position, so it is the word at index `positionWords`:
        // the press takes 2 or 3 words, the release none or 1.
        const std::size_t positionWords = press ? 2 : 0;
        if (count != positionWords && count != positionWords + 1) return Expected(c);
        MouseButton button = MouseButton::Left;
        if (count == positionWords + 1) {
            const auto named = FindNamed(ButtonNames, line.args[positionWords]);
            if (named == std::end(ButtonNames)) return Expected(c);
            button = named->button;
        }
        const int index = static_cast<int>(button);
        if (!press) {
            if (state.buttonsDown.erase(index) == 0)
                return fmt::format("mouse-release: {0} button is not down", ButtonNames[index].name);
            script.MouseRelease(button);
            return std::nullopt;
        }
        const std::optional<float> x = number(0), y = number(1);
        if (!x || !y) return Expected(c);
        if (!state.buttonsDown.insert(index).second)
            return fmt::format("mouse-press: {0} button is already down", ButtonNames[index].name);
        script.MousePress({*x, *y}, button);
        return std::nullopt;
    }
    if (c == "mouse-move") {
        if (count != 2 && count != 3) return Expected(c);
        const std::optional<float> x = number(0), y = number(1);
        const std::optional<int> frames = count == 3 ? line.Integer(2) : 1;
        if (!x || !y || !frames) return Expected(c);
        if (*frames < 1) return "mouse-move: FRAMES must be 1 or more";
        script.MouseMoveTo({*x, *y}, *frames);
        return std::nullopt;
    }
    if (c == "wheel") {
        // A wrong word count and an unreadable number both become nullopt and give the same usage
        // error.
        const std::optional<float> notches = count == 1 ? number(0) : std::nullopt;
        if (!notches) return Expected(c);
        script.Wheel(*notches);
        return std::nullopt;
    }
    if (c == "key") {
        if (count != 1) return Expected(c);
        const auto named = FindNamed(KeyNames, line.args[0]);
        if (named == std::end(KeyNames)) return Expected(c);
        script.PressKey(named->key);
        return std::nullopt;
    }
    if (c == "wait") {
        const std::optional<float> seconds = count == 1 ? number(0) : std::nullopt;
        if (!seconds || *seconds < 0) return Expected(c);
        script.WaitSeconds(*seconds);
        return std::nullopt;
    }
    if (c == "frames") {
        const std::optional<int> frames = count == 1 ? line.Integer(0) : std::nullopt;
        // Zero is accepted and takes no frame.
        if (!frames || *frames < 0) return Expected(c);
        script.WaitFrames(*frames);
        return std::nullopt;
    }
    if (c == "log") {
        // Logs the rest of the line as written rather than the split words, so blanks inside the
        // text survive.
        if (line.rest.empty()) return Expected(c);
        script.LogText(line.rest);
        return std::nullopt;
    }
    // Append replaces this text with one that lists the known commands, since `c` is not in Usage.
    return fmt::format("unknown command '{0}'", c);
}

}  // namespace

// --- Script lines ---

std::optional<float> ScriptLine::Number(std::size_t index) const {
    if (index >= args.size()) return std::nullopt;
    const std::string& word = args[index];
    float value = 0;
#if __cpp_lib_to_chars >= 201611L
    // The whole word has to be used up, so `12px` is refused. from_chars accepts `inf` and `nan`,
    // hence the finite check.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
#else
    // The web toolchain's library parses no floating point with from_chars; strtof reads the
    // same words in the "C" locale the game runs in. A sign or space up front is refused as above.
    if (word.empty() || word.front() == '+' || std::isspace(static_cast<unsigned char>(word.front())))
        return std::nullopt;
    char* end = nullptr;
    // strtof reports a range error through errno but never clears it, so an older error would make
    // a good number fail.
    errno = 0;
    value = std::strtof(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
#endif
    return value;
}

std::optional<int> ScriptLine::Integer(std::size_t index) const {
    if (index >= args.size()) return std::nullopt;
    const std::string& word = args[index];
    int value = 0;
    // `2.5` stops at the dot and is refused, as is a number that does not fit an int.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// --- Building the script ---

ScriptedInput& ScriptedInput::Install(InputState& input) {
    auto script = std::make_unique<ScriptedInput>();
    ScriptedInput& installed = *script;
    input.SetSource(std::move(script));
    return installed;
}

ScriptedInput& ScriptedInput::Add(Step step) {
    // An And() counts for one step, so the flag is used up here.
    step.withPrevious = std::exchange(nextWithPrevious, false);
    step.origin = origin;
    // StartNext sets `insertAt` while actions run, so what they add plays next and in order. With
    // C queued, an action adding A and then B puts A at 0 and B at 1, which gives A, B, C.
    if (insertAt) {
        queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(*insertAt), std::move(step));
        *insertAt += 1;
    } else {
        queue.push_back(std::move(step));
    }
    return *this;
}

ScriptedInput& ScriptedInput::Press(int finger, Vec2 position) {
    ENGINE_ASSERT(finger >= 0, "ScriptedInput::Press: fingers are 0 or more");
    return Add({.kind = Kind::Press, .id = finger, .target = position});
}

ScriptedInput& ScriptedInput::MoveTo(int finger, Vec2 position, int frames) {
    ENGINE_ASSERT(frames >= 1, "ScriptedInput::MoveTo: a move takes 1 frame or more");
    // The lower bound matters to PlayFrame, which ends a step of 0 frames without reporting its
    // move.
    return Add({.kind = Kind::Move, .id = finger, .target = position, .frames = std::max(frames, 1)});
}

ScriptedInput& ScriptedInput::Release(int finger) { return Add({.kind = Kind::Release, .id = finger}); }

ScriptedInput& ScriptedInput::Swipe(int finger, Vec2 from, Vec2 to, int frames) {
    // An And() before this call joins only the press to the previous step; the move and the
    // release follow in turn.
    return Press(finger, from).MoveTo(finger, to, frames).Release(finger);
}

ScriptedInput& ScriptedInput::MousePress(Vec2 position, MouseButton button) {
    return Add({.kind = Kind::MousePress, .id = static_cast<int>(button), .target = position});
}

ScriptedInput& ScriptedInput::MouseMoveTo(Vec2 position, int frames) {
    ENGINE_ASSERT(frames >= 1, "ScriptedInput::MouseMoveTo: a move takes 1 frame or more");
    return Add({.kind = Kind::MouseMove, .target = position, .frames = std::max(frames, 1)});
}

ScriptedInput& ScriptedInput::MouseRelease(MouseButton button) {
    return Add({.kind = Kind::MouseRelease, .id = static_cast<int>(button)});
}

ScriptedInput& ScriptedInput::Wheel(float notches) { return Add({.kind = Kind::Wheel, .amount = notches}); }

ScriptedInput& ScriptedInput::PressKey(Key key) {
    // The key is pressed in the first frame and released in the second.
    return Add({.kind = Kind::Key, .id = static_cast<int>(key), .frames = 2});
}

ScriptedInput& ScriptedInput::WaitFrames(int frames) {
    // A negative count becomes 0, a step that ends without taking a frame.
    return Add({.kind = Kind::Wait, .frames = std::max(frames, 0)});
}

ScriptedInput& ScriptedInput::WaitSeconds(double seconds) {
    return Add({.kind = Kind::WaitSeconds, .seconds = seconds});
}

ScriptedInput& ScriptedInput::WaitUntil(std::function<bool()> condition, int maxFrames) {
    // `frames` is the most frames to wait here, not a fixed length.
    return Add({.kind = Kind::WaitUntil, .frames = std::max(maxFrames, 0), .condition = std::move(condition)});
}

ScriptedInput& ScriptedInput::LogText(std::string text) {
    return Add({.kind = Kind::Log, .frames = 0, .text = std::move(text)});
}

ScriptedInput& ScriptedInput::Call(std::function<void(ScriptedInput&)> action) {
    // Begin runs the action and marks the step over, so it needs no frame of its own.
    return Add({.kind = Kind::Call, .frames = 0, .action = std::move(action)});
}

ScriptedInput& ScriptedInput::And() {
    nextWithPrevious = true;
    return *this;
}

std::optional<Vec2> ScriptedInput::FingerPosition(int finger) const {
    const auto found = fingersDown.find(finger);
    if (found == fingersDown.end()) return std::nullopt;
    return found->second;
}

// --- Script texts ---

std::optional<std::string> ScriptedInput::Append(std::string_view text, std::string_view fileName,
                                                 const ScriptCommands& commands) {
    // The steps gather in a separate script, so an error in any line leaves this one unchanged.
    ScriptedInput parsed;
    ParseState state;
    std::istringstream lines{std::string(text)};
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        std::string_view rest = Trim(raw);
        // Skipped lines still advance `number`, so errors name the true line of the text.
        if (rest.empty() || rest.front() == '#') continue;
        ScriptLine line{.file = std::string(fileName), .number = number};
        std::string_view word = TakeWord(rest);
        if (word == "and") {
            // Joins the first step this line adds to the step before it.
            parsed.And();
            word = TakeWord(rest);
            if (word.empty()) return fmt::format(ScriptErrorLine, fileName, number, "and: expected a command after it");
        }
        line.command = std::string(word);
        line.rest = std::string(rest);
        line.args = Words(rest);
        // Add copies this into the steps the line makes, so warnings during play can name their
        // line.
        parsed.origin = fmt::format("{0}:{1}", fileName, number);

        std::optional<std::string> error;
        // Custom commands are looked up first and can therefore replace a built-in one. They
        // answer with an empty string on success.
        if (const auto custom = commands.find(line.command); custom != commands.end()) {
            std::string problem = custom->second(line, parsed);
            if (!problem.empty()) error = fmt::format("{0}: {1}", line.command, problem);
        } else {
            error = ParseBuiltIn(line, parsed, state);
            if (error && !Usage.contains(line.command))
                error =
                    fmt::format("unknown command '{0}' (expected one of: {1})", line.command, KnownCommands(commands));
        }
        if (error) return fmt::format(ScriptErrorLine, fileName, number, *error);
    }
    bool joinFirst = std::exchange(nextWithPrevious, false);  // And() just before the text
    for (Step& step : parsed.queue) {
        // Add overwrites a step's join flag and origin from the members, so the members take the
        // parsed values before the step is handed over.
        nextWithPrevious = step.withPrevious || std::exchange(joinFirst, false);
        origin = step.origin;
        Add(std::move(step));
    }
    // Steps built in code afterwards must not carry the last line's origin.
    origin.clear();
    return std::nullopt;
}

std::optional<std::string> ScriptedInput::AppendFile(const std::filesystem::path& file,
                                                     const ScriptCommands& commands) {
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    // Opening is not test enough, since some platforms let a stream open a directory. The overload
    // with an error code does not throw for a missing path.
    if (!std::filesystem::is_regular_file(file, ignored) || !in)
        return fmt::format(ScriptUnreadableLine, file.string());
    std::ostringstream text;
    // An empty file gives an empty text, which Append accepts and which adds no steps.
    text << in.rdbuf();
    return Append(text.str(), file.string(), commands);
}

// --- Playing ---

void ScriptedInput::Feed(InputState& input) {
    frameCounter += 1;
    // Without a current engine the delta is 0 and timed waits do not advance.
    const double delta = Engine::HasCurrent() ? Time::unscaledDeltaTime() : 0.0;
    // Steps that take no frame (log lines, actions, skipped steps) run and the next ones start in
    // the same frame, until one takes this frame or the script ends.
    while (!finished()) {
        // The next group starts only when the current one is wholly over, so joined steps of
        // different lengths wait for the longest.
        if (running.empty()) StartNext();
        bool tookFrame = false;
        // PlayFrame stands left of the || so that it runs for every step, even after another has
        // taken the frame.
        for (Step& step : running) tookFrame = PlayFrame(step, input, delta) || tookFrame;
        std::erase_if(running, [](const Step& step) { return step.over; });
        // When no step took the frame, all of them were over and have been erased, so the next
        // turn starts new steps instead of repeating these.
        if (tookFrame) return;
    }
}

void ScriptedInput::StartNext() {
    running.push_back(std::move(queue.front()));
    queue.pop_front();
    while (!queue.empty() && queue.front().withPrevious) {
        running.push_back(std::move(queue.front()));
        queue.pop_front();
    }
    // Actions run inside Begin, and what they add goes to the front of the queue. `running` is
    // already complete, so added steps wait until this whole group is over.
    insertAt = 0;
    for (Step& step : running) Begin(step);
    insertAt.reset();
}

void ScriptedInput::Skip(Step& step, std::string_view why) {
    Log::Warning(fmt::format(StepSkippedLine, OriginText(step), why));
    step.over = true;
}

// Checks a step against the script's own record before its first frame. PlayFrame changes that
// record only after the whole group has begun, so a move joined to the press of its own finger is
// skipped.
void ScriptedInput::Begin(Step& step) {
    switch (step.kind) {
        case Kind::Press:
            if (fingersDown.contains(step.id)) Skip(step, fmt::format("finger {0} is already down", step.id));
            break;
        case Kind::Move:
        case Kind::Release:
            // The start point is kept in the step because the move overwrites the finger's
            // recorded position in each frame.
            if (!fingersDown.contains(step.id))
                Skip(step, fmt::format("finger {0} is not down", step.id));
            else
                step.from = fingersDown[step.id];
            break;
        case Kind::MouseMove:
            step.from = mouse;
            break;
        case Kind::MousePress:
        case Kind::MouseRelease: {
            const bool held = buttonsDown[static_cast<std::size_t>(step.id)];
            // Equal for a press of a held button and for a release of a free one, the two cases to
            // skip.
            if (held == (step.kind == Kind::MousePress))
                Skip(step, fmt::format("mouse button {0} is {1}", step.id, held ? "already down" : "not down"));
            break;
        }
        case Kind::Log:
            Log::Info(step.text);
            step.over = true;
            break;
        case Kind::Call:
            // Marked over first, so an action that throws still ends its step.
            step.over = true;
            try {
                // Moving the action out frees its captures as soon as it is done; an empty action
                // is passed over.
                if (auto action = std::exchange(step.action, nullptr)) action(*this);
            } catch (const std::exception& e) {
                Log::Error(fmt::format(CallFailedLine, OriginText(step), e.what()));
            }
            break;
        default:
            break;
    }
}

// Plays one frame of a step and tells whether it used the frame. False comes only with `over` set,
// and the loop in Feed depends on that to move on.
bool ScriptedInput::PlayFrame(Step& step, InputState& input, double delta) {
    if (step.over) return false;
    if (step.kind == Kind::WaitUntil) {
        // Stays true when the condition throws, so the error ends the wait rather than holding up
        // the script.
        bool holds = true;
        try {
            holds = step.condition();
        } catch (const std::exception& e) {
            Log::Error(fmt::format(CallFailedLine, OriginText(step), e.what()));
        }
        // The condition is tried before the limit. With a limit of 3 it is tested up to four
        // times, and the fourth failure gives up without taking another frame.
        if (holds || step.done >= step.frames) {
            if (!holds) Log::Error(fmt::format(WaitGaveUpLine, OriginText(step), step.done));
            step.over = true;
            return false;
        }
        step.done += 1;
        return true;
    }
    if (step.kind == Kind::WaitSeconds) {
        // A wait of zero takes no frame; a longer one takes at least one, and the frame it starts
        // in counts towards it.
        if (step.seconds <= SecondsTolerance) {
            step.over = true;
            return false;
        }
        step.elapsed += delta;
        step.over = step.elapsed >= step.seconds - SecondsTolerance;
        return true;
    }
    if (step.frames == 0) {
        step.over = true;
        return false;
    }
    // `frame` counts from 0 while `done` already includes this frame, so `over` is true during the
    // last one.
    const int frame = step.done++;
    step.over = step.done >= step.frames;
    const auto button = static_cast<MouseButton>(step.id);
    switch (step.kind) {
        case Kind::Press:
            fingersDown[step.id] = step.target;
            input.PressTouch(step.id, step.target);
            break;
        case Kind::Move: {
            // From x 0 to 100 in 4 frames this gives 25, 50, 75 and then the target itself, so
            // rounding cannot leave the finger beside it.
            const Vec2 at = step.over ? step.target
                                      : glm::mix(step.from, step.target,
                                                 static_cast<float>(step.done) / static_cast<float>(step.frames));
            fingersDown[step.id] = at;
            input.MoveTouch(step.id, at);
            break;
        }
        case Kind::Release:
            // The finger lifts where it last was, so its position has to be read before the entry
            // is erased.
            input.ReleaseTouch(step.id, fingersDown[step.id]);
            fingersDown.erase(step.id);
            break;
        case Kind::MousePress:
            mouse = step.target;
            buttonsDown[static_cast<std::size_t>(step.id)] = true;
            input.PressMouse(button, mouse);
            break;
        case Kind::MouseMove:
            mouse = step.over ? step.target
                              : glm::mix(step.from, step.target,
                                         static_cast<float>(step.done) / static_cast<float>(step.frames));
            input.MoveMouse(mouse);
            break;
        case Kind::MouseRelease:
            buttonsDown[static_cast<std::size_t>(step.id)] = false;
            // A release has no position of its own and uses the last one the script gave the
            // mouse.
            input.ReleaseMouse(button, mouse);
            break;
        case Kind::Wheel:
            input.ScrollWheel(step.amount);
            break;
        case Kind::Key:
            if (frame == 0)
                input.PressKey(static_cast<Key>(step.id));
            else
                input.ReleaseKey(static_cast<Key>(step.id));
            break;
        // A frame wait ends up here: it reports nothing and only `done` advances.
        default:
            break;
    }
    return true;
}

}  // namespace engine
