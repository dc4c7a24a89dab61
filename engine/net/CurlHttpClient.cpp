/*
 * Runs web requests on one background thread with libcurl's multi interface and brings the answers
 * back to the main thread. Send keeps the callbacks in a main-thread table and hands the request
 * to Worker, whose Run loop takes new and cancelled requests under a mutex, drives the transfers
 * and posts each result to the main-thread queue. The posted call looks its id up in the table, so
 * erasing the entry is enough to silence a request. Posted calls hold the table weakly and do
 * nothing once the client is gone.
 */
#include "engine/net/CurlHttpClient.h"
#include "engine/net/PlatformHttpClient.h"

#include "engine/core/Log.h"
#include "engine/loop/MainThread.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>

namespace engine {

constexpr std::string_view ExtraCaUnreadableLine =
    "HTTP: cannot read the CA file '{0}'; only the system's store is trusted";
constexpr std::string_view CurlSetupFailedLine = "HTTP: cannot start the web client ({0}); every request fails";

std::string_view HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "none";
        case HttpError::Offline:
            return "offline";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::TooLarge:
            return "too large";
        case HttpError::TooManyRedirects:
            return "too many redirects";
        case HttpError::Certificate:
            return "certificate";
        case HttpError::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators above.
    return "failed";
}

namespace {

// libcurl's global setup belongs to the process, while several clients may exist, for instance one
// per engine.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds to the nearest millisecond: 0.0016 s gives 2.
long Milliseconds(double seconds) { return static_cast<long>(seconds * 1000.0 + 0.5); }

// An unreadable file and an empty one both give an empty string, and the callers treat them alike.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The system's CA bundle followed by the extra file, so the extra CA adds to the store and
/// replaces nothing. Empty when there is no extra file to add.
std::string TrustedCertificates(const std::filesystem::path& extraCaFile) {
    if (extraCaFile.empty()) return {};
    std::string extra = ReadFile(extraCaFile);
    // The empty result makes Configure leave libcurl's own certificate store in place.
    if (extra.empty()) {
        Log::Warning(fmt::format(ExtraCaUnreadableLine, extraCaFile.string()));
        return {};
    }
    std::string bundle;
    // This handle sends nothing; it only serves to ask libcurl where its default CA file is.
    if (CURL* probe = curl_easy_init()) {
        char* systemBundle = nullptr;
        if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle != nullptr)
            bundle = ReadFile(systemBundle);
        curl_easy_cleanup(probe);
    }
    // Without the line break the last line of the bundle and the first line of the extra file
    // would run together and spoil both certificates.
    if (!bundle.empty() && bundle.back() != '\n') bundle += '\n';
    return bundle + extra;
}

HttpError ErrorOf(CURLcode code, bool tooLarge) {
    // Checked first, because a body refused by Collect ends with libcurl's write error, which
    // would otherwise come out as Failed.
    if (tooLarge) return HttpError::TooLarge;
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpError::Offline;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        // libcurl reports this itself when the declared size is over the limit, before Collect has
        // seen a byte.
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::TooManyRedirects;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return HttpError::Certificate;
        default:
            return HttpError::Failed;
    }
}

/// The newest byte count of one transfer, shared with the main thread. At most one progress call
/// waits in the main-thread queue at a time; it reads the count when it runs.
struct ProgressSlot {
    // Written by the transfer thread and read by the main thread without a lock, hence the
    // atomics.
    std::atomic<uint64_t> received{0};
    std::atomic<int64_t> declared{-1};  // -1: the server declared no size
    std::atomic<bool> waiting{false};
};

