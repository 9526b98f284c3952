/*
 * Logs in to a world that demands a protocol plug-in, and checks how the client fetches, verifies,
 * installs and uses it. The local server offers a description, the library and its signature; the
 * description leads to the library, whose signature names a version. The scripted network masks
 * its packets as the plug-in does, so a count of unmasked ones shows that traffic went through it.
 * When a download fails, the installed file must stay as it was and the login must still succeed.
 */
#include "chat/voice/software_download.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "server/wire/protocol.h"
#include "tests/chat/voice/voice_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/publisher.h"

namespace korvo::test {
namespace {

using Dlg = CKorvoSoftwareDownload;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kDescription[] = "/pub/setupfeed/43/ftp.inf";
// The description says "pub/my files", so the blank has to be encoded in the request.
constexpr char kLibrary[] = "/pub/my%20files/plug.dll";
constexpr char kSignature[] = "/pub/my%20files/plug.dll.minisig";

// Applying the mask twice gives the original back, so one function serves both directions: 0x41
// becomes 0x1b, and 0x1b becomes 0x41 again.
std::string Masked(std::string_view bytes) {
  std::string masked(bytes);
  for (char& byte : masked) byte ^= 0x5a;
  return masked;
}

/** A world that wants version 1.10 of a plug-in, and a server that has it. */
class PlugInDownload : public ClientTest {
 protected:
  PlugInDownload() {
    publisher.BeTrustedIn(home.path());
    for (const char* key : {"use", "nam", "clientcert", "clientkey", "cacert"})
      SetWorldParam(std::string("extprot") + key, "1");
    SetWorldParam("extprotdllnam", "plug.dll");
    SetWorldParam("extprotdllver", "1.10");
    SetWorldParam("extftpfilename", "plug.dll");
    Settings().SetString("[Download]com", host);
    Publish(library);
    // Plays the other end of the plug-in. Outgoing packets are masked behind a leading type byte,
    // and incoming ones lose that byte before they are unmasked. Only incoming packets are
    // counted, since those were produced by the client.
    network.script().encoding = {
        .encode =
            [](std::string_view packet) { return static_cast<char>(server::kPluginData) + Masked(packet); },
        .decode =
            [this](std::string_view packet) {
              ++maskedPackets;
              return Masked(packet.substr(1));
            }};
  }

  static void SetWorldParam(const std::string& name, const std::string& value) {
    Settings().SetString("[World Params]" + name, value);
  }

  // Writes lines of server, directory and file name. The directory contains a blank itself, so the
  // name is what follows the last blank and the server what precedes the first. The line for
  // another file and the later line for the same name are there to be passed over.
  void Describe(const std::string& name) {
    const std::string server = Dlg::UnscramblePath(host);
    web.Serve(kDescription,
              server + " pub other.dll\r\n" + server + " pub/my files " + name + "\r\nx y " + name + "\r\n");
  }

  // Serves any content under a valid signature for version 1.10. Content that is no usable plug-in
  // therefore gets as far as the checks that come after the signature.
  void Publish(const std::string& content) {
    const std::string file = work.path() + "plug.dll";
    os::WriteFile(file, content);
    publisher.Sign(file, "version=1.10");
    Describe("plug.dll");
    web.Serve(kLibrary, content);
    web.Serve(kSignature, os::ReadFile(file + ".minisig").value());
  }

  // Puts an older or newer plug-in in place. The version counts through the signature; the text
  // added to the library merely makes the file differ from the published one, so that a
  // replacement can be recognised. A shared library still loads with bytes behind its end.
  void Install(const std::string& version) {
    publisher.Sign(home.Write("plug.dll", library + version), "version=" + version);
  }

  /** Starts a login, and waits until the library has all but arrived. */
  Dlg* StartSlowDownload() {
    // Has to come before the login, or the library could arrive at once. The caller gets null if
    // no dialog opens or the bar does not reach 99, and otherwise has to release the library.
    web.Hold(kLibrary);
    model.RequestOpenSession(true);
    auto* dialog = FindWindow<Dlg>();
    const auto nearlyDone = [dialog] {
      return dialog->Item<CProgressCtrl>(Dlg::kProgressBar).GetPos() == 99;
    };
    return dialog != nullptr && PumpUntil(nearlyDone) ? dialog : nullptr;
  }

