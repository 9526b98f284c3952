// The external-protocol plug-in: a real shared library, signed with the real tool.
#include "netlib/transport/chnhttp.h"
#include "netlib/transport/chnsession.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "tests/netlib/transport/wire_fixture.h"
#include "tests/support/environment.h"
#include "tests/support/publisher.h"

namespace korvo::test {
namespace {

// The test plug-in's encoding.
std::string Wrapped(std::string packet) {
  // XOR undoes itself, so the same function also unwraps, once the leading 9B is taken off before
  // and after.
  for (char& byte : packet) byte ^= 0x5A;
  return '\x9B' + packet;
}

class PlugIn : public Wire {
 protected:
  PlugIn() {
    os::MakeDirectories(directory);
    // The first two tests set no name through parameter 4, and this is the file they get.
    Install(plugIn, "cs32ep.dll");
    publisher.BeTrustedIn(home.path());
    chnsessSetExtProtParam(0, directory.c_str());
    chnsessSetExtProtParam(1, "my-certificate");
    chnsessSetExtProtUse(true);
  }

  void Install(const std::string& file, const std::string& name) {
    os::CopyFile(file, directory + name);
    // Signs the copy in its place, so a file written over afterwards no longer matches its
    // signature.
    publisher.Sign(directory + name);
  }

  /** A session without the plug-in logs in by UDP; one with it never does. */
  static bool LoadsAs(const std::string& name) {
    chnsessSetExtProtParam(4, name.c_str());
    UdpHost server;
    WireClient client;
    EXPECT_EQ(client.Open(server.address()), 0);
    return server.Take().empty();
  }

  const std::string plugIn = os::ProgramDirectory() + "mask-plugin.so";
  const os::TemporaryDirectory home;
  const std::string directory = home.path() + "plug-ins/";
  // Declared after home because members are built in order of declaration and this one needs its
  // path.
  const ScopedVariable homeSetting{"KORVO_HOME", home.path()};
  Publisher publisher;
};

TEST_F(PlugIn, WrapsAllTrafficAndLetsNothingElseThrough) {
  TcpHost server;
  WireClient client;
  const auto frame = [&](const std::string& packet) { return DataFrame(server.address(), packet); };
  client.Open(server.address());
  client.Pump();
  ASSERT_TRUE(server.Accept());
  // The hello ends in 0C, the form for a session with the plug-in.
  EXPECT_THAT(server.Take(), Is("0006 0001 0000 000C"));
  server.Send("0006 0001 0000 0015");
  client.Pump();
  // Skips the 14-byte head of a data frame: four 16-bit fields, then the far host and port.
  const std::string wrappedLogin = server.Take().substr(14);
  const std::string login = Wrapped(wrappedLogin.substr(1)).substr(1);
  // The login begins 13 00000071, and XOR with 5A makes that 49 5A5A5A2B.
  EXPECT_THAT(wrappedLogin, Is("9B 49 5A5A5A2B ..."));

  // A bare 9B is the plug-in's handshake, answered with the certificate from parameter 1.
  server.SendBytes(frame("\x9B"));
  const std::string reply = Bytes(WithSequenceOf(login, "14 00000005 SSSS 00000071"));
  // This login reply is valid but not wrapped, so it must bring no event. Wrapped, the same bytes
  // log the client in further down.
  server.SendBytes(frame(reply));
  EXPECT_THAT(client.Events(), IsEmpty());
  EXPECT_EQ(server.Take(), frame("\x9Bmy-certificate"));

  server.SendBytes(frame(Wrapped(reply)) + frame(Wrapped(Bytes("0D 0102 00 83 00000000 'I' 'hi'"))));
  EXPECT_THAT(client.Events(), ElementsAre("login 5", "hub 2 hi$"));
  EXPECT_EQ(server.Take(), frame(Wrapped(Bytes("0E 0102"))) + frame(Wrapped(Bytes("15 00000005"))));

  // A packet starting with 9A goes out through the same connection unmasked.
  chnsessFromHandle(client.session)
      ->connection->SendTo(Bytes("9A 'control'"), server.address(), chTimerNow());
  EXPECT_EQ(server.Take(), frame(Bytes("9A 'control'")));

  chnsessSetExtProtUse(false);
  const WireClient plain;
  server.SendBytes(frame(Bytes("83 00000000 'I' 'unwrapped'")));
  EXPECT_THAT(client.Events(), ElementsAre("hub 2 unwrapped$"))
      << "a session without it turns it off for all";
}

TEST_F(PlugIn, WrapsTunnelTrafficAndItsHandshakeDoesNotWaitForThePoll) {
  TcpHost proxy;
  chnsessSetProxy("127.0.0.1", proxy.address().port);
  chnsessSetHttpProxy(true);
  // Appears only inside the frames, since all connections go to the proxy.
  const os::Address server{0x0A000001, 4000};
  const auto line = [&](const std::string& packet) { return chnHttpEncode(DataFrame(server, packet)); };
  WireClient client;
  client.Open(server);
  client.Pump();
  ASSERT_TRUE(proxy.Accept());
  EXPECT_THAT(proxy.Take(), testing::EndsWith("v=1\r\nt=GMGHGGG0C\r\n"));

  proxy.SendBytes("HTTP/1.0 200 OK\r\n\r\nt=G10GHGGG15GGGGGG0A0B0C0D\r\n" + line("\x9B") + "v=1\r\n");
  client.Pump();
  // No time has passed since the proxy's answer, so this new connection shows that the certificate
  // goes out at once.
  ASSERT_TRUE(proxy.Accept());
  EXPECT_THAT(proxy.Take(), testing::EndsWith("G0C\r\n" + line("\x9Bmy-certificate")));

  proxy.SendBytes("HTTP/1.0 200 OK\r\n\r\n" + line(Wrapped(Bytes("0D 0102 00 83 00000000 'I' 'hi'"))) +
                  "v=1\r\n");
  EXPECT_THAT(client.Events(), ElementsAre("hub 2 hi$"));
  // An ordinary acknowledgement, by contrast, is carried by the next poll.
  client.RunFor(1000);
  ASSERT_TRUE(proxy.Accept());
  EXPECT_THAT(proxy.Take(), testing::HasSubstr(line(Wrapped(Bytes("0E 0102")))));
}

TEST_F(PlugIn, IsLoadedOnlyByItsPlainNameAndWithATrustedSignature) {
  Install(plugIn, "good.so");
  // Properly signed, so its refusal can only be due to the library itself.
  Install(os::ProgramDirectory() + "no-plugin.so", "no-entry.so");
  os::CopyFile(plugIn, directory + "unsigned.so");
  os::CopyFile(plugIn, directory + "foreign.so");
  const Publisher foreigner;
  foreigner.Sign(directory + "foreign.so");
  // The foreign publisher is trusted only in the plug-in directory. Trust is looked up under
  // KORVO_HOME, so this must not help.
  foreigner.BeTrustedIn(directory);
  Install(plugIn, "changed.so");
  // A single byte added after signing is enough to break the signature.
  os::WriteFile(directory + "changed.so", os::ReadFile(plugIn).value() + '\0');

  EXPECT_TRUE(LoadsAs("good.so"));
  // The last name leads to the file just loaded, so it is refused for having a path in it. The
  // absolute path below fails likewise.
  for (const char* name :
       {"no-entry.so", "unsigned.so", "foreign.so", "changed.so", "missing.so", "../plug-ins/good.so"}) {
    EXPECT_FALSE(LoadsAs(name)) << name;
  }
  EXPECT_FALSE(LoadsAs(directory + "good.so"));
}

}  // namespace
}  // namespace korvo::test
