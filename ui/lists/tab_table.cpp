/*
 * Describes the tabs of the list window in one constant table, each with its settings digit, text
 * key, picture and a function that makes its list. `DescribeTab` hands out a row by its position,
 * and the list is made only when someone calls `makeList`.
 */
#include "ui/lists/tab_table.h"

#include "session/object_list.h"
#include "session/require_model.h"
#include "ui/lists/avatar_list.h"
#include "ui/lists/card_list.h"
#include "ui/lists/group_list.h"
#include "ui/lists/help_list.h"
#include "ui/lists/log_list.h"
#include "ui/lists/place_list.h"
#include "ui/lists/shared_object_list.h"
#include "ui/settings/settings_list.h"

namespace korvo {
namespace {

// Gives each list class that needs just a parent a plain function whose address fits `makeList`.
template <class List>
std::unique_ptr<CKorvoUIList> Make(CWnd* page) {
  return std::make_unique<List>(page);
}

std::unique_ptr<CKorvoUIList> MakePublicObjectList(CWnd* page) {
  // The scene key is read when the list is made, so the list belongs to the place that is current
  // then.
  return std::make_unique<CKorvoUISharedObjectList>(page, RequireModel().GetCurrentSceneKey());
}

std::unique_ptr<CKorvoUIList> MakeOwnObjectList(CWnd* page) {
  return std::make_unique<CKorvoUISharedObjectList>(page, RequireModel().GetOwnAvatarKey());
}

// In the order of ListTabKind.
constexpr TabDescription kTabs[] = {
    {0, "[ListTabs]tabAvatar", "tab_people", Make<CKorvoUIAvatarList>},
    {1, "[ListTabs]tabScene", "tab_places", Make<CKorvoUIPlaceList>},
    {7, "[ListTabs]tabPublicObj", "tab_public_objects", MakePublicObjectList},
    {8, "[ListTabs]tabPrivateObj", "tab_own_objects", MakeOwnObjectList},
    {2, "[ListTabs]tabGroup", "tab_groups", Make<CKorvoUIGroupList>},
    {3, "[ListTabs]tabCard", "tab_cards", Make<CKorvoUICardList>},
    {4, "[ListTabs]tabLog", "tab_logs", Make<CKorvoUILogList>},
    {6, "[ListTabs]tabSettings", "tab_settings", Make<CKorvoUISettingsList>},
    {5, "[ListTabs]tabHelp", "tab_help", Make<CKorvoUIHelpList>},
};

}  // namespace

// `kind` is used as the index without a check. It is not the digit: the row at index 2 has digit
// 7.
const TabDescription& DescribeTab(ListTabKind kind) { return kTabs[kind]; }

}  // namespace korvo
