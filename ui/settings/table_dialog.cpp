#include "ui/settings/table_dialog.h"

#include "control/app/dialog_helpers.h"
#include "control/app/profile.h"
#include "control/app/settings.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

enum { kWordColumn, kTextColumn };

constexpr UINT kListStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SORTASCENDING |
                            LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER;
constexpr int kCellMargin = 4;
constexpr int kLeastWordWidth = 100;  // some languages have a very short title
constexpr int kWordTitleHalves = 3;   // the word column is half as wide again as its title
constexpr int kRoomForScrollBar = 18;
constexpr int kFirstGesture = 1;
constexpr int kLastGesture = 128;

}  // namespace

TableDialog::TableDialog(const Description& description, CWnd* parent)
    : CDialog(description.templateName, parent), description_(description) {
  Bind(kList, list_, description.listStyle);
  list_.SetOwnerDialog(this);
  OnClicked(kNew, &TableDialog::OnNew);
  OnClicked(kUpdate, &TableDialog::Commit);
  OnClicked(kDelete, &TableDialog::OnDelete);
  OnControl(EN_CHANGE, description.text.field, &TableDialog::OnTextTouched);
  OnNotify(NM_CLICK, kList, &TableDialog::OnListClick);
  On(WM_DRAWITEM, &TableDialog::OnDrawItem);
}

bool TableDialog::OnInitDialog() {
  SetInterfaceTexts(
      *this, description_.titleKey,
      {{kUpdate, "[ButtonTitles]update"}, {kDelete, "[ButtonTitles]delete"}, {IDOK, "[ButtonTitles]close"}});
  ShowEntry(State::kNothingChosen);

  AddColumns();
  ReadTable();
  return true;
}

void TableDialog::AddColumns() {
  const std::string wordTitle = Settings().GetString(description_.word.titleKey);
  const int wordWidth = std::max(list_.GetStringWidth(wordTitle) * kWordTitleHalves / 2, kLeastWordWidth);
  list_.InsertColumn(wordTitle, wordWidth);
  list_.InsertColumn(Settings().GetString(description_.text.titleKey),
                     list_.GetClientRect().Width() - wordWidth - kRoomForScrollBar);
}

void TableDialog::DoDataExchange(CDataExchange& exchange) {
  DDX_Text(exchange, description_.word.field, word_);
  DDX_Text(exchange, description_.text.field, text_);
  if (!exchange.IsSaving() || state_ != State::kNewEntry || (word_.empty() && text_.empty())) return;
  if (const auto fault = FindFault(word_)) {
    exchange.Fail(description_.word.field, Settings().GetString(*fault));
  } else if (text_.empty()) {
    exchange.Fail(description_.text.field, Settings().GetString(description_.noTextKey));
  }
}

// ---- The stored table

void TableDialog::ReadTable() {
  const std::vector<std::string> words = Settings().GetList(description_.word.listKey);
  const std::vector<std::string> texts = Settings().GetList(description_.text.listKey);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const int row = list_.InsertItem(-1, words[i]);
    if (i < texts.size()) list_.SetItemText(row, kTextColumn, texts[i]);
  }
}

void TableDialog::WriteTable() const {
  // Between clearing the old rows and storing the last new one, the file would hold half a table.
  const ProfileBatch oneWrite;
  for (const int column : {kWordColumn, kTextColumn}) {
    const std::string_view base = (column == kWordColumn ? description_.word : description_.text).listKey;
    Settings().ClearList(base);
    for (int row = 0; row < list_.GetItemCount(); ++row) {
      // An empty value would remove its key, and with that end the list.
      const std::string cell = list_.GetItemText(row, column);
      Settings().Store(CKorvoSettings::ListKey(base, row + 1),
                       cell.empty() ? CKorvoSettings::kKeptEmpty : cell,
                       /*write=*/true);
    }
  }
}

// ---- Editing

void TableDialog::SetState(State state) {
  state_ = state;
  const bool isNew = state == State::kNewEntry;
  Item(description_.word.field).EnableWindow(isNew);
  Item(description_.text.field).EnableWindow(HasOpenEntry() || state == State::kRowChosen);
  Item(kNew).EnableWindow(state != State::kRowEdited);
  Item(kUpdate).EnableWindow(state == State::kRowEdited);
  Item(kDelete).EnableWindow(state == State::kIdle || state == State::kRowChosen);
  SetDlgItemText(kNew, Settings().GetString(isNew ? "[ButtonTitles]save" : "[ButtonTitles]new"));
}

void TableDialog::ShowEntry(State state, std::string word, std::string text) {
  word_ = std::move(word);
  text_ = std::move(text);
  SetState(state);
  UpdateData(false);
}

void TableDialog::ContinueIn(const Column& column) {
  auto& field = Item<CEdit>(column.field);
  field.SetFocus();
  field.MoveCaretToEnd();
}

