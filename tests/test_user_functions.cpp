// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/evaluator.h"
#include "engine/core/number_text.h"
#include "engine/store/memory.h"
#include "engine/store/user_functions.h"
#include "tests/test_support.h"

using namespace drovane;
using drovane::test::EngineTest;

namespace {

using Lines = std::vector<std::string>;

// The evaluator returns full-length number text; FormatListText shortens it, so the squares of
// 1,2,3 read as "1,4,9" with the trailing comma gone.
std::string Shown(const std::string& expression) {
    return FormatListText(EvalToText(expression, false));
}

std::string FunctionError(const std::string& name) {
    return "Lỗi khi xử lý hàm " + name + "\rCó thể đối số nằm ngoài vùng xác định hoặc tràn";
}

struct CallCase {
    const char* definition;
    const char* call;
    const char* shown;
};

// Prints the call as well, because several rows share a definition and differ only in the call.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.definition << " with " << c.call;
}

class Calls : public EngineTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(Calls, PutTheArgumentsIntoTheBody) {
    // The evaluator looks the name up while it works out the call, so the definition has to be
    // stored first.
    UserFunctions().Define(GetParam().definition);
    EXPECT_EQ(Shown(GetParam().call), GetParam().shown);
}

// Unset names count as 0 in these rows: K(2) becomes 2*Max(2,3)+ax = 6+0, with the letter a inside
// Max and ax left alone. The exponent rows hinge on what follows the letter: in 2e it is the
// parameter, so Q(3) = 2*3 = 6, but 2e+1 is the number 20 whatever the argument. R(1) uses both
// readings, 1E+2 + 1 = 101.
INSTANTIATE_TEST_SUITE_P(
    Table, Calls,
    ::testing::Values(CallCase{"Tenham(a,b)=a^2+b^2", "Tenham(3,4)", "25"},
                      CallCase{"Tenham(a,b)=a^2+b^2", "tenham(1+2,4)", "25"},
                      CallCase{"Tenham(a,b)= a-b ", "Tenham(10,4)", "6"},
                      // no parameters: the body is put before the bracketed arguments
                      CallCase{"G=Sin", "G(0)", "0"}, CallCase{"M=Max", "M(4,9,2)", "9"},
                      // one parameter and several arguments: element-wise, each value followed by ","
                      CallCase{"Sq(x)=x^2", "Sq(1,2,3)", "1,4,9"},
                      // a parameter letter inside a longer name stays there
                      CallCase{"F(x)=Exp(x)", "F(0)", "1"}, CallCase{"H(a)=Tan(a)*2", "H(0)", "0"},
                      CallCase{"K(a)=a*Max(a,3)+ax", "K(2)", "6"}, CallCase{"Sq(x)=Sqrt(x)+x2", "Sq(16)", "4"},
                      // a head with a small first letter answers the capitalised call
                      CallCase{"f(x)=x^2", "f(3)", "9"}, CallCase{"f(x)=x^2", "F(3)", "9"},
                      // a missing variable of the body is asked for; declined, it reads 0 as in the calculator
                      CallCase{"V(x)=x+y", "V(1)", "1"},
                      // calls nest
                      CallCase{"D(x)=2*x", "D(D(D(1)))", "8"},
                      // a parameter named like the exponent letter is a name; only an E inside a number marks
                      // an exponent
                      CallCase{"G(E)=E+E", "G(2)", "4"}, CallCase{"P(E)=E-1", "P(5)", "4"},
                      CallCase{"Q(e)=2e", "Q(3)", "6"}, CallCase{"Q(e)=2e+1", "Q(3)", "20"},
                      CallCase{"R(E)=1E+2+E", "R(1)", "101"}, CallCase{"S(x)=x*1e-2", "S(5)", "0.05"},
                      CallCase{"U(E)=E", "U(1,2)", "1,2"}));

