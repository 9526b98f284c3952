#pragma once

#include <functional>

namespace korvo::test {

/** Asks again and again until `condition` holds. Only for what another thread or process does in real time;
 *  false when it has not come true after a wait that no machine should need. */
bool Eventually(const std::function<bool()>& condition);

}  // namespace korvo::test
