// File units: files replaced whole through a temporary and a rename, or
// appended in whole records; whole-file reads with a bound.
#include "format/file_unit.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "format/io_error.h"
#include "format/list_directed.h"
#include "format/os.h"

namespace serigen {

std::string open_error_text(int code, Links links) {
  if (code != ELOOP) return os::error_text(code);
  // A path whose links are followed fails so only on a loop of links.
  return links == Links::Refuse ? "a symbolic link, which is not followed" : "a loop of symbolic links";
}

std::string native_path(std::string_view path) {
  std::string p(path);
#ifndef _WIN32
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
#endif
  return p;
}

FileUnit::~FileUnit() {
  if (fd_ >= 0) os::close_quietly(fd_);
  drop_temporary();
}

namespace {

// open_listed's answer where the path has changed since its listing.
constexpr int kLookInFull = -1;

}  // namespace

// A path whose listing said what stands there: a new file needs only its
// temporary, a regular file one look for its permissions.
int FileUnit::open_listed(const std::string& path, Standing standing) {
  target_ = path;
  if (standing == Standing::RegularFile) {
    if (os::describe_path(path, old_) != 0 || !old_.regular) return kLookInFull;
    // Refused where an open for writing would be.
    if (int code = os::writable(path, old_); code != 0) return code;
    had_old_ = true;
    if (int made = create_temporary(); made != 0) unsafe(made);
    return 0;
  }
  return create_temporary();
}

int FileUnit::open(WhenMissing missing, Standing standing) {
  const std::string path = native_path(name_);
  if (standing != Standing::Unknown && missing == WhenMissing::CreateWithRecords) {
    if (int code = open_listed(path, standing); code != kLookInFull) {
      open_ = code == 0;
      return code;
    }
  }
  bool nothing_there = false;
  target_ = follow_links_ ? os::resolve_links(path, nothing_there) : path;
  // The old file is opened for writing first, so that the replacement is
  // refused exactly where writing the file would be.
  int code = nothing_there ? ENOENT : os::open_existing(target_, fd_, follow_links_);
  if (code == ENOENT && missing == WhenMissing::CreateEmpty) code = os::open_or_create(target_, fd_, follow_links_);
  if (code == 0) {
    had_old_ = os::describe(fd_, old_) == 0;
    // Its replacement is made ready now: where none can be made, the run
    // stops before the file is touched.
    if (had_old_ && old_.regular) {
      if (int made = create_temporary(); made != 0) unsafe(made);
    }
  } else if (code == ENOENT) {
    // A new file: its temporary is made now, so that a missing directory is
    // found at the open.
    code = create_temporary();
  }
  open_ = code == 0;
  return code;
}

void FileUnit::unsafe(int code) {
  if (fd_ >= 0) os::close_quietly(fd_);
  fd_ = -1;
  const bool resolved = target_ != native_path(name_);
  const std::string& shown = resolved ? target_ : name_;
  const std::size_t cut = shown.find_last_of(resolved ? "/\\" : "\\");
  throw UnsafeReplace{name_, cut == std::string::npos ? std::string() : shown.substr(0, cut), code};
}

int FileUnit::create_temporary() {
  std::string temporary = target_ + std::string(kTemporaryEnding);
  // Named for removal before it exists: a signal that arrives during the
  // call that creates it is handled when that call returns.
  os::remove_on_interrupt(temporary);
  // Made with the old file's mode, which most often makes take_over's
  // calls needless.
  const unsigned mode = had_old_ ? old_.mode : 0666;
  int code = os::create_new(temporary, temporary_fd_, mode);
  if (code == EEXIST && os::remove(temporary) == 0) code = os::create_new(temporary, temporary_fd_, mode);
  if (code != 0) {
    os::keep_on_interrupt(temporary);
    return code;
  }
  temporary_ = temporary;
  if (had_old_) os::take_over(temporary_fd_, old_);
  return 0;
}

void FileUnit::drop_temporary() {
  if (temporary_fd_ >= 0) os::close_quietly(temporary_fd_);
  temporary_fd_ = -1;
  if (!temporary_.empty()) {
    os::remove(temporary_);
    os::keep_on_interrupt(temporary_);
    temporary_.clear();
  }
}

void FileUnit::write_list(std::initializer_list<OutItem> items) {
  serigen::write_list(pending_, kFileRecordEnd, items);
  write_ahead_if_large();
}

void FileUnit::write_ahead_if_large() {
  constexpr std::size_t kPiece = 64 * 1024;
  if (replaced_ || staged_ || temporary_fd_ < 0 || pending_.size() < kPiece) return;
  if (int code = os::write_all(temporary_fd_, pending_); code != 0) write_failed(code);
  written_ += static_cast<std::int64_t>(pending_.size());
  pending_.clear();
}

void FileUnit::write_failed(int code, std::string_view more) {
  drop_temporary();
  fail_io(kWriteError, unit_, name_, (code != 0 ? os::error_text(code) : std::string()) + std::string(more));
}

void FileUnit::write_temporary() {
  int code = os::write_all(temporary_fd_, pending_);
  if (code == 0) os::written(temporary_fd_, temporary_);
  int closed = os::close(temporary_fd_);
  temporary_fd_ = -1;
  if (code == 0) code = closed;
  if (code != 0) write_failed(code);
  staged_ = true;
}

void FileUnit::stage() {
  if (!open_ || replaced_ || staged_ || temporary_fd_ < 0) return;  // nothing to write ahead
  write_temporary();
}

// The first records: the whole file at once.
void FileUnit::replace_whole() {
  replaced_ = true;
  if (had_old_ && !old_.regular) {
    // A device keeps no length to cut; a failed cut there is no failure.
    os::truncate(fd_, 0);
    if (int code = os::write_all(fd_, pending_); code != 0) write_failed(code);
    return;
  }
  if (!staged_) write_temporary();
  if (fd_ >= 0) {
    os::close_quietly(fd_);  // the old file, only read for its permissions
    fd_ = -1;
  }
  if (int renamed = os::replace(temporary_, target_); renamed != 0) write_failed(renamed);
  os::keep_on_interrupt(temporary_);
  temporary_.clear();
  size_ = written_ + static_cast<std::int64_t>(pending_.size());
}

void FileUnit::flush() {
  if (!open_) {
    pending_.clear();  // a unit whose open failed (and was reported) keeps nothing
    return;
  }
  if (pending_.empty() && (replaced_ || written_ == 0)) return;
  if (!replaced_) {
    replace_whole();
  } else {
    if (fd_ < 0) {
      if (int code = os::open_append(target_, fd_); code != 0) write_failed(code);
    }
    if (int code = os::write_all(fd_, pending_); code != 0) {
      // Records go out whole or not at all: a write cut short (no room, a
      // size limit) is cut back to the records before it.
      const bool cut_back = !had_old_ || old_.regular ? os::truncate(fd_, size_) == 0 : true;
      write_failed(code, cut_back ? "" : "; it may end in a cut line");
    }
    size_ += static_cast<std::int64_t>(pending_.size());
  }
  pending_.clear();
}

void FileUnit::close() {
  if (!open_) return;
  flush();
  open_ = false;
  drop_temporary();  // a new file that got no records is not made
  if (fd_ >= 0) {
    // Records appended to a file replaced before (the chain list).
    if (replaced_ && (!had_old_ || old_.regular)) os::written(fd_, target_);
    int code = os::close(fd_);
    fd_ = -1;
    if (code != 0) write_failed(code);
  }
}

int regular_file_at(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return ec && ec.value() != ENOENT ? ec.value() : ENOENT;
  return std::filesystem::is_regular_file(status) ? 0 : os::kNotAFile;
}

int read_whole_file(const std::string& path, std::size_t limit, std::string& text) {
  if (int code = regular_file_at(path); code != 0) return code;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return EIO;
  // In pieces, so that the memory taken follows the file, not the bound.
  text.clear();
  char piece[64 * 1024];
  while (text.size() < limit && in) {
    in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, limit - text.size())));
    text.append(piece, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return EIO;
  os::whole_file_read(path);
  return 0;
}

std::string no_such_file(std::string_view path) {
  const std::filesystem::path p(native_path(path));
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (p.is_absolute() || ec) return "no such file";
  return "no such file in " + shown_name(here.string());
}

}  // namespace serigen
