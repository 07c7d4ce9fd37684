// The 99-line event file: its lines formatted from the answers and the
// event, and the file written.
#include "serigen/event_writer.h"

#include <array>

#include "format/file_unit.h"
#include "format/pattern.h"
#include "serigen/answer_rules.h"
#include "serigen/questions.h"
#include "serigen/stop.h"

namespace serigen {

namespace {

// Keyword fields are 30 columns wide; keyword-only lines 36.
using Keyword = Fixed<30>;
using BareKeyword = Fixed<36>;

// The patterns are Fortran-style edit descriptors. An is a character field n columns wide, and a
// bare A takes the item's own width. F5.2 is a real in five columns with two decimals, I5 is an
// integer in five columns, nX skips columns, and quoted text is written as it stands.
constexpr Pattern kMark{"('#')"};
constexpr Pattern kFixedValue{"(A30,A)"};
constexpr Pattern kYear{"(A30,A4)"};
constexpr Pattern kTwoChars{"(A30,A2)"};
constexpr Pattern kAnswer{"(A30,A1)"};
constexpr Pattern kRate{"(A30,F5.2)"};
constexpr Pattern kCount{"(A30,I5)"};
constexpr Pattern kReference{"(A30,A30)"};
constexpr Pattern kDataFile{"(A30,A6,A8,A8)"};
// The ending is a bare A because the legacy ending "_capa.r2c" has nine characters and would not
// fit the A8 of kDataFile.
constexpr Pattern kLegacyFile{"(A30,A6,A8,A)"};
// A{n} takes its width from the FieldWidth item that data_file_line passes first, which it sets
// from the designation's trimmed length.
constexpr Pattern kDesignatedFile{"(A30,A6,A8,'_',A{n},A8)"};
constexpr Pattern kKeywordOnly{"(A36)"};
constexpr Pattern kEmpty{"()"};
// This pattern is written with no items: the keyword, the skipped columns and the count "00" are
// all part of it.
constexpr Pattern kChainCount{"(':noeventstofollow',17X,'00')"};
constexpr Pattern kEnd{"('eof')"};

// Switch lines 9 to 38, in order. A line that carries an answer is named
// by its question in the question table; the others always read "n".
constexpr std::array<std::string_view, 30> kSwitchKeywords = {
    ":snwflg",   ":sedflg",  ":vapflg",   ":smrflg", ":resinflg", ":tbcflg",       ":resumflg", ":contflg",
    ":routeflg", ":crseflg", ":kenueflg", ":picflg", ":wetflg",   ":modelflg",     ":shdflg",   ":trcflg",
    ":frcflg",   ":initflg", ":hdrflg",   ":grdflg", ":ntrlflg",  ":nudgeflg",     ":resetflg", ":divertflg",
    ":pafflg",   ":fliflg",  ":lakeflg",  ":iceflg", ":FEWSflg",  ":netCDFoutflg",
};
// This table is built at compile time. Each switch keyword maps to the YesNo member of Answers
// that carried_on gives for it, or to null where no question is carried on that keyword.
// format_event reads this array and kSwitchKeywords side by side, by index.
constexpr auto kSwitchAnswers = [] {
  std::array<YesNo Answers::*, kSwitchKeywords.size()> answers{};
  for (std::size_t i = 0; i < kSwitchKeywords.size(); ++i) answers[i] = carried_on(kSwitchKeywords[i]);
  return answers;
}();
// The build fails when a question names a carried_on keyword that kSwitchKeywords lacks, because
// that question would be counted here but never written.
static_assert(
    [] {
      std::size_t carried = 0;
      for (const Question& q : kQuestions) carried += q.carried_on.empty() ? 0 : 1;
      std::size_t written = 0;
      for (auto answer : kSwitchAnswers) written += answer != nullptr ? 1 : 0;
      return carried == written;
    }(),
    "every answer carried on a switch line has its line");

// Lines 41 to 47: fixed factors.
struct Factor {
  const char* keyword;
  const char* value;
};
// Each value is written whole under the unsized A of kFixedValue, so its leading blank stays and
// the number fills five columns.
constexpr std::array<Factor, 7> kFactors = {{
    {":rainconvfactor", " 1.00"},
    {":eventprecipscalefactor", " 1.00"},
    {":precipscalefactor", " 0.00"},
    {":eventsnowscalefactor", " 0.00"},
    {":snowscalefactor", " 0.00"},
    {":eventtempscalefactor", " 0.00"},
    {":tempscalefactor", " 0.00"},
}};

// Data-file lines: keyword, directory, ending after the event name. A line
// with a designated ending is one of the four gridded lines whose name
// follows the designation; the ending given first is then the legacy one.
struct DataFile {
  const char* keyword;
  const char* directory;
  const char* ending;
  // This is null for every station and hydrometric line, and data_file_line then writes the plain
  // kDataFile form.
  const char* designated_ending = nullptr;
};
constexpr std::array<DataFile, 8> kStationFiles = {{
    {":pointsoilmoisture", "moist\\", "_psm.pt2"},
    {":pointprecip", "raing\\", "_rag.tb0"},
    {":pointHourlyPrecip", "hrlpp\\", "_rag.tb0"},
    {":pointDailyPrecip", "dlypp\\", "_rag.tb0"},
    {":pointtemps", "tempg\\", "_tag.tb0"},
    {":pointsnow", "snowg\\", "_snw.tb0"},
    {":pointdrain", "drain\\", "_drn.tb0"},
    {":pointdsnow", "dsnow\\", "_dsn.tb0"},
}};
constexpr std::array<DataFile, 7> kHydrometricFiles = {{
    {":streamflowdatafile", "strfw\\", "_str.tb0"},
    {":reservoirreleasefile", "resrl\\", "_rel.tb0"},
    {":reservoirinflowfile", "resrl\\", "_rin.tb0"},
    {":diversionflowfile", "diver\\", "_div.tb0"},
    {":snowcoursefile", "snow1\\", "_crs.pt2"},
    {":initlakelevel", "level\\", "_ill.pt2"},
    {":observedlakelevel", "level\\", "_lvl.tb0"},
}};
// A null directory marks a keyword-only line.
constexpr std::array<DataFile, 19> kGriddedFiles = {{
    {":griddedmodelfile", "model\\", "_capa.r2c", "_pcp.r2c"},
    {":griddedinitsnowweq", "snow1\\", "_swe.r2c"},
    {":griddedinitsoilmoisture", "moist\\", "_gsm.r2c"},
    {":griddedinitlzs", nullptr, nullptr},
    {":griddedrainfile", "radcl\\", "_met.r2c", "_pcp.r2c"},
    {":griddedHourlyPrecip", "hrlgp\\", "_met.r2c"},
    {":griddedDailyPrecip", "dlygp\\", "_met.r2c"},
    {":griddedsnowfile", nullptr, nullptr},
    {":griddedtemperaturefile", "tempr\\", "_tem.r2c", "_tmp.r2c"},
    {":griddeddailydifference", "tempr\\", "_dif.r2c", "_dif.r2c"},
    {":griddedhumidity", "humid\\", "_hum.r2c"},
    {":griddedwindspd", "winds\\", "_spd.r2c"},
    {":griddedwinddir", "winds\\", "_dir.r2c"},
    {":griddedsnow", "snowg\\", "_snw.r2c"},
    {":griddeddrain", "drain\\", "_drn.r2c"},
    {":griddeddsnow", "dsnow\\", "_dsn.r2c"},
    {":griddedrunoff", "runof\\", "_rff.r2c"},
    {":griddedrecharge", "rchrg\\", "_rch.r2c"},
    {":griddedleakage", "lkage\\", "_lkg.r2c"},
}};

// EventText appends to a string it does not own. Each call writes one record in pattern P, ended
// by kFileRecordEnd, so a line's layout is set by its pattern rather than by the caller.
struct EventText {
  std::string& out;
  template <const Pattern& P, class... Items>
  void line(const Items&... items) {
    write_checked<P>(out, kFileRecordEnd, items...);
  }
  void mark() { line<kMark>(); }
};

// This picks one of four layouts. A null directory gives the keyword alone in 36 columns, no
// designated ending gives the plain form, and a legacy designation gives the legacy ending.
// Otherwise the designated name is written: a designation of "ab" followed by blanks trims to
// length 2, so A{n} becomes A2 and the model line names model\, the event name, _ab and _pcp.r2c.
void data_file_line(EventText& t, const DataFile& f, const Fixed<8>& event_name, const Fixed<8>& designation) {
  if (f.directory == nullptr) {
    t.line<kKeywordOnly>(BareKeyword(f.keyword));
  } else if (f.designated_ending == nullptr) {
    t.line<kDataFile>(Keyword(f.keyword), f.directory, event_name, f.ending);
  } else if (legacy_naming(designation)) {
    t.line<kLegacyFile>(Keyword(f.keyword), f.directory, event_name, f.ending);
  } else {
    // The designation field is as wide as the designation without its
    // trailing blanks.
    t.line<kDesignatedFile>(FieldWidth{static_cast<float>(len_trim(designation.view()))}, Keyword(f.keyword),
                            f.directory, event_name, designation, f.designated_ending);
  }
}

}  // namespace

void format_event(std::string& out, const Answers& answers, const Event& event, const EventFiles& files) {
  const Name& designation = answers.designation;
  EventText t{out};
  // Header.
  t.mark();
  t.line<kFixedValue>(Keyword(":filetype"), ".evt ");
  t.line<kFixedValue>(Keyword(":fileversionno"), "9.9  ");
  t.line<kYear>(Keyword(":year"), event.year_text);
  t.line<kTwoChars>(Keyword(":month"), event.month_text);
  t.line<kTwoChars>(Keyword(":day"), event.day_text);
  t.line<kTwoChars>(Keyword(":hour"), event.hour_text);
  t.mark();
  // Switches.
  for (std::size_t i = 0; i < kSwitchKeywords.size(); ++i) {
    if (kSwitchAnswers[i] != nullptr) {
      t.line<kAnswer>(Keyword(kSwitchKeywords[i]), answers.*kSwitchAnswers[i]);
    } else {
      t.line<kFixedValue>(Keyword(kSwitchKeywords[i]), "n    ");
    }
  }
  t.mark();
  // Initial state and factors.
  t.line<kFixedValue>(Keyword(":intsoilmoisture"), "0.25 0.25 0.25 0.25 0.25");
  for (const Factor& f : kFactors) t.line<kFixedValue>(Keyword(f.keyword), f.value);
  // F5.2 writes a rate of 1.5 as " 1.50".
  t.line<kRate>(Keyword(":disaggregate"), answers.rate);
  t.mark();
  // Time settings.
  t.line<kCount>(Keyword(":hoursraindata"), event.hours);
  t.line<kCount>(Keyword(":hoursflowdata"), event.hours);
  t.line<kCount>(Keyword(":deltat_report"), answers.report_step);
  t.mark();
  // Model files.
  t.line<kReference>(Keyword(":basinfilename"), files.basin);
  t.line<kReference>(Keyword(":parfilename"), files.parameters);
  t.line<kReference>(Keyword(":channelparfile"), files.channel_parameters);
  t.line<kReference>(Keyword(":pointdatalocations"), files.point_locations);
  t.mark();
  for (const DataFile& f : kStationFiles) data_file_line(t, f, event.name, designation);
  t.mark();
  for (const DataFile& f : kHydrometricFiles) data_file_line(t, f, event.name, designation);
  // The empty record keeps the line count at 99; without it, every gridded line would move up one.
  t.line<kEmpty>();
  t.mark();
  for (const DataFile& f : kGriddedFiles) data_file_line(t, f, event.name, designation);
  t.mark();
  // Chain section.
  t.line<kChainCount>();
  t.mark();
  t.line<kEnd>();
}

void write_event(Console& con, const Answers& answers, const Event& event, const EventFiles& files,
                 Standing standing) {
  // The unit is opened before any text is made, so a failed open stops the run with nothing
  // formatted. All 99 lines are then built in memory and handed to the unit in a single
  // put_records call.
  FileUnit unit(kUnitScratch, files.event.trimmed());
  // A nonzero status is the open's failure; it is reported with open_error_text's wording and
  // again as a raw number before the run stops.
  if (int status = unit.open(WhenMissing::CreateWithRecords, standing); status != 0) {
    report(con, "serigen: cannot open " + std::string(files.event.trimmed()) + ": " +
                    open_error_text(status, Links::Follow));
    // The report shows the path in the 256 columns the file name table holds.
    say(con, {"problem opening", Fixed<256>(files.event.view()), "in write_event @ line 15"});
    say(con, {"ios=", static_cast<std::int32_t>(status), " possible problem: lile is locked"});
    stop_with_message("program aborted in write_event");
  }
  std::string text;
  format_event(text, answers, event, files);
  unit.put_records(text);
  unit.close();
}

}  // namespace serigen
