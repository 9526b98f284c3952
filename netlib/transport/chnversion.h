// The version query: once in a process, the first login tells the maker's version server what client this is.
// Nothing waits for it, not even for the lookup of the server's name.
#pragma once

#include "platform/os/address.h"

namespace korvo {

struct chnsessSession;

/** For each login: starts the query if it is armed, and gives the session its stamp, now or later. */
void chnVersionQueryStart(chnsessSession& session);

/** For a session that awaits its stamp: sends the query once the lookup has succeeded. */
void chnVersionQueryPoll(chnsessSession& session);

/** Whether the query went to that address. */
bool chnIsVersionServer(os::Address address);

}  // namespace korvo
