#include "engine/storage/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/storage/detail/BackgroundWriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <limits>
#include <map>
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
// A write that finds the store locked by another program waits this many more rounds of the lock
// wait before the change is kept in memory for the next write to store.
constexpr int LockRetries = 2;
// Opening a store that another program holds is tried this many times, each with the lock wait.
constexpr int OpenAttempts = 3;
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
    "Preferences: cannot open '{0}' ({1}); changes are kept in memory for this run";
constexpr std::string_view ReadOnlyStoreLine =
    "Preferences: '{0}' can only be read ({1}); its keys are kept, changes stay in memory until it takes them";
constexpr std::string_view AccessFailedLine = "Preferences: cannot {0} key '{1}' in '{2}': {3}";
constexpr std::string_view KeptInMemoryLine =
    "Preferences: cannot {0} key '{1}' in '{2}': {3}; the change is kept in memory and stored with the next "
    "change that succeeds";
constexpr std::string_view RecoveredLine = "Preferences: '{0}' takes changes again; the ones kept in memory are stored";
constexpr std::string_view LostChangesLine = "Preferences: {0} changes could not be stored in '{1}' ({2}) and are lost";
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
constexpr std::string_view ReadAllSql = "SELECT key, kind, value FROM prefs";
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

/// How long the frame thread's connection waits for a lock, and since when it has been waiting.
struct LockWait {
    std::chrono::milliseconds limit;
    std::chrono::steady_clock::time_point since;
};

/// Busy handler of the frame thread's connection; context is its LockWait.
int RetryBriefly(void* context, int attempt) {
    auto& wait = *static_cast<LockWait*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) wait.since = now;
    if (now - wait.since >= wait.limit) return 0;
    std::this_thread::sleep_for(BusyRetryStep);
    return 1;
}

/// The file as an SQLite URI with the given query, every byte that could end the path escaped.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    uri += '?';
    uri += query;
    return uri;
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

/// Another connection holds the lock: wait and try again, the file is fine.
bool IsLocked(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/// The only failures that say the file's content cannot be a store: it is damaged, or it is
/// something else. Everything else (locks, a full disk, a read-only folder, memory) leaves it alone.
bool IsDamage(const Failure& failure) {
    const int primary = failure.code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// What the file's layout says: nullopt when it holds this store's table, a failure otherwise; sets
/// `empty` when it holds nothing yet.
std::optional<Failure> CheckLayout(sqlite3* db, bool& empty) {
    std::string version;
    std::string tables;
    std::optional<Failure> error = QueryText(db, "PRAGMA user_version", version);
    if (!error) error = QueryText(db, "SELECT count(*) FROM sqlite_schema", tables);
    if (error) return error;
    empty = version == "0" && tables == "0";
    if (empty) return std::nullopt;
    if (version == "0") return Failure{SQLITE_NOTADB, "it holds tables of something else"};
    if (version != std::to_string(SchemaVersion))
        return Failure{SQLITE_NOTADB, fmt::format("layout version {0}, expected {1}", version, SchemaVersion)};
    return std::nullopt;
}

/// Creates the table in an empty file, or checks that the file holds this store's table. Only an
/// empty file needs the write lock, so a store another program is writing to still opens.
std::optional<Failure> EnsureSchema(sqlite3* db) {
    bool empty = false;
    if (auto error = CheckLayout(db, empty); error || !empty) return error;
    // The write lock makes the look and the creation one step against another process opening it.
    if (auto error = Execute(db, "BEGIN IMMEDIATE")) return error;
    std::optional<Failure> error = CheckLayout(db, empty);
    if (!error && empty) error = Execute(db, CreateSchemaSql);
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

/// Does CopyLogAndStartOver on its own connection, on a background writer, whenever asked.
class Checkpointer {
public:
    Checkpointer(Connection connection, std::string fileName) : db(std::move(connection)), name(std::move(fileName)) {}
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() { writer.Request(); }

private:
    void Pass() {
        const int code = CopyLogAndStartOver(db.get());
        // Busy only means the frame thread holds the log; the next request catches up.
        if (code != SQLITE_OK && !IsLocked(code))
            Log::Warning(fmt::format(CheckpointFailedLine, name, ErrorText(db.get(), code)));
    }

    Connection db;
    std::string name;
    detail::BackgroundWriter writer{[this] { Pass(); }};  // last: its thread uses the members above
};

/// One value as the store keeps it.
struct StoredValue {
    ValueKind kind = ValueKind::Int;
    int64_t number = 0;  // Int, and the bit pattern of a Float
    std::string text;    // Text
};

/// The value of a row whose kind and value are the columns `first` and `first + 1`.
StoredValue ValueOfRow(sqlite3_stmt* row, int first) {
    StoredValue value;
    const sqlite3_int64 kind = sqlite3_column_int64(row, first);
    const int type = sqlite3_column_type(row, first + 1);
    if (kind == static_cast<int>(ValueKind::Text) && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, first + 1));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(row, first + 1));
        value.kind = ValueKind::Text;
        value.text.assign(text != nullptr ? text : "", text != nullptr ? size : 0);
        return value;
    }
    if ((kind != static_cast<int>(ValueKind::Int) && kind != static_cast<int>(ValueKind::Float)) ||
        type != SQLITE_INTEGER)
        return StoredValue{ValueKind{-1}, 0, {}};  // present, but of no kind this store reads
    value.kind = static_cast<ValueKind>(kind);
    value.number = sqlite3_column_int64(row, first + 1);
    return value;
}

}  // namespace