/// One request on the transfer thread.
struct Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Stays empty when the request saves to a file.
    std::string body;
    std::FILE* file = nullptr;  // the body's file when the request saves to one
    uint64_t received = 0;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    std::shared_ptr<ProgressSlot> progress;  // empty when nobody listens
    std::function<void()> reportProgress;    // posts a progress call unless one is waiting
    // libcurl keeps the address of this buffer, of the request's body and of the Transfer itself,
    // so a Transfer must not move while its handle lives; the running table therefore holds it by
    // unique_ptr.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    /// Closes the body's file; false when its last bytes could not be written.
    bool CloseFile() {
        if (file == nullptr) return true;
        const bool closed = std::fclose(file) == 0;
        // A null file also tells the destructor that the transfer reached its end and the saved
        // file may stay.
        file = nullptr;
        return closed;
    }

    ~Transfer() {
        // A transfer dropped before its end (cancelled, or the client stopping) leaves no file.
        if (file != nullptr) {
            CloseFile();
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove(request.saveTo, ignored);
        }
        // The handle refers to the header list, so it is cleaned up before the list is freed.
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headers != nullptr) curl_slist_free_all(headers);
    }
};

// libcurl calls this on the transfer thread for each piece of the body; returning fewer bytes than
// it was given aborts the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Tested before anything is stored. With a limit of 100 and 90 received, a piece of 10 still
    // fits and a piece of 20 is refused whole. This also stops a body whose size the server did
    // not declare.
    if (transfer.received + bytes > transfer.maxBody) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    if (transfer.file != nullptr) {
        if (std::fwrite(data, 1, bytes, transfer.file) != bytes) {
            transfer.writeFailed = true;
            return 0;
        }
    } else {
        transfer.body.append(data, bytes);
    }
    transfer.received += bytes;
    if (transfer.progress) {
        curl_off_t declared = -1;
        // libcurl gives -1 for an unknown size, the same mark ProgressSlot uses.
        curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        transfer.progress->declared = static_cast<int64_t>(declared);
        // Both numbers are stored before the report, so the posted call finds them at least this
        // new.
        transfer.progress->received = transfer.received;
        transfer.reportProgress();
    }
    return bytes;
}

}  // namespace

/// Main-thread side: the callbacks of requests that have not answered yet.
struct CurlHttpClient::Callbacks {
    struct Entry {
        HttpCallback answer;
        HttpProgressCallback progress;
    };
    std::unordered_map<HttpRequestId, Entry> byId;
};

/// What the transfer thread has posted to the main thread and the main thread has not run yet.
struct CurlHttpClient::News {
    std::mutex mutex;
    std::condition_variable posted;
    // Counted after the post and before the run, so it can dip below 0 for a moment, and it is
    // above 0 only while the main thread's queue really holds something of ours.
    int64_t undelivered = 0;

    bool WaitForAny(double maxSeconds) {
        std::unique_lock lock(mutex);
        // The predicate catches a post made before the wait began and ignores spurious wake-ups;
        // false means the time ran out with nothing to run.
        return posted.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return undelivered > 0; });
    }
};

struct CurlHttpClient::Worker {
    struct Incoming {
        HttpRequestId id = 0;
        HttpRequest request;
        bool wantsProgress = false;
    };

    Worker(MainThreadQueue& queue, HttpClientOptions settings, std::weak_ptr<Callbacks> answers,
           std::shared_ptr<News> posted)
        : mainThread(queue), options(std::move(settings)), callbacks(std::move(answers)), news(std::move(posted)) {}

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Ends the poll at once; otherwise the join could wait for the rest of the poll interval.
        if (multi != nullptr) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        // Only after the join, because Run uses the multi handle up to its last line.
        if (multi != nullptr) curl_multi_cleanup(multi);
    }

    /// Main thread; starts the transfer thread on first use.
    void Add(HttpRequestId id, HttpRequest request, bool wantsProgress) {
        if (!started) Start();
        {
            std::lock_guard lock(mutex);
            // Raised before the request is visible to the transfer thread, so WaitUntilIdle cannot
            // miss it. Each request must be matched by one MarkFinished, through Post or Abandon.
            ++unfinished;
            if (multi != nullptr) incoming.push_back({id, std::move(request), wantsProgress});
        }
        // No transfer thread exists in this case, so the failure is posted from here; it still
        // goes through the queue, and the callback does not run inside Send.
        if (multi == nullptr) return Post(id, HttpResponse{.error = HttpError::Failed, .errorText = "no web client"});
        curl_multi_wakeup(multi);
    }

    void Drop(HttpRequestId id) {
        {
            std::lock_guard lock(mutex);
            // The transfer may have finished meanwhile; Abandon then finds no match and does
            // nothing.
            cancelled.push_back(id);
        }
        if (multi != nullptr) curl_multi_wakeup(multi);
    }

    // True means each request has had its answer posted or was dropped; the callbacks themselves
    // still wait for the main thread to drain its queue.
    bool WaitUntilIdle(double maxSeconds) {
        std::unique_lock lock(mutex);
        return idle.wait_for(lock, std::chrono::duration<double>(maxSeconds), [this] { return unfinished == 0; });
    }

