#include "chat/voice/setup.h"

#include "control/app/app.h"
#include "control/app/settings.h"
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

void CveltrexSetup::Notify(web::SetupEvent event, std::uint64_t value) {
  SetupNotification notification = {{GetSafeHwnd(), kId, SetupCode(event)}, value};
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, kId, static_cast<NMHDR*>(&notification));
}

}  // namespace korvo
