// The run, in order: banners, locks, questions, the series' files, closing
// lines; every write of the run is done here.
#include "serigen/driver.h"

#include <array>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "format/file_unit.h"
#include "format/os.h"
#include "serigen/answer_file.h"
#include "serigen/answers.h"
#include "serigen/calendar.h"
#include "serigen/chain_list.h"
#include "serigen/event_directory.h"
#include "serigen/check.h"
#include "serigen/check_report.h"
#include "serigen/event_writer.h"
#include "serigen/extension.h"
#include "serigen/grid.h"
#include "serigen/inputs.h"
#include "serigen/json_output.h"
#include "serigen/name_table.h"
#include "serigen/own_files.h"
#include "serigen/questionnaire.h"
#include "serigen/run_lock.h"
#include "serigen/schema.h"
#include "serigen/scratch.h"
#include "serigen/series.h"
#include "serigen/stop.h"

namespace serigen {

namespace {

constexpr std::string_view kSeeInfo = "Please see file evt_info.txt for information re: this run";
// Banner lines are 56 characters: a row of asterisks, or text between two.
constexpr std::string_view kEdge = "********************************************************";
constexpr std::string_view kBlank = "*                                                      *";
constexpr std::string_view kVersion = "*                Version 10_2_15                       *";

constexpr std::array<std::string_view, 9> kStartBanner = {
    kEdge,
    kBlank,
    "*                 VALDORAN (R)                         *",
    kBlank,
    "*                Program tollex                        *",
    kVersion,
    kBlank,
    kBlank,
    kEdge,
};
constexpr std::array<std::string_view, 4> kClosingLines = {
    "A file called event\\events_to_follow.txt",
    "has been written",
    "This list can be used in the first event file",
    "of a connected set of events",
};
constexpr std::array<std::string_view, 10> kClosingBanner = {
    kEdge,
    kBlank,
    "*                  VALDORAN (R)                        *",
    kBlank,
    "*           Program tollex    Jan. 17 2020             *",
    kBlank,
    kVersion,
    kBlank,
    kBlank,
    kEdge,
};

// The event directory must be there before anything is asked, and writable
// for a run that writes. Reports name it where the user put it; --plan is
// advice only for a person at a terminal.
void check_event_directory(const Console& con, const RunOptions& options, bool writing) {
  std::error_code ec;
  const auto status = std::filesystem::status(native_path("event"), ec);
  const std::string place = shown_place(options.directory, "event");
  std::string what;
  if (!std::filesystem::exists(status)) {
    what = "no event directory: " + place + " does not exist";
  } else if (!std::filesystem::is_directory(status)) {
    what = "no event directory: " + place + " is not a directory";
  }
  if (!what.empty()) {
    stop_with_message("serigen: " + what +
                      "; run serigen in the model's working directory, which holds a writable event directory "
                      "(create it with: mkdir " + place + ")");
  }
  if (const int code = writing ? os::writable_directory(native_path("event")) : 0; code != 0) {
    stop_with_message("serigen: the event directory " + place + " cannot be written (" + os::error_text(code) +
                      "); make it writable" +
                      (con.interactive ? ", or run serigen --plan, which writes nothing" : ""));
  }
}

// Temporary files that an interrupted or killed run left beside event files,
// of any series: this run holds the lock on the event directory.
void remove_unfinished_files() {
  const std::string directory = native_path("event");
  std::vector<std::string> unfinished;
  os::list_directory(directory, [&](const os::DirectoryEntry& entry) {
    if (entry.name.size() > kTemporaryEnding.size() && entry.name.ends_with(kTemporaryEnding)) {
      unfinished.emplace_back(entry.name);
    }
  });
  for (const std::string& name : unfinished) os::remove((std::filesystem::path(directory) / name).string());
}

template <std::size_t N>
void say_lines(Console& con, const std::array<std::string_view, N>& lines) {
  for (std::string_view line : lines) say(con, {line});
}

void warn_no_events(Console& con, std::int32_t count) {
  if (count < 1) warn(con, "the number of events is " + std::to_string(count) + ", so no event file is written");
}

// What the scratch files hold: temp1.fls the date of the last event
// reached, temp2.fls the first event's name, temp3.fls the last event's
// file names, temp5.fls the step records of the last event after the first
// (a series of one event leaves it as it was).
struct ScratchRecords {
  std::string date;
  std::string first_name;
  std::string names;
  std::string step;
};

void write_scratch_files(const ScratchRecords& r) {
  std::vector<ScratchFile> files;
  if (!r.step.empty()) files.push_back({"temp5.fls", r.step});
  files.insert(files.end(), {{"temp1.fls", r.date}, {"temp2.fls", r.first_name}, {"temp3.fls", r.names}});
  replace_scratch_files(files);
}

// Two event paths of the series that are one file (a link or a hard link to
// another event file of the series): writing one event would write over
// another, so the run stops before anything is written.
void refuse_one_file_at_two_paths(EventDirectory& event_directory, const Series& series) {
  const auto both = event_directory.one_file_at_two_paths(series);
  if (!both) return;
  stop_with_message("serigen: " + excerpt(both->first.trimmed()) + " and " + excerpt(both->second.trimmed()) +
                    " are one file (a link or a hard link), so one event would be written over the other; give each "
                    "event a file of its own; nothing was written");
}

// --save-config: the answers as an answer file, replaced whole, never over
// an event file of the series.
void save_answers(const std::string& path, const Answers& answers, const Series& series) {
  refuse_event_file(path, series);
  // An editor checks the file against the schema of the serigen that wrote
  // it, where that schema is installed.
  const std::string schema = installed_schema_url("answers");
  const std::string text =
      (schema.empty() ? "" : "#:schema " + schema + std::string(kFileRecordEnd)) + answer_file_text(answers);
  FileUnit file(kUnitSavedAnswers, path);
  if (int code = file.open(WhenMissing::CreateWithRecords); code != 0) {
    fail_io("open error", kUnitSavedAnswers, path, os::error_text(code));
  }
  file.put_records(text);
  file.close();
}

// The series of the answers; a series that cannot be reckoned stops the
// run here, with its lines, before the first event.
Series reckon_series(Console& con, const Answers& answers) {
  if (answers.event_count >= 1) check_series(con, answers.months_per_event, answers.start);
  return Series(answers);
}

// --no-clobber: the run does not start over event files that exist (of
// the events after the `listed` ones that --extend keeps).
void refuse_to_clobber(const Answers& series, std::int64_t listed) {
  // A series that cannot be reckoned stops the run first.
  if (series.event_count < 1 || !can_be_reckoned(series.months_per_event, series.start)) return;
  std::vector<std::string> existing;
  for (const SeriesEvent& p : Series(series)) {
    if (p.number <= listed) continue;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(native_path(p.file.trimmed()), ec))) {
      existing.emplace_back(p.file.trimmed());
    }
  }
  if (existing.empty()) return;
  std::string list;
  for (std::size_t k = 0; k < existing.size() && k < 3; ++k) list += (k > 0 ? ", " : "") + existing[k];
  if (existing.size() > 3) list += " and " + std::to_string(existing.size() - 3) + " more";
  stop_with_message("serigen: --no-clobber: event files of this series exist already: " + list +
                    "; nothing was written");
}

