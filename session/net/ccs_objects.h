#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "session/net/ccs_object.h"
#include "session/world_pose.h"

// One thin class for each kind of network object. A method is the library function of the same name, and
// "korvo/csapi.h" is its manual. Texts are copies, empty where the library has none. Every `Req` and `Snd`
// method ends with one receive pass, so that what it queued leaves without waiting for the next cycle.

namespace korvo {

/** A typed attribute list. Unlike the other classes it owns its network object, and deletes it. */
class CcsTagObj {
 public:
  /** Takes a handle that the library made for its caller. Null for a handle below 1. */
  static std::unique_ptr<CcsTagObj> FromHandle(CSHandle handle);

  explicit CcsTagObj(CSHandle handle) : handle_(handle) {}
  CcsTagObj(const CcsTagObj&) = delete;
  CcsTagObj& operator=(const CcsTagObj&) = delete;
  ~CcsTagObj();

  CSHandle GetHandle() const { return handle_; }
  int AddAttribute(const CSTagAttribute& attribute);
  int AddText(const char* tag, const std::string& text);
  void ResetIter();
  const CSTagAttribute* FindTag(const char* tag, int type);
  /** The first text with this tag, wherever the iteration stands. */
  std::optional<std::string> FindText(const char* tag);
  int BuildBuffer();
  int ParseBuffer();

 private:
  CSHandle handle_;
};

class CcsAvatar : public CcsWrapper<CcsAvatar> {
 public:
  void SetNickname(const std::string& nickname);
  void SetDefinition(const std::string& url);
  void SetPublicInfo(const CcsTagObj& info);
  void SetPosition(const WorldPose& pose);

  /** 0, or -1 with `pose` unchanged until a position is known. */
  int GetPosition(WorldPose& pose) const;
  /** The client type. */
  int GetAttr() const;
  std::uint32_t GetId() const;
  std::string GetNickname() const;
  std::string GetDefinition() const;
  std::string GetIpAddress() const;
  /** Yet to be parsed; null until it has arrived. */
  std::unique_ptr<CcsTagObj> GetPublicInfo() const;

  int ReqPublicInfo(bool force);
  int ReqDefinition(bool force);
  int ReqIpAddress(bool force);
  int ReqPosition(bool force);
};

class CcsScene : public CcsWrapper<CcsScene> {
 public:
  std::string GetName() const;
  std::string GetUrl() const;
  int GetAvatarCount() const;
  bool IsUrlPending() const;
  int ReqUrl(bool force);
};

class CcsGroup : public CcsWrapper<CcsGroup> {
 public:
  std::string GetTopic() const;
  std::string GetDescription() const;
  int GetAccessType() const;
  int GetMemberCount() const;
  /** Whether the user is a member. */
  bool IsJoined() const;

  // These five are valid only while their event is being delivered.
  CcsAvatar* GetMemberJoined() const;
  CcsAvatar* GetMemberLeft() const;
  CcsAvatar* GetInMember() const;
  std::string GetInText() const;
  bool IsWhisper() const;

  void SetOutText(const std::string& text);
  int ReqJoin(int access, bool force);
  int ReqDescription(bool force);
  int ReqMemberList(bool force);
  int SndData();
  int SndWhisper(const CcsAvatar& addressee);
  int SndLeave();
};

class CcsPeer : public CcsWrapper<CcsPeer> {
 public:
  void SetOutText(const std::string& text);
  int SetPartner(const CcsAvatar& partner);
  CcsAvatar* GetPartner() const;
  std::string GetInText() const;
  int GetInDataType() const;

  int ReqCall(int parameter, int value);
  int SndAnswer(int answer);
  int SndHangup();
  int SndData(int type);

  /** Deletes the network object, with no event, and detaches this wrapper. */
  void Delete();
};

class CcsShObject : public CcsWrapper<CcsShObject> {};

class CcsShField : public CcsWrapper<CcsShField> {};

}  // namespace korvo
