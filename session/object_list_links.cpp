// Following links.

#include "session/object_list.h"

namespace korvo {

void CKorvoObjectList::OpenLink(const std::string& url) {
  if (url.empty()) return;
  RequestCloseScene(true);
  EnterScene(url, "", "", "");
}

}  // namespace korvo
