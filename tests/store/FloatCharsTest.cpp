// The portable number texts, which the web build's stores write and read, against the C++
// library's std::to_chars and std::from_chars, which the desktop's use: the same bytes for the
// same value, the same value for the same text.
#include "store/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace {

namespace Portable = Brennock::JsonSS::Portable;

// to_chars writes no terminating null, so the string is built from the returned end. Without a
// format it picks the shorter notation, which stays far below 400 characters for any double.
template <typename Real>
std::string Standard(Real value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Mirrors Standard() step by step, so a difference between the two texts comes from the conversion
// itself. A failed conversion is reported, but the text is still returned.
template <typename Real>
std::string Ours(Real value) {
    char buffer[400];
    const auto result = Portable::ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, result.ptr);
}

// Values whose text each way of finding it gets wrong: the nearest decimal of a length that does
// not read back where one on the other side does (below a power of two the interval that reads
// back is half as wide), whole numbers written in full, and both notations at their border.
struct Written {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    double value;
    // When set, the value is narrowed to float before it is written, since the shortest text
    // depends on the type that must read it back.
    bool single;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Written. Without it the parameter would be printed as raw bytes, pointers included.
void PrintTo(const Written& written, std::ostream* out) {
    *out << written.name;
}

class ShortestText : public testing::TestWithParam<Written> {};

// Each value is checked against the literal text through both writers. If both checks fail, the
// literal is the likely culprit; if one does, that writer differs.
TEST_P(ShortestText, IsTheStandardLibrarys) {
    const Written& written = GetParam();
    if (written.single) {
        const auto value = static_cast<float>(written.value);
        EXPECT_EQ(Ours(value), written.text);
        EXPECT_EQ(Standard(value), written.text);
    } else {
        EXPECT_EQ(Ours(written.value), written.text);
        EXPECT_EQ(Standard(written.value), written.text);
    }
}

// The shorter notation wins and plain wins a tie: 10000 and 1e+04 both take 5 characters, so 10000
// is written, while 100000 takes 6 and becomes 1e+05. Two to the 60th takes 19 characters in full
// against 21 for 1.152921504606847e+18, so all its digits are written.
INSTANTIATE_TEST_SUITE_P(
    FloatChars, ShortestText,
    testing::Values(
        Written{"Zero", 0.0, false, "0"}, Written{"NegativeZero", -0.0, false, "-0"},
        Written{"OneTenth", 0.1, false, "0.1"}, Written{"OneTenthSingle", 0.1, true, "0.1"},
        Written{"Infinity", std::numeric_limits<double>::infinity(), false, "inf"},
        Written{"NegativeInfinity", -std::numeric_limits<double>::infinity(), false, "-inf"},
        Written{"NotANumber", std::numeric_limits<double>::quiet_NaN(), false, "nan"},
        Written{"TwoToThe27thSingle", 134217728.0, true, "134217728"},
        Written{"TwoToThe30thSingle", 1073741824.0, true, "1073741824"},
        Written{"TwoToTheMinus96thSingle", std::ldexp(1.0, -96), true, "1.2621775e-29"},
        Written{"TwoToTheMinus1017th", std::ldexp(1.0, -1017), false, "7.120236347223045e-307"},
        Written{"TwoToThe60th", std::ldexp(1.0, 60), false, "1152921504606846976"},
        Written{"TenToThe21st", 1e21, false, "1e+21"},
        Written{"TenThousandPlainOnATie", 1e4, false, "10000"},
        Written{"HundredThousand", 1e5, false, "1e+05"},
        Written{"OneThousandthPlainOnATie", 0.001, false, "0.001"},
        Written{"TenToTheMinus5th", 0.00001, false, "1e-05"},
        Written{"Fraction", -123.456, false, "-123.456"},
        Written{"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), false, "5e-324"},
        Written{"Largest", std::numeric_limits<double>::max(), false, "1.7976931348623157e+308"},
        Written{"LargestSingle", static_cast<double>(std::numeric_limits<float>::max()), true,
                "3.4028235e+38"}),
    [](const testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

// Every power of two and the value below it, the powers of ten and their neighbours, and random
// bit patterns: where a rule of the shortest text has an exception, some of these find it.
TEST(FloatChars, ShortestTextMatchesTheStandardLibraryOverTheWholeRange) {
    int differences = 0;
    const auto compare = [&differences](auto value) {
        // Counts every difference but reports the first ten, so a broken rule does not flood the
        // output.
        if (Ours(value) != Standard(value) && ++differences <= 10) {
            // Hexadecimal shows the exact bits of the value, which a rounded decimal would hide.
            ADD_FAILURE() << std::hexfloat << static_cast<double>(value) << ": " << Ours(value)
                          << ", the standard library writes " << Standard(value);
        }
    };
    // From the smallest subnormal double, 2 to the -1074, up to the largest power of two that is
    // finite. The neighbour below the smallest is 0.
    for (int power = -1074; power <= 1023; ++power) {
        const double value = std::ldexp(1.0, power);
        compare(value);
        compare(std::nextafter(value, 0.0));
    }
    // The same walk for float, whose powers of two run from -149 to 127.
    for (int power = -149; power <= 127; ++power) {
        const float value = std::ldexp(1.0f, power);
        compare(value);
        compare(std::nextafter(value, 0.0f));
    }
    // In this range the powers of ten are normal numbers, and the neighbour above 1e308 is still
    // finite.
    for (int power = -307; power <= 308; ++power) {
        const double value = std::pow(10.0, power);
        compare(value);
        compare(std::nextafter(value, 0.0));
        compare(std::nextafter(value, std::numeric_limits<double>::infinity()));
    }
    // The fixed seed repeats the same sequence of bits on each run, so a failure can be
    // reproduced.
    std::mt19937_64 random(18);
    for (int i = 0; i < 40000; ++i) {
        const std::uint64_t bits = random();
        double wide = 0.0;
        std::memcpy(&wide, &bits, sizeof wide);
        // Takes bits 16 to 47 of the 64 as a float's pattern. memcpy carries the bits over
        // unchanged, where a cast would convert the number.
        const auto narrowBits = static_cast<std::uint32_t>(bits >> 16);
        float narrow = 0.0f;
        std::memcpy(&narrow, &narrowBits, sizeof narrow);
        // Random patterns can be infinities or NaNs, which are left to the named values above.
        if (std::isfinite(wide)) {
            compare(wide);
        }
        if (std::isfinite(narrow)) {
            compare(narrow);
        }
        // Numbers of the size a game stores: positions, speeds, times.
        const double everyday = std::uniform_real_distribution<double>(-2000.0, 2000.0)(random);
        compare(everyday);
        compare(static_cast<float>(everyday));
        // Gives whole numbers up to 2000 in size, and -0 for values between -0.5 and 0.
        compare(std::round(everyday));
    }
    EXPECT_EQ(differences, 0);
}

TEST(FloatChars, APrecisionWritesWhatTheStandardLibraryWrites) {
    struct Format {
        std::chars_format format;
        int precision;
    };
    // General notation follows printf's %g, which switches to an exponent when the decimal
    // exponent reaches the precision: with 15 digits, 1e15 is written as 1e+15.
    const Format formats[] = {{std::chars_format::general, 15},
                              {std::chars_format::general, 9},
                              {std::chars_format::general, 1},
                              {std::chars_format::fixed, 3},
                              {std::chars_format::scientific, 6}};
    std::mt19937_64 random(7);
    // 2.5 lies exactly between 2 and 3, so at one significant digit it tests the rounding of ties,
    // which goes to the even digit.
    const double values[] = {0.0,   -0.0,        1e-300,
                             1e300, 0.5,         2.5,
                             1e15,  123456789.0, std::numeric_limits<double>::infinity()};
    const auto compare = [](double value, const Format& format) {
        // Fixed notation writes 1e300 in full: 301 digits, the point and 3 decimals make 305
        // characters, well inside the buffer.
        char ours[600];
        char theirs[600];
        const auto a =
            Portable::ToChars(ours, ours + sizeof ours, value, format.format, format.precision);
        const auto b =
            std::to_chars(theirs, theirs + sizeof theirs, value, format.format, format.precision);
        EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr))
            << value << " with precision " << format.precision;
    };
    for (const Format& format : formats) {
        for (const double value : values) {
            compare(value, format);
        }
        for (int i = 0; i < 2000; ++i) {
            compare(std::uniform_real_distribution<double>(-1e6, 1e6)(random), format);
        }
    }
}

TEST(FloatChars, AFullBufferIsValueTooLarge) {
    // 123.456 needs 7 characters and there is room for 4. As with std::to_chars, the returned
    // pointer is then the end of the buffer.
    char buffer[4];
    const auto result = Portable::ToChars(buffer, buffer + sizeof buffer, 123.456);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

// What the stores may meet in a file: every text reads as the standard library reads it, to the
// same end, with the same error, into the same bits (an error leaves the value alone).
TEST(FloatChars, ReadingIsTheStandardLibrarys) {
    // Besides broken syntax, the texts sit at limits. 2.4703282292062327e-324 and the one ending
    // in 8 lie on either side of half the smallest subnormal, so one is too small and the other
    // rounds up to it. 1.7976931348623159e308 is just past what rounds to the largest double, as
    // 3.4028236e38 is for float.
    const char* const texts[] = {"1",
                                 "1e",
                                 "1e+",
                                 "1e5x",
                                 ".5",
                                 "-.5",
                                 "5.",
                                 "-",
                                 "+1",
                                 " 1",
                                 "",
                                 ".",
                                 "e5",
                                 "00012",
                                 "inf",
                                 "-inf",
                                 "infinity",
                                 "INFINITY",
                                 "infinit",
                                 "nan",
                                 "nan(abc)",
                                 "nan(",
                                 "NaN",
                                 "0x1p3",
                                 "1.5e400",
                                 "-1.5e400",
                                 "1e-400",
                                 "1e-310",
                                 "4.9e-324",
                                 "2.4703282292062327e-324",
                                 "2.4703282292062328e-324",
                                 "1.7976931348623157e308",
                                 "1.7976931348623159e308",
                                 "3.4028235e38",
                                 "3.4028236e38",
                                 "1e39",
                                 "1e-46",
                                 "1.4e-45",
                                 "0.1",
                                 "123456789012345678901234567890",
                                 "1e+0009",
                                 "7.120236347223045e-307"};
    // The start value, -7, is a number none of the texts spells, so an output that was left alone
    // can be told from one that was written.
    const auto compare = [](const char* text, auto start) {
        const char* const end = text + std::strlen(text);
        auto ours = start;
        auto theirs = start;
        const auto a = Portable::FromChars(text, end, ours);
        const auto b = std::from_chars(text, end, theirs);
        const char* const kind = sizeof start == sizeof(float) ? " as a float" : "";
        EXPECT_EQ(a.ptr - text, b.ptr - text) << '"' << text << '"' << kind;
        EXPECT_EQ(a.ec, b.ec) << '"' << text << '"' << kind;
        // Comparing bytes tells 0 from -0, which == would not. Two NaNs pass whatever their bits.
        EXPECT_TRUE(std::memcmp(&ours, &theirs, sizeof ours) == 0 ||
                    (std::isnan(ours) && std::isnan(theirs)))
            << '"' << text << '"' << kind << ": " << ours << ", the standard library reads "
            << theirs;
    };
    for (const char* text : texts) {
        // The type of the start value selects the reader. A text such as 1e39 is an ordinary
        // double but out of range as a float.
        compare(text, -7.0);
        compare(text, -7.0f);
    }
}

}  // namespace
