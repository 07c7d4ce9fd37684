/*
 * Unit tests of the question table and of the two readers of an answer, one for a line typed at
 * the console and one for a value given whole. One test formats the worked example's event file
 * again with each question's answer changed, and compares it line by line with the unchanged text,
 * so each answer is tied to exactly the lines it writes. The others check that each table row is
 * complete. They also check, case by case, what read_console_answer keeps from a line, whether it
 * reports the change, and which lines it refuses. The last test checks which whole values
 * read_given_answer takes or refuses.
 */
#include "serigen/questions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "format/io_error.h"
#include "serigen/answer_rules.h"
#include "serigen/event_writer.h"
#include "serigen/worked_example.h"
#include "test_support.h"

namespace serigen {
namespace {

// Splits on CR LF and returns each line without its end; text after the last CR LF is not
// returned.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  // For "a\r\nb\r\n": p 0 finds e 1 and gives "a"; p 3 finds e 4 and gives "b"; p 6 finds no CR
  // LF, which ends the loop.
  for (std::size_t p = 0, e; (e = text.find("\r\n", p)) != std::string::npos; p = e + 2) {
    lines.push_back(text.substr(p, e - p));
  }
  return lines;
}

// Walks the table: each answer, given a value other than the golden file's,
// changes exactly the event-file lines that carry it (numbered from 1), and
// no other. The lines are this test's own knowledge of the file's layout.
TEST(QuestionTable, EachAnswerChangesExactlyItsOwnLines) {
  // These four lines change when the designation leaves the legacy names. They are numbered from
  // 1, like the set `changed` built below.
  const std::set<int> gridded_by_designation = {77, 81, 85, 86};
  // Maps each question key to a value that differs from the worked example's, and to the set of
  // event-file lines that this value must change; an empty set means no line may change.
  const std::map<std::string_view, std::pair<std::string, std::set<int>>> carried = {
      {"designation", {"CaPA", gridded_by_designation}},
      {"report-step", {"24", {52}}},
      {"snow", {"n", {9}}},
      {"snow-factor", {"25", {}}},  // no file carries it
      {"disaggregate", {"n", {12}}},
      {"rate", {"0.5", {48}}},
      {"evaporation", {"n", {11}}},
      {"reservoir-inflow", {"n", {13}}},
      {"wetland", {"n", {21}}},
      {"diversions", {"n", {32}}},
      {"lake-evaporation", {"n", {35}}},
      {"ice", {"n", {36}}},
      {"basin", {"saug", {54, 55, 56, 57}}},
  };
  // The golden text is built from the example's own file names. The answers are the legacy names,
  // "y" to every y/n question, rate 2.5, step 1 and basin gr10k.
  const test::WorkedExample golden = test::worked_example();
  std::string golden_text;
  format_event(golden_text, golden.answers, golden.event, golden.files);
  const std::vector<std::string> golden_lines = lines_of(golden_text);
  for (const Question& q : kQuestions) {
    // Series-stage questions shape the whole series rather than one file, so they are skipped. The
    // designation is kept because it picks the file names that the event file carries.
    if (q.stage == Stage::Series && q.key != "designation") continue;  // the series, not one file
    auto it = carried.find(q.key);
    // A question added to kQuestions without an entry in `carried` fails here, so the map must
    // grow with the table.
    ASSERT_NE(it, carried.end()) << q.key << " has no expected lines here";
    Answers answers = golden.answers;
    // The replacement goes through read_given_answer, so each value in `carried` must be one that
    // this reader takes whole.
    set_answer(answers, q, read_given_answer(q, it->second.first));
    // File names are rebuilt from the changed basin and designation, because those two answers
    // reach the event file only through its file names.
    const EventFiles files = build_name_table(answers.basin, answers.designation, golden.event.name).files;
    std::string text;
    format_event(text, answers, golden.event, files);
    const std::vector<std::string> lines = lines_of(text);
    // Both texts must have the same number of lines. A value that added or removed lines would
    // shift every later line, and the comparison would blame lines the answer does not carry.
    ASSERT_EQ(lines.size(), golden_lines.size()) << q.key;
    std::set<int> changed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Index i is line i + 1 of the file, which is how `carried` numbers its lines.
      if (lines[i] != golden_lines[i]) changed.insert(static_cast<int>(i + 1));
    }
    EXPECT_EQ(changed, it->second.second) << q.key;
  }
}

