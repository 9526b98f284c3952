#pragma once

#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "platform/win/rich_edit.h"

namespace korvo {

/** Each kind has a directory of its own. */
enum ChatLogKind { kPrivateLog, kGroupLog, kPublicLog };

/** The public chat's log, in every interface language and world. */
inline constexpr char kPublicLogName[] = "Public";

/** The HTML log of one chat window, in UTF-8. Whatever goes wrong with its file, no call fails or shows
 *  anything. User-interface thread only. */
class CKorvoChatLog {
 public:
  /** Opens the log for appending and writes a dated heading. There is no file with an empty name, with
   *  "[User]chatLogEnabled" 0, or while another log has the same one open. Throws `CResourceException`
   *  without a model. */
  CKorvoChatLog(const std::string& name, ChatLogKind kind);
  ~CKorvoChatLog();
  CKorvoChatLog(const CKorvoChatLog&) = delete;
  CKorvoChatLog& operator=(const CKorvoChatLog&) = delete;

  /** Writes markup as one line, unless the world forbids logs. */
  void WriteLine(std::string markup);
  /** Writes plain text, a name or a chat line, in the format's colour and style. */
  void WriteNickname(std::string_view text, const CHARFORMAT& format);
  void WriteAlign(ParagraphAlignment alignment);
  void WriteBreak();

  /** Why the file did not open; otherwise empty. */
  const std::string& GetErrorText() const { return errorText_; }

  /** The size in units of 1,000 bytes, at least 1. It is -1 for a file that cannot be read, and for any log
   *  that is not open unless `openClosed`. */
  static int GetLogSize(const std::string& path, bool openClosed);
  /** Deletes a log, or empties it when it is open. False when that fails. */
  static bool DeleteLog(const std::string& path);

  /** The file name of a chat's log: ".htm" after the name, in which separators, control bytes and nothing but
   *  dots are written as %XX. */
  static std::string FileNameOf(std::string_view chatName);

 private:
  void Open(const std::string& directory, const std::string& name);
  void ReportFailure(int error);
  bool Empty();

  os::OutputFile file_;
  std::string path_;
  bool coloured_ = true;
  std::string errorText_;
};

}  // namespace korvo
