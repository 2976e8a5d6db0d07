// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "engine/core/messages.h"
#include "engine/core/stop.h"
#include "engine/store/primes.h"
#include "tests/test_support.h"

namespace drovane {
namespace {

using test::EngineTest;
using test::TempDir;
using test::WriteAll;

// The 64-bit type matters near the top of the int32_t range: for 2147483647 the loop ends at d =
// 46341, whose square 2147488281 no longer fits 32 bits.
bool IsPrimeByTrialDivision(int64_t v) {
    if (v < 2) return false;
    for (int64_t d = 2; d * d <= v; ++d)
        if (v % d == 0) return false;
    return true;
}

std::string FirstPrimes(int count) {
    std::string text;
    for (int64_t v = 2; count > 0; ++v)
        if (IsPrimeByTrialDivision(v)) {
            text += std::to_string(v) + "\r\n";
            --count;
        }
    return text;
}

// A table of the first 1000 primes, the largest 7919.
class LoadedPrimeTable : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteAll(dir.file("prime.txt"), FirstPrimes(1000));
        table.LoadTable("prime.txt");
    }
    TempDir dir;
    PrimeTable table;
};

TEST_F(LoadedPrimeTable, AnswersByLookUpAndByTrialDivision) {
    struct Case {
        int32_t v;
        bool prime;
    };
    const Case cases[] = {{7919, true},
                          {7917, false},
                          {7927, true},
                          {7921, false},
                          {2, true},
                          {1, false},
                          {0, false},
                          {-7, false},
                          {7920, false},
                          {8009, true},
                          // Above 7919², factors all larger than the table: no factor found, "prime".
                          {7927 * 7933, true},
                          {7919 * 7919, false},
                          {2147483647, true},
                          {2147483646, false}};
    for (const Case& c : cases) EXPECT_EQ(table.TestPrime(c.v), c.prime) << c.v;
}

TEST_F(LoadedPrimeTable, AgreesWithTrialDivisionUpToTheSquareOfTheLargest) {
    for (int32_t v = -10; v <= 9000; ++v) ASSERT_EQ(table.TestPrime(v), IsPrimeByTrialDivision(v)) << v;
    for (int32_t v = 62710000; v <= 62712000; ++v) ASSERT_EQ(table.TestPrime(v), IsPrimeByTrialDivision(v)) << v;
}

TEST_F(LoadedPrimeTable, NthPrimeReadsTheLine) {
    EXPECT_EQ(table.NthPrime(1), 2);
    EXPECT_EQ(table.NthPrime(100), 541);
    EXPECT_EQ(table.NthPrime(1000), 7919);
    for (int32_t n : {0, -1, 1001}) EXPECT_ENGINE_ERROR(table.NthPrime(n), kind::Exception, msg::PrimeIndexOutside);
}

TEST_F(LoadedPrimeTable, LoadsOnceUntilUnloaded) {
    WriteAll(dir.file("prime.txt"), "2\r\n3\r\n5\r\n");
    table.LoadTable("prime.txt");
    EXPECT_EQ(table.NthPrime(1000), 7919) << "a second load must not read the file again";
    table.UnloadTable();
    EXPECT_FALSE(table.loaded());
    EXPECT_ENGINE_ERROR(table.NthPrime(1), kind::Exception, msg::PrimeTableMissing);
    EXPECT_ENGINE_ERROR(table.TestPrime(2), kind::Exception, msg::PrimeTableMissing);
    table.LoadTable("prime.txt");
    EXPECT_EQ(table.size(), 3u);
    EXPECT_TRUE(table.TestPrime(5));
    EXPECT_FALSE(table.TestPrime(4));
}

TEST_F(EngineTest, AFailedLoadLeavesTheTableUnloaded) {
    TempDir dir;
    PrimeTable table;
    EXPECT_ENGINE_ERROR(table.LoadTable("nowhere.txt"), kind::Exception,
                        std::string(msg::PrimeFileUnreadable) + "nowhere.txt");
    EXPECT_FALSE(table.loaded());
    WriteAll(dir.file("empty.txt"), "");
    table.LoadTable("empty.txt");
    EXPECT_TRUE(table.loaded());
    EXPECT_ENGINE_ERROR(table.TestPrime(3), kind::Exception, msg::PrimeTableMissing);
}

// A table that is not the first primes in order is refused with the file's name, and stays unloaded:
// an unsorted one answered Prime(3) with 3. The large case passes the sieve's bound (2^27) and is tested
// value by value.
TEST_F(EngineTest, ATableThatIsNotTheFirstPrimesIsRefused) {
    TempDir dir;
    const std::vector<std::string> refused = {
        "2\n5\n3\n7\n",            // out of order
        "2\n3\n5\n5\n7\n",         // twice
        "2\n3\n7\n11\n",           // one missing
        "2\n3\n5\n9\n11\n",        // not a prime
        "3\n5\n7\n",               // 2 missing
        "2\n3\n5\n7\n10\n",        // even, past the last odd prime
        "2\n3\nfive\n7\n",         // no integer
        "2\n3\n5\n7\n134217729\n", // past the sieve, composite
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        PrimeTable table;
        WriteAll(dir.file("p.txt"), text);
        EXPECT_ENGINE_ERROR(table.LoadTable("p.txt"), kind::Exception, "p.txt" + std::string(msg::PrimeTableNotPrimes));
        EXPECT_FALSE(table.loaded());
    }
    PrimeTable table;
    WriteAll(dir.file("p.txt"), "\xEF\xBB\xBF"
                                "2\r\n+3\r\n5\r\n7\r\n"); // read line by line: a mark, a sign
    table.LoadTable("p.txt");
    EXPECT_EQ(table.NthPrime(4), 7);
}

// The table the build generates for the program's data folder.
TEST_F(EngineTest, TheGeneratedTableHoldsEveryPrimeBelowTwoMillion) {
    PrimeTable table;
    table.LoadTable(std::string(DROVANE_DATA_DIR) + "/prime.txt");
    ASSERT_EQ(table.size(), 148933u);
    EXPECT_EQ(table.NthPrime(1), 2);
    EXPECT_EQ(table.NthPrime(148933), 1999993);
    for (int32_t v = 1999000; v <= 2001000; ++v) ASSERT_EQ(table.TestPrime(v), IsPrimeByTrialDivision(v)) << v;
    for (int32_t v = 2147480000; v <= 2147483000; v += 7) ASSERT_EQ(table.TestPrime(v), IsPrimeByTrialDivision(v)) << v;
}

} // namespace
} // namespace drovane
