/*
 * Wraps the SQLite C API in two move-only owners: Database holds a connection and a cache of
 * prepared statements keyed by SQL text, and Statement borrows one cached statement or owns one
 * prepared fresh. prepare hands out a cached statement only while no other Statement holds it, and
 * releasing the Statement resets it and gives it back. Every failed call goes through fail, which
 * also records connections that met a damaged file in a set shared by all connections, which
 * Database::damaged reads. Closing a connection while statements are still held marks them
 * detached, so their holders finalize them.
 */
#include "platform/host/sqlite_db.hpp"

#include "interfaces/host.hpp"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <sqlite3.h>
#include <unordered_set>
#include <utility>

namespace orvex::host {

namespace {

// Once the cache holds this many texts, the next new text first finalizes and evicts every entry
// not in use.
constexpr std::size_t kMaxCachedStatements = 256;

// Connections that met a damaged page or index. Kept here rather than in each statement, since a statement
// knows only its connection; touched only when a call fails and when a gesture ends.
std::mutex damagedLock;
// Keyed by connection pointer; close removes its entry before closing, so a later connection given
// the same address does not start out damaged.
std::unordered_set<sqlite3*> damagedConnections;

bool isCorrupt(sqlite3* db) {
    // Connections are opened with extended result codes, and the low byte of an extended code is
    // its primary code.
    const int code = sqlite3_errcode(db) & 0xFF;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// When the connection reports a damaged file, it is recorded in the damaged set before
// DamagedFileError is thrown. Any other failure, or a null connection, throws ea::HostError. With
// a null connection the message is only `what`.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    std::string msg = what;
    if (db != nullptr) {
        msg += ": ";
        msg += sqlite3_errmsg(db);
        if (isCorrupt(db)) {
            {
                std::lock_guard<std::mutex> lock(damagedLock);
                damagedConnections.insert(db);
            }
            throw DamagedFileError("the repository file is damaged (" + msg + ")");
        }
    }
    throw ea::HostError(msg);
}

} // namespace

// A blob is not one of the variant's alternatives, so only NULL reaches the empty string here.
std::string sqlText(const SqlValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        std::string s = std::to_string(*d);
        return s;
    }
    return {};
}

// A real is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. Text is read by sqlIntOfText.
std::int64_t sqlInt(const SqlValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    if (const auto* s = std::get_if<std::string>(&v)) return sqlIntOfText(*s);
    return 0;
}

// Skips leading spaces and one '+', then reads the longest run of digits and ignores what follows.
// For example, "  +42x" gives 42. Empty text, non-numeric text or a value outside the int64 range
// gives 0.
std::int64_t sqlIntOfText(std::string_view s) {
    std::int64_t out = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    while (b != e && *b == ' ')
        ++b;
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    (void)p;
    return ec == std::errc() ? out : 0;
}

// ---------------------------------------------------------------------------------------------------------
Statement::Statement(sqlite3* db, std::shared_ptr<CachedStatement> cached)
    : db_(db), stmt_(cached->stmt), cached_(std::move(cached)) {
    // Marks the entry taken, so prepare will not hand it to a second Statement until release
    // clears the flag.
    cached_->inUse = true;
}

// The source is left with no statement, so its destructor and release do nothing.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      cached_(std::move(other.cached_)), ownNames_(std::move(other.ownNames_)),
      ownOrder_(std::move(other.ownOrder_)), ownLayout_(std::move(other.ownLayout_)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // Any statement this object already holds is given back or finalized before the other's is
        // taken.
        release();
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        cached_ = std::move(other.cached_);
        ownNames_ = std::move(other.ownNames_);
        ownOrder_ = std::move(other.ownOrder_);
        ownLayout_ = std::move(other.ownLayout_);
    }
    return *this;
}

Statement::~Statement() {
    release();
}

