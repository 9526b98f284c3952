/* A whole bot: it logs in, greets everybody who comes, answers what is said to it, walks to and fro, and
 * says good-bye and logs out when it gets SIGTERM or SIGINT.
 *
 *     cc greeter.c $(pkg-config --cflags --libs korvonet) -o greeter
 *     ./greeter [HOST [PORT [NICKNAME [PLACE]]]]
 *
 * By default it enters the demo's plaza on 127.0.0.1:2000 as "Greeter". A line that begins with its nickname
 * is answered. It prints what it does, and ends with status 0 once it has logged out, or 1 if the server
 * refused it or was lost. */
#include <korvo/csapi.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
  /* The other members see this client type as that of a bot. The version goes to the version server. */
  kClientType = 0x31,
  kVersion = 10000,
  /* As Korvo's client joins the public chat; 0x08 keeps us in the group. */
  kPublicAccess = 0x1f,
  kCycleMs = 50,
  kCyclesPerStep = 40,
  kCyclesToSayGoodBye = 100
};

static const char* nickname = "Greeter";
static CSHandle session = CSNoHandle;
static CSHandle publicChat = CSNoHandle;
static volatile sig_atomic_t stopping = 0;
static int goodByeSent = 0, goodByeSettled = 0, failed = 0;

static void onSignal(int number) {
  (void)number;
  stopping = 1;
}

static void say(const char* text) {
  csGrpSetOutText(publicChat, text);
  csGrpSndData(publicChat);
  printf("said: %s\n", text);
  fflush(stdout);
}

static void greet(CSHandle avatar) {
  if (avatar == csSessionGetMyAvatar(session)) return;
  char text[200];
  snprintf(text, sizeof text, "Hello, %s!", csAvatarGetNickname(avatar));
  say(text);
}

static void answer(CSHandle group, int32_t flags) {
  /* Our own lines come back once the server has them, or marked when they reached nobody. */
  if (!(flags & CSGrpDataFromOther)) {
    if (flags & CSGrpDataUndelivered) {
      printf("not delivered: %s\n", csGrpGetInText(group));
      fflush(stdout);
    }
    /* Either way, nothing more will come of the good-bye. */
    if (goodByeSent) goodByeSettled = 1;
    return;
  }
  /* A member who joins a group gets its last lines again: they are old, and answered already. */
  if (flags & CSGrpDataAlternate) return;
  const char* text = csGrpGetInText(group);
  /* Gestures, moderation and the object service ride in the text after the mark 0x01. */
  if (strchr(text, '\x01') != NULL) return;
  const size_t length = strlen(nickname);
  if (strncmp(text, nickname, length) != 0) return;
  char reply[300];
  snprintf(reply, sizeof reply, "%s, you said:%s", csAvatarGetNickname(csGrpGetInMember(group)),
           text + length);
  say(reply);
}

static int onEvent(int code, CSHandle handle, int32_t value) {
  switch (code) {
    case CSEvtSessionOpen:
    case CSEvtSessionOpenScene:
    case CSEvtAvatarAll:
    case CSEvtGrpStart:
      if (value < 0) {
        fprintf(stderr, "%s failed with %d\n", csGetEventName(code), (int)value);
        failed = 1;
        stopping = 1;
        return 0;
      }
      break;
    case CSEvtSessionLostServer:
      fprintf(stderr, "lost the server (%d)\n", (int)value);
      failed = 1;
      stopping = 1;
      return 0;
  }
  switch (code) {
    case CSEvtSessionOpen: csSessionReqOpenScene(session, 1, 0); break;
    case CSEvtSessionOpenScene: csAvatarReqAll(session, 0); break;
    case CSEvtAvatarAll: publicChat = csGrpReqStart(session, kPublicAccess, 0, "Public", NULL); break;
    case CSEvtGrpStart:
      printf("entered\n");
      say("Hello, everybody!");
      break;
    case CSEvtGrpMemberJoined:
      if (handle == publicChat) greet(csGrpGetMemberJoined(handle));
      break;
    case CSEvtGrpData: answer(handle, value); break;
  }
  return 0;
}

/* Two metres to the left, then two to the right, at eye height, facing the way it goes. */
static void walk(int step) {
  const float x = step % 2 == 0 ? -2.0f : 2.0f;
  csAvatarSetPosition(csSessionGetMyAvatar(session), x, 1.75f, 0.0f, 0.0f, 1.0f, 0.0f,
                      x < 0 ? 1.57f : -1.57f);
  csSessionSndMyPosition(session);
  printf("walked to %.0f\n", x);
  fflush(stdout);
}

static void pump(void) {
  poll(NULL, 0, kCycleMs);
  csReceiveEvents(CSAllSessions, 100);
  while (csProcessEvent(CSAllSessions) > 0) {
  }
}

int main(int argc, char** argv) {
  const char* host = argc > 1 ? argv[1] : "127.0.0.1";
  const int port = argc > 2 ? atoi(argv[2]) : 2000;
  if (argc > 3) nickname = argv[3];
  /* A place is named by its world file's URL and its title; the server tells places apart by the title. */
  const char* place = argc > 4 ? argv[4] : "plaza.vtx Plaza";
  signal(SIGTERM, onSignal);
  signal(SIGINT, onSignal);

  csInit(1, NULL, kClientType, kVersion);
  session = csSessionCreate();
  static const CSEvtCode kEvents[] = {CSEvtSessionOpen, CSEvtSessionOpenScene, CSEvtSessionLostServer,
                                      CSEvtAvatarAll,   CSEvtGrpStart,         CSEvtGrpMemberJoined,
                                      CSEvtGrpData};
  for (size_t i = 0; i < sizeof kEvents / sizeof *kEvents; ++i) {
    csRegisterHandler(session, kEvents[i], onEvent);
    csActivateEvent(session, kEvents[i], 1);
  }
  csSessionSetServer(session, host, port);
  const CSHandle me = csSessionGetMyAvatar(session);
  csAvatarSetNickname(me, nickname);
  csAvatarSetPosition(me, 0.0f, 1.75f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
  csSceneSetName(session, place);
  /* A host that cannot be found, or a library that cannot start, fails here and not in an event. */
  if (csSessionReqOpen(session, 0) < 0) {
    const int32_t error = csGetLastError(session);
    fprintf(stderr, "cannot log in to %s:%d: %s (%d)\n", host, port,
            error == CSErrHostNotFound ? "no such host" : "csSessionReqOpen failed", (int)error);
    csExit(1);
    return EXIT_FAILURE;
  }

  for (int cycle = 1; !stopping; ++cycle) {
    pump();
    if (publicChat != CSNoHandle && csGrpGetState(publicChat) == CSGrpJoined && cycle % kCyclesPerStep == 0) {
      walk(cycle / kCyclesPerStep);
    }
  }
  if (publicChat != CSNoHandle && csGrpGetState(publicChat) == CSGrpJoined) {
    say("Good-bye!");
    goodByeSent = 1;
    for (int cycle = 0; !goodByeSettled && cycle < kCyclesToSayGoodBye; ++cycle) pump();
    csSessionSndClose(session);
    printf("left\n");
  }
  csExit(1);
  return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
