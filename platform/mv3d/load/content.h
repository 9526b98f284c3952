#pragma once

#include <optional>

#include "platform/mv3d/parse/document.h"

namespace korvo::mv3d {

/** Scripts are the only nodes that can close a ring of references, so whoever owns their file stops them. */
class ScriptScope {
 public:
  ScriptScope() = default;
  ScriptScope(ScriptScope&& other) noexcept { scripts_.swap(other.scripts_); }
  ScriptScope& operator=(ScriptScope&& other) noexcept;
  ~ScriptScope();

  void Add(const NodePtr& script) { scripts_.push_back(script); }
  void Adopt(ScriptScope other);

 private:
  std::vector<std::weak_ptr<Node>> scripts_;
};

/** The nodes made from one document. */
struct Content {
  MFNode roots;
  std::map<std::string, std::weak_ptr<Node>, std::less<>> names;
  ScriptScope scripts;
  /** Every node, in the order of the text, until Start(). */
  MFNode unstarted;

  NodePtr Find(std::string_view name) const;
  /** Sets timers, scripts and loads going. */
  void Start();
};

/** Nothing when the expanded PROTOs nest too deeply or need more memory than the realm has. */
std::optional<Content> Instantiate(const Document& document);

}  // namespace korvo::mv3d
