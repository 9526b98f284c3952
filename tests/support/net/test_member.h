#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "netlib/include/korvo/csapi.h"
#include "tests/support/net/test_network.h"

namespace korvo::test {

enum class Transport { kUdp, kDirectTcp, kCsProxy, kTunnel };

struct MemberOptions {
  Transport transport = Transport::kUdp;
  /** Where to log in, and the proxy to go through; 0 for the server's own port, which plays both proxies. */
  int port = 0;
  int proxyPort = 0;
  /** The proxy's address; empty for 127.0.0.1. */
  std::string proxyHost = {};
  std::string userId = {};
  std::string password = {};
  /** The URL of its avatar's model. */
  std::string definition = {};
  /** Text attributes such as "fnm", "lnm", "int", "url" and "tts". */
  std::map<std::string, std::string> publicInfo = {};
};

/** Another member of the community: a session of the real network library that records what happens to it.
 *  It starts the library if need be, and can share it with a client under test in the same process. */
class TestMember {
 public:
  static constexpr char kScene[] = "http://worlds.invalid/plaza.vtx Plaza";
  static constexpr char kPublic[] = "Public";

  struct Event {
    CSEvtCode code;
    CSHandle handle;
    int32_t value;
  };

  struct Line {
    /** The group's topic; empty in a private call. */
    std::string topic;
    std::string sender;
    std::string text;
    /** CSGrpDataFlags; in a private call, CSGrpDataFromOther or 0. */
    int32_t flags;
  };

  TestMember(TestNetwork& network, std::string nickname, const MemberOptions& options = {});
  ~TestMember();
  TestMember(const TestMember&) = delete;
  TestMember& operator=(const TestMember&) = delete;

  // These run the network until the answer is there, and return its result.
  int32_t LogIn();
  int32_t OpenScene(const std::string& scene = kScene);
  /** Starts or joins a group and learns its members. Success is always 0. */
  int32_t Join(const std::string& topic, int32_t access = 0x1f, const std::string& description = {});
  /** Runs the network until such an event follows the first `after`; returns its value, or CSErrTimedOut. */
  int32_t Await(CSEvtCode code, size_t after);
  int32_t Await(CSEvtCode code) { return Await(code, events_.size()); }
  /** All that a client does on arrival: logs in if need be, opens the scene, learns who is there and joins
   *  the public chat. The server tells scenes apart by what follows the first blank of their names. */
  [[nodiscard]] bool Enter(const std::string& scene = kScene);

  // These only send. Each is false if the library refuses.
  bool Say(const std::string& text, const std::string& topic = kPublic);
  bool Whisper(const std::string& to, const std::string& text, const std::string& topic = kPublic);
  bool MoveTo(float x, float y, float z, float heading = 0);
  bool LeaveGroup(const std::string& topic);
  bool LeaveScene();
  bool LogOut();
  /** The next three act on the latest call, placed or received. */
  bool Call(const std::string& partner, int32_t parameter = 1);
  bool Answer(CSPeerAnswer answer);
  bool SayPrivately(const std::string& text);
  bool HangUp();

  CSHandle session() const { return session_; }
  CSHandle peer() const { return peer_; }
  /** The own avatar's id at the server. */
  uint32_t id() const;
  /** CSNoHandle if there is none. A member's name is its nickname up to the first 0x01. */
  CSHandle Avatar(const std::string& name) const;
  CSHandle Group(const std::string& topic) const;
  /** The names of the other avatars, sorted. */
  std::vector<std::string> Others() const;
  /** x, y and z, as last received. */
  std::optional<std::array<float, 3>> PositionOf(const std::string& name) const;

  const std::vector<Event>& events() const { return events_; }
  size_t Count(CSEvtCode code) const;
  /** Everything that arrived, with the echoes of its own lines and the history. */
  const std::vector<Line>& lines() const { return lines_; }
  /** The texts that others sent as it listened: to a group, whispered, or in a call. */
  std::vector<std::string> Heard() const;
  void Forget();

  /** Called for each event once it is recorded, inside the library's handler. */
  std::function<void(const Event&)> onEvent;

 private:
  static int Handle(int code, CSHandle handle, int32_t value);
  void Record(const Event& event);
  void Describe(const std::string& nickname, const MemberOptions& options);
  void Pump();

  TestNetwork& network_;
  CSHandle session_ = CSNoHandle;
  CSHandle peer_ = CSNoHandle;
  std::vector<Event> events_;
  std::vector<Line> lines_;
  TestNetwork::Pump pump_;
};

/** A chat text that carries a command. */
std::string ChatCommand(const std::string& visible, char code, const std::string& payload);

}  // namespace korvo::test
