#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/web/installer.h"

namespace korvo::web {

/** The one file that is not software: it is stored in the install directory as it comes, unsigned. */
inline constexpr std::string_view kDownloadDescription = "ftp.inf";

enum class SetupEvent {
  kBytesReceived = 1,  ///< so far; the file's whole size is reported once, when it has all arrived
  kConnected = 2,      ///< see `GetConnectStatus`
  kFileSize = 3,       ///< 0 when the file is not there
  kDone = 4,           ///< 1 when the software is installed; 0 when it failed, see `GetFailure`
};

/** Downloads one signed plug-in or speech package after another, and installs it.
 *
 *  Each operation returns at once and is answered by an event; it ends the one before it. The order is
 *  `Connect`, `AskFileSize`, `Download`, for a package `RunInstaller`, and `CloseTransfer`. Nothing is
 *  installed before that last call. Everything here belongs to one thread. */
class SetupControl {
 public:
  struct Owner {
    /** Runs a task on the owner's thread, later. Called on any thread. */
    std::function<void(std::function<void()>)> post;
    /** May call any operation, and may delete the control. */
    std::function<void(SetupEvent event, std::uint64_t value)> onEvent;
  };

  SetupControl(std::string installDirectory, Owner owner);
  ~SetupControl();

  /** Empty when the plug-in is missing or not trusted. */
  std::string GetInstalledVersion(const std::string& library) const;

  /** Nothing starts while it is off, as it is at first. Switching it off ends what is under way, without any
   *  further event, and discards the download. */
  void EnableTransfer(bool on);

  /** `server` is an http, https or ftp URL, or a host with or without a port, which means http. */
  void Connect(const std::string& server);
  /** 0 when the server answered. */
  int GetConnectStatus() const { return connected_ ? 0 : 1; }

  void AskFileSize(const std::string& directory, const std::string& file);
  /** Fetches the file whose size was last asked, and its signature. `file` must be a plain name. */
  void Download(const std::string& directory, const std::string& file);
  /** Has `CloseTransfer` unpack the download as a speech package; else it is taken as a plug-in. */
  void RunInstaller() { isPackage_ = true; }
  void CloseTransfer();
  /** Why the last download was not installed; kNone after one that was. */
  InstallFailure GetFailure() const { return failure_; }

 private:
  class Job;
  struct StagedFile;

  void Start(std::function<void(Job&)> work);
  void Raise(SetupEvent event, std::uint64_t value);
  std::string UrlOf(const std::string& directory, const std::string& file) const;
  void OnDownloaded(std::shared_ptr<const StagedFile> staged);
  InstallFailure Install();

  const std::string installDirectory_;
  const Owner owner_;
  bool enabled_ = false;
  std::string serverUrl_;
  bool connected_ = false;
  std::uint64_t fileSize_ = 0;
  std::shared_ptr<const StagedFile> staged_;
  bool isPackage_ = false;
  InstallFailure failure_ = InstallFailure::kNone;
  std::unique_ptr<Job> job_;
};

}  // namespace korvo::web
