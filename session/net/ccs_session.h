#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "session/net/ccs_objects.h"
#include "session/net/ccs_session_callback.h"

namespace korvo {

/** How the library reaches the server: the values of "[Firewall]firewallOption". */
enum FirewallOption { kFirewallUdp, kFirewallCsProxy, kFirewallDirectTcp, kFirewallHttpTunnel };

/** The entries of the string table that the external-protocol plug-in gets. */
enum ExtProtocolString { kExtDirectory, kExtClientCert, kExtClientKey, kExtCaCert, kExtLibraryName };

/** The totals that newer servers send with their scene list. */
struct SceneListInfo {
  int totalUsers = 0;
  int sceneUsers = 0;
  int sceneCount = 0;
};

/** One login to one server. The library runs exactly while a session object exists. */
class CcsSession {
 public:
  // The options of the next session. They outlast it, apart from the string table and the
  // external-protocol switch.
  static void SetClientVersion(std::uint32_t version);
  /** Where the installation keeps its id, which every login carries: by it alone the server lets a
   *  restarted client take back the name that its lost session still holds. */
  static void SetInstallDirectory(const std::string& directory);
  static void SetPortRange(int min, int max);
  static void SetFirewallOption(int option);
  static void SetUseExtProtocol(bool use);
  static void SetProxy(const std::string& host, int port);
  /** A negative type lets the library choose. */
  static void SetProxyType(int type);
  /** Asks the library, and keeps its answer for the next session. */
  static int GetProxyType();
  /** An index outside 0 to 254 is ignored. */
  static void SetString(int index, const std::string& text);
  static void SetUseVersionServer(int use);

  /** Throws `std::runtime_error` when the library cannot make a session. */
  explicit CcsSession(CcsSessionCallback& callback);
  CcsSession(const CcsSession&) = delete;
  CcsSession& operator=(const CcsSession&) = delete;
  /** Must not run while `IsDeliveringEvent()`: the library's calls on the stack still use the session. */
  ~CcsSession();

  static bool IsDeliveringEvent();
  /** Ends the session for everyone above: no further event arrives, and all its wrappers are detached. */
  void Retire();

  /** Receives once, then delivers events until none is left. */
  void ProcessEvents();

  int GetLastError() const;
  /** Whether the server has accepted the login; a lost session stays as it was. */
  bool IsLoggedIn() const;
  void SetServer(const std::string& host, int port);
  void SetUserId(const std::string& user);
  void SetPasswd(const std::string& password);
  /** Names the scene that `ReqOpenScene` opens. */
  void SetSceneName(const std::string& name);
  void SetHorizon(int distance);
  void SetHorizonCount(int count);
  void SetMaxNeighboursPP(int count);

  CcsAvatar* GetMyAvatar() const;
  CcsScene* GetCurrentScene() const;
  std::unique_ptr<CcsTagObj> CreateTagObj();
  CcsPeer* CreatePeer();
  /** 0 when the server sends these totals. */
  int GetConnectionInfo(SceneListInfo& info) const;
  // These two are valid only while their event is being delivered.
  std::string GetHubMessage() const;
  std::string GetAuthUrl() const;

  int ReqOpen(bool force);
  int ReqOpenScene(bool visible, bool force);
  int ReqSceneList(bool force);
  int ReqAuthUrl(bool force);
  int ReqAvatarAll(bool force);
  int ReqGroupList(bool force);
  /** Null when the library refused. */
  CcsGroup* ReqGroupStart(int access, bool force, const std::string& topic, const std::string& description);
  int SndClose();
  int SndCloseScene();
  int SndMyPosition();

 private:
  void RegisterEvents();
  static int EventHandler(int code, CSHandle handle, std::int32_t value);
  /** Says when the connection could not be bound to the firewall's port range. */
  void TraceLocalPort();

  CSHandle handle_ = CSNoHandle;
  CcsSessionCallback* callback_;  // null once retired
  int minPort_;                   // the port range that the library was given for this session
  int maxPort_;
  int tracedPort_ = 0;
};

}  // namespace korvo
