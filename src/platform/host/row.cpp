/*
 * Packs the column values of each row into one immutable byte block and decodes single columns
 * from it on request. Row::read (from a stepped sqlite3 statement) and the Row constructor (from
 * SqlValues) both fill Column records and pass them to encode. encode sums their sizes, takes
 * memory from a RowArena chunk or a fresh array, and writes the block through BlockWriter. A
 * lookup turns the name into a position with RowLayout::find, a binary search over the names
 * sorted without regard to case, then cell jumps through the skip table and walks forward. Values
 * given to set sit in a side list that every read checks before the block.
 */
#include "platform/host/row.hpp"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace orvex::host {

namespace {

// Equal under CaseLess when neither name orders before the other, so "Package_ID" and "PACKAGE_id"
// match; only ASCII letters fold.
bool sameName(std::string_view a, std::string_view b) {
    return !CaseLess{}(a, b) && !CaseLess{}(b, a);
}

// The block: a skip table (the offset of every sixteenth column, 4 bytes each, for columns 16, 32, ...),
// then for each column in order a type byte, followed for a number by its zigzag varint, for a real by its
// 8 bytes, for a text by its length as a varint and its bytes. Most columns of the host's tables are NULL,
// 0 or "" and take one or two bytes.
constexpr std::size_t kSkip = 16;

// One entry per column at index 16, 32, ... below the count. For 16 columns that is 0, for 17 it
// is 1 (index 16), for 32 still 1, and for 33 it is 2 (indexes 16 and 32).
std::size_t skipEntries(std::size_t columns) {
    return columns == 0 ? 0 : (columns - 1) / kSkip;
}

// The bytes that BlockWriter::varint writes for v, at 7 bits per byte: 127 needs 1, 128 needs 2,
// 300 needs 2.
std::size_t varintSize(std::uint64_t v) {
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Maps values near zero of either sign to small unsigned numbers so they take one varint byte: 0,
// -1, 1, -2 become 0, 1, 2, 3. The shift by 63 gives all ones for a negative value and zero
// otherwise.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// Inverse of zigzag: 3 becomes 1 XOR -1, which is -2.
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Gathers 7 bits from each byte, lowest group first, up to a byte whose top bit is clear, and
// leaves p just past that byte: 0xAC 0x02 gives 44 + 2 * 128 = 300.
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

// One column as it goes into a block.
struct Column {
    // SQLite's type code. Any code other than integer, float and text is written as a bare type
    // byte, which cell hands back with no value.
    int type = SQLITE_NULL;
    std::int64_t number = 0;
    double real = 0;
    // Borrowed, not owned: the bytes must stay valid until encode has copied them into the block.
    const void* text = nullptr;
    std::size_t size = 0;

    // Must match what BlockWriter::put writes, byte for byte, since encode sizes the block from
    // it: text "abc" takes 1 + 1 + 3 = 5, integer -1 zigzags to 1 and takes 2, and a real always
    // takes 9.
    std::size_t encodedSize() const {
        switch (type) {
        case SQLITE_INTEGER:
            return 1 + varintSize(zigzag(number));
        case SQLITE_FLOAT:
            return 9;
        case SQLITE_TEXT:
            return 1 + varintSize(size) + size;
        default:
            return 1;
        }
    }
};

class BlockWriter {
public:
    // Writing starts past the skip table, which put fills in as it reaches each sixteenth column.
    BlockWriter(char* block, std::size_t columns) : block_(block), at_(block + 4 * skipEntries(columns)) {}
    void put(std::size_t i, const Column& c) {
        // Column i = 32 records its offset, counted from the start of the block, in entry 1 (bytes
        // 4 to 7); cell reads the same entry to jump there.
        if (i != 0 && i % kSkip == 0) {
            const auto offset = static_cast<std::uint32_t>(at_ - block_);
            std::memcpy(block_ + 4 * (i / kSkip - 1), &offset, 4);
        }
        *at_++ = static_cast<char>(c.type);
        switch (c.type) {
        case SQLITE_INTEGER:
            varint(zigzag(c.number));
            break;
        case SQLITE_FLOAT:
            // Kept in the machine's own byte order and read back with memcpy, because blocks cut
            // from an arena are not aligned.
            std::memcpy(at_, &c.real, 8);
            at_ += 8;
            break;
        case SQLITE_TEXT:
            varint(c.size);
            // Skipping the copy for an empty text keeps memcpy from being given the null pointer
            // of a default Column.
            if (c.size != 0) std::memcpy(at_, c.text, c.size);
            at_ += c.size;
            break;
        default:
            break;
        }
    }

private:
    // Low 7 bits first, with the top bit set on every byte but the last, which is the form
    // readVarint expects.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            *at_++ = static_cast<char>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        *at_++ = static_cast<char>(v);
    }
    char* block_;
    char* at_;
};

// Room for a block: from the arena when one is given (the block then shares the arena's chunk), else a
// block of its own.
std::shared_ptr<const char[]> allocate(std::size_t size, RowArena* arena, char*& out) {
    // The arena may cut the block from a shared chunk. Otherwise the block gets a heap array of
    // its own, at least one byte long.
    if (arena != nullptr) return arena->allocate(size, out);
    auto own = std::make_shared_for_overwrite<char[]>(size == 0 ? 1 : size);
    out = own.get();
    return own;
}

// Two passes: the sizes are summed first so the block is allocated once at its exact size, then
// each column is written. For NULL, 5, "ab" that is 1 + 2 + 4 = 7 bytes, with no skip table below
// 17 columns. Columns may be a vector or a plain array of Column.
template <class Columns>
std::shared_ptr<const char[]> encode(const Columns& columns, std::size_t n, RowArena* arena) {
    std::size_t size = 4 * skipEntries(n);
    for (std::size_t i = 0; i < n; ++i)
        size += columns[i].encodedSize();
    char* at = nullptr;
    auto block = allocate(size, arena, at);
    BlockWriter w(at, n);
    for (std::size_t i = 0; i < n; ++i)
        w.put(i, columns[i]);
    return block;
}

} // namespace

