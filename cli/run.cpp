#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <editline/readline.h>

#include "cli/cli.h"
#include "engine/commands/calculate.h"
#include "engine/commands/completion.h"
#include "engine/core/errors.h"
#include "engine/core/functions.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/version.h"
#include "engine/store/data_files.h"
#include "engine/store/history.h"
#include "engine/store/session.h"

namespace drovane::cli {
namespace {

struct Options {
    int decimals = -1; // -1: keep what mem.txt gave
    int angle = -1;
    SessionFiles files = SessionFiles::Default();
    std::string primesFile; // empty: "prime.txt" when present
    bool save = true;
    bool ask = true;
    bool raw = false;
    bool help = false;
    bool version = false;
    bool functionsList = false;
    bool onlyExpressions = false;   // "--" was given
    std::vector<std::string> words; // expressions, or a command and its arguments
};

void PrintUsage(std::ostream& out) {
    out << "Cách dùng: drovane-calc [TÙY_CHỌN...] [BIỂU_THỨC...]\n"
           "       drovane-calc [TÙY_CHỌN...] LỆNH [ĐỐI_SỐ...]\n"
           "\n"
           "Tính từng BIỂU_THỨC theo thứ tự; không có biểu thức thì tính từng dòng của đầu vào chuẩn\n"
           "(bỏ qua dòng trống), hoặc mở chế độ tương tác khi đầu vào là thiết bị đầu cuối.\n"
           "Biến được lưu trong \"mem.txt\", hàm người dùng trong \"function.txt\", ở thư mục\n"
           "$XDG_DATA_HOME/drovane (mặc định ~/.local/share/drovane); tệp cùng tên có sẵn ở thư mục làm\n"
           "việc thì được dùng thay.\n"
           "\n"
           "Tùy chọn:\n"
           "  -d, --decimals N     số chữ số thập phân khi hiển thị (0-15), lưu vào biến digit\n"
           "  -a, --angle ĐƠN_VỊ   đơn vị góc: rad, deg hoặc grad\n"
           "      --memory TỆP     dùng TỆP thay cho \"mem.txt\"\n"
           "      --functions TỆP  dùng TỆP thay cho \"function.txt\"\n"
           "      --primes TỆP     nạp bảng số nguyên tố từ TỆP (mặc định \"prime.txt\" nếu có)\n"
           "      --no-save        không ghi tệp biến và tệp hàm khi kết thúc\n"
           "      --no-ask         không hỏi biến chưa có, coi như bằng 0\n"
           "      --raw            in kết quả đúng như bộ tính trả về, không định dạng\n"
           "  -h, --help           hiện hướng dẫn này\n"
           "      --functions-list liệt kê mọi hàm có sẵn và hàm người dùng, cùng dạng đối số và mô tả\n"
           "      --version        hiện phiên bản\n"
           "      --               các từ sau đó đều là biểu thức\n"
           "\n"
           "Ở chế độ tương tác, phím Tab hoàn thành tên hàm và tên biến; các dòng đã nhập được giữ\n"
           "trong \"calc_history\" ở thư mục trạng thái ($XDG_STATE_HOME/drovane, mặc định\n"
           "~/.local/state/drovane), nạp khi mở và ghi thêm khi thoát.\n"
           "\n"
           "Lệnh:\n";
    for (const Command& c : Commands()) out << "  " << c.usage << "\n";
    out << "\n"
           "Mã thoát: 0 khi mọi biểu thức tính được, 1 khi có biểu thức lỗi, 2 khi dùng sai cách.\n";
}

int UsageError(Io& io, const std::string& text) {
    io.err << "drovane-calc: " << text << "\n"
           << "Dùng \"drovane-calc --help\" để xem cách dùng.\n";
    return kUsage;
}

// Reads the options in front of the first other word; returns false with a message on a usage error.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    std::size_t i = 0;
    auto value = [&](const std::string& name, std::string& out) {
        if (i + 1 >= args.size()) {
            error = "thiếu giá trị cho tùy chọn " + name;
            return false;
        }
        out = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        std::string a = args[i];
        std::string inlineValue;
        bool hasInline = false;
        if (a.starts_with("--")) {
            const auto eq = a.find('=');
            if (eq != std::string::npos) {
                inlineValue = a.substr(eq + 1);
                a = a.substr(0, eq);
                hasInline = true;
            }
        }
        auto take = [&](std::string& out) {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            return value(a, out);
        };
        std::string v;
        if (a == "--") {
            ++i;
            o.onlyExpressions = true;
            break;
        } else if (a == "-d" || a == "--decimals") {
            if (!take(v)) return false;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 0 || n > 15) {
                error = "số chữ số thập phân phải là số nguyên từ 0 đến 15: " + v;
                return false;
            }
            o.decimals = static_cast<int>(n);
        } else if (a == "-a" || a == "--angle") {
            if (!take(v)) return false;
            if (v == "rad")
                o.angle = 0;
            else if (v == "deg")
                o.angle = 1;
            else if (v == "grad")
                o.angle = 2;
            else {
                error = "đơn vị góc phải là rad, deg hoặc grad: " + v;
                return false;
            }
        } else if (a == "--memory") {
            if (!take(o.files.memory)) return false;
        } else if (a == "--functions") {
            if (!take(o.files.functions)) return false;
        } else if (a == "--primes") {
            if (!take(o.primesFile)) return false;
        } else if (a == "--no-save" && !hasInline) {
            o.save = false;
        } else if (a == "--no-ask" && !hasInline) {
            o.ask = false;
        } else if (a == "--raw" && !hasInline) {
            o.raw = true;
        } else if ((a == "-h" || a == "--help") && !hasInline) {
            o.help = true;
        } else if (a == "--version" && !hasInline) {
            o.version = true;
        } else if (a == "--functions-list" && !hasInline) {
            o.functionsList = true;
        } else if (a.starts_with("--") ||
                   (a.size() >= 2 && a[0] == '-' && ((a[1] >= 'a' && a[1] <= 'z') || (a[1] >= 'A' && a[1] <= 'Z')))) {
            // "-2^2" and "-(1)" are expressions; "-x" would be ambiguous and asks for "--".
            error = "tùy chọn không hợp lệ: " + args[i];
            return false;
        } else {
            break;
        }
    }
    o.words.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    return true;
}

