#pragma once
// The little of the network the relay needs, the same on Linux and Windows (Winsock): a TCP socket on the
// loopback address only, whole-buffer sends and reads, a wait for a connection or for data with a time
// limit, random bytes from the system's secure source, and a file only its owner may read.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvex::host_relay {

// Anything that stops the relay: a refused connection, a lost peer, a malformed message, a file problem.
class RelayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Socket {
public:
    Socket() = default;
    ~Socket();
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // A listening socket on 127.0.0.1 with a port chosen by the system.
    static Socket listenLoopback();
    // A connection to 127.0.0.1:port.
    static Socket connectLoopback(std::uint16_t port);

    bool valid() const;
    std::uint16_t localPort() const;
    // The next connection; an invalid socket when none came within `wait`.
    Socket accept(std::chrono::milliseconds wait);
    // True when data (or the peer's close) is ready within `wait`.
    bool readable(std::chrono::milliseconds wait);
    void sendAll(const void* data, std::size_t size);
    // Reads exactly `size` bytes; false when the peer closed before the first byte. A close in the middle
    // throws.
    bool readAll(void* data, std::size_t size);
    // Ends both directions (the peer's reads see the close); the socket stays open until destroyed.
    void shutdownBoth();
    void close();

private:
    explicit Socket(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = -1;
};

// `count` bytes from the system's cryptographic random source, as lowercase hexadecimal.
std::string randomHex(std::size_t count);
// Whether the text equals the token, in a time that does not depend on where they differ.
bool tokensMatch(const std::string& text, const std::string& token);

// Writes `text` to `path` as a file that only its owner may read or write, replacing any file there; the
// text is complete when the file appears under its name.
void writePrivateFile(const std::filesystem::path& path, const std::string& text);

} // namespace orvex::host_relay
