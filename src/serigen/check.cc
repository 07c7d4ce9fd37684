// --check: the listed series read once, event by event, and its problems.
// The list is read in a first pass with every event file it names, then
// again, without the files, to follow the calendar from event to event
// once the series' answers are known.
#include "serigen/check.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "format/file_unit.h"
#include "format/fixed_text.h"
#include "format/io_error.h"
#include "format/os.h"
#include "serigen/answer_rules.h"
#include "serigen/calendar.h"
#include "serigen/chain_list.h"
#include "serigen/name_table.h"
#include "serigen/questions.h"
#include "serigen/read_back.h"
#include "serigen/series.h"

namespace serigen {

bool SeriesCheck::broken() const {
  for (const ProblemKindRow& row : kProblemKinds) {
    if (row.breaks && counts[static_cast<std::size_t>(row.kind)] > 0) return true;
  }
  return false;
}

bool SeriesCheck::differs() const {
  for (const ProblemKindRow& row : kProblemKinds) {
    if (!row.breaks && counts[static_cast<std::size_t>(row.kind)] > 0) return true;
  }
  return false;
}

namespace {

// What reading the file of an event that its line names found: four bytes
// an event.
struct ListedEvent {
  std::int32_t read : 2 = 0;    // 1: it reads as an event file
  std::int32_t hour : 6 = 0;    // of its date lines, 0 to 23
  std::int32_t hours : 24 = 0;  // its five columns hold -9999 to 99999
};

// Which file an event's path reaches, in twelve bytes; sorted, two paths
// that are one file stand side by side.
struct Reached {
  std::uint32_t file_high;
  std::uint32_t file_low;
  std::uint32_t device : 8;  // an index into the devices met
  std::uint32_t event : 24;
  bool same_file(const Reached& other) const {
    return file_high == other.file_high && file_low == other.file_low && device == other.device;
  }
  bool operator<(const Reached& other) const {
    return std::tie(file_high, file_low) < std::tie(other.file_high, other.file_low) ||
           (file_high == other.file_high && file_low == other.file_low &&
            (device < other.device || (device == other.device && event < other.event)));
  }
};
static_assert(sizeof(ListedEvent) == 4 && sizeof(Reached) == 12);

// The answers that event files carry, each distinct set once, with the
// events that carry it.
struct AnswerSet {
  Answers answers;
  std::uint32_t not_taken = 0;  // a bit per question whose answer the files do not give
  std::int64_t count = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> events;  // as ranges, in order
};

// The answers compared between files: all that an event file carries but
// months per event, which the calendar judges.
bool compared(const Question& q) {
  return q.key != "events" && q.key != "start" && q.key != "snow-factor" && q.key != "months";
}

std::uint32_t bit(const Question& q) { return 1u << index_of(q); }

// Whether both sets give a question, and give it differently.
bool differ(const AnswerSet& a, const AnswerSet& b, const Question& q) {
  if (((a.not_taken | b.not_taken) & bit(q)) != 0) return false;
  if (!is_asked(q, a.answers) || !is_asked(q, b.answers)) return false;
  return answer_of(a.answers, q) != answer_of(b.answers, q);
}

void set_key(const FileAnswers& f, std::string& key) {
  key.clear();
  for (const Question& q : kQuestions) {
    if (!compared(q)) continue;
    if ((f.not_taken_questions & bit(q)) != 0) {
      key += '\x1e';
    } else if (is_asked(q, f.answers)) {
      key += answer_text(q, answer_of(f.answers, q));
    }
    key += '\x1f';
  }
}

std::uint32_t name_number(std::string_view name) {
  std::uint32_t n = 0;
  for (char c : name) n = n * 10 + static_cast<std::uint32_t>(c - '0');
  return n;
}

bool same_designation(std::string_view a, std::string_view b) {
#ifdef _WIN32
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
#else
  return a == b;
#endif
}

// "event 1", "events 1 and 2", "events 1 to 3, 5 and 7": at most a few
// ranges named, then how many more events.
std::string events_text(const std::vector<std::pair<std::int64_t, std::int64_t>>& ranges) {
  constexpr std::size_t kNamed = 6;
  std::vector<std::string> items;
  std::int64_t total = 0;
  std::int64_t named = 0;
  for (const auto& [from, to] : ranges) {
    total += to - from + 1;
    if (items.size() >= kNamed) continue;
    named += to - from + 1;
    if (to == from + 1) {
      items.push_back(std::to_string(from));
      items.push_back(std::to_string(to));
    } else {
      items.push_back(std::to_string(from) + (to > from ? " to " + std::to_string(to) : ""));
    }
  }
  if (named < total) items.push_back(std::to_string(total - named) + " more");
  std::string text = total == 1 ? "event " : "events ";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string shown_value(const Question& q, const AnswerValue& value) {
  const std::string text = answer_text(q, value);
  return text.empty() ? "blank" : excerpt(text);
}

// The event that a file of this name holds: its date lines from the name,
// its hour line as read, its hours by the calendar, or by the classic leap
// rule where the file reckons them so (a difference of its own). Months
// per event 1 or 12.
Event event_as_named(const Event& read, const EventPath& parts, std::int32_t months_per_event) {
  Event named = split_start(Date{parts.year, parts.month, parts.day, 0}).first;
  named.hour_text = read.hour_text;
  named.hours =
      read.hours == old_rule_event_length(months_per_event, named) ? read.hours : event_length(months_per_event, named);
  return named;
}

class Checker {
 public:
  Checker(CheckFor purpose, std::string_view reader, const std::string& directory)
      : purpose_(purpose), reader_(reader), directory_(directory) {}

  SeriesCheck run(bool inputs) {
    reserve();
    read_files();
    choose_answers();
    follow_calendar();
    if (purpose_ == CheckFor::Check) find_unlisted();
    find_one_files();
    compare_answers();
    if (inputs && check_.answers) look_for_inputs();
    return std::move(check_);
  }

 private:
  // Counts a problem; `make` gives it, with its words, only while problems
  // of its kind are kept.
  template <class Make>
  void add(ProblemKind kind, Make make) {
    const auto k = static_cast<std::size_t>(kind);
    if (kept_[k] < kKeptProblems) {
      ++kept_[k];
      check_.problems.push_back(make());
    }
    ++check_.counts[k];
  }
  template <class Text>
  void add(ProblemKind kind, std::int64_t event, const std::string& file, Text text) {
    add(kind, [&] { return Problem{.kind = kind, .event = event, .file = file, .text = text()}; });
  }
  static std::string who(std::int64_t event) { return "event " + std::to_string(event) + ": "; }

  std::uint32_t device_index(std::uint64_t device) {
    const auto at = std::find(devices_.begin(), devices_.end(), device);
    if (at != devices_.end()) return static_cast<std::uint32_t>(at - devices_.begin());
    devices_.push_back(device);
    return static_cast<std::uint32_t>(devices_.size() - 1);
  }

  // A record per event file, made room for at once: growing the records as
  // the list is read would hold them twice over while they move.
  void reserve() {
    ChainListReader list;
    std::string line;
    std::size_t paths = 0;
    while (list.next(line)) paths += event_path_parts(strip_blanks(line)) ? 1 : 0;
    listed_.reserve(paths);
    reached_.reserve(paths);
    if (purpose_ == CheckFor::Check) listed_names_.reserve(paths);
  }

  // The first pass: every line, and the file of every line that names one.
  void read_files() {
    ChainListReader list;
    stop_unless_readable(list, reader_, directory_);
    std::string line;
    EventFileText file;
    std::int64_t event = 0;
    while (list.next(line)) {
      const std::string_view text = strip_blanks(line);
      if (text.empty()) continue;
      ++event;
      last_set_.reset();
      path_ = text;
      const std::string& path = path_;
      const std::optional<EventPath> parts = event_path_parts(path);
      if (!parts) {
        add(ProblemKind::NotAnEventPath, [&] {
          return Problem{.kind = ProblemKind::NotAnEventPath,
                         .event = event,
                         .line = static_cast<std::size_t>(list.line_number()),
                         .text = who(event) + "line " + std::to_string(list.line_number()) + " of " +
                                 std::string(kChainListPath) + " names no event file: \"" + excerpt(text) + "\""};
        });
        continue;
      }
      // The file just read, named again: the calendar names the repeat,
      // and the file is not read twice.
      if (path == repeated_path_) {
        listed_.push_back(listed_.back());
        count_votes(repeated_);
        count_in_set(*repeated_set_, event);
        continue;
      }
      repeated_path_.clear();
      ListedEvent& listed = listed_.emplace_back();
      try {
        read_event_file(path, file);
      } catch (const ReadBackError& e) {
        if (e.failure == ReadBackFailure::Missing) {
          if (purpose_ == CheckFor::Check)
            add(ProblemKind::MissingFile, event, path, [&] { return who(event) + excerpt(path) + " is not there"; });
        } else if (e.failure == ReadBackFailure::NotAFile) {
          add(ProblemKind::NotAFile, event, path, [&] {
            return who(event) + excerpt(path) +
                   (e.why == "not a regular file" ? " is not a regular file" : ": " + e.why);
          });
        } else {
          add(ProblemKind::NotAnEventFile, [&] { return not_an_event_file(event, e); });
        }
        continue;
      }
      // Past the numbers the records hold (a hostile list), paths are not
      // compared for identity.
      if (event < (1 << 24) && devices_.size() < 255) {
        reached_.push_back({static_cast<std::uint32_t>(file.identity.inode >> 32),
                            static_cast<std::uint32_t>(file.identity.inode), device_index(file.identity.device),
                            static_cast<std::uint32_t>(event)});
      }
      FileAnswers answers;
      try {
        answers = answers_of(file);
      } catch (const ReadBackError& e) {
        add(ProblemKind::NotAnEventFile, [&] { return not_an_event_file(event, e); });
        continue;
      }
      listed.read = 1;
      listed.hour = answers.hour;
      listed.hours = answers.event.hours;
      if (answers.event.name.view() != parts->name) {
        add(ProblemKind::NotTheNext, [&] {
          return Problem{.kind = ProblemKind::NotTheNext,
                         .event = event,
                         .file = path,
                         .text = who(event) + excerpt(path) + " holds the date lines of " +
                                 excerpt(std::string(answers.event.year_text.view()) + " " +
                                         std::string(answers.event.month_text.view()) + " " +
                                         std::string(answers.event.day_text.view())) +
                                 ", not those of its name",
                         .what = "dates"};
        });
      }
      count_votes(answers);
      take_set(answers, event);
      std::int64_t count = 0;
      const auto k = static_cast<std::size_t>(ProblemKind::UnwrittenLine);
      // The lines are compared with what serigen writes for the event its
      // name gives, so a date or hours line edited by hand is the line
      // named, not every line that follows from it. A file that holds
      // another event whole (a copy, a link) is compared with that event:
      // the fewer lines are named.
      const Event as_read = answers.event;
      // Hours that fit neither length leave the months to the series so far.
      const std::int32_t months = answers.answers.months_per_event != 0 ? answers.answers.months_per_event
                                  : month_votes_[1] > month_votes_[0]   ? 12
                                                                        : 1;
      answers.event = event_as_named(as_read, *parts, months);
      std::vector<LineDifference> unwritten = unwritten_lines(file, answers, kKeptProblems - kept_[k], count);
      answers.event = as_read;
      if (as_read.name.view() != parts->name) {
        std::int64_t as_dated = 0;
        std::vector<LineDifference> lines = unwritten_lines(file, answers, kKeptProblems - kept_[k], as_dated);
        if (as_dated < count) {
          unwritten = std::move(lines);
          count = as_dated;
        }
      }
      for (const LineDifference& d : unwritten) {
        add(ProblemKind::UnwrittenLine, [&] {
          return Problem{.kind = ProblemKind::UnwrittenLine,
                         .event = event,
                         .file = path,
                         .line = d.line,
                         .text = who(event) + excerpt(path) + ":" + std::to_string(d.line) + ": " + d.why,
                         .what = d.keyword,
                         .found = d.there,
                         .expected = d.writes};
        });
        --count;
      }
      check_.counts[k] += count;
      repeated_path_ = path;
      repeated_ = std::move(answers);
      repeated_set_ = last_set_;
    }
    check_.events = event;
    stop_if_empty(event, reader_);
  }

  void count_votes(const FileAnswers& f) {
    if (f.answers.months_per_event == 1) ++month_votes_[0];
    if (f.answers.months_per_event == 12) ++month_votes_[1];
    ++hour_votes_[static_cast<std::size_t>(f.hour)];
    last_months_ = f.answers.months_per_event;
    last_hour_ = f.hour;
  }

  Problem not_an_event_file(std::int64_t event, const ReadBackError& e) {
    return Problem{
        .kind = ProblemKind::NotAnEventFile,
        .event = event,
        .file = e.file,
        .line = e.line,
        .text = who(event) + excerpt(e.file) + (e.line > 0 ? ":" + std::to_string(e.line) : "") + ": " + e.why};
  }

  void take_set(const FileAnswers& f, std::int64_t event) {
    set_key(f, key_);
    auto at = set_index_.find(key_);
    if (at == set_index_.end()) {
      at = set_index_.emplace(key_, sets_.size()).first;
      sets_.push_back({f.answers, f.not_taken_questions, 0, {}});
    }
    count_in_set(at->second, event);
  }

  void count_in_set(std::size_t index, std::int64_t event) {
    AnswerSet& set = sets_[index];
    ++set.count;
    if (!set.events.empty() && set.events.back().second == event - 1) {
      set.events.back().second = event;
    } else {
      set.events.emplace_back(event, event);
    }
    last_set_ = index;
  }

  // The series' answers, months per event and hour.
  void choose_answers() {
    if (purpose_ == CheckFor::Extend && last_set_) {
      reference_ = last_set_;
      months_ = last_months_;
      hour_ = last_hour_;
    } else {
      for (std::size_t i = 0; i < sets_.size(); ++i) {
        // On a tie, the set of the later event.
        if (!reference_ || sets_[i].count > sets_[*reference_].count ||
            (sets_[i].count == sets_[*reference_].count &&
             sets_[i].events.back().second > sets_[*reference_].events.back().second)) {
          reference_ = i;
        }
      }
      months_ = month_votes_[0] > month_votes_[1] ? 1 : month_votes_[1] > month_votes_[0] ? 12 : last_months_;
      std::int64_t most = 0;
      for (int h = 0; h < 24; ++h) {
        if (hour_votes_[h] > most || (hour_votes_[h] == most && most > 0 && h == last_hour_)) {
          most = hour_votes_[h];
          hour_ = h;
        }
      }
      if (most == 0) hour_.reset();
    }
    check_.hour_known = hour_.has_value();
    if (reference_) designation_ = sets_[*reference_].answers.designation;
  }

  // The second pass: each event against the one the calendar gives after
  // the event before it.
  void follow_calendar() {
    ChainListReader list;
    stop_unless_readable(list, reader_, directory_);
    std::string line;
    std::int64_t event = 0;
    std::size_t next_listed = 0;
    std::optional<Event> previous;
    std::int64_t previous_event = 0;
    std::string previous_path;
    std::string path;
    std::string records;
    SeriesStart start;
    while (list.next(line)) {
      const std::string_view text = strip_blanks(line);
      if (text.empty()) continue;
      ++event;
      path = text;
      const std::optional<EventPath> parts = event_path_parts(path);
      if (!parts || next_listed >= listed_.size()) continue;
      const ListedEvent& listed = listed_[next_listed++];
      Event here;
      here.year = parts->year;
      here.month = parts->month;
      here.name = parts->name;
      if (!previous) {
        start = split_start(Date{parts->year, parts->month, parts->day, hour_.value_or(0)});
        if (!designation_) designation_ = Name(parts->designation.empty() ? "na" : parts->designation);
        check_.start = Date{parts->year, parts->month, parts->day, hour_.value_or(0)};
        const FileName own = event_file_name(*designation_, here.name);
        if (path != own.trimmed()) not_the_series_file(event, path, std::string(own.trimmed()));
      } else {
        if (months_ == 0) months_ = infer_months(*previous, here, start);
        Event expected = *previous;
        for (std::int64_t k = previous_event; k < event; ++k) expected = step_event(expected, months_, start, records);
        const FileName own_name = event_file_name(*designation_, expected.name);
        if (path != own_name.trimmed()) {
          add(ProblemKind::NotTheNext, [&] {
            const std::string own(own_name.trimmed());
            const std::string_view name = parts->name;
            std::string how = "gap";
            std::string said = " leaves a gap: the series has " + excerpt(own) + " after " + excerpt(previous_path);
            if (name == previous->name.view() && previous_event == event - 1) {
              how = "repeat";
              said = " repeats the event before it: the series has " + excerpt(own) + " after it";
            } else if (name < expected.name.view()) {
              how = "overlap";
              said =
                  " overlaps the events before it: the series has " + excerpt(own) + " after " + excerpt(previous_path);
            } else if (name == expected.name.view()) {
              how = "designation";
              said = " is not the series' event file " + excerpt(own);
            }
            return Problem{.kind = ProblemKind::NotTheNext,
                           .event = event,
                           .file = path,
                           .text = who(event) + excerpt(path) + said,
                           .what = how,
                           .expected = own};
          });
        }
      }
      const std::int32_t months = months_ == 0 ? 1 : months_;
      if (listed.read) check_file_against_calendar(event, path, here, listed, months);
      // The names the list gives, for the event files it does not name: a
      // name repeated on the next line is kept once.
      const std::uint32_t name = name_number(parts->name);
      if (purpose_ == CheckFor::Check && (listed_names_.empty() || listed_names_.back() != name) &&
          (parts->designation.empty() ? legacy_naming(*designation_)
                                      : same_designation(parts->designation, designation_->trimmed()))) {
        listed_names_.push_back(name);
      }
      previous = here;
      previous_event = event;
      previous_path = path;
      check_.end =
          add_hours(Date{parts->year, parts->month, parts->day, hour_.value_or(0)}, event_length(months, here));
    }
    if (months_ == 0) months_ = 1;
    if (reference_ && check_.start) {
      Answers answers = sets_[*reference_].answers;
      answers.start = *check_.start;
      answers.months_per_event = months_;
      answers.event_count = static_cast<std::int32_t>(std::min<std::int64_t>(check_.events, INT32_MAX));
      check_.answers = answers;
    }
  }

  static std::int32_t infer_months(const Event& previous, const Event& here, const SeriesStart& start) {
    std::string records;
    return step_event(previous, 12, start, records).name == here.name ? 12 : 1;
  }

  void not_the_series_file(std::int64_t event, const std::string& path, const std::string& own) {
    add(ProblemKind::NotTheNext, [&] {
      return Problem{.kind = ProblemKind::NotTheNext,
                     .event = event,
                     .file = path,
                     .text = who(event) + excerpt(path) + " is not the series' event file " + excerpt(own),
                     .what = "designation",
                     .expected = own};
    });
  }

  void check_file_against_calendar(std::int64_t event, const std::string& path, const Event& here,
                                   const ListedEvent& listed, std::int32_t months) {
    if (hour_ && listed.hour != *hour_) {
      add(ProblemKind::NotTheNext, [&] {
        return Problem{.kind = ProblemKind::NotTheNext,
                       .event = event,
                       .file = path,
                       .text = who(event) + excerpt(path) + " starts at hour " + two_digits(listed.hour) +
                               " where the series starts at " + two_digits(*hour_),
                       .what = "hour"};
      });
    }
    const std::int32_t length = event_length(months, here);
    if (listed.hours == length) return;
    if (listed.hours == old_rule_event_length(months, here)) {
      add(ProblemKind::OldLeapRule, event, path,
          [&] { return who(event) + old_leap_rule_text(excerpt(path), listed.hours); });
      return;
    }
    add(ProblemKind::NotTheNext, [&] {
      return Problem{.kind = ProblemKind::NotTheNext,
                     .event = event,
                     .file = path,
                     .text = who(event) + excerpt(path) + " has " + std::to_string(listed.hours) + " hours where its " +
                             (months == 12 ? "year" : "month") + " has " + std::to_string(length),
                     .what = "hours"};
    });
  }

  static std::string two_digits(int v) {
    return std::string(1, static_cast<char>('0' + v / 10 % 10)) + char('0' + v % 10);
  }

  // Event files of the series' designation and form in the event
  // directory that the list does not name, listed once.
  void find_unlisted() {
    if (!designation_) return;
    std::sort(listed_names_.begin(), listed_names_.end());
    std::vector<std::string> unlisted;
    std::int64_t count = 0;
    std::string path;
    os::list_directory(native_path("event"), [&](const os::DirectoryEntry& entry) {
      path.assign("event\\").append(entry.name);
      const std::optional<EventPath> parts = event_path_parts(path);
      if (!parts) return;
      const bool ours = parts->designation.empty() ? legacy_naming(*designation_)
                                                   : !legacy_naming(*designation_) &&
                                                         same_designation(parts->designation, designation_->trimmed());
      if (!ours || std::binary_search(listed_names_.begin(), listed_names_.end(), name_number(parts->name))) return;
      // An event file: a regular file, or a link to one.
      if (entry.type != os::EntryType::File && regular_file_at(native_path(path)) != 0) return;
      if (unlisted.size() < kKeptProblems) unlisted.push_back(path);
      ++count;
    });
    std::sort(unlisted.begin(), unlisted.end());
    for (const std::string& path : unlisted) {
      add(ProblemKind::Unlisted, 0, path,
          [&] { return excerpt(path) + " is in the event directory but not in the list"; });
    }
    check_.counts[static_cast<std::size_t>(ProblemKind::Unlisted)] += count - std::ssize(unlisted);
  }

  // Two lines whose paths reach one file: a link, a hard link, or on
  // Windows another letter case. The same path twice is a repeat, which the
  // calendar names.
  void find_one_files() {
    std::sort(reached_.begin(), reached_.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::size_t i = 0; i < reached_.size();) {
      std::size_t j = i + 1;
      while (j < reached_.size() && reached_[j].same_file(reached_[i])) {
        if (pairs.size() < 2 * kKeptProblems)
          pairs.emplace_back(std::uint32_t{reached_[i].event}, std::uint32_t{reached_[j].event});
        ++j;
      }
      i = j;
    }
    reached_ = {};
    if (pairs.empty()) return;
    // The paths of those events, from the list once more.
    std::map<std::int64_t, std::string> paths;
    for (const auto& [a, b] : pairs) {
      paths[a];
      paths[b];
    }
    ChainListReader list;
    std::string line;
    std::int64_t event = 0;
    while (list.next(line)) {
      const std::string_view text = strip_blanks(line);
      if (text.empty()) continue;
      if (auto at = paths.find(++event); at != paths.end()) at->second = text;
    }
    for (const auto& pair : pairs) {
      const std::int64_t a = pair.first;
      const std::int64_t b = pair.second;
      const std::string& first = paths[a];
      const std::string& second = paths[b];
      if (first == second) continue;
      add(ProblemKind::OneFile, [&] {
        return Problem{.kind = ProblemKind::OneFile,
                       .event = a,
                       .file = first,
                       .text = "events " + std::to_string(a) + " and " + std::to_string(b) + ": " + excerpt(first) +
                               " and " + excerpt(second) + " are one file (a link or a hard link)",
                       .other_event = b,
                       .other_file = second};
      });
    }
  }

  // Per answer and value, the events whose files give another value than
  // the series'.
  void compare_answers() {
    if (!reference_) return;
    const AnswerSet& series = sets_[*reference_];
    for (const Question& q : kQuestions) {
      if (!compared(q)) continue;
      using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;
      std::map<std::string, std::pair<AnswerValue, Ranges>> values;
      for (std::size_t i = 0; i < sets_.size(); ++i) {
        if (i == *reference_ || !differ(sets_[i], series, q)) continue;
        const AnswerValue value = answer_of(sets_[i].answers, q);
        Ranges& events = values.try_emplace(answer_text(q, value), value, Ranges{}).first->second.second;
        events.insert(events.end(), sets_[i].events.begin(), sets_[i].events.end());
      }
      for (auto& [text, entry] : values) {
        const AnswerValue& value = entry.first;
        auto& events = entry.second;
        std::sort(events.begin(), events.end());
        std::string label(q.key);
        std::replace(label.begin(), label.end(), '-', ' ');
        const AnswerValue series_value = answer_of(series.answers, q);
        add(ProblemKind::OtherAnswers, [&] {
          return Problem{.kind = ProblemKind::OtherAnswers,
                         .event = events.front().first,
                         .text = label + " " + shown_value(q, value) + " in " + events_text(events) + " of " +
                                 std::to_string(check_.events) +
                                 (purpose_ == CheckFor::Extend
                                      ? "; the last event has " + shown_value(q, series_value) + ", as the new ones will"
                                      : "; the series has " + shown_value(q, series_value)),
                         .what = std::string(q.key),
                         .found = answer_text(q, value),
                         .expected = answer_text(q, series_value),
                         .events = events};
        });
      }
    }
  }

  // With --inputs: every data file the series names, as --inputs finds
  // them; each missing one breaks the series.
  void look_for_inputs() {
    const Series series(*check_.answers);
    InputsReport report = find_inputs(series, *check_.answers);
    const std::vector<std::string> table = inputs_table(report);
    for (std::size_t k = 0; k < report.keywords.size(); ++k) {
      const KeywordInputs& keyword = report.keywords[k];
      if (keyword.missing() == 0) continue;
      add(ProblemKind::MissingDataFile,
          [&] { return Problem{.kind = ProblemKind::MissingDataFile, .text = table[k], .what = keyword.keyword}; });
      check_.counts[static_cast<std::size_t>(ProblemKind::MissingDataFile)] += keyword.missing() - 1;
    }
    check_.inputs = std::move(report);
  }

  CheckFor purpose_;
  std::string_view reader_;
  const std::string& directory_;  // -C DIR as given, for the places reports name
  SeriesCheck check_;
  std::array<std::size_t, kProblemKinds.size()> kept_{};
  std::vector<ListedEvent> listed_;
  std::vector<Reached> reached_;
  std::vector<std::uint64_t> devices_;
  std::unordered_map<std::string, std::size_t> set_index_;
  std::string key_;            // the answers of the file at hand, as the key of their set
  std::string path_;           // the path of the event at hand
  std::string repeated_path_;  // the path of the file just read, while the next line may name it again
  FileAnswers repeated_;
  std::optional<std::size_t> repeated_set_;
  std::vector<AnswerSet> sets_;
  std::optional<std::size_t> last_set_;  // the set of the last line, when its file gave one
  std::array<std::int64_t, 2> month_votes_{};
  std::array<std::int64_t, 24> hour_votes_{};
  std::int32_t last_months_ = 0;
  int last_hour_ = 0;
  std::optional<std::size_t> reference_;
  std::int32_t months_ = 0;
  std::optional<int> hour_;
  std::optional<Name> designation_;
  std::vector<std::uint32_t> listed_names_;
};

}  // namespace

SeriesCheck check_series(CheckFor purpose, std::string_view reader, bool inputs, const std::string& directory) {
  return Checker(purpose, reader, directory).run(inputs);
}

}  // namespace serigen
