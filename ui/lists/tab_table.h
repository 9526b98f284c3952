#pragma once

#include <memory>
#include <string_view>

#include "session/list_views.h"

namespace korvo {

class CKorvoUIList;
class CWnd;

/** What tells one list tab from the others. */
struct TabDescription {
  std::size_t digit;         ///< its place in "[World Params]listtabflag", from 0
  std::string_view setting;  ///< with "View" the key of its digit, with "Name" that of its name
  std::string_view picture;  ///< also with "_selected" and "_changed"
  std::unique_ptr<CKorvoUIList> (*makeList)(CWnd* page);
};

const TabDescription& DescribeTab(ListTabKind kind);

}  // namespace korvo
