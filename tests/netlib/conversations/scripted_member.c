/* A whole client in C, in real time:
 *
 *     scripted-member NICKNAME udp|tcp|proxy PORT [STEP ARGUMENT]...
 *
 * It enters a scene, prints a line for everything that happens there, takes its steps and logs out.
 *     await LINE    until it has printed that line
 *     move X        to that place on the x axis
 *     say TEXT      to the public chat
 *     whisper TEXT  to the member who arrived last
 */
#include <korvo/csapi.h>
#include <poll.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* 6,000 cycles of 10 ms give each await about a minute at the least before it fails. */
enum { kClientType = 17, kClientVersion = 40300, kPublicAccess = 0x1f, kCycleMs = 10, kCyclesToWait = 6000 };

static CSHandle session;
/* Assigned on the way in, before "entered" can be printed. The steps start only after that line,
   so they find it set. */
static CSHandle group;
/* Set by each arrival, so a script should await somebody before it whispers. */
static CSHandle latestMember;
/* All that has been printed so far. It is never cleared, so an await is also satisfied by a line
   that came before it. */
static char transcript[1 << 16];

/* Adds the text to the transcript and prints just the part that was added, so that the output and
   what await searches stay the same. */
static void note(const char* format, ...) {
  char* end = transcript + strlen(transcript);
  va_list arguments;
  va_start(arguments, format);
  /* The limit is the room that is left, so a full transcript cuts the text short and keeps its
     closing zero. */
  vsnprintf(end, sizeof transcript - (size_t)(end - transcript), format, arguments);
  va_end(arguments);
  fputs(end, stdout);
  /* The tests read the output file while this program runs, and without the flush the lines would
     sit in the buffer. */
  fflush(stdout);
}

/* Always two decimals, so a script awaits "-2.00" after a move to -2. */
static void notePosition(CSHandle avatar) {
  float x, y, z, axisX, axisY, axisZ, angle;
  csAvatarGetPosition(avatar, &x, &y, &z, &axisX, &axisY, &axisZ, &angle);
  note("%s is at %.2f\n", csAvatarGetNickname(avatar), x);
}

/* Carries the entry forward, as each answer triggers the next request: session, scene, avatars,
   group, and then "entered". A negative value is a failure in any event and ends the program, so a
   test sees it in the exit status. */
static int onEvent(int code, CSHandle handle, int32_t value) {
  if (value < 0) {
    note("%s failed with %d\n", csGetEventName(code), value);
    exit(EXIT_FAILURE);
  }
  switch (code) {
    case CSEvtSessionOpen: csSessionReqOpenScene(session, 1, 0); break;
    case CSEvtSessionOpenScene: csAvatarReqAll(session, 0); break;
    case CSEvtAvatarAll: group = csGrpReqStart(session, kPublicAccess, 0, "Public", NULL); break;
    case CSEvtGrpStart: note("entered\n"); break;
    case CSEvtAvatarNew: note("%s is here\n", csAvatarGetNickname(latestMember = handle)); break;
    /* Handled before the deletion, while the handle still yields a nickname. */
    case CSEvtAvatarPreDelete: note("%s is gone\n", csAvatarGetNickname(handle)); break;
    case CSEvtAvatarEnterHorizon:
    case CSEvtAvatarMoved: notePosition(handle); break;
    case CSEvtGrpMemberJoined: note("%s listens\n", csAvatarGetNickname(csGrpGetMemberJoined(handle))); break;
    case CSEvtGrpData:
      note("%s %s %s\n", csAvatarGetNickname(csGrpGetInMember(handle)),
           csGrpIsWhisper(handle) ? "whispers" : "says", csGrpGetInText(handle));
      break;
  }
  return 0;
}

/* Looks for the line anywhere in the transcript, so part of a line will do, and returns at once if
   it is there already. The handlers run inside this loop and write what it is looking for. */
static void await(const char* line) {
  for (int cycle = 0; !strstr(transcript, line); ++cycle) {
    if (cycle == kCyclesToWait) {
      note("waited in vain for: %s\n", line);
      exit(EXIT_FAILURE);
    }
    /* With no descriptors to watch this is merely a pause. */
    poll(NULL, 0, kCycleMs);
    csReceiveEvents(CSAllSessions, 100);
    /* Takes everything that has come in before the transcript is searched again. */
    while (csProcessEvent(CSAllSessions) > 0) {
    }
  }
}

/* Whatever is not await, move or say is taken as a whisper. */
static void take(const char* step, const char* argument) {
  if (strcmp(step, "await") == 0) {
    await(argument);
  } else if (strcmp(step, "move") == 0) {
    csAvatarSetPosition(csSessionGetMyAvatar(session), strtof(argument, NULL), 0, 0, 0, 1, 0, 0);
    /* Setting the position does not tell the others; this sends it. */
    csSessionSndMyPosition(session);
  } else {
    csGrpSetOutText(group, argument);
    strcmp(step, "say") == 0 ? csGrpSndData(group) : csGrpSndWhisper(group, latestMember);
  }
}

/* Only asks for the session to be opened and returns; the rest happens in onEvent while main
   awaits "entered". A transport other than "tcp" or "proxy" leaves both switches off. */
static void logIn(const char* nickname, const char* transport, int port) {
  static const CSEvtCode kEvents[] = {CSEvtException,         CSEvtSessionOpen,     CSEvtSessionOpenScene,
                                      CSEvtSessionLostServer, CSEvtAvatarAll,       CSEvtAvatarNew,
                                      CSEvtAvatarPreDelete,   CSEvtAvatarMoved,     CSEvtAvatarEnterHorizon,
                                      CSEvtGrpStart,          CSEvtGrpMemberJoined, CSEvtGrpData};
  const int throughProxy = strcmp(transport, "proxy") == 0;
  csSetDirectTcp(strcmp(transport, "tcp") == 0);
  csSetCsProxy(throughProxy);
  if (throughProxy) csSetProxy("127.0.0.1", port);

  session = csSessionCreate();
  /* An event needs both its handler and its activation. */
  for (size_t i = 0; i < sizeof kEvents / sizeof *kEvents; ++i) {
    csRegisterHandler(session, kEvents[i], onEvent);
    csActivateEvent(session, kEvents[i], 1);
  }
  /* Nothing listens at the second address, so only the proxy can lead there. */
  csSessionSetServer(session, throughProxy ? "127.0.0.77" : "127.0.0.1", port);
  csAvatarSetNickname(csSessionGetMyAvatar(session), nickname);
  csSceneSetName(session, "plaza.vtx Plaza");
  csSessionReqOpen(session, 0);
}

int main(int argc, char** argv) {
  if (argc < 4) return EXIT_FAILURE;
  csInit(1, NULL, kClientType, kClientVersion);
  logIn(argv[1], argv[2], atoi(argv[3]));
  await("entered");
  /* Steps are taken in pairs, and a last word without an argument is ignored. */
  for (int i = 4; i + 1 < argc; i += 2) take(argv[i], argv[i + 1]);
  note("leaving\n");
  csExit(1);
  return EXIT_SUCCESS;
}
