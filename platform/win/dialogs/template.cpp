#include "platform/win/dialogs/template.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "platform/win/controls.h"

namespace korvo::win {
namespace {

constexpr UINT kNoId = 0xffff;
constexpr int kLargestNumber = 0xffff;
constexpr int kTwoLines = 16;

template <class Control>
std::unique_ptr<CWnd> Make() {
  return std::make_unique<Control>();
}

struct Kind {
  std::string_view name;
  std::unique_ptr<CWnd> (*make)();
  UINT style;
};

constexpr Kind kKinds[] = {
    {"label", Make<CStatic>, 0},
    {"icon", Make<CStatic>, SS_BITMAP | SS_CENTERIMAGE},
    {"button", Make<CButton>, WS_TABSTOP | BS_PUSHBUTTON},
    {"check", Make<CButton>, WS_TABSTOP | BS_AUTOCHECKBOX},
    {"radio", Make<CButton>, WS_TABSTOP | BS_AUTORADIOBUTTON},
    {"groupbox", Make<CButton>, BS_GROUPBOX},
    {"edit", Make<CEdit>, WS_TABSTOP},
    {"combo", Make<CComboBox>, WS_TABSTOP},
    {"slider", Make<CSliderCtrl>, WS_TABSTOP},
    {"progress", Make<CProgressCtrl>, 0},
    {"custom", nullptr, WS_TABSTOP},
};

/** A flag turns its bits over: `hidden` and `bare` clear one that starts out set. */
struct Flag {
  std::string_view kind;  // empty for every control
  std::string_view name;
  UINT style;
};

constexpr Flag kFlags[] = {
    {"", "hidden", WS_VISIBLE},        {"", "disabled", WS_DISABLED},
    {"label", "center", SS_CENTER},    {"label", "right", SS_RIGHT},
    {"label", "wrap", SS_WRAP},        {"button", "default", BS_DEFPUSHBUTTON},
    {"radio", "group", WS_GROUP},      {"edit", "readonly", ES_READONLY},
    {"edit", "password", ES_PASSWORD}, {"edit", "multiline", ES_MULTILINE},
    {"edit", "center", ES_CENTER},     {"combo", "editable", CBS_DROPDOWN},
    {"dialog", "sysmenu", WS_SYSMENU}, {"dialog", "resizable", WS_THICKFRAME},
    {"dialog", "visible", WS_VISIBLE}, {"dialog", "bare", WS_CAPTION},
};

/** One line: words, then perhaps a text in quotes. */
class Line {
 public:
  Line(std::string place, std::string_view line) : place_(std::move(place)) {
    const std::size_t stop = line.find_first_of("\"#");
    words_ = Trim(line.substr(0, stop));
    if (stop == std::string_view::npos || line[stop] == '#') return;
    const std::size_t close = line.find('"', stop + 1);
    if (close == std::string_view::npos) Fail("the text has no closing quote");
    text_ = line.substr(stop + 1, close - stop - 1);
  }

  bool AtEnd() const { return words_.empty(); }
  std::string text() const { return std::string(text_); }

  std::string_view Word() {
    const std::string_view word = words_.substr(0, words_.find_first_of(kBlanks));
    words_ = TrimLeft(words_.substr(word.size()));
    return word;
  }

  int Number() { return NumberIn(Word()); }

  UINT Id() {
    const std::string_view word = Word();
    return word == "-" ? kNoId : static_cast<UINT>(NumberIn(word));
  }

  UINT StyleOf(std::string_view kind, std::string_view word) const {
    for (const Flag& flag : kFlags) {
      if (flag.name == word && (flag.kind == kind || (flag.kind.empty() && kind != "dialog")))
        return flag.style;
    }
    Fail("unknown flag \"" + std::string(word) + "\"");
  }

  [[noreturn]] void Fail(const std::string& problem) const {
    throw CResourceException(place_ + ": " + problem);
  }

 private:
  int NumberIn(std::string_view word) const {
    const auto number = ParseInt(word);
    if (!number || *number < 0 || *number > kLargestNumber) Fail("expected a number");
    return static_cast<int>(*number);
  }

  std::string place_;
  std::string_view words_;
  std::string_view text_;
};

/** True when the coordinates that follow are those of the right-to-left layout. */
bool ReadHeader(Line& line, DialogTemplate& dialog) {
  if (line.Word() != "dialog") line.Fail("expected \"dialog\"");
  dialog.size = {line.Number(), line.Number()};
  dialog.style = WS_POPUP | WS_CAPTION;
  dialog.title = line.text();
  bool mirrored = false;
  while (!line.AtEnd()) {
    const std::string_view word = line.Word();
    if (word == "rtl") {
      mirrored = true;
    } else if (word == "tool") {
      dialog.exStyle |= WS_EX_TOOLWINDOW;
    } else {
      dialog.style ^= line.StyleOf("dialog", word);
    }
  }
  return mirrored;
}

ControlTemplate ReadControl(Line& line) {
  const std::string_view name = line.Word();
  const auto* kind =
      std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.name == name; });
  if (kind == std::end(kKinds)) line.Fail("unknown kind of control \"" + std::string(name) + "\"");

  ControlTemplate control{kind->make, line.Id(), WS_CHILD | WS_VISIBLE | kind->style};
  const CPoint at{line.Number(), line.Number()};
  control.rect = {at, CSize{line.Number(), line.Number()}};
  while (!line.AtEnd()) control.style ^= line.StyleOf(name, line.Word());
  if (name == "label" && control.rect.Height() >= kTwoLines) control.style |= SS_WRAP;
  (name == "icon" ? control.picture : control.text) = line.text();
  return control;
}

}  // namespace

DialogTemplate ParseDialogTemplate(std::string_view name, std::string_view text) {
  DialogTemplate dialog;
  std::optional<bool> mirrored;
  int number = 0;
  for (const std::string_view source : SplitLines(text)) {
    Line line(std::string(name) + ":" + std::to_string(++number), source);
    if (line.AtEnd()) continue;
    if (!mirrored) {
      mirrored = ReadHeader(line, dialog);
      continue;
    }
    CRect& rect = dialog.controls.emplace_back(ReadControl(line)).rect;
    if (*mirrored) rect.OffsetRect(dialog.size.cx - rect.right - rect.left, 0);
  }
  if (!mirrored) throw CResourceException(std::string(name) + ": the template is empty");
  return dialog;
}

DialogTemplate LoadDialogTemplate(const std::string& name) {
  const std::string path =
      name.starts_with('/') ? name : os::DataDirectory() + "resources/dialogs/" + name + ".dlg";
  const auto text = os::ReadFile(path);
  if (!text) throw CResourceException("cannot read " + path);
  return ParseDialogTemplate(path, *text);
}

}  // namespace korvo::win
