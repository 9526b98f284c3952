/*
 * Checks the library's own rules with a closed session and no server: how errors are reported, how
 * handlers are called, what stopping leaves behind and how the tuning file is read. Errors reach a
 * test in two ways, as exception events in the session's journal or, for a bad handle, through the
 * library-wide error handler, which notes them in a shared list that the fixture clears for the
 * next test.
 */
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "netlib/api/tuning.h"
#include "platform/os/files.h"
#include "tests/netlib/api/journal.h"
#include "tests/support/eventually.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Global because the error handler is a plain function and cannot carry a pointer to the test.
std::vector<std::string> calls;

int NoteBadHandle(int code, CSHandle, int32_t value) {
  calls.push_back(std::to_string(code) + " " + csGetErrorFunction() + " " + std::to_string(value));
  return 0;
}

class Library : public testing::Test, protected LocalSession {
 protected:
  Library() { calls.clear(); }
};

TEST_F(Library, ABadHandleReachesOnlyTheErrorHandler) {
  csSetErrorHandler(NoteBadHandle);
  // Five kinds of bad handle follow: a deleted one, two of the wrong type, one that was never
  // given out, and zero. The failure value depends on the function, so a state, a count and a
  // plain -1 are all checked.
  const CSHandle stale = csTagObjCreate(session);
  csTagObjDelete(stale);
  EXPECT_EQ(csGetLastError(stale), CSErrBadHandle);
  EXPECT_EQ(csGrpGetState(session), CSGrpBadHandle);
  EXPECT_EQ(csAvatarGetCount(csSessionGetMyAvatar(session)), CSBadCount);
  EXPECT_EQ(csGetSessionHandle(0x0A010000), -1);
  EXPECT_EQ(csProcessEvent(0), -1);
  EXPECT_THAT(calls, ElementsAre("1 csGetLastError -102", "1 csGrpGetState -102", "1 csAvatarGetCount -102",
                                 "1 csGetSessionHandle -102", "1 csProcessEvent -102"));
  // A bad handle leads to no session, so no session's handlers are called.
  EXPECT_THAT(journal.Take(), IsEmpty());
  EXPECT_STREQ(csGetErrorFunction(), "");
  std::thread([this] { EXPECT_EQ(csGetLastError(session), 0); }).join();  // would hang on a lock left held
}

TEST_F(Library, AFailedCallRaisesAnExceptionUnderItsOwnName) {
  const CSHandle me = csSessionGetMyAvatar(session);
  int data = 0;
  csAttachUserData(me, &data);
  EXPECT_EQ(csAttachUserData(me, nullptr), nullptr);
  EXPECT_EQ(csSessionReqOpen(session, 0), -1);
  EXPECT_EQ(csSessionSndClose(session), -1);
  // Reported under csSessionSndMyPosition, not under the name of the function called here. The
  // horizon still reads 320 afterwards, so the -5 was not kept.
  csSessionSetHorizon(session, -5);
  csSessionSndUpdateMyAvatar(session);
  csAvatarSetIterOrder(session, 5);
  csAvatarSetPublicInfo(me, csTagObjCreate(session));
  // Names under .invalid are reserved and never resolve, so opening fails with -108 and leaves no
  // request pending.
  csSessionSetServer(session, "nowhere.invalid", 2000);
  csSessionReqOpen(session, 0);
  EXPECT_THAT(journal.Take(),
              ElementsAre("Exception csAttachUserData -104", "Exception csSessionReqOpen -104",
                          "Exception csSessionSndClose -106", "Exception csSessionSndMyPosition -106",
                          "Exception csSessionSndUpdateMyAvatar -105", "Exception csAvatarSetIterOrder -104",
                          "Exception csAvatarSetPublicInfo -104", "Exception csSessionReqOpen -108"));
  EXPECT_EQ(csSessionGetPendingRequests(session), 0);
  EXPECT_EQ(csSessionGetHorizon(session), 320);
  // The refused null attachment above did not displace the earlier data.
  EXPECT_EQ(csDetachUserData(me), &data);

  // A query for something that has not arrived sets the last error but raises no event.
  EXPECT_EQ(csAvatarGetDefinition(me), nullptr);
  EXPECT_EQ(csGetLastError(me), CSErrNotReceived);
  EXPECT_THAT(journal.Take(), IsEmpty());
}

// Each thread's objects come and go whole while the other's do, as the handle table grows and shrinks under
// both: it and the deleted objects are only ever touched by the thread that holds the lock. Two threads that
// met inside the library could corrupt it, crash or never end, so they run in a child process that has a
// minute to give its verdict.
TEST_F(Library, CallsFromTwoThreadsTakeTurns) {
  csSetErrorHandler(NoteBadHandle);
  constexpr int kRounds = 100;
  constexpr int kTagsARound = 300;
  // Keeps 300 tag objects alive at once, counts those whose handle is good, and deletes them
  // again. Over 100 rounds a thread must count 30,000, and the two together 60,000.
  const auto createAndDelete = [this] {
    int created = 0;
    std::vector<CSHandle> tags;
    for (int round = 0; round < kRounds; ++round) {
      for (int tag = 0; tag < kTagsARound; ++tag) tags.push_back(csTagObjCreate(session));
      for (const CSHandle tag : tags) created += csGetLastError(tag) == 0;
      for (const CSHandle tag : tags) csTagObjDelete(tag);
      tags.clear();
    }
    return created;
  };
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    int other = 0;
    std::thread second([&] { other = createAndDelete(); });
    const int own = createAndDelete();
    second.join();
    // Leaves with _exit so that the child does not run the fixture's destructors or the test
    // framework's own ending, which belong to the parent.
    _exit(own + other == 2 * kRounds * kTagsARound && calls.empty() ? 0 : 1);
  }
  int status = 0;
  // WNOHANG makes this a poll. It succeeds once, when the child is collected, so the wait below is
  // needed only after a kill, to collect the child then.
  const bool ended = Eventually([&] { return waitpid(child, &status, WNOHANG) == child; });
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  ASSERT_TRUE(ended) << "the two threads did not end within a minute";
  // The exit status has a meaning only if the child was not ended by a signal, so the signal is
  // ruled out first.
  const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  ASSERT_EQ(signal, 0) << "the two threads ended in a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "an object was lost, or a handle was bad";
}

