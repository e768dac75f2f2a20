#pragma once
// A thin RAII layer over the SQLite C API. Every value reaches SQL through a bound parameter; only
// identifiers that are constants of this library are ever put into SQL text.
#include "interfaces/host.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orvex::host {

class RowLayout;

// A call met a damaged page or index of the file (SQLite's "database disk image is malformed").
class DamagedFileError : public ea::HostError {
public:
    using ea::HostError::HostError;
};

// NULL, integer, real or text, as a column holds it.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// The text of a value as the host reads it: NULL reads as "".
std::string sqlText(const SqlValue& v);
// The number of a value as the host reads it: NULL (and non-numeric text) reads as 0.
std::int64_t sqlInt(const SqlValue& v);
// The number of a text as sqlInt reads it.
std::int64_t sqlIntOfText(std::string_view s);

// A prepared statement kept by its connection for reuse: preparing costs far more than running the
// statement, and the host reads the same few SQL texts thousands of times.
struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    // Set when the connection closed while the statement was in use: its holder finalizes it.
    bool detached = false;
    // Column names, and their positions ordered by name without letter case (see Statement::namesByCase).
    std::vector<std::string> names;
    std::vector<int> order;
    // The column names as rows of this statement share them (see row.hpp).
    std::shared_ptr<const RowLayout> layout;
};

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Statement(sqlite3* db, std::shared_ptr<CachedStatement> cached);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    // Parameters are numbered from 1.
    Statement& bind(int index, const SqlValue& v);
    Statement& bind(int index, std::int64_t v);
    Statement& bind(int index, std::string_view v);
    Statement& bindNull(int index);
    // Binds each value in order from parameter 1.
    Statement& bindAll(const std::vector<SqlValue>& values);

    // Runs one step; true while a row is available.
    bool step();
    // Runs the statement to its end (for writes).
    void run();
    void reset();

    int columnCount() const;
    std::string columnName(int i) const;
    SqlValue column(int i) const;
    std::int64_t columnInt(int i) const;
    std::string columnText(int i) const;
    // The column names, and the column positions in the order of their names compared without letter case
    // (ASCII); read once per statement.
    const std::vector<std::string>& columnNames();
    const std::vector<int>& columnOrderByName();
    // The column names as the rows read from this statement share them; read once per statement.
    const std::shared_ptr<const RowLayout>& layout();
    // The SQLite statement (for reading a row's columns in one pass).
    sqlite3_stmt* handle() const { return stmt_; }

private:
    void readNames();
    // Gives a cached statement back to its connection (or finalizes an owned one).
    void release() noexcept;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::shared_ptr<CachedStatement> cached_;
    std::vector<std::string> ownNames_;
    std::vector<int> ownOrder_;
    std::shared_ptr<const RowLayout> ownLayout_;
};

class Database {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    ~Database();

    // Opens a file (":memory:" for a private in-memory database). Throws ea::HostError.
    static Database open(const std::string& path, Mode mode);

    bool isOpen() const { return db_ != nullptr; }
    void close();

    // Runs SQL without parameters (schema text, transaction control).
    void exec(const std::string& sql);
    // A statement for this SQL, taken from the connection's cache (reset, no bindings) when it is not in
    // use already; otherwise a fresh one.
    Statement prepare(const std::string& sql);
    // Runs a statement with the given parameters to its end.
    void run(const std::string& sql, const std::vector<SqlValue>& params = {});
    // All rows of a query, each as its column values.
    std::vector<std::vector<SqlValue>> rows(const std::string& sql, const std::vector<SqlValue>& params = {});
    std::int64_t lastInsertId() const;
    int changes() const;
    // Rows inserted, changed or deleted through this connection since it opened.
    std::int64_t totalChanges() const;
    bool inTransaction() const;
    // True once a call on this connection met a damaged page or index (DamagedFileError).
    bool damaged() const;
    // The connection itself, for instruments that watch it (the benchmarks' statement timing).
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<CachedStatement>> cache_;
};

} // namespace orvex::host
