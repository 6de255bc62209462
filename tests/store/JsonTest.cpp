/*
 * Pins the exact text the store reads and writes: whole JSON documents, bare list tokens, and
 * single numbers, booleans and characters. The writer tests compare full strings, so digit counts,
 * exponent form and escape case are all held fixed. The reader tests cover what is accepted, what
 * throws JsonError, and how deep arrays may nest. The last fixture gives the process a decimal
 * comma and undoes it afterwards, to show that the same functions ignore the locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

#include "store/Json.h"
#include "store/TextForms.h"
#include "tests/store/StoreFixture.h"

namespace {

using namespace Brennock::JsonSS;
using Kind = JsonValue::Kind;

TEST(JsonWriter, WritesTheCompactFormWithTheStoresEscapes) {
    JsonValue object = JsonValue::Object();
    object.Set("text", JsonValue::String("q\" b\\ n\n r\r t\t b\b f\f \x01 \x1f / é"));
    object.Set("list", JsonValue::Array());
    object.Set("yes", JsonValue::Bool(true));
    object.Set("none", {});
    JsonValue numbers = JsonValue::Array();
    // Numbers keep 15 significant digits. The exponent form starts below 0.0001 and at 1E+15, so
    // 0.0001 and 123456789012345 stay plain while 1e-5 becomes 1E-05.
    for (const double number :
         {0.0, -2.0, 1.5, 0.73, 1e-5, 0.0001, 1e15, 123456789012345.0, 1.0 / 3.0}) {
        numbers.items.push_back(JsonValue::Number(number));
    }
    // Widening 0.1f to double exposes the float's rounding, which 15 digits are enough to show.
    numbers.items.push_back(JsonValue::Number(static_cast<double>(0.1f)));
    object.Set("numbers", numbers);
    object.Set("yes", JsonValue::Bool(false));  // a known key keeps its place

    EXPECT_EQ(WriteJson(object),
              R"({"text":"q\" b\\ n\n r\r t\t b\b f\f \u0001 \u001F / é","list":[],"yes":false,)"
              R"("none":null,"numbers":[0,-2,1.5,0.73,1E-05,0.0001,1E+15,123456789012345,)"
              R"(0.333333333333333,0.100000001490116]})");
}

TEST(JsonReader, ReadsBackWhatTheWriterWrites) {
    const std::string text =
        R"({"a":"x\"\\\n\r\t\b\f\u0001/é","b":[1,-2.5,1E-05,true,false,null,[],{}],"c":{"d":"e"}})";
    const JsonValue value = ReadJson(text);
    ASSERT_TRUE(value.Is(Kind::Object));
    EXPECT_EQ(value.Find("a")->text, "x\"\\\n\r\t\b\f\x01/é");
    EXPECT_EQ(value.Find("b")->items.size(), 8u);
    EXPECT_DOUBLE_EQ(value.Find("b")->items[2].number, 1e-5);
    EXPECT_EQ(value.Find("c")->Find("d")->text, "e");
    // Equality holds because the text is already compact and uses the writer's own escapes; white
    // space, for instance, would not come back.
    EXPECT_EQ(WriteJson(value), text);
}

TEST(JsonReader, AcceptsWhiteSpaceEscapedUnicodeAndRepeatedKeys) {
    const JsonValue value =
        ReadJson(" { \"k\" : [ 1 , \"\\u00e9\\ud83d\\ude42\" ] ,\n\"k\":\t2 } ");
    EXPECT_EQ(value.Find("k")->number, 2.0) << "the last of a repeated key wins";
    EXPECT_EQ(value.members.front().value.items[1].text, "é\xf0\x9f\x99\x82");
}

TEST(JsonReader, KeepsEachNumberAsItsText) {
    const JsonValue value = ReadJson("[1.50,1e2,-0,0.100000001490116,12345678901234567890]");
    EXPECT_EQ(value.items[0].number, 1.5);
    EXPECT_EQ(value.items[1].number, 100.0);
    EXPECT_EQ(value.items[4].number, 12345678901234567890.0);
    // The spelling survives although the number field is a double: 1e2 reads as 100 but is written
    // as 1e2, and the 20-digit value is not cut to 15 digits.
    EXPECT_EQ(WriteJson(value), "[1.50,1e2,-0,0.100000001490116,12345678901234567890]");
}

TEST(JsonReader, RefusesMalformedText) {
    // The long balanced run of brackets fails on depth alone. The entries with a zero byte give
    // their length, since a string built from the literal alone would end at that byte.
    const std::vector<std::string> malformed = {
        "",
        "{",
        "{\"a\":}",
        "{\"a\":1,}",
        "[1,]",
        "{a:1}",
        "[1 2]",
        "\"open",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"a\nb\"",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "tru",
        "nul",
        "{} {}",
        "[1e999]",
        "NaN",
        "{\"a\":1}}",
        std::string(200, '['),
        std::string(100000, '[') + std::string(100000, ']'),
        "\"\xff\"",          // a byte that is no UTF-8
        "\"\xed\xa0\x80\"",  // a surrogate written out
        std::string("{}\0", 3),
        std::string("[1]\0[2]", 7),
    };
    for (const std::string& text : malformed) {
        EXPECT_THROW(ReadJson(text), JsonError) << text.substr(0, 20);
    }
    // The loop nests exactly kMaxJsonDepth arrays, the most that is accepted; one more pair of
    // brackets must throw.
    std::string deepest;
    for (std::size_t i = 0; i < kMaxJsonDepth; ++i) {
        deepest = "[" + deepest + "]";
    }
    EXPECT_NO_THROW(ReadJson(deepest));
    EXPECT_THROW(ReadJson("[" + deepest + "]"), JsonError);
}

// A token that is no number, boolean or null falls back to a string. Numbers are normalised, so
// 007 becomes 7 and 1.50 loses its zero, unlike those ReadJson keeps. In a string, white space
// outside quotes is dropped, and the quotes themselves stay as characters.
TEST(JsonReader, ReadsLoneTokensAsListItemsAre) {
    struct Case {
        std::string text;
        std::optional<std::string> written;  // no value: the token is null and dropped
    };
    const std::vector<Case> cases = {
        {"42", "42"},
        {"-7", "-7"},
        {"007", "7"},
        {"+5", "5"},
        {"1.50", "1.5"},
        {".5", "0.5"},
        {"1E-05", "1E-05"},
        {"0.1", "0.1"},
        {"true", "true"},
        {"FALSE", "false"},
        {"TrUe", "true"},
        {"null", std::nullopt},
        {"Null", std::nullopt},
        {"word", "\"word\""},
        {"two words", "\"twowords\""},
        {" padded ", "\"padded\""},
        {"\"a b\"", "\"\\\"a b\\\"\""},
        {"", "\"\""},
        {"1e999", "\"1e999\""},
        {"0x1F", "\"0x1F\""},
        {"NaN", "\"NaN\""},
    };
    for (const Case& c : cases) {
        const std::optional<JsonValue> token = ReadLoneToken(c.text);
        ASSERT_EQ(token.has_value(), c.written.has_value()) << c.text;
        if (token) {
            EXPECT_EQ(WriteJson(*token), *c.written) << c.text;
        }
    }
}

TEST(TextForms, FormatAsTheStoreWritesThem) {
    EXPECT_EQ(FormatFloat32(0.73f), "0.73");
    EXPECT_EQ(FormatFloat32(1.5f), "1.5");
    EXPECT_EQ(FormatFloat32(1e-5f), "1E-05");
    EXPECT_EQ(FormatFloat32(0.1f), "0.1");
    // Floats keep 7 significant digits, so 123456789 rounds to 1.234568E+08.
    EXPECT_EQ(FormatFloat32(123456789.0f), "1.234568E+08");
    EXPECT_EQ(FormatFloat64(0.1), "0.1");
    EXPECT_EQ(FormatFloat64(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(FormatSigned(-2147483648LL), "-2147483648");
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
}

TEST(TextForms, ParseWithTheStandardConversionsAndRefuseWhatDoesNotFit) {
    // The second argument is the width in bits that sets the range; the third is the type name
    // used in the error text.
    EXPECT_EQ(ParseSigned(" -12 ", 32, "int32"), -12);
    EXPECT_EQ(ParseSigned("+7", 32, "int32"), 7);
    EXPECT_EQ(ParseSigned("-2147483648", 32, "int32"), -2147483648LL);
    EXPECT_EQ(ParseSigned("-9223372036854775808", 64, "int64"), INT64_MIN);
    EXPECT_EQ(ParseUnsigned("255", 8, "uint8"), 255u);
    EXPECT_FLOAT_EQ(static_cast<float>(ParseFloating("0.73", 32, "float32")), 0.73f);
    EXPECT_EQ(ParseFloating("1E-05", 64, "float64"), 1e-5);
    EXPECT_EQ(ParseFloating(".5", 64, "float64"), 0.5);
    EXPECT_TRUE(std::isnan(ParseFloating("NaN", 32, "float32")));
    EXPECT_EQ(ParseFloating("-Infinity", 64, "float64"), -INFINITY);
    EXPECT_TRUE(ParseBool("tRUE"));
    EXPECT_FALSE(ParseBool(" False "));
    EXPECT_EQ(ParseChar("x"), 'x');

    const auto refuses = [](auto&& parse, const char* what) {
        EXPECT_THROW(parse(), ConversionError) << what;
    };
    // The int32 and uint8 limits are probed one step outside the range. 1e39 fits a double but not
    // a float, so there the width alone decides.
    refuses([] { ParseSigned("2147483648", 32, "int32"); }, "int32 overflow");
    refuses([] { ParseSigned("-2147483649", 32, "int32"); }, "int32 underflow");
    refuses([] { ParseSigned("99999999999999999999", 64, "int64"); }, "int64 overflow");
    refuses([] { ParseSigned("", 32, "int32"); }, "empty");
    refuses([] { ParseSigned("12abc", 32, "int32"); }, "trailing text");
    refuses([] { ParseSigned("1.5", 32, "int32"); }, "a fraction");
    refuses([] { ParseSigned("--1", 32, "int32"); }, "two signs");
    refuses([] { ParseUnsigned("256", 8, "uint8"); }, "uint8 overflow");
    refuses([] { ParseUnsigned("-1", 8, "uint8"); }, "negative unsigned");
    refuses([] { ParseFloating("1e39", 32, "float32"); }, "float32 overflow");
    refuses([] { ParseFloating("1e999", 64, "float64"); }, "float64 overflow");
    refuses([] { ParseFloating("1,5", 32, "float32"); }, "a comma");
    refuses([] { ParseFloating("abc", 32, "float32"); }, "a word");
    refuses([] { ParseBool("yes"); }, "yes");
    refuses([] { ParseChar("ab"); }, "two characters");
    try {
        ParseSigned("abc", 32, "int32");
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "Cannot convert 'abc' to int32: it is not in a correct format");
    }
}

// A locale whose decimal separator is a comma, made with the system's locale tools where they
// are installed.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path locales = folder.Path() / "locales";
        const std::string command = "localedef -i de_DE -f UTF-8 " +
                                    (locales / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            // LOCPATH tells the C library where to find compiled locales, so it must be set before
            // setlocale asks for the name. If either tool or name fails, _cLocale stays false and
            // only the C++ locale has the comma.
            setenv("LOCPATH", locales.c_str(), 1);
            _cLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        }
        // The locale owns the facet and deletes it. Having no name, it leaves the C locale chosen
        // above in force when it becomes global.
        std::locale::global(std::locale(std::locale::classic(), new Comma));
    }
    // Locales and environment belong to the whole process, so later tests would see the comma
    // without this.
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        std::locale::global(std::locale::classic());
    }

    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };

    Testing::TempFolder folder;
    bool _cLocale = false;
};

TEST_F(CommaLocale, NumbersKeepThePointWhateverTheLocale) {
    if (_cLocale) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        ASSERT_STREQ(buffer, "1,5") << "the C locale is in force";
    }
    EXPECT_EQ(FormatFloat32(0.73f), "0.73");
    EXPECT_EQ(FormatFloat64(-1.25), "-1.25");
    EXPECT_EQ(FormatJsonNumber(0.5), "0.5");
    EXPECT_EQ(ParseFloating("0.73", 64, "float64"), 0.73);
    EXPECT_THROW(ParseFloating("0,73", 64, "float64"), ConversionError);
    EXPECT_EQ(ReadJson("[2.5]").items[0].number, 2.5);
    EXPECT_EQ(WriteJson(*ReadLoneToken("2.5")), "2.5");
}

}  // namespace