TEST_F(Library, OnlyRealAndActiveEventsReachAHandler) {
  EXPECT_EQ(csRegisterHandler(session, 2, NoteBadHandle), -1);
  EXPECT_EQ(csActivateEvent(session, 400, 1), -1);
  // With the event switched off, the failing call below still sets the last error but adds no
  // entry. The one entry comes from the refused csActivateEvent before it.
  EXPECT_EQ(csActivateEvent(session, CSEvtException, 0), 1);
  csSessionSndUpdateMyAvatar(session);
  EXPECT_EQ(csGetLastError(session), CSErrNotSupported);
  EXPECT_THAT(journal.Take(), ElementsAre("Exception csActivateEvent -104"));
  for (const int code : {-1, 0, 2, 358}) EXPECT_STREQ(csGetEventName(code), "CSEvtUndefined");
}

TEST_F(Library, ANestedEventNeitherRepeatsNorSkipsAHandler) {
  csRegisterHandler(session, CSEvtException, NoteBadHandle);
  journal.On(CSEvtException, [this](CSHandle) {
    // The check keeps this from calling itself for ever: the nested failure has another error and
    // does not match.
    if (csGetLastError(session) == CSErrNotSupported) csSessionSndClose(session);
  });
  csSessionSndUpdateMyAvatar(session);
  EXPECT_EQ(journal.Take().size(), 2u);
  // The nested event passes through both handlers before the outer one reaches the second, hence
  // -106 before -105. The two blanks enclose an empty function name, as the action has called the
  // library in the meantime.
  EXPECT_THAT(calls, ElementsAre("1  -106", "1  -105"));

  calls.clear();
  // Registering null removes the handlers in the middle of a delivery, so the one that was next in
  // turn is not called any more.
  journal.On(CSEvtException, [this](CSHandle) { csRegisterHandler(session, CSEvtException, nullptr); });
  csSessionSndUpdateMyAvatar(session);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(Library, StoppingDeletesEverythingAndItCanStartAgain) {
  const CSHandle tagObj = csTagObjCreate(session);
  const CSHandle peer = csPeerCreate(session);
  CSHandle madeTooLate = CSNoHandle;
  // An object created while its session is being deleted must not survive; its handle is checked
  // with the others below.
  journal.On(CSEvtSessionPreDelete, [&](CSHandle) { madeTooLate = csTagObjCreate(session); });
  csExit(0);
  EXPECT_THAT(journal.Take(), ElementsAre("TagObjPreDelete", "PeerPreDelete", "SessionPreDelete"));
  EXPECT_EQ(csSessionCreate(), -1);
  EXPECT_EQ(csSessionGetCount(), CSBadCount);
  EXPECT_EQ(csSetDirectTcp(1), -1);
  EXPECT_EQ(csGetProxyType(), 2);

  csInit(0, nullptr, 0, 0);
  const CSHandle fresh = csSessionCreate();
  EXPECT_EQ(csSessionGetNext(), fresh);
  EXPECT_EQ(csSessionGetNext(), 0);
  for (const CSHandle gone : {session, tagObj, peer, madeTooLate})
    EXPECT_EQ(csGetLastError(gone), CSErrBadHandle);
  // The timeout is given in seconds. As milliseconds, 2,147,483,000 still fits into a signed
  // 32-bit number and 2,147,484,000 does not.
  EXPECT_EQ(csSetRingTimeout(2'147'483), 0);
  EXPECT_EQ(csSetRingTimeout(2'147'484), -1);
}

TEST(Tuning, TheFileInTheGivenDirectoryShapesNewSessions) {
  const os::TemporaryDirectory directory;
  ASSERT_TRUE(
      os::WriteFile(directory.path() + "pemra.ini", "avatarHorizonCount 3\r\nmaxNeighboursPP\t300\r\n"));
  const LocalSession tuned(directory.path().c_str());
  EXPECT_EQ(csSessionGetHorizonCount(tuned.session), 3);
  // 300 is cut to its low eight bits: 300 - 256 = 44.
  EXPECT_EQ(csSessionGetMaxNeighboursPP(tuned.session), 44);
}

TEST(Tuning, LinesAreReadLeniently) {
  // The count stays 8 where a text sets nothing. An equals sign is no separator and yields 0, a #
  // behind a blank does not start a comment, two settings on one line void the count, and the
  // later of two lines wins. A line ends after 255 characters, so what follows the row of # is
  // read as a new one.
  const std::pair<std::string, int> kCounts[] = {
      {"avatarHorizonCount=5", 0},
      {"\r# avatarHorizonCount 5", 8},
      {" # avatarHorizonCount 5x", 5},
      {"avatarHorizonCount 5 avatarHorizonDelay 900", 8},
      {"avatarHorizonCount 5\navatarHorizonCount 6", 6},
      {std::string(255, '#') + "avatarHorizonCount 5", 5},
  };
  for (const auto& [text, count] : kCounts) EXPECT_EQ(chiParseTuning(text).avatarHorizonCount, count) << text;
  EXPECT_EQ(chiParseTuning("yCoordRestriction 2.5").yCoordRestriction, 2.5f);
}

}  // namespace
}  // namespace korvo::test
