#include "chat/voice/setup.h"

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/win/application.h"

namespace korvo {

CveltrexSetup::CveltrexSetup()
    : SetupControl(TheApp().GetInstallPath(),
                   {PostTask, [this](web::SetupEvent event, std::uint64_t value) { Notify(event, value); }}) {
  On(WM_DESTROY, &CveltrexSetup::OnDestroy);
}

bool CveltrexSetup::Create(CWnd* parent) { return CreateMessageWindow(parent); }

void CveltrexSetup::ConnectTo(const std::string& location) {
  const bool isAlias = location == "com" || location == "de";
  Connect(isAlias ? Settings().GetString("[Download]" + location) : location);
}

std::string CveltrexSetup::GetFailureText() const {
  switch (GetFailure()) {
    case web::InstallFailure::kDownload: return Settings().GetString("[ErrorMessages]setupIncomplete");
    case web::InstallFailure::kUnsigned: return Settings().GetString("[ErrorMessages]setupUnsigned");
    case web::InstallFailure::kUntrusted: return Settings().GetString("[ErrorMessages]setupUntrusted");
    case web::InstallFailure::kEntryPoint: return Settings().GetString("[ErrorMessages]setupNoEntryPoint");
    default: return "";
  }
}

void CveltrexSetup::TraceFailure(std::string_view function, const std::string& file) const {
  const std::string cause(web::Describe(GetFailure()));
  TraceMessage("%.*s(FAILED: %s: %s.)\n", static_cast<int>(function.size()), function.data(), file.c_str(),
               cause.c_str());
}

void CveltrexSetup::Notify(web::SetupEvent event, std::uint64_t value) {
  SetupNotification notification = {{GetSafeHwnd(), kId, SetupCode(event)}, value};
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, kId, static_cast<NMHDR*>(&notification));
}

}  // namespace korvo
