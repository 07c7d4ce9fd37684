// The files a run reads or writes itself, and whether a path the user gives
// names one of them: --save-config may never write over them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "serigen/series.h"

namespace serigen {

struct OwnFile {
  std::string path;  // as the program names it, e.g. event\events_to_follow.txt
  std::string role;  // as a report names it, e.g. "the chain list this run writes"
};

// The files every run with these answer sources reads or writes: the answer
// file, the answer lines, the event file of --from, evt_info.txt, the chain
// list and the scratch files. Empty sources are left out.
std::vector<OwnFile> files_of_every_run(const std::string& answer_file, const std::string& answer_lines,
                                        const std::string& from);

// Throws UsageError when `path` of --save-config names one of `files`, or an
// event file of `series`, or the temporary file beside one (<name>.serigen-tmp),
// by any name: the path is taken where a write to it lands (every link
// followed, also one that points at nothing), and compared with each file
// by identity where both exist (device and inode, the file ID on Windows:
// links and hard links alike), else by path (without letter case on
// Windows).
void refuse_own_file(const std::string& path, const std::vector<OwnFile>& files);
void refuse_event_file(const std::string& path, const Series& series);

}  // namespace serigen
