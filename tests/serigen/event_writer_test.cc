/*
 * Checks the event file text that format_event builds from the worked example against a golden
 * file with CRLF line ends, byte for byte. Each variation changes one part of the example and
 * expects only the matching golden lines to change, rebuilt with golden_with and key. The
 * write_event tests then run the writer through a Console in a scratch directory. One test checks
 * that a longer file already on disk is replaced by the exact golden bytes. The other checks that
 * a file that cannot be opened is reported on the console and ends the run with a ProgramStop.
 */
#include "serigen/event_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "serigen/stop.h"
#include "serigen/worked_example.h"
#include "test_support.h"

namespace serigen {
namespace {

using test::ScratchDir;
using test::slurp;
using test::spit;
using test::worked_example;

// SERIGEN_TEST_DATA is expected to name the test data root; the file is read afresh by each slurp
// call.
const std::string kGolden = std::string(SERIGEN_TEST_DATA) + "/serigen/golden/20100601_all_y.evt";

// format_event appends to its first argument, so starting from an empty string leaves only the
// event text.
std::string format(const test::WorkedExample& x) {
  std::string out;
  format_event(out, x.answers, x.event, x.files);
  return out;
}

// The golden file with some of its lines (numbered from 1) replaced.
std::string golden_with(const std::map<int, std::string>& changes) {
  // Each golden line, the last one included, is expected to end in CRLF, because the loop steps
  // over exactly two bytes after each line it finds.
  std::string golden = slurp(kGolden);
  std::string result;
  std::size_t pos = 0;
  for (int line = 1; pos < golden.size(); ++line) {
    std::size_t end = golden.find("\r\n", pos);
    auto it = changes.find(line);
    // A replacement stands for the whole line without its CRLF; lines absent from the map are
    // copied unchanged, so an empty map rebuilds the golden file.
    result += it != changes.end() ? it->second : golden.substr(pos, end - pos);
    result += "\r\n";
    pos = end + 2;
  }
  return result;
}

// Pads a keyword with blanks to 30 columns so the value starts in column 31, as in the golden
// file; for example ":snwflg" has 7 characters and gets 23 blanks. The keyword must not be longer
// than 30 characters.
std::string key(const std::string& keyword) { return keyword + std::string(30 - keyword.size(), ' '); }

TEST(EventFile, WorkedExampleMatchesTheGoldenFileByteForByte) {
  std::string text = format(worked_example());
  EXPECT_EQ(text, slurp(kGolden));
  // 99 newlines means the golden text has 99 lines, which is also the highest line number a
  // variation can name.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 99);
}

// what labels a failing case, change edits a fresh copy of the worked example, and lines maps
// 1-based line numbers to their expected full text.
struct Variation {
  const char* what;
  void (*change)(test::WorkedExample&);
  std::map<int, std::string> lines;
};

TEST(EventFile, ValuesChangeOnlyTheirOwnLines) {
  const std::string n = "n";
  const std::vector<Variation> cases = {
      {"all n",
       [](test::WorkedExample& x) {
         Answers& m = x.answers;
         for (Fixed<1>* a : {&m.snow, &m.evaporation, &m.disaggregation, &m.reservoir_inflow, &m.wetland, &m.diversions,
                             &m.lake_evaporation, &m.ice_factors}) {
           *a = "n";
         }
         m.rate = 0.0f;
       },
       {{9, key(":snwflg") + n},
        {11, key(":vapflg") + n},
        {12, key(":smrflg") + n},
        {13, key(":resinflg") + n},
        {21, key(":wetflg") + n},
        {32, key(":divertflg") + n},
        {35, key(":lakeflg") + n},
        {36, key(":iceflg") + n},
        {48, key(":disaggregate") + " 0.00"}}},
      {"Y and blank answers",
       [](test::WorkedExample& x) { x.answers.snow = "Y", x.answers.ice_factors = " "; },
       {{9, key(":snwflg") + "Y"}, {36, key(":iceflg") + " "}}},
      {"CaPA",
       [](test::WorkedExample& x) { x.answers.designation = "CaPA"; },
       {{77, ":griddedmodelfile             model\\20100601_CaPA_pcp.r2c"},
        {81, ":griddedrainfile              radcl\\20100601_CaPA_pcp.r2c"},
        {85, ":griddedtemperaturefile       tempr\\20100601_CaPA_tmp.r2c"},
        {86, ":griddeddailydifference       tempr\\20100601_CaPA_dif.r2c"}}},
      {"eight characters",
       [](test::WorkedExample& x) { x.answers.designation = "RDRS2023"; },
       {{77, ":griddedmodelfile             model\\20100601_RDRS2023_pcp.r2c"},
        {81, ":griddedrainfile              radcl\\20100601_RDRS2023_pcp.r2c"},
        {85, ":griddedtemperaturefile       tempr\\20100601_RDRS2023_tmp.r2c"},
        {86, ":griddeddailydifference       tempr\\20100601_RDRS2023_dif.r2c"}}},
      {"inner blank",
       [](test::WorkedExample& x) { x.answers.designation = "Ca PA"; },
       {{77, ":griddedmodelfile             model\\20100601_Ca PA_pcp.r2c"},
        {81, ":griddedrainfile              radcl\\20100601_Ca PA_pcp.r2c"},
        {85, ":griddedtemperaturefile       tempr\\20100601_Ca PA_tmp.r2c"},
        {86, ":griddeddailydifference       tempr\\20100601_Ca PA_dif.r2c"}}},
      {"all blank",
       [](test::WorkedExample& x) { x.answers.designation = ""; },
       {{77, ":griddedmodelfile             model\\20100601__pcp.r2c"},
        {81, ":griddedrainfile              radcl\\20100601__pcp.r2c"},
        {85, ":griddedtemperaturefile       tempr\\20100601__tmp.r2c"},
        {86, ":griddeddailydifference       tempr\\20100601__dif.r2c"}}},
      {"nat is legacy", [](test::WorkedExample& x) { x.answers.designation = "nat"; }, {}},
      {"nb is not",
       [](test::WorkedExample& x) { x.answers.designation = "nb"; },
       {{77, ":griddedmodelfile             model\\20100601_nb_pcp.r2c"},
        {81, ":griddedrainfile              radcl\\20100601_nb_pcp.r2c"},
        {85, ":griddedtemperaturefile       tempr\\20100601_nb_tmp.r2c"},
        {86, ":griddeddailydifference       tempr\\20100601_nb_dif.r2c"}}},
      {"8784 hours",
       [](test::WorkedExample& x) { x.event.hours = 8784; },
       {{50, key(":hoursraindata") + " 8784"}, {51, key(":hoursflowdata") + " 8784"}}},
      {"696 hours",
       [](test::WorkedExample& x) { x.event.hours = 696; },
       {{50, key(":hoursraindata") + "  696"}, {51, key(":hoursflowdata") + "  696"}}},
      {"rate 0.5", [](test::WorkedExample& x) { x.answers.rate = 0.5f; }, {{48, key(":disaggregate") + " 0.50"}}},
      {"rate 99.999", [](test::WorkedExample& x) { x.answers.rate = 99.999f; }, {{48, key(":disaggregate") + "*****"}}},
      {"rate 100", [](test::WorkedExample& x) { x.answers.rate = 100.0f; }, {{48, key(":disaggregate") + "*****"}}},
      {"step 100000",
       [](test::WorkedExample& x) { x.answers.report_step = 100000; },
       {{52, key(":deltat_report") + "*****"}}},
      {"basin of eight characters",
       [](test::WorkedExample& x) {
         // Trailing blanks in a file name do not carry over; the name is padded again to 30
         // columns.
         x.files.basin = "basin\\riverxyz_shd.r2c   ";
         x.files.channel_parameters = "basin\\riverxyz_ch_par.r2c";
       },
       {{54, key(":basinfilename") + "basin\\riverxyz_shd.r2c        "},
        {56, key(":channelparfile") + "basin\\riverxyz_ch_par.r2c     "}}},
      {"long name cut at 30",
       [](test::WorkedExample& x) { x.files.parameters = "basin\\a_name_longer_than_thirty_characters"; },
       {{55, key(":parfilename") + "basin\\a_name_longer_than_thirt"}}},
      {"date texts",
       [](test::WorkedExample& x) {
         x.event.year_text = "2011", x.event.month_text = "12", x.event.day_text = "15", x.event.hour_text = "  ";
       },
       {{4, key(":year") + "2011"}, {5, key(":month") + "12"}, {6, key(":day") + "15"}, {7, key(":hour") + "  "}}},
  };
  // Each case starts from a new worked example, so one case's change cannot reach the next.
  for (const Variation& v : cases) {
    test::WorkedExample x = worked_example();
    v.change(x);
    EXPECT_EQ(format(x), golden_with(v.lines)) << v.what;
  }
}

// The file already on disk is 10000 bytes, longer than the golden text, so any leftover bytes
// after the new text would make the comparison fail.
TEST(EventWriter, WritesItsFileAndReplacesALongerOne) {
  ScratchDir dir;
  const test::WorkedExample x = worked_example();
  spit("event/20100601.evt", std::string(10000, 'x'));
  std::istringstream in;
  std::ostringstream out, err;
  Console con(in, out, err);
  write_event(con, x.answers, x.event, x.files);
  EXPECT_EQ(slurp("event/20100601.evt"), slurp(kGolden));
  write_event(con, x.answers, x.event, x.files);
  // A successful write prints nothing to the console's output stream.
  EXPECT_EQ(slurp("event/20100601.evt"), slurp(kGolden));  // a second call: the same bytes
  EXPECT_EQ(out.str(), "");
}

TEST(EventWriter, AFileThatCannotBeOpenedIsReportedAndStopsTheRun) {
  ScratchDir dir(false);  // no event directory
  const test::WorkedExample x = worked_example();
  std::istringstream in;
  std::ostringstream out, err;
  Console con(in, out, err);
  try {
    write_event(con, x.answers, x.event, x.files);
    ADD_FAILURE() << "the event file was opened";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.message, "program aborted in write_event");
    EXPECT_EQ(stop.status, kExitFailureStop);
  }
  // The reported name is the 18-character path padded with 238 blanks to 256 characters, printed
  // in pieces of 79 after one leading blank: 0–78, 79–157, 158–236, then the last 19 characters
  // followed directly by the location text.
  const std::string path = "event\\20100601.evt" + std::string(238, ' ');
  EXPECT_EQ(out.str(), " problem opening\n " + path.substr(0, 79) + "\n " + path.substr(79, 79) + "\n " +
                           path.substr(158, 79) + "\n " + path.substr(237) + "in write_event @ line 15\n" +
                           " ios=           2 possible problem: lile is locked\n");
  // The writer does not create the missing event directory.
  EXPECT_FALSE(std::filesystem::exists("event"));
}

}  // namespace
}  // namespace serigen
