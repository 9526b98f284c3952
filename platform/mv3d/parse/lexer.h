#pragma once

#include <string>
#include <string_view>

#include "platform/mv3d/value.h"

namespace korvo::mv3d {

/** A cursor over VRML text with a sticky failure flag: after the first error everything reads as empty. */
class Lexer {
 public:
  enum class Problem { kOutOfPlace, kEnded, kTooLarge };

  explicit Lexer(std::string_view text) : text_(text), rest_(text) {}

  bool ok() const { return ok_; }
  /** Only the first failure counts: where it was, at `at` or else where reading had got to, and why. */
  void Fail(Problem problem = Problem::kOutOfPlace, const char* at = nullptr);
  Problem problem() const { return problem_; }
  /** The offset of the failure in the text. */
  std::size_t failedAt() const { return failedAt_; }
  /** Where the next word begins, for a later failure to name it. */
  const char* Here();
  bool AtEnd();

  /** The next character that is not blank, or 0 at the end. */
  char Peek();
  bool Accept(char symbol);
  void Expect(char symbol);
  /** For loops over a list: false once `symbol` has been taken, and at an error. */
  bool Before(char symbol);

  /** The name or keyword that comes next; empty when something else does. */
  std::string_view PeekName();
  bool Accept(std::string_view keyword);
  std::string_view Name();

  /** A value of any type but SFNode and MFNode. */
  Value Read(FieldType type);

  /** Skips one number, string, name, or bracketed run of them. */
  void Skip();

 private:
  std::string_view Word();
  void Read(bool& value);
  void Read(std::int32_t& value);
  void Read(double& value);
  void Read(float& value);
  void Read(std::string& value);
  void Read(Vec2& value);
  void Read(Vec3& value);
  void Read(Color& value);
  void Read(Rotation& value);
  void Read(Image& value);
  void Read(NodePtr&) { Fail(); }
  void Read(std::monostate&) { Fail(); }
  template <class T>
  void Read(std::vector<T>& list);

  std::string_view text_, rest_;
  bool ok_ = true;
  Problem problem_ = Problem::kOutOfPlace;
  std::size_t failedAt_ = 0;
};

}  // namespace korvo::mv3d
