// velmora-save: shows and writes the game's save files.
//   velmora-save dump FILE                                  the value as one line of JSON
//   velmora-save write FILE int|long|ints|strings|bools VALUES...
// Exit status: 0 done, 1 a bad file or value, 2 a bad command line.

#include "engine/storage/Nrbf.h"
#include "engine/storage/NrbfFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Usage =
    "usage: velmora-save dump FILE\n"
    "       velmora-save write FILE int|long|ints|strings|bools VALUES...\n";

// Thrown for an unusable command line value and caught in main as a std::exception, which prints
// the text and returns 1.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
T Number(std::string_view text, std::string_view kind) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "12x" stops early and is refused, as are a leading space
    // or plus sign. A number out of range for T sets `error`, so "2147483648" fails as a 32-bit
    // integer but passes as a 64-bit one.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw BadValue(fmt::format("'{}' is not a {}", text, kind));
    return value;
}

bool Boolean(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    throw BadValue(fmt::format("'{}' is not a boolean (true, false, 1 or 0)", text));
}

// std::visit picks the overload for the type held, so a new alternative in NrbfValue needs one
// here as well.
nlohmann::json ToJson(const engine::NrbfValue& value) {
    struct Visitor {
        nlohmann::json operator()(int32_t number) const { return number; }
        nlohmann::json operator()(int64_t number) const { return number; }
        nlohmann::json operator()(const engine::NrbfList<int32_t>& list) const { return list.items; }
        nlohmann::json operator()(const engine::NrbfList<bool>& list) const { return list.items; }
        nlohmann::json operator()(const engine::NrbfStringList& list) const {
            nlohmann::json items = nlohmann::json::array();
            // A missing string becomes JSON null, which keeps it distinct from an empty string,
            // shown as "".
            for (const auto& item : list.items) items.push_back(item ? nlohmann::json(*item) : nlohmann::json());
            return items;
        }
    };
    return std::visit(Visitor{}, value);
}

int Dump(const std::string& file) {
    const std::optional<engine::NrbfValue> value = engine::NrbfFile::Read(file);
    if (!value) {
        std::fprintf(stderr, "%s: no such file\n", file.c_str());
        return 1;
    }
    // An indent of -1 keeps the output on one line. The replace handler puts a replacement
    // character where a string holds invalid UTF-8, where the default handler would throw and show
    // nothing.
    std::printf("%s\n", ToJson(*value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
}

// Two kinds of failure leave here by different ways: an unknown kind returns nullopt, which Write
// turns into status 2, while a bad value or a wrong count throws BadValue and ends as status 1.
std::optional<engine::NrbfValue> Parse(std::string_view kind, const std::vector<std::string_view>& values) {
    auto single = [&](std::string_view what) {
        if (values.size() != 1)
            throw BadValue(fmt::format("'{}' takes exactly one value, {} given", what, values.size()));
        return values.front();
    };
    if (kind == "int") return Number<int32_t>(single(kind), "32-bit integer");
    if (kind == "long") return Number<int64_t>(single(kind), "64-bit integer");
    // The list kinds take any number of values, including none, which gives an empty list. One bad
    // entry throws and drops the whole list.
    if (kind == "ints") {
        std::vector<int32_t> items;
        for (std::string_view text : values) items.push_back(Number<int32_t>(text, "32-bit integer"));
        return engine::GrownList(std::move(items));
    }
    if (kind == "bools") {
        std::vector<bool> items;
        for (std::string_view text : values) items.push_back(Boolean(text));
        return engine::GrownList(std::move(items));
    }
    // Every argument becomes a present string, even an empty one, so a list with null entries
    // can't be written from the command line.
    if (kind == "strings")
        return engine::GrownList(std::vector<std::optional<std::string>>(values.begin(), values.end()));
    return std::nullopt;
}

int Write(const std::string& file, std::string_view kind, const std::vector<std::string_view>& values) {
    // Parsing is finished before the file is touched, so a bad value or kind leaves an existing
    // file as it was.
    const std::optional<engine::NrbfValue> value = Parse(kind, values);
    if (!value) {
        std::fprintf(stderr, "unknown value kind '%.*s'\n%.*s", static_cast<int>(kind.size()), kind.data(),
                     static_cast<int>(Usage.size()), Usage.data());
        return 2;
    }
    engine::NrbfFile::Write(file, *value);
    int status = 0;
    // The outcome of the write is known only after this wait. Each failure is printed, and a
    // single one is enough to make the status 1.
    for (const std::string& failure : engine::NrbfFile::WaitUntilDurable()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The views point into argv, which outlives them, and leave out the program name.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "dump") return Dump(std::string(args[1]));
        // The size check makes sure that begin() + 3 is at most end(). For "write FILE ints 4 5"
        // there are five arguments, and the values are "4" and "5".
        if (args.size() >= 3 && args[0] == "write")
            return Write(std::string(args[1]), args[2], std::vector<std::string_view>(args.begin() + 3, args.end()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    // Reached when neither form matched, such as "dump" without a file or with two.
    std::fprintf(stderr, "%.*s", static_cast<int>(Usage.size()), Usage.data());
    return 2;
}
