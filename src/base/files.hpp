#pragma once
// Files written whole: under a temporary name beside their final one, then moved into place, so that a
// reader (or another process doing the same) never sees half a file.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace orvex::base {

// A name beside `file` that no other writer uses: ".<name>.<purpose>-<process>-<count>-<random>". Two
// processes (or two writers in one) never share it.
inline std::filesystem::path temporarySibling(const std::filesystem::path& file, std::string_view purpose) {
    static std::atomic<unsigned> counter{0};
    static const unsigned long long salt = std::random_device{}();
    std::string name(1, '.');
    name += file.filename().string();
    name += '.';
    name += purpose;
    for (const unsigned long long part : {static_cast<unsigned long long>(::getpid()),
                                          static_cast<unsigned long long>(++counter), salt % 1000000007ull}) {
        name += '-';
        name += std::to_string(part);
    }
    return file.has_parent_path() ? file.parent_path() / name : std::filesystem::path(name);
}

// Gives a complete temporary file its final name, which must not exist yet: an existing file is never
// replaced, also when another process creates it meanwhile. Throws std::runtime_error with the reason.
inline void placeNewFile(const std::filesystem::path& temp, const std::filesystem::path& file) {
    std::error_code ec;
    // A hard link fails when the name exists, so the check and the move are one step.
    std::filesystem::create_hard_link(temp, file, ec);
    if (!ec) {
        std::filesystem::remove(temp, ec);
        return;
    }
    if (std::filesystem::exists(file)) throw std::runtime_error("'" + file.string() + "' exists already");
    // Some file systems have no hard links: a rename is the next best.
    std::filesystem::rename(temp, file, ec);
    if (ec) throw std::runtime_error("cannot name the file '" + file.string() + "': " + ec.message());
}

// Writes `content` to `file`, replacing it whole: through a temporary sibling renamed over it.
// Returns false (and leaves `file` as it was) when that cannot be done.
inline bool replaceFile(const std::filesystem::path& file, std::string_view content) {
    const std::filesystem::path temp = temporarySibling(file, "tmp");
    std::error_code ec;
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(content.data(), static_cast<std::streamsize>(content.size()));
        f.flush();
        if (!f) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace orvex::base
