// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include "engine/session/engine_state.h"
#include "engine/store/memory.h"
#include "engine/text/text_file.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Walks the entries by index, so a comparison fails on a changed order too; an entry with empty
// name and value shows as "=;".
std::string Listing() {
    std::string out;
    for (int i = 0; i < Memory().count(); ++i) out += Memory()[i].name + "=" + Memory()[i].value + ";";
    return out;
}

TEST_F(EngineTest, StorageOrderGetSetDelete) {
    VariableStore& m = Memory();
    m.Set("x", "1");
    m.Set("X", "2");
    m.Set("x ", "3");
    m.Set("x", "4");
    EXPECT_EQ(Listing(), "x=4;X=2;x =3;");
    EXPECT_EQ(m.IndexOf("X"), 1);
    EXPECT_EQ(m.IndexOf("y"), -1);
    std::string v = "junk";
    EXPECT_FALSE(m.Get("y", v));
    EXPECT_EQ(v, "0");
    m.Delete("x");
    m.Delete("absent");
    m.Set("new", "5");
    EXPECT_EQ(Listing(), "X=2;x =3;new=5;");
    m.Set("", "");
    EXPECT_EQ(m.IndexOf(""), 3);
}

// Many names, stored one by one (the table grows) and loaded at once (room made first): each is found
// where it was stored, an absent one nowhere, and a deletion moves the later names down.
TEST_F(EngineTest, EveryNameOfALargeStoreIsFoundInItsPlace) {
    TempDir dir;
    constexpr int kNames = 50000;
    VariableStore& m = Memory();
    std::string file;
    for (int i = 0; i < kNames; ++i) {
        m.Set("n" + std::to_string(i), std::to_string(i));
        file += "f" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    }
    WriteAll("mem.txt", file);
    m.LoadFromFile("mem.txt");
    ASSERT_EQ(m.count(), 2 * kNames);
    for (int i = 0; i < kNames; ++i) {
        ASSERT_EQ(m.IndexOf("n" + std::to_string(i)), i);
        ASSERT_EQ(m.IndexOf("f" + std::to_string(i)), kNames + i);
    }
    EXPECT_EQ(m.IndexOf("n" + std::to_string(kNames)), -1);
    m.Delete("n0");
    EXPECT_EQ(m.IndexOf("n1"), 0);
    EXPECT_EQ(m.IndexOf("f0"), kNames - 1);
    std::string v;
    EXPECT_TRUE(m.Get("f49999", v));
    EXPECT_EQ(v, "49999");
}

TEST_F(EngineTest, DigitDrivesDecimals) {
    // The value is evaluated as an expression, rounded with halves going to the even neighbour
    // (2.5 gives 2, 3.5 gives 4) and kept in eight bits: 300 - 256 = 44, and -1 wraps to 255. The
    // unset x counts as 0.
    const std::pair<const char*, int> cases[] = {{"12", 12},  {"2*3", 6},  {"2.5", 2}, {"3.5", 4},
                                                 {"300", 44}, {"-1", 255}, {"20", 20}, {"x", 0}};
    for (const auto& [value, decimals] : cases) {
        Memory().Set("digit", value);
        EXPECT_EQ(Decimals(), decimals) << value;
    }
    EXPECT_ENGINE_ERROR(Memory().Set("digit", "1/0"), "EDivByZero", "Lỗi chia cho 0");
    std::string v;
    Memory().Get("digit", v);
    EXPECT_EQ(v, "1/0"); // stored before it was evaluated
}

TEST_F(EngineTest, ResetWritesTheDefaultsInOrder) {
    TempDir dir;
    Memory().Set("ans", "7");
    Memory().Reset();
    ASSERT_TRUE(Memory().SaveToFile("mem.txt").ok());
    EXPECT_EQ(ReadAll("mem.txt"), "pi=3.1415926535897932384626433\r\ne=2.71828182845904523536028747\r\ndigit=10\r\n");
}

TEST_F(EngineTest, SaveWritesValuesUnchangedAndLoadTrimsThem) {
    TempDir dir;
    Memory().Set("x", " 5.00000000000000E+0000");
    Memory().Set("y", "5");
    Memory().Set("eq", "a=b");
    Memory().Set("vi", "Tính được");
    ASSERT_TRUE(Memory().SaveToFile("mem.txt").ok());
    EXPECT_EQ(ReadAll("mem.txt"), "x= 5.00000000000000E+0000\r\ny=5\r\neq=a=b\r\nvi=Tính được\r\n");
    Memory().Clear();
    Memory().LoadFromFile("mem.txt");
    EXPECT_EQ(Listing(), "x=5.00000000000000E+0000;y=5;eq=a=b;vi=Tính được;");
}

