#pragma once

#include <string>

// What the WM_KORVO_REQ_* messages carry. With `force`, a request replaces a pending one of its kind.

namespace korvo {

class CcsAvatar;
class CcsGroup;
class CcsPeer;

struct CKorvoSessionParams {
  std::string server;
  int port = 0;
  std::string user;
  std::string password;
  bool force = false;
};

struct CKorvoPublicInfoParams {
  std::string firstName;
  std::string lastName;
  std::string interests;
  std::string url;
};

struct CKorvoSceneParams {
  std::string sceneName;
  std::string motion;
  std::string nickname;
  std::string avatarDefinition;
  bool visible = false;
  bool force = false;
  CKorvoPublicInfoParams publicInfo;
};

struct CKorvoGroupParams {
  std::string name;   ///< the library's topic
  std::string topic;  ///< the library's description: the number of the group's voice language
  int access = 0;
  bool force = false;
};

struct CKorvoAvatarRequest {
  CcsAvatar& avatar;
  bool force;
};

struct CKorvoGroupRequest {
  CcsGroup& group;
  bool force;
  int access = 0;  ///< for a join
};

struct CKorvoPeerCallParams {
  CcsAvatar& partner;
  int parameter;
  int value;
  CcsPeer* placed = nullptr;  ///< set by the handler once the call is out
};

}  // namespace korvo
