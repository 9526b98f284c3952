// The world's SharedZone: its shared events on their way out and in, and the chat that it hears.

#include <algorithm>

#include "browser3d/bounded_queue.h"
#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/object_list.h"

namespace korvo {
namespace {

/** At one pass; any more are dropped. */
constexpr std::size_t kMostGroupChatLines = 64;

/** What a record has in common with its echo, in which every CR and every LF has become a CR LF. */
std::string EchoKey(std::string_view record) { return Replaced(Replaced(record, "\r", ""), "\n", ""); }

}  // namespace

void CKorvo3dCtrl::InitSharedZone() {
  if (m_sharedZone.node) return TraceMessage("VRML: shared zone already initialized\n");
  const mv3d::EventOut& reported = m_browserEvents.sharedZone.source();
  // If the browser has an eventOut for the zone, its value decides, even when that is null; only
  // without the eventOut is the node looked up by name.
  const mv3d::NodePtr zone = reported ? reported.getValue<mv3d::NodePtr>() : m_browser->GetNode("SharedZone");
  if (!zone) return;
  TraceMessage("VRML: initialize shared zone %d\n", m_sceneKey);

  m_sharedZone = SharedZone(zone, m_observer);
  // A distance of 0 keeps the current m_beamDistance, and below, a viewpoint is taken only if
  // there is none yet.
  if (const auto distance = zone->getEventOut("beamToDistance").getValue<float>(); distance != 0)
    m_beamDistance = distance;
  if (!m_beamViewpoint) m_beamViewpoint = zone->getEventOut("beamToViewpoint").getValue<mv3d::NodePtr>();
  // These events are in the zone already; later ones come through OnEventsAdded. A node met in
  // both is bound once, since BindSharedEvent looks for it first.
  for (const mv3d::NodePtr& node : zone->getEventOut("events_changed").getValue<mv3d::MFNode>()) {
    if (node) BindSharedEvent(node);
  }
  if (!m_myAvatarUrl.empty()) zone->getEventIn("set_myAvatarURL").setValue(m_myAvatarUrl);
  if (!m_myName.empty()) zone->getEventIn("set_myAvatarName").setValue(m_myName);
}

// A zone that is already bound stays, even if the browser now reports another, and in the default
// world a report binds nothing.
void CKorvo3dCtrl::OnSharedZoneChanged() {
  if (!m_browserEvents.sharedZone.source().getValue<mv3d::NodePtr>())
    return TraceMessage("VRML: got no shared zone \n");
  TraceMessage("VRML: shared zone changed %d\n", m_sceneKey);
  if (m_sharedZone.node) return TraceMessage("VRML: keep existing zone %d\n", m_sceneKey);
  if (m_sceneUrlIndex != kDefaultWorldUrl) InitSharedZone();
}

/** An event without a name goes by its number, which is the same in every copy of the world. */
SharedEventEntry& CKorvo3dCtrl::BindSharedEvent(const mv3d::NodePtr& node) {
  if (SharedEventEntry* bound = FindSharedEvent(node.get())) return *bound;
  SharedEventEntry& entry = m_sharedEvents.emplace_back(node, m_observer);
  // Named events use up a number too: if the first event has a name and the second has none, the
  // second is called 1. RemoveSharedEvent does not lower the count, so it frees no number for a
  // later event.
  if (entry.name.empty()) entry.name = std::to_string(m_sharedEventCount);
  ++m_sharedEventCount;
  return entry;
}

SharedEventEntry* CKorvo3dCtrl::FindSharedEvent(const mv3d::Node* node) {
  for (SharedEventEntry& entry : m_sharedEvents) {
    if (entry.node.get() == node) return &entry;
  }
  return nullptr;
}

SharedEventEntry* CKorvo3dCtrl::FindSharedEventByName(std::string_view name) {
  for (SharedEventEntry& entry : m_sharedEvents) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void CKorvo3dCtrl::RemoveSharedEvent(const mv3d::NodePtr& node) {
  std::erase_if(m_sharedEvents, [&node](const SharedEventEntry& entry) { return entry.node == node; });
}

void CKorvo3dCtrl::OnEventsAdded(const mv3d::MFNode& nodes) {
  for (const mv3d::NodePtr& node : nodes) {
    if (node) TraceMessage("VRML: shared event added %s \n", BindSharedEvent(node).name.c_str());
  }
}

void CKorvo3dCtrl::OnEventsRemoved(const mv3d::MFNode& nodes) {
  for (const mv3d::NodePtr& node : nodes) {
    if (const SharedEventEntry* entry = FindSharedEvent(node.get())) {
      // Traced before the removal, which destroys the entry that holds the name.
      TraceMessage("VRML: shared event removed %s \n", entry->name.c_str());
      RemoveSharedEvent(node);
    } else {
      TraceMessage("VRML: got shared event remove for non existing event \n");
    }
  }
}

/** Two names are not shared, but ask to join or leave the chat group that is their value. */
std::optional<CKorvo3dCtrl::WorldEvent> CKorvo3dCtrl::GroupEventOf(const SharedEventRecord& record) {
  const auto* group = std::get_if<std::string>(&record.value);
  if (group && record.name == "groupJoin") return WorldEvent{WorldEvent::kJoinGroup, *group};
  if (group && record.name == "groupLeave") return WorldEvent{WorldEvent::kLeaveGroup, *group};
  return std::nullopt;
}

// Queues what the world just did for SendWorldEvent at a later tick. A group request is not
// written back to the world, and a value with no text form is neither queued nor written back.
void CKorvo3dCtrl::OnSharedEvent(const mv3d::Node* node, const mv3d::Value& value) {
  const std::lock_guard lock(m_eventLock);
  const SharedEventEntry* entry = FindSharedEvent(node);
  if (!entry) return;
  const SharedEventRecord record = {entry->name, value};
  if (const std::optional<WorldEvent> groupEvent = GroupEventOf(record)) {
    Enqueue(m_worldEvents, *groupEvent);
  } else if (const std::optional<std::string> text = record.ToText()) {
    Enqueue(m_worldEvents, {WorldEvent::kRecord, *text});
    // The user's own world does not wait for the echo.
    entry->FromServer(mv3d::TypeOf(value)).setValue(value);
  }
  RequestCycle();
}

void CKorvo3dCtrl::SendWorldEvent(const WorldEvent& event) {
  // Kept so that OnOwnSharedEvent can recognise the echo; the other kinds are not records and
  // leave nothing here.
  if (event.kind == WorldEvent::kRecord) Enqueue(m_sentSharedEvents, EchoKey(event.text));
  // The event is captured by value because the call runs later in OnTick, when the list from which
  // the event came is gone.
  m_modelCalls.emplace_back([event](CKorvoObjectList& model) {
    switch (event.kind) {
      case WorldEvent::kRecord: model.SendPublicCommand(CHATCMD_GESTURE, event.text); break;
      case WorldEvent::kObjectRequest: model.SendPublicCommand(CHATCMD_OBJREQUEST, event.text); break;
      case WorldEvent::kJoinGroup: model.SendMessage(WM_KORVO_UI_JOINGROUP, 0, event.text); break;
      case WorldEvent::kLeaveGroup: model.SendMessage(WM_KORVO_UI_LEAVECHAT, 0, event.text); break;
    }
  });
}

/** A record in the user's name is the echo of one that was sent, or else the server's own. */
void CKorvo3dCtrl::OnOwnSharedEvent(const std::string& record) {
  // A record sent as a LF b returns as a CR LF b, and both have the key ab. One match is erased
  // for each echo, so a record sent twice awaits two echoes.
  const auto sent = std::find(m_sentSharedEvents.begin(), m_sentSharedEvents.end(), EchoKey(record));
  if (sent != m_sentSharedEvents.end()) {
    m_sentSharedEvents.erase(sent);
  } else {
    TraceMessage("CKorvo3dCtrl: received shared event from apiserver \n");
    Enqueue(m_serverSharedEvents, record);
  }
}

/** False while the world has no event of the record's name. */
bool CKorvo3dCtrl::ApplySharedEvent(const std::string& text) {
  const SharedEventRecord record = SharedEventRecord::Parse(text);
  const SharedEventEntry* entry = FindSharedEventByName(record.name);
  if (!entry) return false;
  const mv3d::EventIn receiver = entry->FromServer(mv3d::TypeOf(record.value));
  // A group request from the server is acted on only if the event has a receiver for a string. It
  // is a join or a leave, so SendWorldEvent expects no echo of it.
  if (const std::optional<WorldEvent> groupEvent = GroupEventOf(record); groupEvent && receiver) {
    SendWorldEvent(*groupEvent);
  } else {
    receiver.setValue(record.value);
  }
  return true;
}

void CKorvo3dCtrl::ApplySharedEvents() {
  // The queue is emptied before the loop, so a record that finds no event can be put back without
  // being met again in this pass. It is tried again at the next tick.
  for (std::string& text : std::exchange(m_serverSharedEvents, {})) {
    if (!ApplySharedEvent(text)) Enqueue(m_serverSharedEvents, std::move(text));
  }
}

void CKorvo3dCtrl::PassChatText(ModelKey sender, const std::string& groupName, const std::string& text) {
  if (AvatarEntry* entry = FindAvatar(sender)) entry->QueueChatLine(text);
  // The avatar above gets its line whatever the group; the zone's copy needs a group name and a
  // world that takes group chat.
  if (!groupName.empty() && m_sharedZone.set_groupChat && m_groupChatLines.size() < kMostGroupChatLines)
    m_groupChatLines.push_back({groupName, m_objectList->GetHandleName(sender), text});
}

void CKorvo3dCtrl::SendGroupChatLines() {
  if (m_groupChatLines.empty()) return;
  // The three lists run in parallel: the entries at one index belong to the same line, so they
  // must be filled together.
  mv3d::MFString groups, speakers, texts;
  for (const GroupChatLine& line : std::exchange(m_groupChatLines, {})) {
    groups.push_back(line.group);
    speakers.push_back(line.speaker);
    texts.push_back(line.text);
  }
  m_sharedZone.set_groupChatName.setValue(std::move(groups));
  m_sharedZone.set_groupChat.setValue(std::move(texts));
  m_sharedZone.set_groupChatAvatar.setValue(std::move(speakers));
}

// m_modelCalls is not emptied here, so calls that SendWorldEvent has already queued stay.
void CKorvo3dCtrl::ClearQueues() {
  m_worldEvents.clear();
  m_sentSharedEvents.clear();
  m_serverSharedEvents.clear();
  m_groupChatLines.clear();
}

}  // namespace korvo
