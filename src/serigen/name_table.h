// The names of the current event's files, built from the basin name, the
// event name and the designation.
#pragma once

#include <string>

#include "format/console.h"
#include "format/fixed_text.h"
#include "serigen/questionnaire.h"

namespace serigen {

// A file name as it stands in the 30 columns of an event file line.
using FileName = Fixed<30>;

// The names the event file and the chain list use.
struct EventFiles {
  FileName basin;               // basin\<basin>_shd.r2c
  FileName parameters;          // basin\<basin>_par.csv
  FileName channel_parameters;  // basin\<basin>_ch_par.r2c
  FileName point_locations;     // basin\<basin>.pdl
  FileName event;               // event\<event name>[_<designation>].evt
};

// The event file's path: event\<event name>.evt with legacy names, else
// event\<event name>_<designation>.evt.
FileName event_file_name(const Fixed<8>& designation, const Fixed<8>& event_name);

// The event's 24 names: the records of temp3.fls, and those that are used.
struct NameTable {
  std::string records;
  EventFiles files;
};
NameTable build_name_table(const Fixed<8>& basin, const Fixed<8>& designation, const Fixed<8>& event_name);

// The overwrite warning with its two pauses (without them when `pauses` is
// false), shown before the first event file is written.
// With answers from a file or a pipe and no pauses, a further answer line
// is refused where the first pause would have read it. When `quiet`, the
// warning is shown only where it pauses at a terminal.
// `note`, when not empty, is one more line after the classic ones.
void overwrite_warning(Console& con, bool pauses, const CommandRunner& run_command, bool quiet = false,
                       std::string_view note = {});

}  // namespace serigen
