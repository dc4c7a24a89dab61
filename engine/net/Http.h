#pragma once
// The engine's web client: requests go out on a thread of the client's own and every answer comes
// back as a callback on the main thread, in the frame's main-thread phase. The desktop client sits
// on libcurl (CurlHttpClient.h); another platform can put its own fetch behind the same interface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod : int32_t { Get = 0, Post = 1 };

/// How much of an answer's body has come: the bytes received so far and the size the server
/// declared for it (nothing when it declared none). Runs on the main thread.
using HttpProgressCallback = std::function<void(uint64_t received, std::optional<uint64_t> declared)>;

struct HttpRequest {
    std::string url{};  // http:// or https:// only
    HttpMethod method = HttpMethod::Get;
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};            // sent with a POST
    double timeoutSeconds = 0.0;   // the whole request, connection included; 0: the client's default
    std::size_t maxBodyBytes = 0;  // a longer body fails with TooLarge; 0: the client's cap
    /// When set, the body is written to this file (its folder must exist) on the transfer thread
    /// instead of into the answer's body. The file is removed again unless the answer is ok(),
    /// so it exists afterwards only holding a whole 2xx body.
    std::filesystem::path saveTo{};
    /// Called as the body arrives, on the main thread in the frame's main-thread phase; when the
    /// body comes faster than the frames, the calls in between are merged into the newest count.
    /// Every call comes before the request's answer; none after it or after a cancel.
    HttpProgressCallback onProgress{};
};

/// Why a request produced no usable answer. An answer with any status code is None: the caller
/// decides what a 404 or a 500 means.
enum class HttpError : int32_t {
    None = 0,
    Offline = 1,           // no address could be resolved or connected to
    Timeout = 2,           // no whole answer within the request's time
    TooLarge = 3,          // the body passed the client's size cap
    TooManyRedirects = 4,  // the redirect limit was reached
    Certificate = 5,       // the server's certificate did not verify
    Failed = 6,            // any other transfer failure (bad address, broken connection, ...)
};

std::string_view HttpErrorName(HttpError error);

struct HttpResponse {
    HttpError error = HttpError::None;
    int status = 0;           // the last answer's status code; 0 when none came
    std::string body{};       // empty unless error is None (and always with saveTo)
    uint64_t bodyBytes = 0;   // bytes of body received, also with saveTo
    std::string errorText{};  // what went wrong, for the developer log; empty on success
    std::string finalUrl{};   // after redirects

    bool answered() const { return error == HttpError::None; }
    bool ok() const { return answered() && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

/// Names one request for Cancel; 0 is no request.
using HttpRequestId = uint64_t;

struct HttpClientOptions {
    double timeoutSeconds = 15.0;                   // default time of a whole request
    std::size_t maxBodyBytes = 8u * 1024u * 1024u;  // a longer body fails with TooLarge
    int maxRedirects = 5;
    /// Certificates trusted besides the system's store (PEM). Certificates are always verified.
    std::filesystem::path extraCaFile{};
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    /// Starts a request; the callback runs once on the main thread, unless the request is
    /// cancelled first. Never blocks the calling frame on the network.
    virtual HttpRequestId Send(HttpRequest request, HttpCallback callback) = 0;
    /// From the main thread: the request's callback will not run. Unknown or finished ids are ignored.
    virtual void Cancel(HttpRequestId id) = 0;
    /// Requests sent whose callback has neither run nor been cancelled.
    virtual std::size_t inFlight() const = 0;
    /// For tests and tools, never from a frame: blocks until every request sent so far has ended
    /// and its answer has been handed to the main thread, or maxSeconds have passed (then false).
    [[nodiscard]] virtual bool WaitUntilIdle(double maxSeconds) = 0;
    /// For tools that play frames faster than the network (headless scripts), never from a
    /// frame's logic: blocks until the client has handed the main thread something it has not run
    /// yet (an answer or a progress call), or maxSeconds have passed (then false).
    [[nodiscard]] virtual bool WaitForNews(double maxSeconds) = 0;
};

}  // namespace engine
