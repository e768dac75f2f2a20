/*
 * Implements the relay's socket and file helpers over BSD sockets or Winsock. The platform
 * differences are kept to a few small functions in the anonymous namespace. A Socket owns one
 * native handle stored as an intptr_t, with -1 meaning none; moving it transfers the handle and
 * destroying it closes the handle. Failures carry the system's message for the last error through
 * fail, so each system call that can fail is checked right after it runs. randomHex, tokensMatch
 * and writePrivateFile supply the token, the comparison against it and the endpoint file that
 * Listener uses.
 */
#include "platform/host_relay/socket.hpp"

#include <cstring>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock2.h before windows.h
#include <bcrypt.h>
#include <windows.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvex::host_relay {

namespace {

#ifdef _WIN32
using Native = SOCKET;
// INVALID_SOCKET has all bits set, which reads back as -1 once stored in the intptr_t handle, so
// valid() tests the same value on both platforms.
const Native kNone = INVALID_SOCKET;

int lastError() {
    return WSAGetLastError();
}

void startNetwork() {
    // A static's initializer runs once per process, so WSAStartup is called only on first use; if
    // it throws, the next call tries again.
    static const bool started = [] {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw RelayError("the network could not be started");
        return true;
    }();
    (void)started;
}

void closeNative(Native s) {
    ::closesocket(s);
}

// As with poll, the result is the number of ready sockets, 0 on timeout and negative on error.
int waitFor(Native s, short events, std::chrono::milliseconds wait) {
    WSAPOLLFD p{};
    p.fd = s;
    p.events = events;
    return WSAPoll(&p, 1, static_cast<INT>(wait.count()));
}
#else
using Native = int;
const Native kNone = -1;

int lastError() {
    return errno;
}

void startNetwork() {}

void closeNative(Native s) {
    ::close(s);
}

int waitFor(Native s, short events, std::chrono::milliseconds wait) {
    pollfd p{};
    p.fd = s;
    p.events = events;
    int r;
    // A signal interrupts poll with EINTR, and the wait restarts with the full time, so the total
    // can run longer than wait.
    do {
        r = ::poll(&p, 1, static_cast<int>(wait.count()));
    } while (r < 0 && errno == EINTR);
    return r;
}
#endif

Native native(std::intptr_t h) {
    return static_cast<Native>(h);
}

// Must be called right after the failing call, before anything else can change errno or the
// Winsock error.
[[noreturn]] void fail(const std::string& what) {
    throw RelayError(what + " (" + std::system_category().message(lastError()) + ")");
}

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 asks the system for a free port, which localPort reads back.
    a.sin_port = htons(port);
    // Only the loopback address is used, so no other host can connect.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// On POSIX every socket is marked close-on-exec, so a child process started later does not hold
// the connection open.
Native newSocket() {
    startNetwork();
    Native s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == kNone) fail("cannot create a socket");
#ifndef _WIN32
    ::fcntl(s, F_SETFD, FD_CLOEXEC);
#endif
    return s;
}

// Turns off Nagle's algorithm so small request and reply frames go out at once; a failure here is
// ignored.
void noDelay(Native s) {
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
}

} // namespace

Socket::~Socket() {
    close();
}

Socket::Socket(Socket&& other) noexcept : handle_(other.handle_) {
    // The moved-from socket is left at -1 so its destructor does not close the handle.
    other.handle_ = -1;
}

Socket& Socket::operator=(Socket&& other) noexcept {
    // Self-move is skipped; otherwise close() would shut the very handle being kept.
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

bool Socket::valid() const {
    return handle_ != -1;
}

void Socket::close() {
    if (valid()) closeNative(native(handle_));
    // Reset even when already invalid, so close() may be called any number of times.
    handle_ = -1;
}

void Socket::shutdownBoth() {
#ifdef _WIN32
    if (valid()) ::shutdown(native(handle_), SD_BOTH);
#else
    if (valid()) ::shutdown(native(handle_), SHUT_RDWR);
#endif
}

Socket Socket::listenLoopback() {
    Native s = newSocket();
    // Owned before bind, so a failing bind or listen closes the socket through the destructor when
    // fail throws.
    Socket owner(static_cast<std::intptr_t>(s));
    sockaddr_in a = loopback(0);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) fail("cannot bind to 127.0.0.1");
    if (::listen(s, 4) != 0) fail("cannot listen on 127.0.0.1");
    return owner;
}

Socket Socket::connectLoopback(std::uint16_t port) {
    Native s = newSocket();
    Socket owner(static_cast<std::intptr_t>(s));
    sockaddr_in a = loopback(port);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        fail("cannot connect to 127.0.0.1:" + std::to_string(port));
    // Set only once connected; accept applies the same option to incoming sockets.
    noDelay(s);
    return owner;
}

