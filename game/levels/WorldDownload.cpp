/*
 * Fetches a world's model and picture as two parallel requests into part files. Start works out
 * the paths and sends both; Arrived handles each response, and the second good one runs Keep,
 * which checks the files and renames them. Succeed and Fail record the outcome and call the
 * finished callback, and the first failure also stops the other request. That callback may destroy
 * the download, so no member may be touched after it.
 */
#include "game/levels/WorldDownload.h"

#include "engine/core/Log.h"
#include "engine/image/Png.h"
#include "engine/loop/Engine.h"
#include "engine/loop/MainThread.h"
#include "game/building/BuildingModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace game {

namespace {

constexpr std::string_view NoServicesLine = "the game has no online services (--services)";
constexpr std::string_view NoDataFolderLine = "the game has no data folder";
constexpr std::string_view BadKeyLine = "'{0}' cannot name a downloadable world";

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Appends to the last name without adding a separator: "worlds/beach_hut" becomes
// "worlds/beach_hut.json", and then "worlds/beach_hut.json.part".
std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// The error code overload does not throw on a file system error, and a file that is not there is
// no error.
void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

std::string_view WorldDownloadStateName(WorldDownloadState state) {
    switch (state) {
        case WorldDownloadState::Downloading:
            return "downloading";
        case WorldDownloadState::Done:
            return "done";
        case WorldDownloadState::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumeration.
    return "failed";
}

// nameStarted tells whether the current name has a character yet. In "a//b" the first '/' resets
// it and the second finds it false, so the key is refused; "a/" fails at the end. As '.' is not
// allowed, no name can be "..". A key of 120 characters passes, one of 121 does not.
bool WorldFiles::IsValidKey(std::string_view key) {
    if (key.empty() || key.size() > MaxKeyLength) return false;
    bool nameStarted = false;
    for (const char c : key) {
        if (c == '/') {
            if (!nameStarted) return false;  // an empty name: a leading, trailing or doubled '/'
            nameStarted = false;
        } else if (IsKeyCharacter(c)) {
            nameStarted = true;
        } else {
            return false;
        }
    }
    return nameStarted;
}

std::filesystem::path WorldFiles::Model(const std::filesystem::path& dataFolder, std::string_view key) {
    return WithSuffix(dataFolder / Folder / std::string(key), ModelExtension);
}

std::filesystem::path WorldFiles::Picture(const std::filesystem::path& dataFolder, std::string_view key) {
    return WithSuffix(dataFolder / Folder / std::string(key), PictureExtension);
}

WorldDownload::WorldDownload(std::string scene, std::string worldId, Finished onFinished)
    : sceneKey(std::move(scene)), world(std::move(worldId)), finished(std::move(onFinished)) {}

// Clears the shared flag first, so a refusal still waiting in the main thread's queue is dropped.
// The finished callback is not called from here.
WorldDownload::~WorldDownload() {
    *alive = false;
    // A finished download has nothing to tidy: Keep has renamed its part files, or Fail has
    // removed them.
    if (current != WorldDownloadState::Downloading) return;
    CancelRequests();
    RemoveParts();
}

void WorldDownload::Start() {
    const bool running = engine::Engine::HasCurrent();
    const std::string services = running ? engine::Engine::Current().servicesUrl() : std::string();
    const std::filesystem::path data = running ? engine::Engine::Current().dataDir() : std::filesystem::path();
    std::string refusal;
    if (!WorldFiles::IsValidKey(sceneKey))
        refusal = fmt::format(BadKeyLine, sceneKey);
    else if (services.empty())
        refusal = std::string(NoServicesLine);
    else if (data.empty())
        refusal = std::string(NoDataFolderLine);
    // Paths are built only from a key that passed the check and a data folder that is known.
    if (refusal.empty()) {
        model.final = WorldFiles::Model(data, sceneKey);
        picture.final = WorldFiles::Picture(data, sceneKey);
        model.part = WithSuffix(model.final, WorldFiles::PartSuffix);
        picture.part = WithSuffix(picture.final, WorldFiles::PartSuffix);
        std::error_code failed;
        // A key may contain folders: "Worlds/lighthouse" needs worlds/Worlds to exist. Both files
        // share this parent, so making it once is enough.
        std::filesystem::create_directories(model.final.parent_path(), failed);
        if (failed) refusal = fmt::format("cannot make {}: {}", model.final.parent_path().string(), failed.message());
    }
    if (!refusal.empty()) {
        // As a failed transfer does: the news comes in a later frame, never inside the caller's.
        engine::MainThread::Post([this, weak = std::weak_ptr<bool>(alive), why = std::move(refusal)] {
            // An expired pointer or a false flag means the download is gone, and then `this` must
            // not be used.
            if (const std::shared_ptr<bool> live = weak.lock(); live && *live) Fail(why);
        });
        return;
    }
    const std::string base = services + "/" + std::string(WorldFiles::Folder) + "/" + sceneKey;
    Send(model, base + std::string(WorldFiles::ModelExtension), MaxModelBytes);
    Send(picture, base + std::string(WorldFiles::PictureExtension), MaxPictureBytes);
}

// Both callbacks keep a reference to `file`, so it must be one of the two members, never a local.
void WorldDownload::Send(File& file, const std::string& url, std::size_t maxBytes) {
    engine::HttpRequest request{.url = url,
                                .timeoutSeconds = TimeoutSeconds,
                                .maxBodyBytes = maxBytes,
                                .saveTo = file.part,
                                .onProgress = [&file](uint64_t received, std::optional<uint64_t> declared) {
                                    file.received = received;
                                    file.declared = declared;
                                }};
    // The download outlives no request: the destructor cancels both, so `this` is alive here.
    file.request = engine::Engine::Current().http().Send(
        std::move(request), [this, &file](const engine::HttpResponse& response) { Arrived(file, response); });
}

void WorldDownload::Arrived(File& file, const engine::HttpResponse& response) {
    // Zero means no request is running, so CancelRequests skips this file.
    file.request = 0;
    file.received = response.bodyBytes;
    if (!response.ok()) {
        const std::string why = response.answered() ? fmt::format("status {}", response.status) : response.errorText;
        Fail(
            fmt::format("{}: {}", response.finalUrl.empty() ? file.final.filename().string() : response.finalUrl, why));
        return;
    }
    // When the services declared no size, the bytes that came stand in, so total() can still give
    // a sum.
    if (!file.declared) file.declared = response.bodyBytes;
    file.arrived = true;
    // The files may arrive in either order; the first one stops here and the second goes on to
    // Keep.
    if (!model.arrived || !picture.arrived) return;
    if (std::optional<std::string> why = Keep()) {
        Fail(std::move(*why));
        return;
    }
    Succeed();
}

// Both checks read the part files, so a bad model or picture never gets its real name. The model's
// problems are reported under its final name.
std::optional<std::string> WorldDownload::Keep() {
    const BuildingLoadResult checked = LoadBuildingModel(model.part);
    if (!checked.model) return FormatProblems(model.final, checked.problems);
    const engine::PngReadResult read = engine::LoadPng(picture.part);
    if (!read.image) return read.error;
    // The picture first: the model's file is what says the world is there.
    std::error_code failed;
    std::filesystem::rename(picture.part, picture.final, failed);
    if (!failed) std::filesystem::rename(model.part, model.final, failed);
    // Covers both renames. If the model's failed, the picture already has its real name and is
    // taken away again; remaining part files are removed by Fail.
    if (failed) {
        RemoveQuietly(picture.final);
        return fmt::format("cannot keep {}: {}", model.final.string(), failed.message());
    }
    return std::nullopt;
}

std::optional<uint64_t> WorldDownload::total() const {
    if (!model.declared || !picture.declared) return std::nullopt;
    return *model.declared + *picture.declared;
}

// With 300 of 400 bytes of the model and 100 of 600 of the picture, the result is 400 / 1000 =
// 0.4. It stays 0 while either size is unknown, and a zero total is not divided by. The clamp
// holds it at 1 if more arrives than was declared.
float WorldDownload::PercentComplete() const {
    if (current == WorldDownloadState::Done) return 1.0f;
    const std::optional<uint64_t> all = total();
    if (!all || *all == 0) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(bytes()) / static_cast<double>(*all)), 0.0f, 1.0f);
}

void WorldDownload::Fail(std::string why) {
    // Only the first failure counts; a later call neither replaces the reason nor calls back
    // again.
    if (current != WorldDownloadState::Downloading) return;
    current = WorldDownloadState::Failed;
    failure = std::move(why);
    CancelRequests();
    RemoveParts();
    engine::Log::Warning(fmt::format("download {}: {}", sceneKey, failure));
    // Last: the owner may destroy this download from its callback.
    if (Finished done = std::exchange(finished, {})) done(false);
}

void WorldDownload::Succeed() {
    current = WorldDownloadState::Done;
    if (Finished done = std::exchange(finished, {})) done(true);
}

void WorldDownload::CancelRequests() {
    if (!engine::Engine::HasCurrent()) return;
    for (File* file : {&model, &picture}) {
        if (file->request != 0) engine::Engine::Current().http().Cancel(file->request);
        file->request = 0;
    }
}

void WorldDownload::RemoveParts() {
    // The paths are empty when Start refused before building them.
    for (const File* file : {&model, &picture})
        if (!file->part.empty()) RemoveQuietly(file->part);
}

}  // namespace game