const Command* FindCommand(const std::string& word) {
    for (const Command& c : Commands())
        if (word == c.name) return &c;
    return nullptr;
}

// Questions for missing variables, asked on the terminal itself so that piped input stays data.
class TtyHost : public Host {
public:
    // answers: the results shown so far, which must be out before a question is asked.
    explicit TtyHost(std::ostream& answers) : tty_(std::fopen("/dev/tty", "r+")), answers_(answers) {}
    ~TtyHost() override {
        if (tty_) std::fclose(tty_);
    }
    TtyHost(const TtyHost&) = delete;
    TtyHost& operator=(const TtyHost&) = delete;
    bool ok() const { return tty_ != nullptr; }

    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& defaultText) override {
        answers_.flush();
        std::fprintf(tty_, "%s\n%s", caption.c_str(), prompt.c_str());
        if (!defaultText.empty()) std::fprintf(tty_, " [%s]", defaultText.c_str());
        std::fprintf(tty_, ": ");
        std::fflush(tty_);
        std::string line;
        int c;
        while ((c = std::fgetc(tty_)) != EOF && c != '\n') line += static_cast<char>(c);
        if (c == EOF && line.empty()) {
            std::clearerr(tty_);
            std::fprintf(tty_, "\n");
            return defaultText; // Ctrl+D: cancelled
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line.empty() ? defaultText : line;
    }
    void ShowMessage(const std::string& text) override {
        answers_.flush();
        std::fprintf(tty_, "%s\n", text.c_str());
        std::fflush(tty_);
    }

private:
    std::FILE* tty_;
    std::ostream& answers_;
};

volatile std::sig_atomic_t g_computing = 0;
volatile std::sig_atomic_t g_interruptedAtPrompt = 0;

extern "C" void OnInterrupt(int) {
    if (g_computing)
        RequestStop();
    else
        g_interruptedAtPrompt = 1;
}

// Ctrl+C stops the computation under way, not the program.
class InterruptScope {
public:
    explicit InterruptScope(bool active) : active_(active) {
        if (!active_) return;
        struct sigaction sa {};
        sa.sa_handler = OnInterrupt;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &old_);
    }
    ~InterruptScope() {
        if (active_) sigaction(SIGINT, &old_, nullptr);
    }
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

