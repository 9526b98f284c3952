// The world's links and status texts, and the files that the browser asks for.

#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "platform/win/dialog.h"
#include "session/object_list.h"

namespace korvo {
namespace {

enum AnchorParam { kTarget, kScene, kSceneName };

/** The value of the last "name=value" or "name value" among an anchor's parameters. */
std::string ValueOf(AnchorParam param, const mv3d::MFString& parameters) {
  const std::string name = CKorvoObjectList::GetAnchorParamName(param);
  std::string_view value;
  for (const std::string_view parameter : parameters) {
    if (!parameter.starts_with(name)) continue;
    const std::size_t sign = parameter.find('=');
    value = parameter.substr(sign == std::string_view::npos ? name.size() : sign + 1);
  }
  return std::string(Trim(value));
}

}  // namespace

std::string CKorvo3dCtrl::AbsoluteUrl(std::string url) const {
  if (!m_worldUrl.empty()) m_objectList->MakeAbsolute(m_worldUrl, url);
  return url;
}

void CKorvo3dCtrl::OnAnchor(const mv3d::MFString& urls, const mv3d::MFString& parameters) const {
  if (urls.empty()) return;
  m_objectList->AddAnchorCheck(AbsoluteUrl(urls.front()), ValueOf(kTarget, parameters),
                               AbsoluteUrl(ValueOf(kScene, parameters)), ValueOf(kSceneName, parameters));
}

void CKorvo3dCtrl::OnLoadUrl(const std::string& url, const std::string& target) {
  // A link with a blank loses its capitals, so it gets none without need.
  if (!url.empty())
    return m_objectList->AddAnchorCheck(target.empty() ? url : url + " " + target, "", "", "");
  // The browser is closing. Should the page make another, everybody is to appear in that.
  ReleaseScene(true);
  RebuildEntries();
}

void CKorvo3dCtrl::OnStatusText(const std::string& text) const {
  if (!Contains(text, "Touch")) m_objectList->PostMessage(WM_KORVO_UI_VIEWEVENT, text, kViewEventStatusText);
}

void CKorvo3dCtrl::OnUrlError(const std::string& url, const std::string& why) {
  if (url != m_sceneUrls[m_sceneUrlIndex]) return TraceMessage("VRML: on url error: %s \n", url.c_str());
  // The browser says why it refused a world that arrived, in the box below its address.
  if (!why.empty()) TraceMessage("VRML: %s refused: %s\n", url.c_str(), why.c_str());
  const std::string detail = why.empty() ? "" : "\n\n" + why;
  if (m_sceneUrlIndex == kWorldUrl) return FallBackToDefaultWorld(detail);
  AfxMessageBox(Settings().GetString("[DialogString]loadDefaultWorldErr") + " " + url + detail,
                GetTopLevelParent());
}

void CKorvo3dCtrl::FallBackToDefaultWorld(const std::string& detail) {
  const HWND self = GetSafeHwnd();
  m_sceneUrlIndex = kDefaultWorldUrl;
  AfxMessageBox(Settings().GetString("[DialogString]loadWorldErr") + " " + m_sceneUrls[kWorldUrl] + detail,
                GetTopLevelParent());
  // The session goes on behind the box, and may have moved on to another place or view.
  if (IsWindow(self) && m_browser && m_sceneUrlIndex == kDefaultWorldUrl)
    LoadWorld(m_sceneUrls[kDefaultWorldUrl]);
}

void CKorvo3dCtrl::RequestUrl(const std::string& url) {
  const auto loader = MakeObject<CKorvoUrlLoader>(url, GetSafeHwnd(), WM_KORVO_URL_LOADED);
  m_urlLoaders.push_back(loader);
  loader->Go();
}

void CKorvo3dCtrl::AnswerUrlRequest(const std::string& url, const std::string& file, int status) const {
  if (m_browser) m_browser->AnswerUrlRequest(url, "", file, status);
}

void CKorvo3dCtrl::OnUrlLoaded(int status, CKorvoUrlLoader* loader) {
  if (!loader) return;
  std::erase(m_urlLoaders, ComPtr<CKorvoUrlLoader>(loader));
  AnswerUrlRequest(loader->GetUrl(), loader->GetFile(), status);
  // Every visit downloads a world anew, so the copies would pile up. A plug-in host looks after its own.
  if (!IsNetscapeMode()) os::RemoveFile(loader->GetFile());
}

}  // namespace korvo
