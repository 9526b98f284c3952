/*
 * Checks which avatars count as inside Ada's horizon and when they enter or leave it. LineUp sets
 * the number of places and puts bots at known distances, Put and LookFrom then move a bot or Ada,
 * and Changes condenses the journal into signs and letters. Changes empties the journal, so the
 * order of these calls matters.
 */
#include <cmath>
#include <limits>

#include "netlib/api/tuning.h"
#include "platform/os/files.h"
#include "tests/netlib/api/in_scene.h"

namespace korvo::test {
namespace {

/** Bots with one-letter names stand on the x axis, which is also where Ada's view point lies. */
class Horizon : public InScene {
 protected:
  /** One every ten units, from x = 10 on. */
  void LineUp(const std::string& names, int count) {
    csSessionSetHorizonCount(session, count);
    // Far more than the distances used here, so the count alone decides who is inside.
    csSessionSetHorizon(session, 100'000);
    LookFrom(0);
    for (const char name : names) bots_[name] = AddBot({name});
    network.Settle();
    for (size_t i = 0; i < names.size(); ++i) Put(names[i], 10.0 * static_cast<double>(i + 1));
  }

  void Put(char name, double x, double y = 0, double z = 0) {
    // The server takes positions in hundredths of a unit, so 327.5 is sent as 32750.
    const auto hundredths = [](double value) { return static_cast<int32_t>(value * 100); };
    network.community().MoveBot(bots_[name], {.at = {hundredths(x), hundredths(y), hundredths(z)}});
    network.RunFor(150);
  }

  // Standing at z = -3 puts the view point, three units ahead, on the x axis.
  void LookFrom(float x) { ada.MoveTo(x, 0, -3); }

  /** "+a" has entered, "-a" has left, "~a" has moved. */
  std::string Changes() {
    const std::pair<const char*, char> kSigns[] = {
        {"AvatarEnter", '+'}, {"AvatarLeft", '-'}, {"AvatarMoved", '~'}};
    std::string changes;
    for (const std::string& entry : journal.Take()) {
      for (const auto& [event, sign] : kSigns) {
        // The last character is the bot's letter only while names have one letter and the event's
        // value is 0; a value would be appended after the name.
        if (entry.starts_with(event)) changes += {sign, entry.back()};
      }
    }
    return changes;
  }

  std::string ChangesWithin(os::Ticks time) {
    network.RunFor(time);
    return Changes();
  }

  std::string ByDistance() {
    csAvatarSetIterOrder(session, CSAvatarByDistance);
    csAvatarResetIter(session);
    std::string names;
    while (const CSHandle avatar = csAvatarGetNext(session)) names += csAvatarGetNickname(avatar);
    return names;
  }

 private:
  std::map<char, server::Id> bots_;
};

/** The library started on a tuning file before Ada's member starts it, which then leaves it as it is. */
class TunedLibrary {
 protected:
  explicit TunedLibrary(std::string_view tuning) {
    EXPECT_TRUE(os::WriteFile(directory_.path() + kTuningFileName, tuning));
    csInit(1, directory_.path().c_str(), 0, 0);
  }

