#pragma once

#include "platform/mv3d/browser.h"

namespace korvo {

class CKorvo3dCtrl;

/** The object that the browser calls back. It passes everything on to the bridge, while it has one. */
class CKOBrowserObserver final : public mv3d::EventOutObserver, public mv3d::BrowserObserver {
 public:
  void SetOwner(CKorvo3dCtrl* owner) { owner_ = owner; }

  void OnEventOut(const mv3d::EventOut& source, double time, mv3d::UserData* userData) override;

  void OnStatusText(const std::string& text) override;
  void OnUrlError(const std::string& url, const std::string& why) override;
  void OnLoadUrl(const std::string& url, const std::string& target) override;
  void OnAnchor(const std::string& description, const mv3d::MFString& urls,
                const mv3d::MFString& parameters) override;
  void OnViewpointChanged(const mv3d::Vec3& position, const mv3d::Rotation& orientation) override;
  void OnSceneChanged(const std::string& url) override;
  void OnUrlRequest(const std::string& url) override;

 private:
  CKorvo3dCtrl* owner_ = nullptr;
};

}  // namespace korvo
