#pragma once
// The evaluator's value: text, number or empty, as the script language hands them around.
#include <string>

#include "pamati.h"

struct ScriptValue {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text;
    double number = 0;

    static ScriptValue Text(std::string t) { return {Kind::Text, std::move(t), 0}; }
    static ScriptValue Number(double n) { return {Kind::Number, {}, n}; }

    // The text the value stands for: a number in plain number text, empty as "".
    std::string asText() const {
        switch (kind) {
        case Kind::Number: return pamati::PlainNumberText(number);
        case Kind::Text: return text;
        default: return "";
        }
    }
};