void TableDialog::Commit() {
  if (!HasOpenEntry() || !UpdateData()) return;
  if (state_ == State::kRowEdited) {
    list_.SetItemText(editedRow_, kTextColumn, text_);
  } else if (!word_.empty()) {
    const int row = list_.InsertItem(-1, word_);
    list_.SetItemText(row, kTextColumn, text_);
    list_.EnsureVisible(row);
    list_.OnRowInserted(row);
    if (row <= editedRow_) ++editedRow_;
  }
  // The focus must not stay in a field that is about to be disabled.
  list_.SetFocus();
  ShowEntry(State::kIdle);
}

void TableDialog::OnNew() {
  if (state_ == State::kNewEntry) return Commit();
  ShowEntry(State::kNewEntry, std::string(description_.newWord));
  ContinueIn(description_.word);
}

void TableDialog::OnDelete() {
  if (editedRow_ < 0) return;
  list_.DeleteItem(editedRow_);
  list_.SetFocus();
  ShowEntry(State::kIdle);
}

void TableDialog::OnListClick() {
  Commit();
  if (HasOpenEntry()) return;
  editedRow_ = list_.GetClickedRow();
  if (editedRow_ < 0) return ShowEntry(State::kNothingChosen);
  ShowEntry(State::kRowChosen, list_.GetItemText(editedRow_, kWordColumn),
            list_.GetItemText(editedRow_, kTextColumn));
  ContinueIn(description_.text);
}

bool TableDialog::PreTranslateMessage(const MSG& msg) {
  if (msg.message == WM_KEYUP) OnTextTouched();
  return CDialog::PreTranslateMessage(msg);
}

void TableDialog::OnTextTouched() {
  if (state_ == State::kRowChosen) SetState(State::kRowEdited);
}

bool TableDialog::IsEntryAbandoned() const {
  return GetDlgItemText(description_.text.field).empty() ||
         (description_.abandonedWithoutWord && GetDlgItemText(description_.word.field).empty());
}

void TableDialog::OnOK() {
  // An entry that misses its text is given up, but the rows changed before it are kept.
  if (HasOpenEntry() && !IsEntryAbandoned()) return Commit();
  WriteTable();
  EndDialog(0);
}

void TableDialog::OnDrawItem(UINT, const DRAWITEMSTRUCT& item) {
  const bool marked = item.itemID == list_.GetClickedRow();
  const UINT side = (list_.GetExStyle() & WS_EX_RIGHT) != 0 ? DT_RIGHT : DT_LEFT;
  item.dc->FillSolidRect(item.rcItem, GetSysColor(marked ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  item.dc->SetTextColor(GetSysColor(marked ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  for (const int column : {kWordColumn, kTextColumn}) {
    CRect cell = list_.GetSubItemRect(item.itemID, column);
    cell.left += kCellMargin;
    cell.right -= kCellMargin;
    item.dc->DrawText(list_.GetItemText(item.itemID, column), cell,
                      side | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
}

// ---- Gestures

const TableDialog::Description CKorvoBodyLanguageDlg::kDescription = {
    .templateName = "body_language",
    .listStyle = kListStyle,
    .titleKey = "[DialogTitles]bodyLanguageSettings",
    .word = {kGestureId, "[DialogString]static031", "[BodyLanguage]id"},
    .text = {kKeywords, "[DialogString]static032", "[BodyLanguage]keywords"},
    .newWord = "",
    .noTextKey = "[DialogString]noKeyword",
    .abandonedWithoutWord = true,
};

CKorvoBodyLanguageDlg::CKorvoBodyLanguageDlg(CWnd* parent) : TableDialog(kDescription, parent) {
  On(WM_CLOSE, &CKorvoBodyLanguageDlg::OnClose);
}

std::optional<std::string_view> CKorvoBodyLanguageDlg::FindFault(const std::string& word) const {
  const int id = LeadingInt(word);
  if (id < kFirstGesture || id > kLastGesture) return "[DialogString]noGesture";
  return std::nullopt;
}

// The close box gives no second chance, so an entry that it commits is written at once.
void CKorvoBodyLanguageDlg::OnClose() {
  const bool hadEntry = HasOpenEntry();
  OnOK();
  if (hadEntry && !HasOpenEntry()) OnOK();
  Default();
}

// ---- Chat macros

const TableDialog::Description CKorvoChatMacroDlg::kDescription = {
    .templateName = "chat_macros",
    .listStyle = kListStyle | LVS_EDITLABELS,
    .titleKey = "[DialogTitles]chatMacroSettings",
    .word = {kMacro, "[DialogString]static033", "[ChatMacro]id"},
    .text = {kText, "[DialogString]static034", "[ChatMacro]text"},
    .newWord = "/",
    .noTextKey = "[DialogString]noChatMacroText",
    .abandonedWithoutWord = false,
};

CKorvoChatMacroDlg::CKorvoChatMacroDlg(CWnd* parent) : TableDialog(kDescription, parent) {}

std::optional<std::string_view> CKorvoChatMacroDlg::FindFault(const std::string& word) const {
  if (!word.starts_with('/')) return "[DialogString]invalidChatMacro";
  if (word.size() == 1) return "[DialogString]noChatMacro";
  return std::nullopt;
}

}  // namespace korvo
