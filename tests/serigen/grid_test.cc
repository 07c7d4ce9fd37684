// The grid of --inputs --grid, drawn over data directories the test makes:
// its blocks, bands and headings at several widths, monthly and yearly.
#include "serigen/grid.h"

#include <gtest/gtest.h>

#include "format/file_unit.h"
#include "test_support.h"
#include "worked_example.h"

namespace serigen {
namespace {

using test::ScratchDir;
namespace fs = std::filesystem;

// taken_away uses the program's backslash paths, columns is the console width handed to draw_grid,
// and expected is the whole output, legend and totals included.
struct GridCase {
  const char* label;
  std::int32_t events;
  std::int32_t months;
  Date start;
  std::vector<std::string> taken_away;  // data files removed after every one was made
  std::size_t columns;
  std::string expected;
};

// Only the event count, months per event and start date change; everything else stays as in the
// worked example.
Answers answers_of(const GridCase& c) {
  Answers answers = test::worked_example().answers;
  answers.event_count = c.events;
  answers.months_per_event = c.months;
  answers.start = c.start;
  return answers;
}

// Every data file of the series, but those taken away.
void fetch_all_but(const GridCase& c) {
  const Answers answers = answers_of(c);
  // In the empty scratch directory every path of the series counts as missing, so the callback
  // creates each one as an empty file; an empty file is enough for it to be marked #.
  for_each_missing_path(Series(answers), answers, [](const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    test::spit(path, "");
  });
  // native_path turns the backslash form into one the filesystem can remove.
  for (const std::string& path : c.taken_away) fs::remove(native_path(path));
}

std::string grid_of(const GridCase& c) {
  const Answers answers = answers_of(c);
  const Series series(answers);
  std::string grid;
  // draw_grid hands over one line at a time, without its newline; the lambda appends each line so
  // the whole output can be compared in one step.
  draw_grid(series, answers, find_inputs(series, answers), c.columns, [&](const std::string& line) {
    // Every line with the console's leading blank fits, but the totals.
    if (!line.starts_with("there ")) {
      // Each line plus the console's leading blank must fit in c.columns; the totals line is the
      // only one that may be wider.
      EXPECT_LE(line.size() + 1, c.columns) << c.label << ": " << line;
    }
    grid += line + "\n";
  });
  return grid;
}

// Legend and totals as laid out at 80 columns; narrower widths wrap the legend onto more lines.
constexpr std::string_view kEnd =
    ":basinfilename #  :parfilename #  :channelparfile #  :pointdatalocations #\n"
    "# there  . missing  d a directory  l a dangling link  ? cannot be read\n";

TEST(Grid, BlocksOfTwelveEventsSideBySideAsTheWidthAllows) {
  // From November 2010 the January and February 2011 rain files fall in places 3 and 4 of the
  // first block, giving "##..". April 2013 is the last event, sixth in the third block, giving
  // "#####.".
  const std::vector<std::string> holes = {"radcl\\20110101_met.r2c", "radcl\\20110201_met.r2c",
                                          "tempr\\20130401_tem.r2c"};
  // At 80 columns the three blocks fit: a 25-column label plus 12+1+12+1+6 is 57, and 58 with the
  // leading blank. At 40 columns only one 12-event block fits: 25+12+1 is 38, while two blocks
  // would need 51.
  const std::vector<GridCase> cases = {
      {"monthly across years, 80 columns",
       30,
       1,
       {2010, 11, 1, 0},
       holes,
       80,
       "                         2010         2011         2012\n"
       "                         NDJFMAMJJASO NDJFMAMJJASO NDJFMA\n"
       ":griddedrainfile         ##..######## ############ ######\n"
       ":griddedtemperaturefile  ############ ############ #####.\n"
       "\n" +
           std::string(kEnd) + "there 961 of the 964 data files named; missing 3\n"},
      {"monthly across years, 40 columns",
       30,
       1,
       {2010, 11, 1, 0},
       holes,
       40,
       "                         2010\n"
       "                         NDJFMAMJJASO\n"
       ":griddedrainfile         ##..########\n"
       ":griddedtemperaturefile  ############\n"
       "\n"
       "                         2011\n"
       "                         NDJFMAMJJASO\n"
       ":griddedrainfile         ############\n"
       ":griddedtemperaturefile  ############\n"
       "\n"
       "                         2012\n"
       "                         NDJFMA\n"
       ":griddedrainfile         ######\n"
       ":griddedtemperaturefile  #####.\n"
       "\n"
       ":basinfilename #  :parfilename #\n"
       ":channelparfile #\n"
       ":pointdatalocations #\n"
       "# there  . missing  d a directory\n"
       "l a dangling link  ? cannot be read\n"
       "there 961 of the 964 data files named; missing 3\n"},
      // Four blocks with the leading blank, the label and the gaps between
      // them take 70 columns: at 69 the fourth goes below.
      {"four years, as wide as four blocks",
       48,
       1,
       {2010, 1, 1, 0},
       {"radcl\\20130101_met.r2c"},
       70,
       "                  2010         2011         2012         2013\n"
       "                  JFMAMJJASOND JFMAMJJASOND JFMAMJJASOND JFMAMJJASOND\n"
       ":griddedrainfile  ############ ############ ############ .###########\n"
       "\n"
       ":basinfilename #  :parfilename #  :channelparfile #\n"
       ":pointdatalocations #\n"
       "# there  . missing  d a directory  l a dangling link\n"
       "? cannot be read\n"
       "there 1539 of the 1540 data files named; missing 1\n"},
      {"four years, one column short of four blocks",
       48,
       1,
       {2010, 1, 1, 0},
       {"radcl\\20130101_met.r2c"},
       69,
       "                  2010         2011         2012\n"
       "                  JFMAMJJASOND JFMAMJJASOND JFMAMJJASOND\n"
       ":griddedrainfile  ############ ############ ############\n"
       "\n"
       "                  2013\n"
       "                  JFMAMJJASOND\n"
       ":griddedrainfile  .###########\n"
       "\n"
       ":basinfilename #  :parfilename #  :channelparfile #\n"
       ":pointdatalocations #\n"
       "# there  . missing  d a directory  l a dangling link\n"
       "? cannot be read\n"
       "there 1539 of the 1540 data files named; missing 1\n"},
      {"yearly, 80 columns",
       14,
       12,
       {2000, 1, 1, 0},
       {"radcl\\20120101_met.r2c"},
       80,
       "                  2000\n"
       "                  00 01 02 03 04 05 06 07 08 09 10 11\n"
       ":griddedrainfile   #  #  #  #  #  #  #  #  #  #  #  #\n"
       "\n"
       "                  2012\n"
       "                  12 13\n"
       ":griddedrainfile   .  #\n"
       "\n" +
           std::string(kEnd) + "there 451 of the 452 data files named; missing 1\n"},
      {"yearly, 120 columns",
       14,
       12,
       {2000, 1, 1, 0},
       {"radcl\\20120101_met.r2c"},
       120,
       "                  2000                                2012\n"
       "                  00 01 02 03 04 05 06 07 08 09 10 11 12 13\n"
       ":griddedrainfile   #  #  #  #  #  #  #  #  #  #  #  #  .  #\n"
       "\n" +
           std::string(kEnd) + "there 451 of the 452 data files named; missing 1\n"},
      {"every file there: no grid",
       3,
       1,
       {2010, 6, 15, 0},
       {},
       80,
       std::string(kEnd) + "there 100 of the 100 data files named; missing 0\n"},
  };
  // Each case gets its own scratch directory, so files made or removed by one case do not reach
  // the next.
  for (const GridCase& c : cases) {
    ScratchDir dir;
    fetch_all_but(c);
    EXPECT_EQ(grid_of(c), c.expected) << c.label;
  }
}

// A directory, a dangling link and a file that is not a regular one each
// have their mark; the basin's files, the same for every event, are marked
// below the grid.
TEST(Grid, EachReasonHasItsMark) {
  // The five January–May 2010 events give five rain columns. The par file and four rain files are
  // removed first so that some of the removed paths can come back in other forms.
  ScratchDir dir;
  GridCase c{"marks",
             5,
             1,
             {2010, 1, 1, 0},
             {"basin\\gr10k_par.csv", "radcl\\20100201_met.r2c", "radcl\\20100301_met.r2c", "radcl\\20100401_met.r2c",
              "radcl\\20100501_met.r2c"},
             80,
             ""};
  fetch_all_but(c);
  // February returns as a directory (d), March as a link to a path that does not exist (l), April
  // as a link to a device that exists but is not a regular file (?); May stays missing (.).
  fs::create_directories(dir.path() / "radcl/20100201_met.r2c");
  fs::create_symlink("nowhere", dir.path() / "radcl/20100301_met.r2c");
  fs::create_symlink("/dev/null", dir.path() / "radcl/20100401_met.r2c");
  const std::string grid = grid_of(c);
  EXPECT_NE(grid.find(":griddedrainfile  #dl?.\n"), std::string::npos) << grid;
  EXPECT_NE(grid.find(":basinfilename #  :parfilename .  :channelparfile #"), std::string::npos) << grid;
  // The missing par file is marked in the basin line below the grid rather than getting a row of
  // its own.
  EXPECT_EQ(grid.find("\n:parfilename"), std::string::npos) << "the par file has a row of its own:\n" << grid;
}

}  // namespace
}  // namespace serigen
