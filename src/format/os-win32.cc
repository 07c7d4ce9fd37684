// The system calls of os.h on Windows.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "format/os.h"

namespace serigen::os {

namespace {

int open_fd(const std::string& path, int flags, int& fd) {
  errno = 0;
  // Other programs may read the file meanwhile, as they may on other systems.
  fd = ::_sopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, _S_IREAD | _S_IWRITE);
  return fd < 0 ? (errno != 0 ? errno : EIO) : 0;
}

int last_error_as_errno() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

}  // namespace

// Windows links are rare in model directories; a file is opened and
// created as it stands.
int open_existing(const std::string& path, int& fd, bool) { return open_fd(path, _O_WRONLY, fd); }

// A new file's attributes are the directory's: the mode does not apply.
int create_new(const std::string& path, int& fd, unsigned) {
  if (int code = 0; injected_failure(Call::CreateNew, code)) return code;
  return open_fd(path, _O_WRONLY | _O_CREAT | _O_EXCL, fd);
}

int open_or_create(const std::string& path, int& fd, bool) { return open_fd(path, _O_WRONLY | _O_CREAT, fd); }

int open_append(const std::string& path, int& fd) { return open_fd(path, _O_WRONLY | _O_APPEND, fd); }

int open_for_lock(const std::string& path, int& fd) { return open_fd(path, _O_RDONLY, fd); }

int open_for_reading(const std::string& path, int& fd, bool) { return open_fd(path, _O_RDONLY, fd); }

int read_some(int fd, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  errno = 0;
  const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  const int n = ::_read(fd, buffer, chunk);
  if (n < 0) return errno != 0 ? errno : EIO;
  got = static_cast<std::size_t>(n);
  bytes_read(got);
  return 0;
}

namespace {

// Set by report_closed_pipes.
bool closed_pipes_reported = false;

// Whether the write that just failed met a pipe whose reader is gone: the
// C library calls it "Invalid argument", the system says why.
bool closed_pipe() {
  const unsigned long why = _doserrno != 0 ? static_cast<unsigned long>(_doserrno) : ::GetLastError();
  return why == ERROR_NO_DATA || why == ERROR_BROKEN_PIPE || why == ERROR_PIPE_NOT_CONNECTED;
}

}  // namespace