struct PrefStore::Impl {
    Impl(const std::filesystem::path& file, std::chrono::milliseconds lockWait);
    ~Impl();

    void Open(const std::filesystem::path& file);
    std::optional<Failure> TryOpen(const std::filesystem::path& file, bool inMemory = false);
    std::optional<Failure> TryOpenReadOnly(const std::filesystem::path& file);
    std::optional<Failure> Prepared(sqlite3* raw);
    void CloseConnection();
    void OpenInMemory();
    void StartCheckpointer(const std::filesystem::path& file);
    static int OnCommit(void* context, sqlite3* db, const char* schema, int logPages);

    void Change(std::string_view verb, std::string_view key, std::optional<StoredValue> value);
    void ClearAll();
    void Persist(std::string_view verb, std::string_view key);
    void TryWritableAgain();
    int StorePending();
    int StoreOne(std::string_view key, const std::optional<StoredValue>& value);
    void ReadAll();
    void TakeIntoKnown();
    std::optional<StoredValue> Find(std::string_view key);
    bool Has(std::string_view key);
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
    LockWait lockWait;

    // Changes the file has not taken yet (nullopt: the key was deleted). Reads see them first, and
    // every later write tries to store them with it, so a store that was locked or full for a while
    // loses nothing once it takes writes again.
    std::map<std::string, std::optional<StoredValue>, std::less<>> pending;
    bool pendingClearAll = false;  // every key of the file counts as deleted until stored
    // The file's keys, read once when it opened and kept as this store changes them, so a read asks
    // nothing of the file (a scene reads a dozen keys as it starts). The game is the file's only
    // writer. Empty when the file could not be read whole: reads then ask it key by key.
    std::optional<std::map<std::string, StoredValue, std::less<>>> known;
    // Why the file takes no writes at all this run (read-only, or never opened); empty when it does.
    std::string noWritesReason;
    bool openedForReading = false;  // the file is read, and may take writes again later
    uint64_t refusedChanges = 0;    // changes refused since it was opened for reading
    std::string lastWriteError;     // empty when the latest change was stored
};

PrefStore::Impl::Impl(const std::filesystem::path& file, std::chrono::milliseconds wait) {
    lockWait.limit = wait;
    if (file.empty()) {
        OpenInMemory();
        return;
    }
    Open(file);
}

PrefStore::Impl::~Impl() {
    if (!pending.empty() || pendingClearAll) {
        // A last try: the other program may have let go of the store meanwhile.
        const std::size_t count = pending.size() + (pendingClearAll ? 1 : 0);
        const int code = noWritesReason.empty() ? StorePending() : SQLITE_READONLY;
        if (code != SQLITE_OK)
            Log::Error(fmt::format(LostChangesLine, count, name,
                                   noWritesReason.empty() ? ErrorText(db.get(), code) : noWritesReason));
    }
    CloseConnection();
}

void PrefStore::Impl::CloseConnection() {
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
    known.reset();
}

