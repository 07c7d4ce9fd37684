// The system calls of os.h on Linux and macOS.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>
#include <cstdio>
#include <cstring>

#include "format/os.h"

namespace serigen::os {

namespace {

int result(int rc) { return rc < 0 ? (errno != 0 ? errno : EIO) : 0; }

// Opens without waiting: a FIFO with no reader fails at once (ENXIO).
// Unless `check_type` is false, a FIFO or socket that opens is refused and
// other files that are not regular lose O_NONBLOCK again.
int open_fd(const std::string& path, int flags, int& fd, bool check_type = true, mode_t mode = 0666) {
  errno = 0;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno == ENXIO ? kNotAFile : result(fd);
  if (!check_type || (flags & O_EXCL) != 0) return 0;  // unchecked, or a new regular file
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return 0;  // O_NONBLOCK does nothing to it
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return kNotAFile;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

// The user and group of the process and its umask, which decide the owner
// and mode of a file it creates: read once.
struct Creator {
  uid_t user;
  gid_t group;
  mode_t umask;
};
const Creator& creator() {
  static const Creator c = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return Creator{::geteuid(), ::getegid(), mask};
  }();
  return c;
}

void fill(const struct stat& st, FileInfo& info) {
  info.regular = S_ISREG(st.st_mode);
  info.mode = static_cast<unsigned>(st.st_mode & 07777);
  info.owner = static_cast<long>(st.st_uid);
  info.group = static_cast<long>(st.st_gid);
  info.size = static_cast<std::int64_t>(st.st_size);
}

// The temporary files to remove on an interrupt, kept where a signal
// handler can read them.
constexpr int kSlots = 8;
char interrupted_temp[kSlots][4096];
volatile std::sig_atomic_t slot_used[kSlots] = {};

extern "C" void remove_and_reraise(int sig) {
  for (int k = 0; k < kSlots; ++k) {
    if (slot_used[k]) ::unlink(interrupted_temp[k]);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

int open_existing(const std::string& path, int& fd, bool follow_links) {
  return open_fd(path, O_WRONLY | (follow_links ? 0 : O_NOFOLLOW), fd);
}

int create_new(const std::string& path, int& fd, unsigned mode) {
  if (int code = 0; injected_failure(Call::CreateNew, code)) return code;
  return open_fd(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, fd, true, static_cast<mode_t>(mode & 07777));
}

int open_or_create(const std::string& path, int& fd, bool follow_links) {
  return open_fd(path, O_WRONLY | O_CREAT | (follow_links ? 0 : O_NOFOLLOW), fd);
}

int open_append(const std::string& path, int& fd) { return open_fd(path, O_WRONLY | O_APPEND | O_NOFOLLOW, fd); }

int open_for_lock(const std::string& path, int& fd) { return open_fd(path, O_RDONLY | O_NOFOLLOW, fd); }

int open_for_reading(const std::string& path, int& fd, bool follow_links) {
  return open_fd(path, O_RDONLY | (follow_links ? 0 : O_NOFOLLOW), fd);
}

int read_some(int fd, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  ssize_t n = 0;
  do {
    errno = 0;
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return result(-1);
  got = static_cast<std::size_t>(n);
  bytes_read(got);
  return 0;
}

int write_all(int fd, std::string_view data) {
  if (int code = 0; injected_failure(Call::Write, code)) {
    // As a full disk does: the first part goes out, then the write fails.
    [[maybe_unused]] const ssize_t half = data.empty() ? 0 : ::write(fd, data.data(), data.size() / 2);
    return code;
  }
  while (!data.empty()) {
    errno = 0;
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return errno != 0 ? errno : ENOSPC;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int truncate(int fd, std::int64_t size) {
  errno = 0;
  return result(::ftruncate(fd, static_cast<off_t>(size)));
}

int close(int fd) {
  errno = 0;
  int rc = ::close(fd);
  // NFS and quotas report a failed write at the close.
  if (int code = 0; injected_failure(Call::Close, code)) return code;
  return rc < 0 && errno != EINTR ? result(rc) : 0;
}

void close_quietly(int fd) { ::close(fd); }

int remove(const std::string& path) {
  errno = 0;
  return result(::unlink(path.c_str()));
}

int replace(const std::string& from, const std::string& to) {
  if (int code = 0; injected_failure(Call::Replace, code)) return code;
  errno = 0;
  return result(::rename(from.c_str(), to.c_str()));
}

int describe(int fd, FileInfo& info) {
  struct stat st {};
  errno = 0;
  if (::fstat(fd, &st) < 0) return result(-1);
  fill(st, info);
  return 0;
}

int describe_path(const std::string& path, FileInfo& info) {
  struct stat st {};
  errno = 0;
  if (::lstat(path.c_str(), &st) < 0) return result(-1);
  fill(st, info);
  return 0;
}

int writable(const std::string& path, const FileInfo& info) {
  if (static_cast<uid_t>(info.owner) == creator().user && (info.mode & S_IWUSR) != 0) return 0;
  errno = 0;
  return result(::access(path.c_str(), W_OK));
}

void take_over(int fd, const FileInfo& old) {
  const Creator& c = creator();
  bool owner_changed = false;
  // A file of another user or group: the new one is the process's, unless
  // the directory gives its group; the owner is changed where permitted.
  if (static_cast<uid_t>(old.owner) != c.user || static_cast<gid_t>(old.group) != c.group) {
    struct stat st {};
    if (::fstat(fd, &st) < 0) return;
    if (static_cast<long>(st.st_uid) != old.owner || static_cast<long>(st.st_gid) != old.group) {
      [[maybe_unused]] int ignored = ::fchown(fd, static_cast<uid_t>(old.owner), static_cast<gid_t>(old.group));
      owner_changed = true;
    }
  }
  // The create gave the old mode less the umask; the set-id and sticky bits
  // and what the umask took are set here. After the owner: changing it may
  // clear the set-id bits.
  const bool mode_given = (old.mode & 07000) == 0 && (old.mode & c.umask) == 0;
  if (owner_changed || !mode_given) ::fchmod(fd, static_cast<mode_t>(old.mode));
}

int file_identity(const std::string& path, FileId& id, bool follow_links) {
  struct stat st {};
  errno = 0;
  if ((follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) < 0) return result(-1);
  id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return 0;
}

int list_directory(const std::string& path, const std::function<void(const DirectoryEntry&)>& each) {
  errno = 0;
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return result(-1);
  int code = 0;
  for (;;) {
    errno = 0;
    const dirent* d = ::readdir(dir);
    if (d == nullptr) {
      code = errno;  // 0 at the end of the directory
      break;
    }
    const std::string_view name(d->d_name);
    if (name == "." || name == "..") continue;
    DirectoryEntry entry{name, static_cast<std::uint64_t>(d->d_ino), EntryType::Unknown};
#ifdef DT_UNKNOWN
    switch (d->d_type) {
      case DT_REG:
        entry.type = EntryType::File;
        break;
      case DT_DIR:
        entry.type = EntryType::Directory;
        break;
      case DT_LNK:
        entry.type = EntryType::Link;
        break;
      case DT_UNKNOWN:
        break;
      default:
        entry.type = EntryType::Other;
        break;
    }
#endif
    each(entry);
  }
  ::closedir(dir);
  return code;
}

std::string resolve_links(const std::string& path, bool& missing) {
  std::string p = path;
  missing = false;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) < 0) {
      missing = errno == ENOENT && hops == 0;
      return p;
    }
    if (!S_ISLNK(st.st_mode)) return p;
    char buf[4096];
    ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
    if (n < 0) return p;
    std::string target(buf, static_cast<std::size_t>(n));
    std::size_t slash = p.rfind('/');
    if (target[0] != '/' && slash != std::string::npos) target = p.substr(0, slash + 1) + target;
    p = target;
  }
  return p;
}

Lock try_lock(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc < 0 && errno == EINTR);
  if (rc == 0) return Lock::Taken;
  return errno == EWOULDBLOCK ? Lock::HeldByAnother : Lock::NotSupported;
}

Lock lock_directory(const std::string& path, int& fd, int& code) {
  errno = 0;
  fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    code = errno;
    return Lock::NotSupported;
  }
  const Lock lock = try_lock(fd);
  code = lock == Lock::NotSupported ? errno : 0;
  return lock;
}

void prepare_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // Input gets a device it cannot read from, outputs one they cannot
    // write to: every use then fails as it would on the closed descriptor.
    int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_DFL);
}

