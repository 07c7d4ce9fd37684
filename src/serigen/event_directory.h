// What stands at the event paths of a series, learnt from one listing of
// the event directory: a run looks closer only where something stands, and
// finds two event paths that are one file before it writes anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/file_unit.h"
#include "format/fixed_text.h"
#include "format/os.h"
#include "serigen/name_table.h"
#include "serigen/series.h"

namespace serigen {

class EventDirectory {
 public:
  // Lists the event directory once, keeping only the files named in the
  // form of the series of `designation` (a date, then the legacy or the
  // designated ending; on Windows without letter case): 12 bytes each, so
  // that 90,000 event files take about a megabyte. A directory that cannot
  // be listed leaves every path to be looked at in full.
  explicit EventDirectory(const Fixed<8>& designation);

  // What stands at the event file of the event named `event_name`.
  Standing at(const Fixed<8>& event_name) const;

  // The first two event paths of `series`, in its order, that are one file:
  // a symbolic link or a hard link to another event file of the series
  // (also a dangling link to an event path not yet written), or two links
  // to one file elsewhere. Only paths the listing shows as links
  // or as sharing an inode are looked at further; where the directory could
  // not be listed (write permission without read), none.
  std::optional<std::pair<FileName, FileName>> one_file_at_two_paths(const Series& series);

 private:
  struct Entry {
    std::uint32_t date : 27;    // yyyymmdd
    std::uint32_t type : 3;     // an os::EntryType
    std::uint32_t suspect : 1;  // may be one file with another path
    std::uint32_t inode_low;
    std::uint32_t inode_high;
    std::uint64_t inode() const { return (static_cast<std::uint64_t>(inode_high) << 32) | inode_low; }
    os::EntryType entry_type() const { return static_cast<os::EntryType>(type); }
  };
  // What writing at a path writes: the file there (links followed), or for
  // a dangling link the name it would make in its directory.
  struct Key {
    os::FileId id;
    std::string name;  // empty: the file `id`; else a file to be made in the directory `id`
    friend auto operator<=>(const Key&, const Key&) = default;
  };
  // The date of a file name of the series' form, else 0.
  std::uint32_t date_in_name(std::string_view name) const;
  const Entry* find(std::uint32_t date) const;
  std::string path_of(std::uint32_t date) const;
  std::optional<Key> key_of(const Entry& e, const os::FileId& directory) const;

  Fixed<8> designation_;
  std::string ending_;  // what follows the date in the file name
  bool listed_ = false;
  std::vector<Entry> entries_;  // by date
};

}  // namespace serigen