void PrefStore::Impl::Open(const std::filesystem::path& file) {
    name = file.string();
    std::optional<Failure> problem;
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        problem = TryOpen(file);
        if (!problem || !IsLocked(problem->code)) break;
    }
    if (!problem) return;
    std::error_code ignored;
    const bool damaged = IsDamage(*problem) || std::filesystem::is_directory(file, ignored);
    if (!damaged) {
        // Locked past every retry, a read-only file or folder, a full disk: the file is fine and
        // stays where it is. Reading it is still worth a try, so the player's keys stay visible.
        if (std::filesystem::is_regular_file(file, ignored) && !TryOpenReadOnly(file)) {
            noWritesReason = problem->text;
            openedForReading = true;
            Log::Error(fmt::format(ReadOnlyStoreLine, name, problem->text));
            return;
        }
        noWritesReason = problem->text;
        Log::Error(fmt::format(UnopenableStoreLine, name, problem->text));
        return;
    }
    std::filesystem::path movedTo;
    if (std::optional<std::string> moveError = MoveAside(file, movedTo)) {
        noWritesReason = problem->text;
        Log::Error(fmt::format(UnmovableStoreLine, name, problem->text, *moveError));
        return;
    }
    Log::Error(fmt::format(DamagedStoreLine, name, problem->text, movedTo.string()));
    if (const std::optional<Failure> freshProblem = TryOpen(file)) {
        noWritesReason = freshProblem->text;
        Log::Error(fmt::format(UnopenableStoreLine, name, freshProblem->text));
    }
}

std::optional<Failure> PrefStore::Impl::Prepared(sqlite3* raw) {
    std::optional<Failure> error = Prepare(raw, GetSql, get);
    if (!error) error = Prepare(raw, HasSql, has);
    if (!error) error = Prepare(raw, SetSql, set);
    if (!error) error = Prepare(raw, DeleteSql, erase);
    if (!error) error = Prepare(raw, DeleteAllSql, eraseAll);
    // The file opened and its layout version is ours, so a statement that does not fit its table
    // means the table is someone else's.
    if (error && (error->code & 0xFF) == SQLITE_ERROR) error->code = SQLITE_NOTADB;
    return error;
}

