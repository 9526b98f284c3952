/*
 * Wraps Linux IPv4 sockets so that failures come back as a SocketError instead of errno. Addresses
 * are in host byte order and are converted only around the system calls. A DatagramBatch owns its
 * rooms and the headers that point at them; ReceiveBatch fills the rooms in one call, and TakeOut
 * then swaps a filled room for a spare one. ReceiveAt and SendFrom carry this machine's own
 * address in a control message. WaitFor is the function that may sleep.
 */
#include "platform/os/socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace korvo::os {
namespace {

struct ErrorRow {
  int number;
  SocketError error;
  const char* text;
};

// Read in both directions. Several numbers may share one error, and Describe takes the first row
// that has it, so an EPERM is described as "permission denied". EAGAIN also covers EWOULDBLOCK,
// which is the same number on Linux.
constexpr ErrorRow kErrors[] = {
    {0, SocketError::kNone, "no error"},
    {EAGAIN, SocketError::kWouldBlock, "not ready"},
    {EINPROGRESS, SocketError::kInProgress, "still connecting"},
    {EALREADY, SocketError::kAlready, "already connecting"},
    {EINTR, SocketError::kInterrupted, "interrupted"},
    {EINVAL, SocketError::kInvalid, "invalid argument"},
    {EBADF, SocketError::kNotSocket, "no socket"},
    {ENOTCONN, SocketError::kNotConnected, "not connected"},
    {EISCONN, SocketError::kIsConnected, "already connected"},
    {ECONNREFUSED, SocketError::kRefused, "connection refused"},
    {ECONNRESET, SocketError::kReset, "connection lost"},
    {ECONNABORTED, SocketError::kReset, "connection lost"},
    {EPIPE, SocketError::kReset, "connection lost"},
    {ETIMEDOUT, SocketError::kTimedOut, "timed out"},
    {EADDRINUSE, SocketError::kAddressInUse, "address already in use"},
    {EADDRNOTAVAIL, SocketError::kAddressNotAvailable, "not an address of this machine"},
    {EHOSTUNREACH, SocketError::kHostUnreachable, "host unreachable"},
    {ENETUNREACH, SocketError::kNetworkUnreachable, "network unreachable"},
    {ENETDOWN, SocketError::kNetworkDown, "network down"},
    {EMSGSIZE, SocketError::kMessageSize, "message too long"},
    {ENOBUFS, SocketError::kNoBuffers, "out of buffers"},
    {ENOMEM, SocketError::kNoBuffers, "out of buffers"},
    {EACCES, SocketError::kAccessDenied, "permission denied"},
    {EPERM, SocketError::kAccessDenied, "not permitted"},  // what a firewall's rule answers a send
};

constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;

// A control message with its IP_PKTINFO content.
struct OwnHostMessage {
  size_t length;
  int level;
  int type;
  in_pktinfo info;
};
// The content must start where the system looks for it, right after the aligned control header.
static_assert(offsetof(OwnHostMessage, info) == CMSG_LEN(0));

SocketError ErrorOf(int number) {
  for (const ErrorRow& row : kErrors) {
    if (row.number == number) return row.error;
  }
  return SocketError::kOther;
}

// Reads errno, so a result has to come here straight from its system call, before another call can
// change it.
SocketError Status(int result) { return result < 0 ? ErrorOf(errno) : SocketError::kNone; }

Transfer TransferOf(ssize_t result) {
  return result < 0 ? Transfer{0, ErrorOf(errno)} : Transfer{static_cast<size_t>(result)};
}

sockaddr_in ToSystem(Address address) { return {AF_INET, htons(address.port), {htonl(address.host)}, {}}; }
Address FromSystem(const sockaddr_in& address) {
  return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}
sockaddr* Generic(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }

void SetOption(int fd, int level, int option, int value) {
  setsockopt(fd, level, option, &value, sizeof value);
}

// Polls without waiting. The answer may hold POLLERR or POLLHUP, which poll reports unasked;
// IsWritable relies on that when it demands POLLOUT and nothing else.
int EventsNow(int fd, short wanted) {
  pollfd entry{fd, wanted, 0};
  return poll(&entry, 1, 0) > 0 ? entry.revents : 0;
}

}  // namespace

