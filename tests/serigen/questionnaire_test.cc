#include "serigen/questionnaire.h"

#include <gtest/gtest.h>

#include <sstream>

#include "format/io_error.h"
#include "serigen/stop.h"
#include "test_support.h"

namespace serigen {
namespace {

using test::run_session;
using test::ScratchDir;
using test::slurp;
namespace fs = std::filesystem;

struct PauseFixture : ::testing::Test {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  Console con{in, out, err};
  std::vector<std::string> commands;
  CommandRunner runner = [this](const std::string& c) {
    commands.push_back(c);
    out << "output of " << c << '\n';
    return 0;
  };
};

TEST_F(PauseFixture, ContinuesOnEnter) {
  in.str("\nnext\n");
  wait_for_enter(con, runner, "Hit enter to continue");
  EXPECT_EQ(out.str(), "Hit enter to continue\n");
  EXPECT_TRUE(commands.empty());
}

TEST_F(PauseFixture, AtATerminalRunsAnyOtherLineThenAsksAgain) {
  con.interactive = true;
  in.str("dir event\n   \n\nnext\n");
  wait_for_enter(con, runner, "Hit enter to continue");
  EXPECT_EQ(commands, (std::vector<std::string>{"dir event", "   "}));  // blanks too, as typed
  EXPECT_EQ(out.str(),
            "Hit enter to continue\noutput of dir event\nHit enter to continue\noutput of    \n"
            "Hit enter to continue\n");
}

// At a terminal y and n are answers, never commands: y or yes goes on, n or
// no stops before anything is written.
TEST_F(PauseFixture, AtATerminalYesGoesOnAndNoStops) {
  con.interactive = true;
  for (const char* yes : {"y", "yes", "Y", " YES "}) {
    in.clear();
    in.str(std::string(yes) + "\n");
    EXPECT_NO_THROW(wait_for_enter(con, runner, "Hit enter to continue")) << yes;
  }
  for (const char* no : {"n", "No", "NO "}) {
    in.clear();
    in.str(std::string(no) + "\n");
    try {
      wait_for_enter(con, runner, "Hit enter to continue");
      ADD_FAILURE() << no << " went on";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.status, 1);
      EXPECT_EQ(stop.message, "serigen: stopped at the overwrite warning; nothing was written");
    }
  }
  EXPECT_TRUE(commands.empty());
}

TEST_F(PauseFixture, FromAFileRunsNothing) {
  in.str("   \n\tdir\n");
  wait_for_enter(con, runner, "Hit enter to continue");  // a line of blanks continues
  try {
    wait_for_enter(con, runner, "Hit enter to continue");
    ADD_FAILURE() << "a line that is not blank was taken";
  } catch (const RefusedAnswer& r) {
    EXPECT_EQ(r.question, "Hit enter to continue");
    EXPECT_EQ(r.line, 2u);
    EXPECT_EQ(r.answer, "\tdir");
  }
  EXPECT_TRUE(commands.empty());
  in.str("");
  in.clear();
  EXPECT_THROW(wait_for_enter(con, runner, "Hit enter to continue"), AnswerFailure);
}

// The question must be on the screen before the program waits for input.
struct HeldOutput : std::streambuf {  // shows text only when flushed, like a buffered terminal
  std::string held, shown;
  int overflow(int c) override {
    held += static_cast<char>(c);
    return c;
  }
  int sync() override {
    shown += held;
    held.clear();
    return 0;
  }
};
struct WatchedInput : std::streambuf {  // notes what the screen showed when input was asked for
  HeldOutput* screen = nullptr;
  std::string data = "na\n";
  std::string seen;
  int underflow() override {
    if (gptr() != nullptr) return traits_type::eof();
    seen = screen->shown;
    setg(data.data(), data.data(), data.data() + data.size());
    return traits_type::to_int_type(data[0]);
  }
};

TEST(Questionnaire, QuestionIsShownBeforeTheRead) {
  HeldOutput screen;
  WatchedInput keyboard;
  keyboard.screen = &screen;
  std::ostream out(&screen);
  std::istream in(&keyboard);
  std::ostringstream err;
  Console con(in, out, err);
  EXPECT_THROW(ask_questions(con, Stage::Series, {}, {}), AnswerFailure);  // the answers end after the first
  EXPECT_TRUE(keyboard.seen.ends_with(" for legacy files enter:   na\n")) << keyboard.seen;
}

const std::string kRest = "1\ny\n1.0\ny\n2.5\ny\ny\ny\ny\ny\ny\n";

// At a terminal an answer that would be cut or changed is not taken: the
// hint says what would be taken and why, on one line, and the question is
// asked again; an empty line shows the question again.
TEST(Questionnaire, AtATerminalChangedAnswersAreAskedAgain) {
  struct Case {
    std::string answers;
    std::string hint;
  };
  const std::vector<Case> cases = {
      {"na\n3\n1\n2010 06 15 00\n" + kRest + "GrandRiver10k\ngr10k\n",
       " Not taken: \"GrandRiver10k\" would be taken as \"GrandRiv\": names hold at most 8 bytes; this one has 13; "
       "please answer again\n"},
      {"na\n3\n1\n2010 06 15 00\n" + kRest + "gr 10k\ngr10k\n",
       " Not taken: \"gr 10k\" would be taken as \"gr\": the basin's files are named by the characters before the "
       "first blank; please answer again\n"},
      {"narr\nna\n3\n1\n2010 06 15 00\n" + kRest + "gr10k\n",
       " Not taken: \"narr\": a designation that begins with na selects the legacy names, as na does: answer na for "
       "them, or a designation that does not begin with na; please answer again\n"},
      {"na\n3\n1\n2010 06 15 00\n" + kRest + "Rivi\xc3\xa8res\ngr10k\n",
       " Not taken: \"Rivi\xc3\xa8res\" would be taken as \"Rivi\xc3\xa8re\": names hold at most 8 bytes; this one has "
       "9 (a "
       "letter outside ASCII, such as an accented one, takes two bytes or more); please answer again\n"},
      {"''\nna\n3\n1\n2010 06 15 00\n" + kRest + "gr10k\n",
       " Not taken: expected a designation, or na for legacy names; please answer again\n"},
      {"'CaPA\nna\n3\n1\n2010 06 15 00\n" + kRest + "gr10k\n",
       " Not taken: expected a quoted text that ends on its line; please answer again\n"},
      {"\nna\n3\n1\n2010 06 15 00\n" + kRest + "gr10k\n",
       " for legacy files enter:   na\n Not taken: an empty line gives no answer here; please answer again\n enter "
       "special event"},
      {"na\n2 5\n3\n1\n2010 06 15 00\n" + kRest + "gr10k\n",
       " Not taken: \"2 5\" would be taken as \"2\": only the first value on the line is read; \"5\" is dropped; "
       "please answer again\n"},
      {"na\n3\n1\n2010 06 15 00\n1\ny\n1.0\ny\n2,5\n2.5\ny\ny\ny\ny\ny\ny\ngr10k\n",
       " Not taken: \"2,5\" would be taken as \"2.00\": only the first value on the line is read; \"5\" is dropped "
       "(a comma separates values: write the decimal point as a point, e.g. 2.5); please answer again\n"},
  };
  const std::string console_files =
      slurp(fs::path(SERIGEN_TEST_DATA) / "sessions/cases/overview_legacy_monthly/expected/event/20100615.evt");
  for (const Case& c : cases) {
    ScratchDir dir;
    auto r = run_session(c.answers + "\n\n", true);
    EXPECT_EQ(r.status, 0) << c.answers << r.err;
    EXPECT_EQ(r.err, "Normal ending\n");
    EXPECT_NE(r.out.find(c.hint), std::string::npos) << c.answers << r.out;
    EXPECT_EQ(slurp("event/20100615.evt"), console_files) << c.answers;
  }
}

// Ctrl-D (Ctrl-Z on Windows) at a terminal ends the answers at the question
// asked: no line number, which means nothing there, and no option hint.
TEST(Questionnaire, EndOfInputAtATerminal) {
  ScratchDir dir;
  auto r = run_session("na\n", true);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "serigen: end-of-file during read: the answers end before the answer to \"Enter the no of events "
            "to create:\"\n");
}

