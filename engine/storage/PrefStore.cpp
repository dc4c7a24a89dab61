#include "engine/storage/PrefStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

// Layout: one table of (key, kind, value). Integers are stored as integers, floats as their 32-bit
// pattern (SQLite's REAL would turn NaN into NULL and is a double), texts as UTF-8 text.
//
// Durability without waiting on the disk: the file is in write-ahead-log mode with
// synchronous=NORMAL, so a commit is a plain write() into the log (kept by the system when the
// process dies) and never an fsync. The flushes happen when the log is copied back into the file
// (a checkpoint) and when a new log is started; a background thread does both on its own
// connection, so the frame thread flushes only at opening, at closing, and in a burst of
// thousands of writes that outruns the background thread.

namespace engine {
namespace {

constexpr int SchemaVersion = 1;  // also spelled out in CreateSchemaSql and RestartLogSql
constexpr const char* MemoryName = ":memory:";
// How long a connection waits for a lock another connection holds before giving up.
constexpr int BusyTimeoutMilliseconds = 1000;
// The frame thread waits for the checkpoint thread's lock in short steps: that lock is held for
// one page and one disk flush, far less than SQLite's own first sleep of a millisecond.
constexpr auto BusyRetryStep = std::chrono::microseconds(50);
// Log size, in pages, at which the background thread is asked to copy the log into the file.
constexpr int CheckpointPages = 64;
// Log size at which the committing thread copies it itself: only a burst of thousands of writes
// in a row outruns the background thread.
constexpr int ForcedCheckpointPages = 4096;
constexpr sqlite3_int64 JournalSizeLimitBytes = 1 << 20;

constexpr std::string_view DamagedStoreLine =
    "Preferences: '{0}' cannot be used ({1}); moved it to '{2}' and started a fresh store";
constexpr std::string_view UnmovableStoreLine =
    "Preferences: '{0}' cannot be used ({1}) and cannot be moved aside ({2}); preferences are kept in "
    "memory for this run";
constexpr std::string_view UnopenableStoreLine =
    "Preferences: cannot open '{0}' ({1}); preferences are kept in memory for this run";
constexpr std::string_view AccessFailedLine = "Preferences: cannot {0} key '{1}' in '{2}': {3}";
constexpr std::string_view NoWalLine = "Preferences: '{0}' stays in journal mode '{1}'; each change waits for the disk";
constexpr std::string_view CheckpointFailedLine = "Preferences: copying the log into '{0}' failed: {1}";

// `kind` holds a ValueKind. It has no CHECK constraint on purpose: with one, every upsert costs
// SQLite a fresh statement journal and page cache (about three times slower); reads ignore a kind
// they do not know instead.
constexpr std::string_view CreateSchemaSql = R"(
CREATE TABLE prefs (
    key TEXT PRIMARY KEY NOT NULL,
    kind INTEGER NOT NULL,
    value NOT NULL
) WITHOUT ROWID;
PRAGMA user_version = 1;
)";
constexpr std::string_view RestartLogSql = "PRAGMA user_version = 1";  // rewrites page 1 as it is
constexpr std::string_view GetSql = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr std::string_view HasSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr std::string_view SetSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr std::string_view DeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view DeleteAllSql = "DELETE FROM prefs";

enum class ValueKind : int { Int = 0, Float = 1, Text = 2 };

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// Resets a statement when the call is done with it, so no read stays open and holds the log.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* target) : statement(target) {}
    ~ResetOnExit() { sqlite3_reset(statement); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, not the empty text.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

/// Busy handler of the frame thread's connection; context is the moment the current wait began.
int RetryBriefly(void* context, int attempt) {
    auto& since = *static_cast<std::chrono::steady_clock::time_point*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) since = now;
    if (now - since >= std::chrono::milliseconds(BusyTimeoutMilliseconds)) return 0;
    std::this_thread::sleep_for(BusyRetryStep);
    return 1;
}

std::string ErrorText(sqlite3* db, int code) {
    if (db != nullptr && (sqlite3_extended_errcode(db) == code || sqlite3_errcode(db) == code))
        return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

/// Why a step failed: SQLite's result code and a text for the log.
struct Failure {
    int code = SQLITE_ERROR;
    std::string text;
};

Failure FailureOf(sqlite3* db, int code) { return {code, ErrorText(db, code)}; }

std::optional<Failure> Execute(sqlite3* db, std::string_view sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (code == SQLITE_OK) return std::nullopt;
    Failure failure{code, message != nullptr ? message : sqlite3_errstr(code)};
    sqlite3_free(message);
    return failure;
}

/// Runs a statement that answers one row of one column; the text of that column, or the failure.
std::optional<Failure> QueryText(sqlite3* db, std::string_view sql, std::string& answer) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    const Statement statement(raw);
    if (code != SQLITE_OK) return FailureOf(db, code);
    code = sqlite3_step(raw);
    if (code == SQLITE_DONE) return Failure{SQLITE_ERROR, "no answer"};
    if (code != SQLITE_ROW) return FailureOf(db, code);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    answer = text != nullptr ? text : "";
    return std::nullopt;
}

std::optional<Failure> Prepare(sqlite3* db, std::string_view sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int code =
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (code != SQLITE_OK) return FailureOf(db, code);
    return std::nullopt;
}

/// Failures that say nothing about the file itself: another program holds it, or memory ran out.
bool IsPassing(const Failure& failure) {
    const int primary = failure.code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM || primary == SQLITE_INTERRUPT;
}

/// Creates the table in an empty file, or checks that the file holds this store's table.
std::optional<Failure> EnsureSchema(sqlite3* db) {
    // The write lock makes the look and the creation one step against another process opening it.
    if (auto error = Execute(db, "BEGIN IMMEDIATE")) return error;
    std::string version;
    std::string tables;
    std::optional<Failure> error = QueryText(db, "PRAGMA user_version", version);
    if (!error) error = QueryText(db, "SELECT count(*) FROM sqlite_schema", tables);
    if (!error && version == "0" && tables == "0") error = Execute(db, CreateSchemaSql);
    if (!error && version == "0" && tables != "0") error = Failure{SQLITE_NOTADB, "it holds tables of something else"};
    if (!error && version != "0" && version != std::to_string(SchemaVersion))
        error = Failure{SQLITE_NOTADB, fmt::format("layout version {0}, expected {1}", version, SchemaVersion)};
    if (error) {
        (void)Execute(db, "ROLLBACK");
        return error;
    }
    return Execute(db, "COMMIT");
}

std::optional<Failure> CheckIntegrity(sqlite3* db) {
    std::string answer;
    if (auto error = QueryText(db, "PRAGMA quick_check", answer)) return error;
    if (answer == "ok") return std::nullopt;
    std::replace(answer.begin(), answer.end(), '\n', ' ');  // one log line
    return Failure{SQLITE_CORRUPT, "integrity check: " + answer};
}

std::string WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return file.string() + std::string(suffix);
}

