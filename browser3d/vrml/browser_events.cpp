// The events of the advised eventOuts: where each goes, what the zone asks for, and what the pointer does.

#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/win/application.h"
#include "session/object_list.h"

namespace korvo {
namespace {

/** Seconds that must lie between two clicks on the same thing. */
constexpr double kClickGuard = 1.0;

// So that avatars and objects can be pointed at through the same code.
static_assert(std::uint32_t{AVF_HOVER_ON} == SOF_HOVER_ON && std::uint32_t{AVF_HOVER_OFF} == SOF_HOVER_OFF);

std::string GestureText(std::int32_t number) {
  std::string text;
  AppendChatCommand(text, CHATCMD_TEXTGESTURE, std::to_string(number));
  return text;
}

}  // namespace

void CKorvo3dCtrl::OnEventOut(const mv3d::EventOut& source, double time, const CKorvoUserData& tag) {
  const ModelKey key = tag.GetHandle();
  switch (tag.GetEventCode()) {
    case EVC_WORLD_URL: return OnWorldLoaded();
    case EVC_SHARED_ZONE: return OnSharedZoneChanged();
    case EVC_BROWSER_EVENT: return OnMouseEvent(time);
    case EVC_TOUCH: return OnTouch(key, source.value(), time);
    case EVC_MY_AVATAR_URL: return OnMyAvatarUrl(source.getValue<std::string>());
    case EVC_MY_GESTURE: return SendToChat({GestureText(source.getValue<std::int32_t>())});
    case EVC_SEND_TO_CHAT: return SendToChat(source.getValue<mv3d::MFString>());
    case EVC_SEND_TO_MY_CHAT: return SendToMyChat(source.getValue<mv3d::MFString>());
    case EVC_EVENTS_ADDED: return OnEventsAdded(source.getValue<mv3d::MFNode>());
    case EVC_EVENTS_REMOVED: return OnEventsRemoved(source.getValue<mv3d::MFNode>());
    case EVC_SHARED_EVENT: return OnSharedEvent(tag.GetExtra(), source.value());
    case EVC_OBJECT_FIELD: return OnObjectField(key, source.value());
    case EVC_AVATAR_CHILDREN:
      if (const auto model = source.get1Value<mv3d::NodePtr>(0)) OnAvatarAdded(key, model);
      return;
    case EVC_OBJECT_CHILDREN:
      if (const auto model = source.get1Value<mv3d::NodePtr>(0)) OnObjectAdded(key, model);
      return;
  }
}

void CKorvo3dCtrl::OnMyAvatarUrl(const std::string& url) {
  if (url == m_myAvatarUrl) return;
  m_myAvatarUrl = url;
  m_browserEvents.set_myAvatarURL.setValue(url);
  m_objectList->PostMessage(WM_KORVO_UI_VIEWEVENT, url, kViewEventNewAvatar);
}

/** The zone may speak in answer to the pass, in the middle of which the network must not be heard. */
void CKorvo3dCtrl::SendToChat(const mv3d::MFString& lines) const {
  PostTask([lines] {
    for (const std::string& line : lines) {
      if (CKorvoObjectList* model = CKorvoObjectList::GetObjectList())
        model->SendGroupCommand(model->GetPublicGroupKey(), line);
    }
  });
}

void CKorvo3dCtrl::SendToMyChat(const mv3d::MFString& lines) const {
  ChatWindow* window = m_objectList->GetChatWindow(m_objectList->GetPublicGroupKey());
  if (!window) return;
  for (const std::string& line : lines) window->AddSystemLine(line);
}

/** `value` is that of "isOver" or of "touchTime". */
void CKorvo3dCtrl::OnTouch(ModelKey key, const mv3d::Value& value, double time) {
  AvatarEntry* avatar = FindAvatar(key);
  SharedObjectEntry* object = FindObject(key);
  if (!avatar && !object) return;
  ModelKey& slot = avatar ? m_hoverAvatar : m_hoverObject;
  FlagSet& flags = avatar ? avatar->flags : object->flags;

  if (const bool* over = std::get_if<bool>(&value)) {
    if (*over && slot != key) OnPointerOver(key, slot, flags);
    if (!*over && slot != 0) OnPointerOff(slot, flags);
  } else if (AcceptClick(time)) {
    PostViewEvent(slot, kHandlePicked);
    TraceMessage("VRML: Clicked on %s with handle %d \n", avatar ? "Avatar" : "Object", key);
  } else {
    TraceMessage("VRML: ignore click for handle %d, now=%e, last=%e\n", key, time, m_lastClickTime);
  }
}

void CKorvo3dCtrl::OnPointerOver(ModelKey key, ModelKey& slot, FlagSet& flags) {
  if (m_hoverAvatar == 0 && m_hoverObject == 0) WatchMouseButtons();
  flags.Set(AVF_HOVER_ON);
  slot = key;
}

void CKorvo3dCtrl::OnPointerOff(ModelKey& slot, FlagSet& flags) {
  slot = 0;
  flags.Set(AVF_HOVER_OFF);
  m_lastClickTime = 0;
  if (m_hoverAvatar == 0 && m_hoverObject == 0) m_browserEvents.event_changed.Unadvise();
}

/** A pointer that has come and gone within one tick is no news. */
void CKorvo3dCtrl::ReportHover(ModelKey key, FlagSet& flags) const {
  if (!flags.Take(AVF_HOVER_ON | AVF_HOVER_OFF)) return;
  const bool over = key == m_hoverAvatar || key == m_hoverObject;
  if (over != m_objectList->TestHandleFlag(key, kHandleHovered)) PostViewEvent(key, kHandleHovered);
}

void CKorvo3dCtrl::OnMouseEvent(double time) {
  const mv3d::NodePtr event = m_browserEvents.mouseEvent;
  const ModelKey key = m_hoverAvatar != 0 ? m_hoverAvatar : m_hoverObject;
  if (key == 0 || EventOutOf(event, "type").getValue<std::string>() != "mouseup") return;
  if (EventOutOf(event, "button").getValue<std::int32_t>() != static_cast<int>(mv3d::Button::kRight)) return;

  // An object's menu is that of its list. Without the list, the browser may show its own.
  const bool browserMenu = m_hoverObject != 0 && Settings().GetInt("[ListTabs]tabPublicObjView") == 0;
  EventInOf(event, "returnValue").setValue(browserMenu);
  if (!AcceptClick(time)) return TraceMessage("VRML: ignore click for handle %d, too fast\n", key);
  TraceMessage("VRML: show %s menu for handle %d\n", m_hoverAvatar != 0 ? "avatar" : "object", key);
  PostViewEvent(key, kHandleMenuWanted);
}

bool CKorvo3dCtrl::AcceptClick(double time) {
  if (time - m_lastClickTime <= kClickGuard) return false;
  m_lastClickTime = time;
  return true;
}

/** Toggles a flag of the key, and has the model act on it. */
void CKorvo3dCtrl::PostViewEvent(ModelKey key, CKorvoHandleFlag flag) const {
  if (!m_objectList->HasHandle(key)) return;
  m_objectList->SetHandleFlag(key, flag, false);
  m_objectList->PostMessage(WM_KORVO_UI_VIEWEVENT, key, kViewEventKey);
}

}  // namespace korvo
