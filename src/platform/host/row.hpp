#pragma once
// One row of a table as read: its values in column order, beside the column names of its result (shared by
// every row of that result). Copying a row shares its values until one of the copies changes a column.
// Internal to the host stand-in.
#include "platform/host/sqlite_db.hpp"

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

class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const RowLayout> layout, std::vector<SqlValue> values)
        : layout_(std::move(layout)), values_(std::make_shared<std::vector<SqlValue>>(std::move(values))) {}

    // The value of a column, or null when the row has no such column.
    const SqlValue* find(std::string_view column) const;
    std::size_t count(std::string_view column) const { return find(column) != nullptr ? 1 : 0; }
    // The value of a column to change, added (NULL) when the row has none.
    SqlValue& operator[](std::string_view column);

private:
    std::shared_ptr<const RowLayout> layout_;
    std::shared_ptr<std::vector<SqlValue>> values_;
    // Columns set on a row that its result did not have (a new item's values).
    std::vector<std::pair<std::string, SqlValue>> added_;
};

// The current row of a statement, as a Row over the statement's layout.
Row readRow(Statement& st);

} // namespace orvex::host
