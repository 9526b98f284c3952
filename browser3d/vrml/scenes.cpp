// Which world is shown, and the user's own place in it.

#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "session/names.h"
#include "session/object_list.h"

namespace korvo {
namespace {

/** Milliseconds between frames while the user types, so that drawing does not hold up the keys. */
constexpr int kHeldFrameInterval = 500;

}  // namespace

void CKorvo3dCtrl::OnSceneUpdate(ModelKey key, bool typing) {
  // This has to be worked out before SetSceneHold, which changes m_sceneHeld. If typing has just
  // begun or ended in the same scene, the world is left alone.
  const bool onlyTyping = typing != m_sceneHeld && key == m_sceneKey;
  SetSceneHold(typing);
  if (!onlyTyping) ShowScene(key);
}

void CKorvo3dCtrl::SetSceneHold(bool on) {
  // A second hold in a row must not get past this test, since its result would replace the
  // interval kept for the release.
  if (!m_browser || on == m_sceneHeld) return;
  m_sceneHeld = on;
  // What SetFrameInterval returns as the hold begins is kept, and is passed back to it when the
  // hold ends.
  m_savedHoldValue = m_browser->SetFrameInterval(on ? kHeldFrameInterval : m_savedHoldValue);
}

void CKorvo3dCtrl::ShowScene(ModelKey key) {
  m_avatarWork = !m_objectList->IsAvatarChanged();
  if (m_viewpointSeen) m_nudgeCount = 1;
  // The new key is stored first, and the queues are emptied just when it differs from the old one,
  // as their contents belong to the scene that is left.
  if (std::exchange(m_sceneKey, key) != key) ClearQueues();

  std::string name = m_objectList->GetHandleName(key);
  // The part after the first blank does not count, so a move from "plaza 1" to "plaza 2" keeps the
  // world. A name that begins with a blank stays whole, because cutting it would leave nothing.
  if (!name.starts_with(' ')) name = BeforeFirstBlank(name);
  if (name == m_sceneName) {
    ShowWorldAgain();
  } else {
    TraceMessage("CKorvo3dCtrl: loading new scene %s\n", name.c_str());
    m_sceneName = name;
    ChangeScene(key);
  }
  // Set after the branches above, because ShowWorldAgain tests it: during the first scene it must
  // still be false there, so that no world is rebuilt before one was asked for.
  m_sceneLoaded = true;
  DefineOwnAvatar();
}

void CKorvo3dCtrl::ChangeScene(ModelKey key) {
  // A copy is needed, since GetAvatarUrls overwrites this slot in the next statement.
  const std::string oldUrl = m_sceneUrls[kWorldUrl];
  m_objectList->GetAvatarUrls(key, m_sceneUrls[kWorldUrl], m_sceneUrls[kSecondUrl],
                              m_sceneUrls[kDefaultWorldUrl]);
  if (!m_browser) return;
  if (!m_connected) return load();  // it was found before any scene had a name

  // The viewpoint is cut off before the comparison. With "hall.wrl" showing, "hall.wrl#door" thus
  // changes the viewpoint and does not load the world again.
  const std::string viewpoint = TakeViewpointName();
  if (m_sceneUrls[kWorldUrl] == oldUrl) return KeepWorld(viewpoint);
  m_myPosition = {};
  m_myRotation = ScenePose().rotation;
  // OnWorldLoaded stops early while the index is kDefaultWorldUrl, so without this the new world
  // would never be set up.
  m_sceneUrlIndex = kWorldUrl;
  RebuildEntries();
  LoadWorld(m_sceneUrls[kWorldUrl]);
  TraceMessage("CKorvo3dCtrl: sending new scene url to browser\n");
}

/** Cuts "#name" off the world's URL. */
std::string CKorvo3dCtrl::TakeViewpointName() {
  std::string& url = m_sceneUrls[kWorldUrl];
  const std::size_t mark = url.find('#');
  // A URL that is nothing but "#name" is left whole, as cutting would empty it. "hall.wrl#" loses
  // its mark and gives an empty name, which KeepWorld takes as no viewpoint.
  if (mark == 0 || mark == std::string::npos) return "";
  std::string name = url.substr(mark + 1);
  url.erase(mark);
  return name;
}

void CKorvo3dCtrl::KeepWorld(const std::string& viewpoint) {
  ShowWorldAgain();
  TraceMessage("CKorvo3dCtrl: keep scene %s\n", m_sceneUrls[kWorldUrl].c_str());
  if (viewpoint.empty()) return;
  if (m_browser->GetViewpoint() == viewpoint)
    return TraceMessage("CKorvo3dCtrl: keep existing viewpoint %s\n", viewpoint.c_str());
  m_browser->SetViewpoint(viewpoint);
  TraceMessage("CKorvo3dCtrl: change only viewpoint to %s\n", viewpoint.c_str());
}

void CKorvo3dCtrl::ShowWorldAgain() {
  // A world that is still on its way will report itself.
  if (!m_sceneLoaded || !m_browser || m_browser->GetWorldUrl().empty()) return;
  RebuildEntries();
  OnWorldLoaded();
}

void CKorvo3dCtrl::LoadWorld(const std::string& url) {
  // With the node forgotten, MakeBeamViewpoint creates a new one and does not add a node made for
  // the world that is going away.
  m_ownViewpoint = nullptr;
  m_browser->SetUrl(url);
}

void CKorvo3dCtrl::OnWorldLoaded() {
  // The eventIn is looked up just while it is still empty. This comes before the early return
  // below, so the user's avatar is sent even when the default world is showing.
  if (mv3d::EventIn& set_url = m_browserEvents.set_myAvatarURL; !set_url) {
    set_url = m_browser->GetEventIn("set_myAvatarURL");
    if (!m_myAvatarUrl.empty()) set_url.setValue(m_myAvatarUrl);
  }
  // The others stand in another world, where a position in this one means nothing.
  if (m_sceneUrlIndex == kDefaultWorldUrl) return;

  m_worldUrl = m_browser->GetWorldUrl();
  InitSharedZone();
  m_browser->BeginUpdate();
  if (!m_beamViewpoint) MakeBeamViewpoint();
  DefineOwnAvatar();
  m_browser->EndUpdate();
  // Set last, when the shared zone and the viewpoint have been dealt with; the default world never
  // gets this far.
  m_worldReady = true;
}

/** It stays for as long as the world does, since the user may be looking through it. */
void CKorvo3dCtrl::MakeBeamViewpoint() {
  if (!m_ownViewpoint) m_ownViewpoint = m_browser->CreateNode("Viewpoint");
  if (!m_ownViewpoint)
    return TraceMessage("VRML: could not create viewpoint, beam to will not work at all \n");
  m_browser->AddNode(m_ownViewpoint);
  // Stays empty if the node could not be created, so the next OnWorldLoaded tries again.
  m_beamViewpoint = m_ownViewpoint;
}

void CKorvo3dCtrl::BeamTo(const ScenePose& target) const {
  const ScenePose view = BeamViewOf(target, m_beamDistance);
  const bool placed = EventInOf(m_beamViewpoint, "set_position").setValue(view.position);
  const bool turned = EventInOf(m_beamViewpoint, "set_orientation").setValue(view.rotation);
  // Binding comes last, so that the user's view jumps to a viewpoint that already stands in its
  // new place.
  const bool bound = EventInOf(m_beamViewpoint, "set_bind").setValue(true);
  if (placed && turned && bound) return;
  TraceMessage("VRML: could not access viewpoint, beam to will not work %s, error code %d \n",
               bound ? "correctly" : "at all", 1);
}

void CKorvo3dCtrl::DefineOwnAvatar() {
  m_avatarResetTime = Settings().GetInt("[MultiUser]avatarResetTime");
  const std::string definition = Settings().GetString("[MultiUser]avatarVrmlDefinition");
  // While the eventIn is missing, m_myAvatarUrl keeps its old value, so a later call still sees
  // the difference and sends it. An empty definition is remembered but not sent.
  if (definition != m_myAvatarUrl && m_browserEvents.set_myAvatarURL) {
    m_myAvatarUrl = definition;
    if (!definition.empty()) m_browserEvents.set_myAvatarURL.setValue(definition);
  }

  const std::string name = m_objectList->GetHandleName(m_objectList->GetOwnAvatarKey());
  if (name.empty() || name == m_myName) return;
  m_myName = name;
  m_browserEvents.set_myAvatarName.setValue(name);
  EventInOf(m_sharedZone.node, "set_myAvatarName").setValue(name);
}

void CKorvo3dCtrl::OnViewpointChanged(const mv3d::Vec3& position, const mv3d::Rotation& orientation) {
  m_myPosition = position;
  m_myRotation = ComputeOwnOrientation(orientation);
  // The first report tells where the user starts and does not count as a move: exchange returns
  // false then, and true for every report after it.
  m_viewpointMoved = std::exchange(m_viewpointSeen, true);
  RequestCycle();
}

}  // namespace korvo
