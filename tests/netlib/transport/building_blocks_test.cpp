/*
 * Tests the containers and helpers under the transport: handle tables, timers, lists, the packets
 * that wait for an answer, the memory of envelopes already seen, and the tidying of line breaks.
 * Each test builds its own objects. Where time matters, a ManualClock stands still until the test
 * advances it, so due ticks can be worked out exactly. Two tests get their expected results from a
 * simpler way of doing the same: removing and inserting for Reposition, and JoinedStepByStep for
 * the line breaks.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "netlib/transport/chhandle.h"
#include "netlib/transport/chlist.h"
#include "netlib/transport/chnqueue.h"
#include "netlib/transport/chstring.h"
#include "netlib/transport/chtimer.h"
#include "platform/os/clock.h"

namespace korvo {
namespace {

using testing::ElementsAre;

// A handle holds its type in the top byte, then a generation, then the slot in the low 16 bits.
// 0x02010005 is slot 5 in its first use, and 0x02020005 the same slot in its second, which is how
// a stale handle is told apart.
TEST(Handles, AStaleHandleFindsNothingBeforeOrAfterItsSlotIsUsedAgain) {
  chHandleTable<int> table(CSHandleType::kAvatar);
  EXPECT_EQ(table.Lookup(0x02010000), nullptr);
  EXPECT_EQ(table.Bind(0x02010000, std::make_unique<int>(0)), nullptr) << "before any slot exists";
  EXPECT_EQ(table.Free(0x02010000), nullptr);
  EXPECT_EQ(table.Count(), 0);
  for (int slot = 0; slot < 100; ++slot) {
    ASSERT_EQ(table.Alloc(), 0x02010000 + slot);
    table.Bind(0x02010000 + slot, std::make_unique<int>(slot));
  }
  EXPECT_EQ(*table.Free(0x02010005), 5);
  EXPECT_EQ(table.Lookup(0x02010005), nullptr);
  EXPECT_EQ(table.Alloc(), 0x02020005);
  table.Bind(0x02020005, std::make_unique<int>(55));
  // In turn: an old generation, another type on a slot in use, slot 100 that was not given out
  // yet, zero, and a negative number.
  for (const CSHandle bad : {0x02010005, 0x03010006, 0x02010064, 0, -1}) {
    EXPECT_EQ(table.Lookup(bad), nullptr) << bad;
    EXPECT_EQ(table.Bind(bad, std::make_unique<int>(-1)), nullptr) << bad;
    EXPECT_EQ(table.Free(bad), nullptr) << bad;
  }
  EXPECT_EQ(table.Count(), 100);
  EXPECT_EQ(*table.Lookup(0x02020005), 55) << "untouched by its slot's stale handle";
  EXPECT_EQ(table.Alloc(), 0x02010064);
}

TEST(Handles, GenerationsSkipZeroAndTheTableEndsAt65500) {
  chHandleTable<int> table(CSHandleType::kPeer);
  CSHandle last = 0;
  while (const CSHandle handle = table.Alloc()) last = handle;
  EXPECT_EQ(table.Count(), 65500);
  EXPECT_EQ(table.Alloc(), 0) << "a full table stays full";
  EXPECT_EQ(table.Count(), 65500);
  // In a full table the slot just freed is the one left to give, so each turn uses it once more.
  // The generation is one byte: use 255 has 255, and use 256 goes on with 1.
  for (int use = 2; use <= 256; ++use) {
    table.Free(last);
    last = table.Alloc();
    ASSERT_EQ(chHandleSplit(last).generation, use == 256 ? 1 : use);
  }
}

// A walk visits exactly the slots in use, however the last of them came and went.
TEST(Handles, AWalkFindsEveryObjectInSlotOrder) {
  chHandleTable<int> table(CSHandleType::kSession);
  const auto walk = [&table] {
    std::vector<int> found;
    int32_t cursor = 0;
    while (const int* object = table.NextObject(cursor)) found.push_back(*object);
    return found;
  };
  std::vector<CSHandle> handles;
  for (int slot = 0; slot < 4; ++slot) {
    handles.push_back(table.Alloc());
    table.Bind(handles.back(), std::make_unique<int>(slot));
  }
  // Frees from the end backwards, so the walk must stop after slot 1.
  table.Free(handles[3]);
  table.Free(handles[2]);
  EXPECT_THAT(walk(), ElementsAre(0, 1));
  const CSHandle beyond = table.Alloc();  // next-fit: slot 4, past the freed ones
  table.Bind(beyond, std::make_unique<int>(4));
  EXPECT_THAT(walk(), ElementsAre(0, 1, 4));
  // Now the empty slots come first, and the walk must step over them to reach slot 4.
  table.Free(handles[0]);
  table.Free(handles[1]);
  EXPECT_THAT(walk(), ElementsAre(4));
  table.Free(beyond);
  EXPECT_THAT(walk(), ElementsAre());
}

TEST(Timers, FireInOrderOnceTheirTickHasPassedAndMayChangeEachOther) {
  os::ManualClock clock;
  std::string fired;
  chTimer late, second, cancelled;
  auto first = std::make_unique<chTimer>();
  late.Start(5, [&] { fired += "early"; });
  // Starting a timer again replaces its tick and its callback, so "early" is not seen.
  late.Start(20, [&] { fired += 'c'; });
  // The callback destroys its own timer and still uses its captures afterwards, so it must outlive
  // the timer while it runs. It also cancels one that is due at the same tick.
  first->Start(10, [&] {
    first.reset();
    cancelled.Cancel();
    fired += 'a';
  });
  second.Start(10, [&] { fired += 'b'; });
  cancelled.Start(10, [&] { fired += 'x'; });

  clock.Advance(10);
  // The clock stands exactly at the tick of three timers, which is not yet past it.
  chTimerRunDue();
  EXPECT_EQ(fired, "");
  // Cut to 32 bits, the clock would read the same as before and nothing would fire.
  clock.Advance(int64_t{1} << 32);
  chTimerRunDue();
  EXPECT_EQ(fired, "abc");
}

TEST(Lists, AWalkSurvivesRemovalsAndStartsOverAfterItsEnd) {
  chList<int> list;
  for (const int item : {1, 2, 3, 4, 5}) list.Append(item);
  std::vector<int> visited;
  for (const int* item = list.Next(); item != nullptr; item = list.Next()) {
    visited.push_back(*item);
    // Removing the item just visited must not make the walk skip the next one, nor may the removal
    // of 2, which lies behind the cursor at 3.
    if (visited.back() == 1 || visited.back() == 5) list.Remove(visited.back());
    if (visited.back() == 3) list.Remove(2);
  }
  EXPECT_THAT(visited, ElementsAre(1, 2, 3, 4, 5));
  // The walk above ended with null, so this one starts over with what is left, 3 and 4.
  EXPECT_EQ(*list.Next(), 3);
}

TEST(Lists, EqualItemsOfASortedListKeepTheirOrder) {
  struct ByTens {
    bool operator()(int a, int b) const { return a / 10 < b / 10; }
  };
  chSortedList<int, ByTens> list;
  for (const int item : {59, 30, 51, 40, 55}) list.Insert(item);
  // 59, 51 and 55 are equal in this order. Removal still takes 51 itself, and 52 is not found
  // although it is equal to those that remain.
  EXPECT_TRUE(list.Remove(51));
  EXPECT_FALSE(list.Remove(52));
  EXPECT_THAT(std::vector(list.begin(), list.end()), ElementsAre(30, 40, 59, 55));
}

TEST(Lists, AnItemIsFoundInASortedListWhateverTheHintOfItsPlace) {
  chSortedList<int> list;
  for (const int item : {10, 20, 30, 40}) list.Insert(item);
  // The hint may be right, wrong or outside the list; it must not change the result.
  for (const int hint : {-1, 0, 2, 3, 4, 99}) {
    EXPECT_EQ(list.IndexOf(40, hint), 3) << hint;
    EXPECT_EQ(list.IndexOf(35, hint), chSortedList<int>::kNoItem) << hint;
  }
}

TEST(Lists, AnItemRepositionedInASortedListGoesWhereRemovingAndInsertingWouldPutIt) {
  struct ByTens {
    bool operator()(int a, int b) const { return a / 10 < b / 10; }
  };
  using List = chSortedList<int, ByTens>;
  const auto cursorOf = [](List& list) {
    return list.Current() != nullptr ? static_cast<int>(list.Current() - &*list.begin()) : List::kNoItem;
  };
  for (int index = 0; index < 5; ++index) {
    for (const int value : {5, 11, 20, 22, 25, 35, 41, 50}) {
      for (int cursor = List::kNoItem; cursor < 5; ++cursor) {
        List moved;
        List expected;
        for (const int item : {10, 20, 21, 30, 40}) {
          moved.Insert(item);
          expected.Insert(item);
        }
        moved.SetCursor(cursor);
        expected.SetCursor(cursor);
        *moved.At(index) = value;
        // The new value was written in place, so the list may be out of order until this call.
        // With index 0 and value 22 the others are 20, 21, 30 and 40; 22 goes behind its equals 20
        // and 21, at place 2.
        const int place = moved.Reposition(index);
        expected.RemoveAt(index);
        EXPECT_EQ(place, expected.Insert(value)) << index << " " << value;
        EXPECT_EQ(std::vector(moved.begin(), moved.end()), std::vector(expected.begin(), expected.end()))
            << index << " " << value;
        // The cursor must also end up where the removal and insertion would leave it.
        EXPECT_EQ(cursorOf(moved), cursorOf(expected)) << index << " " << value << " " << cursor;
      }
    }
  }
}

// Answered records leave their room to those that follow, which must keep the order of their due ticks.
TEST(PendingPackets, RecordsPutInAfterOthersWereAnsweredKeepTheirOrderAndSender) {
  os::ManualClock clock;
  chnsessPendingList pending;
  const os::Address server{0x7F000001, 7000};
  const auto record = [&](uint16_t sequence, chTick interval) {
    return chnSendRecord{std::string(1, static_cast<char>(sequence)), server, chnDelivery::kRequest, interval,
                         sequence};
  };
  for (uint16_t sequence = 1; sequence <= 4; ++sequence) pending.Insert(record(sequence, 100), chTimerNow());
  EXPECT_EQ(pending.TakeAnswered(2, server)->packet, "\x02");
  EXPECT_EQ(pending.TakeAnswered(4, server)->sequence, 4);
  EXPECT_FALSE(pending.TakeAnswered(4, server));
  // 5 is due at 50, before 1 and 3 at 100. 6 is due at 100 as well and comes after them, because
  // it was put in later.
  pending.Insert(record(5, 50), chTimerNow());
  pending.Insert(record(6, 100), chTimerNow());
  // The sequence is right but the port is another, so this is no answer to 5.
  EXPECT_FALSE(pending.TakeAnswered(5, {0x7F000001, 7001}));

  clock.Advance(101);
  std::vector<uint16_t> due;
  while (const auto taken = pending.TakeDue(chTimerNow())) due.push_back(taken->sequence);
  EXPECT_THAT(due, ElementsAre(5, 1, 3, 6));
}

// A long outage: a thousand records to two destinations whose sequences wrap past 65535 and share their
// numbers, answered while due and out of order; one put in later but due sooner comes due first, and the
// rest in the order of their due ticks.
TEST(PendingPackets, ManyRecordsAreAnsweredByTheirSequenceAndSenderAndTheRestComeDueInOrder) {
  os::ManualClock clock;
  chnsessPendingList pending;
  const os::Address server{0x7F000001, 7000};
  const os::Address peer{0x7F000002, 7100};
  const auto record = [](uint16_t sequence, os::Address to, chTick interval, int n) {
    return chnSendRecord{"", to, chnDelivery::kRequest, interval, sequence, n};
  };
  // n = 536 gives 65535 and n = 537 gives 1, so the thousand numbers wrap once without a repeat.
  const auto sequenceOf = [](int n) {  // 0 is never given
    const int sequence = 64'999 + n;
    return static_cast<uint16_t>(sequence <= UINT16_MAX ? sequence : sequence - UINT16_MAX);
  };
  // Each number is used twice, once for each destination. The intervals differ, 100 to 102 against
  // 200, so an answer that took the wrong record would show.
  for (int n = 1; n <= 1000; ++n) {
    pending.Insert(record(sequenceOf(n), n % 2 ? server : peer, 100 + n % 3, n), chTimerNow());
    pending.Insert(record(sequenceOf(n), n % 2 ? peer : server, 200, n), chTimerNow());
  }
  EXPECT_FALSE(pending.TakeDue(chTimerNow()));
  // A keep-alive, which nothing answers, due before the rest.
  pending.Insert(record(0, server, 50, 0), chTimerNow());
  clock.Advance(60);
  EXPECT_EQ(pending.TakeDue(chTimerNow())->interval, 50);
  EXPECT_FALSE(pending.TakeDue(chTimerNow()));
  // 500 ticks have now passed, so the records are overdue while they are answered.
  clock.Advance(440);

  for (int n = 1000; n > 0; n -= 2) {
    ASSERT_EQ(pending.TakeAnswered(sequenceOf(n), peer)->interval, 100 + n % 3) << n;
    ASSERT_EQ(pending.TakeAnswered(sequenceOf(n), server)->interval, 200) << n;
    ASSERT_FALSE(pending.TakeAnswered(sequenceOf(n), server)) << n;
  }
  EXPECT_FALSE(pending.TakeAnswered(0, server));

  std::vector<std::pair<chTick, int>> due;
  while (const auto taken = pending.TakeDue(chTimerNow())) due.emplace_back(taken->interval, taken->context);
  // The 500 odd values of n are left, with two records each.
  ASSERT_EQ(due.size(), 1000);
  // The records went in at one tick, so sorting by interval is sorting by due tick; n then shows
  // the order of insertion.
  EXPECT_TRUE(std::is_sorted(due.begin(), due.end()));  // equal ticks in order of insertion
  EXPECT_TRUE(std::all_of(due.begin(), due.end(), [](const auto& entry) { return entry.second % 2 == 1; }));
}

// A record that was never answered may still wait when its sequence comes round again; the answer goes to
// the latest, and a resent record counts as put in anew.
TEST(PendingPackets, ARepeatedSequenceAnswersTheRecordPutInLast) {
  os::ManualClock clock;
  chnsessPendingList pending;
  const os::Address server{0x7F000001, 7000};
  const auto record = [&](std::string packet, chTick interval) {
    return chnSendRecord{std::move(packet), server, chnDelivery::kRequest, interval, 9};
  };
  pending.Insert(record("old", 100), chTimerNow());
  pending.Insert(record("new", 500), chTimerNow());
  EXPECT_EQ(pending.TakeAnswered(9, server)->packet, "new");
  pending.Insert(record("newer", 500), chTimerNow());
  clock.Advance(101);
  // "old" is due at 100 and is put in again after "newer", which makes it the latest, so the next
  // answer goes to it.
  pending.Insert(*pending.TakeDue(chTimerNow()), chTimerNow());
  EXPECT_EQ(pending.TakeAnswered(9, server)->packet, "old");
  EXPECT_EQ(pending.TakeAnswered(9, server)->packet, "newer");
}

// Thousands of envelopes, so that the list grows several times, from two senders that share sequences; a
// purge forgets only those whose 90 s have passed since their latest arrival.
TEST(Duplicates, AnEnvelopeIsARepeatUntil90sAfterItsLatestArrival) {
  os::ManualClock clock;
  rcvpackDupList duplicates;
  const os::Address first{0x7F000001, 7000};
  const os::Address second{0x7F000001, 7001};
  for (uint16_t sequence = 0; sequence < 3000; ++sequence) {
    // The first question also records the envelope, so the second finds it.
    ASSERT_FALSE(duplicates.IsRepeat(sequence, first, chTimerNow())) << sequence;
    ASSERT_TRUE(duplicates.IsRepeat(sequence, first, chTimerNow())) << sequence;
  }
  EXPECT_FALSE(duplicates.IsRepeat(7, second, chTimerNow()));
  clock.Advance(60'000);
  EXPECT_TRUE(duplicates.IsRepeat(5, first, chTimerNow()));  // comes again, and so lives 90 s from now
  // 90'001 ticks after the start: 6 was last seen at 0 and is forgotten, while 5 came again at
  // 60'000 and stays until 150'000.
  clock.Advance(30'001);
  duplicates.Purge(chTimerNow());
  EXPECT_TRUE(duplicates.IsRepeat(5, first, chTimerNow()));
  EXPECT_FALSE(duplicates.IsRepeat(6, first, chTimerNow()));
  EXPECT_FALSE(duplicates.IsRepeat(7, second, chTimerNow()));
  for (uint16_t sequence = 8; sequence < 3000; ++sequence)
    ASSERT_FALSE(duplicates.IsRepeat(sequence, first, chTimerNow()));
  duplicates.Clear();
  EXPECT_FALSE(duplicates.IsRepeat(5, first, chTimerNow()));
}

TEST(Texts, LineBreaksOfAnyKindBecomeOneCrLf) {
  EXPECT_EQ(csosNormalizeLines("\r\n\none\n\ntwo\r"), "one\r\ntwo");
  EXPECT_EQ(csosNormalizeLines("\n\r\n"), "");
  EXPECT_EQ(csosNormalizeLines("a\rb\nc\n\rd"), "a\r\nb\r\nc\r\nd");
  // The length of 4 takes in the NUL and what follows it; the text still ends at the NUL.
  EXPECT_EQ(csosNormalizeLines(std::string_view("a\0\nb", 4)), "a");

  chString buffer = "a longer line that came before";
  // This form writes into a buffer, and nothing of its longer old text may remain.
  csosNormalizeLines("one\ntwo", buffer);
  EXPECT_EQ(buffer, "one\r\ntwo");
  csosNormalizeLines("\n", buffer);
  EXPECT_EQ(buffer, "");
}

// The rule step by step: skip the breaks, take the run up to the next one, join the runs by CR LF.
std::string JoinedStepByStep(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::string joined;
  for (size_t line = text.find_first_not_of("\r\n"); line != std::string_view::npos;
       line = text.find_first_not_of("\r\n", line)) {
    // The last run may have no break after it; min then turns npos into the end of the text.
    const size_t lineEnd = std::min(text.find_first_of("\r\n", line), text.size());
    if (!joined.empty()) joined += "\r\n";
    joined += text.substr(line, lineEnd - line);
    line = lineEnd;
  }
  return joined;
}

// Long texts are searched many bytes at a time, so a break or a NUL may fall anywhere in a block or after it.
TEST(Texts, BreaksAndNulsEndLinesWhereverTheyFallInALongText) {
  std::mt19937 random(23);
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 200, 'x');
    for (char& letter : text) {
      // Out of 100 draws, 0 to 7 give CR, 8 to 15 LF, 16 a NUL and the rest letters, so runs of
      // breaks are common and many texts have no NUL.
      const unsigned draw = random() % 100;
      letter = draw < 8 ? '\r' : draw < 16 ? '\n' : draw < 17 ? '\0' : static_cast<char>('a' + draw % 26);
    }
    ASSERT_EQ(csosNormalizeLines(text), JoinedStepByStep(text)) << round;
  }
}

}  // namespace
}  // namespace korvo