GivenAnswers given(std::initializer_list<std::pair<std::string_view, std::string>> values) {
  GivenAnswers g;
  for (const auto& [key, text] : values) {
    const Question& q = *find_question(key);
    g[index_of(q)] = GivenAnswer{read_given_answer(q, text), "--" + std::string(key), ""};
  }
  return g;
}

TEST(Questionnaire, GivenAnswersAreNotAskedAtATerminal) {
  ScratchDir dir;
  RunOptions options;
  options.given = given({{"designation", "na"}, {"events", "3"}, {"rate", "2.5"}, {"basin", "gr10k"}});
  auto r = run_session("1\n2010 06 15 00\n1\ny\n1.0\ny\ny\ny\ny\ny\ny\ny\n\n\n", true, options);
  EXPECT_EQ(r.status, 0) << r.err;
  for (const Question* q :
       {find_question("designation"), find_question("events"), find_question("rate"), find_question("basin")}) {
    EXPECT_EQ(r.out.find(main_line(*q)), std::string::npos) << q->key << " was asked";
  }
  EXPECT_NE(r.out.find(main_line(*find_question("months"))), std::string::npos);
}

// A given answer that the answers typed then leave unasked is a usage error
// when it arises, and nothing of the series is written.
TEST(Questionnaire, GivenAnswerNotAskedLaterIsAUsageError) {
  ScratchDir dir;
  RunOptions options;
  options.given = given({{"snow-factor", "25"}});
  auto r = run_session("na\n3\n1\n2010 06 15 00\n1\nn\n", false, options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "serigen: --snow-factor is given, but the answer to \"will you be running the snow melt  routines? y/n\" "
            "is not y\n");
  EXPECT_FALSE(fs::exists("event/20100615.evt"));
}

// With --yes there are no pauses, but from a file the line where the first
// pause would read must not be an answer: one answer too many means the
// answers are out of step (here an extra n made the basin "n").
TEST(Questionnaire, YesRefusesAnAnswerOutOfStep) {
  RunOptions options;
  options.yes = true;
  {
    ScratchDir dir;
    auto r = run_session("na\n3\n1\n2010 06 15 00\n1\nn\nn\nn\ny\ny\ny\ny\ny\nn\ngr10k\n", false, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "serigen: refused answer to \"Hit enter to continue\" (line 15 of the answers): an empty line continues "
              "here, not \"gr10k\"\n");
    EXPECT_FALSE(fs::exists("event/20100615.evt"));
  }
  {
    ScratchDir dir;
    auto r = run_session("na\n3\n1\n2010 06 15 00\n1\nn\nn\nn\ny\ny\ny\ny\nn\ngr10k\n", false, options);
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

}  // namespace
}  // namespace serigen
