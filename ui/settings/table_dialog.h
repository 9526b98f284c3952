#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/dialog.h"
#include "ui/lists/click_list.h"

namespace korvo {

/** Edits a stored table of two columns, a word and its text: a list, two fields, and buttons to add, change
 *  and delete a row. The Close button writes the whole table; until then nothing is stored. */
class TableDialog : public CDialog {
 public:
  static constexpr UINT kList = 292;
  static constexpr UINT kNew = 295;
  static constexpr UINT kUpdate = 296;
  static constexpr UINT kDelete = 297;

  bool PreTranslateMessage(const MSG& msg) override;

 protected:
  struct Column {
    UINT field;
    std::string_view titleKey;
    std::string_view listKey;
  };

  struct Description {
    std::string_view templateName;
    UINT listStyle;
    std::string_view titleKey;
    Column word;
    Column text;
    /** What a new entry's word starts as. */
    std::string_view newWord;
    /** The message for an entry without a text. */
    std::string_view noTextKey;
    /** Whether closing gives up an entry without a word, as it does one without a text. */
    bool abandonedWithoutWord;
  };

  /** `description` must outlive the dialog. */
  TableDialog(const Description& description, CWnd* parent);

  /** The key of the message that refuses a word; nothing for a good one. */
  virtual std::optional<std::string_view> FindFault(const std::string& word) const = 0;

  /** The Close button. With an entry open, it first commits that and stays open; an entry without its text
   *  is given up, and the table written without it. */
  void OnOK() override;
  bool HasOpenEntry() const { return state_ == State::kNewEntry || state_ == State::kRowEdited; }

 private:
  enum class State {
    kNothingChosen,
    kIdle,  ///< after a change; Delete goes on with the marked row
    kNewEntry,
    kRowChosen,
    kRowEdited,
  };

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void AddColumns();
  void ReadTable();
  void WriteTable() const;

  void SetState(State state);
  void ShowEntry(State state, std::string word = {}, std::string text = {});
  void ContinueIn(const Column& column);
  void Commit();
  bool IsEntryAbandoned() const;

  void OnNew();
  void OnDelete();
  void OnListClick();
  void OnTextTouched();
  void OnDrawItem(UINT id, const DRAWITEMSTRUCT& item);

  const Description& description_;
  CKorvoClickListCtrl list_;
  std::string word_;
  std::string text_;
  State state_ = State::kNothingChosen;
  int editedRow_ = -1;
};

/** The gestures, each with the keywords that play it. */
class CKorvoBodyLanguageDlg : public TableDialog {
 public:
  static constexpr UINT kGestureId = 260;
  static constexpr UINT kKeywords = 261;

  explicit CKorvoBodyLanguageDlg(CWnd* parent = nullptr);

 private:
  static const Description kDescription;

  std::optional<std::string_view> FindFault(const std::string& word) const override;
  void OnClose();
};

/** The chat macros, each with the text that it stands for. */
class CKorvoChatMacroDlg : public TableDialog {
 public:
  static constexpr UINT kMacro = 300;
  static constexpr UINT kText = 299;

  explicit CKorvoChatMacroDlg(CWnd* parent = nullptr);

 private:
  static const Description kDescription;

  std::optional<std::string_view> FindFault(const std::string& word) const override;
};

}  // namespace korvo
