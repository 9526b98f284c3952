/*
 * Runs a whole server on the loopback interface and talks to it through real sockets: datagrams,
 * framed TCP streams, the HTTP tunnel, offered files and plain file requests. The server has no
 * thread here. It works only inside Poll, which Read and Exchange call while they wait, so a test
 * that sends something must then read or poll. Timeouts follow a manual clock that a test moves
 * forward, so nothing waits for real seconds.
 */
#include <gmock/gmock.h>

#include "platform/os/files.h"
#include "server/gateway/udp_port.h"
#include "server/server.h"
#include "server/wire/frame.h"
#include "tests/server/hex.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

using namespace server;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr char kHello[] = "0006 0001 0000 000b";
constexpr char kLogin[] = "13 00000071 0001 00 01 00";

class ServerGateway : public testing::Test {
 protected:
  ServerGateway() {
    os::MakeDirectories(root + "worlds/");
    std::string error;
    // Port 0 lets the system choose a free one, which the next line reads back. The server listens
    // on every interface, so the tests address it by the loopback host.
    server = Server::Start({.address = {os::kAnyHost, 0}, .root = root}, error);
    address = {os::kLoopbackHost, server->address().port};
  }

  os::Socket Connect(const Bytes& bytes) {
    os::Socket socket = os::Socket::Tcp();
    socket.Connect(address);
    // Connecting does not block; the socket becomes writable once the connection stands.
    EXPECT_TRUE(Eventually([&] { return socket.IsWritable(); }));
    socket.Send(AsOctets(bytes));
    return socket;
  }

  /** Reads that many bytes, or until the server hangs up. */
  Bytes Read(os::Socket& socket, size_t count = Bytes::npos) {
    Bytes bytes;
    EXPECT_TRUE(Eventually([&] {
      server->Poll();
      uint8_t buffer[4096];
      os::Transfer got;
      // Never takes more than was asked for, so that the bytes of the next frame stay in the
      // socket for the next Read.
      while (bytes.size() < count &&
             (got = socket.Receive(std::span(buffer, std::min(sizeof buffer, count - bytes.size())))).bytes >
                 0) {
        bytes.append(reinterpret_cast<char*>(buffer), got.bytes);
      }
      // Only an empty socket means more waiting. Enough bytes, a hang-up or another error ends the
      // loop.
      return got.error != os::SocketError::kWouldBlock;
    }));
    return bytes;
  }

  Bytes Http(const std::string& request) {
    os::Socket socket = Connect(request);
    return Read(socket);
  }

  Bytes Post(const std::string& fields, const std::vector<Bytes>& frames) {
    // Every request opens with the version and a hello, which is kHello in tunnel text; the frames
    // follow, one to a line.
    std::string body = "v=1\r\nt=GMGHGGG0B\r\n";
    for (const Bytes& frame : frames) body += "t=" + ToTunnelText(frame) + "\r\n";
    const Bytes reply =
        Http(Format("POST http://x:1/%s/httptunnel.pl HTTP/1.0\r\nContent-length: %zu\r\n\r\n",
                    fields.c_str(), body.size()) +
             body);
    EXPECT_THAT(reply, StartsWith("HTTP/1.0 200 "));
    return reply.substr(reply.find("\r\n\r\n") + 4);
  }

  Bytes Exchange(os::Socket& socket, const Bytes& packet, Address to) {
    // With an empty packet this sends nothing and just waits for the next datagram.
    if (!packet.empty()) socket.SendTo(AsOctets(packet), to);
    uint8_t buffer[1024];
    os::Transfer got;
    EXPECT_TRUE(Eventually([&] {
      server->Poll();
      return (got = socket.ReceiveFrom(buffer, lastSender)).ok();
    }));
    return {reinterpret_cast<char*>(buffer), got.bytes};
  }

  static Bytes Data(Address far, const Bytes& packet) { return Frame{Frame::kData, far, packet}.Encode(); }

  // Members are destroyed from the last to the first, so the server is gone before its files and
  // its clock.
  os::ManualClock clock;
  os::TemporaryDirectory directory;
  std::string root = directory.path() + "root/";
  std::unique_ptr<Server> server;
  Address address;
  Address lastSender;
  os::Socket udp = os::Socket::Udp();
};

TEST_F(ServerGateway, AnswersFromTheAddressThatWasAsked) {
  const Address alias{0x7f000009, address.port};
  EXPECT_EQ(Exchange(udp, Hex(kLogin), alias), Hex("14 00000001 0001 00000071"));
  EXPECT_EQ(lastSender, alias);
}

