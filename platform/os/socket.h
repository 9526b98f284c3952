#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "platform/os/address.h"
#include "platform/os/descriptor.h"

namespace korvo::os {

enum class SocketError {
  kNone,
  kWouldBlock,
  kInProgress,
  kAlready,
  kInterrupted,
  kInvalid,
  kNotSocket,
  kNotConnected,
  kIsConnected,
  kRefused,
  kReset,  // also a send to a peer that has closed
  kTimedOut,
  kAddressInUse,
  kAddressNotAvailable,
  kHostUnreachable,
  kNetworkUnreachable,
  kNetworkDown,
  kMessageSize,
  kNoBuffers,
  kAccessDenied,
  kOther,
};

/** A few words for a person: "address already in use". */
const char* Describe(SocketError error);

/** What a send or a receive did. A stream receive of 0 bytes without an error means the peer has closed. */
struct Transfer {
  size_t bytes = 0;
  SocketError error = SocketError::kNone;

  bool ok() const { return error == SocketError::kNone; }
};

/** A datagram and the other end's address, in a room of its own: the room of the batch slot that read it,
 *  or a copy of its size. A move hands the room on, so that whatever views its bytes stays good. */
class Datagram {
 public:
  Datagram() = default;
  Datagram(std::span<const uint8_t> bytes, Address peer) { Copy(bytes, peer); }

  std::span<const uint8_t> bytes() const { return {room_.get(), length_}; }
  const Address& peer() const { return peer_; }

  /** Lays a copy out in the room, or in a new one of its size when the room is too small. */
  void Copy(std::span<const uint8_t> bytes, Address peer);

  friend void swap(Datagram& one, Datagram& other) noexcept {
    one.room_.swap(other.room_);
    std::swap(one.size_, other.size_);
    std::swap(one.length_, other.length_);
    std::swap(one.peer_, other.peer_);
  }

 private:
  friend class DatagramBatch;

  std::unique_ptr<uint8_t[]> room_;
  size_t size_ = 0;  // of the room
  size_t length_ = 0;
  Address peer_;
};

/** Slots for a batched receive, with what the system call needs laid out once, not at every call. */
class DatagramBatch {
 public:
  // Enough for a crowded scene's round of positions, so that a round is read in one call and handed over
  // from where it was read.
  static constexpr size_t kMostSlots = 128;

  /** `count` slots of `slotSize` bytes, at most kMostSlots. The room is left uninitialised, so that only the
   *  pages that datagrams reach become resident. */
  DatagramBatch(size_t count, size_t slotSize);
  ~DatagramBatch();
  DatagramBatch(const DatagramBatch&) = delete;
  DatagramBatch& operator=(const DatagramBatch&) = delete;

  size_t size() const { return count_; }
  /** The whole room of a slot. */
  std::span<uint8_t> room(size_t slot) const { return {rooms_[slot].get(), slotSize_}; }
  /** What the last receive put into a slot, and who sent it. */
  std::span<const uint8_t> bytes(size_t slot) const { return {rooms_[slot].get(), arrived_[slot].length}; }
  const Address& from(size_t slot) const { return arrived_[slot].from; }
  /** Whether the datagram was longer than its slot, and so was cut. */
  bool cut(size_t slot) const { return arrived_[slot].cut; }

  /** Whether the datagram's room is of a slot's size, and so can serve a slot. */
  bool FitsSlot(const Datagram& datagram) const { return datagram.size_ == slotSize_; }

  /** Hands what the last receive put into a slot over to `taken`, room and all, so that later receives
   *  leave it alone. The slot reads on into the room that `taken` held before, or into a new one if that
   *  was not a slot's; rooms that go back and forth so allocate nothing. */
  void TakeOut(size_t slot, Datagram& taken);

 private:
  friend class Socket;
  struct Headers;
  struct Arrived {
    Address from;
    uint32_t length = 0;
    bool cut = false;
  };

  void TakeOutIntoNewRoom(size_t slot, Datagram& taken);

  size_t count_;
  size_t slotSize_;
  std::unique_ptr<uint8_t[]> rooms_[kMostSlots];
  Arrived arrived_[kMostSlots];
  std::unique_ptr<Headers> headers_;
};

/** An IPv4 socket that never blocks and never raises SIGPIPE. */
class Socket {
 public:
  static constexpr size_t kLargestBatch = DatagramBatch::kMostSlots;

  Socket() = default;

  /** A new socket; IsOpen() is false when the system has none to give. */
  static Socket Udp();
  static Socket Tcp();

  bool IsOpen() const { return static_cast<bool>(fd_); }
  int fd() const { return fd_.get(); }
  void Close() { fd_.Close(); }

  /** Port 0 picks a free one. A port that is in use fails, for UDP too. */
  SocketError Bind(Address address);
  Address LocalAddress() const;
  void SetReceiveBufferSize(int bytes);

  /** Binds and listens. */
  SocketError Listen(Address address);

  /** The next waiting connection; not open when there is none. */
  Socket Accept(Address* from = nullptr);

  /** Starts to connect, which usually answers kInProgress; IsWritable tells when it has succeeded. */
  SocketError Connect(Address address);

  /** Whether a send would be taken now. Never true after a connect that failed. */
  bool IsWritable() const;

  Transfer Send(std::span<const uint8_t> bytes);
  Transfer Receive(std::span<uint8_t> buffer);
  Transfer SendTo(std::span<const uint8_t> bytes, Address to);

  /** A datagram that is longer than the buffer is cut. */
  Transfer ReceiveFrom(std::span<uint8_t> buffer, Address& from);

  /** Fills the batch's slots in one system call; `bytes` of the result counts the datagrams. */
  Transfer ReceiveBatch(DatagramBatch& batch);

  /** For a server that is bound to any address and must answer from the one that was asked. After
   *  ReportDestinations, ReceiveAt also tells which host of this machine a datagram was sent to. */
  void ReportDestinations();
  Transfer ReceiveAt(std::span<uint8_t> buffer, Address& from, uint32_t& ownHost);
  Transfer SendFrom(std::span<const uint8_t> bytes, Address to, uint32_t ownHost);

 private:
  explicit Socket(int fd) : fd_(fd) {}

  Descriptor fd_;
};

/** A descriptor to wait for. `ready` also covers an error or a closed peer. */
struct Watch {
  int fd = -1;
  bool forWriting = false;  // as well as for reading
  bool ready = false;
};

/** Sleeps until one is ready, a signal comes, or that much real time has passed. Returns how many are ready.
 */
int WaitFor(std::span<Watch> watches, int milliseconds);

}  // namespace korvo::os
