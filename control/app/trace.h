#pragma once

namespace korvo {

/** Adds a text to "trace.log" while "[Trace]enable" is above 0. The caller supplies the line feed, and
 *  a text is cut after 511 bytes. Safe on any thread and at any time; never fails. */
void TraceMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace korvo
