/* The interface of an external-protocol plug-in: a shared library through which the network library passes
 * all of its traffic.
 *
 * The plug-in is the file named by csSetExtProtParam(4, ...), "cs32ep.dll" by default, in the directory named
 * by csSetExtProtParam(0, ...), the install directory by default. It is loaded only when "NAME.minisig"
 * beside it is the signature of a publisher listed in the install directory's "trusted-keys.pub".
 *
 * While it is in use the library accepts only packets of type 155, which the plug-in decodes, and plain
 * acknowledgements, and does not use UDP. */
#ifndef KORVO_EPPLUGIN_H
#define KORVO_EPPLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/** Makes the context of one connection; null for none. */
typedef void* (*EPOpenFunction)(uint32_t handle);

/** Ends a context, when its connection restarts or ends. */
typedef void (*EPCloseFunction)(void* context);

/** Decodes a received packet into `out`. Returns its length; 0 to have the send function called without a
 *  packet, for a handshake reply; or less than 0 to drop it. */
typedef int32_t (*EPRecvFunction)(void* context, const uint8_t* packet, int32_t length, uint8_t* out,
                                  int32_t capacity);

/** Encodes a packet, or writes the handshake reply when `packet` is null. Returns the length; less than 1
 *  sends nothing. */
typedef int32_t (*EPSendFunction)(void* context, const uint8_t* packet, int32_t length, uint8_t* out,
                                  int32_t capacity);

/** The entry point, called for each new session with the number of functions to fill in (4) and the
 *  null-terminated parameters. Returns the handle for the open function, or 0 to stay out of use. */
__attribute__((visibility("default"))) uint32_t epclinit(int32_t functionCount, const char* const* parameters,
                                                         EPOpenFunction* epOpen, EPCloseFunction* epClose,
                                                         EPRecvFunction* epRecv, EPSendFunction* epSend);

#ifdef __cplusplus
}
#endif

#endif