private:
    void Start() {
        // Set before anything can fail, so a failed setup is not tried again and later requests
        // fail straight away.
        started = true;
        InitCurlOnce();
        trusted = TrustedCertificates(options.extraCaFile);
        multi = curl_multi_init();
        if (multi == nullptr) {
            Log::Error(fmt::format(CurlSetupFailedLine, "curl_multi_init"));
            return;
        }
        // Comes last, because Run reads the multi handle and the certificates without a lock.
        thread = std::thread([this] { Run(); });
    }

    void Run() {
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
        while (true) {
            std::vector<Incoming> added;
            std::vector<HttpRequestId> dropped;
            {
                std::lock_guard lock(mutex);
                // Requests not yet begun are dropped here without an answer.
                if (stopping) break;
                // The lists are swapped out so the lock is not held during network work, and Send
                // does not wait for it.
                added.swap(incoming);
                dropped.swap(cancelled);
            }
            // Additions go before cancellations: a request sent and cancelled between two rounds
            // is in both lists, and in the other order Abandon would miss it and the transfer
            // would run to its end.
            for (Incoming& next : added) Begin(running, std::move(next));
            for (const HttpRequestId id : dropped) Abandon(running, id);

            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                const auto found = running.find(message->easy_handle);
                if (found == running.end()) continue;
                std::unique_ptr<Transfer> transfer = std::move(found->second);
                running.erase(found);
                curl_multi_remove_handle(multi, transfer->easy);
                Finish(*transfer, message->data.result);
            }
            // Sleeps until a socket is ready, the time is up or a wake-up comes. libcurl remembers
            // a wake-up sent before this call, so work added since the swap is not left waiting.
            curl_multi_poll(multi, nullptr, 0, PollMilliseconds, nullptr);
        }
        // Detaches what is still open; the table's destruction then frees the handles and deletes
        // partly written files, and no answers are posted.
        for (auto& [easy, transfer] : running) curl_multi_remove_handle(multi, easy);
    }

    void Begin(std::unordered_map<CURL*, std::unique_ptr<Transfer>>& running, Incoming next) {
        auto transfer = std::make_unique<Transfer>();
        const HttpRequestId id = next.id;
        transfer->id = id;
        transfer->request = std::move(next.request);
        // A request limit of 0 means the client's own limit.
        transfer->maxBody = transfer->request.maxBodyBytes > 0 ? transfer->request.maxBodyBytes : options.maxBodyBytes;
        if (next.wantsProgress) {
            // Shared with the posted calls, which may run after the transfer is gone.
            transfer->progress = std::make_shared<ProgressSlot>();
            transfer->reportProgress = [this, id, slot = transfer->progress] { PostProgress(id, slot); };
        }
        transfer->easy = curl_easy_init();
        if (transfer->easy == nullptr) {
            HttpResponse failed{.error = HttpError::Failed, .errorText = "curl_easy_init failed"};
            Post(id, std::move(failed));
            return;
        }
        if (!transfer->request.saveTo.empty()) {
            // Opened before any network work, so a path that cannot be written fails early; an
            // existing file is emptied.
            transfer->file = std::fopen(transfer->request.saveTo.c_str(), "wb");
            if (transfer->file == nullptr) {
                Post(id, HttpResponse{.error = HttpError::Failed,
                                      .errorText = fmt::format("cannot write {}", transfer->request.saveTo.string())});
                return;
            }
        }
        Configure(*transfer);
        if (curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
            Post(id, HttpResponse{.error = HttpError::Failed, .errorText = "curl_multi_add_handle failed"});
            // Returning destroys the transfer, which also deletes the file opened above.
            return;
        }
        CURL* easy = transfer->easy;
        running.emplace(easy, std::move(transfer));
    }

    void Configure(Transfer& transfer) {
        CURL* easy = transfer.easy;
        const HttpRequest& request = transfer.request;
        // Zero or a negative value selects the client's default.
        const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : options.timeoutSeconds;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are limited as well, so a server cannot send the client on to another scheme.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
        // Covers the whole transfer with its body, not just the connection.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(timeout));
        // Keeps libcurl from using signals for timeouts, which do not mix with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 asks for the certificate's name to match the host.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!trusted.empty()) {
            // NOCOPY makes libcurl read the string in place, so it must stay unchanged while
            // handles exist; the destructor joins the thread before the members go.
            curl_blob blob{.data = trusted.data(), .len = trusted.size(), .flags = CURL_BLOB_NOCOPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
        // Refuses a declared size over the limit up front; Collect counts the bytes that do
        // arrive.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBody));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        // curl_slist_append copies the text, so the temporary string may go at once.
        for (const auto& [name, value] : request.headers)
            transfer.headers = curl_slist_append(transfer.headers, fmt::format("{}: {}", name, value).c_str());
        if (transfer.headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        if (request.method == HttpMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // An explicit size lets the body contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            // libcurl does not copy this data; it stays valid because the Transfer owns the
            // request.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        }
    }

    void Abandon(std::unordered_map<CURL*, std::unique_ptr<Transfer>>& running, HttpRequestId id) {
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->second->id != id) continue;
            // The handle must leave the multi handle before the erase cleans it up.
            curl_multi_remove_handle(multi, it->first);
            running.erase(it);
            // A dropped transfer posts no answer, so it is counted off here instead of in Post.
            MarkFinished();
            return;
        }
    }

    void Finish(Transfer& transfer, CURLcode code) {
        HttpResponse response;
        response.error = ErrorOf(code, transfer.tooLarge);
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        char* finalUrl = nullptr;
        if (curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl != nullptr)
            response.finalUrl = finalUrl;
        // Closing writes out buffered bytes, so a full disk may show only now; it has to come
        // before the error is chosen.
        if (!transfer.CloseFile()) transfer.writeFailed = true;
        response.bodyBytes = transfer.received;
        // Running over the limit keeps its own error even if the file failed too.
        if (transfer.writeFailed && response.error != HttpError::TooLarge) {
            response.error = HttpError::Failed;
            response.errorText = fmt::format("cannot write {}", transfer.request.saveTo.string());
        } else if (response.error == HttpError::None) {
            // An HTTP error status is still a completed transfer for libcurl: a 404 arrives here
            // with its status and its body.
            response.body = std::move(transfer.body);
        } else if (response.error == HttpError::TooLarge) {
            response.errorText = fmt::format("the body is larger than {} bytes", transfer.maxBody);
        } else {
            // The buffer stays empty when libcurl has no detail to give; the general text for the
            // code then stands in.
            response.errorText = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
        }
        // The file is closed by now, so the destructor would leave it; a failed answer must remove
        // it here.
        if (!transfer.request.saveTo.empty() && !response.ok()) {
            std::error_code ignored;
            std::filesystem::remove(transfer.request.saveTo, ignored);
        }
        Post(transfer.id, std::move(response));
    }

    /// Hands the answer to the main thread; it runs there unless cancelled meanwhile.
    void Post(HttpRequestId id, HttpResponse response) {
        PostToMain([answers = callbacks, id, answer = std::move(response)] {
            const std::shared_ptr<Callbacks> owner = answers.lock();
            if (!owner) return;
            const auto found = owner->byId.find(id);
            if (found == owner->byId.end()) return;
            HttpCallback callback = std::move(found->second.answer);
            // Erased before the call, so the callback may send or cancel requests, and this one no
            // longer counts as in flight.
            owner->byId.erase(found);
            if (callback) callback(answer);
        });
        // Comes after the post, so an idle worker has all its answers in the queue.
        MarkFinished();
    }

    /// Posts one progress call unless one is already waiting; it reports the count as it is then.
    void PostProgress(HttpRequestId id, const std::shared_ptr<ProgressSlot>& slot) {
        // The exchange lets one caller through: three pieces arriving before the next drain give
        // one call, with the count after the third.
        if (slot->waiting.exchange(true)) return;
        PostToMain([answers = callbacks, id, slot] {
            // Cleared before the count is read; a piece that arrives after the read then posts a
            // new call and its update is not lost.
            slot->waiting = false;
            const std::shared_ptr<Callbacks> owner = answers.lock();
            if (!owner) return;
            const auto found = owner->byId.find(id);
            if (found == owner->byId.end() || !found->second.progress) return;
            const int64_t declared = slot->declared;
            // A copy: the callback may send or cancel requests, which changes the table.
            const HttpProgressCallback progress = found->second.progress;
            progress(slot->received,
                     declared >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(declared)) : std::nullopt);
        });
    }

    void PostToMain(std::function<void()> callback) {
        // The call shares ownership of the news, so it can still count itself off after the client
        // is destroyed.
        mainThread.Post([pending = news, run = std::move(callback)] {
            {
                std::lock_guard lock(pending->mutex);
                --pending->undelivered;
            }
            // Runs with the lock released, because a callback may send a request, and a failing
            // Send posts through this same mutex.
            run();
        });
        {
            std::lock_guard lock(news->mutex);
            ++news->undelivered;
        }
        news->posted.notify_all();
    }

    void MarkFinished() {
        std::lock_guard lock(mutex);
        if (unfinished > 0) --unfinished;
        if (unfinished == 0) idle.notify_all();
    }

    static constexpr int PollMilliseconds = 1000;  // an idle wait; new work wakes the thread at once

    // Held by reference, so the queue must outlive the worker; Engine declares its queue before
    // the web client, which is therefore destroyed first.
    MainThreadQueue& mainThread;
    const HttpClientOptions options;
    const std::weak_ptr<Callbacks> callbacks;
    const std::shared_ptr<News> news;
    std::string trusted;  // set before the thread starts, read-only afterwards
    CURLM* multi = nullptr;
    std::thread thread;
    bool started = false;

    // Guards the two lists, the count and the stop flag below.
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<Incoming> incoming;
    std::vector<HttpRequestId> cancelled;
    std::size_t unfinished = 0;
    bool stopping = false;
};