// Blocks over 16 KiB get an array of their own. Smaller ones are cut one after another from a 64
// KiB chunk, and a new chunk is started when a block does not fit in what is left, leaving the
// tail of the old one unused: with 60000 bytes used, a 6000-byte block starts a new chunk.
std::shared_ptr<const char[]> RowArena::allocate(std::size_t size, char*& out) {
    constexpr std::size_t kChunk = 64 * 1024;
    if (size > kChunk / 4) {
        auto own = std::make_shared_for_overwrite<char[]>(size);
        out = own.get();
        return own;
    }
    if (!chunk_ || used_ + size > kChunk) {
        chunk_ = std::make_shared_for_overwrite<char[]>(kChunk);
        used_ = 0;
    }
    out = chunk_.get() + used_;
    used_ += size;
    // Shares the chunk: the chunk lives while any of its rows does.
    return std::shared_ptr<const char[]>(chunk_, out);
}

// order_ holds the positions 0 to n-1 sorted by their names without regard to case, so find can
// binary-search them.
RowLayout::RowLayout(std::vector<std::string> names) : names_(std::move(names)) {
    order_.resize(names_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int>(i);
    // Stable, so that of two equal names the first keeps coming first.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        return CaseLess{}(names_[static_cast<std::size_t>(a)], names_[static_cast<std::size_t>(b)]);
    });
}

// lower_bound gives the first position whose name is not below the one sought, and that position
// matches only if the sought name is not below it either. With names {"b", "A", "a"}, order_ is
// {1, 2, 0} and find("a") returns 1.
int RowLayout::find(std::string_view name) const {
    auto it = std::lower_bound(order_.begin(), order_.end(), name, [this](int pos, std::string_view n) {
        return CaseLess{}(names_[static_cast<std::size_t>(pos)], n);
    });
    if (it == order_.end() || CaseLess{}(name, names_[static_cast<std::size_t>(*it)])) return -1;
    return *it;
}

// Values past the layout's size are ignored. Missing ones stay NULL, as does any value that is not
// an integer, real or string. The block is an array of its own and string bytes are copied into
// it, so the values may go away afterwards.
Row::Row(std::shared_ptr<const RowLayout> layout, const std::vector<SqlValue>& values)
    : layout_(std::move(layout)) {
    const std::size_t n = layout_->size();
    std::vector<Column> columns(n);
    for (std::size_t i = 0; i < n && i < values.size(); ++i) {
        const SqlValue& v = values[i];
        Column& c = columns[i];
        if (const auto* x = std::get_if<std::int64_t>(&v)) {
            c.type = SQLITE_INTEGER;
            c.number = *x;
        } else if (const auto* d = std::get_if<double>(&v)) {
            c.type = SQLITE_FLOAT;
            c.real = *d;
        } else if (const auto* s = std::get_if<std::string>(&v)) {
            c.type = SQLITE_TEXT;
            c.text = s->data();
            c.size = s->size();
        }
    }
    block_ = encode(columns, n, nullptr);
}

