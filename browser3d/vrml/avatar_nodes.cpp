// An avatar's nodes: first the default avatar in a wrapper, then the member's own model once that has loaded.

#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "browser3d/vrml/templates.h"
#include "control/app/trace.h"
#include "session/object_list.h"

namespace korvo {

AvatarEntry* CKorvo3dCtrl::FindAvatar(ModelKey key) {
  const auto found = m_avatars.find(key);
  if (found == m_avatars.end() || found->second.flags.Has(AVF_FREE | AVF_PREDELETE)) return nullptr;
  return m_objectList->HasHandle(key) ? &found->second : nullptr;
}

AvatarEntry* CKorvo3dCtrl::FindNewAvatar(ModelKey key) {
  const auto found = m_newAvatars.find(key);
  return found != m_newAvatars.end() ? &found->second : nullptr;
}

void CKorvo3dCtrl::CreateDefaultAvatarNode() {
  m_defaultAvatarNode = m_browser->CreateVrmlFromString(m_defaultAvatarText, mv3d::Author::kClient);
  if (!m_defaultAvatarNode) TraceMessage("VRML: attempt to create default avatar node failed\n");
}

bool CKorvo3dCtrl::PrepareAvatarWrapper(AvatarEntry& entry) {
  if (!m_defaultAvatarNode) CreateDefaultAvatarNode();
  if (entry.urls[0].empty())
    m_modelCalls.emplace_back(
        [key = entry.handle](CKorvoObjectList& model) { model.RequestAvatarDefinition(key); });
  return CreateAvatarWrapper(entry, true);
}

/** Makes a wrapper the entry's node. The `first` holds the default avatar, a later one the old node. */
bool CKorvo3dCtrl::CreateAvatarWrapper(AvatarEntry& entry, bool first) {
  const char* name = entry.name.c_str();
  const mv3d::NodePtr wrapper = m_browser->CreateVrmlFromString(AvatarWrapperTemplate);
  if (!wrapper) {
    TraceMessage("VRML: creating wrapper failed for avatar %s with handle %d\n", name, entry.handle);
    return false;
  }
  const mv3d::NodePtr lod = entry.BindWrapper(wrapper, m_observer);
  const mv3d::NodePtr content = std::exchange(entry.nodes.node, wrapper);
  RemoveFromScene(content, m_sharedZone.avatars);

  auto levels = m_sharedZone.avatars.levels.getValue<mv3d::MFNode>();
  levels.insert(levels.begin(), first ? m_defaultAvatarNode : content);
  if (!EventInOf(lod, "set_level").setValue(std::move(levels))) {
    TraceMessage("VRML: failed to create %s for %s with handle %d\n Avatar will not be visible\n",
                 first ? "default avatar" : "avatar", name, entry.handle);
    return false;
  }
  lod->getEventIn("set_range").setValue(m_sharedZone.avatars.ranges.value());
  if (first) {
    NameDefaultAvatar(wrapper, entry.name);
    TraceMessage("VRML: added default %s entry for %s with handle %d \n", m_defaultAvatarText.c_str(), name,
                 entry.handle);
    TraceMessage("VRML: added avatar entry for %s with handle %d \n", name, entry.handle);
  }
  return true;
}

/** Every member's default avatar is the same node, so the name goes beside it, into the wrapper. */
void CKorvo3dCtrl::NameDefaultAvatar(const mv3d::NodePtr& wrapper, const std::string& name) {
  if (name.empty()) return;
  const mv3d::NodePtr label = m_browser->CreateVrmlFromString(NameLabelTemplate(name));
  const mv3d::NodePtr transform = ChildOf(ChildOf(wrapper), 0, "choice_changed");
  if (label) EventInOf(transform, "addChildren").setValue(mv3d::MFNode{label});
}

/** A twin that fails stays all the same, so that the avatar is not reset and tried over and over. */
void CKorvo3dCtrl::CreateAvatarInline(const AvatarEntry& entry) {
  AvatarEntry& twin = m_newAvatars.try_emplace(entry.handle, entry.handle, entry.name).first->second;
  twin.nodes.node = m_browser->CreateVrmlFromString(AvatarInlineTemplate);
  const mv3d::NodePtr loader = ChildOf(twin.nodes.node);
  if (!loader) {
    return TraceMessage("VRML: create Inline node failed for avatar %s with handle %d \n", entry.name.c_str(),
                        entry.handle);
  }
  twin.nodes.children_changed.Advise(loader->getEventOut("children_changed"), m_observer,
                                     {EVC_AVATAR_CHILDREN, entry.handle});
  mv3d::MFString urls = {entry.urls[0]};
  if (entry.urls[1] != entry.urls[0]) urls.push_back(entry.urls[1]);
  if (!loader->getEventIn("set_url").setValue(std::move(urls))) {
    return TraceMessage("VRML: could not access setUrl for avatar %s with handle %d \nerrorcode was %d \n",
                        entry.name.c_str(), entry.handle, 1);
  }
  AddToScene(twin.nodes.node, m_sharedZone.avatars);
}

void CKorvo3dCtrl::OnAvatarAdded(ModelKey key, const mv3d::NodePtr& model) {
  AvatarEntry* entry = FindAvatar(key);
  AvatarEntry* twin = FindNewAvatar(key);
  if (!entry || !twin) return TraceMessage("CKorvo3dCtrl:OnAvatarAdded for deleted avatar <%d>\n", key);
  TraceMessage("VRML: onavataradded avatar %s with handle %d\n", entry->name.c_str(), key);
  entry->flags.Set(twin->BindModel(model, m_observer) ? AVF_REPLACE : AVF_REPLACE | AVF_WRAP);
  RequestCycle();  // until the swap, the model stands at the world's origin
}

void CKorvo3dCtrl::ReplaceAvatar(AvatarEntry& entry, AvatarEntry& twin) {
  ReleaseAvatar(entry);
  entry.TakeNodes(twin);
  AddToScene(entry.nodes.node, m_sharedZone.avatars);
  entry.ShowOrHide();
  // The move that follows sets out from where the default avatar stood.
  entry.nodes.translation.setValue(entry.current.position);
  entry.flags.Set(AVF_MOVE);
}

/** Takes an avatar or a twin out of the scene, and lets go of its nodes. */
void CKorvo3dCtrl::ReleaseAvatar(AvatarEntry& entry) {
  // A sensor that has gone will never say that the pointer has left it.
  if (m_hoverAvatar == entry.handle) OnPointerOff(m_hoverAvatar, entry.flags);
  const mv3d::NodePtr node = entry.nodes.node;
  entry.Unadvise();
  entry.Clear();
  RemoveFromScene(node, m_sharedZone.avatars);
}

}  // namespace korvo