int write_all(int fd, std::string_view data) {
  if (int code = 0; injected_failure(Call::Write, code)) {
    // As a full disk does: the first part goes out, then the write fails.
    if (!data.empty()) (void)::_write(fd, data.data(), static_cast<unsigned>(data.size() / 2));
    return code;
  }
  while (!data.empty()) {
    errno = 0;
    unsigned chunk = data.size() > 0x40000000u ? 0x40000000u : static_cast<unsigned>(data.size());
    int n = ::_write(fd, data.data(), chunk);
    if (n <= 0) return errno != 0 ? errno : ENOSPC;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int truncate(int fd, std::int64_t size) { return ::_chsize_s(fd, size); }

int close(int fd) {
  errno = 0;
  const int rc = ::_close(fd);
  if (int code = 0; injected_failure(Call::Close, code)) return code;
  return rc < 0 ? (errno != 0 ? errno : EIO) : 0;
}

void close_quietly(int fd) { ::_close(fd); }

int remove(const std::string& path) { return ::DeleteFileA(path.c_str()) ? 0 : last_error_as_errno(); }

int replace(const std::string& from, const std::string& to) {
  if (int code = 0; injected_failure(Call::Replace, code)) return code;
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : last_error_as_errno();
}

int describe(int fd, FileInfo& info) {
  struct _stat64 st {};
  errno = 0;
  if (::_fstat64(fd, &st) < 0) return errno != 0 ? errno : EIO;
  info.regular = (st.st_mode & _S_IFREG) != 0;
  info.mode = static_cast<unsigned>(st.st_mode & 0777);
  info.size = static_cast<std::int64_t>(st.st_size);
  return 0;
}

int describe_path(const std::string& path, FileInfo& info) {
  struct _stat64 st {};
  errno = 0;
  if (::_stat64(path.c_str(), &st) < 0) return errno != 0 ? errno : EIO;
  info.regular = (st.st_mode & _S_IFREG) != 0;
  info.mode = static_cast<unsigned>(st.st_mode & 0777);
  return 0;
}

// The read-only attribute is the write permission.
int writable(const std::string&, const FileInfo& info) { return (info.mode & _S_IWRITE) != 0 ? 0 : EACCES; }

void take_over(int, const FileInfo&) {}  // a new file inherits the directory's permissions

int file_identity(const std::string& path, FileId& id, bool follow_links) {
  // No access asked for: the identity of a file open elsewhere, even one
  // held without sharing, can still be read.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return last_error_as_errno();
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(h, &info) != 0;
  const int code = known ? 0 : last_error_as_errno();
  ::CloseHandle(h);
  if (known) {
    id = {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  }
  return code;
}

namespace {

EntryType type_of(DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return EntryType::Link;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryType::Directory;
  return EntryType::File;
}

// A name as the narrow calls of this program take it: in the code page.
std::string narrow(const wchar_t* text, std::size_t length) {
  std::string out;
  const int n = ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return out;
  out.resize(static_cast<std::size_t>(n));
  ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
  return out;
}

bool dot_or_dot_dot(std::string_view name) { return name == "." || name == ".."; }

// FindFirstFile gives names and attributes but no file index: the listing
// where the directory cannot be read with its file indexes.
int list_without_indexes(const std::string& path, const std::function<void(const DirectoryEntry&)>& each) {
  WIN32_FIND_DATAA found{};
  HANDLE h = ::FindFirstFileA((path + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return last_error_as_errno();
  do {
    const std::string_view name(found.cFileName);
    if (!dot_or_dot_dot(name)) each({name, 0, type_of(found.dwFileAttributes)});
  } while (::FindNextFileA(h, &found));
  const int code = ::GetLastError() == ERROR_NO_MORE_FILES ? 0 : last_error_as_errno();
  ::FindClose(h);
  return code;
}

}  // namespace

// The directory's entries with their file indexes, in pieces of 64 KiB.
int list_directory(const std::string& path, const std::function<void(const DirectoryEntry&)>& each) {
  HANDLE h = ::CreateFileA(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return list_without_indexes(path, each);
  std::vector<std::uint64_t> buffer(8 * 1024);  // 64 KiB, aligned as the entries need
  char* const piece = reinterpret_cast<char*>(buffer.data());
  const DWORD piece_size = static_cast<DWORD>(buffer.size() * sizeof buffer[0]);
  FILE_INFO_BY_HANDLE_CLASS what = FileIdBothDirectoryRestartInfo;
  int code = 0;
  bool any = false;
  for (;;) {
    if (!::GetFileInformationByHandleEx(h, what, piece, piece_size)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_NO_MORE_FILES) code = last_error_as_errno();
      break;
    }
    what = FileIdBothDirectoryInfo;
    any = true;
    for (std::size_t at = 0;;) {
      const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(piece + at);
      const std::string name = narrow(info->FileName, info->FileNameLength / sizeof(wchar_t));
      if (!dot_or_dot_dot(name)) {
        each({name, static_cast<std::uint64_t>(info->FileId.QuadPart), type_of(info->FileAttributes)});
      }
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
  }
  ::CloseHandle(h);
  // A file system that cannot list with file indexes (none read at all) is
  // listed without them.
  if (!any && code != 0) return list_without_indexes(path, each);
  return code;
}

std::string resolve_links(const std::string& path, bool& missing) {
  missing = false;  // found out by the open
  return path;
}

Lock try_lock(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE) return Lock::NotSupported;
  OVERLAPPED at{};
  if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return Lock::Taken;
  return ::GetLastError() == ERROR_LOCK_VIOLATION ? Lock::HeldByAnother : Lock::NotSupported;
}

// An exclusive open of the folder would misfire whenever Explorer shows it;
// the lock on evt_info.txt keeps one run per working directory here.
Lock lock_directory(const std::string&, int& fd, int& code) {
  fd = -1;
  code = 0;
  return Lock::NotSupported;
}

void prepare_standard_descriptors() {
  // A program started without a console or with handles closed gets the
  // null device for each that is missing, as on other systems.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) >= 0) continue;
    const int opened = ::_open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::_dup2(opened, fd);
      ::_close(opened);
    }
  }
}

void report_closed_pipes() { closed_pipes_reported = true; }

int console_write_failure(int code) {
  if (!closed_pipe()) return code;
  // The reader of a pipe went away: a program that only prints ends
  // quietly, as the signal ends it elsewhere (with status 2, an output
  // that could not be written); one that writes files reports it.
  if (!closed_pipes_reported) std::_Exit(2);
  return EPIPE;
}

// A console, not merely a character device: _isatty is true for NUL too.
bool is_terminal(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) != 0;
}

int terminal_columns(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (h == INVALID_HANDLE_VALUE || ::GetConsoleScreenBufferInfo(h, &info) == 0) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

// Started from Explorer, a console program is the only process attached to
// the console window made for it; from a command prompt the shell is there
// too.
bool has_console_window_of_its_own() {
  DWORD processes[2];
  return ::GetConsoleProcessList(processes, 2) == 1;
}

bool may_write(const std::string& path) { return ::_access(path.c_str(), 2) == 0; }

int readable_file(const std::string& path) { return ::_access(path.c_str(), 4) == 0 ? 0 : errno; }

// The read-only attribute of a directory does not stop files being made in it.
int writable_directory(const std::string&) { return 0; }

// Windows has no call that forces a whole volume's files at once for a
// user, and flushing each file as it is closed made a 1200-event run 42 %
// slower under wine: files are left to the system's lazy writer, as before.
void written(int, const std::string&) {}

int force_written_files() {
  int code = 0;
  return injected_failure(Call::Sync, code) ? code : 0;
}

// Ctrl-C, Ctrl-Break and closing the console window run this handler on a
// thread of its own: it removes the temporary files and ends the process
// with the status of an interrupt, never 0.
constexpr int kSlots = 8;
std::string interrupted_temp[kSlots];
volatile LONG slot_used[kSlots] = {};

BOOL WINAPI remove_and_end(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // An open file cannot be removed here: the run's files are closed first
  // (the process ends anyway), then the temporaries removed.
  for (int fd = 3; fd < 512; ++fd) ::_close(fd);
  for (int k = 0; k < kSlots; ++k) {
    if (slot_used[k]) ::DeleteFileA(interrupted_temp[k].c_str());
  }
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
  return TRUE;
}

void remove_on_interrupt(const std::string& path) {
  static bool installed = false;
  if (!installed) installed = ::SetConsoleCtrlHandler(remove_and_end, TRUE) != 0;
  for (int k = 0; k < kSlots; ++k) {
    if (slot_used[k]) continue;
    interrupted_temp[k] = path;
    slot_used[k] = 1;
    return;
  }
}

void keep_on_interrupt(const std::string& path) {
  for (int k = 0; k < kSlots; ++k) {
    if (slot_used[k] && interrupted_temp[k] == path) slot_used[k] = 0;
  }
}

std::string executable_path() {
  wchar_t wide[32768];
  const DWORD n = ::GetModuleFileNameW(nullptr, wide, 32768);
  if (n == 0 || n >= 32768) return "";
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  std::string path(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), path.data(), size, nullptr, nullptr);
  return path;
}

std::string error_text(int code) {
  if (code == kNotAFile) return "a FIFO or socket, not a file";
  return std::strerror(code);
}

}  // namespace serigen::os
