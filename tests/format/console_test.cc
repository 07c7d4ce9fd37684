/*
 * Tests the console: an answer line longer than the bound fails as a conversion error, list and
 * formatted lines come out with their leading blanks and blank records, and a write that cannot
 * reach its device is a write error of the console output unit.
 */
#include "format/console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "format/io_error.h"
#include "format/list_directed.h"

namespace serigen {
namespace {

constexpr Pattern kPrompt{"(/' name of shd & par files'/)"};

struct ConsoleFixture : ::testing::Test {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  Console con{in, out, err};
};

TEST_F(ConsoleFixture, AnAnswerLineIsBounded) {
  // The first line is exactly at the bound and is read, cut to 8 characters; the second is one
  // longer and ends in CR LF.
  in.str(std::string(kMaxLineLength, 'x') + "\n" + std::string(kMaxLineLength + 1, 'x') + "\r\n");
  Fixed<8> answer;
  LineReader source = answer_source(con);
  read_list(source, {answer});
  EXPECT_EQ(answer.view(), "xxxxxxxx");
  try {
    read_list(source, {answer});
    ADD_FAILURE() << "a line longer than the bound was taken";
  } catch (const IoFailure& e) {
    EXPECT_EQ(e.kind, kConversionError);
    EXPECT_EQ(e.detail, "a line longer than 4096 characters");
  }
}

TEST_F(ConsoleFixture, FormattedAndListLines) {
  say(con, {"event selection program"});
  say(con, {});
  say_formatted<kPrompt>(con);
  // The pattern's slashes give an empty record before the prompt and one after it, besides the
  // empty say.
  EXPECT_EQ(out.str(), " event selection program\n\n\n name of shd & par files\n\n");
}

TEST(ConsoleOutput, AFailingWriteIsAWriteError) {
  std::ofstream full("/dev/full");
  if (!full) GTEST_SKIP() << "no /dev/full here";
  std::istringstream in("1\n");
  std::ostringstream err;
  Console con(in, full, err);
  try {
    // Enough lines to overflow the stream's buffer, so the failure comes in a say or at the final
    // flush; both land in the catch.
    for (int i = 0; i < 10000; ++i) say(con, {"a line that fills the buffer of the stream"});
    flush_console(con);
    ADD_FAILURE() << "the writes to /dev/full succeeded";
  } catch (const IoFailure& e) {
    EXPECT_EQ(e.kind, kWriteError);
    EXPECT_EQ(e.unit, kUnitConsoleOut);
  }
}

}  // namespace
}  // namespace serigen
