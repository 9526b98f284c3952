/*
 * Pins down how CKorvoSettings combines built-in defaults, the profile file mvpro.ini and changes
 * made in memory. A typical test prepares the profile, reads or writes through Settings(), then
 * restarts or parses the file to see what lasted. SetString changes the session alone, while Store
 * with its write flag set also reaches the file. The last tests turn to failing writes:
 * KilledWriter forks a process that dies while storing, and a folder in the profile's place makes
 * writes fail.
 */
#include "control/app/settings.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "control/app/defaults/defaults.h"
#include "control/app/text.h"
#include "platform/os/ini_file.h"
#include "platform/win/types.h"
#include "tests/support/app/app_fixture.h"

namespace korvo {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Optional;
using ::testing::SizeIs;
using ::testing::StartsWith;

class SettingsStore : public test::AppTest {
 protected:
  // Relies on the result of GetString and not on the text, so a key with an empty value still
  // counts as present.
  static bool IsPresent(const CKorvoSettings& store, std::string_view key) {
    std::string ignored;
    return store.GetString(key, ignored);
  }

  // Reads and parses the file anew on each call, so it shows what is on disk and not what the
  // store remembers.
  os::IniFile ProfileFile() const { return os::IniFile(home.Read("mvpro.ini")); }
};

TEST(SettingDefaults, NoKeyIsMalformedOrSharesItsProfileEntryWithAnother) {
  std::set<std::string> entries;
  for (const auto table : {WorldDefaults(), PresentationDefaults(), UserDefaults(), WindowTexts(),
                           DialogTexts(), MessageTexts()}) {
    for (const SettingDefault& setting : table) {
      EXPECT_THAT(std::string(setting.key), ::testing::MatchesRegex(R"(\[[A-Za-z ]+\][A-Za-z0-9]+)"));
      // Lowered first because profile entries match whatever their case: two keys that differ only
      // in case would read the same entry.
      EXPECT_TRUE(entries.insert(ToLower(setting.key)).second) << setting.key;
    }
  }
}

TEST_F(SettingsStore, TheProfileWinsOverADefaultEvenWhenItsEntryIsEmpty) {
  RestartWithProfile("[voice]\r\nRATE=\r\ntype = \"4\" \r\n[Own]\r\nkey=1\r\n");

  int rate = 7;
  // An empty entry is present and reads as 0, which differs both from the default of 220 and from
  // the -1 of an absent key.
  EXPECT_TRUE(Settings().GetInt("[Voice]rate", rate));
  EXPECT_EQ(rate, 0);
  EXPECT_EQ(Settings().GetString("[Voice]type"), "4");
  EXPECT_EQ(Settings().GetInt("[Voice]defRate"), 220);
  // Matching ignores case between the file and the known keys, but a lookup does not: the value
  // lives under "[Voice]rate", however the file spells it. The profile's [Own]key is not taken
  // into the store.
  EXPECT_FALSE(IsPresent(Settings(), "[voice]RATE"));
  EXPECT_FALSE(IsPresent(Settings(), "[Own]key"));
}

TEST_F(SettingsStore, AnAbsentKeyReadsAsEachKindsNothing) {
  // The starting values tell "left alone" from "overwritten": a failed read keeps the string but
  // sets the number to -1.
  std::string text = "untouched";
  int number = 7;
  EXPECT_FALSE(Settings().GetString("[No]key", text));
  EXPECT_FALSE(Settings().GetInt("[No]key", number));
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(number, -1);
  EXPECT_FALSE(Settings().GetBool("[No]key"));
  EXPECT_EQ(Settings().GetStyle("[No]key"), 0);
  EXPECT_EQ(Settings().GetColor("[No]key"), RGB(0, 0, 0));
  EXPECT_THAT(Settings().GetList("[No]key"), IsEmpty());
}

TEST_F(SettingsStore, ReadsFlagsStylesAndColoursLeniently) {
  struct Case {
    const char* value;
    bool flag;
    int style;
    COLORREF color;
  };
  // Flags and styles use the leading number: a flag is true for 1 alone, and a style above 3 or
  // below 0 becomes 0. For colours, red is read from the start, green after the first comma and
  // blue after the last, so "1,2,3,4" gives 1, 2, 4. With one comma green stays 0, and a lone
  // number goes to blue. Parts wrap at 256: 300 becomes 44 and -1 becomes 255.
  const Case cases[] = {
      {"01", true, 1, RGB(0, 0, 1)},       {" 1x", true, 1, RGB(0, 0, 1)},
      {"3", false, 3, RGB(0, 0, 3)},       {"4", false, 0, RGB(0, 0, 4)},
      {"-1", false, 0, RGB(0, 0, 255)},    {"12,34", false, 0, RGB(12, 0, 34)},
      {"1,2,3,4", true, 1, RGB(1, 2, 4)},  {"300, 128,0", false, 0, RGB(44, 128, 0)},
      {"green,,", false, 0, RGB(0, 0, 0)},
  };
  for (const Case& row : cases) {
    Settings().SetString("[Test]key", row.value);
    EXPECT_EQ(Settings().GetBool("[Test]key"), row.flag) << row.value;
    EXPECT_EQ(Settings().GetStyle("[Test]key"), row.style) << row.value;
    EXPECT_EQ(Settings().GetColor("[Test]key"), row.color) << row.value;
  }
}

TEST_F(SettingsStore, OnlyWrittenChangesOutliveTheSession) {
  EXPECT_TRUE(Settings().Store("[Public Info]userName", "Ada", true));
  EXPECT_TRUE(Settings().StoreInt("[Voice]rate", -5, true));
  EXPECT_TRUE(Settings().StoreInt("[Firewall]minPort", 1, true));
  // Storing an empty text removes the entry, which is why a 1 is stored first. Were an empty entry
  // left in the file, the restart would read it as 0 and not as the default 4200.
  EXPECT_TRUE(Settings().Store("[Firewall]minPort", "", true));
  EXPECT_FALSE(IsPresent(Settings(), "[Firewall]minPort"));
  Settings().SetString("[Public Info]interests", "sailing");

  home.Restart();

  EXPECT_EQ(Settings().GetString("[Public Info]userName"), "Ada");
  EXPECT_EQ(Settings().GetInt("[Voice]rate"), -5);
  EXPECT_EQ(Settings().GetInt("[Firewall]minPort"), 4200);
  EXPECT_EQ(Settings().GetString("[Public Info]interests"), "");
}

TEST_F(SettingsStore, ANicknameIsKeptWithoutTheBlanksAroundItWhereverItComesFrom) {
  // The quotes protect the blanks from the profile parser, so the trimming seen here belongs to
  // the nickname itself.
  RestartWithProfile("[Public Info]\nuserName=\" Bo \"\n");
  EXPECT_EQ(Settings().GetString("[Public Info]userName"), "Bo");

  struct Row {
    std::string_view typed;
    std::string_view kept;
  };
  for (const Row& row : {Row{"\tAda Lovelace  ", "Ada Lovelace"}, Row{"   ", ""}, Row{"Ada", "Ada"}}) {
    EXPECT_TRUE(Settings().Store("[Public Info]userName", row.typed, true));
    EXPECT_EQ(Settings().GetString("[Public Info]userName"), row.kept) << row.typed;
    // A nickname of blanks becomes empty but stays present, unlike the emptied port above, so the
    // restart must not bring a default name back.
    EXPECT_TRUE(IsPresent(Settings(), "[Public Info]userName")) << row.typed;
    home.Restart();
    EXPECT_EQ(Settings().GetString("[Public Info]userName"), row.kept) << row.typed;
  }

  Settings().SetString("[Public Info]interests", " sailing ");
  EXPECT_EQ(Settings().GetString("[Public Info]interests"), " sailing ");
}

TEST_F(SettingsStore, LineFeedsTravelEscapedAndCannotForgeEntries) {
  // The file holds a\Nb\tc. An escaped N counts as a line feed in either case, while other escapes
  // such as \t stay as two characters.
  RestartWithProfile("[Public Info]\ninterests=a\\Nb\\tc\n");
  EXPECT_EQ(Settings().GetString("[Public Info]interests"), "a\nb\\tc");

  // Written raw, this value would end its own line and open a [Trace] section that the next start
  // would obey. Values are therefore escaped, whereas a key with a line feed in it is refused.
  Settings().Store("[Public Info]interests", "x\n[Trace]\nenable=1", true);
  EXPECT_EQ(ProfileFile().Get("Public Info", "interests"), "x\\n[Trace]\\nenable=1");
  EXPECT_FALSE(Settings().Store("[Public Info]a\n[Trace]\nenable", "1", true));
  EXPECT_EQ(ProfileFile().Get("Trace", "enable"), std::nullopt);
}

TEST_F(SettingsStore, ARereadPrefersTheFileAndFallsBackOnMemory) {
  Settings().SetInt("[MultiUser]infoTimeout", 5);
  Settings().SetInt("[MultiUser]requestTimeout", 6);
  // Changes the file behind the store's back. Without a reread the value in memory, 5, stands;
  // with one the file's 99 wins, and requestTimeout, missing from the file, falls back on 6.
  home.Write("mvpro.ini", "[MultiUser]\ninfoTimeout=99\n");
  const auto read = [](const char* key, bool reread) {
    int value = 0;
    Settings().GetIntFromIni(key, value, reread);
    return value;
  };

  EXPECT_EQ(read("[MultiUser]infoTimeout", false), 5);
  EXPECT_EQ(read("[MultiUser]infoTimeout", true), 99);
  EXPECT_EQ(read("[MultiUser]requestTimeout", true), 6);
  // Starts with a text so that the check proves the empty value was really written to the output.
  std::string scene = "stale";
  EXPECT_TRUE(Settings().GetStringFromIni("[Server]lastscene", scene, true));
  EXPECT_EQ(scene, "");
}

TEST_F(SettingsStore, TheBuiltInListsAreInstalledOnceAndAgainOnRequest) {
  EXPECT_THAT(Settings().GetList("[BodyLanguage]id"), SizeIs(10));
  EXPECT_EQ(Settings().GetString("[BodyLanguage]keywords10"), "laugh");
  // Clears one list and leaves its companion alone, so after the restart "id" holds just the
  // stored entry while "text" still has its 8 built-in ones.
  Settings().ClearList("[ChatMacro]id");
  Settings().Store("[ChatMacro]id01", "/mine", true);

  home.Restart();
  // GetList with an output argument appends, so what the vector already held stays in front.
  std::vector<std::string> macros{"kept"};
  Settings().GetList("[ChatMacro]id", macros);
  EXPECT_THAT(macros, ElementsAre("kept", "/mine"));
  EXPECT_THAT(Settings().GetList("[ChatMacro]text"), SizeIs(8));

  // Asks the next start to reinstall the lists, which overwrites "/mine" with the built-in "/g1".
  // That start also sets the switch back to 0, so the user's later changes are not overwritten
  // again.
  Settings().StoreInt("[User]useDefault", 1, true);
  home.Restart();
  EXPECT_THAT(Settings().GetList("[ChatMacro]id"), SizeIs(8));
  EXPECT_EQ(ProfileFile().Get("ChatMacro", "id01"), "/g1");
  EXPECT_EQ(ProfileFile().Get("User", "useDefault"), "0");
}

TEST_F(SettingsStore, AListInTheProfileEndsAtItsFirstGap) {
  // Entries are numbered from 01, and an empty one counts as a gap: 02 ends the first list, so "c"
  // at 03 is never reached.
  RestartWithProfile(
      "[MultiUser]\navatarVrmlList01=a\navatarVrmlList02=\navatarVrmlList03=c\navatarVicapeList01=v\n");
  EXPECT_THAT(Settings().GetList("[MultiUser]avatarVrmlList"), ElementsAre("a"));
  EXPECT_THAT(Settings().GetList("[MultiUser]avatarVicapeList"), ElementsAre("v"));
}

TEST_F(SettingsStore, ReloadedChatColoursForgetTheSessionButNotTheProfile) {
  // This colour is set for the session alone and falls back to its default on reloading; the next
  // one is written to the file and survives.
  Settings().SetString("[ChatProperties]ownNicknameRGB", "1,2,3");
  Settings().Store("[ChatProperties]inTextRGB", "4,5,6", true);
  Settings().LoadChatColors();
  EXPECT_EQ(Settings().GetColor("[ChatProperties]ownNicknameRGB"), RGB(0, 0, 160));
  EXPECT_EQ(Settings().GetColor("[ChatProperties]inTextRGB"), RGB(4, 5, 6));
}

TEST_F(SettingsStore, AStoreBuiltOnALanguageFileHoldsTextsButNoTechnicalKeys) {
  home.Write("mvpro-fr.ini", "[ButtonTitles]\ncancel=Annuler\n[MultiUser]\nsocketMainTimer=1\n");
  // The name matters while the store is being built. It is reset straight afterwards, so that the
  // later SaveAll goes to the usual profile and not to the language file.
  TheApp().SetProfileName("mvpro-fr.ini");
  const CKorvoSettings french(false);
  TheApp().SetProfileName("");

  EXPECT_EQ(french.GetString("[ButtonTitles]cancel"), "Annuler");
  EXPECT_EQ(french.GetString("[ButtonTitles]ok"), "OK");
  EXPECT_TRUE(IsPresent(french, "[World Params]rightaligned"));
  // The language file does name this key, yet the store leaves it out. Saving therefore cannot
  // carry the file's 1 into the profile, and the timer still reads 200 after the restart.
  EXPECT_FALSE(IsPresent(french, "[MultiUser]socketMainTimer"));
  EXPECT_THAT(home.Read("mvpro.ini"), Not(HasSubstr("Annuler")));

  french.SaveAll();
  home.Restart();
  EXPECT_EQ(Settings().GetString("[ButtonTitles]cancel"), "Annuler");
  EXPECT_EQ(Settings().GetInt("[MultiUser]socketMainTimer"), 200);
}

TEST_F(SettingsStore, ADumpOfTheDefaultsReadsBackTheSame) {
  // This switch makes the start-up write the defaults into the profile, so the restart below reads
  // them from the file. Blanks lost on the way, such as the one leading " :", would show up as
  // differences.
  RestartWithProfile("[Dump]\ndumpdefaults=yes\n");
  EXPECT_EQ(ProfileFile().Get("MultiUser", "socketMainTimer"), "200");

  home.Restart();
  for (const auto table : {WorldDefaults(), PresentationDefaults(), UserDefaults(), WindowTexts(),
                           DialogTexts(), MessageTexts()}) {
    for (const SettingDefault& setting : table) EXPECT_EQ(Settings().GetString(setting.key), setting.value);
  }
  EXPECT_EQ(Settings().GetString("[CommonString]chatSeparator"), " :");
}

TEST_F(SettingsStore, ADamagedProfileGivesWhatCanBeReadAndLosesNothing) {
  // The length is given because the text contains zero bytes, at which a C string would end: 8
  // bytes up to the first line feed, 10 for the unclosed section and 2 for the last line.
  const std::string rubbish("\xff\xfe\0\0[[=\n[unclosed\n=\n", 20);
  RestartWithProfile(rubbish + "[Public Info]\nuserName=Ada\n");
  EXPECT_EQ(Settings().GetString("[Public Info]userName"), "Ada");
  EXPECT_EQ(Settings().GetInt("[Voice]rate"), 220);
  EXPECT_THAT(home.Read("mvpro.ini"), ::testing::StartsWith(rubbish));
}

/** The entries of `before` that read otherwise in `after`, as "section entry". */
std::vector<std::string> ChangedEntries(const os::IniFile& before, const os::IniFile& after,
                                        std::string_view except) {
  std::vector<std::string> changed;
  for (const std::string& section : before.Sections()) {
    for (const std::string& entry : before.Entries(section)) {
      // Walks the entries of `before`, so additions in `after` go unnoticed. `except` is compared
      // with the entry name alone, whatever its section.
      if (entry != except && after.Get(section, entry) != before.Get(section, entry)) {
        changed.push_back(section + ' ' + entry);
      }
    }
  }
  return changed;
}

/** A program that stores one nickname after another into the profile file, until it is killed: by the system
 *  once a file that it writes reaches `fileSizeLimit` bytes, or else by the test after `reportsAwaited` of
 * its reports on a pipe, one for each nickname stored. Nobody empties that pipe, so the writer runs on past
 * the moment that the test chose. */
class KilledWriter {
 public:
  // Does the whole job and returns once the child is dead and reaped. If no pipe can be made,
  // killed() stays false and the caller's assertion stops the test.
  KilledWriter(rlim_t fileSizeLimit, int reportsAwaited) {
    int reports[2];
    if (pipe(reports) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(reports[0]);
      // SIGXFSZ would end the child with a signal of its own. Raising SIGKILL instead makes both
      // kinds of death look alike to the check on the exit status.
      std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      // Set in the child, so the test process itself stays unlimited. The limit concerns files and
      // not pipes, so reports still get through.
      setrlimit(RLIMIT_FSIZE, &limit);
      StoreNicknames(reports[1]);
    }
    // The parent must give up its writing end, or read would wait for ever once the child had died
    // without sending the awaited reports.
    close(reports[1]);
    char report = 0;
    while (reportsSeen_ < reportsAwaited && read(reports[0], &report, 1) == 1) ++reportsSeen_;
    // The child may be dead already, but its process id stays reserved until waitpid collects it,
    // so the signal cannot hit another process.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    close(reports[0]);
    killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  bool killed() const { return killed_; }
  int reportsSeen() const { return reportsSeen_; }

 private:
  [[noreturn]] static void StoreNicknames(int reports) {
    for (int round = 0;; ++round) {
      Settings().Store("[Public Info]userName", "Member" + std::to_string(round), /*write=*/true);
      const char report = 0;
      // Sent after Store has returned, so a report stands for a finished call. _exit skips the
      // exit handlers that the child inherited from the test process.
      if (write(reports, &report, 1) != 1) _exit(EXIT_FAILURE);
    }
  }

  pid_t pid_ = -1;
  int reportsSeen_ = 0;
  bool killed_ = false;
};

TEST_F(SettingsStore, AProgramKilledWhileItWritesLeavesTheProfileWhole) {
  Settings().SaveAll();  // a long profile, so that a kill is likely to fall inside a write
  const std::string text = home.Read("mvpro.ini");
  const os::IniFile before(text);
  ASSERT_THAT(before.Sections(), SizeIs(::testing::Gt(10)));
  const size_t files = os::ListDirectory(home.path()).size();
  const rlim_t unlimited = RLIM_INFINITY;

  struct KillPoint {
    rlim_t fileSizeLimit;
    int reportsAwaited;
  };
  // The limits stop the writer before the first byte, after one, halfway and one byte short of the
  // end. "Member0" is as long as the "Visitor" it replaces, so the last limit still falls inside
  // the write.
  std::vector<KillPoint> points = {{0, 1}, {1, 1}, {text.size() / 2, 1}, {text.size() - 1, 1}};
  // Adds 20 kills by the test, after 1, 4, 7 and so on up to 58 reports, which land at varying
  // moments of a store.
  for (int reports = 1; reports < 60; reports += 3) points.push_back({unlimited, reports});

  for (const KillPoint& point : points) {
    const KilledWriter writer(point.fileSizeLimit, point.reportsAwaited);
    ASSERT_TRUE(writer.killed());
    if (point.fileSizeLimit != unlimited) {
      EXPECT_EQ(writer.reportsSeen(), 0) << "outlived its limit";
    }
    const os::IniFile after(home.Read("mvpro.ini"));
    const auto where = ::testing::Message() << point.fileSizeLimit << " bytes, " << point.reportsAwaited;
    EXPECT_THAT(after.Get("Public Info", "userName"), Optional(AnyOf("Visitor", StartsWith("Member"))))
        << where;
    // `before` dates from ahead of the first kill, so a loss in an earlier round would still be
    // seen here.
    EXPECT_THAT(ChangedEntries(before, after, "userName"), IsEmpty()) << where;
    // One leftover draft is allowed in total, not one per kill, so repeated crashes must not fill
    // the folder.
    EXPECT_LE(os::ListDirectory(home.path()).size(), files + 1) << "drafts pile up";
  }
}

// A folder in its place makes the profile unwritable for every user, root included.
TEST_F(SettingsStore, AnUnwritableProfileFailsWritesButKeepsTheSessionGoing) {
  os::RemoveFile(home.path() + "mvpro.ini");
  home.Write("mvpro.ini/in-the-way", "");
  home.Restart();

  EXPECT_THAT(Settings().GetList("[ChatMacro]id"), SizeIs(8));
  // The failure is reported to the caller, yet the value is in memory and serves for the rest of
  // the session.
  EXPECT_FALSE(Settings().Store("[Public Info]userName", "Ada", true));
  EXPECT_EQ(Settings().GetString("[Public Info]userName"), "Ada");
}

}  // namespace
}  // namespace korvo