std::optional<Failure> PrefStore::Impl::TryOpen(const std::filesystem::path& file, bool inMemory) {
    CloseConnection();
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) {
        Failure failure = FailureOf(raw, code);
        db.reset();
        return failure;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_handler(raw, &RetryBriefly, &lockWait);

    // Until the file has passed its checks, closing must not fold a log into it: a file that is
    // moved aside keeps the bytes it was found with.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string mode;
    std::optional<Failure> error = Execute(raw, "PRAGMA synchronous = NORMAL");
    if (!error) error = CheckIntegrity(raw);
    if (!error) error = EnsureSchema(raw);
    if (!error) error = Prepared(raw);
    // The system opens a file it may not write for reading only; that is no store to write to.
    if (!error && sqlite3_db_readonly(raw, "main") == 1) error = Failure{SQLITE_READONLY, "the file may only be read"};
    if (!error) error = QueryText(raw, "PRAGMA journal_mode = WAL", mode);
    if (!error) error = Execute(raw, fmt::format("PRAGMA journal_size_limit = {}", JournalSizeLimitBytes));
    if (error) {
        CloseConnection();
        return error;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    ReadAll();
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

/// Opens the file for reading only. The log of the write-ahead mode needs a shared-memory file
/// beside it; where none can be made (a read-only folder) the file is opened as immutable, which
/// reads it without one.
std::optional<Failure> PrefStore::Impl::TryOpenReadOnly(const std::filesystem::path& file) {
    std::optional<Failure> error;
    for (const std::string_view query : {"mode=ro", "immutable=1"}) {
        CloseConnection();
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(FileUri(file, query).c_str(), &raw,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        db.reset(raw);
        if (code != SQLITE_OK) {
            error = FailureOf(raw, code);
            continue;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_handler(raw, &RetryBriefly, &lockWait);
        bool empty = false;
        error = CheckIntegrity(raw);
        if (!error) error = CheckLayout(raw, empty);
        if (!error && empty) error = Failure{SQLITE_NOTADB, "no table"};
        if (!error) error = Prepare(raw, GetSql, get);
        if (!error) error = Prepare(raw, HasSql, has);
        if (!error) {
            ReadAll();
            return std::nullopt;
        }
    }
    CloseConnection();
    return error;
}

void PrefStore::Impl::StartCheckpointer(const std::filesystem::path& file) {
    if (sqlite3_threadsafe() == 0) return;  // SQLite's own checkpoints on the committing thread
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection connection(raw);
    if (code != SQLITE_OK) return;
    sqlite3_busy_timeout(raw, static_cast<int>(lockWait.limit.count()));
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
    // Only an exhausted memory makes this fail; the changes then live in `pending` alone.
    if (const std::optional<Failure> error = TryOpen(MemoryName, /*inMemory*/ true)) {
        noWritesReason = error->text;
        Log::Error(fmt::format(UnopenableStoreLine, name, error->text));
    }
}

/// Whether two values are the same kind and the same bits.
bool SameValue(const StoredValue& a, const StoredValue& b) {
    return a.kind == b.kind && a.number == b.number && a.text == b.text;
}

void PrefStore::Impl::Change(std::string_view verb, std::string_view key, std::optional<StoredValue> value) {
    // A change to what the file already holds is no change: scenes set their settings as they
    // start, and each commit is a round of file locks. Only while the file takes every change
    // (nothing kept in memory) does `known` say what it holds.
    if (known && pending.empty() && !pendingClearAll && lastWriteError.empty() && noWritesReason.empty()) {
        const auto found = known->find(key);
        const bool held = found != known->end();
        if (value ? held && SameValue(found->second, *value) : !held) return;
    }
    // Memory first: the change is seen at once, whatever the file does with it.
    if (auto found = pending.find(key); found != pending.end())
        found->second = std::move(value);
    else
        pending.emplace(std::string(key), std::move(value));
    Persist(verb, key);
}

void PrefStore::Impl::ClearAll() {
    pending.clear();
    pendingClearAll = true;
    Persist("delete", "(all keys)");
}

void PrefStore::Impl::Persist(std::string_view verb, std::string_view key) {
    const bool wasFailing = !lastWriteError.empty();
    int code = SQLITE_READONLY;
    if (!noWritesReason.empty() && openedForReading) TryWritableAgain();
    if (noWritesReason.empty()) {
        for (int attempt = 0; attempt <= LockRetries; ++attempt) {
            code = StorePending();
            if (!IsLocked(code)) break;
        }
    }
    if (code == SQLITE_OK) {
        TakeIntoKnown();
        pending.clear();
        pendingClearAll = false;
        lastWriteError.clear();
        detail::DataFolderChanged();
        if (wasFailing) Log::Info(fmt::format(RecoveredLine, name));
        return;
    }
    const std::string reason = noWritesReason.empty() ? ErrorText(db.get(), code) : noWritesReason;
    lastWriteError = fmt::format(AccessFailedLine, verb, key, name, reason);
    // Once per run of failures, not once per frame of a game that keeps writing.
    if (!wasFailing) Log::Error(fmt::format(KeptInMemoryLine, verb, key, name, reason));
}

/// A store opened for reading tries to open for writing again at the 1st, 2nd, 4th, 8th, ... refused
/// change: a full disk may have room again, while a read-only folder costs only a few tries. It
/// reads the same file as before, so the kept changes are stored over what the player saw.
void PrefStore::Impl::TryWritableAgain() {
    ++refusedChanges;
    if ((refusedChanges & (refusedChanges - 1)) != 0) return;
    Connection keptDb = std::move(db);
    Statement keptGet = std::move(get);
    Statement keptHas = std::move(has);
    if (!TryOpen(std::filesystem::path(name))) {
        keptGet.reset();
        keptHas.reset();
        keptDb.reset();
        noWritesReason.clear();
        openedForReading = false;
        return;
    }
    db = std::move(keptDb);
    get = std::move(keptGet);
    has = std::move(keptHas);
    ReadAll();
}

/// Stores every pending change; one statement alone, several in one transaction.
int PrefStore::Impl::StorePending() {
    if (!set) return SQLITE_READONLY;
    if (!pendingClearAll && pending.size() == 1) return StoreOne(pending.begin()->first, pending.begin()->second);
    if (const std::optional<Failure> failure = Execute(db.get(), "BEGIN IMMEDIATE")) return failure->code;
    int code = SQLITE_DONE;
    if (pendingClearAll) {
        const ResetOnExit reset(eraseAll.get());
        code = sqlite3_step(eraseAll.get());
    }
    code = code == SQLITE_DONE ? SQLITE_OK : code;
    for (auto it = pending.begin(); code == SQLITE_OK && it != pending.end(); ++it)
        code = StoreOne(it->first, it->second);
    if (code == SQLITE_OK) {
        const std::optional<Failure> failure = Execute(db.get(), "COMMIT");
        if (!failure) return SQLITE_OK;
        code = failure->code;
    }
    if (sqlite3_get_autocommit(db.get()) == 0) (void)Execute(db.get(), "ROLLBACK");
    return code;
}

int PrefStore::Impl::StoreOne(std::string_view key, const std::optional<StoredValue>& value) {
    sqlite3_stmt* statement = value ? set.get() : erase.get();
    const ResetOnExit reset(statement);
    BindText(statement, 1, key);
    if (value) {
        sqlite3_bind_int(statement, 2, static_cast<int>(value->kind));
        if (value->kind == ValueKind::Text)
            BindText(statement, 3, value->text);
        else
            sqlite3_bind_int64(statement, 3, value->number);
    }
    const int code = sqlite3_step(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

/// Every key of the file into `known`; left empty when the file cannot be read whole.
void PrefStore::Impl::ReadAll() {
    known.reset();
    if (!db) return;
    Statement all;
    if (Prepare(db.get(), ReadAllSql, all)) return;
    std::map<std::string, StoredValue, std::less<>> keys;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(all.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(all.get(), 0));
        keys.insert_or_assign(std::string(key != nullptr ? key : "", key != nullptr ? size : 0), ValueOfRow(all.get(), 1));
    }
    if (code == SQLITE_DONE) known = std::move(keys);
}

/// The pending changes, just stored, become what the file holds.
void PrefStore::Impl::TakeIntoKnown() {
    if (!known) return;
    if (pendingClearAll) known->clear();
    for (auto& [key, value] : pending) {
        if (value)
            known->insert_or_assign(key, *value);
        else if (auto found = known->find(key); found != known->end())
            known->erase(found);
    }
}

std::optional<StoredValue> PrefStore::Impl::Find(std::string_view key) {
    if (auto found = pending.find(key); found != pending.end()) return found->second;
    if (pendingClearAll) return std::nullopt;
    if (known) {
        if (auto found = known->find(key); found != known->end()) return found->second;
        return std::nullopt;
    }
    if (!get) return std::nullopt;
    const ResetOnExit reset(get.get());
    BindText(get.get(), 1, key);
    const int code = sqlite3_step(get.get());
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        ReportFailure("read", key, code);
        return std::nullopt;
    }
    return ValueOfRow(get.get(), 0);
}

bool PrefStore::Impl::Has(std::string_view key) {
    if (auto found = pending.find(key); found != pending.end()) return found->second.has_value();
    if (pendingClearAll) return false;
    if (known) return known->contains(key);
    if (!has) return false;
    const ResetOnExit reset(has.get());
    BindText(has.get(), 1, key);
    const int code = sqlite3_step(has.get());
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) ReportFailure("read", key, code);
    return false;
}

void PrefStore::Impl::ReportFailure(std::string_view verb, std::string_view key, int code) const {
    Log::Error(fmt::format(AccessFailedLine, verb, key, name, ErrorText(db.get(), code)));
}

// --- PrefStore ---

PrefStore::PrefStore(const std::filesystem::path& file, std::chrono::milliseconds lockWait)
    : impl(std::make_unique<Impl>(file, lockWait)) {}

PrefStore::~PrefStore() = default;

void PrefStore::SetInt(std::string_view key, int32_t value) {
    impl->Change("store", key, StoredValue{ValueKind::Int, value, {}});
}

void PrefStore::SetFloat(std::string_view key, float value) {
    impl->Change("store", key, StoredValue{ValueKind::Float, std::bit_cast<uint32_t>(value), {}});
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    impl->Change("store", key, StoredValue{ValueKind::Text, 0, std::string(value)});
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const std::optional<StoredValue> stored = impl->Find(key);
    if (!stored || stored->kind != ValueKind::Int) return defaultValue;
    if (stored->number < std::numeric_limits<int32_t>::min() || stored->number > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(stored->number);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const std::optional<StoredValue> stored = impl->Find(key);
    if (!stored || stored->kind != ValueKind::Float) return defaultValue;
    if (stored->number < 0 || stored->number > std::numeric_limits<uint32_t>::max()) return defaultValue;
    return std::bit_cast<float>(static_cast<uint32_t>(stored->number));
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<StoredValue> stored = impl->Find(key);
    if (!stored || stored->kind != ValueKind::Text) return std::string(defaultValue);
    return std::move(stored->text);
}

bool PrefStore::HasKey(std::string_view key) const { return impl->Has(key); }

void PrefStore::DeleteKey(std::string_view key) { impl->Change("delete", key, std::nullopt); }

void PrefStore::DeleteAll() { impl->ClearAll(); }

bool PrefStore::LastWriteFailed() const { return !impl->lastWriteError.empty(); }

std::string PrefStore::LastWriteError() const { return impl->lastWriteError; }

bool PrefStore::TakesWrites() const { return impl->noWritesReason.empty(); }

}  // namespace engine
