/*
 * Moves octets between one TCP socket and the rest of the server. Read() gathers input and has it
 * cut into frames for the switchboard or parsed as one HTTP request. Write() advances a pending
 * fetch, moves the member's waiting frames into the output and sends what the socket takes. Once
 * there is a response, later input is dropped and the connection closes when the last octet has
 * left. Write() must be called regularly even with nothing to send, because it also ends idle
 * connections.
 */
#include "server/gateway/connection.h"

#include <utility>

#include "platform/os/random.h"
#include "server/gateway/served_files.h"

namespace korvo::server {
namespace {

constexpr std::size_t kReadSize = 64 << 10;
// Bounds one call to 16 reads of 64 KiB, 1 MiB in all, so that a fast sender cannot hold the
// caller for long.
constexpr int kMaxReadsAtOnce = 16;

bool IsTemporary(os::SocketError error) {
  return error == os::SocketError::kWouldBlock || error == os::SocketError::kInterrupted;
}

}  // namespace

Connection::Connection(os::Socket socket, const Services& services, Ticks now)
    : socket_(std::move(socket)), services_(services), lastActive_(now) {}

Connection::~Connection() {
  // Detach() erases what member_ points to, so the pointer is dead from here on.
  if (member_) services_.switchboard.Detach(*member_);
}

void Connection::Read(Ticks now) {
  std::array<std::uint8_t, kReadSize> buffer;
  for (int reads = 0; reads < kMaxReadsAtOnce && !IsOver(); ++reads) {
    const os::Transfer got = socket_.Receive(buffer);
    if (IsTemporary(got.error)) return;
    if (got.bytes == 0) return socket_.Close();
    // Input is still received, though dropped, so that the peer's closing is noticed during a
    // fetch or a response.
    if (services_.script.deafToTcp || responded_ || fetch_) continue;

    lastActive_ = now;
    in_.append(reinterpret_cast<const char*>(buffer.data()), got.bytes);
    // A hello begins with the high byte of its length.
    member_ || in_.front() == '\0' ? TakeFrames() : TakeRequest(now);
    if (responded_) return;
  }
}

void Connection::TakeFrames() {
  BytesView rest = in_;
  // One read may bring several frames or part of one; an incomplete frame stays in in_ for the
  // next call.
  for (std::size_t size = Frame::SizeOf(rest); size != 0 && !IsOver(); size = Frame::SizeOf(rest)) {
    // Tested before waiting for the rest: after a bad length there is no telling where the next
    // frame begins.
    if (!Frame::IsValidSize(size)) return socket_.Close();
    if (size > rest.size()) break;
    if (const std::optional<Frame> frame = Frame::Parse(rest.substr(0, size))) OnFrame(*frame);
    rest.remove_prefix(size);
  }
  // The views into in_ are no longer needed here. With 100 octets held and 30 left over, the first
  // 70 go.
  in_.erase(0, in_.size() - rest.size());
}

void Connection::OnFrame(const Frame& frame) {
  if (member_) return services_.switchboard.Route(*member_, frame);
  // The first frame must be a hello. Any other, or a failed Attach(), leaves member_ null and
  // closes the connection.
  if (frame.command == Frame::kHello || frame.command == Frame::kPluginHello) {
    member_ = services_.switchboard.Attach(socket_.LocalAddress().host, frame.command == Frame::kPluginHello);
  }
  if (!member_) return socket_.Close();
  member_->frames.push_back(Frame{Frame::kAccepted, member_->address, {}}.Encode());
}

void Connection::TakeRequest(Ticks now) {
  const HttpRequest request = HttpRequest::Parse(in_);
  if (request.state == HttpRequest::State::kIncomplete) return;
  if (request.state == HttpRequest::State::kMalformed)
    return Respond(HttpResponse::Error(HttpStatus::kBadRequest));

  const Address asked = socket_.LocalAddress();
  if (Tunnel::IsFor(request)) return Respond(services_.tunnel.Answer(request, asked.host, now));
  // Set before the responses below, since Respond() leaves out the body for HEAD while the head
  // still states its length.
  wantsBody_ = request.method != "HEAD";
  if (wantsBody_ && request.method != "GET")
    return Respond(HttpResponse::Error(HttpStatus::kMethodNotAllowed));
  if (FileFetch::IsFor(request)) return StartFetch(request, now);
  Respond(ServeFile(services_.root, request.path, asked));
}

void Connection::StartFetch(const HttpRequest& request, Ticks now) {
  const std::optional<FileFetch::Link> link = FileFetch::LinkIn(request);
  if (!link) return Respond(HttpResponse::Error(HttpStatus::kBadRequest));
  const Avatar* offerer = services_.community.FindAvatar(link->avatar);
  if (!offerer || !offerer->session) return Respond(HttpResponse::Error(HttpStatus::kNotFound));
  // The random ticket keeps late chunks of an earlier fetch of the same offer out of this one.
  fetch_.emplace(services_.switchboard, offerer->path, link->offer, os::Random32(), now);
}

void Connection::OnFileChunk(Address sender, BytesView packet, Ticks now) {
  if (!fetch_) return;
  fetch_->OnChunk(sender, packet, now);
  lastActive_ = now;
}

void Connection::Respond(const HttpResponse& response) {
  out_ = response.Head();
  if (wantsBody_) out_ += response.body;
  responded_ = true;
  fetch_.reset();
}

void Connection::Write(Ticks now) {
  if (IsOver()) return;
  if (const std::optional<HttpResponse> page = fetch_ ? fetch_->Advance(now) : std::nullopt) Respond(*page);
  // While the socket is full, frames stay in the member's queue, which is bounded.
  if (member_ && out_.empty()) {
    for (const Bytes& frame : std::exchange(member_->frames, {})) out_ += frame;
  }
  // A partial send leaves sent_ inside out_, and the next call goes on from there.
  while (sent_ < out_.size()) {
    const os::Transfer put = socket_.Send(AsOctets(BytesView(out_).substr(sent_)));
    if (IsTemporary(put.error)) break;
    if (!put.ok()) return socket_.Close();
    sent_ += put.bytes;
    // Sending counts as activity only for a response; a member's client has to send something
    // itself to stay connected.
    if (responded_) lastActive_ = now;
  }
  if (sent_ == out_.size()) {
    out_.clear();
    sent_ = 0;
  }
  if ((responded_ && out_.empty()) || now - lastActive_ > services_.script.sessionTimeout) socket_.Close();
}

}  // namespace korvo::server
