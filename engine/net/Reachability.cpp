/*
 * Turns one GET into a yes or no for the caller's callback; with no address, a queued false takes
 * the place of the request.
 */
#include "engine/net/Reachability.h"

#include "engine/loop/MainThread.h"

#include <utility>

namespace engine {

Reachability::Reachability(IHttpClient& client, MainThreadQueue& mainThread, std::string probeUrl)
    : http(client), queue(mainThread), url(std::move(probeUrl)) {}

HttpRequestId Reachability::Check(std::function<void(bool reachable)> callback) {
    if (url.empty()) {
        // Posted rather than called here, so this answer also comes later, as a real probe's
        // would.
        queue.Post([done = std::move(callback)] {
            if (done) done(false);
        });
        return 0;
    }
    return http.Send({.url = url, .timeoutSeconds = ProbeTimeoutSeconds},
                     [done = std::move(callback)](const HttpResponse& response) {
                         if (done) done(response.answered());
                     });
}

}  // namespace engine
