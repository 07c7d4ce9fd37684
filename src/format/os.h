// The few operating-system calls that file units and the console need
// beyond the standard library: descriptors opened with exact flags, replacing
// a file by renaming over it, locks, terminals and signals. One header; the
// code is in os-posix.cc and os-win32.cc, with the failure seam for tests in
// os-common.cc. Paths are native. Functions that can fail return 0 or the
// system's error code.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace serigen::os {

// The code of an open refused because the path is a FIFO or a socket,
// which would block the run or take its records elsewhere.
inline constexpr int kNotAFile = -1000;

// Opens an existing file for writing, without creating or truncating it;
// links are followed only when `follow_links`.
int open_existing(const std::string& path, int& fd, bool follow_links);
// Creates a file that must not exist yet, with `mode` less the umask,
// never through a link.
int create_new(const std::string& path, int& fd, unsigned mode = 0666);
// Opens a file for writing, creating it when missing (0666 less the umask),
// without truncating it.
int open_or_create(const std::string& path, int& fd, bool follow_links);
// Opens a file for appending.
int open_append(const std::string& path, int& fd);
// Opens a file or directory for reading only, never through a link, for a
// lock.
int open_for_lock(const std::string& path, int& fd);
// Opens a file for reading; links are followed only when `follow_links`. A
// FIFO or a socket is refused (kNotAFile); what else it is, describe() says.
int open_for_reading(const std::string& path, int& fd, bool follow_links);
// Reads at most `size` bytes into `buffer`; `got` is 0 at the end.
int read_some(int fd, char* buffer, std::size_t size, std::size_t& got);

int write_all(int fd, std::string_view data);
int truncate(int fd, std::int64_t size);
// Closes a descriptor that was written to: a failure is a write that
// failed (NFS and quotas report them here).
int close(int fd);
// Closes a descriptor whose close cannot lose data: one only read, or one
// given up on a failure path.
void close_quietly(int fd);
int remove(const std::string& path);
// Renames `from` over `to`, replacing it.
int replace(const std::string& from, const std::string& to);

struct FileInfo {
  bool regular = false;
  unsigned mode = 0;
  long owner = -1;
  long group = -1;
  std::int64_t size = 0;
};
int describe(int fd, FileInfo& info);
// The same of the path itself, a link not followed (then not `regular`).
int describe_path(const std::string& path, FileInfo& info);
// 0 when the process may write the file that `info` describes at `path`,
// else the code an open for writing would fail with: from `info` alone
// where it tells (a file of the process's own user with its write
// permission), else by asking the system.
int writable(const std::string& path, const FileInfo& info);
// Gives a new file, made by create_new with the old file's mode, the mode
// and, where permitted, the owner of the file it replaces: no call where
// the create gave them already.
void take_over(int fd, const FileInfo& old);

// A file's identity: two paths name one file exactly when their
// identities are equal, whether one is a symbolic link to the other or both
// are hard links of one file. The device and inode number on Linux and
// macOS; the volume serial number and the file index on Windows.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
  friend auto operator<=>(const FileId&, const FileId&) = default;
};
// The identity of the file at `path`, every link followed (or, with
// `follow_links` false, of a link itself). ENOENT where nothing is there,
// also for a dangling link followed.
int file_identity(const std::string& path, FileId& id, bool follow_links = true);

// One entry of a directory as its listing gives it, without a further call
// per entry.
enum class EntryType : std::uint8_t {
  File,  // a regular file
  Directory,
  Link,     // a symbolic link (a reparse point on Windows), not followed
  Other,    // a device, a FIFO, a socket
  Unknown,  // the listing does not say (some file systems): ask the path
};
struct DirectoryEntry {
  std::string_view name;  // valid only during the call that hands it over
  // The inode number (the file index on Windows): with the device of the
  // directory's file_identity, the entry's identity (for a link, the link's
  // own). Two entries of one directory with one inode are one file. 0 where
  // the system gives none (a file system without file indexes).
  std::uint64_t inode = 0;
  EntryType type = EntryType::Unknown;
};
// Calls `each` for every entry of the directory at `path` but "." and "..",
// in the system's order, reading the directory in large pieces: a few calls
// whatever the number of entries, and no memory held per entry. Returns 0,
// or the system's code when the directory cannot be listed (a failure
// part-way, too, after the entries read before it).
int list_directory(const std::string& path, const std::function<void(const DirectoryEntry&)>& each);

