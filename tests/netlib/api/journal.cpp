/*
 * Turns the library's events into short text entries that tests can compare. The constructor
 * registers one static handler for a session's events; the handler finds the journal through the
 * session of the event's handle, writes the entry and then runs the test's action, if there is
 * one.
 */
#include "tests/netlib/api/journal.h"

#include <utility>

#include "netlib/transport/chhandle.h"
#include "platform/os/strings.h"

namespace korvo::test {
namespace {

// The handler is a plain function without a pointer to its journal, so this map leads from the
// session to it.
std::map<CSHandle, Journal*> journalsBySession;

// The event codes come before the handle type because a member event carries the group's handle,
// which would otherwise yield the topic. Peers and tag objects have no name and give an empty
// text.
std::string Subject(int code, CSHandle handle) {
  if (code == CSEvtGrpMemberJoined) return csAvatarGetNickname(csGrpGetMemberJoined(handle));
  if (code == CSEvtGrpMemberLeft) return csAvatarGetNickname(csGrpGetMemberLeft(handle));
  if (code == CSEvtGrpData) return csGrpGetInText(handle);
  if (code == CSEvtPeerData)
    return csPeerGetInDataType(handle) == CSPeerText ? csPeerGetInText(handle) : "(tags)";
  if (code == CSEvtSessionHubMessage) return csSessionGetHubMessage(handle);
  if (code == CSEvtSessionAuthUrl) return csSessionGetAuthUrl(handle);
  if (code == CSEvtException) return csGetErrorFunction();
  switch (chHandleType(handle)) {
    case CSHandleType::kAvatar: return csAvatarGetNickname(handle);
    case CSHandleType::kGroup: return csGrpGetTopic(handle);
    case CSHandleType::kScene: return csSceneGetName(handle);
    case CSHandleType::kShObject: return csShObjectGetName(handle);
    case CSHandleType::kShField: return csShFieldGetName(handle);
    default: return {};
  }
}

CSHandle StartAndCreate(const char* directory) {
  csInit(0, directory, 0, 0);
  return csSessionCreate();
}

}  // namespace

Journal::Journal(CSHandle session) : session_(session) {
  journalsBySession[session] = this;
  for (int code = CSEvtException; code <= CSEvtShFieldNew; ++code) {
    // Numbers in the range that are no events are refused here. Activating one would raise an
    // exception event, which would end up in the journal.
    if (csRegisterHandler(session, code, Write) == 0) csActivateEvent(session, code, 1);
  }
}

// Events that arrive later, while the session is being taken down, then find no journal and are
// ignored.
Journal::~Journal() { journalsBySession.erase(session_); }

std::vector<std::string> Journal::Take(const std::string& prefix) {
  std::erase_if(entries_, [&](const std::string& entry) { return !entry.starts_with(prefix); });
  return std::exchange(entries_, {});
}

int Journal::Write(int code, CSHandle handle, int32_t value) {
  const auto found = journalsBySession.find(csGetSessionHandle(handle));
  if (found == journalsBySession.end()) return 0;
  Journal& journal = *found->second;

  std::string entry = Replaced(csGetEventName(code), "CSEvt", "");
  if (const std::string subject = Subject(code, handle); !subject.empty()) entry += " " + subject;
  if (value != 0) entry += " " + std::to_string(value);
  journal.entries_.push_back(entry);
  // The action is copied, so it may replace itself through On while it runs. It comes after the
  // entry, so events it causes are written behind the one that caused them.
  if (const std::function<void(CSHandle)> action = journal.actions_[code]) action(handle);
  return 0;
}

LocalSession::LocalSession(const char* directory) : session(StartAndCreate(directory)) {}

std::string BufferOf(CSHandle tagObj) {
  uint32_t length = 0;
  const auto* bytes = static_cast<const char*>(csTagObjGetBuffer(tagObj, &length, nullptr));
  return bytes != nullptr ? std::string(bytes, length) : "";
}

std::string FromHex(std::string_view digits) {
  const std::string pairs = Replaced(digits, " ", "");
  std::string bytes;
  // For example, "0A ff" becomes the two bytes 0x0A and 0xFF.
  for (size_t i = 0; i < pairs.size(); i += 2)
    bytes += static_cast<char>(ParseInt(pairs.substr(i, 2), 16).value());
  return bytes;
}

}  // namespace korvo::test