// Each key must appear only once, and each row needs a prompt and a help text. A row that follows
// another must name an existing yes/no question that stands earlier in the table, so its leader is
// always asked first.
TEST(QuestionTable, RowsAreWhole) {
  std::set<std::string_view> keys;
  for (const Question& q : kQuestions) {
    EXPECT_TRUE(keys.insert(q.key).second) << q.key << " twice";
    EXPECT_FALSE(main_line(q).empty()) << q.key;
    EXPECT_FALSE(q.help.empty()) << q.key;
    if (!q.follows.empty()) {
      const Question* leader = find_question(q.follows);
      ASSERT_NE(leader, nullptr) << q.key;
      EXPECT_EQ(leader->kind, AnswerKind::YesNo) << q.key;
      EXPECT_LT(index_of(*leader), index_of(q)) << q.key;
    }
  }
}

// What the console takes from a line, and what it would change without a
// word: a cut, a dropped rest, a rounding, a lookalike of the legacy name.
TEST(ConsoleAnswers, ChangesAreNamed) {
  // `taken` is the text the reader keeps from `line`; `changed` is whether it reports the
  // difference in r.change, which the console shows as a "Not taken" hint.
  struct Case {
    std::string_view key;
    std::string line;
    std::string taken;
    bool changed;
  };
  // Worked cases: for rate, "2,5" keeps only the 2, shown as "2.00", and reports it; "2.555"
  // rounds to "2.56" and reports it. For events, "3," keeps 3 with no report, because nothing
  // follows the comma.
  const std::vector<Case> cases = {
      {"designation", "CaPA", "CaPA", false},
      {"designation", "'Ca PA'", "Ca PA", false},
      {"designation", "na", "na", false},
      {"designation", "CaPA RDRS", "CaPA", true},
      {"designation", "CaPA/2023", "CaPA", true},
      {"designation", "RDRS2023Long", "RDRS2023", true},
      {"designation", "CaPAAAA\xc3\xa9", "CaPAAAA\xc3", true},
      {"designation", "narr", "narr", true},
      {"events", "3", "3", false},
      {"events", "2 5", "2", true},
      {"events", "12, 1", "12", true},
      {"events", "3,", "3", false},
      {"rate", "2.5", "2.50", false},
      {"rate", "2,5", "2.00", true},
      {"rate", "2.555", "2.56", true},
      {"rate", "0.1", "0.10", false},
      {"snow-factor", "25", "25", false},
      {"snow-factor", "1.23456", "1.234", true},
      {"snow-factor", "", "0", false},  // an empty line is an answer: 0, as the classic dialogue read it
      {"snow", "", " ", false},
      {"start", "2010 06 15 0", "2010 06 15 00", false},
      {"designation", "RDRS2023", "RDRS2023", false},
      {"basin", "saugeen1", "saugeen1", false},
      {"start", "2010 6 15", "2010 06 15 00", false},
      {"start", "2010 06 15 00 junk", "2010 06 15 00", true},
      {"snow", "yes", "y", false},
      {"basin", "gr10k", "gr10k", false},
      {"basin", "GrandRiver10k", "GrandRiv", true},
      {"basin", "gr 10k", "gr", true},
      {"basin", " gr10k", " ", true},
      // At the console a code page's letters read as they always did.
      {"designation", "Rivi\xe8re", "Rivi\xe8re", false},
      {"basin", "Rivi\xe8re", "Rivi\xe8re", false},
  };
  // Earlier answers passed to the reader: three events of one month each, as in the session tests.
  Answers so_far;
  so_far.event_count = 3;
  so_far.months_per_event = 1;
  for (const Case& c : cases) {
    // The last argument is true, so each line is read as if typed at a terminal, where a change is
    // reported and not silently taken.
    const ConsoleReading r = read_console_answer(*find_question(c.key), c.line, so_far, true);
    EXPECT_EQ(r.taken, c.taken) << c.key << " " << c.line;
    EXPECT_EQ(!r.change.empty(), c.changed) << c.key << " " << c.line << ": " << r.change;
  }
}

// At a terminal, these lines are refused outright rather than taken with a change. They include
// empty quotes, a lone separator, an unclosed quote, a forbidden character, a capital "Y", a step
// of 0, Windows device names, a no-break space before na, and a right-to-left override.
TEST(ConsoleAnswers, RefusedOrUnreadable) {
  Answers so_far;
  for (const auto& [key, line] : std::vector<std::pair<std::string_view, std::string>>{{"designation", "''"},
                                                                                       {"designation", "/"},
                                                                                       {"designation", ","},
                                                                                       {"designation", "'CaPA"},
                                                                                       {"designation", "'a|b'"},
                                                                                       {"snow", "Y"},
                                                                                       {"report-step", "0"},
                                                                                       {"basin", "AUX"},
                                                                                       {"basin", "prn x"},
                                                                                       {"basin", "COM0"},
                                                                                       {"basin", "aux.x"},
                                                                                       {"designation", "\xc2\xa0na"},
                                                                                       {"basin",
                                                                                        "\xe2\x80\xae"
                                                                                        "01rg"}}) {
    EXPECT_THROW(read_console_answer(*find_question(key), line, so_far, true), Refusal) << key << " " << line;
  }
  // Strict at a terminal; from a file the run stops on these later.
  EXPECT_THROW(read_console_answer(*find_question("months"), "6", so_far, true), Refusal);
  EXPECT_NO_THROW(read_console_answer(*find_question("months"), "6", so_far, false));
  // From a file, even month 13 gets past this reader; the run is stopped on it later, as the
  // comment above says.
  EXPECT_NO_THROW(read_console_answer(*find_question("start"), "2010 13 01 00", so_far, false));
  // Text that is not a number fails as a read, IoFailure, and not as a Refusal.
  EXPECT_THROW(read_console_answer(*find_question("events"), "three", so_far, true), IoFailure);
}

