/*
 * Sets up a one-column report list and adds its row by hand, using the index that AddBitmap
 * returns as the row's picture.
 */
#include "ui/lists/card_list.h"

#include "control/app/settings.h"

namespace korvo {

CKorvoUICardList::CKorvoUICardList(CWnd* parent)
    : CKorvoUIList(parent, kListCards,
                   WS_VSCROLL | LVS_NOSORTHEADER | LVS_SORTASCENDING | LVS_SHOWSELALWAYS | LVS_REPORT) {
  DetachMouse();
  InsertColumn(Settings().GetString("[ListTabs]tabCardName"));
  InsertItem(0, "dummy card entry", helper_.AddBitmap("row_card"));
}

}  // namespace korvo
