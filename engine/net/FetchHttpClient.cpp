// The web client in the page, on the browser's fetch (emscripten_fetch). The browser runs the
// transfer; its answer arrives between frames and is handed to the main-thread queue, so callers
// see it in the frame's main-thread phase exactly as with the desktop client. The browser verifies
// certificates and follows redirects itself; the size cap and the timeout are ours. A body asked
// for as a file is written once it has come whole (the page's files live in memory until synced).

#include "engine/net/PlatformHttpClient.h"

#include "engine/core/Log.h"
#include "engine/loop/MainThread.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <unordered_map>

namespace engine {
namespace {

class FetchHttpClient final : public IHttpClient {
public:
    FetchHttpClient(MainThreadQueue& mainThread, HttpClientOptions options)
        : mainThread(mainThread), options(std::move(options)) {}
    ~FetchHttpClient() override {
        for (auto& [id, transfer] : *transfers)
            if (transfer.fetch != nullptr) {
                delete static_cast<Token*>(transfer.fetch->userData);
                emscripten_fetch_close(transfer.fetch);
            }
    }
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, HttpCallback callback) override;
    void Cancel(HttpRequestId id) override;
    std::size_t inFlight() const override { return transfers->size(); }
    /// The page cannot block: true only when nothing is under way.
    bool WaitUntilIdle(double) override { return transfers->empty(); }
    /// Nothing arrives while the page's only thread waits, so there is never news to wait for.
    bool WaitForNews(double) override { return false; }

private:
    struct Transfer {
        HttpRequest request;
        HttpCallback callback;
        std::vector<std::string> headerText;  // kept alive for the fetch's header list
        std::vector<const char*> headerList;
        emscripten_fetch_t* fetch = nullptr;
        std::size_t cap = 0;  // the longest body taken
        uint64_t received = 0;
        std::optional<uint64_t> declared;
        bool progressWaiting = false;  // a progress call is in the main-thread queue
    };
    struct Token {
        FetchHttpClient* client;
        HttpRequestId id;
    };

    static void Succeeded(emscripten_fetch_t* fetch);
    static void Failed(emscripten_fetch_t* fetch);
    static void Progressed(emscripten_fetch_t* fetch);
    void Finish(HttpRequestId id, HttpResponse response);
    void Progress(HttpRequestId id, uint64_t received, uint64_t total);
    /// The answer of a request whose body goes to a file: the file holds a whole 2xx body or is gone.
    static HttpResponse SaveBody(const Transfer& transfer, HttpResponse response, const char* data);