// The file that a chain of links at `path` points to; `path` itself when it
// is not a link. `missing` is set when nothing is there at all.
std::string resolve_links(const std::string& path, bool& missing);

// An exclusive lock on an open file or directory, held until the process
// ends.
enum class Lock { Taken, HeldByAnother, NotSupported };
Lock try_lock(int fd);
// The same on a directory, as the system resolves its path (through links):
// `fd` stays open for the rest of the run. NotSupported where directories
// cannot be locked without misfiring (Windows: a folder open in Explorer
// holds a handle on it).
Lock lock_directory(const std::string& path, int& fd, int& code);

// Opens any of the standard descriptors that is closed on the null device,
// in the direction opposite to its use, so that no file takes its number
// and a use of it fails; a write over the file-size limit fails with "File
// too large" instead of killing the process; a closed pipe ends it quietly,
// even where the parent ignored SIGPIPE (report_closed_pipes).
void prepare_standard_descriptors();

// A run that writes files takes a reader that goes away (a closed pipe)
// as a failing write, reported, instead of being ended by the signal:
// SIGPIPE ignored. Without it, as prepare_standard_descriptors leaves it, a
// program that only prints ends quietly when its reader goes, as filters
// do. Nothing to do on Windows, where such a write only fails.
void report_closed_pipes();

// The reason of a failed write to the console, `code` as the C library
// gave it. On Windows a closed pipe is EPIPE where closed pipes are
// reported, and otherwise ends the program quietly there, with status 2.
int console_write_failure(int code);

// Whether the descriptor is a terminal (on Windows, a console).
bool is_terminal(int fd);
// The width in columns of the terminal at the descriptor; 0 when it is no
// terminal or tells no width.
int terminal_columns(int fd);

// Whether the process has a console window of its own, which closes when
// it ends: on Windows, started from Explorer. Never elsewhere.
bool has_console_window_of_its_own();

// Whether the process may write the file at `path`.
bool may_write(const std::string& path);
// 0 when the process may read the file at `path`, else the system's reason.
int readable_file(const std::string& path);

// 0 when the process may create files in the directory at `path`, else the
// system's reason (permission, a read-only file system).
int writable_directory(const std::string& path);

// Forcing what a run wrote to the disk, so that a run that reports success
// survives a power loss. Each file that a run writes is handed to
// `written` while it is still open; `force_written_files` then forces every
// one of them to the disk with the fewest calls, and says whether that
// failed (EIO: the disk lost a write).
void written(int fd, const std::string& path);
int force_written_files();

// Temporary files to remove if the process is interrupted, terminated or
// its console closed before they are renamed (at most a few at a time).
void remove_on_interrupt(const std::string& path);
void keep_on_interrupt(const std::string& path);

std::string error_text(int code);

// The path of the running program (UTF-8 text on Windows), or empty where
// the system cannot say.
std::string executable_path();

// The failure seam for tests: the n-th call (from 1) of `call` from now on
// fails with `code`, once; a failed write first writes half its data, as a
// full disk does. Nothing is injected unless a test asks.
// Tests skip the forcing of files to the disk (the environment variable
// SERIGEN_TEST_FSYNC=0 does it for the binary); a failure planned for
// Call::Sync still happens, so that a test holds that the call is made.
enum class Call { CreateNew, Write, Close, Replace, Sync };
void fail_call(Call call, int nth, int code);
// Called by the calls above: true, with the code, when this call is to fail.
bool injected_failure(Call call, int& code);
// Whether a failure planned for `call` has not happened yet.
bool failure_pending(Call call);
void skip_sync(bool skip);
bool sync_skipped();
// A test's hook, called with the native path of every file read whole just
// after it is read: a test holds a run there while another one runs.
void on_whole_file_read(std::function<void(const std::string&)> hook);
void whole_file_read(const std::string& path);
// A test's hook, called by read_some with the number of bytes each call
// read: a test counts what a reader takes from a file.
void on_read(std::function<void(std::size_t)> hook);
void bytes_read(std::size_t count);

}  // namespace serigen::os
