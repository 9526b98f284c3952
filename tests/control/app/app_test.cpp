#include "control/app/app.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <ctime>

#include "control/app/self_registration.h"
#include "platform/os/registry.h"
#include "platform/sound/wav_player.h"
#include "platform/win/drawing.h"
#include "platform/win/text.h"
#include "tests/support/app/app_fixture.h"
#include "tests/support/sound_capture.h"

namespace korvo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr char kInstallKey[] =
    R"(HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Mirovan)";
constexpr char kInternetKey[] =
    R"(HKEY_CURRENT_USER\SOFTWARE\Microsoft\Windows\CurrentVersion\Internet Settings)";

class Layout final : public LayoutWindow {
 public:
  void ApplyFrameSizes() override {}
  bool PlayBrowserSound(const std::string& path) override {
    offered.push_back(path);
    return showsVrml;
  }

  bool showsVrml = true;
  std::vector<std::string> offered;
};

using Application = test::AppTest;

TEST_F(Application, PutsBackMissingShippedFilesButLeavesTheUsersOwn) {
  EXPECT_THAT(os::ListDirectory(home.path() + "sound/"), SizeIs(10));
  const std::string shipped = home.Read("sound/beam1.wav");
  os::RemoveFile(home.path() + "sound/beam1.wav");
  home.Write("sound/error.wav", "my own");

  home.Restart();

  EXPECT_EQ(home.Read("sound/beam1.wav"), shipped);
  EXPECT_EQ(home.Read("sound/error.wav"), "my own");
}

TEST_F(Application, StartsWithAHomeThatIsNewOrCannotBeMade) {
  const test::ScopedVariable fresh("KORVO_HOME", home.path() + "new/home");
  home.Restart();
  EXPECT_THAT(home.Read("new/home/mvpro.ini"), HasSubstr(home.path() + "new/home/"));

  const test::ScopedVariable impossible("KORVO_HOME", "/dev/null/home");
  home.Restart();
  EXPECT_EQ(Settings().GetString("[Public Info]userName"), "Visitor");
}

TEST_F(Application, ARegisteredPathIsTheInstallDirectory) {
  const std::pair<std::string, std::string> cases[] = {{"/opt/korvo", "/opt/korvo/"},
                                                       {"/opt/korvo/", "/opt/korvo/"},
                                                       {"", home.path()},
                                                       {std::string(260, 'x'), home.path()}};
  for (const auto& [registered, directory] : cases) {
    os::Registry().SetValue(kInstallKey, "Path", registered);
    EXPECT_EQ(TheApp().GetInstallPath(), directory);
  }
}

TEST_F(Application, TheLastSceneSurvivesANewControlButNotANewProcess) {
  Layout layout;
  TheApp().SetLayoutWnd(&layout);
  Settings().StoreInt("[Server]uselastscene", 1, true);
  Settings().Store("[User]localDirectory", "/elsewhere/", true);
  Settings().SetString("[Server]server", "only in memory");

  TheApp().InitApp();
  EXPECT_EQ(Settings().GetInt("[Server]uselastscene"), 1);
  EXPECT_EQ(Settings().GetString("[User]localDirectory"), home.path());
  EXPECT_EQ(Settings().GetString("[Server]server"), "");
  EXPECT_EQ(TheApp().GetLayoutWnd(), nullptr);

  home.Restart();
  EXPECT_EQ(Settings().GetInt("[Server]uselastscene"), 0);
}

class Migration : public ::testing::Test {
 protected:
  /** A file whose nickname is its own name, last read this many seconds after the cut-off. */
  void AddOldFile(const std::string& name, int seconds) const {
    std::tm cutOff{.tm_hour = 11, .tm_mday = 30, .tm_mon = 10, .tm_year = 99, .tm_isdst = -1};
    const timespec times[] = {{.tv_sec = std::mktime(&cutOff) + seconds}, {.tv_nsec = UTIME_OMIT}};
    utimensat(AT_FDCWD, home.Write("windows/" + name, "[Public Info]\nuserName=" + name).c_str(), times, 0);
  }

  std::vector<std::string> FilesLeft() const {
    std::vector<std::string> names;
    for (const os::FileInfo& file : os::ListDirectory(home.path() + "windows/")) names.push_back(file.name);
    return names;
  }

  static std::string NicknameAfterStart() {
    TheApp().InitApp();
    return Settings().GetString("[Public Info]userName");
  }

  test::FreshHome home;
};

TEST_F(Migration, KeepsTheOldFileLastUsedAndDeletesTheOthers) {
  AddOldFile("veltreA.ini", 20);
  AddOldFile("veltreB.INI", 90);
  AddOldFile("veltreC.ini", 10);
  AddOldFile("veltreD.ini", 50);
  AddOldFile("other.ini", 99);
  EXPECT_EQ(NicknameAfterStart(), "veltreB.INI");
  EXPECT_THAT(FilesLeft(), ElementsAre("other.ini"));
}

TEST_F(Migration, DeletesAFileNotUsedSinceTheCutOff) {
  AddOldFile("veltrex.ini", 0);
  EXPECT_EQ(NicknameAfterStart(), "Visitor");
  EXPECT_THAT(FilesLeft(), IsEmpty());
}

TEST_F(Migration, TouchesNothingOnceThereIsAProfile) {
  AddOldFile("veltrex.ini", 90);
  home.Write("mvpro.ini", "");
  EXPECT_EQ(NicknameAfterStart(), "Visitor");
  EXPECT_THAT(FilesLeft(), ElementsAre("veltrex.ini"));
}

