// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "cli/cli.h"

namespace drovane::cli {
namespace {

// One option: how it is written, what --help says of it, and what it does. A null `apply` ends the options.
struct Option {
    char shortName; // 0: none
    const char* longName;
    // Also steers parsing: with a name here ParseOptions takes a value, from the same word or the
    // next; without one it refuses an attached value.
    const char* valueName; // nullptr: a switch
    const char* help;
    // Stores the value in o; on false it has put a message in error, which ParseOptions passes on
    // unchanged.
    bool (*apply)(Options& o, const std::string& value, std::string& error);
};

bool ReadDecimals(Options& o, const std::string& v, std::string& error) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // strtol reads an empty text as 0 without complaint, hence the separate test. "3x" leaves end
    // at "x", and a number too large for long comes back as LONG_MAX, which fails the upper limit.
    if (v.empty() || *end != '\0' || n < 0 || n > 15) {
        error = "số chữ số thập phân phải là số nguyên từ 0 đến 15: " + v;
        return false;
    }
    o.decimals = static_cast<int>(n);
    return true;
}

bool ReadAngle(Options& o, const std::string& v, std::string& error) {
    const char* units[] = {"rad", "deg", "grad"};
    // The position in units is the stored code, so "deg" gives 1; reordering the list would change
    // what SetAngleUnit receives. The match is exact, so "DEG" is refused.
    for (int code = 0; code < 3; ++code)
        if (v == units[code]) {
            o.angle = code;
            return true;
        }
    error = "đơn vị góc phải là rad, deg hoặc grad: " + v;
    return false;
}

// The rows are searched by FindLong and FindShort and printed by PrintUsage in this order. The
// lambdas capture nothing, so they convert to the plain function pointer of apply; the comma
// expression assigns and then returns true. The last row's empty name is what "--" leaves once its
// dashes are cut.
const Option kOptions[] = {
    {'d', "decimals", "N", "số chữ số thập phân khi hiển thị (0-15), lưu vào biến digit", ReadDecimals},
    {'a', "angle", "ĐƠN_VỊ", "đơn vị góc: rad, deg hoặc grad", ReadAngle},
    {0, "memory", "TỆP", "dùng TỆP thay cho \"mem.txt\"",
     [](Options& o, const std::string& v, std::string&) { return o.files.memory = v, true; }},
    {0, "functions", "TỆP", "dùng TỆP thay cho \"function.txt\"",
     [](Options& o, const std::string& v, std::string&) { return o.files.functions = v, true; }},
    {0, "primes", "TỆP", "nạp bảng số nguyên tố từ TỆP (mặc định \"prime.txt\" nếu có)",
     [](Options& o, const std::string& v, std::string&) { return o.primesFile = v, true; }},
    {0, "no-save", nullptr, "không ghi tệp biến và tệp hàm khi kết thúc",
     [](Options& o, const std::string&, std::string&) { return o.save = false, true; }},
    {0, "no-ask", nullptr, "không hỏi biến chưa có, coi như bằng 0",
     [](Options& o, const std::string&, std::string&) { return o.ask = false, true; }},
    {0, "raw", nullptr, "in kết quả đúng như bộ tính trả về, không định dạng",
     [](Options& o, const std::string&, std::string&) { return o.raw = true, true; }},
    {'h', "help", nullptr, "hiện hướng dẫn này",
     [](Options& o, const std::string&, std::string&) { return o.help = true, true; }},
    {0, "functions-list", nullptr, "liệt kê mọi hàm có sẵn và hàm người dùng, cùng dạng đối số và mô tả",
     [](Options& o, const std::string&, std::string&) { return o.functionsList = true, true; }},
    {0, "version", nullptr, "hiện phiên bản",
     [](Options& o, const std::string&, std::string&) { return o.version = true, true; }},
    {0, "", nullptr, "các từ sau đó đều là biểu thức", nullptr},
};

// Characters, not bytes: the value names carry Vietnamese letters.
std::size_t Width(const std::string& text) {
    std::size_t n = 0;
    // A UTF-8 continuation byte has the form 10xxxxxx and is not counted: "TỆP" takes five bytes
    // but counts as 3.
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The name must match in full; abbreviations are not accepted. An empty name finds the row that
// ends the options.
const Option* FindLong(const std::string& name) {
    for (const Option& option : kOptions)
        if (name == option.longName) return &option;
    return nullptr;
}

const Option* FindShort(char name) {
    // The first test skips rows without a short form, whose shortName is 0.
    for (const Option& option : kOptions)
        if (option.shortName && option.shortName == name) return &option;
    return nullptr;
}

// A lone "-" is not an option: it stays among the words, where run.cpp takes it as a request to
// read standard input.
bool LooksLikeOption(const std::string& a) {
    // "-2^2" and "-(1)" are expressions; "-x" would be ambiguous and asks for "--".
    return a.starts_with("--") ||
           (a.size() >= 2 && a[0] == '-' && ((a[1] >= 'a' && a[1] <= 'z') || (a[1] >= 'A' && a[1] <= 'Z')));
}

} // namespace

// Options are read only up to the first word that does not look like one; from there on everything
// goes to o.words untouched, so a command can have options of its own. A repeated option
// overwrites the earlier value. On failure, o keeps what was already applied.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!LooksLikeOption(a)) break;
        const Option* option = nullptr;
        std::string value;
        bool hasValue = false;
        if (a.starts_with("--")) {
            const auto eq = a.find('=');
            // For "--angle=deg" the "=" is at index 7, so five characters from index 2 give
            // "angle" and the rest gives "deg".
            option = FindLong(a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2));
            if (eq != std::string::npos) {
                value = a.substr(eq + 1);
                hasValue = true;
            }
            if (option && !option->valueName && hasValue) option = nullptr; // "--raw=1"
        } else {
            option = FindShort(a[1]);
            if (option && a.size() > 2) {
                // Short switches cannot be joined in one word; the cleared pointer leads to the
                // error below.
                if (!option->valueName) option = nullptr; // "-hx"
                value = a.substr(2);                      // "-d3"
                hasValue = true;
            }
        }
        if (!option) {
            error = "tùy chọn không hợp lệ: " + a;
            return false;
        }
        if (!option->apply) { // "--"
            // Steps past "--" itself so that it does not land in o.words.
            ++i;
            o.onlyExpressions = true;
            break;
        }
        // An attached value, even the empty one of "--memory=", keeps the next word from being
        // taken. Otherwise the next word is the value even if it starts with a dash.
        if (option->valueName && !hasValue) {
            if (i + 1 >= args.size()) {
                error = "thiếu giá trị cho tùy chọn " + a;
                return false;
            }
            value = args[++i];
        }
        if (!option->apply(o, value, error)) return false;
    }
    // When every word was an option, i equals args.size() and o.words is empty, which makes the
    // run read lines instead.
    o.words.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return true;
}

