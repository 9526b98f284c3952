/*
 * Writes a chat as an HTML page and keeps a registry of the open logs by path. Open writes the
 * page header into an empty file, then a dated heading, and registers the log last; when it fails,
 * an error text is kept and later writes do nothing. WriteNickname escapes the plain text it is
 * given, while WriteLine takes markup as it is. The static calls for size and deletion ask the
 * registry first, so that an open file is handled through its own log.
 */
#include "chat/chat_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>

#include "chat/chat_common.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "control/app/trace.h"
#include "platform/os/clock.h"
#include "platform/win/text.h"
#include "session/object_list.h"

namespace korvo {
namespace {

constexpr char kCharsetLine[] = "<meta charset=\"utf-8\">\n";
constexpr char kPageHeader[] = "<BODY BACKGROUND=\"../back.gif\"><br>";
constexpr std::uint64_t kSizeUnit = 1000;
constexpr std::size_t kLongestTime = 128;  // room for any locale's date and time

// The pointers own nothing: a log enters itself in Open and leaves in its destructor. There is no
// lock, so one thread must do it all.
std::map<std::string, CKorvoChatLog*>& OpenLogs() {
  static std::map<std::string, CKorvoChatLog*> logs;
  return logs;
}

CKorvoChatLog* FindOpenLog(const std::string& path) {
  const auto found = OpenLogs().find(path);
  return found != OpenLogs().end() ? found->second : nullptr;
}

std::string WithSlashes(std::string_view path) { return Replaced(path, "\\", "/"); }

std::string EscapeHtml(std::string_view text) {
  std::string out;
  // The bytes must be unsigned: as signed values those from 0x80 on would be below the blank and
  // count as control bytes, which would break up UTF-8 sequences.
  for (const unsigned char byte : ToUtf8(text)) {
    switch (byte) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\t':
      case '\n': out += static_cast<char>(byte); break;
      default:
        if (byte < ' ' || byte == '\x7f') {
          out += ControlPicture(byte);
        } else {
          out += static_cast<char>(byte);
        }
    }
  }
  return out;
}

std::string Heading() {
  const std::tm now = os::UtcTime(os::NowUnixSeconds());
  char time[kLongestTime];
  const std::size_t length = std::strftime(time, sizeof time, "%c ", &now);
  const CKorvoObjectList* model = CKorvoObjectList::GetObjectList();
  const std::string scene = model != nullptr ? model->GetHandleName(model->GetCurrentSceneKey()) : "";
  return "<H4>" + EscapeHtml({time, length}) + "GMT " + EscapeHtml(scene) + "</H4><br>";
}

std::string DirectoryFor(ChatLogKind kind) {
  const CKorvoSettings& settings = Settings();
  const char* key = kind == kPrivateLog  ? "[User]privateLogDirectory"
                    : kind == kPublicLog ? "[User]publicLogDirectory"
                                         : "[User]groupLogDirectory";
  // The parts are joined without separators, so the settings have to contain them.
  return WithSlashes(settings.GetString("[User]localDirectory") +
                     settings.GetString("[User]chatLogDirectory") + settings.GetString(key));
}

int InSizeUnits(std::uint64_t bytes) {
  // Rounds down: 2,999 bytes give 2, and 0 to 1,999 give 1. The upper bound keeps the cast to int
  // in range.
  return static_cast<int>(std::clamp<std::uint64_t>(bytes / kSizeUnit, 1, std::numeric_limits<int>::max()));
}

}  // namespace

CKorvoChatLog::CKorvoChatLog(const std::string& name, ChatLogKind kind) {
  if (name.empty() || !IsSettingOn("[User]chatLogEnabled")) return;
  RequireModel();
  coloured_ = IsSettingOn("[World Params]logcolor");
  Open(DirectoryFor(kind), name);
}

CKorvoChatLog::~CKorvoChatLog() {
  // path_ is set even when another log holds the file, and that log's entry must stay.
  if (FindOpenLog(path_) == this) OpenLogs().erase(path_);
}

