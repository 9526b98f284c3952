#pragma once

#include "browser3d/viscape/avatar_cache.h"
#include "browser3d/viscape/entity.h"
#include "browser3d/viscape/worker.h"

namespace korvo {

class CKorvoObjectList;

/** The thread that brings the Viscape browser up to date with the entity list, for one connection. It holds
 *  the list's lock during a pass, except while it waits for the user-interface thread, which does everything
 *  that touches a window, the model or the cache. */
class Feeder {
 public:
  /** All of it outlives the feeder. */
  struct Surroundings {
    VisEntityList& list;
    AvatarCache& cache;
    CKorvoObjectList& model;
    HWND bridge;
    HWND viscape;
    ATOM defaultAvatar;  ///< 0 for none
    /** Called on the user-interface thread when the browser fails to create an entity. It ends the feeder. */
    std::function<void()> onBrowserDied;
  };

  /** Destroying it joins the thread; the caller must not hold the list's lock. */
  explicit Feeder(Surroundings surroundings);

  void RequestPass() { worker_.Wake(); }

 private:
  void ProcessEntities();
  void Process(CKorvoVisEntity& entity);
  void Remove(CKorvoVisEntity& entity);
  void Update(CKorvoVisEntity& entity);
  void SendShowState(const CKorvoVisEntity& entity);
  void SendEntityPosition(CKorvoVisEntity& entity);
  void CreateAvatarEntity(CKorvoVisEntity& entity);
  void RequestDefinition(CKorvoVisEntity& entity);
  bool TakeOverModels(CKorvoVisEntity& entity);
  AvatarCache::Lookup AskCache(CKorvoVisEntity& entity);
  bool CreateModel(CKorvoVisEntity& entity, viscape::EntityId& id, const std::string& url);
  void GiveUp(const char* what);
  void SendTrigger(const std::string& entry);
  void Send(UINT message, const MessageParam& wParam, const MessageParam& lParam);
  std::optional<LRESULT> Call(std::function<LRESULT()> task);

  const Surroundings around_;
  std::unique_lock<std::mutex> lock_;
  Worker worker_;
};

}  // namespace korvo