void report_closed_pipes() { std::signal(SIGPIPE, SIG_IGN); }

int console_write_failure(int code) { return code; }

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

int terminal_columns(int fd) {
  struct winsize size {};
  return ::isatty(fd) == 1 && ::ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

bool has_console_window_of_its_own() { return false; }  // a terminal outlives the programs run in it

bool may_write(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

int readable_file(const std::string& path) { return ::access(path.c_str(), R_OK) == 0 ? 0 : errno; }

int writable_directory(const std::string& path) { return ::access(path.c_str(), W_OK | X_OK) == 0 ? 0 : errno; }

namespace {

// The directories that hold a file the run wrote, each once (a run writes
// in a few: the event directory, the working directory, a link target's),
// with the last file written there: a directory that may be written but
// not read is reached through that file.
struct WrittenDirectory {
  std::string directory;
  std::string file;
};
std::vector<WrittenDirectory> written_directories;

}  // namespace

// On Linux one syncfs per file system at the end: it writes and waits for
// every file of the run at once, with the renames, and flushes the disk's
// cache. Measured cheaper than starting each file's writeback as it is
// closed (sync_file_range) and one fsync at the end, and sound on every file
// system, where that fsync commits the other files' data only on those that
// order data before their journal (ext4's default). Elsewhere each file is
// synced as it is closed, and its directory at the end.
void written([[maybe_unused]] int fd, const std::string& path) {
#ifndef __linux__
  if (!sync_skipped()) ::fsync(fd);
#endif
  const std::size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const auto at = std::find_if(written_directories.begin(), written_directories.end(),
                               [&](const WrittenDirectory& w) { return w.directory == directory; });
  if (at == written_directories.end()) {
    written_directories.push_back({std::move(directory), path});
  } else {
    at->file = path;
  }
}

int force_written_files() {
  if (written_directories.empty()) return 0;
  const std::vector<WrittenDirectory> directories = std::move(written_directories);
  written_directories.clear();
  if (int code = 0; injected_failure(Call::Sync, code)) return code;
  if (sync_skipped()) return 0;
  std::vector<dev_t> synced;
  int code = 0;
  for (const WrittenDirectory& written : directories) {
    errno = 0;
    int fd = ::open(written.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(written.file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (code == 0) code = result(fd);
      continue;
    }
#ifdef __linux__
    struct stat st {};
    if (::fstat(fd, &st) == 0 && std::find(synced.begin(), synced.end(), st.st_dev) == synced.end()) {
      synced.push_back(st.st_dev);
      if (::syncfs(fd) < 0 && code == 0) code = result(-1);
    }
#else
    if (::fsync(fd) < 0 && code == 0) code = result(-1);
#endif
    ::close(fd);
  }
  return code;
}

void remove_on_interrupt(const std::string& path) {
  static bool installed = false;
  if (!installed) {
    installed = true;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction old {};
      ::sigaction(sig, nullptr, &old);
      if (old.sa_handler == SIG_IGN) continue;  // a run started to ignore it keeps ignoring it
      struct sigaction sa {};
      sa.sa_handler = remove_and_reraise;
      sigemptyset(&sa.sa_mask);
      ::sigaction(sig, &sa, nullptr);
    }
  }
  if (path.size() >= sizeof interrupted_temp[0]) return;
  for (int k = 0; k < kSlots; ++k) {
    if (slot_used[k]) continue;
    std::memcpy(interrupted_temp[k], path.c_str(), path.size() + 1);
    slot_used[k] = 1;
    return;
  }
}

void keep_on_interrupt(const std::string& path) {
  for (int k = 0; k < kSlots; ++k) {
    if (slot_used[k] && path == interrupted_temp[k]) slot_used[k] = 0;
  }
}

std::string executable_path() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  return n > 0 && static_cast<std::size_t>(n) < sizeof buf ? std::string(buf, static_cast<std::size_t>(n)) : "";
}

std::string error_text(int code) {
  if (code == kNotAFile) return "a FIFO or socket, not a file";
  return std::strerror(code);
}

}  // namespace serigen::os