TEST_F(ServerGateway, ATcpMemberIsReachedAtAPortOfItsOwnAndReachesOnlyMembers) {
  os::Socket stream = Connect({});
  // Goes byte by byte, so the server must put frames together from pieces and find where one ends
  // and the next begins.
  for (const char byte : Hex(kHello) + Data(address, Hex(kLogin))) {
    stream.Send(AsOctets({&byte, 1}));
    server->Poll();
  }
  // 14 bytes are the length field and the 12 that it announces. The address inside is the one
  // under which others reach this stream.
  const Bytes accepted = Read(stream, 14);
  EXPECT_THAT(accepted, StartsWith(Hex("000c 0001 0000 0015 7f000001")));
  const Address standIn = Frame::Parse(accepted)->address;
  // 14 bytes of frame head and 11 of packet.
  EXPECT_EQ(Read(stream, 25), Data(address, Hex("14 00000001 0001 00000071")));

  udp.Bind({os::kLoopbackHost, 0});
  // The datagram socket has not logged in yet, so this must be dropped. If it were passed on, the
  // next Exchange would receive it in place of the login's reply.
  stream.Send(AsOctets(Data(udp.LocalAddress(), "to a stranger")));
  server->Poll(1'000);
  EXPECT_EQ(Exchange(udp, Hex(kLogin), address), Hex("14 00000002 0001 00000071"));
  stream.Send(AsOctets(Data(udp.LocalAddress(), "ping")));
  EXPECT_EQ(Exchange(udp, {}, {}), "ping");
  EXPECT_EQ(lastSender, standIn);
  udp.SendTo(AsOctets("pong"), standIn);
  EXPECT_EQ(Read(stream, 18), Data(udp.LocalAddress(), "pong"));

  // A length of 4 is less than even the hello's 6, so no frame can follow from it.
  stream.Send(AsOctets(Hex("0004 0001 0000")));
  EXPECT_EQ(Read(stream), "") << "a bad length ends the stream";
  // One more round lets the server clear away the session of the closed stream.
  server->Poll();
  EXPECT_FALSE(server->community().HasSessionAt(standIn)) << "and with it the session";
  EXPECT_TRUE(server->community().HasSessionAt(udp.LocalAddress()));
}

TEST_F(ServerGateway, TheTunnelKnowsAResentRequest) {
  // The last part of the path is the tunnel's id, and zero asks for a new one.
  const std::string opening = Post("00000001/00000002/00000000", {});
  EXPECT_THAT(opening, EndsWith("\r\nv=1\r\n"));
  const std::string acceptedLine = opening.substr(0, opening.find('\n') + 1);
  const Bytes accepted = FromTunnelText(acceptedLine.substr(2));
  ASSERT_THAT(accepted, StartsWith(Hex("0010 0001 0000 0015 00000000 0000")));
  std::string id;
  // The id fills bytes 14 to 17 with the lowest first, so reading them backwards gives the digits
  // that the path needs.
  for (size_t i = 17; i >= 14; --i) id += Format("%02x", static_cast<uint8_t>(accepted.at(i)));

  int logins = 0;
  server->script().onPacket = [&](BytesView) { ++logins; };
  const std::string answer = "t=" + ToTunnelText(Data(address, Hex("14 00000001 0001 00000071"))) + "\r\n";
  // Both requests bear the mark 000000aa and differ only in time. The second counts as a repeat:
  // it gets the same answer, and the login is handled once.
  for (const char* time : {"/00000003/", "/0000000d/"}) {
    EXPECT_EQ(Post("000000aa" + (time + id), {Data(address, Hex(kLogin))}),
              acceptedLine + answer + "v=1\r\n");
  }
  EXPECT_EQ(logins, 1);

  server->community().SendHubMessage(HubKind::kInformation, "news");
  // A new mark makes each of these a request of its own. The news comes again because no
  // acknowledgement was sent, and three seconds are enough for the repeat to fall due.
  for (const char* nonce : {"000000bb", "000000cc"}) {
    EXPECT_THAT(Post(nonce + ("/0000000e/" + id), {}), HasSubstr("news")) << "until it is acknowledged";
    clock.Advance(3'000);
    server->Poll();
  }
  // After a hundred seconds of silence the tunnel is forgotten, and its id no longer brings back
  // the old acceptance.
  clock.Advance(100'000);
  server->Poll();
  EXPECT_THAT(Post("000000dd/0000000f/" + id, {}), testing::Not(StartsWith(acceptedLine)));
}

TEST_F(ServerGateway, AnOfferIsFetchedFromItsClientInSpiteOfALostRequest) {
  Exchange(udp, Hex(kLogin), address);
  Exchange(udp, Hex("01 00000001 0002 04 11000000 01 'P' 01 'A' 00 00"), address);
  // Acknowledges the envelope that came on entering, so that its repeats do not mix with the
  // packets awaited below.
  udp.SendTo(AsOctets(Hex("0e") + Exchange(udp, {}, {}).substr(1, 2)), address);

  os::Socket browser = Connect("GET /ftfetch?x=1&FID=U0000abcd&CID=00000004 HTTP/1.0\r\n\r\n");
  // The server turns the browser's request into a packet for the client that offers the file.
  const Bytes request = Exchange(udp, {}, {});
  // The eight bytes after the first are left out of the comparison.
  EXPECT_EQ(request.substr(0, 1) + request.substr(9), Hex("40 0000abcd 00000000 00004000"));
  // The request goes unanswered for 2.5 seconds and must be repeated unchanged.
  clock.Advance(2'500);
  EXPECT_EQ(Exchange(udp, {}, {}), request);
  // Each chunk gives its offset and length. The one at 12 arrives before the one at 0 and then
  // once more, yet the browser must get "hi!" exactly once. The first 12 bytes carry the file's
  // name and are not part of the download.
  for (const char* chunk :
       {"0000000c 00000003 'hi!'", "00000000 0000000c 'U0000000f' 00 'n' 00", "0000000c 00000003 'hi!'"}) {
    udp.SendTo(AsOctets('A' + request.substr(1, 12) + Hex(chunk)), address);
  }
  EXPECT_THAT(Read(browser), EndsWith("attachment; filename=\"n\"\r\n\r\nhi!"));
}

TEST_F(ServerGateway, ServesTheFilesOfItsRootAndNoOthers) {
  // Only the .vtx file has its placeholders filled in; the world goes out as it is, all 12 bytes
  // of it.
  os::WriteFile(root + "worlds/a b.wrl", "#VRML %PORT%");
  os::WriteFile(root + "w.vtx", "server %HOST%\nport %PORT%");
  // These files do exist, so a 404 for them means a refusal and not a missing file.
  for (const char* secret : {"server.ini", ".hidden", "../outside"}) os::WriteFile(root + secret, "secret");

  const Bytes world = Http("GET /worlds/a%20b.wrl?x=1 HTTP/1.1\r\nHost: h\r\n\r\n");
  EXPECT_THAT(world, testing::AllOf(HasSubstr("Content-Type: model/vrml\r\nContent-Length: 12\r\n"),
                                    EndsWith("\r\n\r\n#VRML %PORT%")));
  // The reply to HEAD ends with its headers.
  EXPECT_THAT(Http("HEAD /w.vtx HTTP/1.0\r\n\r\n"), EndsWith("\r\n\r\n"));
  // The request names no host, so the address of the connection fills the gap.
  EXPECT_THAT(Http("GET /w.vtx HTTP/1.0\r\n\r\n"),
              EndsWith(Format("server 127.0.0.1\nport %d", address.port)));

  // Paths are judged after decoding: %2e%2e counts as "..", and %00 must not hide the real name
  // behind a harmless ending. The oversized Content-Length is turned down without waiting for a
  // body.
  const std::pair<const char*, const char*> refused[] = {
      {"GET /../outside HTTP/1.0", "404"},
      {"GET /worlds/%2e%2e/%2e%2e/outside HTTP/1.0", "404"},
      {"GET /server.ini HTTP/1.0", "404"},
      {"GET /server.ini%00.wrl HTTP/1.0", "404"},
      {"GET /.hidden HTTP/1.0", "404"},
      {"GET /worlds HTTP/1.0", "404"},
      {"GET /ftfetch?FID=U00000001&CID=00000063 HTTP/1.0", "404"},
      {"GET /ftfetch?FIL=name HTTP/1.0", "400"},
      {"PUT /w.vtx HTTP/1.0", "405"},
      {"POST /httptunnel.pl HTTP/1.0", "400"},
      {"POST /a/b/c/httptunnel.pl HTTP/1.0\r\nContent-Length: 99999999999", "400"},
      {"nonsense", "400"},
  };
  for (const auto& [request, status] : refused) {
    EXPECT_THAT(Http(request + std::string("\r\n\r\n")), StartsWith("HTTP/1.0 " + std::string(status)))
        << request;
  }
}

}  // namespace
}  // namespace korvo::test