  static bool DialogCloses() {
    return PumpUntil([] { return FindWindow<Dlg>() == nullptr; });
  }

  /** Logs in through a download, which runs on a thread of its own: the test clock waits for it. */
  bool LogInThroughTheDownload() {
    model.RequestOpenSession(true);
    // The order matters: the dialog must be there as soon as the login starts, then close, and
    // only then can the public chat appear.
    return FindWindow<Dlg>() != nullptr && DialogCloses() && AwaitPublicChat();
  }

  const std::string library = os::ReadFile(os::ProgramDirectory() + "mask-plugin.so").value();
  os::TemporaryDirectory work;
  Publisher publisher;
  HttpServer web;
  // Needs the port, so it has to be declared after web: members are initialised in the order of
  // their declaration.
  const std::string host = Format("127.0.0.1:%d", web.port());
  int maskedPackets = 0;
  PlugInUpdates updates{&shell};
};

TEST_F(PlugInDownload, ShowsItsProgressAndTheLoginThenGoesThroughThePlugIn) {
  // As text, "1.0" comes before "1.10", so an update is due.
  Install("1.0");
  Dlg* dialog = StartSlowDownload();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->GetDlgItemText(Dlg::kStatusText), "Software update ...");
  EXPECT_THAT(LayoutFaults(*dialog), IsEmpty());
  SaveScreenshot(*dialog, "software_download");

  web.Release(kLibrary);
  ASSERT_TRUE(DialogCloses() && AwaitPublicChat());
  // Compared inside EXPECT_TRUE, which keeps the bytes of a whole library out of a failure
  // message.
  EXPECT_TRUE(home.Read("plug.dll") == library);
  EXPECT_GT(maskedPackets, 0);
  EXPECT_THAT(shell.boxTexts, IsEmpty());
}

TEST_F(PlugInDownload, IsNotNeededWhenTheInstalledVersionIsLaterAsAText) {
  // Versions are compared character by character: "1.2" and "1.10" first differ in their third,
  // where 2 is greater than 1. The installed one thus counts as later, and the server is not asked
  // at all.
  Install("1.2");
  ASSERT_TRUE(LogIn());
  EXPECT_THAT(web.Requests(), IsEmpty());
}

TEST_F(PlugInDownload, OneInstalledWithoutItsEntryPointIsReplacedWhateverItsVersion) {
  const std::string unusable = os::ReadFile(os::ProgramDirectory() + "no-plugin.so").value();
  // Its version would be late enough, as in the test before, but a library that cannot be used is
  // fetched anew all the same.
  publisher.Sign(home.Write("plug.dll", unusable), "version=1.2");
  ASSERT_TRUE(LogInThroughTheDownload());
  EXPECT_TRUE(home.Read("plug.dll") == library);
  EXPECT_GT(maskedPackets, 0);
  EXPECT_THAT(shell.boxTexts, IsEmpty());
}

TEST_F(PlugInDownload, CanBeCancelled) {
  Install("1.0");
  Dlg* dialog = StartSlowDownload();
  ASSERT_NE(dialog, nullptr);
  // Cancelling ends in a box too, so its answer must be ready before the click.
  AnswerNextDialog(IDOK);
  Click(dialog->Item(Dlg::kCancelButton));
  // Lets the rest of the library arrive after the cancellation; it must not be installed any more.
  web.Release(kLibrary);
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_THAT(shell.boxTexts, ElementsAre("Software update failed."));
  EXPECT_TRUE(home.Read("plug.dll") == library + "1.0");
}

class FailingPlugInDownload : public PlugInDownload, public testing::WithParamInterface<std::string> {
 protected:
  // Makes the world ask for another name and serves a good library with a good signature under it.
  // Nothing but the name is then left as a reason to refuse.
  void AskFor(const std::string& name) {
    SetWorldParam("extftpfilename", name);
    Describe(name);
    web.Serve("/pub/my%20files/" + name, library);
    web.Serve("/pub/my%20files/" + name + ".minisig", os::ReadFile(work.path() + "plug.dll.minisig").value());
  }