void PrintUsage(std::ostream& out) {
    out << "Cách dùng: drovane-calc [TÙY_CHỌN...] [BIỂU_THỨC...]\n"
           "    hoặc:  drovane-calc [TÙY_CHỌN...] LỆNH [ĐỐI_SỐ...]\n"
           "\n"
           "Tính từng BIỂU_THỨC theo thứ tự; không có biểu thức (hoặc với BIỂU_THỨC \"-\") thì tính từng dòng\n"
           "của đầu vào chuẩn (bỏ qua dòng trống), hoặc mở chế độ tương tác khi đầu vào là thiết bị đầu cuối.\n"
           "Biến được lưu trong \"mem.txt\", hàm người dùng trong \"function.txt\", ở thư mục\n"
           "$XDG_DATA_HOME/drovane (mặc định ~/.local/share/drovane); tệp ở nơi khác, kể cả ở thư mục làm\n"
           "việc, chỉ được dùng khi được nêu tên bằng --memory hoặc --functions.\n"
           "\n"
           "Tùy chọn:\n";
    // Column where the help texts start. "-a, --angle ĐƠN_VỊ" is 18 characters wide and gets 3
    // blanks; "--functions-list" with its indent is 20 and gets the minimum of 2, so its text
    // starts one column later. The inner min keeps the unsigned subtraction from wrapping for
    // wider entries.
    constexpr std::size_t kColumn = 21;
    for (const Option& option : kOptions) {
        // Four blanks stand in for "-x, " so that the long names line up.
        std::string left = option.shortName ? std::string("-") + option.shortName + ", " : "    ";
        left += std::string("--") + option.longName;
        if (option.valueName) left += std::string(" ") + option.valueName;
        // Two blanks at least: help2man tells the option from its text by them.
        out << "  " << left << std::string(std::max<std::size_t>(2, kColumn - std::min(kColumn, Width(left))), ' ')
            << option.help << "\n";
    }
    out << "\n"
           "Ở chế độ tương tác, phím Tab hoàn thành tên hàm và tên biến; các dòng đã nhập được giữ\n"
           "trong \"calc_history\" ở thư mục trạng thái ($XDG_STATE_HOME/drovane, mặc định\n"
           "~/.local/state/drovane), nạp khi mở và ghi thêm khi thoát.\n"
           "\n"
           "Trong biểu thức, Eqn(f) tìm nghiệm của f = 0 trên đoạn [-15, 15] khi không chỉ rõ đoạn;\n"
           "Eqn(f,[a,b]) tìm trên đoạn [a, b].\n"
           "\n"
           "Lệnh:\n";
    // Taken from the command table, so a command added there appears in the help without a change
    // here.
    for (const Command& c : Commands()) out << "  " << c.usage << "\n";
    out << "\n"
           "Mã thoát: 0 khi mọi biểu thức tính được, 1 khi có biểu thức lỗi, 2 khi dùng sai cách.\n";
}

} // namespace drovane::cli