// Each message points at the buffer and the peer of the same index, so the arrays share one heap
// block that stays in place as long as the batch lives.
struct DatagramBatch::Headers {
  mmsghdr messages[Socket::kLargestBatch];
  iovec buffers[Socket::kLargestBatch];
  sockaddr_in peers[Socket::kLargestBatch];
};

DatagramBatch::DatagramBatch(size_t count, size_t slotSize)
    : count_(std::min(count, kMostSlots)), slotSize_(slotSize), headers_(std::make_unique<Headers>()) {
  for (size_t i = 0; i < count_; ++i) {
    // A plain new leaves the bytes untouched, where make_unique would zero them and so touch the
    // pages.
    rooms_[i].reset(new uint8_t[slotSize]);
    headers_->buffers[i] = {rooms_[i].get(), slotSize};
    headers_->messages[i] = {
        {&headers_->peers[i], sizeof(sockaddr_in), &headers_->buffers[i], 1, nullptr, 0, 0}, 0};
  }
}

DatagramBatch::~DatagramBatch() = default;

void Datagram::Copy(std::span<const uint8_t> bytes, Address peer) {
  // A room never shrinks: one of 1500 bytes that takes a copy of 200 keeps its size_ of 1500, and
  // so still fits a slot of 1500.
  if (size_ < bytes.size()) {
    room_.reset(new uint8_t[bytes.size()]);
    size_ = bytes.size();
  }
  std::copy(bytes.begin(), bytes.end(), room_.get());
  length_ = bytes.size();
  peer_ = peer;
}

// Frees the room that `taken` held, so earlier views of its bytes end here. With size_ set to the
// slot's size, TakeOut passes its FitsSlot test and does not come back.
void DatagramBatch::TakeOutIntoNewRoom(size_t slot, Datagram& taken) {
  taken.room_.reset(new uint8_t[slotSize_]);
  taken.size_ = slotSize_;
  TakeOut(slot, taken);
}

void DatagramBatch::TakeOut(size_t slot, Datagram& taken) {
  if (!FitsSlot(taken)) return TakeOutIntoNewRoom(slot, taken);
  // From here on the slot holds the spare room, so bytes(slot) no longer shows the received data.
  // Take a slot out only once per receive.
  rooms_[slot].swap(taken.room_);
  taken.length_ = arrived_[slot].length;
  taken.peer_ = arrived_[slot].from;
  // Without this the next receive would write into the room just handed over. iov_len stays right
  // because both rooms are of the slot's size.
  headers_->buffers[slot].iov_base = rooms_[slot].get();
}

const char* Describe(SocketError error) {
  for (const ErrorRow& row : kErrors) {
    if (row.error == error) return row.text;
  }
  return "network error";
}

Socket Socket::Udp() { return Socket(socket(AF_INET, SOCK_DGRAM | kSocketFlags, 0)); }

Socket Socket::Tcp() {
  Socket stream(socket(AF_INET, SOCK_STREAM | kSocketFlags, 0));
  // Everything that we send is a small, whole message. Accepted sockets inherit this.
  SetOption(stream.fd(), IPPROTO_TCP, TCP_NODELAY, 1);
  return stream;
}

SocketError Socket::Bind(Address address) {
  sockaddr_in local = ToSystem(address);
  return Status(bind(fd(), Generic(local), sizeof local));
}

Address Socket::LocalAddress() const {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  getsockname(fd(), Generic(local), &size);
  return FromSystem(local);
}

void Socket::SetReceiveBufferSize(int bytes) { SetOption(fd(), SOL_SOCKET, SO_RCVBUF, bytes); }

SocketError Socket::Listen(Address address) {
  // A restarted server must not wait for its old connections to fade.
  SetOption(fd(), SOL_SOCKET, SO_REUSEADDR, 1);
  const SocketError error = Bind(address);
  return error != SocketError::kNone ? error : Status(listen(fd(), SOMAXCONN));
}

Socket Socket::Accept(Address* from) {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  // On Linux an accepted socket does not inherit the non-blocking flag, so it is asked for again.
  Socket accepted(accept4(fd(), Generic(peer), &size, kSocketFlags));
  if (from != nullptr) *from = FromSystem(peer);
  return accepted;
}

SocketError Socket::Connect(Address address) {
  sockaddr_in peer = ToSystem(address);
  return Status(connect(fd(), Generic(peer), sizeof peer));
}

