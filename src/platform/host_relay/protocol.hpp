#pragma once
// The relay's wire format. Every message is a frame: a 32-bit little-endian length, then that many bytes,
// the first being the message's kind. Numbers are little-endian, texts are a 32-bit count of UTF-16 code
// units followed by the units, and a Variant is a one-byte tag followed by its value. Objects travel as
// handles: a side (none, the server's table, the client's table) and a number.
//
// The client opens with Hello and the server answers Welcome; after that either end sends requests and
// the other answers them (connection.hpp):
//   Names   handle name                      NamesReply   hresult dispid
//   Invoke  handle dispid wantResult         InvokeReply  hresult result excep(source description scode)
//           named-dispids args                            the final value of every by-reference argument
//   Create  progId                           Created      hresult object
//   Release handle references                (no answer)
#include "platform/com/dispatch.hpp"
#include "platform/host_relay/socket.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::host_relay {

enum class Op : std::uint8_t {
    Hello = 1,
    Welcome = 2,
    Names = 3,
    NamesReply = 4,
    Invoke = 5,
    InvokeReply = 6,
    Release = 7,
    Create = 8,
    Created = 9,
};

enum class Tag : std::uint8_t {
    Empty = 0,
    Int = 1,
    Bool = 2,
    String = 3,
    Object = 4,
    StringArray = 5,
    BoolRef = 6,
    IntRef = 7,
    StringRef = 8,
    ObjectRef = 9,
};

enum class Side : std::uint8_t { None = 0, Server = 1, Client = 2 };

struct ObjectRef {
    Side side = Side::None;
    std::uint32_t handle = 0;
};

// The largest frame either side accepts (a peer that announces more is not speaking this protocol).
constexpr std::uint32_t kMaxFrame = 64u << 20;
// The longest token a server reads before the peer has proved itself.
constexpr std::uint32_t kMaxHelloFrame = 256;

class Writer {
public:
    explicit Writer(Op op) { u8(static_cast<std::uint8_t>(op)); }
    void u8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void wide(const com::WideString& s);
    void text(const std::string& utf8) { wide(com::toWide(utf8)); }
    void object(ObjectRef o);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}
    Op op();
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    com::WideString wide();
    std::string text() { return com::fromWide(wide()); }
    ObjectRef object();
    // A count of items still to read, each at least `minSize` bytes; more than the frame holds is malformed.
    std::uint32_t count(std::size_t minSize);
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const char* take(std::size_t n);
    std::string bytes_;
    std::size_t at_ = 0;
};

// Sends one frame.
void sendFrame(Socket& s, const Writer& w);
// Reads one frame of at most `limit` bytes; false when the peer closed the connection between frames.
bool readFrame(Socket& s, std::string& frame, std::uint32_t limit = kMaxFrame);

using PutObject = std::function<ObjectRef(const std::shared_ptr<com::IDispatch>&)>;
using GetObject = std::function<std::shared_ptr<com::IDispatch>(ObjectRef)>;

// A variant's tag and value; a by-reference variant is sent as the value it points at, under its own tag.
// Objects become handles through `put`.
void writeVariant(Writer& w, const com::Variant& v, const PutObject& put);
// A variant as read: its plain value and whether the sender passed it by reference.
struct ReadVariant {
    com::Variant value;
    bool byRef = false;
};
ReadVariant readVariant(Reader& r, const GetObject& get);

} // namespace orvex::host_relay
