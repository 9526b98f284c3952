/*
 * Hands the browser's callbacks to the owning control and drops them while there is no owner,
 * which is the case before `load` sets one and after `ShutDown` takes it away. A scene change is
 * merely traced, with or without an owner.
 */
#include "browser3d/vrml/browser_observer.h"

#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "control/app/trace.h"

namespace korvo {

void CKOBrowserObserver::OnEventOut(const mv3d::EventOut& source, double time, mv3d::UserData* userData) {
  // The cast gives null for missing user data or data of another type, and such an event is
  // dropped. `Subscription::Advise` attaches a `CKorvoUserData`, so events advised that way pass.
  const auto* tag = dynamic_cast<const CKorvoUserData*>(userData);
  if (owner_ && tag) owner_->OnEventOut(source, time, *tag);
}

void CKOBrowserObserver::OnStatusText(const std::string& text) {
  if (owner_) owner_->OnStatusText(text);
}

void CKOBrowserObserver::OnUrlError(const std::string& url, const std::string& why) {
  if (owner_) owner_->OnUrlError(url, why);
}

void CKOBrowserObserver::OnLoadUrl(const std::string& url, const std::string& target) {
  if (owner_) owner_->OnLoadUrl(url, target);
}

void CKOBrowserObserver::OnAnchor(const std::string&, const mv3d::MFString& urls,
                                  const mv3d::MFString& parameters) {
  if (owner_) owner_->OnAnchor(urls, parameters);
}

void CKOBrowserObserver::OnViewpointChanged(const mv3d::Vec3& position, const mv3d::Rotation& orientation) {
  if (owner_) owner_->OnViewpointChanged(position, orientation);
}

void CKOBrowserObserver::OnSceneChanged(const std::string& url) {
  TraceMessage("Browser:OnSceneChanged %s\n", url.c_str());
}

void CKOBrowserObserver::OnUrlRequest(const std::string& url) {
  if (owner_) owner_->RequestUrl(url);
}

}  // namespace korvo