bool AnyExists(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored) || std::filesystem::exists(WithSuffix(file, "-wal"), ignored) ||
           std::filesystem::exists(WithSuffix(file, "-shm"), ignored);
}

/// Moves the file and its -wal/-shm companions to the first free "<file>.damaged-<n>". Returns an
/// error text when the place cannot be cleared for a fresh store.
std::optional<std::string> MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
    int number = 1;
    while (AnyExists(WithSuffix(file, fmt::format(".damaged-{}", number)))) ++number;
    movedTo = WithSuffix(file, fmt::format(".damaged-{}", number));
    std::error_code error;
    std::filesystem::rename(file, movedTo, error);
    if (error) return error.message();
    for (const std::string_view suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = WithSuffix(file, suffix);
        if (!std::filesystem::exists(companion, error)) continue;
        std::filesystem::rename(companion, WithSuffix(movedTo, suffix), error);
        // A stale log left beside a fresh file would be replayed into it.
        if (error) std::filesystem::remove(companion, error);
        if (error) return fmt::format("{0}: {1}", companion.string(), error.message());
    }
    return std::nullopt;
}

/// Copies the log into the file and, when all of it is there, commits one unchanged page so that
/// the log starts over here and now: the first commit of a log waits for the log's header to
/// reach the disk, and that wait belongs on this thread, not on the next caller's.
int CopyLogAndStartOver(sqlite3* db) {
    int logFrames = 0;
    int copiedFrames = 0;
    const int code = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (code != SQLITE_OK || copiedFrames != logFrames) return code;
    if (const std::optional<Failure> failure = Execute(db, RestartLogSql)) return failure->code;
    return SQLITE_OK;
}

/// Does CopyLogAndStartOver on its own thread and connection, whenever asked.
class Checkpointer {
public:
    Checkpointer(Connection connection, std::string fileName)
        : db(std::move(connection)), name(std::move(fileName)), worker([this] { Run(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        worker.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() {
        {
            std::lock_guard lock(mutex);
            requested = true;
        }
        wake.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return requested || stopping; });
            if (stopping) return;
            requested = false;
            lock.unlock();
            const int code = CopyLogAndStartOver(db.get());
            // Busy only means the frame thread holds the log; the next request catches up.
            if (code != SQLITE_OK && (code & 0xFF) != SQLITE_BUSY)
                Log::Warning(fmt::format(CheckpointFailedLine, name, ErrorText(db.get(), code)));
            lock.lock();
        }
    }

    Connection db;
    std::string name;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stopping = false;
    std::thread worker;  // last: starts once everything above exists
};

}  // namespace

struct PrefStore::Impl {
    explicit Impl(const std::filesystem::path& file);
    ~Impl();

