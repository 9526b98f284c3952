#pragma once

namespace korvo::bench {

/** Writes the network library's events over a random sequence of steps to standard output; returns the exit
 *  status. */
int RunTrace(unsigned seed, int steps);

}  // namespace korvo::bench
