/*
 * Keeps the account of a long conversation: who was to hear each line and who has heard it. Open
 * enters a line, Hear settles it for one listener, and the Excuse methods waive what can no longer
 * be demanded. Close fails for whatever is still owed and starts afresh.
 */
#include "tests/netlib/soak/ledger.h"

#include <gmock/gmock.h>

namespace korvo::test {

std::string Ledger::Open(Kind kind, const std::string& speaker, std::set<std::string> listeners) {
  static constexpr const char* kKindNames[] = {"public line ", "whisper ", "call line "};
  // The running number makes each text unique, as in "whisper 7 of Ada", and the text is the key
  // by which Hear finds the line. The names must follow the order of Kind.
  std::string text = kKindNames[static_cast<int>(kind)] + std::to_string(++count_) + " of " + speaker;
  lines_.emplace(text, Line{kind, speaker, os::NowTicks(), std::move(listeners)});
  return text;
}

void Ledger::Hear(const std::string& listener, const std::string& text) {
  const auto found = lines_.find(text);
  ASSERT_TRUE(found != lines_.end()) << listener << " heard what nobody has said lately: " << text;
  Line& line = found->second;
  EXPECT_TRUE(line.heard.insert(listener).second) << listener << " heard twice: " << text;
  // Erasing yields 1 for a listener who was owed the line and 0 for one who was excused, so only
  // expected deliveries are counted.
  delivered_[line.kind] += static_cast<int>(line.owed.erase(listener));
}

void Ledger::ExcuseListener(const std::string& listener) {
  for (auto& [text, line] : lines_) {
    // A line that can no longer be under way should have arrived already, so it is still owed.
    if (line.MayBeUnderWay()) line.owed.erase(listener);
  }
}

void Ledger::ExcuseCallsTo(const std::string& listener) {
  for (auto& [text, line] : lines_) {
    if (line.MayBeUnderWay() && line.kind == Kind::kCall) line.owed.erase(listener);
  }
}

void Ledger::ExcuseSpeaker(const std::string& speaker) {
  for (auto& [text, line] : lines_) {
    if (line.MayBeUnderWay() && line.speaker == speaker) line.owed.clear();
  }
}

void Ledger::ExcuseAll() {
  for (auto& [text, line] : lines_) {
    if (line.MayBeUnderWay()) line.owed.clear();
  }
}

void Ledger::Close() {
  for (const auto& [text, line] : lines_) {
    // A line that its own speaker has not heard may never have got out, so it is not demanded of
    // the others.
    if (line.heard.contains(line.speaker)) {
      EXPECT_THAT(line.owed, testing::IsEmpty()) << "lost: " << text;
    }
  }
  // From here on, a late copy of an old line fails in Hear as something nobody has said.
  lines_.clear();
}

}  // namespace korvo::test
