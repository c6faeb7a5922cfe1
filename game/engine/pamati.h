#pragma once
// Game-wide variables shared by every window, the Latvian letter conversion and the rules for
// numbers written as text and read back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pamati {

// ---- Game-wide variables: live for the whole run; texts start "", numbers 0, flags false. ----

inline std::string indexFileName;     // index file in force, relative to the program folder
inline std::string saveFilePath;      // full path of the save file
inline std::string saveCopyFilePath;  // the same save file, reached through a second name
inline std::string mainDataFilePath;
inline std::string creaturesFilePath;
inline std::string chestsFilePath;
inline std::string dialogueFilePath;
inline std::string itemsFilePath;

inline std::string activeView;     // the view shown (its section in the main data file)
inline std::string requestedView;  // the view to enter next
inline std::string fieldId;        // field last hit by a click
inline std::string fieldKind;
inline std::string chestName;
inline std::string passageTarget;
inline std::string passageKey;
inline std::string talkPartner;      // section in the dialogue file
inline std::string currentOpponent;  // section in the creatures file

inline std::string actingItem;  // item of the hand that acts
inline std::string targetItem;  // item of the hand clicked in the bag

// What a read of a missing index or view value gives, so that the absence can be seen.
inline constexpr const char* missingValue = "!!!!error!!!";

inline std::int16_t readingSpeed = 0;  // milliseconds per character a message stays up

// Back to the start values. The game never calls it; tests do, between cases.
void resetGameWideVariables();

// ---- Latvian letters ----

// The letter (UTF-8) for one of the 36 ASCII letter pairs ("aa", "Aa", "AA", "sh", ...),
// compared by exact character codes; any other text comes back unchanged.
std::string DigraphToLetter(std::string_view pair);

// Replaces every letter pair by its letter, scanning greedily from the left ("aaa" -> "āa").
// Bytes that are not part of a pair pass through unchanged.
std::string ConvertDigraphs(std::string_view text);

// The bytes of the letter at the start of `text`: a valid UTF-8 letter (shortest form, no
// surrogate, at most U+10FFFF) is one letter; any other byte is a letter of its own (1).
std::size_t LetterBytes(std::string_view text);

// The text up to `maxBytes` bytes, ending before a letter that would not fit whole.
std::string_view CutToBytes(std::string_view text, std::size_t maxBytes);

// ---- Numbers as text ----

// Plain number text: "5", "-3", "0.5". Up to 15 significant digits; very large or small
// numbers in exponent form ("1E+15", "1E-05"). A value that is not finite is written as 0.
std::string PlainNumberText(double value);
// Blank number text: a leading blank for zero and positive numbers (" 5", " 0.5"), "-3".
std::string BlankNumberText(double value);

// Lenient number reading: blanks, tabs and line feeds anywhere are ignored; then an optional
// sign, digits, an optional decimal point with digits and an optional exponent (E or D, in
// either letter case, optional sign, digits); reading stops at the first character that cannot
// continue the number. "&H" and "&O" in front read hexadecimal and octal digits (no sign).
// Text with no number in front reads as 0. A number too large for a double reads as the
// largest finite double of its sign; one too small reads as 0. Never NaN or infinite.
double LenientNumber(std::string_view text);

// The nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// Whole-number conversion, checked: the rounded number when it lies in -32768..32767,
// nothing when it lies outside or the value is NaN.
std::optional<std::int16_t> TryWholeNumber(double value);

// Whole-number conversion for places that must go on: the rounded number, held at -32768 or
// 32767 when it lies outside the range; NaN gives 0. The game never ends on a range error.
std::int16_t WholeNumber(double value);

// Text read leniently and taken as a whole number: WholeNumber(LenientNumber(text)).
std::int16_t LenientWholeNumber(std::string_view text);

}  // namespace pamati