TEST_F(Application, FontsFollowTheSettingsAndKeepTheirAddresses) {
  const CFont* tabs = TheApp().GetAppFont(kTabsFont);
  EXPECT_EQ(tabs->GetLogFont(), (LOGFONT{13, FW_BOLD, false, "Arial"}));
  EXPECT_EQ(TheApp().GetAppFont(7)->GetLogFont(), (LOGFONT{15, FW_NORMAL, false, "Arial"}));

  RestartWithProfile("[Fonts]\ntabsFontSize=18\ntabsFontBold=0\ntabsFontItal=1\ntabsFontName=" +
                     std::string(40, 'f'));
  EXPECT_EQ(tabs->GetLogFont(), (LOGFONT{24, FW_NORMAL, true, std::string(31, 'f')}));
}

TEST_F(Application, TheLanguageDecidesHowBytesAreShown) {
  RestartWithProfile("[User]\nlanguageId=13\n");
  EXPECT_EQ(ToUtf8("\xe0\xe1"), "\u05d0\u05d1");
  EXPECT_FALSE(CKorvoApp::IsDBCSEnabled());
  RestartWithProfile("[User]\nlanguageId=9\n");
  EXPECT_TRUE(CKorvoApp::IsDBCSEnabled());
  RestartWithProfile("[User]\nlanguageId=-3\n");
  EXPECT_EQ(ToUtf8("\xe0 "), "\u00e0 ");
}

TEST_F(Application, ASoundGoesToTheBrowserOrElseToTheSpeakers) {
  const test::SoundCapture speakers;
  Layout layout;
  TheApp().SetLayoutWnd(&layout);

  EXPECT_TRUE(TheApp().PlaySoundFile(kSoundChatRing));
  sound::WaitForWav();
  EXPECT_THAT(layout.offered, ElementsAre(home.path() + "sound/chatring.wav"));
  EXPECT_EQ(speakers.Played(), "");

  layout.showsVrml = false;
  EXPECT_TRUE(TheApp().PlaySoundFile(kSoundError));
  sound::WaitForWav();
  EXPECT_TRUE(speakers.HasPlayed(home.path() + "sound/error.wav"));
}

TEST_F(Application, AMissingSoundFileFallsBackOnTheDefaultSound) {
  RestartWithProfile("[User]\nsoundDiretory=missing/\n");
  const test::SoundCapture speakers;
  EXPECT_TRUE(TheApp().PlaySoundFile(kSoundError));
  sound::WaitForWav();
  EXPECT_TRUE(speakers.HasPlayed(home.path() + "sound/default.wav"));
}

TEST_F(Application, NothingPlaysForAnUnknownSoundOrWithSoundOff) {
  TheApp().InitApp();
  Layout layout;
  TheApp().SetLayoutWnd(&layout);
  EXPECT_FALSE(TheApp().PlaySoundFile(-1));
  EXPECT_FALSE(TheApp().PlaySoundFile(10));
  Settings().SetInt("[User]soundEnabled", 0);
  EXPECT_FALSE(TheApp().PlaySoundFile(kSoundError));
  EXPECT_THAT(layout.offered, IsEmpty());
}

TEST_F(Application, FindsTheBrowsersHttpProxy) {
  EXPECT_EQ(CKorvoApp::GetBrowserProxy(), "");
  const test::ScopedVariable desktop("http_proxy", "http://ada:secret@desktop:81/");
  const std::pair<const char*, const char*> cases[] = {
      {"proxy:8080", "proxy:8080"},
      {"ftp=f:21;http=h:3128;https=s:443", "h:3128"},
      {"https=s:443;http=h:3128", "h:3128"},
      {"ftp=f:21", ""},
      {"", "desktop:81"},
  };
  for (const auto& [registered, proxy] : cases) {
    os::Registry().SetValue(kInternetKey, "ProxyServer", registered);
    EXPECT_EQ(CKorvoApp::GetBrowserProxy(), proxy) << registered;
  }
}

TEST_F(Application, RegistersItsTypeLibraryBeforeItsClassesAndSaysWhichFailed) {
  constexpr char kTypeLibrary[] = R"(HKEY_CLASSES_ROOT\TypeLib\{1}\1.0)";
  std::vector<bool> updates;
  bool factoryWorks = true;
  const ServerModule module{"{1}", "Library", {[&](bool on) {
                              updates.push_back(on);
                              return factoryWorks;
                            }}};

  EXPECT_EQ(DllRegisterServer(module), 0);
  EXPECT_EQ(os::Registry().GetValue(kTypeLibrary, ""), "Library");
  EXPECT_EQ(DllUnregisterServer(module), 0);
  EXPECT_FALSE(os::Registry().HasKey(kTypeLibrary));
  factoryWorks = false;
  EXPECT_EQ(DllRegisterServer(module), SELFREG_E_CLASS);
  const test::ScopedVariable unwritable("KORVO_HOME", "/dev/null/home");
  EXPECT_EQ(DllRegisterServer(module), SELFREG_E_TYPELIB);
  EXPECT_THAT(updates, ElementsAre(true, false, true));
}

TEST_F(Application, RegistersAComponentCategoryAndItsMembers) {
  EXPECT_EQ(CreateComponentCategory("{2}", std::string(200, 'd')), 0);
  EXPECT_EQ(RegisterCLSIDInCategory("{3}", "{2}"), 0);
  EXPECT_EQ(os::Registry().GetValue(R"(HKEY_CLASSES_ROOT\Component Categories\{2})", "409"),
            std::string(127, 'd'));
  EXPECT_TRUE(os::Registry().HasKey(R"(HKEY_CLASSES_ROOT\CLSID\{3}\Implemented Categories\{2})"));
}

}  // namespace
}  // namespace korvo