private:
    bool active_;
    struct sigaction old_ {};
};

class Session {
public:
    Session(const Options& o, Io& io) : o_(o), io_(io) {}

    // `history`, when given, keeps the line and what came of it.
    bool Evaluate(const std::string& expression, CalcHistory* history = nullptr) {
        g_computing = 1;
        const Calculation c = Calculate(expression, o_.ask);
        g_computing = 0;
        if (history && c.status != Calculation::Status::Empty)
            history->Add({expression, c.ok() ? c.display : c.ErrorReport(), !c.ok()});
        if (c.status == Calculation::Status::Failed) {
            io_.out.flush(); // the answers before it come first
            io_.err << c.ErrorReport() << "\n";
            io_.err.flush();
            return false;
        }
        if (c.ok()) {
            io_.out << (o_.raw ? c.result : c.display) << "\n";
            // At the prompt each answer goes out at once; otherwise ReadLines and the exit flush, so
            // that many lines leave in a few writes.
            if (io_.interactive) io_.out.flush();
        }
        return true;
    }

private:
    const Options& o_;
    Io& io_;
};

// Answers are held back while more input is waiting and sent before a read that would wait, so a
// program talking through pipes has each answer before it writes its next line.
int ReadLines(Session& session, std::istream& in, std::ostream& out) {
    int status = kOk;
    std::string line;
    for (;;) {
        if (in.rdbuf()->in_avail() <= 0) out.flush();
        if (!std::getline(in, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!session.Evaluate(line)) status = kFailed;
    }
    return status;
}

// Tab at the prompt: the names that start with the word before the cursor, a function with its "(".
std::vector<std::string> g_matches;

char* NextMatch(const char*, int state) {
    static std::size_t next = 0;
    if (state == 0) next = 0;
    return next < g_matches.size() ? ::strdup(g_matches[next++].c_str()) : nullptr;
}

char** CompleteAtPrompt(const char* text, int start, int end) {
    rl_attempted_completion_over = 1; // never file names
    g_matches.clear();
    std::size_t from = 0;
    for (const Completion& c : CompletionsAt(std::string_view(rl_line_buffer, static_cast<std::size_t>(end)),
                                             static_cast<std::size_t>(end), from))
        g_matches.push_back(c.function() ? c.name + "(" : c.name);
    if (g_matches.empty() || from != static_cast<std::size_t>(start)) return nullptr;
    return rl_completion_matches(text, NextMatch);
}

void SetUpLineEditor() {
    // The operators end a name as blanks do; "." and "_" stay, so that numbers are one word.
    rl_basic_word_break_characters = " \t\n\"'`<>=;|{}()[]+-*/^,!%#:?";
    rl_attempted_completion_function = CompleteAtPrompt;
    rl_completion_append_character = '\0';
    stifle_history(static_cast<int>(CalcHistory::kLimit));
}

int Interactive(Session& session) {
    SetUpLineEditor();
    CalcHistory history;
    history.Load(StateFile(kPromptHistoryFileName));
    for (const HistoryEntry& e : history.entries()) add_history(e.input.c_str());
    int status = kOk;
    for (;;) {
        g_interruptedAtPrompt = 0;
        char* raw = readline("> ");
        if (!raw && g_interruptedAtPrompt) {
            // Ctrl+C at the prompt drops the line, as shells do.
            std::fputs("\n", stdout);
            std::fflush(stdout);
            continue;
        }
        if (!raw) break;
        std::string line(raw);
        std::free(raw);
        if (line.empty()) continue;
        add_history(line.c_str());
        if (!session.Evaluate(line, &history)) status = kFailed;
    }
    history.Save(StateFile(kPromptHistoryFileName, true)); // merged with what other prompts saved meanwhile
    return status;
}

void StartEngine(const Options& o) {
    LoadSession(o.files);
    if (o.decimals >= 0) SetDecimals(o.decimals);
    if (o.angle >= 0) SetAngleUnit(o.angle);
    AskForMissingVariables() = o.ask;
}

// False when a file could not be saved, each said on standard error.
bool StopEngine(const Options& o, Io& io) {
    if (!o.save) return true;
    const std::vector<SaveFailure> failures = SaveSession(o.files);
    for (const SaveFailure& f : failures) io.err << f.Message() << "\n";
    return failures.empty();
}

// Writes the CR (or CR LF) that some engine messages carry between their sentences as LF: in a terminal
// a CR sends the cursor back, and the first sentence would be overwritten.
class LineBreaks final : public std::streambuf {
public:
    explicit LineBreaks(std::ostream& target) : target_(target) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~LineBreaks() override { Drain(); }
    LineBreaks(const LineBreaks&) = delete;
    LineBreaks& operator=(const LineBreaks&) = delete;

protected:
    int_type overflow(int_type c) override {
        Drain();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        Drain();
        target_.flush();
        return target_ ? 0 : -1;
    }

private:
    void Drain() {
        for (const char* p = pbase(); p < pptr(); ++p) {
            if (*p == '\r') {
                target_.put('\n');
                afterCr_ = true;
            } else {
                if (*p != '\n' || !afterCr_) target_.put(*p);
                afterCr_ = false;
            }
        }
        setp(buffer_, buffer_ + sizeof buffer_);
    }

    std::ostream& target_;
    char buffer_[4096];
    bool afterCr_ = false;
};

int RunWithLineBreaks(const std::vector<std::string>& args, Io& io);

} // namespace

