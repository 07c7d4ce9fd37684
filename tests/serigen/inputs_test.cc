// The data files an event file names, read back from its own lines.
#include "serigen/inputs.h"

#include <gtest/gtest.h>

#include <set>

#include "serigen/event_writer.h"
#include "worked_example.h"

namespace serigen {
namespace {

// --inputs counts each line's path as a file of its own, and --missing
// prints each once: that holds while no two lines of an event file name
// one path, with and without a designation, every switch on or off.
TEST(DataFilesNamed, NoTwoLinesNameOnePath) {
  for (const char* designation : {"na", "CaPA"}) {
    for (const char* answer : {"y", "n"}) {
      test::WorkedExample x = test::worked_example();
      Answers& a = x.answers;
      a.designation = designation;
      for (YesNo* yes_no : {&a.snow, &a.evaporation, &a.disaggregation, &a.reservoir_inflow, &a.wetland, &a.diversions,
                            &a.lake_evaporation, &a.ice_factors}) {
        *yes_no = answer;
      }
      std::string text;
      format_event(text, a, x.event, build_name_table(a.basin, a.designation, x.event.name).files);
      const std::vector<DataFileNamed> files = data_files_named(text);
      EXPECT_EQ(files.size(), 36u) << designation << " " << answer;
      std::set<std::string> paths;
      for (const DataFileNamed& f : files) paths.insert(f.path);
      EXPECT_EQ(paths.size(), files.size()) << designation << " " << answer;
    }
  }
}

}  // namespace
}  // namespace serigen
