// A session's connection: one datagram interface over four transports.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "netlib/transport/chfifo.h"
#include "netlib/transport/chnhttp.h"
#include "netlib/transport/chnpack.h"
#include "netlib/transport/chnplugin.h"
#include "netlib/transport/chnsock.h"
#include "netlib/transport/chproxyprot.h"
#include "netlib/transport/chtimer.h"
#include "netlib/transport/packet.h"
#include "platform/os/clock.h"
#include "platform/os/socket.h"

namespace korvo {

enum class chnConnMode : char { kUdp = 'U', kDirectTcp = 'D', kCsProxy = 'T', kTunnel = 'H' };

enum class chnConnState { kClosed, kConnecting, kGreeted, kUp };

/** Nothing here waits: the transport moves on only inside Poll and SendTo. An attempt that brings no data in
 *  time gives way to another transport; a connection that was up and is lost stays lost. */
class chnConn {
 public:
  /** The proxy matters only to the two modes that use one. */
  chnConn(chnConnMode mode, os::Address server, os::Address proxy, const chnLocalBinding& binding);

  /** Makes a new socket and starts to connect. */
  chnErr Open();

  /** Moves the transport on at `now` and queues all that has arrived. Envelopes are acknowledged, and file
   *  requests answered, on the spot. */
  void Poll(chTick now);

  /** Hands over the oldest datagram that has arrived, in place of the one that `datagram` held, whose room
   *  the connection takes back. With none left: kChnWouldBlock, or the failure that Poll met. */
  chnErr Receive(os::Datagram& datagram) {
    if (!received_.empty()) {
      HandOverQueued(datagram);
      return kChnOk;
    }
    if (!kept_.empty()) {
      HandOverKept(datagram);
      return kChnOk;
    }
    if (loss_ != kChnOk) return loss_;
    return readError_ != kChnOk ? readError_ : kChnWouldBlock;
  }

  /** Whether Receive would answer kChnWouldBlock. */
  bool HasNothingToHandOver() const {
    return received_.empty() && kept_.empty() && loss_ == kChnOk && readError_ == kChnOk;
  }

  /** Whether the latest Poll found the socket empty, and all that it read has been handed over. */
  bool Drained() const { return socketEmptied_ && received_.empty() && kept_.empty(); }

  /** Sends a packet at `now`, or keeps it until the transport is up. */
  chnErr SendTo(std::string_view packet, os::Address to, chTick now);

  /** Notes a packet that is known to come from a server. False when it is to be dropped. */
  bool AdmitFromServer(std::string_view packet) {
    // Only these say anything to the connection.
    const auto type = packet.empty() ? uint8_t{0} : static_cast<uint8_t>(packet.front());
    return (type != PKT_OPEN_SESSION_REPLY && type != PKT_OPEN_SCENE_REPLY && type != PKT_ERROR) ||
           NoteFromServer(packet);
  }

  /** Ends the once-a-second resending of the login. */
  void DropSavedLogin() { login_.reset(); }

  /** The port that its socket is bound to; 0 without a socket. */
  uint16_t LocalPort() const { return socket_.IsOpen() ? socket_.LocalAddress().port : 0; }

 private:
  using Seconds = int64_t;

  // The attempts' deadlines and the once-a-second work count seconds of the calendar.
  static Seconds NowSeconds() { return os::NowUnixSeconds(); }

  // A flood must not keep the host inside one call.
  static constexpr int kMaxReadsPerPoll = 128;
  static constexpr size_t kMaxDatagramsPerPoll = 4096;

  struct Tunnel {
    uint32_t id = 0;
    Seconds pollInterval = 1;
    size_t packetLimit = 12;
    std::optional<os::Datagram> heldPosition;
    std::optional<chnHttpRequest> request;  // until it is answered
    int resends = 0;
    std::optional<Seconds> waitingSince;        // while a request is outstanding
    std::optional<chTick> earliestNextRequest;  // once it has been answered
    bool urgent = false;
    chnHttpReplyReader reply;
  };

  // chnconn.cpp: opening, time-outs and the receiving side.
  bool SocketIsConnected(Seconds connectLimit);
  void ChooseModeForPlugIn();
  // True when it has restarted the connection. An attempt that has brought data has not timed out.
  bool CheckTimeout() { return !lastData_ && CheckSilence(); }
  bool CheckSilence();
  void GiveUpAttempt();
  chnErr SendRefusedBySystem(std::string_view packet, os::Address to);
  chnConnMode FallbackMode() const;
  void FallBackTo(chnConnMode mode);
  void Restart();
  void NoteData(Seconds now);
  void Tick(Seconds now);
  void StateUDP(Seconds now);
  bool Arrive(std::string_view packet, os::Address from);
  // True when the packet is to be handed over. Inline, for most packets need nothing on the spot; and the
  // sender is read only for those that are answered.
  bool Accept(std::string_view packet, const os::Address& from) {
    const uint8_t type = chnpackType(packet);
    if (type == PKT_FILE_REQUEST || type == PKT_RELIABLE) return AnswerOnTheSpot(packet, from);
    return !packet.empty();
  }
  bool AnswerOnTheSpot(std::string_view packet, os::Address from);
  void Queue(std::string_view packet, os::Address from);
  void QueueKept() {
    if (!kept_.empty()) QueueKeptSlots();
  }
  void QueueKeptSlots();
  void HandOverQueued(os::Datagram& datagram);
  void HandOverKept(os::Datagram& datagram);
  void AnswerFileRequest(std::string_view request, os::Address from);
  bool NoteFromServer(std::string_view packet);

