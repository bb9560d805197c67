// SPDX-License-Identifier: MIT
// Whole entry dialogues from fuzz bytes: the kind and a run of answers, over
// a table holding an earlier calculation's values. Each answer's value is
// known here apart from the program's reading of it, and the dialogue is told
// anew: FindTotal must show exactly the expected boxes, in order, and give the
// result line of the answers it accepted.
#include "calc/resistorentry.h"
#include "fuzz/reference.h"
#include "tests/support/scripteddialogs.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

using namespace totalres;
using reference::check;

namespace {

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

struct Answer {
    std::string text;
    double value;
};

// Answers shaped like what people type, with raw bytes among them.
std::vector<Answer> answersFrom(Bytes& bytes)
{
    std::vector<Answer> answers;
    while (!bytes.empty() && answers.size() < 64) {
        const std::uint8_t kind = bytes.next();
        switch (kind % 6) {
        case 0:
            answers.push_back({"", 0}); // Cancel
            break;
        case 1: {
            std::string raw = bytes.text(bytes.next() % 24);
            const double value = reference::read(raw);
            answers.push_back({raw, value});
            break;
        }
        case 2: {
            const int high = bytes.next();
            const int low = bytes.next();
            const int whole = (high << 8 | low) - 0x4000;
            answers.push_back({std::to_string(whole), static_cast<double>(whole)});
            break;
        }
        case 3: {
            const int units = bytes.next();
            const int tenths = bytes.next() % 10;
            const int exponent = static_cast<int>(bytes.next() % 40) - 20;
            const std::string text = std::to_string(units) + "." + std::to_string(tenths) + "e" +
                                     std::to_string(exponent);
            answers.push_back({text, std::strtod(text.c_str(), nullptr)});
            break;
        }
        case 4: {
            const int kilo = 1 + bytes.next();
            answers.push_back({" " + std::to_string(kilo) + "k", static_cast<double>(kilo)});
            break;
        }
        default:
            if (kind & 0x80)
                answers.push_back({"1e999", HUGE_VAL});
            else
                answers.push_back({"-0", -0.0});
            break;
        }
    }
    return answers;
}

using Call = ScriptedDialogs::Call;

Call question(int resistor)
{
    return {Call::Question,
            "What is the value of resistor  " + std::to_string(resistor) + "?\n(Zero to end input)",
            MessageStyle::Plain,
            "",
            2250,
            3500};
}

bool same(const Call& a, const Call& b)
{
    return a.kind == b.kind && a.text == b.text && a.style == b.style && a.caption == b.caption &&
           a.leftTwips == b.leftTwips && a.topTwips == b.topTwips;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, size);
    const CircuitKind kind = bytes.next() & 1 ? CircuitKind::Parallel : CircuitKind::Series;
    const std::vector<Answer> answers = answersFrom(bytes);

    ResistorTable table{};
    for (int k = 1; k <= MaxResistors; ++k)
        table[k] = 1000.0 * k + static_cast<double>(size);

    std::vector<std::string> texts;
    texts.reserve(answers.size());
    for (const Answer& answer : answers)
        texts.push_back(answer.text);
    ScriptedDialogs dialogs(texts);
    // Separators of one byte, of several and of none, as locales have them.
    static const char* const separators[] = {",", ".", "\u202F", "\u2019", ""};
    const std::string separator = separators[size % std::size(separators)];
    const std::string line = FindTotal(kind, table, dialogs, separator);

    // The dialogue as it must go: the notice once before the first 14th
    // question, a refusal and the same question again for a negative value,
    // the end at a zero (or at the empty answer once the script runs out).
    std::vector<Call> expected;
    std::vector<double> accepted;
    std::size_t next = 0;
    bool noticed = false;
    for (int resistor = 1; resistor <= MaxResistors;) {
        if (resistor == MaxResistors && !noticed) {
            expected.push_back(
                {Call::Message, "Last Resistor, Please!", MessageStyle::Plain, "", 0, 0});
            noticed = true;
        }
        expected.push_back(question(resistor));
        const double value = next < answers.size() ? answers[next++].value : 0.0;
        if (value < 0) {
            expected.push_back({Call::Message, "Resistors cannot have negative values.  Redo.",
                                MessageStyle::Stop, "Input Error", 0, 0});
            continue;
        }
        if (value == 0)
            break;
        accepted.push_back(value);
        ++resistor;
    }
    const std::vector<Call>& calls = dialogs.calls();
    check(calls.size() == expected.size(), "the dialogue has the wrong number of boxes");
    for (std::size_t i = 0; i < calls.size(); ++i)
        check(same(calls[i], expected[i]), "a box of the dialogue is not the expected one");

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
    check(line == "Total Resistance is " + reference::figure(total, separator) + " Ohms",
          "the result line is not the total of the accepted answers");
    return 0;
}