// Data directories that --inputs, --missing or --check could not search.
void warn_unreadable(Console& con, const RunOptions& options, const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    warn(con, "the data directory " + shown_place(options.directory, directory) +
                  " cannot be searched; its files count as missing");
  }
}

// --check: the series of the list judged, under the locks; exit 3 when it
// is broken.
void check(Console& con, const RunOptions& options) {
  const SeriesCheck series = check_series(CheckFor::Check, "--check", options.inputs, options.directory);
  if (series.inputs) warn_unreadable(con, options, series.inputs->unreadable);
  show_check(con, series, options.quiet, options.json);
  if (series.broken()) stop_with_message("", kExitBroken);
}

// --plan and --inputs: the answers, then the series as a table, the data
// files it names (as a table, a grid, or the paths of the missing ones), or
// both as one JSON document; nothing is written but the answer file of
// --save-config.
void look(Console& con, const RunOptions& options, const GivenAnswers& given, std::int64_t listed) {
  // --json and --missing put out nothing but their own lines, and ask nothing.
  const std::string_view asks_nothing = options.json ? "--json" : options.missing ? "--missing" : "";
  const bool quiet = options.quiet || !asks_nothing.empty();
  Answers answers = ask_questions(con, Stage::Series, given, {}, quiet, asks_nothing);
  const Series series = reckon_series(con, answers);
  if (answers.event_count >= 1) {
    answers = ask_questions(con, Stage::Model, given, answers, quiet, asks_nothing);
    if (!options.save_config.empty()) save_answers(options.save_config, answers, series);
  }
  const auto say_line = [&](const std::string& line) { say_as_is(con, line); };
  const DroppedLines dropped = lines_dropped_from_the_list(series);
  if (dropped.too_large > 0) warn(con, dropped_lines_text(dropped));
  if (options.json) {
    warn_unreadable(con, options,
                    json_document({&series, listed, options.inputs ? &answers : nullptr, &dropped}, say_line));
  } else if (options.missing) {
    warn_unreadable(con, options, for_each_missing_path(series, answers, say_line));
  } else {
    if (options.plan) {
      show_plan(con, series, listed);
      if (dropped.count > 0) {
        say_as_is(con, " " + dropped_lines_text(dropped));
        say(con, {});
      }
    }
    if (options.inputs) {
      const InputsReport inputs = find_inputs(series, answers);
      warn_unreadable(con, options, inputs.unreadable);
      const auto say_shown = [&](const std::string& line) {
        if (line.empty()) return say(con, {});
        say_as_is(con, " " + line);
      };
      if (options.grid) {
        draw_grid(series, answers, inputs, con.columns, say_shown);
      } else {
        for (const std::string& line : inputs_table(inputs)) say_shown(line);
      }
      say(con, {});
    }
  }
  warn_no_events(con, answers.event_count);
}

