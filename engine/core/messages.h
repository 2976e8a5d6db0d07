// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Every text the engine can raise or report, in one place.
namespace drovane::msg {

// Arithmetic traps
inline constexpr std::string_view InvalidOperation = "Invalid floating point operation";
inline constexpr std::string_view DivisionByZero = "Floating point division by zero";
inline constexpr std::string_view FloatOverflow = "Floating point overflow";

// A computation that needs more memory than the machine gives
inline constexpr std::string_view OutOfMemory = "Không đủ bộ nhớ để tính tiếp, phép tính đã dừng";

// The library of long integers (GMP) could not be opened when a computation first needed it.
inline constexpr std::string_view LongIntegerLibraryMissing = "Không mở được thư viện số nguyên lớn: ";

// Stack
inline constexpr std::string_view PopEmpty = "Lỗi tính toán, POP từ Stack rỗng";
inline constexpr std::string_view TopEmpty = "Lỗi tính toán, GET từ Stack rỗng";

// Comments and brackets
inline constexpr std::string_view SyntaxStarStar = "Lỗi cú pháp: **";
inline constexpr std::string_view SyntaxStarSlash = "Lỗi cú pháp: */";
inline constexpr std::string_view SyntaxSlashStar = "Lỗi cú pháp: /*";
inline constexpr std::string_view Brackets = "Dấu đóng ngoặc, mở ngoặc không đúng";

// Evaluator
inline constexpr std::string_view SyntaxNotUnderstood = "Lỗi cú pháp, chương trình không hiểu ở:";
inline constexpr std::string_view DivideByZero = "Lỗi chia cho 0";
inline constexpr std::string_view PowerError = "Lỗi khi xử lý hàm lũy thừa";
inline constexpr std::string_view NestingTooDeep = "Lỗi tính toán, lồng nhau quá sâu";
inline constexpr std::string_view ListTooLong = "Lỗi tính toán, mảng quá dài";

// Missing-variable prompt: caption and prompt are built around the variable's name.
inline constexpr std::string_view AskCaptionBefore = "Biến ";
inline constexpr std::string_view AskCaptionAfter = " chưa nhập giá trị";
inline constexpr std::string_view AskPromptBefore = "Nhập giá trị mới cho ";
inline constexpr std::string_view AskPromptAfter = ", có thể nhập dạng công thức, nhập mảng, ...";
// After the question's caption, when drovane-calc has no terminal to ask on.
inline constexpr std::string_view NoTerminalToAsk = ", không có thiết bị đầu cuối để hỏi (--no-ask: lấy bằng 0)";
// drovane-calc's results could not be written; the system's reason follows.
inline constexpr std::string_view OutputNotWritten = "không ghi được kết quả ra đầu ra chuẩn: ";
// drovane-calc at a terminal without its line editor: the lines are still read, without editing.
inline constexpr std::string_view NoLineEditor = "không mở được thư viện soạn dòng lệnh, đọc từng dòng không soạn: ";

// The main window's error report in its history
inline constexpr std::string_view ErrorRule = "----------------";
inline constexpr std::string_view ErrorHeading = "Chương trình phát hiện lỗi:";

// Stop request
inline constexpr std::string_view Stopped = "Đã dừng tính toán";
// A question that fed the calculation was cancelled
inline constexpr std::string_view Cancelled = "Đã hủy tính toán";

// Calculus: roots, integrals, limits and the tools' reports
inline constexpr std::string_view InnerEquationNoRoot =
    "Phương trình con vô nghiệm, ko giải pt ngoài đc, chương trình dừng";
inline constexpr std::string_view IntegralNoSteps = "Số đoạn chia phải lớn hơn 0";
inline constexpr std::string_view IntegralDiscontinuousAt = "hàm tính tích phân bị nghi ngờ không liên tục tại x = ";
inline constexpr std::string_view IntegralDiscontinuous = "hàm tính tích phân bị nghi ngờ không liên tục";
inline constexpr std::string_view NoLimit = "không tồn tại giới hạn;";
inline constexpr std::string_view DerivativeTooLong = "Lỗi tính đạo hàm, biểu thức đạo hàm quá dài (hơn 4 MB)";
// What the derivative has no rule for, where a 0 would be wrong: a function (its name follows), a factorial
// of x, a list.
inline constexpr std::string_view DerivativeOfFunction = "Không tính được đạo hàm của hàm ";
inline constexpr std::string_view DerivativeOfFactorial = "Không tính được đạo hàm của giai thừa";
inline constexpr std::string_view DerivativeOfList = "Không tính được đạo hàm của danh sách";
inline constexpr std::string_view RootCountPrefix = "Tổng cộng có: ";
inline constexpr std::string_view RootCountSuffix = " Nghiệm, đó là :";
// Followed by the interval searched, "[-10; 10]".
inline constexpr std::string_view NoRootInInterval = "Không tìm thấy nghiệm nào trên đoạn ";

// Scripts
inline constexpr std::string_view ScriptExit = "SCRIPTEXIT";
inline constexpr std::string_view ScriptBreak = "SCRIPTBREAK";
inline constexpr std::string_view ScriptContinue = "SCRIPTCONTINUE";
inline constexpr std::string_view ScriptInputCaption = "Nhập giá trị của biến ";              // + name
inline constexpr std::string_view ScriptInputPrompt = "Mời nhập giá trị của biến ";           // + name + "?"
inline constexpr std::string_view ScriptBlockUnclosed = "Kịch bản thiếu dòng kết thúc khối "; // + keyword
inline constexpr std::string_view ScriptForItems = "Lệnh FOR cần dạng FOR:biến:từ:đến";
inline constexpr std::string_view ScriptErrorLine = " (dòng "; // + the line number + ")"

// Graph pictures
inline constexpr std::string_view PictureNotDrawn = "Bạn vẽ hình đi đã rồi lưu nhé";
inline constexpr std::string_view AskQuitProgram = "Thoát khỏi chương trình Drovane?";

// Further sections (functions, forms, user functions, tools, scripts) are added by their modules below.

// Number tools: base conversion, prime table, exact factorial
inline constexpr std::string_view BaseBadDigit = "Chuỗi vào không đúng với cơ số "; // followed by the base
inline constexpr std::string_view BaseOutOfRange = "Cơ số phải từ 2 đến 18";
inline constexpr std::string_view PrimeFileUnreadable = "Lỗi đọc File "; // followed by the file name
inline constexpr std::string_view PrimeTableMissing = "Chưa tải gói số nguyên tố";
inline constexpr std::string_view PrimeIndexOutside = "Số thứ tự nằm ngoài bảng số nguyên tố";
inline constexpr std::string_view FactorialCaption = "Tính giai thừa với đầy đủ chữ số";
inline constexpr std::string_view FactorialPrompt = "Bạn cần tính giai thừa của bao nhiêu (2..5000)";
inline constexpr std::string_view FactorialDefault = "1000";
inline constexpr std::string_view FactorialTooLarge = "Chỉ tính được giai thừa chính xác của n không quá 1000000";

// Linear systems: the no-solution line of the text page and of the grid page
inline constexpr std::string_view SystemNoSolutionText = "Hệ vô nghiệm";
inline constexpr std::string_view SystemNoSolutionGrid = "Hệ Vô Nghiệm";
inline constexpr std::string_view SystemTextForm =
    "Văn bản không phải là một hệ phương trình: mỗi phương trình là một nhóm các hệ số rồi hằng số, "
    "ví dụ [1,1,2][1,-1,0] hoặc (1,1,2)(1,-1,0) cho x1+x2=2, x1-x2=0";

// Built-in functions
inline constexpr std::string_view FactorialOfNegative = "Số nguyên âm không có giai thừa";
inline constexpr std::string_view FunctionErrorHead = "Lỗi khi xử lý hàm ";
inline constexpr std::string_view FunctionErrorTail = "Có thể đối số nằm ngoài vùng xác định hoặc tràn";
inline constexpr std::string_view IfArguments = "Lỗi đối số của hàm IF, 3 đối số, đối số 1 là biểu thức điều kiện, 2,3 "
                                                "lần lượt thực hiện nếu bt đó đúng hoặc sai";
inline constexpr std::string_view NckArguments = "Lỗi đối số của hàm tổ hợp nCk\rVí dụ c(5,4)";
inline constexpr std::string_view NpkArguments = "Lỗi đối số của hàm chỉnh hợp nPk\rVí dụ p(5,4)";
inline constexpr std::string_view LogBasePositive = "Cơ số hàm lôga phải dương(và khác 1)";
inline constexpr std::string_view LogBaseNotOne = "Cơ số hàm lôga khác 1 ( và dương )";
inline constexpr std::string_view InvalidArgument = "Invalid argument";

// Aggregate forms
inline constexpr std::string_view SumFailed = "Biểu thức vào tổng bị lỗi";
inline constexpr std::string_view ArrayFailed = "Biểu thức vào Array bị lỗi";
// For a Loop group without "[count]" or with a count past the 32-bit range, worded like the two above.
inline constexpr std::string_view LoopFailed = "Biểu thức vào Loop bị lỗi";

// User functions
inline constexpr std::string_view UndefinedFunction = "Chưa định nghĩa hàm:";
inline constexpr std::string_view UserFunctionArguments =
    "Đối số của hàm tự định nghĩa không đúng, làm ơn kiểm tra lại";

// Main window: the status panel after a live evaluation, and the fields of every window
inline constexpr std::string_view StatusFinished = "Kết thúc";
inline constexpr std::string_view StatusErrorPrefix = "Lỗi: ";                         // before the error's message
inline constexpr std::string_view NotAWholeNumber = " không phải là số nguyên hợp lệ"; // after the quoted text
inline constexpr std::string_view NotARealNumber = " không phải là số thực hợp lệ";    // after the quoted text

// The bounds, points, steps and sizes the tools take, as their errors name them
inline constexpr std::string_view FieldSearchFrom = "Đầu đoạn tìm";
inline constexpr std::string_view FieldSearchTo = "Cuối đoạn tìm";
inline constexpr std::string_view FieldDivisions = "Số đoạn chia";
inline constexpr std::string_view FieldLimitPoint = "Xo";
inline constexpr std::string_view FieldIntegralFrom = "Cận dưới a";
inline constexpr std::string_view FieldIntegralTo = "Cận trên b";
inline constexpr std::string_view FieldPlotX1 = "x1";
inline constexpr std::string_view FieldPlotX2 = "x2";
inline constexpr std::string_view FieldPlotY1 = "y1";
inline constexpr std::string_view FieldPlotY2 = "y2";
inline constexpr std::string_view FieldPlotT1 = "T1";
inline constexpr std::string_view FieldPlotT2 = "T2";
inline constexpr std::string_view FieldPlotDivisions = "Chia";
inline constexpr std::string_view FieldUnknowns = "n";
inline constexpr std::string_view FieldEquations = "m";

// Files the windows open and save
inline constexpr std::string_view FileNotOpened = "Không mở được tệp ";   // followed by the path
inline constexpr std::string_view FileNotWritten = "Không ghi được tệp "; // followed by the path

// Why a session file could not be saved: after FileNotWritten, the path and ": "
inline constexpr std::string_view SaveNoPermission = "không có quyền ghi";
inline constexpr std::string_view SaveReadOnlyFileSystem = "hệ thống tệp chỉ đọc";
inline constexpr std::string_view SaveDiskFull = "đĩa đã đầy";
inline constexpr std::string_view SaveTooLarge = "tệp quá lớn";
inline constexpr std::string_view SaveIsFolder = "đó là một thư mục";
inline constexpr std::string_view SaveNotRegular = "không phải là tệp thường";
inline constexpr std::string_view SaveNoFolder = "thư mục không tồn tại";
inline constexpr std::string_view SaveInputOutput = "lỗi đọc ghi của thiết bị";
inline constexpr std::string_view SaveTooManyFiles = "quá nhiều tệp đang mở";
inline constexpr std::string_view SaveForeignLink = "là liên kết do người dùng khác đặt trong thư mục dùng chung";
inline constexpr std::string_view SaveForeignFile = "tệp thuộc về người dùng khác";
// A save whose re-read of the file failed writes nothing: before the reason, in brackets
inline constexpr std::string_view SaveRereadFailed = "không đọc lại được tệp để gộp, tệp được giữ nguyên";
// An in-place save stopped half-way: "Chỉ ghi được một phần tệp <path>: <k>/<n> dòng đầu (<reason>)"
inline constexpr std::string_view FilePartlyWritten = "Chỉ ghi được một phần tệp ";
inline constexpr std::string_view LinesAtTheStart = " dòng đầu";
// The data folder was removed while the program ran: "Thư mục <folder> đã bị xóa trong lúc chạy: ..."
inline constexpr std::string_view FolderPrefix = "Thư mục ";
inline constexpr std::string_view FolderRecreated =
    " đã bị xóa trong lúc chạy: đã tạo lại, tệp chỉ còn những gì lần chạy này thay đổi: ";
// Said once for each file read at start: "Không đọc được <n> dòng của tệp <path>; ..."
inline constexpr std::string_view UnreadableLinesPrefix = "Không đọc được ";
inline constexpr std::string_view UnreadableLinesOf = " dòng của tệp ";
inline constexpr std::string_view UnreadableLinesKept = "; các dòng ấy được giữ nguyên trong tệp";
// A prime table that is not the increasing list of the first primes: after the file name
inline constexpr std::string_view PrimeTableNotPrimes = " không phải là dãy các số nguyên tố đầu tiên tăng dần";
// The memory listing: a value that cannot be shown, and the names past the listing's bound
inline constexpr std::string_view ListingValueNotShown = "  (không hiển thị được: ";
inline constexpr std::string_view ListingMoreNames = "... và ";
inline constexpr std::string_view ListingMoreNamesEnd = " biến nữa, không liệt kê";

} // namespace drovane::msg