    MainThreadQueue& mainThread;
    HttpClientOptions options;
    using Transfers = std::unordered_map<HttpRequestId, Transfer>;
    // Shared with the answers waiting in the main-thread queue, which may outlive the client.
    std::shared_ptr<Transfers> transfers = std::make_shared<Transfers>();
    HttpRequestId lastId = 0;
};

bool IsWebAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

HttpRequestId FetchHttpClient::Send(HttpRequest request, HttpCallback callback) {
    const HttpRequestId id = ++lastId;
    if (!IsWebAddress(request.url)) {
        HttpResponse refused{.error = HttpError::Failed,
                             .errorText = "only http:// and https:// addresses are fetched"};
        mainThread.Post([callback = std::move(callback), refused] { callback(refused); });
        return id;
    }
    Transfer& transfer = (*transfers)[id];
    transfer.request = std::move(request);
    transfer.callback = std::move(callback);
    transfer.cap = transfer.request.maxBodyBytes > 0 ? transfer.request.maxBodyBytes : options.maxBodyBytes;
    for (const auto& [name, value] : transfer.request.headers) {
        transfer.headerText.push_back(name);
        transfer.headerText.push_back(value);
    }
    for (const std::string& text : transfer.headerText) transfer.headerList.push_back(text.c_str());
    transfer.headerList.push_back(nullptr);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, transfer.request.method == HttpMethod::Post ? "POST" : "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.requestHeaders = transfer.headerList.data();
    if (transfer.request.method == HttpMethod::Post) {
        attributes.requestData = transfer.request.body.data();
        attributes.requestDataSize = transfer.request.body.size();
    }
    const double seconds =
        transfer.request.timeoutSeconds > 0 ? transfer.request.timeoutSeconds : options.timeoutSeconds;
    attributes.timeoutMSecs = static_cast<unsigned long>(seconds * 1000.0);
    attributes.userData = new Token{this, id};
    attributes.onsuccess = &FetchHttpClient::Succeeded;
    attributes.onerror = &FetchHttpClient::Failed;
    attributes.onprogress = &FetchHttpClient::Progressed;
    transfer.fetch = emscripten_fetch(&attributes, transfer.request.url.c_str());
    return id;
}

void FetchHttpClient::Cancel(HttpRequestId id) {
    const auto found = transfers->find(id);
    if (found == transfers->end()) return;
    emscripten_fetch_t* fetch = found->second.fetch;
    transfers->erase(found);
    if (fetch == nullptr) return;
    delete static_cast<Token*>(fetch->userData);
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
}

void FetchHttpClient::Succeeded(emscripten_fetch_t* fetch) {
    auto* token = static_cast<Token*>(fetch->userData);
    if (token == nullptr) {
        emscripten_fetch_close(fetch);
        return;
    }
    HttpResponse response{.status = fetch->status,
                          .bodyBytes = static_cast<uint64_t>(fetch->numBytes),
                          .finalUrl = fetch->url != nullptr ? fetch->url : ""};
    const auto found = token->client->transfers->find(token->id);
    if (found != token->client->transfers->end()) {
        const Transfer& transfer = found->second;
        if (static_cast<std::size_t>(fetch->numBytes) > transfer.cap)
            response = HttpResponse{
                .error = HttpError::TooLarge, .status = fetch->status, .errorText = "the body passed the size cap"};
        else if (!transfer.request.saveTo.empty())
            response = SaveBody(transfer, std::move(response), fetch->data);
        else
            response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    const auto [client, id] = *token;
    delete token;
    emscripten_fetch_close(fetch);
    client->Finish(id, std::move(response));
}

void FetchHttpClient::Failed(emscripten_fetch_t* fetch) {
    auto* token = static_cast<Token*>(fetch->userData);
    if (token == nullptr) {
        emscripten_fetch_close(fetch);
        return;
    }
    HttpResponse response;
    if (fetch->status != 0) {
        // An answer with an error status is still an answer: the caller decides what a 404 means.
        response.status = fetch->status;
        response.bodyBytes = static_cast<uint64_t>(fetch->numBytes);
        const auto found = token->client->transfers->find(token->id);
        if (found == token->client->transfers->end() || found->second.request.saveTo.empty())
            response.body.assign(fetch->data != nullptr ? fetch->data : "", static_cast<std::size_t>(fetch->numBytes));
        else
            response = SaveBody(found->second, std::move(response), nullptr);
    } else {
        // The browser does not tell a refused connection from a time-out; a readyState short of
        // "headers received" with the time used up is taken as the time-out.
        response.error = fetch->readyState < 2 ? HttpError::Offline : HttpError::Timeout;
        response.errorText = fetch->statusText[0] != '\0' ? fetch->statusText : "the page's fetch failed";
    }
    const auto [client, id] = *token;
    delete token;
    emscripten_fetch_close(fetch);
    client->Finish(id, std::move(response));
}

void FetchHttpClient::Progressed(emscripten_fetch_t* fetch) {
    auto* token = static_cast<Token*>(fetch->userData);
    if (token == nullptr) return;
    const auto found = token->client->transfers->find(token->id);
    if (found == token->client->transfers->end()) return;
    const uint64_t received = fetch->dataOffset + fetch->numBytes;
    if (received <= found->second.cap) {
        token->client->Progress(token->id, received, fetch->totalBytes);
        return;
    }
    const auto [client, id] = *token;
    delete token;
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
    client->Finish(id, HttpResponse{.error = HttpError::TooLarge, .errorText = "the body passed the size cap"});
}

HttpResponse FetchHttpClient::SaveBody(const Transfer& transfer, HttpResponse response, const char* data) {
    const std::filesystem::path& file = transfer.request.saveTo;
    std::error_code ignored;
    if (!response.ok()) {
        std::filesystem::remove(file, ignored);
        return response;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data != nullptr ? data : "", static_cast<std::streamsize>(response.bodyBytes));
    out.close();
    if (!out) {
        std::filesystem::remove(file, ignored);
        return HttpResponse{.error = HttpError::Failed,
                            .status = response.status,
                            .errorText = "cannot write the body to " + file.string()};
    }
    return response;
}

// Counts merge while a progress call waits for the frame, so the caller hears the newest one.
void FetchHttpClient::Progress(HttpRequestId id, uint64_t received, uint64_t total) {
    const auto found = transfers->find(id);
    if (found == transfers->end() || !found->second.request.onProgress) return;
    Transfer& transfer = found->second;
    transfer.received = received;
    transfer.declared = total > 0 ? std::optional<uint64_t>(total) : std::nullopt;
    if (transfer.progressWaiting) return;
    transfer.progressWaiting = true;
    mainThread.Post([weak = std::weak_ptr<Transfers>(transfers), id] {
        const auto waiting = weak.lock();
        if (!waiting) return;
        const auto entry = waiting->find(id);
        if (entry == waiting->end()) return;
        entry->second.progressWaiting = false;
        entry->second.request.onProgress(entry->second.received, entry->second.declared);
    });
}

// The answer waits in the queue for the frame; a Cancel before then still keeps its callback from running.
void FetchHttpClient::Finish(HttpRequestId id, HttpResponse response) {
    const auto found = transfers->find(id);
    if (found == transfers->end()) return;
    found->second.fetch = nullptr;
    mainThread.Post([weak = std::weak_ptr<Transfers>(transfers), id, response = std::move(response)] {
        const auto waiting = weak.lock();
        if (!waiting) return;
        const auto entry = waiting->find(id);
        if (entry == waiting->end()) return;
        HttpCallback callback = std::move(entry->second.callback);
        waiting->erase(entry);
        callback(response);
    });
}

}  // namespace

std::unique_ptr<IHttpClient> MakePlatformHttpClient(MainThreadQueue& mainThread, HttpClientOptions options) {
    return std::make_unique<FetchHttpClient>(mainThread, std::move(options));
}

}  // namespace engine