void run(Console& con, const RunOptions& options, const CommandRunner& run_command) {
  const bool writes = !options.plan && !options.inputs && !options.check;
  // A closed pipe at the console stops a run that writes as any failing
  // console write does, at an event boundary with its report; a run that
  // only looks ends quietly with its reader.
  if (writes) os::report_closed_pipes();
  if (!options.quiet && !options.json && !options.missing) {
    say_lines(con, kStartBanner);
    say(con, {});
    say(con, {kSeeInfo});
  }
  check_event_directory(con, options, writes);
  for (const std::string& w : options.warnings) warn(con, w);
  // The chain list and the event files are read only under the locks, so
  // that what --extend grows and --no-clobber judges is what is there when
  // the run writes.
  const RunLocks locks(con, writes ? LockFor::Writing : LockFor::Reading, options.directory);
  if (writes) remove_unfinished_files();
  if (options.check) return check(con, options);
  // --extend and --until: the series that the chain list names gives every
  // answer, and its events are there already. --inputs alone looks at that
  // series.
  Extension extension;
  const bool grows = options.extend > 0 || options.until;
  if (grows || options.series_of_the_list) {
    extension = series_to_extend(options.extend, options.until, options.directory);
    for (const std::string& w : extension.warnings) warn(con, w);
    if (!extension.nothing_to_add.empty() && !options.quiet && !options.json) {
      say_as_is(con, " " + extension.nothing_to_add);
    }
    if (writes && options.until && extension.more == 0) return;
  }
  const GivenAnswers& given = extension.listed == 0 ? options.given : extension.given;
  const std::int64_t listed = grows ? extension.listed : 0;
  if (!writes) return look(con, options, given, listed);
  Answers answers = ask_questions(con, Stage::Series, given, {}, options.quiet);
  if (options.no_clobber) refuse_to_clobber(answers, listed);
  // The list is opened here, where the classic dialogue opens it, so that
  // what stops or warns does so before the questions that follow; and
  // closed again unchanged, so that no temporary stands before the first
  // event file.
  FileUnit chain(kUnitChainList, kChainListPath, Links::Refuse);
  const bool listing = open_chain_list(con, chain);
  chain.close();

  // The scratch files are written just before the first event file, and
  // again when the run ends: with the records of the last event reached.
  ScratchRecords scratch;
  bool reached = false;
  std::optional<EventDirectory> event_directory;
  try {
    const Series series = reckon_series(con, answers);
    for (const SeriesEvent& e : series) {
      if (e.number == 1) scratch.first_name = name_records(e.event);
      // The list is replaced by all its lines, old and new, with the first
      // new event.
      if (e.number <= listed) continue;
      const bool first = e.number == listed + 1;
      if (first) {
        answers = ask_questions(con, Stage::Model, given, answers, options.quiet);
        if (!options.save_config.empty()) save_answers(options.save_config, answers, series);
      }
      const NameTable names = build_name_table(answers.basin, answers.designation, e.event.name);
      scratch.date = date_records(e.event);
      scratch.names = names.records;
      if (e.number > 1) scratch.step = e.step_records;
      if (first) {
        // A list that names events the new one will not is said to shrink.
        const DroppedLines dropped = lines_dropped_from_the_list(series);
        const std::string note = dropped_lines_text(dropped);
        if (dropped.too_large > 0) {
          warn(con, note);
        } else if (dropped.count > 0) {
          warn(con, note + "; their event files stay, no longer listed");
        }
        overwrite_warning(con, !options.yes, run_command, options.quiet, dropped.count > 0 ? note : "");
        // What stands at the event paths, from one listing taken after the
        // pause, whose commands may have changed the directory.
        event_directory.emplace(answers.designation);
        refuse_one_file_at_two_paths(*event_directory, series);
        // The list is opened again, its temporary made, only now: a run
        // stopped or killed before this point leaves nothing behind.
        if (listing) open_chain_list(con, chain);
        for (const SeriesEvent& old : series) {
          if (old.number > listed) break;
          list_event(chain, old.file);
        }
        write_scratch_files(scratch);
        reached = true;
      }
      write_event(con, answers, e.event, names.files, event_directory->at(e.event.name));
      confirm_event(con, names.files.event, chain, options.quiet);
    }
  } catch (...) {
    // A stop at an event leaves that event's scratch files, as a run always
    // has; the stop's own report is the one given.
    if (reached) {
      try {
        write_scratch_files(scratch);
      } catch (...) {
      }
    }
    throw;
  }
  if (reached) {
    try {
      write_scratch_files(scratch);
    } catch (ProgramStop& stop) {
      // At the end, the series itself is whole.
      stop.message += "; every event file and the chain list were written";
      throw;
    }
  }
  chain.close();

  warn_no_events(con, answers.event_count);
  if (options.quiet) return;
  say_lines(con, kClosingLines);
  say(con, {});
  say_lines(con, kClosingBanner);
  say(con, {});
  say(con, {kSeeInfo});
}

