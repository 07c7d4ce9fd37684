// A unit connected to a text file: records are buffered, end in CR LF and go
// to the system when flushed or closed. The file is opened with status
// "unknown": an existing file keeps its content until the first records
// replace it, and they replace it whole and at once. They are written to a
// temporary file beside it (<name>.serigen-tmp), made when the unit is
// opened, closed with every error checked and then renamed over the file,
// so that a failed write, an interrupt or a crash leaves either the old
// file or the new one. Later records are appended whole: a write cut short
// is cut back to the records before it. A device at the path is
// written in place; a FIFO or a socket is refused.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "format/items.h"
#include "format/os.h"
#include "format/pattern.h"

namespace serigen {

// Every record of a file ends in CR LF, on every platform.
inline constexpr std::string_view kFileRecordEnd = "\r\n";

// The path as the operating system wants it: inside the program and in
// everything it writes, directories are separated by '\'.
std::string native_path(std::string_view path);

// The ending of temporary files, which a later run may remove.
inline constexpr std::string_view kTemporaryEnding = ".serigen-tmp";

// A file that cannot be replaced safely: no temporary file can be made
// beside it. Nothing at its path has changed.
struct UnsafeReplace {
  std::string file;       // as the program names it
  std::string directory;  // where the temporary file would be; empty: the working directory
  int code;               // the system's reason
};

// Whether a link at the path is followed (the file it points to is
// replaced) or refused (an open error, ELOOP).
enum class Links { Follow, Refuse };

// Why a file cannot be opened, for a report: a refused link by that name,
// a loop of links where they are followed, else the system's reason.
std::string open_error_text(int code, Links links = Links::Refuse);

// Missing files: created empty at the open (a list that should exist even
// when nothing is written to it), or made only by the first records.
enum class WhenMissing { CreateEmpty, CreateWithRecords };

// What stands at the path as the caller knows it from a listing of its
// directory, so that the open need not look again: nothing (a new file),
// a regular file (looked at once more for its permissions), or unknown
// (a link, a directory, a device: looked at in full). Should the path have
// changed since, a new file still replaces what came, and a file that is no
// longer regular is looked at in full.
enum class Standing { Unknown, Nothing, RegularFile };

class FileUnit {
 public:
  FileUnit(int unit, std::string_view name, Links links = Links::Follow)
      : unit_(unit), name_(name), follow_links_(links == Links::Follow) {}
  FileUnit(const FileUnit&) = delete;
  FileUnit& operator=(const FileUnit&) = delete;
  // Only reached with the unit open when a run is cut short: closes without
  // a check and removes an unfinished temporary file.
  ~FileUnit();

  // Returns 0, or the system's error code when the file cannot be written:
  // a file the user may not write, a directory at the path, a missing
  // directory, a refused link (ELOOP), a FIFO or socket (os::kNotAFile).
  // Throws UnsafeReplace when the file exists but no temporary file can be
  // made beside it. Nothing at the path changes.
  int open(WhenMissing missing = WhenMissing::CreateEmpty, Standing standing = Standing::Unknown);
  const std::string& name() const { return name_; }

  // A formatted record, its items checked against the pattern when the
  // program is compiled.
  template <const Pattern& P, class... Items>
  void write(const Items&... items) {
    write_checked<P>(pending_, kFileRecordEnd, items...);
  }
  void write_list(std::initializer_list<OutItem> items);
  // Complete records, each already ended by CR LF.
  void put_records(std::string_view text) {
    pending_.append(text);
    write_ahead_if_large();
  }

  // Writes the records so far, the file's first, whole to its temporary
  // file and closes that, without replacing the file yet: close() then only
  // renames it, and no records may come between. So files that change
  // together are all written before any is replaced. A failure is a write
  // error, and the file is as it was.
  void stage();
  // Hands the buffered records to the system; a failure is a write error.
  void flush();
  // Flushes and closes, keeping the file; a failure is a write error.
  void close();

 private:
  [[noreturn]] void write_failed(int code, std::string_view more = {});
  // Before the first flush, records beyond a bound go to the temporary
  // file already, so that a long file costs no more memory than a short one;
  // the file is still replaced only by the flush.
  void write_ahead_if_large();
  void replace_whole();
  void write_temporary();
  int open_listed(const std::string& path, Standing standing);
  int create_temporary();
  void drop_temporary();
  [[noreturn]] void unsafe(int code);

  int unit_;
  std::string name_;
  bool follow_links_;
  bool open_ = false;
  std::string target_;    // the native path of the file, links resolved
  int fd_ = -1;           // the old file until it is replaced, then the file
  bool had_old_ = false;  // a file stood at the path: `old_` describes it
  os::FileInfo old_;
  bool replaced_ = false;  // the first records have gone out
  bool staged_ = false;    // they are in the closed temporary file, which is not renamed yet
  std::string temporary_;  // native path of the temporary file, while it exists
  int temporary_fd_ = -1;
  std::string pending_;        // records not yet handed to the system
  std::int64_t written_ = 0;   // records already in the open temporary file, before the first flush
  std::int64_t size_ = 0;      // the length of the file's whole records, once replaced
};

// What stands at a native path that is to be read whole: 0 for a regular
// file (links followed), the system's code when nothing can be found there
// (ENOENT), os::kNotAFile for anything else: a directory, a device, a FIFO.
int regular_file_at(const std::string& path);
// "no such file", and for a relative path the directory it was looked for
// in: "no such file in /home/me/model".
std::string no_such_file(std::string_view path);

// The first `limit` bytes of the regular file at a native path, or all of
// it when it is shorter; returns as regular_file_at does, or EIO when the
// file cannot be read.
int read_whole_file(const std::string& path, std::size_t limit, std::string& text);

}  // namespace serigen