void CKorvoChatLog::Open(const std::string& directory, const std::string& name) {
  path_ = directory + FileNameOf(name);
  if (FindOpenLog(path_) != nullptr) return ReportFailure(EBUSY);
  os::MakeDirectories(directory);
  if (!file_.Open(path_, os::OutputFile::Mode::kAppend)) return ReportFailure(errno);
  if (file_.Size() == 0) WriteLine(std::string(kCharsetLine) + kPageHeader);
  WriteLine(Heading());
  OpenLogs()[path_] = this;
}

void CKorvoChatLog::ReportFailure(int error) {
  errorText_ = FormatSetting("[DialogString]chatLogError", std::strerror(error));
  TraceMessage("CKorvoChatLog: cannot open %s: %s\n", path_.c_str(), std::strerror(error));
}

// A separator would lead into another directory. "a/b" gives "a%2Fb.htm" and ".." gives
// "%2E%2E.htm", while "a.b" keeps its dot and gives "a.b.htm".
std::string CKorvoChatLog::FileNameOf(std::string_view chatName) {
  const bool onlyDots = chatName.find_first_not_of('.') == std::string_view::npos;
  std::string name;
  for (const unsigned char byte : chatName) {
    if (onlyDots || byte == '/' || byte == '\\' || byte < ' ' || byte == '\x7f') {
      name += Format("%%%02X", byte);
    } else {
      name += static_cast<char>(byte);
    }
  }
  return name + ".htm";
}

void CKorvoChatLog::WriteLine(std::string markup) {
  if (!file_.IsOpen() || IsSettingOn("[World Params]nochatlog")) return;
  if (!markup.ends_with('\n')) markup += '\n';
  file_.Write(markup);
}

void CKorvoChatLog::WriteNickname(std::string_view text, const CHARFORMAT& format) {
  std::string markup = EscapeHtml(text);
  if ((format.dwEffects & CFE_BOLD) != 0) markup = "<B>" + markup + "</B>";
  if ((format.dwEffects & CFE_ITALIC) != 0) markup = "<I>" + markup + "</I>";
  const COLORREF colour = coloured_ ? format.crTextColor : RGB(0, 0, 0);
  // A COLORREF has red in its lowest byte and HTML wants it first, so the parts are taken out
  // singly: RGB(255, 128, 0) becomes #ff8000.
  WriteLine(Format("<FONT COLOR='#%02x%02x%02x'>", GetRValue(colour), GetGValue(colour), GetBValue(colour)) +
            markup + "</FONT> ");
}

void CKorvoChatLog::WriteAlign(ParagraphAlignment alignment) {
  if (file_.IsOpen()) file_.Write(alignment == PFA_LEFT ? "<p align=left>" : "<p align=right>");
}

void CKorvoChatLog::WriteBreak() {
  if (file_.IsOpen()) file_.Write("<br>");
}

int CKorvoChatLog::GetLogSize(const std::string& path, bool openClosed) {
  if (const CKorvoChatLog* log = FindOpenLog(path)) return InSizeUnits(log->file_.Size());
  const std::optional<os::FileInfo> info = openClosed ? os::Stat(path) : std::nullopt;
  // A size does not prove that the file may be read, so it is opened once; directories are ruled
  // out before, as some systems open those too.
  const bool readable = info && !info->isDirectory && std::ifstream(path).is_open();
  return readable ? InSizeUnits(info->size) : -1;
}

bool CKorvoChatLog::DeleteLog(const std::string& path) {
  const std::string file = WithSlashes(path);
  CKorvoChatLog* log = FindOpenLog(file);
  return log != nullptr ? log->Empty() : os::RemoveFile(file);
}

bool CKorvoChatLog::Empty() {
  os::OutputFile emptied;
  // Opened beside the old handle, which is replaced only on success; otherwise the log goes on as
  // before.
  if (!emptied.Open(path_, os::OutputFile::Mode::kTruncate)) return false;
  file_ = std::move(emptied);
  file_.Write(std::string(kCharsetLine) + kPageHeader + Heading());
  return true;
}

}  // namespace korvo