void Statement::release() noexcept {
    if (stmt_ == nullptr) return;
    // A cached statement goes back to the cache ready for reuse. An owned one, or one whose
    // connection closed while it was held (detached), is finalized here, because no cache will
    // finalize it later.
    if (cached_ && !cached_->detached) {
        // Resetting also ends the read the statement may hold open on the file.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        cached_->inUse = false;
    } else {
        sqlite3_finalize(stmt_);
    }
    cached_.reset();
    stmt_ = nullptr;
}

Statement& Statement::bind(int index, const SqlValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return bindNull(index);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return bind(index, *i);
    if (const auto* d = std::get_if<double>(&v)) {
        if (sqlite3_bind_double(stmt_, index, *d) != SQLITE_OK) fail(db_, "bind failed");
        return *this;
    }
    // Only text is left at this point; it is bound as text, not as a blob.
    return bind(index, std::string_view(std::get<std::string>(v)));
}

Statement& Statement::bind(int index, std::int64_t v) {
    if (sqlite3_bind_int64(stmt_, index, v) != SQLITE_OK) fail(db_, "bind failed");
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the statement runs.
Statement& Statement::bind(int index, std::string_view v) {
    if (sqlite3_bind_text64(stmt_, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        fail(db_, "bind failed");
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail(db_, "bind failed");
    return *this;
}

Statement& Statement::bindAll(const std::vector<SqlValue>& values) {
    // SQL parameters are numbered from 1, so values[0] binds to parameter 1.
    for (std::size_t i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i + 1), values[i]);
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail never returns, so no value is needed after it. A busy or damaged file ends up here.
    fail(db_, "repository query failed");
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

std::string Statement::columnName(int i) const {
    const char* n = sqlite3_column_name(stmt_, i);
    return n != nullptr ? n : "";
}

SqlValue Statement::column(int i) const {
    // The type is that of this row's value, not of the declared column. Text, and any other type,
    // is read through columnText.
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, i);
    case SQLITE_NULL:
        return std::monostate{};
    default:
        return columnText(i);
    }
}

std::int64_t Statement::columnInt(int i) const {
    // Read through sqlInt, so a text value such as "7" gives 7 and NULL gives 0.
    return sqlInt(column(i));
}

namespace {

// Letters are folded to lower case for ASCII only. When one name is a prefix of the other, the
// shorter comes first, so "ID" sorts before "id_x".
bool lessNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

} // namespace

void Statement::readNames() {
    // For a cached statement the result lives in the cache entry, so it is worked out once for
    // every later use of the same SQL text.
    std::vector<std::string>& names = cached_ ? cached_->names : ownNames_;
    std::vector<int>& order = cached_ ? cached_->order : ownOrder_;
    const int n = columnCount();
    // Both vectors already match the column count, so they are taken as read.
    if (static_cast<int>(names.size()) == n && static_cast<int>(order.size()) == n) return;
    names.clear();
    order.clear();
    for (int i = 0; i < n; ++i) {
        names.push_back(columnName(i));
        order.push_back(i);
    }
    // Stable, so that of two equal names the first keeps coming first.
    std::stable_sort(order.begin(), order.end(), [&names](int a, int b) {
        // For example, the names {"b", "A", "a"} give the order {1, 2, 0}: "A" and "a" compare
        // equal, so they keep their positions, and "b" comes last.
        return lessNoCase(names[static_cast<std::size_t>(a)], names[static_cast<std::size_t>(b)]);
    });
}

const std::vector<std::string>& Statement::columnNames() {
    readNames();
    return cached_ ? cached_->names : ownNames_;
}

const std::vector<int>& Statement::columnOrderByName() {
    readNames();
    return cached_ ? cached_->order : ownOrder_;
}

std::string Statement::columnText(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    if (p == nullptr) return {};
    // The length comes from sqlite3_column_bytes, so text holding a NUL byte is kept whole.
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
}

// ---------------------------------------------------------------------------------------------------------
Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), cache_(std::move(other.cache_)) {
    // Emptied explicitly, so the moved-from object's close has nothing to finalize.
    other.cache_.clear();
}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        cache_ = std::move(other.cache_);
        other.cache_.clear();
    }
    return *this;
}

