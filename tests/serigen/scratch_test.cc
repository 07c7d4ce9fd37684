#include "serigen/scratch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "format/io_error.h"
#include "test_support.h"

namespace serigen {
namespace {

using test::ScratchDir;
using test::slurp;
using test::spit;
namespace fs = std::filesystem;

// A scratch file is replaced whole (no old tail stays after a shorter
// record), keeps its permissions, and is never written through a link.
TEST(Scratch, ReplacedWholeAndNeverThroughALink) {
  ScratchDir dir;
  spit("temp1.fls", "a longer old line\r\n");
  ::chmod("temp1.fls", 0640);
  write_scratch("temp1.fls", "2010\r\n");
  EXPECT_EQ(slurp("temp1.fls"), "2010\r\n");
  struct stat st {};
  ASSERT_EQ(::stat("temp1.fls", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  spit("victim.txt", "keep\r\n");
  fs::create_symlink("victim.txt", "temp3.fls");
  try {
    write_scratch("temp3.fls", "x\r\n");
    ADD_FAILURE() << "written through the link";
  } catch (const IoFailure& e) {
    EXPECT_EQ(e.kind, "open error");
    EXPECT_EQ(e.file, "temp3.fls");
  }
  EXPECT_EQ(slurp("victim.txt"), "keep\r\n");
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().string().ends_with(".serigen-tmp")) << entry.path();
  }
}

}  // namespace
}  // namespace serigen
