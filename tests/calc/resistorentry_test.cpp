// SPDX-License-Identifier: MIT
#include "calc/resistorentry.h"
#include "tests/support/scripteddialogs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace totalres;

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// One line per box: "ask  N" for the question about resistor N, "last" for the
// last-resistor notice, "refuse" for the negative-value error.
// A question is its whole prompt around the resistor's number as shown.
const std::string QuestionStart = "What is the value of resistor ";
const std::string QuestionEnd = "?\n(Zero to end input)";

// Turns the recorded calls into short lines in the order they were made, so that a test can
// compare a whole dialogue at once. Texts are matched exactly, and one that matches nothing is
// kept in its line, so a failed comparison shows the wording that was found.
std::vector<std::string> transcript(const ScriptedDialogs& dialogs)
{
    std::vector<std::string> lines;
    for (const ScriptedDialogs::Call& call : dialogs.calls()) {
        const std::string& text = call.text;
        if (call.kind == ScriptedDialogs::Call::Question) {
            // Longer than both parts together, so at least one character is left for the number
            // and the subtraction below cannot wrap around.
            const bool whole = text.size() > QuestionStart.size() + QuestionEnd.size() &&
                               text.starts_with(QuestionStart) && text.ends_with(QuestionEnd);
            // The number brings its own leading blank, so none is added after "ask". For resistor
            // 1 the prompt has 53 characters, 30 before the number and 21 after it: the 2 left
            // over are " 1", which gives "ask 1".
            lines.push_back(
                whole ? "ask" + text.substr(QuestionStart.size(),
                                            text.size() - QuestionStart.size() - QuestionEnd.size())
                      : "unknown question: " + text);
        } else if (text == "Last Resistor, Please!") {
            lines.push_back("last");
        } else if (text == "Resistors cannot have negative values.  Redo.") {
            lines.push_back("refuse");
        } else {
            lines.push_back("unknown: " + text);
        }
    }
    return lines;
}

// `times` must not be negative: the cast would turn it into a huge count.
std::vector<std::string> repeated(const std::string& answer, int times)
{
    return std::vector<std::string>(static_cast<std::size_t>(times), answer);
}

// The answers are given in the order of the questions, and the line is the whole text FindTotal
// returns.
struct TotalCase {
    const char* name;
    CircuitKind kind;
    std::vector<std::string> answers;
    std::string line;
};

