// The public objects: each is a SharedObject of the world's, with the object's model inside.

#include "browser3d/bounded_queue.h"
#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "browser3d/vrml/templates.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/names.h"
#include "session/object_list.h"

namespace korvo {
namespace {

/** How far away an object is seen, unless the zone says otherwise. */
constexpr float kDefaultObjectRange = 40;

}  // namespace

/** An object that is being deleted does not count, for it may be back before the next pass. */
SharedObjectEntry* CKorvo3dCtrl::FindObject(ModelKey key) {
  // A handle of another type is turned away before the search. At most one entry per handle can be
  // found, because OnSharedObjectNew adds an entry just when this returns null.
  if (m_objectList->GetHandleType(key) != kHandleTagObject) return nullptr;
  for (SharedObjectEntry& entry : m_objects) {
    if (entry.handle == key && !entry.flags.Has(SOF_DELETE | SOF_GONE)) return &entry;
  }
  return nullptr;
}

/** One kind of work for each object at a tick. */
void CKorvo3dCtrl::ProcessObject(SharedObjectEntry& entry) {
  // Deletion comes first, so work still waiting for an object that is leaving is dropped.
  if (entry.flags.Has(SOF_DELETE)) {
    TraceMessage("VRML: delete object with handle %d \n", entry.handle);
    ReleaseObject(entry);
    // The assignment replaces all the flags, so no branch here applies to the entry at later ticks
    // and FindObject no longer returns it.
    entry.flags = SOF_GONE;
  } else if (entry.flags.Take(SOF_MAKE)) {
    // OnObjectAdded ignores a model unless this flag is set, so it is raised before the node that
    // loads the model is created.
    entry.flags.Set(SOF_MADE);
    CreateSharedObjectNode(entry);
  } else if (entry.flags.Take(SOF_BEAM)) {
    // Does not wait for SOF_LIVE, so the user can be taken to an object whose model is still
    // loading.
    BeamToObject(entry);
  } else if (entry.flags.Has(SOF_LIVE)) {
    ProcessLiveObject(entry);
  }
}

// The order of the tests is the order of urgency. An entry flagged SOF_START_MOVE,
// SOF_SET_POSITION and SOF_SET_ATTRIBUTES takes three ticks, in that order. Flags raised while the
// model was loading have waited until now.
void CKorvo3dCtrl::ProcessLiveObject(SharedObjectEntry& entry) {
  if (entry.flags.Take(SOF_START_MOVE)) {
    entry.nodes.startMove.setValue(true);
  } else if (entry.flags.Take(SOF_SEND_POSITION)) {
    // The call runs later, so it holds its own copies of the key and the pose and does not depend
    // on the entry still being there.
    m_modelCalls.emplace_back([key = entry.handle, pose = entry.pose.ToWorldPose()](CKorvoObjectList& model) {
      model.OnObjectMoved(key, pose);
    });
  } else if (entry.flags.Take(SOF_SET_POSITION)) {
    entry.SendPose();
  } else if (entry.flags.Take(SOF_SET_ACTION)) {
    entry.nodes.set_action.setValue(entry.action);
  } else if (entry.flags.Take(SOF_SET_ATTRIBUTES)) {
    entry.SendAttributes();
  }
}

void CKorvo3dCtrl::CreateSharedObjectNode(SharedObjectEntry& entry) {
  const mv3d::NodePtr node =
      ChildOf(m_browser->CreateVrmlFromString(SharedObjectTemplate(entry.name, entry.id, entry.pose)));
  // SOF_MAKE has been taken by now, so a failure is not tried again at the next tick.
  if (!node) {
    return TraceMessage("VRML: create PROTO node failed for object %s with handle %d \n", entry.id.c_str(),
                        entry.handle);
  }
  entry.nodes.node = node;
  entry.BindNode(m_observer);
  // The LOD is the child of the node's first child. It is filled before AddToScene, so the object
  // enters the scene with its levels in place.
  FillObjectLod(entry, ChildOf(ChildOf(node)));
  if (!entry.attributes.empty()) node->getEventIn("set_attributes").setValue(entry.attributes);
  AddToScene(node, m_sharedZone.objects);
}

void CKorvo3dCtrl::FillObjectLod(SharedObjectEntry& entry, const mv3d::NodePtr& lod) {
  const std::string url = AbsoluteUrl(entry.url);
  // The URL is made absolute first, since a relative one could not pass this test. An object
  // turned away here gets no model and so does not become live.
  if (!IsWebUrl(url))
    return TraceMessage("VRML: object %s has no web URL: %s \n", entry.id.c_str(), url.c_str());
  const mv3d::NodePtr loader = ChildOf(m_browser->CreateVrmlFromString(SharedObjectInlineTemplate(url)));
  // Advised before the loader is put into the LOD, so that the arrival of the model is not missed.
  entry.nodes.children_changed.Advise(EventOutOf(loader, "children_changed"), m_observer,
                                      {EVC_OBJECT_CHILDREN, entry.handle});

  const ZoneResidents& zone = m_sharedZone.objects;
  if (!zone.levels && !m_defaultLodLevel) CreateDefaultLodLevel();
  mv3d::MFNode levels = zone.levels.getValue(mv3d::MFNode{m_defaultLodLevel});
  // A LOD shows its first level when the viewer is nearest, so the loader goes in front. With the
  // defaults the levels are the loader and an empty group and the range is 40: the model shows
  // within 40 and nothing beyond it.
  levels.insert(levels.begin(), loader);
  EventInOf(lod, "set_level").setValue(std::move(levels));
  EventInOf(lod, "set_range").setValue(zone.ranges.getValue(mv3d::MFFloat{kDefaultObjectRange}));
}

void CKorvo3dCtrl::CreateDefaultLodLevel() {
  m_defaultLodLevel = ChildOf(m_browser->CreateVrmlFromString(EmptyGroupTemplate));
  if (!m_defaultLodLevel) TraceMessage("VRML: attempt to create default lod level failed\n");
}

void CKorvo3dCtrl::ReleaseObject(SharedObjectEntry& entry) {
  // The hover is ended while the entry still has its flags, which OnPointerOff is given.
  if (m_hoverObject == entry.handle) {
    OnPointerOff(m_hoverObject, entry.flags);
    m_objectList->ClearHandleFlag(entry.handle, kHandleHovered);
  }
  RemoveSharedEvent(entry.nodes.model);
  // The node is held in a local because Clear empties entry.nodes, and RemoveFromScene still needs
  // it afterwards.
  const mv3d::NodePtr node = entry.nodes.node;
  entry.Clear();
  RemoveFromScene(node, m_sharedZone.objects);
}

void CKorvo3dCtrl::OnObjectAdded(ModelKey key, const mv3d::NodePtr& model) {
  SharedObjectEntry* entry = FindObject(key);
  // The model may be that of an earlier entry for the same object, which the next pass removes.
  if (!entry || !entry->flags.Take(SOF_MADE)) return;
  TraceMessage("VRML: onobjectadded %s with URL %s\n", entry->id.c_str(), entry->url.c_str());
  // From the next tick on, ProcessObject works off the flags that have gathered. Taking SOF_MADE
  // above means that this happens once for each entry.
  entry->flags.Set(SOF_LIVE);
  // The shared event goes by the object's id, which is formed from the service's number for it and
  // does not depend on what the model's author wrote.
  BindSharedEvent(model).name = entry->id;
  entry->BindModel(model, m_observer);
}

void CKorvo3dCtrl::OnObjectField(ModelKey key, const mv3d::Value& value) {
  SharedObjectEntry* entry = FindObject(key);
  if (!entry) return;
  switch (mv3d::TypeOf(value)) {
    case mv3d::FieldType::kSFRotation:
      entry->pose.rotation = std::get<mv3d::Rotation>(value);
      // The flag stands until a pass reports the pose, so several changes between two ticks become
      // one report. Until then Update leaves the pose alone.
      entry->flags.Set(SOF_SEND_POSITION);
      return TraceMessage("VRML: object rotated with handle %d \n", key);
    case mv3d::FieldType::kSFVec3f: entry->pose.position = std::get<mv3d::Vec3>(value); [[fallthrough]];
    // An integer leaves the stored pose as it is but still has it reported.
    case mv3d::FieldType::kSFInt32:
      entry->flags.Set(SOF_SEND_POSITION);
      return TraceMessage("VRML: object moved with handle %d \n", key);
    case mv3d::FieldType::kMFString: return RequestAttributes(*entry, std::get<mv3d::MFString>(value));
    default: return;
  }
}

/** `request` is "SET" and names with their values, or any other word and the names to read. */
void CKorvo3dCtrl::RequestAttributes(const SharedObjectEntry& entry, const mv3d::MFString& request) {
  constexpr std::size_t kOperationAndOneName = 2;
  if (request.size() < kOperationAndOneName) return;
  std::string text = EqualsNoCase(request[0], "SET") ? "S" : "R";
  text += *CKorvoObjectMessage::Field('o' + CKorvoObjectMessage::FormatId(entry.objectId));
  for (auto value = request.begin() + 1; value != request.end(); ++value) {
    const std::optional<std::string> field = CKorvoObjectMessage::Field(*value);
    // One value that is too long drops the whole request, so a shortened one is never queued.
    if (!field)
      return TraceMessage("VRML: attribute of object %s is too long, request dropped \n", entry.id.c_str());
    text += *field;
  }
  // Traced before the text is moved into the queue, after which it can no longer be relied on.
  TraceMessage("VRML: request object attributes %s \n", text.c_str());
  Enqueue(m_worldEvents, {WorldEvent::kObjectRequest, std::move(text)});
}

}  // namespace korvo
