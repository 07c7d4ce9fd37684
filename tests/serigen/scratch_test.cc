#include "serigen/scratch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "format/io_error.h"
#include "format/os.h"
#include "serigen/stop.h"
#include "test_support.h"

namespace serigen {
namespace {

using test::ScratchDir;
using test::slurp;
using test::spit;
namespace fs = std::filesystem;

const ScratchFile kFiles[] = {
    {"temp1.fls", "2010 08 01 00\r\n"}, {"temp2.fls", "20100615\r\n"}, {"temp3.fls", "x\r\n"}};

std::map<std::string, std::string> working_directory() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    files[name] = entry.is_symlink()        ? "-> " + fs::read_symlink(entry.path()).string()
                  : entry.is_regular_file() ? slurp(entry.path())
                                            : "(not a file)";
  }
  return files;
}

// A scratch file is replaced whole (no old tail stays after a shorter
// record) and keeps its permissions.
TEST(Scratch, ReplacedWholeKeepingTheMode) {
  ScratchDir dir;
  spit("temp1.fls", "a longer old line\r\n");
  ::chmod("temp1.fls", 0640);
  replace_scratch_files(kFiles);
  EXPECT_EQ(slurp("temp1.fls"), "2010 08 01 00\r\n");
  EXPECT_EQ(slurp("temp3.fls"), "x\r\n");
  struct stat st {};
  ASSERT_EQ(::stat("temp1.fls", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A failure at any scratch file, before any is renamed, leaves every
// scratch file as it was and no temporary, and the report names the file
// and the reason. temp1.fls is there before; temp2.fls is the one that
// fails, as what stands there or as the system's call.
TEST(Scratch, AFailureAtOneChangesNone) {
  struct Case {
    std::string label;
    std::function<void()> make;
    os::Call call;  // with nth 0: none
    int nth;
    int code;
    std::string report;
  };
  const std::string end = "; no scratch file was changed";
  const std::vector<Case> cases = {
      {"a directory", [] { fs::create_directory("temp2.fls"); }, os::Call::Write, 0, 0,
       "serigen: cannot write the scratch file temp2.fls: Is a directory" + end},
      {"a link", [] { fs::create_symlink("victim.txt", "temp2.fls"); }, os::Call::Write, 0, 0,
       "serigen: cannot write the scratch file temp2.fls: a symbolic link, which is not followed" + end},
      {"a FIFO", [] { ::mkfifo("temp2.fls", 0666); }, os::Call::Write, 0, 0,
       "serigen: cannot write the scratch file temp2.fls: a FIFO or socket, not a file" + end},
      {"no inodes for a new file", [] {}, os::Call::CreateNew, 2, ENOSPC,
       "serigen: cannot write the scratch file temp2.fls: No space left on device" + end},
      {"no room for the temporary of an old file", [] { spit("temp2.fls", "old\r\n"); }, os::Call::CreateNew, 2, ENOSPC,
       "serigen: cannot write the scratch file temp2.fls: no temporary file can be made beside it (No space left on "
       "device)" +
           end},
      {"no room for its records", [] {}, os::Call::Write, 2, ENOSPC,
       "serigen: cannot write the scratch file temp2.fls: No space left on device" + end},
      {"a size limit", [] {}, os::Call::Write, 2, EFBIG,
       "serigen: cannot write the scratch file temp2.fls: File too large" + end},
      {"a close that reports a failed write", [] {}, os::Call::Close, 2, EIO,
       "serigen: cannot write the scratch file temp2.fls: Input/output error" + end},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    spit("temp1.fls", "old\r\n");
    spit("victim.txt", "keep\r\n");
    c.make();
    const auto before = working_directory();
    if (c.nth > 0) os::fail_call(c.call, c.nth, c.code);
    try {
      replace_scratch_files(kFiles);
      ADD_FAILURE() << c.label << ": no stop";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.status, kExitIoError) << c.label;
      EXPECT_EQ(stop.message, c.report) << c.label;
    }
    os::fail_call(c.call, 0, 0);
    EXPECT_EQ(working_directory(), before) << c.label;
  }
}

}  // namespace
}  // namespace serigen
