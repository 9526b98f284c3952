// Start-up of the network layer, and its library-wide settings.
//
// A session copies the connection settings when it is created, so a change reaches later sessions only.
#pragma once

#include <cstdint>

namespace korvo {

/** Starts the layer. With a directory, the client id that logins carry is read from "csinit.dat" there, which
 *  is created if missing; without one, logins carry no client id. Forgets the proxy host. */
void chnsessLibInit(const char* directory, uint32_t clientType);

/** Destroys the sessions that are left. The settings stay. */
void chnsessLibExit();

/** Sockets need no start-up on this system, so these do nothing. */
void chnSockStartup();
void chnSockCleanup();

/** The CS proxy or HTTP proxy. A null host keeps the old one; 255 characters are kept. */
void chnsessSetProxy(const char* host, int32_t port);
void chnsessSetDirectTcp(bool on);
void chnsessSetCsProxy(bool on);
void chnsessSetHttpProxy(bool on);

/** The address (host order; 0 for any) and ports that new sockets bind to. A bad range means any port. */
void chnsessSetLocalAddress(uint32_t address);
void chnsessSetPortRange(int32_t low, int32_t high);

/** Whether new sessions load the external-protocol plug-in. */
void chnsessSetExtProtUse(bool on);

/** Sets a plug-in parameter (index below 255) and drops those after it. The text is copied. Parameter 0 is
 *  the directory of the plug-in and of file offers, parameter 4 the plug-in's file name. */
void chnsessSetExtProtParam(int32_t index, const char* text);

/** The limits that every own position carries: how many neighbours and departures one update may name. */
void chnsessSetMaxNeighboursPP(uint8_t count);
void chnsessSetMaxDisappearsPP(uint8_t count);

/** The tunnel's protocol version, which is always 1; the setter changes nothing. */
int32_t chnHttpGetVersion();
void chnHttpSetVersion(int32_t version);

/** Switches the version query off, or arms one more for the next login. Returns 1 when off, else 0.
 *  The server is named by the environment variable KORVO_VERSION_SERVER, as HOST or HOST:PORT. */
int32_t chibuildSetVersionQuery(uint32_t enable);

/** The client's version number, which the version query reports. */
void chibuildSetVersionNumber(uint32_t version);

}  // namespace korvo
