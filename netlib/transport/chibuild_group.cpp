// The packets of chat groups.
#include "netlib/transport/chibuild.h"

namespace korvo {
namespace {

// The type, the sender, the group and the kind pair.
constexpr size_t kLongestDataHead = 11;

// A text gets no kind pair, so its data follow the group id directly; other kinds put a zero byte
// and the kind between. A template, because it serves both PacketHead and chnMemberMessage.
template <class Writer>
void WriteGroupAndKind(Writer& out, uint32_t groupId, uint8_t kind) {
  out.u32(groupId);
  if (kind != kDataKindText) out.u8(0).u8(kind);
}

}  // namespace

bool chibuildGroupStart(chnsessScene& scene, uint32_t access, std::string_view topic,
                        std::string_view description, CSHandle context) {
  chnRequest out(scene.session, PKT_GROUP_START, scene.own.id);
  // Checked before sending, so a text that is too long leaves only a used sequence number behind.
  if (!out.u32(access).text(topic).text(description).ok()) return false;
  out.Send(scene.routes, context);
  return true;
}

void chibuildGroupQuery(chnsessScene& scene, chnSubType kind, uint32_t groupId, CSHandle context) {
  chnRequest out(scene.session, PKT_GROUP_QUERY, scene.own.id);
  out.u8(kind);
  if (kind != kSubGroupList) out.u32(groupId);
  out.Send(scene.routes, context);
}

// Joining and leaving share this packet; an access of 0 makes it a leave.
void chibuildGroupJoin(chnsessScene& scene, uint32_t groupId, uint32_t access, CSHandle context) {
  chnRequest out(scene.session, PKT_GROUP_INFO, scene.own.id);
  out.u8(kSubGroupJoin).u32(groupId).u32(access).u32(0);
  out.Send(scene.routes, context);
}

bool chibuildGroupData(chnsessScene& scene, uint32_t groupId, uint8_t kind, std::string_view data) {
  PacketHead<kLongestDataHead> out;
  // Type, sender and group take 1 + 4 + 4 = 9 bytes, and the kind pair brings that to
  // kLongestDataHead, 11. A longer head needs a larger constant.
  WriteGroupAndKind(out.u8(PKT_GROUP_DATA).u32(scene.own.id), groupId, kind);
  return chibuildEnvelope(scene.session, chnHold::kSendNow, scene.routes[PKT_GROUP_DATA], out.view(), data);
}

bool chibuildGroupWhisper(chnsessScene& scene, const chnavAvatar& member, uint32_t groupId, uint8_t kind,
                          std::string_view data) {
  // The constructor has written the type and the own avatar id, so a whisper has the same layout
  // as chibuildGroupData's message.
  chnMemberMessage whisper(scene, member, PKT_GROUP_DATA);
  WriteGroupAndKind(whisper, groupId, kind);
  return whisper.Send(chnHold::kSendNow, data);
}

}  // namespace korvo