    void Open(const std::filesystem::path& file);
    std::optional<Failure> TryOpen(const std::filesystem::path& file, bool inMemory = false);
    void OpenInMemory();
    void StartCheckpointer(const std::filesystem::path& file);
    static int OnCommit(void* context, sqlite3* db, const char* schema, int logPages);

    template <typename Bind>
    void Write(std::string_view verb, sqlite3_stmt* statement, std::string_view key, Bind&& bind);
    template <typename Read>
    void Find(std::string_view key, ValueKind kind, Read&& read);
    void ReportFailure(std::string_view verb, std::string_view key, int code) const;

    std::string name = MemoryName;
    Connection db;
    Statement get;
    Statement has;
    Statement set;
    Statement erase;
    Statement eraseAll;
    std::unique_ptr<Checkpointer> checkpointer;
    int requestedLevel = 0;  // log size, in CheckpointPages, of the last checkpoint request
    std::chrono::steady_clock::time_point busySince;
};

PrefStore::Impl::Impl(const std::filesystem::path& file) {
    if (file.empty()) {
        OpenInMemory();
        return;
    }
    Open(file);
}

PrefStore::Impl::~Impl() {
    // The checkpointer's connection goes first, so closing the main one can fold the log into the
    // file and remove it.
    if (db) sqlite3_wal_hook(db.get(), nullptr, nullptr);
    checkpointer.reset();
    get.reset();
    has.reset();
    set.reset();
    erase.reset();
    eraseAll.reset();
    db.reset();
}

void PrefStore::Impl::Open(const std::filesystem::path& file) {
    name = file.string();
    const std::optional<Failure> problem = TryOpen(file);
    if (!problem) return;
    // A file that is only busy (another copy of the game holds it) is left alone.
    if (!AnyExists(file) || IsPassing(*problem)) {
        Log::Error(fmt::format(UnopenableStoreLine, name, problem->text));
        OpenInMemory();
        return;
    }
    std::filesystem::path movedTo;
    if (std::optional<std::string> moveError = MoveAside(file, movedTo)) {
        Log::Error(fmt::format(UnmovableStoreLine, name, problem->text, *moveError));
        OpenInMemory();
        return;
    }
    Log::Error(fmt::format(DamagedStoreLine, name, problem->text, movedTo.string()));
    if (const std::optional<Failure> freshProblem = TryOpen(file)) {
        Log::Error(fmt::format(UnopenableStoreLine, name, freshProblem->text));
        OpenInMemory();
    }
}

std::optional<Failure> PrefStore::Impl::TryOpen(const std::filesystem::path& file, bool inMemory) {
    get.reset();
    has.reset();
    set.reset();
    erase.reset();
    eraseAll.reset();
    db.reset();
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) return FailureOf(raw, code);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_handler(raw, &RetryBriefly, &busySince);

    // Until the file has passed its checks, closing must not fold a log into it: a file that is
    // moved aside keeps the bytes it was found with.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string mode;
    std::optional<Failure> error = Execute(raw, "PRAGMA synchronous = NORMAL");
    if (!error) error = CheckIntegrity(raw);
    if (!error) error = EnsureSchema(raw);
    if (!error) error = Prepare(raw, GetSql, get);
    if (!error) error = Prepare(raw, HasSql, has);
    if (!error) error = Prepare(raw, SetSql, set);
    if (!error) error = Prepare(raw, DeleteSql, erase);
    if (!error) error = Prepare(raw, DeleteAllSql, eraseAll);
    if (!error) error = QueryText(raw, "PRAGMA journal_mode = WAL", mode);
    if (!error) error = Execute(raw, fmt::format("PRAGMA journal_size_limit = {}", JournalSizeLimitBytes));
    if (error) {
        get.reset();
        has.reset();
        set.reset();
        erase.reset();
        eraseAll.reset();
        db.reset();
        return error;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (inMemory) return std::nullopt;
    if (mode != "wal") {
        Log::Warning(fmt::format(NoWalLine, name, mode));
        return std::nullopt;
    }
    // Folds in a log left by a killed run and starts a fresh one while the game is starting up.
    if (const int started = CopyLogAndStartOver(raw); started != SQLITE_OK)
        Log::Warning(fmt::format(CheckpointFailedLine, name, ErrorText(raw, started)));
    StartCheckpointer(file);
    return std::nullopt;
}

void PrefStore::Impl::StartCheckpointer(const std::filesystem::path& file) {
    if (sqlite3_threadsafe() == 0) return;  // SQLite's own checkpoints on the committing thread
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection connection(raw);
    if (code != SQLITE_OK) return;
    sqlite3_busy_timeout(raw, BusyTimeoutMilliseconds);
    if (Execute(raw, "PRAGMA synchronous = NORMAL")) return;
    checkpointer = std::make_unique<Checkpointer>(std::move(connection), name);
    sqlite3_wal_hook(db.get(), &Impl::OnCommit, this);
}