// What was said on the console comes before the message on the error
// stream, also when both go to one place.
int end_with(Console& con, std::string_view message, int status) {
  try {
    flush_console(con);
  } catch (const IoFailure& f) {
    con.err << io_failure_report(f) << '\n' << std::flush;
    return kExitIoError;
  }
  if (!message.empty()) con.err << message << '\n' << std::flush;
  return status;
}

}  // namespace

int run_serigen(Console& con, const RunOptions& options, const CommandRunner& run_command) {
  try {
    run(con, options, run_command);
    // A normal ending means the files are on the disk.
    if (const int code = os::force_written_files(); code != 0) {
      return end_with(con,
                      "serigen: the files of this run could not be forced to the disk (" + os::error_text(code) +
                          "); they may not survive a power loss: run it again",
                      kExitIoError);
    }
    return end_with(con, options.quiet ? "" : "Normal ending", kExitNormal);
  } catch (const ProgramStop& stop) {
    return end_with(con, stop.message, stop.status);
  } catch (const UsageError& e) {
    return end_with(con, e.message, kExitIoError);
  } catch (const AnswerFailure& f) {
    return end_with(con, answer_failure_report(f), kExitIoError);
  } catch (const RefusedAnswer& r) {
    return end_with(con, refused_answer_report(r), kExitFailureStop);
  } catch (const UnsafeReplace& u) {
    return end_with(con,
                    "serigen: cannot replace " + u.file + " safely: no temporary file can be made in " +
                        (u.directory.empty() && options.directory.empty() ? std::string("the working directory")
                                                                          : shown_place(options.directory, u.directory)) +
                        " (" +
                        os::error_text(u.code) + "); it was not changed",
                    kExitIoError);
  } catch (const IoFailure& f) {
    con.out.flush();
    con.err << io_failure_report(f) << '\n' << std::flush;
    return kExitIoError;
  } catch (const std::bad_alloc&) {
    return end_with(con, "**Allocation failed for area12 in eventsa l86**", kExitFailureStop);
  } catch (const std::exception& e) {
    // A fault of the program itself; every known failure is reported above.
    return end_with(con, std::string("serigen: internal error: ") + e.what(), kExitFailureStop);
  }
}

}  // namespace serigen
