#pragma once

#include <memory>
#include <string>

#include "session/provided.h"

// The dialogs of higher floors that a login may need.

namespace korvo {

class CKorvoObjectList;

/** Offers the connection settings after a login has timed out. */
class ConnectionSettingsPrompt : public Provided<ConnectionSettingsPrompt> {
 public:
  /** Runs `CKorvoFirewallDlg`, with its re-logon option on, through `Shell::RunModal`. The dialog asks for
   *  a new login with the model's `SetReconnect`. */
  virtual void AskConnectionSettings() = 0;

 protected:
  ~ConnectionSettingsPrompt() = default;
};

/** One update of the external-protocol plug-in. `CKorvoSoftwareDownload` implements it. */
class SoftwareDownload {
 public:
  virtual ~SoftwareDownload() = default;

  /** Ends, inside this call or later, by calling the model's `RequestOpenSession(false, this)`. The model
   *  deletes the download at a later tick, never inside that call. */
  virtual void Start() = 0;
  /** Empty after success, else the text to show. */
  virtual std::string GetResultText() const = 0;
};

/** Makes those updates. Without one, the login goes ahead with the plug-in as it is. */
class SoftwareDownloads : public Provided<SoftwareDownloads> {
 public:
  virtual std::unique_ptr<SoftwareDownload> CreateDownload(CKorvoObjectList& model) = 0;

 protected:
  ~SoftwareDownloads() = default;
};

}  // namespace korvo
