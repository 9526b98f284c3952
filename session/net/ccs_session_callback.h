#pragma once

namespace korvo {

class CcsAvatar;
class CcsGroup;
class CcsPeer;
class CcsScene;
class CcsShField;
class CcsShObject;
class CcsTagObj;

/** The events of a `CcsSession`. Each runs inside the library call that raised it, under the library's lock;
 *  `CSEvtCode` says what its value means. Nothing raises the pre-delete operations of tag objects, shared
 *  objects and shared fields. */
class CcsSessionCallback {
 public:
  virtual void EvtSessionOpen(int /*value*/) {}
  virtual void EvtSessionOpenScene(int /*value*/) {}
  virtual void EvtSessionNewScene(CcsScene&) {}
  virtual void EvtSessionPreDeleteScene(CcsScene&) {}
  virtual void EvtSessionSceneList(int /*value*/) {}
  virtual void EvtSessionAuthUrl(int /*value*/) {}
  virtual void EvtAvatarNew(CcsAvatar&) {}
  virtual void EvtAvatarAll(int /*value*/) {}
  virtual void EvtAvatarDefinition(CcsAvatar&, int /*value*/) {}
  virtual void EvtAvatarPublicInfo(CcsAvatar&, int /*value*/) {}
  virtual void EvtAvatarIpAddress(CcsAvatar&, int /*value*/) {}
  virtual void EvtAvatarMotionName(CcsAvatar&, int /*value*/) {}
  virtual void EvtAvatarPosition(CcsAvatar&, int /*value*/) {}
  virtual void EvtAvatarMoved(CcsAvatar&) {}
  virtual void EvtAvatarLeftHorizon(CcsAvatar&) {}
  virtual void EvtAvatarEnterHorizon(CcsAvatar&) {}
  virtual void EvtAvatarPreDelete(CcsAvatar&) {}
  virtual void EvtGroupNew(CcsGroup&) {}
  virtual void EvtGroupList(int /*value*/) {}
  virtual void EvtGroupJoin(CcsGroup&, int /*value*/) {}
  virtual void EvtGroupStart(CcsGroup&, int /*value*/) {}
  virtual void EvtGroupDescription(CcsGroup&, int /*value*/) {}
  virtual void EvtGroupMemberJoined(CcsGroup&) {}
  virtual void EvtGroupMemberLeft(CcsGroup&) {}
  virtual void EvtGroupMemberList(CcsGroup&, int /*value*/) {}
  virtual void EvtGroupData(CcsGroup&, int /*value*/) {}
  virtual void EvtGroupPreDelete(CcsGroup&) {}
  virtual void EvtSceneSetMotionName(int /*value*/) {}
  virtual void EvtSceneUrl(int /*value*/) {}
  virtual void EvtSessionLostServer() {}
  virtual void EvtSessionHubMessage(int /*value*/) {}
  virtual void EvtPeerCall(CcsPeer&, int /*value*/) {}
  virtual void EvtPeerRing(CcsPeer&, int /*value*/) {}
  virtual void EvtPeerHangup(CcsPeer&, int /*value*/) {}
  virtual void EvtPeerData(CcsPeer&, int /*value*/) {}
  virtual void EvtPeerPartnerLeft(CcsPeer&) {}
  virtual void EvtPeerPreDelete(CcsPeer&) {}
  virtual void EvtTagPreDelete(CcsTagObj&) {}
  virtual void EvtShObjectInit(CcsShObject&, int /*value*/) {}
  virtual void EvtShObjectNew(CcsShObject&, int /*value*/) {}
  virtual void EvtShObjectLock(CcsShObject&, int /*value*/) {}
  virtual void EvtShObjectPreDelete(CcsShObject&) {}
  virtual void EvtShFieldInit(CcsShField&, int /*value*/) {}
  virtual void EvtShFieldNew(CcsShField&, int /*value*/) {}
  virtual void EvtShFieldChanged(CcsShField&) {}
  virtual void EvtShFieldPreDelete(CcsShField&) {}

 protected:
  ~CcsSessionCallback() = default;
};

}  // namespace korvo
