#pragma once
// Reachability: whether the network answers, found by one GET to a configured address. Any answer
// (whatever its status) counts as reachable; without an address the device counts as offline.
// Owned by the engine; answers arrive on the main thread.

#include "engine/net/Http.h"

#include <functional>
#include <string>

namespace engine {

class MainThreadQueue;

class Reachability {
public:
    static constexpr double ProbeTimeoutSeconds = 5.0;

    Reachability(IHttpClient& client, MainThreadQueue& mainThread, std::string probeUrl);

    /// Answers on the main thread, a frame or more later. The id cancels the probe (0 when no
    /// request was needed).
    HttpRequestId Check(std::function<void(bool reachable)> callback);
    const std::string& address() const { return url; }

private:
    IHttpClient& http;
    MainThreadQueue& queue;
    std::string url;
};

}  // namespace engine
