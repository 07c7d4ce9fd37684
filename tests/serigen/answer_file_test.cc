/*
 * Checks that answers written by answer_file_text come back unchanged through read_answer_text,
 * and that the written text keeps an exact layout with CR LF line ends. read_back fills Answers
 * only from the questions the text answers, so the rest keep their defaults. Files saved in the
 * older quoted shapes still read to the names they held.
 */
#include "serigen/answer_file.h"

#include <gtest/gtest.h>

#include "serigen/worked_example.h"

namespace serigen {
namespace {

// Each question's index picks its slot in the given answers; a slot that tests false means the
// text left that question out, and set_answer is skipped for it.
Answers read_back(const std::string& text) {
  const GivenAnswers given = read_answer_text(text, "saved.toml", {});
  Answers answers;
  for (const Question& q : kQuestions) {
    if (given[index_of(q)]) set_answer(answers, q, given[index_of(q)]->value);
  }
  return answers;
}

// Every name the rules take comes back from the saved file as it was, in
// the shapes version 1.0.0 wrote: quotes, a # and a comma included.
TEST(AnswerFile, NamesRoundTrip) {
  test::WorkedExample x = test::worked_example();
  x.answers.event_count = 3;
  x.answers.months_per_event = 1;
  x.answers.start = Date{2010, 6, 15, 0};
  // Spaces, a quote at either end or inside, # and a comma, which a line of the file could take as
  // a comment or a separator, and non-ASCII bytes.
  for (const char* designation : {"na", "CaPA", "Ca PA", "it's", "'x y'", "'x", "a#b", "a,b", "\xc3\xa9t\xc3\xa9"}) {
    for (const char* basin : {"gr10k", "gr#1'", "x'"}) {
      Answers a = x.answers;
      a.designation = designation;
      a.basin = basin;
      const std::string text = answer_file_text(a);
      const Answers back = read_back(text);
      EXPECT_EQ(back.designation.view(), a.designation.view()) << text;
      EXPECT_EQ(back.basin.view(), a.basin.view()) << text;
    }
  }
}

// The designation is written between doubled single quotes inside the double quotes, snow factor
// 1.0 is written as 1, and the blank evaporation answer " " is written as an empty string.
TEST(AnswerFile, WrittenInTheShapesOfVersionOne) {
  test::WorkedExample x = test::worked_example();
  x.answers.designation = "Ca PA";
  x.answers.event_count = 3;
  x.answers.months_per_event = 1;
  x.answers.start = Date{2010, 6, 15, 0};
  x.answers.snow_factor = 1.0f;
  x.answers.evaporation = " ";
  EXPECT_EQ(answer_file_text(x.answers),
            "# serigen " SERIGEN_VERSION_FOR_TESTS
            " answers; run them with: serigen --config FILE\r\n"
            "designation = \"''Ca PA''\"\r\nevents = 3\r\nmonths = 1\r\nstart = \"2010 06 15 00\"\r\n"
            "report-step = 1\r\nsnow = \"y\"\r\nsnow-factor = 1\r\ndisaggregate = \"y\"\r\nrate = 2.5\r\n"
            "evaporation = \"\"\r\nreservoir-inflow = \"y\"\r\nwetland = \"y\"\r\ndiversions = \"y\"\r\n"
            "lake-evaporation = \"y\"\r\nice = \"y\"\r\nbasin = \"gr10k\"\r\n");
  // Files that version 1.0.0 saved read as it meant them.
  EXPECT_EQ(read_back("designation = \"''Ca PA''\"\n").designation.view(), "Ca PA   ");
  // Three leading quotes keep one quote: the name reads back as 'x, padded with blanks to eight
  // characters.
  EXPECT_EQ(read_back("designation = \"'''x'\"\n").designation.view(), "'x      ");
  // A doubled quote inside the name reads back as one quote.
  EXPECT_EQ(read_back("designation = \"''it''s x''\"\n").designation.view(), "it's x  ");
}

}  // namespace
}  // namespace serigen