int Run(const std::vector<std::string>& args, Io& io) {
    LineBreaks outBreaks(io.out), errBreaks(io.err);
    std::ostream out(&outBreaks), err(&errBreaks);
    out.flags(io.out.flags()); // standard error stays unbuffered
    err.flags(io.err.flags());
    Io filtered{io.in, out, err, io.interactive, io.haveTty};
    const int status = RunWithLineBreaks(args, filtered);
    out.flush();
    err.flush();
    return status;
}

namespace {

int RunWithLineBreaks(const std::vector<std::string>& args, Io& io) {
    Options o;
    std::string error;
    if (!ParseOptions(args, o, error)) return UsageError(io, error);
    if (o.help) {
        PrintUsage(io.out);
        return kOk;
    }
    if (o.version) {
        io.out << "drovane-calc " << kVersion << "\n";
        return kOk;
    }

    if (!o.primesFile.empty()) {
        try {
            Primes().LoadTable(o.primesFile);
        } catch (const EngineError& e) {
            io.err << e.Report() << "\n";
            return kFailed;
        }
    } else if (std::error_code ec; std::filesystem::exists(FindDataFile("prime.txt"), ec)) {
        Primes().LoadTableOnFirstUse(FindDataFile("prime.txt"));
    }

    StartEngine(o);
    if (o.functionsList) {
        for (const FunctionDescription& f : FunctionDescriptions()) io.out << f.Line() << "\n";
        for (const Completion& c : CompletionsFor(""))
            if (c.kind == Completion::Kind::UserFunction) io.out << c.label << "\n";
        return kOk;
    }
    TtyHost tty(io.out);
    Host* previousHost = State().host;
    if (io.haveTty && tty.ok()) State().host = &tty;
    InterruptScope interrupts(io.haveTty);

    int status = kOk;
    const Command* command = o.words.empty() || o.onlyExpressions ? nullptr : FindCommand(o.words.front());
    if (command) {
        const std::vector<std::string> rest(o.words.begin() + 1, o.words.end());
        g_computing = 1;
        try {
            status = command->run(rest, io);
        } catch (const EngineError& e) {
            io.err << e.Report() << "\n";
            status = kFailed;
        } catch (const std::bad_alloc&) {
            io.err << OutOfMemoryError().Report() << "\n";
            status = kFailed;
        }
        g_computing = 0;
    } else {
        Session session(o, io);
        if (!o.words.empty()) {
            for (const std::string& w : o.words)
                if (!session.Evaluate(w)) status = kFailed;
        } else if (io.interactive) {
            status = Interactive(session);
        } else {
            status = ReadLines(session, io.in, io.out);
        }
    }

    State().host = previousHost;
    io.out.flush(); // the answers before anything saving reports
    if (!StopEngine(o, io) && status == kOk) status = kFailed;
    return status;
}

} // namespace
} // namespace drovane::cli