void PrintTo(const TotalCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindTotalTest : public testing::TestWithParam<TotalCase> {};

TEST_P(FindTotalTest, returns_the_result_line)
{
    ScriptedDialogs dialogs(GetParam().answers);
    ResistorTable table{};
    // The comma is the grouping separator for the result only; the answers are read without regard
    // to it.
    EXPECT_EQ(FindTotal(GetParam().kind, table, dialogs, ","), GetParam().line);
    EXPECT_THAT(dialogs.problems(), IsEmpty());
}

// A zero, an empty answer or text without a number ends the input; fourteen values end it without
// one. Values are summed unrounded: 4.7 + 4.7 is 9.4, written as 9, where rounding each first
// would give 10. In parallel the reciprocals are summed: 1/3 + 1/6 is 1/2, so 2 Ohms. No value
// leaves a sum of 0 and an infinite total, while 1/1e-320 overflows to infinity and makes the
// total 0. A total that rounds to 0 is written as nothing, which leaves two blanks before "Ohms".
INSTANTIATE_TEST_SUITE_P(
    Totals, FindTotalTest,
    testing::Values(
        TotalCase{
            "series_two", CircuitKind::Series, {"100", "220", "0"}, "Total Resistance is 320 Ohms"},
        TotalCase{"parallel_single_resistor",
                  CircuitKind::Parallel,
                  {"47", "0"},
                  "Total Resistance is 47 Ohms"},
        TotalCase{"parallel_equal_pair",
                  CircuitKind::Parallel,
                  {"100", "100", "0"},
                  "Total Resistance is 50 Ohms"},
        TotalCase{"parallel_three_and_six",
                  CircuitKind::Parallel,
                  {"3", "6", "0"},
                  "Total Resistance is 2 Ohms"},
        TotalCase{"series_grouped",
                  CircuitKind::Series,
                  {"1000", "2250", "0"},
                  "Total Resistance is 3,250 Ohms"},
        TotalCase{"series_first_zero", CircuitKind::Series, {"0"}, "Total Resistance is  Ohms"},
        TotalCase{"series_cancel_first", CircuitKind::Series, {""}, "Total Resistance is  Ohms"},
        TotalCase{"series_text_without_number_ends",
                  CircuitKind::Series,
                  {"47", "done"},
                  "Total Resistance is 47 Ohms"},
        TotalCase{"parallel_below_one_ohm",
                  CircuitKind::Parallel,
                  {"1", "1", "1", "0"},
                  "Total Resistance is  Ohms"},
        TotalCase{"series_fractions_summed_before_rounding",
                  CircuitKind::Series,
                  {"4.7", "4.7", "0"},
                  "Total Resistance is 9 Ohms"},
        TotalCase{"series_leading_number_rule",
                  CircuitKind::Series,
                  {"2.2k", "1 000", "0"},
                  "Total Resistance is 1,002 Ohms"},
        TotalCase{"parallel_no_value_is_open_circuit",
                  CircuitKind::Parallel,
                  {"0"},
                  "Total Resistance is \u221E Ohms"},
        TotalCase{"series_overflow_is_infinite",
                  CircuitKind::Series,
                  {"1e308", "1e308", "0"},
                  "Total Resistance is \u221E Ohms"},
        TotalCase{"series_too_large_entry",
                  CircuitKind::Series,
                  {"1e999", "0"},
                  "Total Resistance is \u221E Ohms"},
        TotalCase{"parallel_infinite_branch_adds_nothing",
                  CircuitKind::Parallel,
                  {"1e999", "10", "0"},
                  "Total Resistance is 10 Ohms"},
        TotalCase{"parallel_tiny_value_shorts_circuit",
                  CircuitKind::Parallel,
                  {"1e-320", "10", "0"},
                  "Total Resistance is  Ohms"},
        TotalCase{"series_fourteen", CircuitKind::Series, repeated("10", 14),
                  "Total Resistance is 140 Ohms"},
        TotalCase{"parallel_fourteen", CircuitKind::Parallel, repeated("140", 14),
                  "Total Resistance is 10 Ohms"}),
    [](const testing::TestParamInfo<TotalCase>& info) { return std::string(info.param.name); });

TEST(FindTotal, asks_in_the_fixed_words_at_the_fixed_place)
{
    // A zero at once ends the input after a single question, so the call looked at below is the
    // first and the last.
    ScriptedDialogs dialogs({"0"});
    ResistorTable table{};
    FindTotal(CircuitKind::Series, table, dialogs, ",");
    // Has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const ScriptedDialogs::Call& question = dialogs.calls().front();
    EXPECT_EQ(question.kind, ScriptedDialogs::Call::Question);
    // Two blanks before the 1: one ends the fixed words, the other stands in the place of the
    // number's sign.
    EXPECT_EQ(question.text, "What is the value of resistor  1?\n(Zero to end input)");
    // A twip is 1/1440 of an inch, so 2250 of them are 150 pixels at 96 dots per inch.
    EXPECT_EQ(question.leftTwips, 2250);
    EXPECT_EQ(question.topTwips, 3500);
}

TEST(FindTotal, negative_answer_is_refused_and_asked_again)
{
    ScriptedDialogs dialogs({"10", "-5", "5", "0"});
    ResistorTable table{};
    EXPECT_EQ(FindTotal(CircuitKind::Series, table, dialogs, ","), "Total Resistance is 15 Ohms");
    // The refused -5 uses up an answer but no slot: the second question comes again, and 10 + 5
    // makes the 15 above. The refusal itself takes no answer, so four answers serve four
    // questions.
    EXPECT_THAT(transcript(dialogs), ElementsAre("ask 1", "ask 2", "refuse", "ask 2", "ask 3"));
    // The third call, behind the first two questions.
    const ScriptedDialogs::Call& refusal = dialogs.calls()[2];
    EXPECT_EQ(refusal.style, MessageStyle::Stop);
    EXPECT_EQ(refusal.caption, "Input Error");
    EXPECT_THAT(dialogs.problems(), IsEmpty());
}

TEST(FindTotal, last_resistor_notice_comes_once_before_the_fourteenth_question)
{
    std::vector<std::string> answers = repeated("1", 13);
    // Two refusals at the fourteenth question, then a value it takes: the total is 13 + 1.
    answers.insert(answers.end(), {"-1", "-2", "1"});
    ScriptedDialogs dialogs(answers);
    ResistorTable table{};
    EXPECT_EQ(FindTotal(CircuitKind::Series, table, dialogs, ","), "Total Resistance is 14 Ohms");

    const std::vector<std::string> lines = transcript(dialogs);
    // Thirteen questions, the notice, the fourteenth question three times and two refusals make
    // 19. The slice and the index below rely on that length.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[12], "ask 13");
    // The notice stands before the first asking only; a refusal repeats the question without it.
    EXPECT_THAT(std::vector(lines.begin() + 13, lines.end()),
                ElementsAre("last", "ask 14", "refuse", "ask 14", "refuse", "ask 14"));
    const ScriptedDialogs::Call& notice = dialogs.calls()[13];
    EXPECT_EQ(notice.style, MessageStyle::Plain);
    EXPECT_EQ(notice.caption, "");
    EXPECT_THAT(dialogs.problems(), IsEmpty());
}

TEST(FindTotal, fills_slots_one_to_fourteen_and_leaves_zero_and_fifteen_alone)
{
    // A mark no answer gives shows any write to a slot, a zero among them.
    constexpr double Untouched = -123.25;
    // Fourteen values and no zero, so no end mark is written and each slot from 1 to 14 holds a 7.
    ScriptedDialogs dialogs(repeated("7", 14));
    ResistorTable table;
    table.fill(Untouched);
    FindTotal(CircuitKind::Parallel, table, dialogs, ",");
    // Slot 0 is never used, as resistors count from 1, and slot 15 would show a loop that runs one
    // too far.
    EXPECT_EQ(table[0], Untouched);
    EXPECT_EQ(table[15], Untouched);
    for (int k = 1; k <= 14; ++k)
        EXPECT_EQ(table[k], 7) << "slot " << k;
}

TEST(FindTotal, second_calculation_reads_only_the_slots_it_wrote)
{
    for (CircuitKind kind : {CircuitKind::Series, CircuitKind::Parallel}) {
        // One table for both calculations, so the second starts with the values of the first still
        // in it.
        ResistorTable table{};
        ScriptedDialogs first(repeated("1000", 14));
        FindTotal(kind, table, first, ",");

        ScriptedDialogs second({"30", "60", "0"});
        const std::string line = FindTotal(kind, table, second, ",");
        // 30 + 60 in series; 1/30 + 1/60 = 1/20 in parallel. A leftover 1000 read by mistake would
        // change either figure.
        EXPECT_EQ(line, kind == CircuitKind::Series ? "Total Resistance is 90 Ohms"
                                                    : "Total Resistance is 20 Ohms");
        // The zero that ends the input is stored like a value, here in slot 3, behind 30 and 60.
        // It keeps the older values from slot 4 on out of the sum.
        EXPECT_EQ(table[3], 0) << "the end mark stays in its slot";
        EXPECT_EQ(table[4], 1000) << "older slots are not cleared";
    }
}

TEST(FindTotal, groups_with_the_separator_it_is_given)
{
    // One value in series is its own total, so just the grouping is at stake: the point goes
    // between groups of three digits and marks no fraction.
    ScriptedDialogs dialogs({"1234567", "0"});
    ResistorTable table{};
    EXPECT_EQ(FindTotal(CircuitKind::Series, table, dialogs, "."),
              "Total Resistance is 1.234.567 Ohms");
}

} // namespace
