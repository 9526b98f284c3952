/* An external-protocol plug-in that flips bits. Being loaded at all, it sets MASK_PLUGIN_LOADED.
 * An empty packet is a challenge, which it answers with its parameter 1. */
#define _POSIX_C_SOURCE 200112L

#include <korvo/epplugin.h>
#include <stdlib.h>
#include <string.h>

/* Type byte that opens each encoded packet, and the value XORed into the payload. XOR undoes
   itself, so the same mask serves both directions. */
enum { kPluginData = 155, kMask = 0x5a };

static const char* certificate = "";

__attribute__((constructor)) static void onLoad(void) { setenv("MASK_PLUGIN_LOADED", "1", 1); }

static void* openContext(uint32_t handle) { return malloc(handle); }

/* Drops the first byte without checking it and unmasks the rest, so 5 bytes in give 4 out. */
static int32_t decode(void* context, const uint8_t* packet, int32_t length, uint8_t* out, int32_t capacity) {
  if (!context || length > capacity) return -1;
  for (int32_t i = 1; i < length; ++i) out[i - 1] = packet[i] ^ kMask;
  return length - 1;
}

static int32_t encode(void* context, const uint8_t* packet, int32_t length, uint8_t* out, int32_t capacity) {
  /* A null packet is the challenge. Its answer, the certificate, goes out unmasked. */
  if (!packet) length = (int32_t)strlen(certificate);
  /* The type byte needs one byte more than the payload: a length of 4 takes a capacity of 5. */
  if (!context || length >= capacity) return -1;
  out[0] = kPluginData;
  for (int32_t i = 0; i < length; ++i) out[i + 1] = packet ? packet[i] ^ kMask : certificate[i];
  return length + 1;
}

uint32_t epclinit(int32_t functionCount, const char* const* parameters, EPOpenFunction* epOpen,
                  EPCloseFunction* epClose, EPRecvFunction* epRecv, EPSendFunction* epSend) {
  /* Keeps the pointer without copying, so the parameter must outlive the sessions. */
  certificate = parameters[0] && parameters[1] ? parameters[1] : "";
  *epOpen = openContext;
  *epClose = free;
  *epRecv = decode;
  *epSend = encode;
  return functionCount == 4;
}