int PrefStore::Impl::OnCommit(void* context, sqlite3* connection, const char* /*schema*/, int logPages) {
    auto* self = static_cast<Impl*>(context);
    if (logPages >= ForcedCheckpointPages) {
        sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }
    // One request per CheckpointPages of growth: while commits keep coming, a copy rarely catches
    // up with the whole log, and asking on every commit would only repeat the disk flushes.
    const int level = logPages / CheckpointPages;
    if (level == 0) self->requestedLevel = 0;
    if (level <= self->requestedLevel) return SQLITE_OK;
    self->requestedLevel = level;
    self->checkpointer->Request();
    return SQLITE_OK;
}

void PrefStore::Impl::OpenInMemory() {
    name = MemoryName;
    const std::optional<Failure> error = TryOpen(MemoryName, /*inMemory*/ true);
    // Only an exhausted memory makes this fail; the store then answers defaults and stores nothing.
    if (error) Log::Error(fmt::format(UnopenableStoreLine, name, error->text));
}

template <typename Bind>
void PrefStore::Impl::Write(std::string_view verb, sqlite3_stmt* statement, std::string_view key, Bind&& bind) {
    if (statement == nullptr) return;
    const ResetOnExit reset(statement);
    BindText(statement, 1, key);
    bind(statement);
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) ReportFailure(verb, key, code);
}

template <typename Read>
void PrefStore::Impl::Find(std::string_view key, ValueKind kind, Read&& read) {
    if (!get) return;
    const ResetOnExit reset(get.get());
    BindText(get.get(), 1, key);
    const int code = sqlite3_step(get.get());
    if (code == SQLITE_DONE) return;
    if (code != SQLITE_ROW) {
        ReportFailure("read", key, code);
        return;
    }
    if (sqlite3_column_int64(get.get(), 0) != static_cast<int>(kind)) return;
    read(get.get());
}

void PrefStore::Impl::ReportFailure(std::string_view verb, std::string_view key, int code) const {
    Log::Error(fmt::format(AccessFailedLine, verb, key, name, ErrorText(db.get(), code)));
}

// --- PrefStore ---

PrefStore::PrefStore(const std::filesystem::path& file) : impl(std::make_unique<Impl>(file)) {}

PrefStore::~PrefStore() = default;

void PrefStore::SetInt(std::string_view key, int32_t value) {
    impl->Write("store", impl->set.get(), key, [value](sqlite3_stmt* statement) {
        sqlite3_bind_int(statement, 2, static_cast<int>(ValueKind::Int));
        sqlite3_bind_int64(statement, 3, value);
    });
}

void PrefStore::SetFloat(std::string_view key, float value) {
    impl->Write("store", impl->set.get(), key, [value](sqlite3_stmt* statement) {
        sqlite3_bind_int(statement, 2, static_cast<int>(ValueKind::Float));
        sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(value));
    });
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    impl->Write("store", impl->set.get(), key, [value](sqlite3_stmt* statement) {
        sqlite3_bind_int(statement, 2, static_cast<int>(ValueKind::Text));
        BindText(statement, 3, value);
    });
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    int32_t result = defaultValue;
    impl->Find(key, ValueKind::Int, [&result](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return;
        const sqlite3_int64 stored = sqlite3_column_int64(row, 1);
        if (stored < std::numeric_limits<int32_t>::min() || stored > std::numeric_limits<int32_t>::max()) return;
        result = static_cast<int32_t>(stored);
    });
    return result;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    impl->Find(key, ValueKind::Float, [&result](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return;
        const sqlite3_int64 bits = sqlite3_column_int64(row, 1);
        if (bits < 0 || bits > std::numeric_limits<uint32_t>::max()) return;
        result = std::bit_cast<float>(static_cast<uint32_t>(bits));
    });
    return result;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    impl->Find(key, ValueKind::Text, [&result](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 1) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(row, 1));
        result.assign(text != nullptr ? text : "", text != nullptr ? size : 0);
    });
    return result;
}

bool PrefStore::HasKey(std::string_view key) const {
    sqlite3_stmt* statement = impl->has.get();
    if (statement == nullptr) return false;
    const ResetOnExit reset(statement);
    BindText(statement, 1, key);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) impl->ReportFailure("read", key, code);
    return false;
}

void PrefStore::DeleteKey(std::string_view key) {
    impl->Write("delete", impl->erase.get(), key, [](sqlite3_stmt*) {});
}

void PrefStore::DeleteAll() {
    sqlite3_stmt* statement = impl->eraseAll.get();
    if (statement == nullptr) return;
    const ResetOnExit reset(statement);
    const int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) impl->ReportFailure("delete", "(all keys)", code);
}

}  // namespace engine