// Values given whole: what the files carry exactly is taken, nothing else.
TEST(GivenAnswers, TakenWholeOrRefused) {
  // Values a given answer takes whole. They include quoted blanks and apostrophes, a leading plus,
  // a start without leading zeros, an empty or word-form yes/no, exponent forms, COM10 and x.aux,
  // and a UTF-8 designation that fills 8 bytes exactly.
  const std::vector<std::pair<std::string_view, std::string>> taken = {
      {"designation", "Ca PA"},
      {"designation", "na"},
      {"designation", "it's"},
      {"events", "0"},
      {"events", "+3"},
      {"months", "12"},
      {"start", "2010 6 15"},
      {"start", "2012 02 29 23"},
      {"start", "2010 06 15 0"},
      {"designation", "RDRS2023"},
      {"basin", "saugeen1"},
      {"snow", ""},
      {"snow", "true"},
      {"snow", "no"},
      {"snow-factor", "1e1"},
      {"rate", "2.50"},
      {"rate", "-9.99"},
      {"basin", "gr#1'"},
      {"basin", "COM10"},
      {"basin", "x.aux"},
      {"designation", "Rivi\xc3\xa8re"},  // 8 bytes of UTF-8
      {"rate", "0"},
      {"rate", "0.01"},
      {"snow-factor", "3e38"},
  };
  for (const auto& [key, text] : taken) {
    EXPECT_NO_THROW(read_given_answer(*find_question(key), text)) << key << " " << text;
  }
  // A start of four numbers with a one-digit hour still reads as the full Date 2010-06-15 hour 0.
  EXPECT_EQ(std::get<Date>(read_given_answer(*find_question("start"), "2010 06 15 0")), (Date{2010, 6, 15, 0}));
  EXPECT_EQ(std::get<Name>(read_given_answer(*find_question("basin"), "saugeen1")), Name("saugeen1"));
  // A given value is never cut or rounded. Anything the files could not carry exactly is refused,
  // even where the console would take it with a change: "CaPA " with a trailing blank, "3 ",
  // "2.555", or a basin longer than 8 bytes.
  const std::vector<std::pair<std::string_view, std::string>> refused = {
      {"designation", "CaPA2023x"},
      {"designation", "CaPA "},
      {"designation", "nasa"},
      {"designation", ""},
      {"events", "3.0"},
      {"events", "2 5"},
      {"events", "3 "},
      {"months", "6"},
      {"start", "2010 06 15 00 x"},
      {"start", "2010-06-15"},
      {"snow", "Y"},
      {"snow", "yellow"},
      {"snow-factor", "1,0"},
      {"snow-factor", "inf"},
      {"rate", "2.555"},
      {"rate", "100"},
      {"basin", "gr 10k"},
      {"basin", "GrandRiver"},
      {"basin", "aux"},
      {"report-step", "1.5"},
      // Device names of Windows, judged before the first dot.
      {"basin", "COM0"},
      {"basin", "lpt9"},
      {"basin", "aux.x"},
      {"basin", "COM1.x"},
      {"basin", "com\xc2\xb9"},
      {"basin", "LPT\xc2\xb3"},
      // Names that look like others.
      {"designation", " na"},
      {"designation", " CaPA"},
      {"designation", "\xc2\xa0na"},  // no-break space
      {"designation",
       "\xe2\x80\xae"
       "APaC"},                             // right-to-left override: shown as CaPA
      {"designation", "Ca\xe2\x80\x8bPA"},  // zero-width space
      {"designation", "x\xc2\x9b"},         // C1 control
      {"basin", "gr\xe3\x80\x80"},          // ideographic space
      {"designation", "Rivi\xe8re"},        // a code page's letter: not UTF-8
      // Values that the files would show as other values.
      {"rate", "1e-300"},
      {"rate", "0.001"},
      {"snow-factor", "1e39"},
  };
  // Every refused value must throw Refusal specifically, not some other failure.
  for (const auto& [key, text] : refused) {
    EXPECT_THROW(read_given_answer(*find_question(key), text), Refusal) << key << " " << text;
  }
}

}  // namespace
}  // namespace serigen
