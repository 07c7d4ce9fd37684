// The chain-list reader: lines as they stand, kept to their bound, and a
// list too large for any series refused before a byte of it is read.
#include "serigen/chain_list.h"

#include <gtest/gtest.h>

#include "format/os.h"
#include "test_support.h"

namespace serigen {
namespace {

using test::ScratchDir;
using test::spit;
namespace fs = std::filesystem;

std::vector<std::string> lines_of_the_list() {
  ChainListReader list;
  std::vector<std::string> lines;
  std::string line;
  while (list.next(line)) lines.push_back(std::to_string(list.line_number()) + ":" + line);
  return lines;
}

// Lines with CR LF or LF, a blank one, one longer than any chain line (kept
// to its bound), and a last one without its line end.
TEST(ChainList, ReadsLineByLine) {
  ScratchDir dir;
  spit("event/events_to_follow.txt", " a\r\n\r\nb\n" + std::string(3000, 'x') + "\r\nlast");
  EXPECT_EQ(lines_of_the_list(),
            (std::vector<std::string>{"1: a", "2:", "3:b", "4:" + std::string(kMaxChainLineBytes, 'x'), "5:last"}));
  spit("event/events_to_follow.txt", "");
  EXPECT_TRUE(lines_of_the_list().empty());
}

TEST(ChainList, WhatIsNotAListIsNamed) {
  ScratchDir dir;
  EXPECT_EQ(chain_list_trouble(ChainListReader()), "there is no chain list event\\events_to_follow.txt here");
  fs::create_directory("event/events_to_follow.txt");
  EXPECT_EQ(chain_list_trouble(ChainListReader()), "event\\events_to_follow.txt is not a regular file");
  fs::remove("event/events_to_follow.txt");
  spit("event/list", " event\\20100615.evt\r\n");
  fs::create_symlink("list", "event/events_to_follow.txt");
  EXPECT_EQ(chain_list_trouble(ChainListReader()), "event\\events_to_follow.txt is not a regular file");
}

// A list larger than any series' is refused by its size: not a byte of a
// 100 GB list is read, by any reader of the list. One within the bound is
// read once, whole.
TEST(ChainList, ATooLargeListIsNotRead) {
  ScratchDir dir;
  std::size_t read = 0;
  os::on_read([&](std::size_t bytes) { read += bytes; });
  spit("event/events_to_follow.txt", "");
  fs::resize_file("event/events_to_follow.txt", 100ull << 30);
  {
    ChainListReader list;
    std::string line;
    EXPECT_FALSE(list.next(line));
    EXPECT_EQ(chain_list_trouble(list),
              "event\\events_to_follow.txt is too large for a chain list: 107374182400 bytes, where the list of the "
              "longest series serigen writes has 8100000");
  }
  Answers answers;
  answers.event_count = 3;
  answers.months_per_event = 1;
  answers.start = Date{2010, 6, 15, 0};
  answers.designation = "na";
  const DroppedLines dropped = lines_dropped_from_the_list(Series(answers));
  EXPECT_EQ(dropped.too_large, std::int64_t{100} << 30);
  EXPECT_EQ(dropped_lines_text(dropped),
            "event\\events_to_follow.txt is too large to compare with the list of this series (107374182400 bytes); "
            "the run goes on");
  EXPECT_EQ(read, 0u);
  std::string line(74, ' ');
  line += "\n";
  std::string list;
  while (list.size() + line.size() <= static_cast<std::size_t>(kMaxChainListBytes)) list += line;
  spit("event/events_to_follow.txt", list);
  EXPECT_EQ(lines_dropped_from_the_list(Series(answers)).count, 0);
  EXPECT_EQ(read, list.size());
  // One byte past the bound, the list is not read.
  fs::resize_file("event/events_to_follow.txt", static_cast<std::uintmax_t>(kMaxChainListBytes) + 1);
  EXPECT_EQ(lines_dropped_from_the_list(Series(answers)).too_large, kMaxChainListBytes + 1);
  EXPECT_EQ(read, list.size());
  os::on_read({});
}

}  // namespace
}  // namespace serigen
