// What the user is told of a request that failed.

#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "session/object_list.h"

namespace korvo {
namespace {

struct Refusal {
  int code;
  std::string_view textKey;
  bool namesServer = false;
};

constexpr Refusal kRefusals[] = {
    {CSErrIncompatibleVersion, "[ErrorMessages]csError005"},
    {CSErrServerResources, "[ErrorMessages]csError007", true},
    {CSErrSceneNotServed, "[ErrorMessages]csError008", true},
    {CSErrUserLimit, "[ErrorMessages]csError030"},
    {CSErrNoPermission, "[ErrorMessages]csError020"},
    {CSErrSceneRefused207, "[ErrorMessages]csError042"},
    {CSErrNicknameNotAllowed, "[ErrorMessages]csError041"},
    {CSErrSceneRefused209, "[ErrorMessages]csError042"},
    {CSErrShObjectLimit, "[ErrorMessages]csError031"},
    {CSErrShFieldLimit, "[ErrorMessages]csError031"},
    {CSErrShObjectNoPermission, "[ErrorMessages]csError021"},
    {CSErrShFieldNoPermission, "[ErrorMessages]csError021"},
};

std::string GeneralErrorText(int code, const std::string& context) {
  constexpr std::string_view kHeadline = "[ErrorMessages]csError002";
  const std::string headline =
      context.empty() ? Settings().GetString(kHeadline) : FormatSetting(kHeadline, context);
  return headline + '\n' + FormatSetting("[ErrorMessages]csError001", std::to_string(code));
}

std::string ErrorText(int code, const std::string& context, const std::string& server) {
  if (code == CSErrTimedOut) {
    return FormatSetting("[ErrorMessages]csError003",
                         context.empty() ? FormatSetting("[ErrorMessages]socketCall001", server) : context);
  }
  for (const Refusal& refusal : kRefusals) {
    if (refusal.code != code) continue;
    return refusal.namesServer ? FormatSetting(refusal.textKey, server)
                               : Settings().GetString(refusal.textKey);
  }
  return GeneralErrorText(code, context);
}

void ShowError(int code, const std::string& text) {
  TraceMessage("CKorvoObjectList::IsCsError ( %d ) called\n", code);
  ShowErrorBox(text);
}

}  // namespace

bool CKorvoObjectList::IsCsError(int code, const std::string& context) {
  switch (code) {
    case 0:
    case 1: return false;
    case CSErrGrpStartRefused: return true;
    case CSErrAuthNeeded: RequestAuthUrl(); return true;
    case CSErrRefused:
    case CSErrServerGaveUp:
    case CSErrWrongState: PostMessage(WM_KORVO_EVT_SESSIONLOSTSERVER); return true;
    case CSErrNoPermission: RequestCloseScene(false); [[fallthrough]];
    default: ShowError(code, ErrorText(code, context, sessionParams_.server)); return true;
  }
}

/** For failures that say nothing about the server, whatever their code. */
void CKorvoObjectList::ShowGeneralError(int code, const std::string& context) {
  ShowError(code, GeneralErrorText(code, context));
}

bool CKorvoObjectList::IsGroupRequestError(int result, Ticket ticket, std::string_view contextKey) {
  const std::string context = Settings().GetString(contextKey);
  const bool refusedAtOnce = ticket == 0;
  if (!refusedAtOnce) return IsCsError(result, context);
  ShowGeneralError(result, context);
  return true;
}

}  // namespace korvo