 private:
  os::TemporaryDirectory directory_;
};

// TunedLibrary has to stay the first base: bases are built in order, and Horizon brings Ada's
// member, which starts the library if nobody has.
class LowFloors : private TunedLibrary, public Horizon {
 protected:
  LowFloors() : TunedLibrary("yCoordRestriction 2.5") {}
};

TEST_F(Horizon, TheNearestEnterAndOnlyTheirMovesAreReported) {
  LineUp("abcdef", 4);
  EXPECT_EQ(Changes(), "+a+b+c+d");
  Put('a', 11);
  Put('f', 61);
  EXPECT_EQ(ChangesWithin(20'000), "~a");
}

TEST_F(Horizon, WhoDropsOutLingersForFiveSecondsUnlessItComesBack) {
  LineUp("abcd", 2);
  Changes();
  Put('a', 100);
  // With a at 100 the nearest two are b and c. The avatar a keeps lingering, and its return makes
  // c the one that drops out.
  EXPECT_EQ(ChangesWithin(4'000), "~a+c");
  EXPECT_EQ(csAvatarInHorizon(ada.Avatar("a")), 1);
  Put('a', 10);
  EXPECT_EQ(ChangesWithin(4'500), "~a");
  EXPECT_EQ(ChangesWithin(1'000), "-c");
  EXPECT_EQ(ChangesWithin(10'000), "");
}

TEST_F(Horizon, WithoutSlackOrBeyondItTheFarthestLeavesAtOnce) {
  LineUp("abcd", 1);
  Put('b', 5);
  EXPECT_EQ(Changes(), "+a+b-a");

  // Raising the count brings nobody in by itself; a enters with its next move.
  csSessionSetHorizonCount(session, 2);
  Put('a', 11);
  Put('c', 2);
  EXPECT_EQ(Changes(), "+a+c");
  // Now d and c are the nearest, and both a and b have dropped out. One may linger at a count of
  // 2, so a at 11 goes at once and b at 5 gets its five seconds.
  Put('d', 1);
  EXPECT_EQ(Changes(), "+d-a");
  EXPECT_EQ(ChangesWithin(5'500), "-b");
}

TEST_F(Horizon, WalkingAwayRanksEverybodyAnew) {
  LineUp("abcdefghij", 4);
  Changes();
  LookFrom(0);
  EXPECT_EQ(Changes(), "");
  LookFrom(110);
  // Seen from 110, j to g lie 10 to 40 away and d to a 70 to 100. The nearer two of those who drop
  // out, d and c, linger.
  EXPECT_EQ(Changes(), "-b-a+j+i+h+g") << "two may linger";
  EXPECT_EQ(ChangesWithin(5'500), "-d-c");

  // The walk back happens while the horizon is off, and switching it on does not rank anybody by
  // itself.
  csSetHorizonEnabled(0);
  LookFrom(0);
  csSetHorizonEnabled(1);
  EXPECT_EQ(Changes(), "");
}

TEST_F(Horizon, ADepartureLetsTheNextMoveUpButClosingTheSceneDoesNot) {
  // A bot stays for as long as its place is open; a member leaves when she likes.
  TestMember a(network, "a");
  ASSERT_TRUE(a.Enter());
  LineUp("bcde", 2);
  a.MoveTo(5, 0, 0);
  ChangesWithin(6'000);
  ASSERT_EQ(ByDistance(), "abcde");
  a.LeaveScene();
  network.RunFor(150);
  EXPECT_THAT(journal.Take("Avatar"), ElementsAre("AvatarEnterHorizon c", "AvatarPreDelete a"));
  // This leaves b lingering, so a departure is still due when the scene closes.
  Put('b', 100);
  Changes();
  ada.LeaveScene();
  EXPECT_EQ(ChangesWithin(10'000), "");
}

TEST_F(Horizon, AnotherFloorIsFarAwayAndTiesGoToTheLaterAvatar) {
  LineUp("abcde", 8);
  // The height of 327 still belongs to the same floor and 327.5 does not, so a comes last although
  // 400 is farther. The three at 400 are moved in the order e, d, c, which shows that a tie goes
  // by who was added later, not by who moved last.
  Put('a', 0, 327.5);
  Put('b', 0, -327);
  Put('e', 400);
  Put('d', -400);
  Put('c', 400);
  EXPECT_EQ(ByDistance(), "bedca");
}

TEST_F(LowFloors, TheTuningFileSetsWhereAnotherFloorBegins) {
  LineUp("abc", 8);
  Put('a', 0, 3);
  Put('b', 0, -2.5);
  EXPECT_EQ(ByDistance(), "bca");
}

TEST_F(Horizon, TheViewPointLiesThreeUnitsAlongTheHeading) {
  LineUp("ab", 8);
  Put('a', -2);
  Put('b', 2);
  const CSHandle me = csSessionGetMyAvatar(session);
  const struct {
    float axisY, angle;
    const char* order;
  } kCases[] = {
      {1, 1.5f, "ba"}, {-1, 1.5f, "ab"}, {1, 4.7f, "ba"}, {1, std::numeric_limits<float>::quiet_NaN(), "ba"}};
  for (const auto& [axisY, angle, order] : kCases) {
    // Around a positive y axis, 1.5 radians put the view point near x = 3, closer to b at 2; a
    // negative axis mirrors it towards a. For 4.7 and NaN b comes first, which is also the result
    // of a tie.
    csAvatarSetPosition(me, 0, 0, 0, 0, axisY, 0, angle);
    csSessionSndMyPosition(session);
    EXPECT_EQ(ByDistance(), order) << axisY << " " << angle;
  }
}

TEST_F(Horizon, SomebodyOnTheOwnSpotIsFartherThanSomebodyJustAhead) {
  LineUp("ab", 1);
  ada.MoveTo(0, 0, 0);
  Changes();
  // The view point is at z = 3, so a is about 2.24 away and b, on Ada's own spot, 3. At (2, 0, 2)
  // b is 2.24 away as well and wins the tie.
  Put('a', 1, 0, 1);
  Put('b', 0);
  EXPECT_EQ(ByDistance(), "ab");
  EXPECT_EQ(Changes(), "~a");

  Put('b', 2, 0, 2);
  EXPECT_EQ(Changes(), "+b-a") << "as near as the other, and filed later";
}

TEST_F(Horizon, AHandlerThatWalksBackLeavesTheRightAvatarsInside) {
  LineUp("abcdefgh", 2);
  // The handler walks back while the library is still reporting the changes of the walk to 90, so
  // the ranking changes in the middle of that work.
  journal.On(CSEvtAvatarLeftHorizon, [this](CSHandle) { LookFrom(0); });
  LookFrom(90);
  network.RunFor(6'000);
  std::string inside;
  for (const std::string& name : ada.Others()) inside += csAvatarInHorizon(ada.Avatar(name)) ? name : "";
  EXPECT_EQ(inside, "ab");
}

}  // namespace
}  // namespace korvo::test
