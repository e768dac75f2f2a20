#include "platform/host/row.hpp"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace orvex::host {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return !CaseLess{}(a, b) && !CaseLess{}(b, a);
}

// The block: for each column in order, a type byte, then for a number its zigzag varint, for a real its
// 8 bytes, for a text its length as a varint and its bytes. Most columns of the host's tables are NULL,
// 0 or "" and take one or two bytes.
std::size_t varintSize(std::uint64_t v) {
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

std::size_t cellSize(int type, std::int64_t number, std::size_t textSize) {
    switch (type) {
    case SQLITE_INTEGER:
        return 1 + varintSize(zigzag(number));
    case SQLITE_FLOAT:
        return 9;
    case SQLITE_TEXT:
        return 1 + varintSize(textSize) + textSize;
    default:
        return 1;
    }
}

struct BlockWriter {
    std::shared_ptr<char[]> block;
    char* at = nullptr;

    explicit BlockWriter(std::size_t size)
        : block(std::make_shared_for_overwrite<char[]>(size == 0 ? 1 : size)) {
        at = block.get();
    }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            *at++ = static_cast<char>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        *at++ = static_cast<char>(v);
    }
    void null() { *at++ = static_cast<char>(SQLITE_NULL); }
    void number(std::int64_t v) {
        *at++ = static_cast<char>(SQLITE_INTEGER);
        varint(zigzag(v));
    }
    void real(double v) {
        *at++ = static_cast<char>(SQLITE_FLOAT);
        std::memcpy(at, &v, 8);
        at += 8;
    }
    void text(const void* bytes, std::size_t size) {
        *at++ = static_cast<char>(SQLITE_TEXT);
        varint(size);
        if (size != 0) std::memcpy(at, bytes, size);
        at += size;
    }
};

std::uint64_t readVarint(const char*& p) {
    std::uint64_t v = 0;
    int shift = 0;
    while (true) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return v;
        shift += 7;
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
    auto typeOf = [](const SqlValue* v) {
        if (v == nullptr || std::holds_alternative<std::monostate>(*v)) return SQLITE_NULL;
        if (std::holds_alternative<std::int64_t>(*v)) return SQLITE_INTEGER;
        if (std::holds_alternative<double>(*v)) return SQLITE_FLOAT;
        return SQLITE_TEXT;
    };
    std::size_t size = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const SqlValue* v = i < values.size() ? &values[i] : nullptr;
        const int type = typeOf(v);
        size += cellSize(type, type == SQLITE_INTEGER ? std::get<std::int64_t>(*v) : 0,
                         type == SQLITE_TEXT ? std::get<std::string>(*v).size() : 0);
    }
    BlockWriter w(size);
    for (std::size_t i = 0; i < n; ++i) {
        const SqlValue* v = i < values.size() ? &values[i] : nullptr;
        switch (typeOf(v)) {
        case SQLITE_INTEGER:
            w.number(std::get<std::int64_t>(*v));
            break;
        case SQLITE_FLOAT:
            w.real(std::get<double>(*v));
            break;
        case SQLITE_TEXT:
            w.text(std::get<std::string>(*v).data(), std::get<std::string>(*v).size());
            break;
        default:
            w.null();
            break;
        }
    }
    block_ = std::move(w.block);
}

Row Row::read(Statement& st) {
    Row row;
    row.layout_ = st.layout();
    sqlite3_stmt* h = st.handle();
    const int n = static_cast<int>(row.layout_->size());
    // Each column's type is read before its bytes (asking for a text may convert a number); blobs are read
    // as texts, as the host reads every column.
    std::size_t size = 0;
    for (int i = 0; i < n; ++i) {
        const int type = sqlite3_column_type(h, i);
        if (type == SQLITE_INTEGER) {
            size += cellSize(type, sqlite3_column_int64(h, i), 0);
        } else if (type == SQLITE_FLOAT || type == SQLITE_NULL) {
            size += cellSize(type, 0, 0);
        } else {
            sqlite3_column_text(h, i);
            size += cellSize(SQLITE_TEXT, 0, static_cast<std::size_t>(sqlite3_column_bytes(h, i)));
        }
    }
    BlockWriter w(size);
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(h, i)) {
        case SQLITE_INTEGER:
            w.number(sqlite3_column_int64(h, i));
            break;
        case SQLITE_FLOAT:
            w.real(sqlite3_column_double(h, i));
            break;
        case SQLITE_NULL:
            w.null();
            break;
        default:
            // The text was made in the first pass; this reads it again.
            w.text(sqlite3_column_text(h, i), static_cast<std::size_t>(sqlite3_column_bytes(h, i)));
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
    const char* p = block_.get();
    for (int k = 0;; ++k) {
        const int type = static_cast<unsigned char>(*p++);
        const bool wanted = k == i;
        switch (type) {
        case SQLITE_INTEGER: {
            const std::uint64_t v = readVarint(p);
            if (wanted) out.number = unzigzag(v);
            break;
        }
        case SQLITE_FLOAT:
            if (wanted) std::memcpy(&out.real, p, 8);
            p += 8;
            break;
        case SQLITE_TEXT: {
            const auto size = static_cast<std::size_t>(readVarint(p));
            if (wanted) out.text = std::string_view(p, size);
            p += size;
            break;
        }
        default:
            break;
        }
        if (wanted) {
            out.type = type;
            return true;
        }
    }
}

SqlValue Row::Cell::value() const {
    switch (type) {
    case SQLITE_INTEGER:
        return number;
    case SQLITE_FLOAT:
        return real;
    case SQLITE_TEXT:
        return std::string(text);
    default:
        return std::monostate{};
    }
}

bool Row::has(std::string_view column) const {
    Cell c;
    return changed(column) != nullptr || cell(column, c);
}

SqlValue Row::value(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return *v;
    Cell c;
    if (!cell(column, c)) return std::monostate{};
    return c.value();
}

std::string Row::text(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return sqlText(*v);
    Cell c;
    if (!cell(column, c)) return {};
    if (c.type == SQLITE_TEXT) return std::string(c.text);
    return sqlText(c.value());
}

std::int64_t Row::num(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return sqlInt(*v);
    Cell c;
    if (!cell(column, c)) return 0;
    if (c.type == SQLITE_INTEGER) return c.number;
    if (c.type == SQLITE_TEXT) return sqlIntOfText(c.text);
    return sqlInt(c.value());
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