CurlHttpClient::CurlHttpClient(MainThreadQueue& mainThread, HttpClientOptions options)
    : callbacks(std::make_shared<Callbacks>()), news(std::make_shared<News>()) {
    // No thread starts here; the first Send does that.
    worker = std::make_unique<Worker>(mainThread, std::move(options), callbacks, news);
}

// Defined here, where the nested types are complete, as deleting them requires.
CurlHttpClient::~CurlHttpClient() = default;

HttpRequestId CurlHttpClient::Send(HttpRequest request, HttpCallback callback) {
    const HttpRequestId id = ++lastId;
    // Read before the next line moves the function out of the request.
    const bool wantsProgress = static_cast<bool>(request.onProgress);
    callbacks->byId.emplace(id, Callbacks::Entry{std::move(callback), std::move(request.onProgress)});
    request.onProgress = nullptr;  // it runs on the main thread only
    worker->Add(id, std::move(request), wantsProgress);
    return id;
}

void CurlHttpClient::Cancel(HttpRequestId id) {
    // Unknown, answered and already cancelled ids end here. Once the entry is gone, an answer
    // already in the queue finds nothing to call.
    if (callbacks->byId.erase(id) == 0) return;
    worker->Drop(id);
}

// Counts requests until their answer runs on the main thread, so it can be above 0 while the
// worker is idle.
std::size_t CurlHttpClient::inFlight() const { return callbacks->byId.size(); }

bool CurlHttpClient::WaitUntilIdle(double maxSeconds) { return worker->WaitUntilIdle(maxSeconds); }

std::unique_ptr<IHttpClient> MakePlatformHttpClient(MainThreadQueue& mainThread, HttpClientOptions options) {
    return std::make_unique<CurlHttpClient>(mainThread, std::move(options));
}
bool CurlHttpClient::WaitForNews(double maxSeconds) { return news->WaitForAny(maxSeconds); }

}  // namespace engine
