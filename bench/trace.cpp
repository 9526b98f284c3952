// The events that the network library raises over a random sequence of datagrams, pumps and handler actions,
// written as text, so that two builds of the library can be compared event for event and byte for byte:
// `korvo-bench --trace SEED STEPS`. Time is a manual clock, so a sequence gives the same trace every run.
#include "bench/trace.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <random>

#include "bench/net_client.h"
#include "platform/os/clock.h"
#include "platform/os/strings.h"

namespace korvo::bench {
namespace {

constexpr int kMembers = 8;
constexpr int kStrangers = 2;  // ids beyond the members, whom the client has never met

struct Trace {
  std::mt19937 handlerChoices;
  std::optional<uint16_t> firstSequences[2];  // a session starts at a random one
  std::string text;
  CSHandle sessions[2] = {};
};

Trace* trace = nullptr;

int Name(CSHandle session) {
  for (int i = 0; i < 2; ++i) {
    if (trace->sessions[i] == session) return 'A' + i;
  }
  return '?';
}

void Describe(int code, CSHandle handle) {
  if (code >= CSEvtAvatarNew && code <= CSEvtAvatarIpAddress) {
    trace->text += Format(" avatar %x", csAvatarGetId(handle));
    if (code == CSEvtAvatarMoved) {
      float at[7] = {};
      csAvatarGetPosition(handle, &at[0], &at[1], &at[2], &at[3], &at[4], &at[5], &at[6]);
      trace->text += Format(" at %.2f %.2f %.2f", at[0], at[1], at[2]);
    }
  } else if (code == CSEvtGrpData) {
    trace->text += Format(" from %x '", csAvatarGetId(csGrpGetInMember(handle)));
    for (const char letter : std::string_view(csGrpGetInText(handle))) {
      const bool plain = letter >= ' ' && letter != '\\' && letter != 0x7f;
      trace->text += plain ? std::string(1, letter) : Format("\\x%02x", static_cast<uint8_t>(letter));
    }
    trace->text += Format("' whisper %d", csGrpIsWhisper(handle));
  }
}

// Writes the event down, then sometimes ignores its avatar, pumps again from inside, or deletes the session.
int Note(int code, CSHandle handle, int32_t value) {
  const CSHandle session = csGetSessionHandle(handle);
  trace->text += Format("%c %s %d %d", Name(session), csGetEventName(code), handle, value);
  Describe(code, handle);
  trace->text += '\n';
  const unsigned choice = trace->handlerChoices() % 1000;
  if (choice < 1 && code != CSEvtSessionPreDelete) {
    trace->text += "  delete\n";
    csSessionDelete(session);
  } else if (choice < 15 && code >= CSEvtAvatarNew && code <= CSEvtAvatarIpAddress) {
    trace->text += "  ignore\n";
    csAvatarIgnore(handle);
  } else if (choice < 60) {
    trace->text += Format("  pump inside: %d\n", csProcessEvent(session));
  }
  return 0;
}

// Calls nothing of the library, which would report again.
int NoteError(int code, CSHandle handle, int32_t value) {
  trace->text += Format("error %d %d %d %s\n", code, handle, value, csGetErrorFunction());
  return 0;
}

// The datagram with its sequence, if it has one, as counted from the session's first.
std::string Normalised(std::string datagram, int session) {
  const uint8_t type = datagram.empty() ? 0 : chnpackType(datagram);
  const size_t at = type == PKT_RELIABLE                                                 ? 1
                    : type == PKT_REQUEST || type == PKT_ATTRIBUTES || type == PKT_CLOSE ? 5
                                                                                         : 0;
  if (at == 0 || datagram.size() < at + 2) return datagram;
  const auto sequence =
      static_cast<uint16_t>(static_cast<uint8_t>(datagram[at]) << 8 | static_cast<uint8_t>(datagram[at + 1]));
  std::optional<uint16_t>& first = trace->firstSequences[session];
  if (!first) first = sequence;
  const auto counted = static_cast<uint16_t>(sequence - *first);
  datagram[at] = static_cast<char>(counted >> 8);
  datagram[at + 1] = static_cast<char>(counted);
  return datagram;
}

std::string RandomText(std::mt19937& random, size_t longest) {
  static constexpr std::string_view kLetters = "abcdefghij KLMNOP\n\r\t.,!?0123456789";
  std::string text(random() % (longest + 1), ' ');
  for (char& letter : text) letter = kLetters[random() % kLetters.size()];
  return text;
}

void Step(std::mt19937& random, Client& client, uint16_t& sequence) {
  const unsigned kind = random() % 100;
  const int member = static_cast<int>(random() % (kMembers + kStrangers));
  if (kind < 30) {
    client.server.SendBytes(Client::PositionOf(member, static_cast<int>(random() % 1000)));
  } else if (kind < 50 || kind >= 98) {
    const unsigned order = random() % 10;
    if (order > 0) sequence += order < 9 ? 1 : 1 + random() % 3;  // the same again, the next, or a gap
    PacketWriter line(PKT_RELIABLE);
    line.u16(sequence).u8(0).u8(PKT_GROUP_DATA).u32(kFirstMember + member).u32(0x40);
    std::string datagram = line.bytes(RandomText(random, 400)).u8(0).take();
    if (kind >= 98 && !datagram.empty()) {  // damaged: a byte changed, or the end cut off
      if (random() % 2 == 0) {
        datagram[random() % datagram.size()] = static_cast<char>(random());
      } else {
        datagram.resize(random() % datagram.size());
      }
    }
    client.server.SendBytes(datagram);
  } else if (kind < 60) {
    csGrpSetOutText(client.group, RandomText(random, 300).c_str());
    trace->text += Format("send: %d\n", csGrpSndData(client.group));
  } else if (kind < 70) {
    for (const std::string& datagram : client.server.Take()) {
      const int session = Name(client.session);
      trace->text += Format("%c sent %s\n", session, test::Hex(Normalised(datagram, session - 'A')).c_str());
      if (datagram.size() < 3 || chnpackType(datagram) != PKT_RELIABLE || random() % 10 >= 7) continue;
      client.server.SendBytes(PacketWriter(PKT_ACK).bytes(std::string_view(datagram).substr(1, 2)).take());
    }
  } else if (kind < 95) {
    const unsigned which = random() % 3;
    const CSHandle pumped = which == 2 ? CSAllSessions : trace->sessions[which];
    csReceiveEvents(pumped, static_cast<int32_t>(1 + random() % 100));
    for (unsigned left = random() % 50; left > 0 && csProcessEvent(pumped) > 0; --left) {
    }
  } else {
    os::ManualClock::Current()->Advance(static_cast<os::Ticks>(random() % 3000));
  }
}

}  // namespace

int RunTrace(unsigned seed, int steps) {
  Trace state{.handlerChoices = std::mt19937(seed ^ 0x5eed)};
  trace = &state;
  {
    const os::ManualClock clock;
    Client first;
    Client second;
    first.MeetEverybody(kMembers);
    second.MeetEverybody(kMembers);
    state.sessions[0] = first.session;
    state.sessions[1] = second.session;
    csSetErrorHandler(NoteError);
    for (Client* client : {&first, &second}) {
      for (int code = CSEvtException; code <= CSEvtShFieldNew; ++code) {
        csRegisterHandler(client->session, code, Note);
        csActivateEvent(client->session, code, 1);
      }
    }
    std::mt19937 random(seed);
    uint16_t sequences[2] = {1000, 1000};
    for (int step = 0; step < steps; ++step) {
      const unsigned which = random() % 2;
      Step(random, which == 0 ? first : second, sequences[which]);
    }
    state.text += "exit\n";
  }
  trace = nullptr;
  std::fwrite(state.text.data(), 1, state.text.size(), stdout);
  return 0;
}

}  // namespace korvo::bench
