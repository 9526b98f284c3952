#pragma once

#include <string>
#include <vector>

#include "platform/os/clock.h"

namespace korvo {

/** Logging in again after the server has turned the login away or been lost: when the next login is due,
 *  which group chats it then joins again, and what the user is still to be told once the chats of the lost
 *  session have closed. A server that refuses every login is asked ever more rarely, so that it is not
 *  flooded by those whom it cannot take. */
class LoginRetry {
 public:
  /** Notes a refusal, and makes the next login due after a pause that doubles with each refusal in a row,
   *  up to two minutes. Returns that pause. */
  os::Ticks Refused(os::Ticks now);
  /** Whether the latest refusal was the first of its row. */
  bool IsFirstRefusal() const { return refusals_ == 1; }
  /** A login that was let in ends the row of refusals. */
  void LoggedIn() { refusals_ = 0; }

  /** True once when the next login is due, which then no longer is. */
  bool TakeDue(os::Ticks now);
  /** A login that starts for another reason makes the one that was due needless. */
  void Cancel() { dueAt_ = 0; }

  /** A chat that the user had joined, to be joined again by name, since its record goes with the server.
   *  Each is kept once. */
  void KeepGroup(const std::string& name);
  /** Those kept since the last call. */
  std::vector<std::string> TakeGroups();

  /** From the loss of the server until the next public chat opens, notes are kept here, for the chats
   *  that they belong to close on the way, and the public chat that shows them meanwhile is replaced. */
  void Lost() { keepsNotes_ = true; }
  /** Nothing is kept outside that time. */
  void KeepNote(const std::string& note);
  /** The notes kept; none are kept from now on. */
  std::vector<std::string> TakeNotes();

 private:
  int refusals_ = 0;  // in a row
  os::Ticks dueAt_ = 0;
  std::vector<std::string> groups_;
  bool keepsNotes_ = false;
  std::vector<std::string> notes_;
};

}  // namespace korvo
