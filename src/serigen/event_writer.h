// The event writer: one complete 99-line event file.
#pragma once

#include <string>

#include "format/console.h"
#include "format/file_unit.h"
#include "serigen/answers.h"
#include "serigen/calendar.h"
#include "serigen/name_table.h"

namespace serigen {

// Each keyed line gives its keyword in these first columns; its value, a
// file name among them, follows. Readers of event files read by them.
inline constexpr std::size_t kKeywordColumns = 30;

// The 99 lines of the event file, each ended by CR LF, appended to `out`.
void format_event(std::string& out, const Answers& answers, const Event& event, const EventFiles& files);

// Writes the event file at files.event, replacing an older one whole;
// `standing` is what a listing of the event directory found there. A file
// that cannot be opened is reported, with the system's reason, and stops
// the run.
void write_event(Console& con, const Answers& answers, const Event& event, const EventFiles& files,
                 Standing standing = Standing::Unknown);

}  // namespace serigen
