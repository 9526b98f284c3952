/*
 * Remembers a variable's earlier value and puts it back at the end.
 */
#include "tests/support/environment.h"

#include <cstdlib>

namespace korvo::test {

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Copied at once, because setenv may invalidate the pointer. An unset variable leaves before_
  // empty, so it is unset again.
  if (const char* before = std::getenv(name_.c_str())) before_ = before;
  Set(value);
}

ScopedVariable::~ScopedVariable() { Set(before_); }

void ScopedVariable::Set(const std::optional<std::string>& value) const {
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace korvo::test
