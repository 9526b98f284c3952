#include "ui/settings/settings_list.h"

#include "control/app/app.h"
#include "control/app/message_dialogs.h"
#include "control/app/settings.h"
#include "session/object_list.h"
#include "ui/lists/link.h"
#include "ui/lists/member_voice.h"
#include "ui/settings/settings_dialogs.h"
#include "ui/settings/settings_entry.h"
#include "ui/settings/table_dialog.h"

namespace korvo {
namespace {

/** Lets the library's pages lead back to the place that the user leaves. */
void RememberPlace() {
  struct Kept {
    std::string_view last;
    std::string_view current;
    bool alsoWhenAbsent;
  };
  static constexpr Kept kKept[] = {
      {"[Server]lastserver", "[Server]server", true},    {"[Server]lastport", "[Server]port", true},
      {"[Server]last3dscene", "[Server]3dscene", false}, {"[Server]lastsname", "[Server]sname", false},
      {"[Server]lastscene", "[Server]scene", true},
  };
  for (const Kept& kept : kKept) {
    std::string value;
    if (Settings().GetString(kept.current, value) || kept.alsoWhenAbsent) {
      Settings().Store(kept.last, value, /*write=*/true);
    }
  }
}

/** The library is a place to walk in, or a web page. */
void OpenAvatarLibrary(CKorvoObjectList& model) {
  if (!AskToConfirm(Settings().GetString("[DialogString]avatarSelectRequest"))) return;
  const std::string library = Settings().GetString("[World Params]avatarworld");
  Settings().Store("[MultiUser]avatarVrmlDefinitionUser", "", /*write=*/true);

  if (const std::size_t extension = library.find(".wrl"); extension != std::string::npos && extension > 0) {
    model.RequestCloseScene(/*resetColours=*/true);
    model.SetAvatarChanged(true);
    model.EnterScene(library, "", "", "");
  } else {
    RememberPlace();
    const Link page = Link::Parse(library);
    model.GetControl().ShowDocument(page.url, page.target.empty() ? "_self" : page.target);
  }
}

/** The actions are no members of the list, which a change of place may delete while a dialog is open. */
struct Entry {
  SettingsEntry entry;
  std::string_view textKey;
  void (*run)(CKorvoObjectList& model);
};

// In the order of SettingsEntry.
constexpr Entry kEntries[] = {
    {kEntryConnection, "[CommonString]titleSettings2Name", RunConnectionDialog},
    {kEntryPersonalData, "[CommonString]titleSettings1Name",
     [](CKorvoObjectList& model) { RunPersonalDataDialog(model, model.GetOwnAvatarKey()); }},
    {kEntryBodyLanguage, "[CommonString]titleSettings3Name",
     [](CKorvoObjectList&) { RunDialog<CKorvoBodyLanguageDlg>(); }},
    {kEntryChatMacros, "[CommonString]titleSettings6Name",
     [](CKorvoObjectList&) { RunDialog<CKorvoChatMacroDlg>(); }},
    {kEntryAbout, "[CommonString]titleSettings5Name",
     [](CKorvoObjectList& model) { model.GetControl().AboutBox(); }},
    {kEntryAvatarLibrary, "[CommonString]titleSettings4Name", OpenAvatarLibrary},
    {kEntryLanguage, "[CommonString]titleSettings7Name",
     [](CKorvoObjectList&) { TheApp().ChangeLanguage(/*showMessage=*/true); }},
    {kEntryVoice, "[CommonString]titleSettings8Name", RunOwnVoiceSettings},
};

}  // namespace

CKorvoUISettingsList::CKorvoUISettingsList(CWnd* parent)
    : CKorvoUIList(parent, kListSettings,
                   LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | LVS_AUTOARRANGE | LVS_NOSORTHEADER) {
  DetachMouse();
  OnReflected(NM_CLICK, &CKorvoUISettingsList::OnClick);
  InsertColumn(Settings().GetString("[ListTabs]tabSettingsName"));
  FillEntries();
}

void CKorvoUISettingsList::FillEntries() {
  const int image = helper_.AddBitmap("row_settings");
  for (const Entry& entry : kEntries) {
    if (IsOffered(entry.entry)) InsertItem(-1, Settings().GetString(entry.textKey), image, entry.entry);
  }
}

void CKorvoUISettingsList::OnClick(const NMLISTVIEW& click) {
  if (click.iItem >= 0 && GetSelectedCount() == 1) kEntries[GetItemData(GetNextSelected())].run(model_);
}

}  // namespace korvo
