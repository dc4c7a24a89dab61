#pragma once
// WorldDownload: brings one downloadable world onto the device. Its building model and its picture
// are fetched from the online services (URL/worlds/KEY.json and URL/worlds/KEY.png) into the data
// folder's worlds/ folder. Both files are written to ".part" files first; only when both have come
// whole, the model passes the same check as a shipped building and the picture reads as a PNG do
// they take their real names, so a world that is there is always a whole one.

#include "engine/net/Http.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class WorldDownloadState : int32_t { Downloading = 0, Done = 1, Failed = 2 };

std::string_view WorldDownloadStateName(WorldDownloadState state);

/// Where the downloadable worlds live, on the services and on the device.
struct WorldFiles {
    static constexpr std::string_view Folder = "worlds";
    static constexpr std::string_view ModelExtension = ".json";
    static constexpr std::string_view PictureExtension = ".png";
    static constexpr std::string_view PartSuffix = ".part";
    static constexpr std::size_t MaxKeyLength = 120;

    /// A key names files on the device and on the services, so it is one or more names of
    /// letters, digits, '_' and '-', joined by '/' ("beach_hut", "Worlds/lighthouse").
    static bool IsValidKey(std::string_view key);
    static std::filesystem::path Model(const std::filesystem::path& dataFolder, std::string_view key);
    static std::filesystem::path Picture(const std::filesystem::path& dataFolder, std::string_view key);
};

class WorldDownload {
public:
    /// Bodies larger than these fail: a building model or its picture is far smaller.
    static constexpr std::size_t MaxModelBytes = 4u * 1024u * 1024u;
    static constexpr std::size_t MaxPictureBytes = 4u * 1024u * 1024u;
    static constexpr double TimeoutSeconds = 120.0;

    /// Runs once on the main thread when the download has ended, true when the world is on the
    /// device. It may destroy the download.
    using Finished = std::function<void(bool success)>;

    /// `scene` is the world's downloadable key, `worldId` the world's identifier (for display).
    WorldDownload(std::string scene, std::string worldId, Finished finished);
    /// A download still running is stopped and leaves no file behind.
    ~WorldDownload();
    WorldDownload(const WorldDownload&) = delete;
    WorldDownload& operator=(const WorldDownload&) = delete;

    /// Sends both requests; without the online services or with a bad key it fails in a later frame.
    void Start();

    const std::string& scene() const { return sceneKey; }
    const std::string& worldId() const { return world; }
    WorldDownloadState state() const { return current; }
    /// Bytes received of both files.
    uint64_t bytes() const { return model.received + picture.received; }
    /// Bytes of both files as the services declared them; nothing until both sizes are known.
    std::optional<uint64_t> total() const;
    /// The completed fraction, 0 to 1 (1 once done).
    float PercentComplete() const;
    /// Why it failed, for the developer log; empty otherwise.
    const std::string& problem() const { return failure; }

private:
    struct File {
        std::filesystem::path final;
        std::filesystem::path part;
        engine::HttpRequestId request = 0;
        uint64_t received = 0;
        std::optional<uint64_t> declared;
        bool arrived = false;
    };

    void Send(File& file, const std::string& url, std::size_t maxBytes);
    void Arrived(File& file, const engine::HttpResponse& response);
    /// Checks both files and gives them their names; the reason when they cannot be kept.
    std::optional<std::string> Keep();
    void Fail(std::string why);
    void Succeed();
    void CancelRequests();
    void RemoveParts();

    std::string sceneKey;
    std::string world;
    Finished finished;
    File model;
    File picture;
    WorldDownloadState current = WorldDownloadState::Downloading;
    std::string failure;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // for callbacks posted to later frames
};

}  // namespace game