// The body reads the stored variables, as the same text typed in the calculator does.
TEST_F(EngineTest, BodiesReadStoredVariables) {
    Memory().Reset();
    Memory().Set("y", "5");
    UserFunctions().Define("Area(r)=pi*r^2");
    UserFunctions().Define("V(x)=x+y");
    UserFunctions().Define("W(t)=e^t");
    EXPECT_EQ(Shown("Area(2)"), "12.5663706144"); // 4pi, mpmath
    EXPECT_EQ(Shown("V(1)"), "6");
    EXPECT_EQ(Shown("V(1,2)"), "6,7");
    EXPECT_EQ(Shown("W(1)"), "2.7182818285");
    // The parameter is the argument's, whatever the memory holds under its name.
    Memory().Set("r", "100");
    EXPECT_EQ(Shown("Area(1)"), "3.1415926536");
}

TEST_F(EngineTest, ElementWiseResultKeepsItsTrailingComma) {
    UserFunctions().Define("Sq(x)=x^2");
    std::string text = EvalToText("Sq(1,2,3)", false);
    // Stops here on an empty result, since back() needs at least one character.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), ',');
    // One number takes 23 characters: a leading space, 16 for the mantissa and 6 for the exponent.
    EXPECT_EQ(text.substr(0, 23), " 1.00000000000000E+0000");
}

TEST_F(EngineTest, ParametersAreReplacedOneAfterTheOther) {
    // The first replacement brings in "b", which the second one then meets.
    UserFunctions().Define("D(a,b)=a-b");
    // a-b first becomes b-b, then 5-5 = 0; replacing both parameters at once would have left b-5.
    EXPECT_EQ(FormatListText(UserFunctions().CallFunction("D", "b,5")), "0");
    EXPECT_EQ(FormatListText(UserFunctions().CallFunction("D", "7,5")), "2");
}

TEST_F(EngineTest, UserFunctionErrors) {
    Memory().Set("y", "5");
    UserFunctions().Define("Tenham(a,b)=a^2+b^2");
    UserFunctions().Define("Rong(x)=");
    const char* wrongArguments = "Đối số của hàm tự định nghĩa không đúng, làm ơn kiểm tra lại";
    EXPECT_ENGINE_ERROR(EvalToText("Tenham(1,2,3)", false), "Exception", wrongArguments);
    EXPECT_ENGINE_ERROR(UserFunctions().CallFunction("Tenham", "3"), "Exception", wrongArguments);
    // With a single number the evaluator reports its own function error instead.
    EXPECT_ENGINE_ERROR(EvalToText("Tenham(3)", false), "EMathError", FunctionError("Tenham"));
    EXPECT_ENGINE_ERROR(EvalToText("Khong(1,2)", false), "Exception", "Chưa định nghĩa hàm:Khong");
    EXPECT_ENGINE_ERROR(EvalToText("Khong(1)", false), "Exception", "Chưa định nghĩa hàm:Khong");
    // An empty body names the whole head.
    EXPECT_ENGINE_ERROR(EvalToText("Rong(1,2)", false), "Exception", "Chưa định nghĩa hàm:Rong(x)");
    // Errors of the body propagate unchanged for a list argument.
    UserFunctions().Define("Q(a,b)=a/b");
    EXPECT_ENGINE_ERROR(EvalToText("Q(1,0)", false), "EDivByZero", "Lỗi chia cho 0");
}

TEST_F(EngineTest, ADefinitionCallingItselfHitsTheNestingLimit) {
    // Two arguments make a list argument, whose errors pass through unchanged, so the nesting
    // error itself can be checked.
    UserFunctions().Define("R(x,y)=R(x,y)");
    EXPECT_ENGINE_ERROR(EvalToText("R(1,2)", false), "EStackOverflow", "Lỗi tính toán, lồng nhau quá sâu");
}

