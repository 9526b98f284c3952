#pragma once

#include <memory>
#include <string>

#include "platform/mv3d/scene/limits.h"

namespace korvo::mv3d {

class Runtime;
class ScriptEngine;

/** A world, or one avatar or object in it, with all the files that it pulls in. They share their rights,
 * their allowance and their script engine, so one guest can neither starve nor tamper with anyone else. */
struct Realm {
  std::shared_ptr<Runtime> runtime;
  /** A guest is seen and touched, but does not navigate, bind, light the world or stand in the way. */
  bool guest = true;
  std::size_t memoryUsed = 0;
  int filesUsed = 0;
  std::weak_ptr<ScriptEngine> scriptEngine = {};

  const Allowance& allowance() const { return guest ? kGuestAllowance : kWorldAllowance; }
};

/** Memory that counts against a realm for as long as this object lives. */
class Charge {
 public:
  explicit Charge(std::shared_ptr<Realm> realm) : realm_(std::move(realm)) {}
  ~Charge() { Refund(bytes_); }
  Charge(const Charge&) = delete;
  Charge& operator=(const Charge&) = delete;

  /** False, and nothing is charged, when the realm cannot afford it. */
  [[nodiscard]] bool Add(std::size_t bytes) {
    if (bytes > realm_->allowance().memory - realm_->memoryUsed) return false;
    realm_->memoryUsed += bytes;
    bytes_ += bytes;
    return true;
  }

  void Refund(std::size_t bytes) {
    if (bytes > bytes_) bytes = bytes_;
    realm_->memoryUsed -= bytes;
    bytes_ -= bytes;
  }

  [[nodiscard]] bool Replace(std::size_t before, std::size_t after) {
    if (after > before) return Add(after - before);
    Refund(before - after);
    return true;
  }

 private:
  std::shared_ptr<Realm> realm_;
  std::size_t bytes_ = 0;
};

/** The file or text that a node was written in. */
struct Origin {
  std::shared_ptr<Realm> realm;
  std::string url;  // the base of relative URLs
  bool reachesLocalFiles = false;
  std::shared_ptr<const Origin> includer = nullptr;
};

using OriginPtr = std::shared_ptr<const Origin>;

}  // namespace korvo::mv3d
