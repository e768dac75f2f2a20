#include "platform/host/row.hpp"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace orvex::host {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return !CaseLess{}(a, b) && !CaseLess{}(b, a);
}

// The block of n columns: n type bytes, n end offsets (4 bytes each, from the start of the data), the data.
std::size_t headerSize(std::size_t n) {
    return n * 5;
}

struct BlockWriter {
    std::size_t n;
    std::shared_ptr<char[]> block;
    char* data = nullptr;
    std::uint32_t used = 0;

    BlockWriter(std::size_t columns, std::size_t dataSize)
        : n(columns), block(std::make_shared_for_overwrite<char[]>(headerSize(columns) + dataSize)) {
        data = block.get() + headerSize(n);
    }
    void put(std::size_t i, int type, const void* bytes, std::size_t size) {
        block[static_cast<std::ptrdiff_t>(i)] = static_cast<char>(type);
        if (size != 0) std::memcpy(data + used, bytes, size);
        used += static_cast<std::uint32_t>(size);
        std::memcpy(block.get() + n + 4 * i, &used, 4);
    }
};

SqlValue valueOf(int type, std::string_view bytes) {
    switch (type) {
    case SQLITE_INTEGER: {
        std::int64_t v = 0;
        std::memcpy(&v, bytes.data(), sizeof v);
        return v;
    }
    case SQLITE_FLOAT: {
        double v = 0;
        std::memcpy(&v, bytes.data(), sizeof v);
        return v;
    }
    case SQLITE_TEXT:
        return std::string(bytes);
    default:
        return std::monostate{};
    }
}

} // namespace

RowLayout::RowLayout(std::vector<std::string> names) : names_(std::move(names)) {
    order_.resize(names_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int>(i);
    // Stable, so that of two equal names the first keeps coming first.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        return CaseLess{}(names_[static_cast<std::size_t>(a)], names_[static_cast<std::size_t>(b)]);
    });
}

int RowLayout::find(std::string_view name) const {
    auto it = std::lower_bound(order_.begin(), order_.end(), name, [this](int pos, std::string_view n) {
        return CaseLess{}(names_[static_cast<std::size_t>(pos)], n);
    });
    if (it == order_.end() || CaseLess{}(name, names_[static_cast<std::size_t>(*it)])) return -1;
    return *it;
}

Row::Row(std::shared_ptr<const RowLayout> layout, const std::vector<SqlValue>& values)
    : layout_(std::move(layout)) {
    const std::size_t n = layout_->size();
    std::size_t size = 0;
    for (std::size_t i = 0; i < n && i < values.size(); ++i) {
        const SqlValue& v = values[i];
        if (const auto* s = std::get_if<std::string>(&v))
            size += s->size();
        else if (!std::holds_alternative<std::monostate>(v))
            size += 8;
    }
    BlockWriter w(n, size);
    for (std::size_t i = 0; i < n; ++i) {
        const SqlValue* v = i < values.size() ? &values[i] : nullptr;
        if (v == nullptr || std::holds_alternative<std::monostate>(*v)) {
            w.put(i, SQLITE_NULL, nullptr, 0);
        } else if (const auto* x = std::get_if<std::int64_t>(v)) {
            w.put(i, SQLITE_INTEGER, x, 8);
        } else if (const auto* d = std::get_if<double>(v)) {
            w.put(i, SQLITE_FLOAT, d, 8);
        } else {
            const auto& s = std::get<std::string>(*v);
            w.put(i, SQLITE_TEXT, s.data(), s.size());
        }
    }
    block_ = std::move(w.block);
}

Row Row::read(Statement& st) {
    Row row;
    row.layout_ = st.layout();
    sqlite3_stmt* h = st.handle();
    const std::size_t n = row.layout_->size();
    // Types first (asking for a text may convert a number, so each column's type is read before its bytes).
    std::size_t size = 0;
    int types[64];
    std::vector<int> many;
    int* type = types;
    if (n > 64) {
        many.resize(n);
        type = many.data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int c = static_cast<int>(i);
        type[i] = sqlite3_column_type(h, c);
        if (type[i] == SQLITE_INTEGER || type[i] == SQLITE_FLOAT) {
            size += 8;
        } else if (type[i] != SQLITE_NULL) {
            // Blobs are read as text, as the host reads every column.
            sqlite3_column_text(h, c);
            size += static_cast<std::size_t>(sqlite3_column_bytes(h, c));
            type[i] = SQLITE_TEXT;
        }
    }
    BlockWriter w(n, size);
    for (std::size_t i = 0; i < n; ++i) {
        const int c = static_cast<int>(i);
        switch (type[i]) {
        case SQLITE_INTEGER: {
            const std::int64_t v = sqlite3_column_int64(h, c);
            w.put(i, SQLITE_INTEGER, &v, 8);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(h, c);
            w.put(i, SQLITE_FLOAT, &v, 8);
            break;
        }
        case SQLITE_TEXT:
            w.put(i, SQLITE_TEXT, sqlite3_column_text(h, c),
                  static_cast<std::size_t>(sqlite3_column_bytes(h, c)));
            break;
        default:
            w.put(i, SQLITE_NULL, nullptr, 0);
            break;
        }
    }
    row.block_ = std::move(w.block);
    return row;
}

const SqlValue* Row::changed(std::string_view column) const {
    for (const auto& [name, value] : changed_)
        if (sameName(name, column)) return &value;
    return nullptr;
}

bool Row::cell(std::string_view column, Cell& out) const {
    if (!layout_ || !block_) return false;
    const int i = layout_->find(column);
    if (i < 0) return false;
    const std::size_t n = layout_->size();
    const char* b = block_.get();
    std::uint32_t begin = 0, end = 0;
    if (i > 0) std::memcpy(&begin, b + n + 4 * static_cast<std::size_t>(i - 1), 4);
    std::memcpy(&end, b + n + 4 * static_cast<std::size_t>(i), 4);
    out.type = b[i];
    out.bytes = std::string_view(b + headerSize(n) + begin, end - begin);
    return true;
}

bool Row::has(std::string_view column) const {
    Cell c;
    return changed(column) != nullptr || cell(column, c);
}

SqlValue Row::value(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return *v;
    Cell c;
    if (!cell(column, c)) return std::monostate{};
    return valueOf(c.type, c.bytes);
}

std::string Row::text(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return sqlText(*v);
    Cell c;
    if (!cell(column, c)) return {};
    if (c.type == SQLITE_TEXT) return std::string(c.bytes);
    return sqlText(valueOf(c.type, c.bytes));
}

std::int64_t Row::num(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return sqlInt(*v);
    Cell c;
    if (!cell(column, c)) return 0;
    if (c.type == SQLITE_TEXT) return sqlIntOfText(c.bytes);
    return sqlInt(valueOf(c.type, c.bytes));
}

void Row::set(std::string_view column, SqlValue v) {
    for (auto& [name, value] : changed_) {
        if (sameName(name, column)) {
            value = std::move(v);
            return;
        }
    }
    changed_.emplace_back(std::string(column), std::move(v));
}

const std::shared_ptr<const RowLayout>& Statement::layout() {
    std::shared_ptr<const RowLayout>& layout = cached_ ? cached_->layout : ownLayout_;
    if (!layout) layout = std::make_shared<const RowLayout>(columnNames());
    return layout;
}

} // namespace orvex::host