// A definition replaces the line of the function with the same name, and no other.
TEST_F(EngineTest, DefineReplacesOnlyTheLineOfTheSameName) {
    UserFunctionStore& f = UserFunctions();
    f.Define("Tenham(a,b)=a^2+b^2");
    f.Define("G=Sin");
    f.Define("Tenham(a,b)=a*b");
    EXPECT_EQ(f.definitions(), (Lines{"Tenham(a,b)=a*b", "G=Sin"}));
    f.Define("Tenham(x,y)=x-y");
    EXPECT_EQ(f.definitions(), (Lines{"Tenham(x,y)=x-y", "G=Sin"}));
    EXPECT_EQ(Shown("Tenham(3,4)"), "-1");
    // Names that merely begin alike are other functions.
    f.Define("T=2");
    f.Define("Gx(a)=a+100");
    EXPECT_EQ(f.definitions(), (Lines{"Tenham(x,y)=x-y", "G=Sin", "T=2", "Gx(a)=a+100"}));
    f.Define("G=2");
    f.Define("gx(a)=a+1"); // the name as a call writes it
    EXPECT_EQ(f.definitions(), (Lines{"Tenham(x,y)=x-y", "G=2", "T=2", "gx(a)=a+1"}));
    EXPECT_EQ(Shown("Gx(1)"), "2");
    f.Define("");
    EXPECT_EQ(f.definitions().size(), 5u);
    EXPECT_EQ(f.definitions().back(), "");
    int index = 0;
    EXPECT_TRUE(f.FindDefinition("G", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(f.FindDefinition("t", index)) << "lookup by key stays case-sensitive";
    EXPECT_EQ(index, -1);
}

TEST_F(EngineTest, DeleteDefinitionIgnoresLetterCase) {
    UserFunctionStore& f = UserFunctions();
    f.Define("Tenham(a,b)=a^2+b^2");
    f.Define("G=Sin");
    f.DeleteDefinition("tenham(A,B)=a^2+b^2");
    EXPECT_EQ(f.definitions(), (Lines{"G=Sin"}));
    f.DeleteDefinition("G=Cos");
    EXPECT_EQ(f.definitions(), (Lines{"G=Sin"}));
}

TEST_F(EngineTest, FunctionFileRoundTrip) {
    test::TempDir dir;
    UserFunctionStore& f = UserFunctions();
    f.Define("Tenham(a,b)=a^2+b^2");
    f.Define("G=Sin");
    f.Define("Góc(x)=x*2");
    ASSERT_TRUE(f.SaveToFile("function.txt").ok());
    EXPECT_EQ(test::ReadAll("function.txt"), "Tenham(a,b)=a^2+b^2\r\nG=Sin\r\nGóc(x)=x*2\r\n");

    UserFunctionStore loaded;
    loaded.Define("Old=1");
    loaded.LoadFromFile("function.txt");
    EXPECT_EQ(loaded.definitions(), f.definitions()) << "reading replaces the whole list";
}

TEST_F(EngineTest, FunctionFileLineEndsAndMarks) {
    test::TempDir dir;
    struct FileCase {
        const char* bytes;
        Lines lines;
    };
    const FileCase cases[] = {
        {"A=1\nB=2\n", {"A=1", "B=2"}},
        {"A=1\rB=2", {"A=1", "B=2"}},
        {"A=1\r\n\r\nB=2\r\n", {"A=1", "", "B=2"}},
        {"\xEF\xBB\xBF"
         "A(x)=x\r\n",
         {"A(x)=x"}},
        {"\xFF\xFE"
         "A\0=\0"
         "1\0\r\0\n\0",
         {"A=1"}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string bytes(c.bytes, c.bytes[0] == '\xFF' ? 12 : std::char_traits<char>::length(c.bytes));
        test::WriteAll("function.txt", bytes);
        UserFunctionStore f;
        f.LoadFromFile("function.txt");
        EXPECT_EQ(f.definitions(), c.lines);
    }
}

TEST_F(EngineTest, FunctionFileFailuresAreIgnored) {
    test::TempDir dir;
    UserFunctionStore f;
    f.Define("A=1");
    f.LoadFromFile("missing.txt");
    EXPECT_EQ(f.definitions(), (Lines{"A=1"}));
    EXPECT_FALSE(f.SaveToFile(dir.file("no/such/folder/function.txt")).ok());
    EXPECT_EQ(f.definitions(), (Lines{"A=1"}));
}

} // namespace
