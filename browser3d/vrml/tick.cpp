// The bridge's share of a main-loop cycle.

#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

constexpr os::Ticks kReportInterval = 300;

// On entering a scene the position is reported a few times over, turned a little each time so that every
// report is news. That way the others see the user, who may well stand still, even if some reports are lost.
constexpr int kLastNudge = 10;
constexpr float kNudges[] = {0, 0.04F, -0.04F, -0.04F, 0.04F};

}  // namespace

void CKorvo3dCtrl::OnTick() {
  if (!m_objectList || !start()) return;
  if (!m_sceneLoaded || !m_avatarWork || !m_worldReady) return;

  ReportOwnPosition();
  for (const WorldEvent& event : std::exchange(m_worldEvents, {})) SendWorldEvent(event);
  for (auto& [key, entry] : m_avatars) UpdateAvatarState(entry);
  for (SharedObjectEntry& entry : m_objects) ReportHover(entry.handle, entry.flags);
  ProcessPendingChanges();

  CKorvoObjectList& model = *m_objectList;
  for (const ModelCall& call : std::exchange(m_modelCalls, {})) call(model);
}

/** Has the next cycle, and with it a tick, run at once. */
void CKorvo3dCtrl::RequestCycle() const { m_uiCtrl->PostMessage(WM_TIMER); }

void CKorvo3dCtrl::ReportOwnPosition() {
  if (m_viewpointMoved) {
    const os::Ticks now = os::NowTicks();
    if (m_lastPositionSent && now - *m_lastPositionSent <= kReportInterval) return;
    m_lastPositionSent = now;
    m_viewpointMoved = false;
  } else if (m_nudgeCount > 0 && m_nudgeCount < kLastNudge) {
    m_myRotation.angle += kNudges[++m_nudgeCount % std::size(kNudges)];
  } else {
    return;
  }
  m_modelCalls.emplace_back([pose = ScenePose{m_myPosition, m_myRotation}.ToWorldPose()](
                                CKorvoObjectList& model) { model.SetMyPosition(pose); });
}

/** One update for everything, so that the browser draws once. */
void CKorvo3dCtrl::ProcessPendingChanges() {
  m_browser->BeginUpdate();
  ProcessAvatars(GetTimeSeconds());
  for (SharedObjectEntry& entry : m_objects) ProcessObject(entry);
  ApplySharedEvents();
  SendGroupChatLines();
  m_browser->EndUpdate();

  std::erase_if(m_avatars, [](const auto& item) { return item.second.flags.Has(AVF_FREE); });
  std::erase_if(m_objects, [](const SharedObjectEntry& entry) { return entry.flags.Has(SOF_GONE); });
}

void CKorvo3dCtrl::AddToScene(const mv3d::NodePtr& node, const ZoneResidents& zone) {
  m_browser->AddNode(node);
  zone.add.setValue(mv3d::MFNode{node});
}

/** Does nothing for a node that is not in the scene. */
void CKorvo3dCtrl::RemoveFromScene(const mv3d::NodePtr& node, const ZoneResidents& zone) {
  if (node && m_browser && m_browser->RemoveNode(node)) zone.remove.setValue(mv3d::MFNode{node});
}

}  // namespace korvo