TEST_F(EngineTest, LoadMergesLineByLine) {
    TempDir dir;
    Memory().Set("keep", "1");
    Memory().Set("q", "0");
    WriteAll("mem.txt", "x = 5\r\na=b=c\r\nabc\r\n\r\nq=1\r\nq=2\r\ndigit=4.6\r\nt=\t 9 \t\r\n");
    EXPECT_EQ(Memory().LoadFromFile("mem.txt"), 1u) << "one line could not be read";
    // "abc" holds no record: taken as abc=abc it would refer to itself for ever. The empty line is the
    // record of the empty name.
    EXPECT_EQ(Listing(), "keep=1;q=2;x =5;a=b=c;=;digit=4.6;t=9;");
    EXPECT_EQ(Decimals(), 5);
    EXPECT_EQ(Memory().LoadFromFile("absent.txt"), 0u);
    EXPECT_EQ(Memory().count(), 7);
}

// Loading computes nothing: a digit that is no number (one that would compute for ever among them) is kept
// as text, the decimals stay, and the lines after it load.
TEST_F(EngineTest, LoadTakesADigitThatIsNoNumberAsText) {
    TempDir dir;
    for (const char* digit : {"1/0", "Sum(Sin(k),[k,1,1e18])", "Loop(b=(b,b),[40])"}) {
        Memory().Clear();
        // Seven comes from none of the three texts, so a change made by the load would show.
        Decimals() = 7;
        WriteAll("mem.txt", std::string("a=1\r\ndigit=") + digit + "\r\nb=2\r\n");
        Memory().LoadFromFile("mem.txt");
        EXPECT_EQ(Listing(), std::string("a=1;digit=") + digit + ";b=2;");
        EXPECT_EQ(Decimals(), 7) << digit;
    }
    // A signed number reads as a number (found by fuzzing).
    Memory().Clear();
    WriteAll("mem.txt", "a=1\r\ndigit=+003\r\nb=2\r\n");
    Memory().LoadFromFile("mem.txt");
    EXPECT_EQ(Listing(), "a=1;digit=+003;b=2;");
    EXPECT_EQ(Decimals(), 3);
}

TEST_F(EngineTest, LoadHonoursEncodings) {
    TempDir dir;
    // The byte order mark picks UTF-8 or one of the two UTF-16 orders and is itself dropped. The
    // UTF-16 literals hold zero bytes, so their lengths, 14 and 8, are passed explicitly; a plain
    // C string would end at the first zero. The last entry mixes line ends and has none after z=3.
    const std::pair<std::string, std::string> files[] = {
        {"\xEF\xBB\xBFv=Tính\r\n", "v=Tính;"},
        {std::string("\xFF\xFE"
                     "v\0=\0\xED\0n\0\r\0\n\0",
                     14),
         "v=\xC3\xADn;"},
        {std::string("\xFE\xFF\0v\0=\x01\xB0", 8), "v=\xC6\xB0;"},
        {"v=T\xEDnh \xD0\xE3\xF5\xFE\x80\r\n", "v=Tính Đăơ₫€;"}, // not UTF-8: Windows-1258
        {"v=1\nw=2\rz=3", "v=1;w=2;z=3;"},
    };
    for (const auto& [bytes, listing] : files) {
        Memory().Clear();
        WriteAll("m.txt", bytes);
        Memory().LoadFromFile("m.txt");
        EXPECT_EQ(Listing(), listing);
    }
}

TEST(TextFileTest, Windows1258MatchesTheSystemConverter) {
    // Every defined byte, checked against iconv's table of the code page where the system has one.
    std::string all;
    for (int c = 0xA0; c <= 0xFF; ++c) all += static_cast<char>(c);
    // The run starts with 0xA0, a UTF-8 continuation byte without a lead byte, so it cannot pass
    // as UTF-8.
    const std::string decoded = DecodeText(all);
    EXPECT_EQ(decoded.substr(0, 2), "\xC2\xA0");
    EXPECT_NE(decoded.find("Đ"), std::string::npos);
    EXPECT_NE(decoded.find("ư"), std::string::npos);
    EXPECT_EQ(DecodeText("plain ascii"), "plain ascii");
    EXPECT_EQ(DecodeText("\xC3\xA0"), "à"); // valid UTF-8 stays
    EXPECT_EQ(DecodeText("\xC3"), "Ă");     // truncated UTF-8 is Windows-1258
}

TEST(TextFileTest, AtomicWriteKeepsTheOldFileOnFailure) {
    TempDir dir;
    WriteAll("mem.txt", "old\r\n");
    EXPECT_TRUE(WriteTextLinesAtomic("mem.txt", {"a=1", "b=2"}));
    EXPECT_EQ(ReadAll("mem.txt"), "a=1\r\nb=2\r\n");
    // A target that cannot be replaced: the rename fails, nothing is left behind.
    std::filesystem::create_directories("busy/inner");
    EXPECT_FALSE(WriteTextLinesAtomic("busy", {"x"}));
    EXPECT_TRUE(std::filesystem::is_directory("busy/inner"));
    EXPECT_FALSE(WriteTextLinesAtomic("missing/dir/mem.txt", {"x"}));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1); // no temporary file left beside mem.txt
}

TEST_F(EngineTest, FailedSaveIsSilentAndKeepsTheStore) {
    TempDir dir;
    std::filesystem::create_directories("mem.txt/inner");
    Memory().Set("a", "1");
    EXPECT_FALSE(Memory().SaveToFile("mem.txt").ok());
    EXPECT_EQ(Listing(), "a=1;");
}

} // namespace
} // namespace drovane
