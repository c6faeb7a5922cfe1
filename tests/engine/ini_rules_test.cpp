// The INI rules on text in memory: what a read finds and what a write leaves, with no file.
// What needs files (locating, caching, replacing, refusals of the disk, batches) is in
// inisprt_test.cpp.
#include "ini_document.h"

#include <gtest/gtest.h>

#include <string>

#include "cases.h"

namespace {

// The document as the next start would read it from the disk.
IniDocument reread(const IniDocument& doc) { return IniDocument(doc.text()); }

// ---------------------------------------------------------------- reading

const std::string kLongValue(300, 'v');
// Both are 300 characters long, so every read of them shows the cut to 254.
const std::string kLongDefault(300, 'd');

// One row of the read table: the document text, the section and key asked for, the default, and
// what the read returns.
struct ReadCase : cases::Named {
    std::string content;
    std::string section;
    std::string key;
    std::string deflt;
    std::string expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

// Each case parses its text into a document and reads one value straight from it, with no file in
// between.
TEST_P(IniRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(readIniValue(IniDocument(c.content), c.section, c.key, c.deflt), c.expected);
}

// Names match in any letter case and with blanks trimmed. Values lose outer blanks and tabs but
// keep inner ones. The first of duplicate sections or keys counts, and lines without "=" or
// starting with ";" hold no key. A byte-order mark is skipped only in front of the first line: in
// "utf8_mark_inside_the_file_is_text" the line "\xEF\xBB\xBF[b]" is no header, so key k of section
// b is not found and the default "-" comes back.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniRead,
    ::testing::Values(
        ReadCase{"section_case", "[viskas]\r\nskats=mezs\r\n", "Viskas", "skats", "-", "mezs"},
        ReadCase{"key_case", "[vispar]\r\nnauda=12\r\n", "vispar", "NAUDA", "-", "12"},
        ReadCase{"value_trimmed", "[a]\r\nskats=   vieta   \r\n", "a", "skats", "-", "vieta"},
        ReadCase{"tabs_trimmed", "[a]\r\nk=\t x\ty \t\r\n", "a", "k", "-", "x\ty"},
        ReadCase{"only_blanks_is_empty", "[a]\r\nx=   \r\n", "a", "x", "-", ""},
        ReadCase{"empty_value", "[a]\r\nx=\r\n", "a", "x", "-", ""},
        ReadCase{"long_value_cut", "[a]\r\nk=" + kLongValue + "\r\n", "a", "k", "-", kLongValue.substr(0, 254)},
        ReadCase{"long_default_cut", "[a]\r\n", "a", "k", kLongDefault, kLongDefault.substr(0, 254)},
        ReadCase{"missing_key", "[a]\r\nk=1\r\n", "a", "j", "dflt", "dflt"},
        ReadCase{"missing_section", "[a]\r\nk=1\r\n", "b", "k", "dflt", "dflt"},
        ReadCase{"blanks_around_the_equals_sign", "[a]\r\n  Xg 1  =  5 \r\n", "a", "Xg 1", "-", "5"},
        ReadCase{"blank_inside_a_key_matters", "[a]\r\nXg1=5\r\n", "a", "Xg 1", "-", "-"},
        ReadCase{"equals_sign_inside_the_value", "[a]\r\nk=b=c\r\n", "a", "k", "-", "b=c"},
        ReadCase{"line_without_an_equals_sign", "[a]\r\nk\r\n", "a", "k", "-", "-"},
        ReadCase{"comment_line", "[a]\r\n;k=1\r\n", "a", "k", "-", "-"},
        ReadCase{"key_before_any_section", "k=1\r\n[a]\r\n", "a", "k", "-", "-"},
        ReadCase{"key_of_the_next_section", "[a]\r\n[b]\r\nk=1\r\n", "a", "k", "-", "-"},
        ReadCase{"lf_line_ends", "[a]\nk=1\nm=2\n", "a", "m", "-", "2"},
        ReadCase{"mixed_line_ends", "[a]\r\nk=1\nm=2\r\n", "a", "m", "-", "2"},
        ReadCase{"no_line_end_at_the_end", "[a]\r\nk=last", "a", "k", "-", "last"},
        ReadCase{"blanks_in_the_header", "  [ a ]  \r\nk=1\r\n", "a", "k", "-", "1"},
        ReadCase{"text_after_the_bracket", "[a] note\r\nk=1\r\n", "a", "k", "-", "1"},
        ReadCase{"header_without_its_bracket", "[a]\r\n[b\r\nk=1\r\n", "a", "k", "-", "1"},
        ReadCase{"duplicate_key_the_first_counts", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "-", "1"},
        ReadCase{"duplicate_section_the_first_counts", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", "a", "k", "-", "1"},
        ReadCase{"names_asked_with_blanks", "[a]\r\nk=1\r\n", " a ", " k ", "-", "1"},
        ReadCase{"empty_file", "", "a", "k", "dflt", "dflt"},
        // Arguments are C strings to the end of the game's data: what follows a NUL is not read.
        ReadCase{"names_end_at_a_nul", "[a]\r\nk=1\r\n", std::string("a\0b", 3), std::string("k\0j", 3), "-", "1"},
        ReadCase{"default_ends_at_a_nul", "", "a", "k", std::string("d\0x", 3), "d"},
        // Editors put a UTF-8 byte-order mark in front of a file; elsewhere it is text.
        ReadCase{"utf8_mark_before_the_first_header", "\xEF\xBB\xBF[index]\r\nindex=galv.tvk\r\n", "index", "index",
                 "-", "galv.tvk"},
        ReadCase{"utf8_mark_before_blanks", "\xEF\xBB\xBF  [a]\nk=1\n", "a", "k", "-", "1"},
        ReadCase{"utf8_mark_inside_the_file_is_text", "[a]\r\n\xEF\xBB\xBF[b]\r\nk=1\r\n", "b", "k", "-", "-"}),
    cases::byName);

// ---------------------------------------------------------------- writing

struct WriteCase : cases::Named {
    // One row of the write table: the text before, the section, key and value written, and the
    // whole text expected after.
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

// Each case writes one value into a document built from the text and compares the complete text
// afterwards, so every byte outside the written line must stay as it was.
TEST_P(IniWrite, LeavesTheText) {
    const WriteCase& c = GetParam();
    IniDocument doc(c.before);
    EXPECT_TRUE(writeIniValue(doc, c.section, c.key, c.value));
    EXPECT_EQ(doc.text(), c.after);
}

// A new key goes after the last key of its section, before any comments and blank lines that
// follow. A missing section is added at the end. New lines take the file's own line end, and CR LF
// for an empty file. Line breaks in a value become blanks, one per byte: "x\r\n[b]\r\ny=1" is
// written as "x  [b]  y=1", so a value can never start a section of its own.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniWrite,
    ::testing::Values(
        WriteCase{"replaced_in_place", "[a]\r\nk=1\r\nm=2\r\n", "a", "k", "9", "[a]\r\nk=9\r\nm=2\r\n"},
        WriteCase{"the_files_spelling_of_the_key_kept", "[A]\r\n  Key = 1 \r\n", "a", "KEY", "2", "[A]\r\n  Key=2\r\n"},
        WriteCase{"new_key_after_the_last_key_of_its_section", "[a]\r\nk=1\r\n\r\n[b]\r\nx=1\r\n", "A", "n", "2",
                  "[a]\r\nk=1\r\nn=2\r\n\r\n[b]\r\nx=1\r\n"},
        WriteCase{"new_key_into_a_section_without_keys", "[a]\r\n[b]\r\n", "a", "k", "1", "[a]\r\nk=1\r\n[b]\r\n"},
        WriteCase{"missing_section_at_the_end", "[a]\r\nk=1\r\n", "b", "x", "1", "[a]\r\nk=1\r\n[b]\r\nx=1\r\n"},
        WriteCase{"lf_file_stays_lf", "[a]\nk=1\n", "a", "n", "2", "[a]\nk=1\nn=2\n"},
        WriteCase{"lf_file_new_section", "[a]\nk=1\n", "b", "x", "1", "[a]\nk=1\n[b]\nx=1\n"},
        WriteCase{"last_line_without_line_end", "[a]\r\nk=1", "a", "n", "2", "[a]\r\nk=1\r\nn=2\r\n"},
        WriteCase{"last_line_without_line_end_new_section", "[a]\nk=1", "b", "x", "1", "[a]\nk=1\n[b]\nx=1\n"},
        WriteCase{"replacing_the_last_line_keeps_its_missing_line_end", "[a]\r\nk=1", "a", "k", "22", "[a]\r\nk=22"},
        WriteCase{"empty_file", "", "a", "k", "1", "[a]\r\nk=1\r\n"},
        WriteCase{"lf_in_the_value", "[a]\r\n", "a", "k", "ab\ncd", "[a]\r\nk=ab cd\r\n"},
        WriteCase{"cr_lf_in_the_value_two_blanks", "[a]\r\n", "a", "k", "ab\r\ncd", "[a]\r\nk=ab  cd\r\n"},
        WriteCase{"a_line_break_cannot_add_a_section", "[a]\r\n", "a", "k", "x\r\n[b]\r\ny=1",
                  "[a]\r\nk=x  [b]  y=1\r\n"},
        WriteCase{"blanks_around_the_value_written", "[a]\r\n", "a", "k", " 80 ", "[a]\r\nk= 80 \r\n"},
        WriteCase{"duplicate_key_the_first_is_replaced", "[a]\r\nk=1\r\nk=2\r\n", "a", "k", "3",
                  "[a]\r\nk=3\r\nk=2\r\n"},
        WriteCase{"duplicate_section_the_first_gets_the_key", "[a]\r\nk=1\r\n[a]\r\nm=2\r\n", "a", "n", "3",
                  "[a]\r\nk=1\r\nn=3\r\n[a]\r\nm=2\r\n"},
        WriteCase{"other_lines_byte_for_byte",
                  "; head\r\n[a]\r\nodd line\r\n\tk = 1 \r\n; tail\r\n\r\n[b]\nx = 1\r\n", "a", "n", "2",
                  "; head\r\n[a]\r\nodd line\r\n\tk = 1 \r\nn=2\r\n; tail\r\n\r\n[b]\nx = 1\r\n"},
        WriteCase{"a_line_without_an_equals_sign_is_no_key", "[a]\r\nk\r\n", "a", "k", "1", "[a]\r\nk=1\r\nk\r\n"},
        WriteCase{"the_value_is_stored_whole", "[a]\r\n", "a", "k", std::string(300, 'x'),
                  "[a]\r\nk=" + std::string(300, 'x') + "\r\n"},
        WriteCase{"utf8_mark_kept", "\xEF\xBB\xBF[a]\r\nk=1\r\n", "a", "k", "2", "\xEF\xBB\xBF[a]\r\nk=2\r\n"},
        WriteCase{"utf8_mark_kept_new_section", "\xEF\xBB\xBF[a]\nk=1\n", "b", "x", "1",
                  "\xEF\xBB\xBF[a]\nk=1\n[b]\nx=1\n"},
        WriteCase{"utf8_mark_alone", "\xEF\xBB\xBF", "a", "k", "1", "\xEF\xBB\xBF[a]\r\nk=1\r\n"},
        WriteCase{"arguments_end_at_a_nul", "[a]\r\n", std::string("a\0b", 3), std::string("k\0j", 3),
                  std::string("1\0x", 3), "[a]\r\nk=1\r\n"}),
    cases::byName);

// The 254 cut belongs to reading only: the text keeps all 300 characters, and a document parsed
// again from that text cuts the same way.
TEST(IniWriteRead, AValueIsStoredWholeButReadAsAtMost254) {
    const std::string value(300, 'x');
    IniDocument doc;
    ASSERT_TRUE(writeIniValue(doc, "a", "k", value));
    EXPECT_EQ(readIniValue(doc, "a", "k", ""), value.substr(0, 254));
    EXPECT_EQ(readIniValue(reread(doc), "a", "k", ""), value.substr(0, 254));
}

// Latvian letters take two bytes each in the file; the limit counts letters and never splits one.
TEST(IniWriteRead, LatvianLettersCountAsOneCharacterEach) {
    // Each value is written, then read from a document parsed again from the written text.
    std::string letters;
    for (int i = 0; i < 127; ++i) letters += "\u0101\u0161";  // "āš", 254 letters, 508 bytes
    const struct {
        std::string value, want;
    } rows[] = {
        {"J\u0101nis B\u0113rzi\u0146\u0161", "J\u0101nis B\u0113rzi\u0146\u0161"},
        {letters, letters},
        {letters + "\u017e", letters},
        {std::string(253, 'x') + "\u0101\u0101", std::string(253, 'x') + "\u0101"},
    };
    // The third row has 255 letters ("āš" 127 times, then "ž") and loses the "ž". The fourth has
    // 253 x and two "ā", which is 255 letters in 257 bytes, and keeps one "ā", so the cut falls
    // between two letters.
    for (const auto& r : rows) {
        IniDocument doc;
        ASSERT_TRUE(writeIniValue(doc, "a", "k", r.value));
        EXPECT_EQ(readIniValue(reread(doc), "a", "k", ""), r.want) << r.value.size() << " bytes";
    }
}

// Bytes that start no valid UTF-8 letter count one letter each: no value or default comes back
// longer than 254 letters, nor than 254 x 4 bytes, whatever the file holds.
struct CutCase : cases::Named {
    // The bytes written whole, and the bytes that both reads must return.
    std::string value;
    std::string expected;
};

class IniCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(IniCut, AtMost254Letters) {
    const CutCase& c = GetParam();
    IniDocument doc;
    ASSERT_TRUE(writeIniValue(doc, "a", "k", c.value));
    // Both reads are checked: the value from the reparsed text, and the same bytes given as the
    // default of the missing key j.
    for (const std::string& got : {readIniValue(reread(doc), "a", "k", ""), readIniValue(doc, "a", "j", c.value)}) {
        EXPECT_EQ(got, c.expected);
        EXPECT_LE(got.size(), 254u * 4);
    }
}

// Joins piece times over, for cases built from many copies of a multi-byte sequence.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Each invalid byte counts as one letter. In "surrogates" each three-byte group is three letters,
// so 254 letters are 84 groups (252 bytes) plus two bytes of the 85th. "overlong_forms" keeps 127
// pairs, which is 254 bytes. Valid letters count whole: 254 four-byte letters, 1016 bytes, reach
// the 254 × 4 bound exactly.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniCut,
    ::testing::Values(
        CutCase{"a_megabyte_of_continuation_bytes", std::string(1 << 20, '\x80'), std::string(254, '\x80')},
        CutCase{"continuation_bytes_after_letters", "x" + std::string(600, '\xBF'), "x" + std::string(253, '\xBF')},
        CutCase{"lead_bytes_without_their_rest", std::string(300, '\xC3'), std::string(254, '\xC3')},
        CutCase{"overlong_forms", repeated("\xC0\x80", 200), repeated("\xC0\x80", 127)},
        CutCase{"surrogates", repeated("\xED\xA0\x80", 100), repeated("\xED\xA0\x80", 84) + "\xED\xA0"},
        CutCase{"beyond_the_last_letter", repeated("\xF4\x90\x80\x80", 100), repeated("\xF4\x90\x80\x80", 63) + "\xF4\x90"},
        CutCase{"a_letter_cut_short_by_the_end", std::string(253, 'x') + "\xE2\x82", std::string(253, 'x') + "\xE2"},
        CutCase{"four_byte_letters", repeated("\xF0\x9F\x98\x80", 300), repeated("\xF0\x9F\x98\x80", 254)},
        CutCase{"three_byte_letters_kept_whole", std::string(253, 'x') + "\xE2\x82\xAC\xE2\x82\xAC",
                std::string(253, 'x') + "\xE2\x82\xAC"}),
    cases::byName);

// ---------------------------------------------------------------- names that would break their line

struct RefusedCase : cases::Named {
    std::string section;
    std::string key;
};

class IniRefusedName : public ::testing::TestWithParam<RefusedCase> {};

// The name check itself must refuse each pair, and the write must then return false and leave the
// text unchanged, since writing it would add a line, a header, a comment or another key.
TEST_P(IniRefusedName, LeavesTheTextAsItWas) {
    const RefusedCase& c = GetParam();
    const std::string before = "[a]\r\nk=1\r\n";
    IniDocument doc(before);
    EXPECT_FALSE(iniNamesFit(c.section, c.key));
    EXPECT_FALSE(writeIniValue(doc, c.section, c.key, "2"));
    EXPECT_EQ(doc.text(), before);
}

// Refused are line breaks in either name, "]" in a section, "=" in a key, and a key that would
// read back as a comment or, after a blank, as a header.
INSTANTIATE_TEST_SUITE_P(Rules, IniRefusedName,
                         ::testing::Values(RefusedCase{"key_with_a_line_and_a_header", "a", "k\r\n[b]"},
                                           RefusedCase{"section_with_lf", "a\n", "k"},
                                           RefusedCase{"key_with_lf", "a", "x\ny"},
                                           RefusedCase{"section_with_a_bracket", "x]y", "k"},
                                           RefusedCase{"key_with_an_equals_sign", "a", "k=v"},
                                           RefusedCase{"key_as_a_comment", "a", ";k"},
                                           RefusedCase{"key_as_a_header_after_a_blank", "a", " [k"}),
                         cases::byName);

// Reading and writing know the same blanks: a key that starts with any of them before "[" or
// ";" would read back as a header or a comment, so it is not written; one before a plain name
// is dropped and the key reads back where it was written.
TEST(IniWriteRead, WritingAndReadingKnowTheSameBlanks) {
    // Every blank the reader passes over is tried: space, tab, vertical tab and form feed.
    const std::string before = "[a]\r\nk=1\r\n";
    for (char blank : {' ', '\t', '\v', '\f'}) {
        const std::string b(1, blank);
        const std::string what = "blank " + std::to_string(static_cast<int>(blank));
        // Once its leading blanks are passed over, each of these keys starts with "[" or ";", so
        // it is refused and the text stays as before.
        for (const std::string& key : {b + "[s]x", b + ";x", b + b + "[s]"}) {
            IniDocument doc(before);
            EXPECT_FALSE(writeIniValue(doc, "a", key, "2")) << what;
            EXPECT_EQ(doc.text(), before) << what;
        }

        IniDocument doc(before);
        // The blanks around "x" are dropped when it is written, so the key reads back as "x". The
        // key "y" written next is found as well, both in the document and after parsing its text
        // again.
        EXPECT_TRUE(writeIniValue(doc, "a", b + "x" + b, "2"));
        EXPECT_TRUE(writeIniValue(doc, "a", "y", "3"));
        for (const IniDocument& seen : {doc, reread(doc)}) {
            EXPECT_EQ(readIniValue(seen, "a", "x", "-"), "2") << what;
            EXPECT_EQ(readIniValue(seen, "a", "y", "-"), "3") << what;
        }

        // Read side: the blank before a header or a comment is passed over as well.
        const IniDocument read("[a]\r\n" + b + ";k=9\r\nk=1\r\n" + b + "[b]\r\nk=2\r\n");
        // The blank before ";" still makes a comment, and the blank before "[b]" still makes a
        // header, so section a's k is 1 and section b's k is 2.
        EXPECT_EQ(readIniValue(read, "a", "k", "-"), "1") << what;
        EXPECT_EQ(readIniValue(read, "b", "k", "-"), "2") << what;
    }
}

}  // namespace
