#pragma once
// The engine's web client: requests go out on a thread of the client's own and every answer comes
// back as a callback on the main thread, in the frame's main-thread phase. The desktop client sits
// on libcurl (CurlHttpClient.h); another platform can put its own fetch behind the same interface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod : int32_t { Get = 0, Post = 1 };

struct HttpRequest {
    std::string url{};  // http:// or https:// only
    HttpMethod method = HttpMethod::Get;
    std::vector<std::pair<std::string, std::string>> headers{};
    std::string body{};           // sent with a POST
    double timeoutSeconds = 0.0;  // the whole request, connection included; 0: the client's default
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
    std::string body{};       // empty unless error is None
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
};

}  // namespace engine