// Reads columns 0 to n-1 of the statement's current row by position, n being the layout's size. Up
// to 96 columns fit in the stack array; wider rows use the vector.
Row Row::read(Statement& st, RowArena* arena) {
    Row row;
    row.layout_ = st.layout();
    sqlite3_stmt* h = st.handle();
    const std::size_t n = row.layout_->size();
    Column few[96];
    std::vector<Column> many;
    Column* columns = few;
    if (n > std::size(few)) {
        many.resize(n);
        columns = many.data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int k = static_cast<int>(i);
        Column& c = columns[i];
        c.type = sqlite3_column_type(h, k);
        switch (c.type) {
        case SQLITE_INTEGER:
            c.number = sqlite3_column_int64(h, k);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_column_double(h, k);
            break;
        case SQLITE_NULL:
            break;
        default:
            // Blobs are read as texts, as the host reads every column. The text stays valid until the
            // statement steps again, since no other column is converted.
            c.type = SQLITE_TEXT;
            // sqlite3_column_text is called before sqlite3_column_bytes, so the count is that of
            // the converted text.
            c.text = sqlite3_column_text(h, k);
            c.size = static_cast<std::size_t>(sqlite3_column_bytes(h, k));
            break;
        }
    }
    // encode copies the texts into the block, so the row stays valid after the statement steps on.
    row.block_ = encode(columns, n, arena);
    return row;
}

// A linear, case-insensitive scan of the columns set on this row; null when none have been set.
const SqlValue* Row::changed(std::string_view column) const {
    if (!changed_) return nullptr;
    for (const auto& [name, value] : *changed_)
        if (sameName(name, column)) return &value;
    return nullptr;
}

// False for a default-constructed row or an unknown name. From column 16 on, the skip table gives
// the offset of the nearest lower multiple of 16: for i = 37, entry 1 leads to column 32, and the
// loop steps over 32 to 36 before decoding 37. The length of each skipped column is still decoded
// so the walk can step past it. The loop ends because find only returns positions below the
// layout's size. out.text points into the block and is valid as long as the block is.
bool Row::cell(std::string_view column, Cell& out) const {
    if (!layout_ || !block_) return false;
    const int found = layout_->find(column);
    if (found < 0) return false;
    const auto i = static_cast<std::size_t>(found);
    const char* base = block_.get();
    const char* p = base + 4 * skipEntries(layout_->size());
    std::size_t k = 0;
    if (i >= kSkip) {
        std::uint32_t offset = 0;
        std::memcpy(&offset, base + 4 * (i / kSkip - 1), 4);
        p = base + offset;
        k = i / kSkip * kSkip;
    }
    for (;; ++k) {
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

// Text is copied into a new string; NULL and any other type give monostate.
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

// True for a column set on the row even when the block has no such column.
bool Row::has(std::string_view column) const {
    Cell c;
    return changed(column) != nullptr || cell(column, c);
}

// A value given to set wins over the block; an unknown column reads as NULL.
SqlValue Row::value(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return *v;
    Cell c;
    if (!cell(column, c)) return std::monostate{};
    return c.value();
}

// A text column is copied straight from the block without building a SqlValue; other types go
// through sqlText. An unknown column gives an empty string.
std::string Row::text(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return sqlText(*v);
    Cell c;
    if (!cell(column, c)) return {};
    if (c.type == SQLITE_TEXT) return std::string(c.text);
    return sqlText(c.value());
}

// A text column is converted by sqlIntOfText straight from the block's bytes; an unknown column
// gives 0.
std::int64_t Row::num(std::string_view column) const {
    if (const SqlValue* v = changed(column)) return sqlInt(*v);
    Cell c;
    if (!cell(column, c)) return 0;
    if (c.type == SQLITE_INTEGER) return c.number;
    if (c.type == SQLITE_TEXT) return sqlIntOfText(c.text);
    return sqlInt(c.value());
}

// The block never changes: a set value is kept beside it. Names match without regard to case and
// the first spelling is kept, so set("name", ...) after set("Name", ...) replaces that entry.
void Row::set(std::string_view column, SqlValue v) {
    if (!changed_) changed_ = std::make_unique<Changes>();
    for (auto& [name, value] : *changed_) {
        if (sameName(name, column)) {
            value = std::move(v);
            return;
        }
    }
    changed_->emplace_back(std::string(column), std::move(v));
}

// Layout and block are immutable and shared, while the set values are copied, so set on the copy
// leaves the original alone.
Row::Row(const Row& other)
    : layout_(other.layout_), block_(other.block_),
      changed_(other.changed_ ? std::make_unique<Changes>(*other.changed_) : nullptr) {}

Row& Row::operator=(const Row& other) {
    if (this != &other) {
        layout_ = other.layout_;
        block_ = other.block_;
        changed_ = other.changed_ ? std::make_unique<Changes>(*other.changed_) : nullptr;
    }
    return *this;
}

// Built from the column names on the first call and stored in cached_->layout when cached_ is set,
// else in ownLayout_, so rows read afterwards share it. The returned reference points at that
// stored pointer.
const std::shared_ptr<const RowLayout>& Statement::layout() {
    std::shared_ptr<const RowLayout>& layout = cached_ ? cached_->layout : ownLayout_;
    if (!layout) layout = std::make_shared<const RowLayout>(columnNames());
    return layout;
}

} // namespace orvex::host