  // Maps the name of a case to the step that causes its fault. The steps run after the constructor
  // has published a good plug-in, so each spoils one thing. In "OneBlank" the line has two fields
  // where three are needed.
  const std::map<std::string, std::function<void()>> faults = {
      {"Tampered", [this] { web.Serve(kLibrary, library + "x"); }},
      {"CutOff", [this] { web.ServeCutOff(kLibrary, library); }},
      {"Missing", [this] { web.Fail(kLibrary, 404); }},
      {"Unsigned", [this] { web.Fail(kSignature, 404); }},
      {"NoLibrary", [this] { Publish("PK, a signed speech package"); }},
      {"NoEntryPoint", [this] { Publish(os::ReadFile(os::ProgramDirectory() + "no-plugin.so").value()); }},
      {"NoServer", [] { SetWorldParam("extftplocation", "de"); }},
      {"NoLocation", [] { SetWorldParam("extftplocation", ""); }},
      {"NoDescription", [this] { web.Fail(kDescription, 404); }},
      {"NotDescribed", [this] { Describe("another.dll"); }},
      {"OneBlank", [this] { web.Serve(kDescription, "host plug.dll\n"); }},
      {"TheProfile", [this] { AskFor("mvpro.ini"); }},
      {"APath", [this] { AskFor("sound/../plug.dll"); }},
  };
};

TEST_P(FailingPlugInDownload, SaysSoTouchesNothingAndLogsIn) {
  Install("1.0");
  // Kept for comparison: a failed update must not replace the signature either, or it would no
  // longer fit the library.
  const std::string signature = home.Read("plug.dll.minisig");
  StartTracing();
  faults.at(GetParam())();
  AnswerNextDialog(IDOK);
  model.RequestOpenSession(true);
  ASSERT_TRUE(DialogCloses() && AwaitPublicChat());
  // Where the download or the software itself is at fault, the box says how.
  const std::map<std::string, const char*> causes = {{"Tampered", "[ErrorMessages]setupUntrusted"},
                                                     {"CutOff", "[ErrorMessages]setupIncomplete"},
                                                     {"Unsigned", "[ErrorMessages]setupUnsigned"},
                                                     {"NoEntryPoint", "[ErrorMessages]setupNoEntryPoint"}};
  // A case that is not in the table shows the general sentence alone; the others add a blank line
  // and their cause.
  const auto cause = causes.find(GetParam());
  EXPECT_THAT(shell.boxTexts, ElementsAre(cause == causes.end() ? "Software update failed."
                                                                : "Software update failed.\n\n" +
                                                                      Settings().GetString(cause->second)));
  if (cause != causes.end()) {
    EXPECT_THAT(Trace(), testing::HasSubstr("OnDone(FAILED: plug.dll: "));
  }
  EXPECT_TRUE(home.Read("plug.dll") == library + "1.0");
  EXPECT_EQ(home.Read("plug.dll.minisig"), signature);
  // ELF stands in the first bytes of a shared library. In the case "TheProfile" the requested name
  // is that of the settings file, which must not be overwritten with one.
  EXPECT_FALSE(Contains(home.Read("mvpro.ini"), "ELF"));
}

// The values have to be keys of faults, since the test looks them up with at(), which throws for
// an unknown one. They also become the names of the tests, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(, FailingPlugInDownload,
                         testing::Values("Tampered", "CutOff", "Missing", "Unsigned", "NoLibrary",
                                         "NoEntryPoint", "NoServer", "NoLocation", "NoDescription",
                                         "NotDescribed", "OneBlank", "TheProfile", "APath"),
                         [](const auto& row) { return row.param; });

}  // namespace
}  // namespace korvo::test