Database::~Database() {
    close();
}

Database Database::open(const std::string& path, Mode mode) {
    // SQLite's allocation statistics take a global lock on every allocation; nothing here reads them. This
    // only takes effect before SQLite's first use in the process (later it is refused, harmlessly).
    static const bool kNoMemStatus = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)kNoMemStatus;
    // With NOMUTEX SQLite takes no lock of its own on this connection, so each connection must be
    // used by one thread at a time.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Database db;
    // The handle is owned before the check, so on a failed open the destructor of db closes
    // whatever handle sqlite3_open_v2 left.
    db.db_ = raw;
    if (rc != SQLITE_OK) {
        std::string msg = "cannot open repository file '" + path + "'";
        if (raw != nullptr) msg += std::string(": ") + sqlite3_errmsg(raw);
        throw ea::HostError(msg);
    }
    sqlite3_extended_result_codes(raw, 1);
    // A busy file is retried for up to 2000 ms before the call fails.
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

void Database::close() {
    // Statements in use cannot be finalized under their holders; release finalizes them instead.
    for (auto& [sql, cached] : cache_) {
        // A statement still held finalizes itself when its holder lets it go.
        if (cached->inUse)
            cached->detached = true;
        else
            sqlite3_finalize(cached->stmt);
    }
    cache_.clear();
    if (db_ != nullptr) {
        {
            std::lock_guard<std::mutex> lock(damagedLock);
            damagedConnections.erase(db_);
        }
        // sqlite3_close_v2 waits to free the connection until the detached statements are
        // finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool Database::damaged() const {
    std::lock_guard<std::mutex> lock(damagedLock);
    return db_ != nullptr && damagedConnections.count(db_) != 0;
}

void Database::exec(const std::string& sql) {
    if (db_ == nullptr) throw ea::HostError("the repository is closed");
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        fail(db_, "repository command failed");
    }
}

Statement Database::prepare(const std::string& sql) {
    if (db_ == nullptr) throw ea::HostError("the repository is closed");
    auto it = cache_.find(sql);
    // A cache hit reuses the prepared statement; release left it reset with no bindings.
    if (it != cache_.end() && !it->second->inUse) return Statement(db_, it->second);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                           it == cache_.end() ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(db_, "repository query failed");
    }
    // The same text already running (a nested use): this one is used once and finalized.
    if (it != cache_.end()) return Statement(db_, stmt);
    // Entries in use stay, because their holders still return them to this map. For example, with
    // 256 entries of which 3 are held, 3 remain and the new text makes 4.
    if (cache_.size() >= kMaxCachedStatements) {
        // Texts built from changing column lists could grow the cache without end; start it afresh.
        for (auto c = cache_.begin(); c != cache_.end();) {
            if (c->second->inUse) {
                ++c;
            } else {
                sqlite3_finalize(c->second->stmt);
                c = cache_.erase(c);
            }
        }
    }
    auto cached = std::make_shared<CachedStatement>();
    cached->stmt = stmt;
    cache_.emplace(sql, cached);
    return Statement(db_, std::move(cached));
}

void Database::run(const std::string& sql, const std::vector<SqlValue>& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    st.run();
}

std::vector<std::vector<SqlValue>> Database::rows(const std::string& sql,
                                                  const std::vector<SqlValue>& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    std::vector<std::vector<SqlValue>> out;
    while (st.step()) {
        std::vector<SqlValue> row;
        row.reserve(static_cast<std::size_t>(st.columnCount()));
        for (int i = 0; i < st.columnCount(); ++i)
            row.push_back(st.column(i));
        out.push_back(std::move(row));
    }
    return out;
}

std::int64_t Database::lastInsertId() const {
    // The rowid of the most recent successful insert on this connection.
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

std::int64_t Database::totalChanges() const {
    return db_ == nullptr ? 0 : sqlite3_total_changes64(db_);
}

bool Database::inTransaction() const {
    // Autocommit is off while a BEGIN or SAVEPOINT is open.
    return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

} // namespace orvex::host
