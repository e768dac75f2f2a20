#pragma once
// One row of a table as read: its values in column order, beside the column names of its result (shared by
// every row of that result). The values are one flat block (each column's type, then its number or its
// text), read by column without building a value per column. Copying a row shares
// the block; a column set on a row is kept beside it and read before the block.
// Internal to the host stand-in.
#include "platform/host/sqlite_db.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvex::host {

struct CaseLess {
    // Lets maps be searched by a literal or a view without building a string first.
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
            const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] + 32) : b[i];
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

// The column names of a result, found by name without regard to letter case (ASCII); of two equal names
// the first counts.
class RowLayout {
public:
    explicit RowLayout(std::vector<std::string> names);
    // The position of a column, or -1.
    int find(std::string_view name) const;
    std::size_t size() const { return names_.size(); }

private:
    std::vector<std::string> names_;
    std::vector<int> order_; // positions in the order of their names
};

// Room for the blocks of many rows read together (a whole table): chunks of memory shared by the rows
// cut from them, instead of one allocation per row.
class RowArena {
public:
    // A block of `size` bytes (written through `out`), owning a share of its chunk.
    std::shared_ptr<const char[]> allocate(std::size_t size, char*& out);

private:
    std::shared_ptr<char[]> chunk_;
    std::size_t used_ = 0;
};

class Row {
public:
    Row() = default;
    // A row of the given values (rows built by hand).
    Row(std::shared_ptr<const RowLayout> layout, const std::vector<SqlValue>& values);
    Row(const Row& other);
    Row& operator=(const Row& other);
    Row(Row&&) noexcept = default;
    Row& operator=(Row&&) noexcept = default;

    bool has(std::string_view column) const;
    std::size_t count(std::string_view column) const { return has(column) ? 1 : 0; }
    // The value of a column; NULL when the row has no such column.
    SqlValue value(std::string_view column) const;
    // As sqlText and sqlInt of value(column), without building the value.
    std::string text(std::string_view column) const;
    std::int64_t num(std::string_view column) const;
    // Sets a column, adding it when the row has none.
    void set(std::string_view column, SqlValue v);

    // The current row of a statement, over the statement's layout; its block cut from the arena when one
    // is given.
    static Row read(Statement& st, RowArena* arena = nullptr);

private:
    // A column of the block: its type (SQLITE_INTEGER, ...) and its value.
    struct Cell {
        int type = 0;
        std::int64_t number = 0;
        double real = 0;
        std::string_view text;
        SqlValue value() const;
    };
    using Changes = std::vector<std::pair<std::string, SqlValue>>;
    const SqlValue* changed(std::string_view column) const;
    bool cell(std::string_view column, Cell& out) const;

    std::shared_ptr<const RowLayout> layout_;
    std::shared_ptr<const char[]> block_;
    // Columns set on this row (changed, or added by a new item), read before the block.
    std::unique_ptr<Changes> changed_;
};

// The current row of a statement, as a Row over the statement's layout.
inline Row readRow(Statement& st) {
    return Row::read(st);
}

} // namespace orvex::host
