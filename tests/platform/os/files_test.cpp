/*
 * Checks the file layer at its edges: writes cut short by a limit or a kill, writers side by side,
 * unreadable kinds of file, and the INI, registry and signature code. Replacing a file must be all
 * or nothing, so the tests compare the content and also count directory entries to find drafts
 * left behind. The INI tests mostly write text out and parse it afresh, since a mistake in quoting
 * shows only on the way back.
 */
#include "platform/os/files.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/os/ini_file.h"
#include "platform/os/registry.h"
#include "platform/os/signature.h"
#include "tests/support/publisher.h"

namespace korvo::os {
namespace {

using testing::Optional;

TEST(Files, AFullDiskLeavesTheOldFileWholeAndNoDraft) {
  const TemporaryDirectory folder;
  const std::string path = folder.path() + "mvpro.ini";
  ASSERT_TRUE(WriteFile(path, "old"));

  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  const rlimit tight{100, before.rlim_max};
  // Going over the size limit raises SIGXFSZ, which by default ends the process; ignored, it lets
  // the write fail with an error, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tight);
  const bool written = WriteFile(path, std::string(5000, 'x'));
  // The limit holds for the whole process, so it is lifted before anything else is written. Only
  // the soft limit was lowered, which is why it can be raised again.
  setrlimit(RLIMIT_FSIZE, &before);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(ListDirectory(folder.path()).size(), 1U);
}

/** Saves the file, and is killed at the moment when what it has written reaches `size`. */
void SaveUntilKilled(const IniFile& ini, const std::string& path, rlim_t size) {
  // SIGKILL cannot be caught, so no destructor or cleanup runs and the draft stays as it was at
  // that moment.
  std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
  const rlimit limit{size, size};
  setrlimit(RLIMIT_FSIZE, &limit);
  ini.Save(path);
}

TEST(Files, AKilledWriterLeavesTheProfileWholeAndNoPileOfDrafts) {
  const TemporaryDirectory home;
  const std::string path = home.path() + "mvpro.ini";
  const std::string before = "[Public Info]\nuserName=Ada\n";
  const IniFile after("[Public Info]\nuserName=Eve\n");
  ASSERT_TRUE(WriteFile(path, before));

  // Both profiles are 27 bytes long, so the limits are 0, 1, 13 and 26: each falls short of the
  // whole text, and the last lacks a single byte.
  for (const size_t size : {size_t{0}, size_t{1}, before.size() / 2, before.size() - 1}) {
    // The death test runs the save in a child process, so the handler and the lowered limit do not
    // touch this one.
    EXPECT_EXIT(SaveUntilKilled(after, path, size), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(ReadFile(path), before) << size;
    // The profile and at most one draft: four kills in a row must not add up to four leftovers.
    EXPECT_LE(ListDirectory(home.path()).size(), 2U);
  }
  EXPECT_TRUE(after.Save(path));
  EXPECT_EQ(ReadFile(path), after.Text());
  EXPECT_EQ(ListDirectory(home.path()).size(), 1U);
}

TEST(Files, WritersInOneFolderNeverShareADraft) {
  const TemporaryDirectory folder;
  std::atomic<int> faults = 0;
  const auto write = [&](char letter) {
    // One repeated letter makes a mixture visible: if two writers shared a draft, a file would
    // hold the other's letter or have the wrong length.
    const std::string content(10'000, letter);
    for (int number = 0; number < 200; ++number) {
      const std::string path = folder.path() + letter + std::to_string(number);
      if (!WriteFile(path, content) || ReadFile(path) != content) ++faults;
    }
  };
  std::thread other(write, 'a');
  write('b');
  other.join();
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(ListDirectory(folder.path()).size(), 400U);
}

TEST(Files, DevicesPipesAndOversizedFilesAreNotRead) {
  const TemporaryDirectory folder;
  ASSERT_EQ(mkfifo((folder.path() + "pipe").c_str(), 0600), 0);
  ASSERT_TRUE(WriteFile(folder.path() + "five", "12345"));
  // The device never ends, and opening a pipe that has no writer would block, so both must be
  // refused before any reading.
  EXPECT_FALSE(ReadFile("/dev/zero"));
  EXPECT_FALSE(ReadFile(folder.path() + "pipe"));
  // The limit is inclusive, and a file above it is refused rather than cut: five bytes pass with 5
  // and fail with 4.
  EXPECT_FALSE(ReadFile(folder.path() + "five", 4));
  EXPECT_EQ(ReadFile(folder.path() + "five", 5), "12345");
}

TEST(Files, APlainNameCannotLeaveItsDirectory) {
  // Both kinds of slash count, as does the colon of a drive; two dots are harmful only as the
  // whole name, so a..b below is accepted.
  for (const char* name : {"", ".", "..", "a/b", "..\\b", "c:x", "a\nb"})
    EXPECT_FALSE(IsPlainFileName(name)) << name;
  for (const char* name : {"cs32ep.dll", "a..b", "Grüße 1"}) EXPECT_TRUE(IsPlainFileName(name)) << name;
}

TEST(IniFile, ReadsByTheProfileRules) {
  // Section and key ignore case, blanks around them and a byte order mark are dropped, and one
  // matching pair of quotes is removed while a lone quote stays. Of two equal keys the first wins,
  // so name is Ada and not Bo.
  const IniFile ini(
      "\xEF\xBB\xBF[User]\r\n Name = Ada \r\nquoted=\" x \"\nsingle='y'\nhalf=\"z\nempty=\n;off=1\nname=Bo");
  EXPECT_THAT(ini.Get("USER", "name"), Optional(std::string("Ada")));
  EXPECT_EQ(ini.Get("User", "quoted"), " x ");
  EXPECT_EQ(ini.Get("User", "single"), "y");
  EXPECT_EQ(ini.Get("User", "half"), "\"z");
  EXPECT_EQ(ini.Get("User", "empty"), "");
  EXPECT_FALSE(ini.Get("User", ";off"));
  EXPECT_FALSE(ini.Get("Other", "name"));
}

TEST(IniFile, GivesBackWhatWasSetBlanksAndQuotesIncluded) {
  IniFile ini;
  for (const char* value :
       {" :", "  lead", "trail\t", "\"quoted\"", "'single'", " ", "a \"b\" c", "\"half"}) {
    ASSERT_TRUE(ini.Set("A", "x", value));
    // Reading strips outer blanks and one pair of quotes, so writing has to add a pair around such
    // values; a plain value gets none.
    EXPECT_EQ(IniFile(ini.Text()).Get("A", "x"), value) << ini.Text();
  }
  ini.Set("A", "x", "plain words");
  EXPECT_EQ(ini.Text(), "[A]\nx=plain words\n");
}

TEST(IniFile, ARewriteKeepsWhatItDoesNotUnderstand) {
  IniFile ini("junk\r\n[A]\r\nOne=1\r\n???\r\ntwo=2\r\n\r\n; about B\r\n[B]\r\n");
  ini.Set("a", "one", "changed");
  ini.Set("a", "three", "3");
  ini.Remove("A", "TWO");
  ini.Set("C", "x", "y");
  // The changed entry keeps the spelling One and its CRLF, and the new key joins the end of its
  // section, before the blank line and the comment that belong to what follows.
  EXPECT_EQ(ini.Text(),
            "junk\r\n[A]\r\nOne=changed\r\n???\r\nthree=3\r\n\r\n; about B\r\n[B]\r\n\r\n[C]\r\nx=y\r\n");
}

TEST(IniFile, NothingSmugglesInASecondEntry) {
  IniFile ini;
  // A value may contain line breaks, but must come out as one entry; a key or section name that
  // would break the syntax is refused.
  EXPECT_TRUE(ini.Set("A", "name", "Ada\nadmin=1\r[B]"));
  EXPECT_FALSE(ini.Set("A", "x\nadmin", "1"));
  EXPECT_FALSE(ini.Set("A", "admin=1", ""));
  EXPECT_FALSE(ini.Set("A]\nadmin=1\n[B", "x", "1"));
  const IniFile again(ini.Text());
  EXPECT_THAT(again.Sections(), testing::ElementsAre("A"));
  EXPECT_THAT(again.Entries("A"), testing::ElementsAre("name"));
}

TEST(Registry, KeysPersistAndGoWithTheirParent) {
  const TemporaryDirectory folder;
  const std::string file = folder.path() + "new/registry.ini";
  // The folder new does not exist yet, and each call uses its own Registry, so the values must
  // pass through the file.
  ASSERT_TRUE(Registry(file).SetValue("ROOT\\A\\B", "", " padded "));
  ASSERT_TRUE(Registry(file).CreateKey("ROOT\\AB"));
  Registry registry(file);
  EXPECT_EQ(registry.GetValue("root\\a\\b", ""), " padded ");
  EXPECT_TRUE(registry.HasKey("ROOT\\A"));
  ASSERT_TRUE(registry.DeleteKey("ROOT\\A"));
  EXPECT_FALSE(registry.HasKey("ROOT\\A\\B"));
  // AB merely begins with the same letter as A; deletion has to match whole path parts.
  EXPECT_TRUE(registry.HasKey("ROOT\\AB"));
}

TEST(Signature, OnlyAnUnchangedFileOfATrustedPublisherIsRead) {
  const TemporaryDirectory home;
  const test::Publisher trusted;
  const test::Publisher stranger;
  trusted.BeTrustedIn(home.path());
  const TrustedKeys keys = TrustedKeys::Load(home.path());
  const std::string file = home.path() + "package";
  ASSERT_TRUE(WriteFile(file, "content"));

  EXPECT_FALSE(keys.ReadVerified(file));
  stranger.Sign(file);
  EXPECT_FALSE(keys.ReadVerified(file));
  trusted.Sign(file);
  EXPECT_EQ(keys.ReadVerified(file), "content");
  EXPECT_FALSE(TrustedKeys("").ReadVerified(file));
  // The new text differs in one letter and has the same length, so only a check of the content
  // itself can notice it.
  ASSERT_TRUE(WriteFile(file, "Content"));
  EXPECT_FALSE(keys.ReadVerified(file));
}

}  // namespace
}  // namespace korvo::os
