#pragma once

#include <QJSEngine>
#include <deque>
#include <map>
#include <optional>

#include "platform/mv3d/value.h"

namespace korvo::mv3d {

/** Converts between field values and the plain form that prelude.js describes. */
class PlainValues {
 public:
  explicit PlainValues(QJSEngine& engine) : engine_(engine) {}

  QJSValue ToPlain(const Value& value);
  /** Nothing for a value that is too large, or not finite. */
  std::optional<Value> FromPlain(const QJSValue& plain, FieldType type);
  NodePtr NodeOf(const QJSValue& plain) const;

  /** A node lives as long as a field holds it. This keeps the newest ones for a script that has them in a
   * variable. */
  void KeepForAWhile(const MFNode& nodes);

 private:
  class Reader;
  class Writer;

  int NumberOf(const NodePtr& node);

  QJSEngine& engine_;
  std::map<std::weak_ptr<Node>, int, std::owner_less<>> numbers_;
  std::map<int, std::weak_ptr<Node>> nodes_;
  int lastNumber_ = 0;
  std::deque<NodePtr> kept_;
};

}  // namespace korvo::mv3d
