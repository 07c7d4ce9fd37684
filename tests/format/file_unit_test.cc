#include "format/file_unit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format/io_error.h"
#include "test_support.h"

namespace serigen {
namespace {

constexpr int kUnit = 99;
constexpr Pattern kYearMonth{"(A4,1X,A2)"};
constexpr Pattern kMark{"('#')"};

using test::ScratchDir;
using test::slurp;
using test::spit;

TEST(FileUnit, RecordsEndInCrLfAndPathsUseBackslashInside) {
  ScratchDir dir;
  FileUnit f(kUnit, "event\\x.txt");
  ASSERT_EQ(f.open(), 0);
  f.write<kYearMonth>("2010", "06");
  f.write_list({"event\\x.txt"});
  f.write<kMark>();
  f.close();
#ifndef _WIN32
  EXPECT_EQ(native_path("event\\20100615.evt"), "event/20100615.evt");
#endif
  EXPECT_EQ(slurp("event/x.txt"), "2010 06\r\n event\\x.txt\r\n#\r\n");
}

TEST(FileUnit, ExistingFileKeepsItsContentUntilTheFirstRecord) {
  ScratchDir dir;
  spit("old.txt", "one\r\ntwo\r\nthree\r\n");
  {
    FileUnit untouched(kUnit, "old.txt");
    ASSERT_EQ(untouched.open(), 0);
    untouched.close();
  }
  EXPECT_EQ(slurp("old.txt"), "one\r\ntwo\r\nthree\r\n");
  FileUnit replaced(kUnit, "old.txt");
  ASSERT_EQ(replaced.open(), 0);
  replaced.write_list({"new"});
  replaced.flush();
  replaced.write_list({"again"});
  replaced.close();
  EXPECT_EQ(slurp("old.txt"), " new\r\n again\r\n");
}

// A long file goes to its temporary as its records come, so that it costs
// no more memory than a short one; the old file is replaced only by the
// flush, and a unit given up before it leaves the old file and no
// temporary.
TEST(FileUnit, ALongFileReplacesTheOldOneOnlyAtTheFlush) {
  ScratchDir dir;
  spit("old.txt", "old\r\n");
  std::string expected;
  {
    FileUnit given_up(kUnit, "old.txt");
    ASSERT_EQ(given_up.open(), 0);
    for (int i = 0; i < 5000; ++i) given_up.write_list({"a record of the new file"});
    EXPECT_GT(std::filesystem::file_size("old.txt.serigen-tmp"), 64u * 1024);
    EXPECT_EQ(slurp("old.txt"), "old\r\n");
  }
  EXPECT_EQ(slurp("old.txt"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists("old.txt.serigen-tmp"));
  FileUnit f(kUnit, "old.txt");
  ASSERT_EQ(f.open(), 0);
  for (int i = 0; i < 5000; ++i) {
    f.write_list({std::to_string(i)});
    expected += " " + std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(slurp("old.txt"), "old\r\n");
  f.flush();
  EXPECT_EQ(slurp("old.txt"), expected);
  f.write_list({"after"});
  f.close();
  EXPECT_EQ(slurp("old.txt"), expected + " after\r\n");
  EXPECT_FALSE(std::filesystem::exists("old.txt.serigen-tmp"));
}

namespace fs = std::filesystem;

unsigned mode_of(const char* path) {
  struct stat st {};
  ::stat(path, &st);
  return st.st_mode & 07777;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileUnit, OpenFailureGivesTheSystemCodeAndChangesNothing) {
  ScratchDir dir(false);
  FileUnit missing_dir(kUnit, "event\\20100615.evt");
  EXPECT_EQ(missing_dir.open(WhenMissing::CreateWithRecords), ENOENT);
  fs::create_directories("a_directory");
  FileUnit directory(kUnit, "a_directory");
  EXPECT_EQ(directory.open(WhenMissing::CreateWithRecords), EISDIR);
  EXPECT_EQ(names_in("."), std::vector<std::string>{"a_directory"});
}

TEST(FileUnit, ANewFileAppearsOnlyWithItsRecords) {
  ScratchDir dir;
  const mode_t mask = ::umask(022);
  {
    FileUnit f(kUnit, "event\\new.evt");
    ASSERT_EQ(f.open(WhenMissing::CreateWithRecords), 0);
    EXPECT_FALSE(fs::exists("event/new.evt"));
    f.write<kMark>();
    f.close();
  }
  {
    FileUnit nothing(kUnit, "event\\none.evt");
    ASSERT_EQ(nothing.open(WhenMissing::CreateWithRecords), 0);
    nothing.close();
  }
  ::umask(mask);
  EXPECT_EQ(slurp("event/new.evt"), "#\r\n");
  EXPECT_EQ(mode_of("event/new.evt"), 0644u);                         // 0666 less the umask
  EXPECT_EQ(names_in("event"), std::vector<std::string>{"new.evt"});  // no temporary, no empty file
}

TEST(FileUnit, AReplacedFileKeepsItsModeAndALinkStaysALink) {
  ScratchDir dir;
  spit("event/real.evt", "old\r\n");
  ::chmod("event/real.evt", 0640);
  fs::create_symlink("real.evt", "event/link.evt");
  spit("event/real.evt.serigen-tmp", "left by a killed run\r\n");  // removed by the next run that writes the file
  FileUnit f(kUnit, "event\\link.evt");
  ASSERT_EQ(f.open(WhenMissing::CreateWithRecords), 0);
  f.write<kMark>();
  f.close();
  EXPECT_TRUE(fs::is_symlink("event/link.evt"));
  EXPECT_EQ(slurp("event/real.evt"), "#\r\n");
  EXPECT_EQ(mode_of("event/real.evt"), 0640u);
  EXPECT_EQ(names_in("event"), (std::vector<std::string>{"link.evt", "real.evt"}));
}

// A path whose listing said what stands there is opened with no further
// look at a new file and one at a regular file: the mode is kept whether
// the create gives it (0640) or not (bits the umask takes, 0666), and a path
// that changed since the listing is still written rightly.
TEST(FileUnit, APathAsListedKeepsModesAndSeesChanges) {
  ScratchDir dir;
  const mode_t mask = ::umask(022);
  for (mode_t mode : {0640, 0666, 0604}) {
    spit("event/x.evt", "old\r\n");
    ::chmod("event/x.evt", mode);
    FileUnit f(kUnit, "event\\x.evt");
    ASSERT_EQ(f.open(WhenMissing::CreateWithRecords, Standing::RegularFile), 0);
    f.write<kMark>();
    f.close();
    EXPECT_EQ(slurp("event/x.evt"), "#\r\n");
    EXPECT_EQ(mode_of("event/x.evt"), mode) << std::oct << mode;
  }
  ::umask(mask);
  // Listed as a file, a link now: it is followed, and stays a link.
  fs::remove("event/x.evt");
  spit("event/real.evt", "old\r\n");
  fs::create_symlink("real.evt", "event/x.evt");
  {
    FileUnit f(kUnit, "event\\x.evt");
    ASSERT_EQ(f.open(WhenMissing::CreateWithRecords, Standing::RegularFile), 0);
    f.write<kMark>();
    f.close();
  }
  EXPECT_TRUE(fs::is_symlink("event/x.evt"));
  EXPECT_EQ(slurp("event/real.evt"), "#\r\n");
  // Listed as nothing, a file now: the new file replaces it.
  spit("event/new.evt", "came meanwhile\r\n");
  {
    FileUnit f(kUnit, "event\\new.evt");
    ASSERT_EQ(f.open(WhenMissing::CreateWithRecords, Standing::Nothing), 0);
    f.write<kMark>();
    f.close();
  }
  EXPECT_EQ(slurp("event/new.evt"), "#\r\n");
  EXPECT_EQ(names_in("event"), (std::vector<std::string>{"new.evt", "real.evt", "x.evt"}));
}

TEST(FileUnit, AReadOnlyFileStopsAUserButNotRoot) {
  ScratchDir dir;
  spit("locked.evt", "old\r\n");
  ::chmod("locked.evt", 0444);
  FileUnit f(kUnit, "locked.evt");
  if (::geteuid() != 0) {
    EXPECT_EQ(f.open(WhenMissing::CreateWithRecords), EACCES);  // the user locked it
    EXPECT_EQ(slurp("locked.evt"), "old\r\n");
    return;
  }
  ASSERT_EQ(f.open(WhenMissing::CreateWithRecords), 0);
  f.write<kMark>();
  f.close();
  EXPECT_EQ(slurp("locked.evt"), "#\r\n");
  EXPECT_EQ(mode_of("locked.evt"), 0444u);
}

TEST(FileUnit, AFileThatCannotBeReplacedSafelyIsNotTouched) {
  ScratchDir dir;
  spit("x.evt", "a longer old content\r\n");
  // A directory standing at the temporary file's name stops its creation
  // here, as a full or read-only directory does.
  fs::create_directories("x.evt.serigen-tmp/in");
  FileUnit f(kUnit, "x.evt");
  try {
    f.open(WhenMissing::CreateWithRecords);
    ADD_FAILURE() << "opened without a temporary file";
  } catch (const UnsafeReplace& u) {
    EXPECT_EQ(u.file, "x.evt");
    EXPECT_EQ(u.directory, "");
  }
  EXPECT_EQ(slurp("x.evt"), "a longer old content\r\n");
}

// Every failing call on the way to a replaced file leaves the old file
// whole and no temporary file behind: creating the temporary, writing it,
// closing it (NFS and quotas report a failed write there) and renaming it.
TEST(FileUnit, EveryFailingCallLeavesTheOldFile) {
  for (os::Call call : {os::Call::CreateNew, os::Call::Write, os::Call::Close, os::Call::Replace}) {
    ScratchDir dir;
    spit("event/x.evt", "old\r\n");
    os::fail_call(call, 1, EIO);
    try {
      FileUnit f(kUnit, "event\\x.evt");
      f.open(WhenMissing::CreateWithRecords);
      f.write<kMark>();
      f.close();
      ADD_FAILURE() << "call " << static_cast<int>(call) << ": no failure";
    } catch (const UnsafeReplace&) {
      EXPECT_EQ(call, os::Call::CreateNew);
    } catch (const IoFailure& e) {
      EXPECT_EQ(e.kind, kWriteError) << static_cast<int>(call);
    }
    os::fail_call(call, 0, 0);
    EXPECT_EQ(slurp("event/x.evt"), "old\r\n") << static_cast<int>(call);
    EXPECT_EQ(names_in("event"), std::vector<std::string>{"x.evt"}) << static_cast<int>(call);
  }
}

TEST(FileUnit, ARefusedLinkOrAFifoIsNeverOpened) {
  ScratchDir dir;
  spit("victim.txt", "keep\r\n");
  fs::create_symlink("victim.txt", "list.txt");
  fs::create_symlink("nowhere.txt", "dangling.txt");
  for (const char* name : {"list.txt", "dangling.txt"}) {
    FileUnit f(kUnit, name, Links::Refuse);
    EXPECT_EQ(f.open(), ELOOP) << name;
  }
  EXPECT_EQ(slurp("victim.txt"), "keep\r\n");
  EXPECT_FALSE(fs::exists("nowhere.txt"));
  ASSERT_EQ(::mkfifo("pipe.evt", 0666), 0);
  FileUnit fifo(kUnit, "pipe.evt");
  EXPECT_EQ(fifo.open(WhenMissing::CreateWithRecords), os::kNotAFile);  // at once: no reader is waited for
}

TEST(FileUnit, AFullDiskIsAWriteError) {
  ScratchDir dir;
  std::error_code ec;
  std::filesystem::create_symlink("/dev/full", "full.txt", ec);
  if (ec || !std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  FileUnit f(kUnit, "full.txt");
  ASSERT_EQ(f.open(), 0);
  f.write_list({"anything"});
  try {
    f.close();
    ADD_FAILURE() << "the write to /dev/full succeeded";
  } catch (const IoFailure& e) {
    EXPECT_EQ(e.kind, kWriteError);
    EXPECT_EQ(e.unit, kUnit);
    EXPECT_EQ(e.file, "full.txt");
  }
}

}  // namespace
}  // namespace serigen
