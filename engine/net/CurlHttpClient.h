#pragma once
// The desktop web client on libcurl's multi interface. One transfer thread, started by the first
// request, runs every request; answers are posted to the engine's main-thread queue. Certificates
// are always verified against the system's store (plus an optional extra CA file).

#include "engine/net/Http.h"

#include <memory>

namespace engine {

class MainThreadQueue;

class CurlHttpClient final : public IHttpClient {
public:
    explicit CurlHttpClient(MainThreadQueue& mainThread, HttpClientOptions options = {});
    /// Stops the transfer thread; requests still running end without their callbacks.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCallback callback) override;
    void Cancel(HttpRequestId id) override;
    std::size_t inFlight() const override;
    [[nodiscard]] bool WaitUntilIdle(double maxSeconds) override;
    [[nodiscard]] bool WaitForNews(double maxSeconds) override;

private:
    struct Worker;
    struct Callbacks;
    struct News;
    std::shared_ptr<Callbacks> callbacks;  // shared with answers waiting in the main-thread queue
    std::shared_ptr<News> news;            // shared with the transfer thread and the queue
    std::unique_ptr<Worker> worker;        // last: its thread stops before the rest goes
    HttpRequestId lastId = 0;
};

}  // namespace engine
