// SPDX-License-Identifier: MIT
// Whole entry dialogues from fuzz bytes: the kind and a run of answers, over
// a table holding an earlier calculation's values. FindTotal must keep to its
// limits and give the total of the answers it accepted, computed here anew.
#include "calc/resistorentry.h"
#include "tests/support/scripteddialogs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace totalres;

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t next() { return empty() ? 0 : data_[at_++]; }
    std::string text(std::size_t length)
    {
        std::string s;
        while (length-- > 0 && !empty())
            s += static_cast<char>(next());
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Answers shaped like what people type, with raw bytes among them.
std::vector<std::string> answersFrom(Bytes& bytes)
{
    std::vector<std::string> answers;
    while (!bytes.empty() && answers.size() < 64) {
        const std::uint8_t kind = bytes.next();
        switch (kind % 6) {
        case 0:
            answers.push_back(""); // Cancel
            break;
        case 1:
            answers.push_back(bytes.text(bytes.next() % 24));
            break;
        case 2: {
            const int high = bytes.next();
            const int low = bytes.next();
            const int whole = (high << 8 | low) - 0x4000;
            answers.push_back(std::to_string(whole));
            break;
        }
        case 3:
            answers.push_back(std::to_string(bytes.next()) + "." + std::to_string(bytes.next()) +
                              "e" + std::to_string(static_cast<int>(bytes.next() % 40) - 20));
            break;
        case 4:
            answers.push_back(" " + std::to_string(1 + bytes.next()) + "k");
            break;
        default:
            answers.push_back(kind & 0x80 ? "1e999" : "-0");
            break;
        }
    }
    return answers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, size);
    const CircuitKind kind = bytes.next() & 1 ? CircuitKind::Parallel : CircuitKind::Series;
    const std::vector<std::string> answers = answersFrom(bytes);

    ResistorTable table{};
    for (int k = 1; k <= MaxResistors; ++k)
        table[k] = 1000.0 * k + static_cast<double>(size);

    ScriptedDialogs dialogs(answers);
    const std::string line = FindTotal(kind, table, dialogs, ",");

    // The same dialogue, told independently: refused answers are asked again,
    // a zero ends it, and at most 14 values are taken.
    std::vector<double> accepted;
    for (const std::string& answer : answers) {
        const double value = ReadNumber(answer);
        if (value < 0)
            continue;
        if (value == 0)
            break;
        accepted.push_back(value);
        if (accepted.size() == MaxResistors)
            break;
    }
    double total = 0;
    if (kind == CircuitKind::Series) {
        for (double value : accepted)
            total += value;
    } else {
        double reciprocals = 0;
        for (double value : accepted)
            reciprocals += 1 / value;
        total = 1 / reciprocals;
    }
    check(line == "Total Resistance is " + GroupedWhole(total, ",") + " Ohms",
          "the result line is not the total of the accepted answers");

    std::set<std::string> asked;
    int notices = 0;
    bool noticeBeforeFourteenth = true;
    const std::vector<ScriptedDialogs::Call>& calls = dialogs.calls();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == ScriptedDialogs::Call::Question) {
            asked.insert(calls[i].text);
        } else if (calls[i].text == "Last Resistor, Please!") {
            ++notices;
            noticeBeforeFourteenth = i + 1 < calls.size() &&
                                     calls[i + 1].text.find("resistor  14?") != std::string::npos;
        }
    }
    check(asked.size() <= MaxResistors, "more than 14 resistors asked for");
    check(notices <= 1, "the last-resistor notice came twice");
    check(noticeBeforeFourteenth,
          "the last-resistor notice did not come right before the 14th question");
    check(line.rfind("Total Resistance is ", 0) == 0 && line.size() >= 25 &&
              line.compare(line.size() - 5, 5, " Ohms") == 0,
          "the result line has the wrong frame");
    return 0;
}
