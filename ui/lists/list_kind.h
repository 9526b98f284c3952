#pragma once

#include "session/model_keys.h"

namespace korvo {

/** Which list a helper serves, and which menu it shows. The model notifies the kinds above 0. */
enum ListKind {
  kListOwnMenu = -4,  ///< no list: the menu for a click on empty space
  kListChatLogs = -3,
  kListHelp = -2,
  kListSettings = -1,
  kListMembers = kListenAvatars,
  kListPlaces = kListenScenes,
  kListGroups = kListenGroups,
  kListCards = kListenCards,
  kListPublicObjects = kListenPublicObjects,
  kListOwnObjects = kListenOwnObjects,
  kListMemberObjects = kListenMemberObjects,
};

}  // namespace korvo
