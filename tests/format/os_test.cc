// The operating-system layer's file identities and directory listings,
// against what stat says of the same paths.
#include "format/os.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "test_support.h"

namespace serigen {
namespace {

using test::ScratchDir;
using test::spit;
namespace fs = std::filesystem;

TEST(Os, ListingAndIdentitiesNameEachFileOnce) {
  ScratchDir dir;
  spit("event/a.evt", "a\r\n");
  ASSERT_EQ(::link("event/a.evt", "event/hard.evt"), 0);
  fs::create_symlink("a.evt", "event/soft.evt");
  fs::create_symlink("nowhere.evt", "event/dangling.evt");
  fs::create_directory("event/sub");
  ASSERT_EQ(::mkfifo("event/fifo", 0666), 0);
  spit("outside.evt", "o\r\n");
  fs::create_symlink("../outside.evt", "event/out.evt");

  std::map<std::string, os::DirectoryEntry> listed;
  ASSERT_EQ(os::list_directory("event", [&](const os::DirectoryEntry& e) { listed[std::string(e.name)] = e; }), 0);
  // Names are handed over only during the call.
  for (auto& [name, entry] : listed) entry.name = {};
  const std::map<std::string, os::EntryType> types = {
      {"a.evt", os::EntryType::File},        {"hard.evt", os::EntryType::File}, {"soft.evt", os::EntryType::Link},
      {"dangling.evt", os::EntryType::Link}, {"sub", os::EntryType::Directory}, {"fifo", os::EntryType::Other},
      {"out.evt", os::EntryType::Link},
  };
  ASSERT_EQ(listed.size(), types.size());
  os::FileId event_dir;
  ASSERT_EQ(os::file_identity("event", event_dir), 0);
  for (const auto& [name, type] : types) {
    ASSERT_TRUE(listed.contains(name)) << name;
    struct stat st {};
    ASSERT_EQ(::lstat(("event/" + name).c_str(), &st), 0) << name;
    EXPECT_EQ(listed[name].inode, st.st_ino) << name;
    // Some file systems leave the type to a look at the path.
    if (listed[name].type != os::EntryType::Unknown) {
      EXPECT_EQ(listed[name].type, type) << name;
    }
    os::FileId own;
    ASSERT_EQ(os::file_identity("event/" + name, own, false), 0) << name;
    EXPECT_EQ(own, (os::FileId{event_dir.device, listed[name].inode})) << name;
  }
  // A hard link shows as one inode in the listing; a link followed is its
  // target; a dangling link followed is nothing.
  EXPECT_EQ(listed["a.evt"].inode, listed["hard.evt"].inode);
  EXPECT_NE(listed["a.evt"].inode, listed["soft.evt"].inode);
  os::FileId a, soft, out, outside;
  ASSERT_EQ(os::file_identity("event/a.evt", a), 0);
  ASSERT_EQ(os::file_identity("event/soft.evt", soft), 0);
  EXPECT_EQ(soft, a);
  ASSERT_EQ(os::file_identity("event/out.evt", out), 0);
  ASSERT_EQ(os::file_identity("outside.evt", outside), 0);
  EXPECT_EQ(out, outside);
  EXPECT_NE(out, a);
  os::FileId none;
  EXPECT_EQ(os::file_identity("event/dangling.evt", none), ENOENT);
  EXPECT_EQ(os::file_identity("event/missing.evt", none), ENOENT);
  EXPECT_EQ(os::list_directory("missing", [](const os::DirectoryEntry&) {}), ENOENT);
  EXPECT_EQ(os::list_directory("outside.evt", [](const os::DirectoryEntry&) {}), ENOTDIR);
}

}  // namespace
}  // namespace serigen
