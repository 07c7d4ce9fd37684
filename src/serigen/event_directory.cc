// The event directory listed once: what stands at each event path, and
// two event paths that are one file.
#include "serigen/event_directory.h"

#include <algorithm>
#include <map>
#include <set>

namespace serigen {

namespace {

constexpr std::string_view kEventDirectory = "event";
constexpr std::size_t kDateLength = 8;

// The date of an event file's name, or 0 when it is not eight digits.
std::uint32_t date_of(std::string_view name) {
  if (name.size() < kDateLength) return 0;
  std::uint32_t date = 0;
  for (char c : name.substr(0, kDateLength)) {
    if (c < '0' || c > '9') return 0;
    date = date * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return date;
}

// Whether the rest of a name is the series' ending: on Windows, whose file
// names have no letter case, without it.
bool same_ending(std::string_view a, std::string_view b) {
#ifdef _WIN32
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
#else
  return a == b;
#endif
}

}  // namespace

EventDirectory::EventDirectory(const Fixed<8>& designation) : designation_(designation) {
  const std::string sample(event_file_name(designation, Fixed<8>("00000000")).trimmed());
  ending_ = sample.substr(kEventDirectory.size() + 1 + kDateLength);
  const int code = os::list_directory(native_path(kEventDirectory), [&](const os::DirectoryEntry& d) {
    const std::uint32_t date = date_in_name(d.name);
    if (date == 0) return;
    entries_.push_back({date, static_cast<std::uint32_t>(d.type), 0, static_cast<std::uint32_t>(d.inode),
                        static_cast<std::uint32_t>(d.inode >> 32)});
  });
  listed_ = code == 0;
  if (!listed_) {
    entries_ = {};
    return;
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.date < b.date; });
}

std::uint32_t EventDirectory::date_in_name(std::string_view name) const {
  const std::uint32_t date = date_of(name);
  return date != 0 && same_ending(name.substr(kDateLength), ending_) ? date : 0;
}

const EventDirectory::Entry* EventDirectory::find(std::uint32_t date) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), date,
                             [](const Entry& e, std::uint32_t d) { return e.date < d; });
  return it != entries_.end() && it->date == date ? &*it : nullptr;
}

std::string EventDirectory::path_of(std::uint32_t date) const {
  std::string digits = std::to_string(date);
  digits.insert(0, kDateLength - std::min(kDateLength, digits.size()), '0');
  return native_path(std::string(kEventDirectory) + "\\" + digits + ending_);
}

Standing EventDirectory::at(const Fixed<8>& event_name) const {
  if (!listed_) return Standing::Unknown;
  const Entry* e = find(date_of(event_name.view()));
  if (e == nullptr) return Standing::Nothing;
  return e->entry_type() == os::EntryType::File ? Standing::RegularFile : Standing::Unknown;
}

std::optional<EventDirectory::Key> EventDirectory::key_of(const Entry& e, const os::FileId& directory) const {
  const os::EntryType type = e.entry_type();
  if (type != os::EntryType::Link && type != os::EntryType::Unknown && e.inode() != 0) {
    return Key{{directory.device, e.inode()}, {}};
  }
  const std::string path = path_of(e.date);
  Key key;
  if (os::file_identity(path, key.id) == 0) {
    // A device is written in place, and what is not a file stops the run
    // at it: only a regular file can be written over by another event.
    return regular_file_at(path) == 0 ? std::optional<Key>(key) : std::nullopt;
  }
  // A dangling link: the file that writing through it would make.
  bool missing = false;
  const std::string target = os::resolve_links(path, missing);
  const std::size_t cut = target.find_last_of("/\\");
  const std::string parent = cut == std::string::npos ? "." : target.substr(0, cut);
  if (missing || os::file_identity(parent, key.id) != 0) return std::nullopt;  // nothing can be made there
  key.name = target.substr(cut == std::string::npos ? 0 : cut + 1);
  return key;
}

std::optional<std::pair<FileName, FileName>> EventDirectory::one_file_at_two_paths(const Series& series) {
  os::FileId directory;
  if (!listed_ || os::file_identity(native_path(kEventDirectory), directory) != 0) return std::nullopt;
  // By inode: entries that share one are hard links of one file, and a
  // link's target in the event directory is found by its inode. Only
  // those, and the links, are looked at further.
  auto by_inode = [](const Entry& a, const Entry& b) { return a.inode() < b.inode(); };
  std::sort(entries_.begin(), entries_.end(), by_inode);
  bool any = false;
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    Entry& e = entries_[k];
    const bool shared = e.inode() != 0 && ((k > 0 && entries_[k - 1].inode() == e.inode()) ||
                                           (k + 1 < entries_.size() && entries_[k + 1].inode() == e.inode()));
    const bool link = e.entry_type() == os::EntryType::Link || e.entry_type() == os::EntryType::Unknown;
    if (!shared && !link) continue;
    e.suspect = 1;
    any = true;
  }
  // Event files that links point to, and event paths where a dangling link
  // would make its file.
  std::set<std::uint32_t> made_through_links;
  for (Entry& e : entries_) {
    const os::EntryType type = e.entry_type();
    if (type != os::EntryType::Link && type != os::EntryType::Unknown) continue;
    const std::optional<Key> target = key_of(e, directory);
    if (!target || target->id.device != directory.device) continue;
    if (!target->name.empty()) {
      const std::uint32_t date = target->id == directory ? date_in_name(target->name) : 0;
      if (date != 0) made_through_links.insert(date);
      continue;
    }
    Entry key{};
    key.inode_low = static_cast<std::uint32_t>(target->id.inode);
    key.inode_high = static_cast<std::uint32_t>(target->id.inode >> 32);
    auto [from, to] = std::equal_range(entries_.begin(), entries_.end(), key, by_inode);
    for (auto it = from; it != to; ++it) it->suspect = 1;
  }
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.date < b.date; });
  if (!any) return std::nullopt;
  // The series in order: what each path that may be one file with another
  // is, against those before it.
  std::map<Key, FileName> seen;
  for (const SeriesEvent& p : series) {
    const std::uint32_t date = date_of(p.event.name.view());
    const Entry* e = find(date);
    std::optional<Key> key;
    if (e != nullptr && e->suspect != 0) {
      key = key_of(*e, directory);
    } else if (e == nullptr && made_through_links.contains(date)) {
      const std::string path = path_of(date);
      key = Key{directory, path.substr(kEventDirectory.size() + 1)};
    }
    if (!key) continue;
    auto [it, fresh] = seen.emplace(std::move(*key), p.file);
    if (!fresh) return std::pair{it->second, p.file};
  }
  return std::nullopt;
}

}  // namespace serigen
