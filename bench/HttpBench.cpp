// What web requests cost the frame thread: a frame with 100 requests in flight to a server that
// never answers (the transfers wait on their own thread), next to an idle frame, and sending and
// cancelling 100 requests.

#include "engine/loop/Engine.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int Requests = 100;

/// A port that accepts connections into its backlog and never reads them: every request stalls.
class SilentServer {
public:
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(fd, 4 * Requests);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/remote-config.json";
    }
    ~SilentServer() { ::close(fd); }
    std::string url;

private:
    int fd = -1;
};

void FrameWithRequestsInFlight(benchmark::State& state) {
    const auto inFlight = static_cast<int>(state.range(0));
    SilentServer server;
    engine::Engine engine;
    for (int i = 0; i < inFlight; ++i)
        engine.http().Send({.url = server.url, .timeoutSeconds = 3600}, [](const engine::HttpResponse&) {});
    engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
    state.counters["in_flight"] = static_cast<double>(engine.http().inFlight());
}
BENCHMARK(FrameWithRequestsInFlight)->Arg(0)->Arg(Requests)->Unit(benchmark::kMicrosecond);

void SendAndCancelRequests(benchmark::State& state) {
    SilentServer server;
    engine::Engine engine;
    std::vector<engine::HttpRequestId> ids(Requests);
    for (auto _ : state) {
        for (auto& id : ids)
            id = engine.http().Send({.url = server.url, .timeoutSeconds = 3600}, [](const engine::HttpResponse&) {});
        for (const auto id : ids) engine.http().Cancel(id);
    }
    state.SetItemsProcessed(state.iterations() * Requests);
}
BENCHMARK(SendAndCancelRequests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
