// The network layer's own error codes. The API layer maps them to CSErrorCode.
#pragma once

#include <cstdint>

namespace korvo {

enum chnErr : int32_t {
  kChnOk = 0,

  // Sockets and name lookup.
  kChnCloseFailed = -2001,
  kChnBindAddressInUse = -2002,
  kChnHostUnreachable = -2003,
  kChnNetUnreachable = -2004,
  kChnConnectionRefused = -2006,
  kChnConnectUnderWay = -2008,  // not a failure
  kChnAlreadyConnected = -2009,
  kChnNotConnected = -2010,
  kChnAlreadyConnecting = -2011,
  kChnConnectTimedOut = -2013,
  kChnSocketFailure = -2014,
  kChnWouldBlock = -2015,
  kChnHostNotFound = -2016,
  kChnLookupTryAgain = -2017,
  kChnLookupFailed = -2018,
  kChnConnectionLost = -2019,
  kChnMessageTooLong = -2020,
  kChnNoSocket = -2022,
  kChnInterrupted = -2023,
  kChnBadFrameLength = -2025,
  kChnBadFrame = -2029,
  kChnNetDown = -2030,
  kChnConnectAddressInUse = -2031,

  // Wrong use of the layer.
  kChnNoState = -2050,  // no server set; no scene-list information
  kChnBadSession = -2051,
  kChnNoMemory = -2052,
  kChnBadArgument = -2053,

  // Refusals of the server (PKT_ERROR); the layer also uses -2063 to -2066 for failures of its own.
  kChnRefusedUser = -2061,
  kChnRefusedPassword = -2062,
  kChnUnknownId = -2063,  // the server has ended the session; no such avatar
  kChnFailure = -2064,    // a packet could not be built or sent
  kChnNoScene = -2065,
  kChnNoBuffers = -2066,
  kChnRefusedNotFound = -2067,
  kChnRefusedExists = -2068,
  kChnRefusal6 = -2069,  // the rest are named by the server's error number
  kChnRefusal12 = -2070,
  kChnRefusal11 = -2071,
  kChnRefusal15 = -2072,
  kChnRefusal13 = -2073,
  kChnRefusal14 = -2074,
  kChnRefusal18 = -2075,
  kChnRefusal19 = -2076,
  kChnRefusal20 = -2077,
  kChnRefusal16 = -2078,
  kChnRefusal17 = -2079,
};

}  // namespace korvo
