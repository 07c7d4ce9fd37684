// Scratch files: small text files in the working directory that record the
// dates and names of the current event; they stay on disk after the run.
#pragma once

#include <span>
#include <string_view>

namespace serigen {

struct ScratchFile {
  std::string_view name;     // temp1.fls ...
  std::string_view records;  // complete lines, each ended by CR LF
};

// Replaces the scratch files together, each whole and never through a
// link: every one is written to its temporary file first, and only when
// all are written are they renamed over the old ones, in order. A file
// that cannot be opened or written (a directory, a link, a FIFO, a file the
// user may not write, no room, a size limit) stops the run with a report
// that names it and the system's reason, every scratch file as it was. A
// failing rename is a write error; the files renamed before it are new.
void replace_scratch_files(std::span<const ScratchFile> files);

}  // namespace serigen
