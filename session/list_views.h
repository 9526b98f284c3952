#pragma once

#include "session/model_keys.h"
#include "session/provided.h"

namespace korvo {

enum ListTabKind {
  kTabAvatars,
  kTabPlaces,
  kTabPublicObjects,
  kTabOwnObjects,
  kTabGroups,
  kTabCards,
  kTabChatLogs,
  kTabSettings,
  kTabHelp,
};

/** The tabs of the list pane, as the model sees them. `CKorvoListTabCtrl` implements it. */
class ListTabs : public Provided<ListTabs> {
 public:
  /** Asks for the set-up of the tabs at the next tick. */
  virtual void SetReloadTabs() = 0;
  /** Creates the tab of a kind that has none. */
  virtual void CreateTab(ListTabKind kind, bool relayout) = 0;
  /** Makes an object list ask for its objects again when it is next shown. */
  virtual void ResetObjectRequest(ListTabKind kind) = 0;
  virtual void RefreshLogAndAvatarLists() = 0;
  /** False when the kind has no tab. */
  virtual bool ShowTab(ListTabKind kind) = 0;
  /** Selects the key's row and returns it, or -1. */
  virtual int SelectHandle(ListTabKind kind, ModelKey key) = 0;
  /** The key of the selected row, or -1. */
  virtual int GetSelectedHandle(ListTabKind kind) const = 0;
  /** Opens the popup menu of the selected row. */
  virtual void ShowItemMenu(ListTabKind kind) = 0;

 protected:
  ~ListTabs() = default;
};

}  // namespace korvo