// Linux calls a socket whose connect failed writable, and flags its error beside that.
bool Socket::IsWritable() const { return EventsNow(fd(), POLLOUT) == POLLOUT; }

Transfer Socket::Send(std::span<const uint8_t> bytes) {
  return TransferOf(send(fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

Transfer Socket::Receive(std::span<uint8_t> buffer) {
  return TransferOf(recv(fd(), buffer.data(), buffer.size(), 0));
}

Transfer Socket::SendTo(std::span<const uint8_t> bytes, Address to) {
  sockaddr_in peer = ToSystem(to);
  return TransferOf(sendto(fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL, Generic(peer), sizeof peer));
}

Transfer Socket::ReceiveFrom(std::span<uint8_t> buffer, Address& from) {
  sockaddr_in peer{};
  socklen_t size = sizeof peer;
  const Transfer received = TransferOf(recvfrom(fd(), buffer.data(), buffer.size(), 0, Generic(peer), &size));
  from = FromSystem(peer);
  return received;
}

Transfer Socket::ReceiveBatch(DatagramBatch& batch) {
  DatagramBatch::Headers& headers = *batch.headers_;
  const Transfer received = TransferOf(recvmmsg(fd(), headers.messages, batch.count_, 0, nullptr));
  // `bytes` counts datagrams here: with 3 received, slots 0 to 2 are renewed and the later ones
  // keep their old entries. After an error it is 0, and the loop does nothing.
  for (size_t i = 0; i < received.bytes; ++i) {
    msghdr& message = headers.messages[i].msg_hdr;
    batch.arrived_[i] = {FromSystem(headers.peers[i]), headers.messages[i].msg_len,
                         (message.msg_flags & MSG_TRUNC) != 0};
    // The system shortens an address's length to what it wrote.
    message.msg_namelen = sizeof(sockaddr_in);
  }
  return received;
}

void Socket::ReportDestinations() { SetOption(fd(), IPPROTO_IP, IP_PKTINFO, 1); }

Transfer Socket::ReceiveAt(std::span<uint8_t> buffer, Address& from, uint32_t& ownHost) {
  sockaddr_in peer{};
  iovec data{buffer.data(), buffer.size()};
  // Zeroed, so that ownHost comes out as 0 when the system adds no control message.
  OwnHostMessage own{};
  msghdr header{&peer, sizeof peer, &data, 1, &own, sizeof own, 0};
  const Transfer received = TransferOf(recvmsg(fd(), &header, 0));
  from = FromSystem(peer);
  // ipi_spec_dst is the local address to answer from; ipi_addr, the destination in the packet's
  // header, may be a broadcast address.
  ownHost = ntohl(own.info.ipi_spec_dst.s_addr);
  return received;
}

Transfer Socket::SendFrom(std::span<const uint8_t> bytes, Address to, uint32_t ownHost) {
  sockaddr_in peer = ToSystem(to);
  iovec data{const_cast<uint8_t*>(bytes.data()), bytes.size()};
  OwnHostMessage own{CMSG_LEN(sizeof own.info), IPPROTO_IP, IP_PKTINFO, {0, {htonl(ownHost)}, {}}};
  // The length leaves out the padding at the struct's end: on 64-bit Linux 28 bytes count, though
  // the struct takes 32.
  const msghdr header{&peer, sizeof peer, &data, 1, &own, CMSG_LEN(sizeof own.info), 0};
  return TransferOf(sendmsg(fd(), &header, MSG_NOSIGNAL));
}

int WaitFor(std::span<Watch> watches, int milliseconds) {
  std::vector<pollfd> entries;
  entries.reserve(watches.size());
  for (const Watch& watch : watches) {
    entries.push_back({watch.fd, static_cast<short>(watch.forWriting ? POLLIN | POLLOUT : POLLIN), 0});
  }
  // A negative time waits without limit. A signal makes poll return -1 and leaves each revents at
  // 0, so no watch is marked ready and the result is 0.
  const int ready = poll(entries.data(), entries.size(), milliseconds);
  for (size_t i = 0; i < watches.size(); ++i) watches[i].ready = entries[i].revents != 0;
  return std::max(ready, 0);
}

}  // namespace korvo::os