  // chnconn_send.cpp
  bool PollIsDue(chTick now);
  chnErr SendOffering(std::string_view packet, os::Address to);
  chnErr SendPacket(std::string_view packet, os::Address to);
  chnErr SendLogin(std::string_view packet, os::Address to);
  chnErr SendEagerly(std::string_view packet, os::Address to);
  chnErr SendClose(std::string_view packet, os::Address to);
  chnErr SendTunnelledEnvelope(std::string_view packet, os::Address to);
  // Inline, for most packets go out through them and nothing else.
  chnErr EncodeAndSend(std::string_view packet, os::Address to) {
    return chnPlugInInUse() ? EncodeForPlugIn(packet, to) : Send(packet, to);
  }
  chnErr EncodeForPlugIn(std::string_view packet, os::Address to);
  chnErr Send(std::string_view packet, os::Address to) {
    if (mode_ != chnConnMode::kUdp) return SendFramed(packet, to);
    const os::SocketError error = socket_.SendTo(AsBytes(packet), to).error;
    if (error == os::SocketError::kAccessDenied) [[unlikely]]
      return SendRefusedBySystem(packet, to);
    return chnSockError(error);
  }
  chnErr SendFramed(std::string_view packet, os::Address to);
  chnErr FlushPending();
  void FreePending();
  void EnsurePlugInContext();

  // chnconn_tcp.cpp
  void StateTCP();
  void GreetOverTcp();
  void ReadFrames();
  std::optional<std::string_view> ReadStream();
  void OnFrame(std::string_view bytes);
  void OnAccepted(std::string_view payload);
  void OnRedirect(os::Address to);

  // chnconn_tunnel.cpp
  void StateHTTP();
  bool RequestIsDue() const;
  void SendRequest();
  void ComposeRequest();
  chnErr HoldPosition(std::string_view packet, os::Address to);
  void FlushPosition();
  void ReadLines();
  void OnReplyLine(const chnHttpReplyReader::Line& line);
  void TakeTunnelId(std::string_view payload);
  void PollEagerly();

  const chnConnMode configuredMode_;
  const os::Address proxy_;
  const chnLocalBinding binding_;
  chnConnMode mode_;
  os::Address destination_;  // where TCP connects, and whom the tunnel's requests name; redirects move it
  chnConnState state_ = chnConnState::kClosed;
  os::Socket socket_;
  bool hasBeenUp_ = false;
  chnErr loss_ = kChnOk;        // final
  chnErr readError_ = kChnOk;   // of the latest Poll
  bool socketEmptied_ = false;  // by the latest Poll

  Seconds attemptStart_;
  Seconds connectStart_ = 0;
  Seconds connectDone_ = 0;
  std::optional<Seconds> lastData_;  // of this attempt
  std::optional<Seconds> firstData_;
  Seconds lastTick_ = 0;
  chTick lastPoll_ = 0;  // the time of the latest Poll
  int sendsSincePoll_ = 0;

  // The slots of the batch whose datagrams wait to be handed over, in the order in which they came; both
  // ends are 0 when none waits.
  struct KeptSlots {
    std::array<uint8_t, os::Socket::kLargestBatch> slots{};
    size_t first = 0;
    size_t end = 0;

    bool empty() const { return first == end; }
  };

  // What arrived lies in the queue, and after it in the batch's kept slots until the batch must read again.
  // A poll reads all that the socket holds, though the session hands datagrams over a few at a time: each
  // envelope is acknowledged, and each file request answered, as it is read, not once the datagrams before
  // it have been handled. So a burst longer than a batch outlives its slots, and a datagram waits in the
  // queue in a copy of its size, for a burst that waits must not hold a largest datagram's room for each one.
  os::DatagramBatch batch_;
  KeptSlots kept_;
  chFifo<os::Datagram> received_;
  // A room that a handed over datagram gave back, of the other kind than the one that it holds now.
  os::Datagram aside_;
  int droppedErrors_ = 0;

  std::optional<os::Datagram> login_;
  Seconds loginSent_ = 0;
  int loginResends_ = 0;

  std::string pending_;  // frames, or tunnel lines, that wait for the transport
  size_t pendingCount_ = 0;
  chnStreamWriter stream_;
  chnFrameSplitter frames_;
  Tunnel tunnel_;
  std::unique_ptr<chnPlugInContext> plugIn_;
};

}  // namespace korvo