std::uint16_t Socket::localPort() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (::getsockname(native(handle_), reinterpret_cast<sockaddr*>(&a), &n) != 0)
        fail("cannot read the socket's port");
    return ntohs(a.sin_port);
}

Socket Socket::accept(std::chrono::milliseconds wait) {
    // The listening socket turns readable when a connection is pending, so the accept below does
    // not block past wait.
    const int ready = waitFor(native(handle_), POLLIN, wait);
    if (ready < 0) fail("cannot wait for a connection");
    if (ready == 0) return Socket();
    Native c = ::accept(native(handle_), nullptr, nullptr);
    if (c == kNone) fail("cannot accept a connection");
#ifndef _WIN32
    ::fcntl(c, F_SETFD, FD_CLOEXEC);
#endif
    noDelay(c);
    return Socket(static_cast<std::intptr_t>(c));
}

bool Socket::readable(std::chrono::milliseconds wait) {
    const int ready = waitFor(native(handle_), POLLIN, wait);
    if (ready < 0) fail("cannot wait for data");
    return ready > 0;
}

void Socket::sendAll(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
#ifdef _WIN32
        // send takes an int length on Windows, so data goes out in pieces of at most 1 << 30
        // bytes.
        const int chunk = size > 1 << 30 ? 1 << 30 : static_cast<int>(size);
        const int n = ::send(native(handle_), p, chunk, 0);
#else
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(native(handle_), p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
#endif
        // A short send only moves the pointer on and loops; only 0 or an error stops it.
        if (n <= 0) fail("the relay's peer is gone");
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

bool Socket::readAll(void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < size) {
#ifdef _WIN32
        const std::size_t left = size - got;
        const int n = ::recv(native(handle_), p + got, left > 1 << 30 ? 1 << 30 : static_cast<int>(left), 0);
#else
        const ssize_t n = ::recv(native(handle_), p + got, size - got, 0);
        if (n < 0 && errno == EINTR) continue;
#endif
        // A close before any byte is a clean end between frames; after some bytes it breaks a
        // message.
        if (n == 0 && got == 0) return false;
        if (n == 0) throw RelayError("the relay's peer closed the connection in the middle of a message");
        if (n < 0) fail("cannot read from the relay's peer");
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string randomHex(std::size_t count) {
    std::string bytes(count, '\0');
#ifdef _WIN32
    if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(count),
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        throw RelayError("the system's random source failed");
#else
    std::size_t got = 0;
    while (got < count) {
        // getrandom may return fewer bytes than asked for and may be interrupted, hence the loop.
        const ssize_t n = ::getrandom(bytes.data() + got, count - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("the system's random source failed");
        got += static_cast<std::size_t>(n);
    }
#endif
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    // Each byte becomes two digits, high nibble first: 0xA7 gives "a7", so the result is twice
    // count long.
    for (unsigned char b : bytes) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

bool tokensMatch(const std::string& text, const std::string& token) {
    // Only the length can show in the timing; the loop below always runs over every byte.
    if (text.size() != token.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        diff |= static_cast<unsigned char>(text[i] ^ token[i]);
    return diff == 0;
}

void writePrivateFile(const std::filesystem::path& path, const std::string& text) {
    // Written beside the target under a fresh name, then renamed over it: a reader never sees half of it.
    std::filesystem::path temp = path;
    // Six random bytes give a twelve-digit suffix, so two writers of the same path do not share a
    // temporary file.
    temp += ".part-" + randomHex(6);
#ifdef _WIN32
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << text;
        f.close();
        if (!f) throw RelayError("cannot write \"" + temp.string() + "\"");
    }
#else
    // O_EXCL with O_NOFOLLOW creates a new file and refuses an existing file or symlink under the
    // temporary name; mode 0600 limits it to the owner from the moment it exists.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail("cannot create \"" + temp.string() + "\"");
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // errno is saved across close and unlink so that fail reports the write's error, not
            // theirs.
            const int e = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = e;
            fail("cannot write \"" + temp.string() + "\"");
        }
        done += static_cast<std::size_t>(n);
    }
    // A failing close can mean the data never reached the file, so it counts as a failed write.
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        fail("cannot write \"" + temp.string() + "\"");
    }
#endif
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // On failure the temporary file is removed so no part file is left beside the target.
        std::filesystem::remove(temp, ec);
        throw RelayError("cannot write \"" + path.string() + "\"");
    }
}

} // namespace orvex::host_relay
