#pragma once
// Helpers shared by the host stand-in tests: raw SQL peeks at a repository file and narrowing shortcuts.
#include "platform/host/repository.hpp"
#include "platform/host/repository_builder.hpp"
#include "platform/host/store.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <string>

namespace orvex::host::testutil {

// A separate connection to a repository file, as another program would see it.
class Peek {
public:
    explicit Peek(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file;
    }
    ~Peek() { sqlite3_close(db_); }
    Peek(const Peek&) = delete;
    Peek& operator=(const Peek&) = delete;

    // The first column of the first row as text ("" for none or NULL).
    std::string text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) != nullptr)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    std::int64_t count(const std::string& table, const std::string& where = "1") {
        return std::stoll(text("SELECT COUNT(*) FROM " + table + " WHERE " + where));
    }

private:
    sqlite3* db_ = nullptr;
};

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

template <class T> std::shared_ptr<T> at(const ea::CollectionPtr& c, std::int32_t i) {
    auto item = com::queryInterface<T>(c->GetAt(i));
    EXPECT_NE(item, nullptr) << "item " << i << " has an unexpected kind";
    return item;
}

template <class T, class F> std::vector<std::string> names(const ea::CollectionPtr& c, F name) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < c->Count(); ++i)
        out.push_back(name(*at<T>(c, i)));
    return out;
}

} // namespace orvex::host::testutil
