/*
 * Converts business cards between tag buffers and the line texts of version 102. Both directions
 * pass through chnavCardLines, where an index is the line's number in the text and, through the
 * name tables, selects its tag. Reading a text undoes the line-end rules that writing applies, so
 * AsOneLine and chnavCardParseText must change together.
 */
#include "netlib/transport/chnavcard.h"

#include <algorithm>
#include <span>
#include <utility>

#include "netlib/transport/tag_buffer.h"
#include "platform/os/clock.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr std::string_view kFormVersion = "2";

// The attribute that each line of a text card stands for.
constexpr std::string_view kFullCardNames[] = {
    "2",  "bAd", "bCi", "bSt", "bZi", "bCy", "bPh", "bFa", "bEm", "bUr", "bCo", "bPo", "bWo",   "Ni",
    "Fi", "La",  "Url", "In",  "pAd", "pCi", "pSt", "pZi", "pCo", "pPh", "pFa", "pEm", "magic", "An"};
// One name fewer than the short card has lines: the last is the time, which is not read from the
// binary card but filled in by WriteText.
constexpr std::string_view kShortCardNames[] = {"2", "Ni", "fnm", "lnm", "url", "int"};

constexpr size_t kFullCardLines = std::size(kFullCardNames);
constexpr size_t kFullCardTimeLine = 26;
constexpr size_t kAnonymousLine = 27;
constexpr size_t kShortCardLines = 7;
constexpr size_t kShortCardTimeLine = 6;

// The lines that go into the binary form, in its order.
constexpr size_t kFullCardOrder[] = {13, 14, 15, 17, 16, 27, 18, 19, 20, 21, 22, 23, 24,
                                     25, 10, 11, 12, 9,  1,  2,  3,  4,  5,  6,  7,  8};
constexpr size_t kShortCardOrder[] = {2, 3, 5, 4};

void AddText(chTagWriter& card, std::string_view tag, std::string text) {
  card.Add({.type = kTagText, .tag = std::string(tag), .block = std::move(text)});
}

// In a text card a bare LF ends the line, while one that follows a CR belongs to the value. So a CR without
// its LF would swallow the end of its line, and shift every later value: it is given one.
std::string AsOneLine(std::string_view value) {
  std::string line;
  for (const char character : value) {
    // A bare LF inside a value gets a CR, so "a" LF "b" stays one line when it is parsed.
    if (character == '\n' && !line.ends_with('\r')) line += '\r';
    line += character;
  }
  // If the last line-end character is a CR, no LF follows it anywhere in the value. Earlier CRs
  // need nothing, as the parser lets the next LF settle them.
  if (const size_t last = line.find_last_of("\r\n"); last != std::string::npos && line[last] == '\r') {
    line.insert(last + 1, 1, '\n');
  }
  return line;
}

std::optional<chnavCardLines> ReadBinary(std::string_view card, std::span<const std::string_view> names) {
  const std::optional<std::vector<chTagEntry>> entries = chTagDecode(card);
  if (!entries || chTagReadHead(card).version != kTagBufferVersion) return std::nullopt;
  chnavCardLines lines;
  for (size_t line = 0; line < names.size(); ++line) {
    const auto first = std::find_if(entries->begin(), entries->end(), [&](const chTagEntry& entry) {
      return entry.type == kTagText && entry.tag == names[line];
    });
    // The first text entry with the tag wins; a missing one leaves the line empty.
    if (first != entries->end()) lines[line] = first->block;
  }
  return lines;
}

std::string WriteText(chnavCardLines& lines, size_t count, size_t timeLine) {
  // Version and time are set here whatever the card held, so the time is that of the conversion.
  lines[0] = kFormVersion;
  lines[timeLine] = std::to_string(os::NowUnixSeconds());
  std::string text;
  for (size_t i = 0; i < count; ++i) text += AsOneLine(lines[i]) + '\n';
  return text;
}

}  // namespace

std::optional<chnavCardLines> chnavCardParseText(std::string_view text) {
  chnavCardLines lines;
  size_t count = 0;
  std::string line;
  bool afterCr = false;
  for (const char character : text) {
    // The first LF after a CR is kept and clears the flag; the next one ends the line. The flag
    // survives other characters in between, so in CR "b" LF the LF still belongs to the value.
    if (character == '\n' && !std::exchange(afterCr, false)) {
      // Refuses a 29th line before it could be written past the array.
      if (count == kFullCardLines) return std::nullopt;
      lines[count++] = std::exchange(line, {});
    } else {
      afterCr = afterCr || character == '\r';
      line += character;
    }
  }
  if (lines[0] != kFormVersion || (count != kShortCardLines && count != kFullCardLines)) return std::nullopt;
  // Cuts a value at its first NUL; without one, find gives npos and the minimum keeps the whole
  // length.
  for (std::string& value : lines) value.resize(std::min(value.find('\0'), value.size()));
  return lines;
}

std::string chnavCardTextToBinary(const chnavCardLines& lines) {
  chTagWriter card;
  AddText(card, "Content", "kteCard");
  AddText(card, "Vs", "00.00.01");
  for (const size_t line : kFullCardOrder) {
    std::string value = lines[line];
    // The text form has 0 or 1 here and the binary form a word; chnavCardBinaryToText maps them
    // back. Other values pass unchanged.
    if (line == kAnonymousLine && value.starts_with('0')) value = "false";
    if (line == kAnonymousLine && value.starts_with('1')) value = "true";
    if (!value.empty()) AddText(card, kFullCardNames[line], std::move(value));
  }
  return card.Finish();
}

std::string chnavCardShortToBinary(const chnavCardLines& lines) {
  chTagWriter card;
  // Unlike the full card, this writes empty values too, so all four entries are present.
  for (const size_t line : kShortCardOrder)
    AddText(card, kShortCardNames[line], Replaced(lines[line], "\r", ""));
  return card.Finish();
}

std::optional<std::string> chnavCardBinaryToText(std::string_view card) {
  std::optional<chnavCardLines> lines = ReadBinary(card, kFullCardNames);
  if (!lines) return std::nullopt;
  std::string& anonymous = (*lines)[kAnonymousLine];
  if (anonymous.starts_with("false")) anonymous = "0";
  if (anonymous.starts_with("true")) anonymous = "1";
  return WriteText(*lines, kFullCardLines, kFullCardTimeLine);
}

std::optional<std::string> chnavCardBinaryToShort(std::string_view card, std::string_view nickname) {
  std::optional<chnavCardLines> lines = card.empty() ? chnavCardLines{} : ReadBinary(card, kShortCardNames);
  // The nickname line is then overwritten with the argument up to its NUL, whatever nickname the
  // card holds.
  if (!lines) return std::nullopt;
  (*lines)[kShortCardNicknameLine] = nickname.substr(0, nickname.find('\0'));
  return WriteText(*lines, kShortCardLines, kShortCardTimeLine);
}

}  // namespace korvo
