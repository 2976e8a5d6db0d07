// SPDX-License-Identifier: GPL-3.0-or-later
#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/line_editor.h"
#include "cli/options.h"
#include "cli/signals.h"
#include "engine/commands/calculate.h"
#include "engine/commands/completion.h"
#include "engine/core/errors.h"
#include "engine/core/functions.h"
#include "engine/core/list_text.h"
#include "engine/core/messages.h"
#include "engine/core/normalise.h"
#include "engine/core/number_text.h"
#include "engine/core/stop.h"
#include "engine/core/version.h"
#include "engine/session/engine_state.h"
#include "engine/session/session.h"
#include "engine/store/data_files.h"
#include "engine/store/history.h"

namespace drovane::cli {
namespace {

int UsageError(Io& io, const std::string& text) {
    io.err << text << "\n"
           << "Dùng \"drovane-calc --help\" để xem cách dùng.\n";
    return kUsage;
}

const Command* FindCommand(const std::string& word) {
    for (const Command& c : Commands())
        if (word == c.name) return &c;
    return nullptr;
}

// Converts from `in` on through `emit`; a byte that is not UTF-8, or that nothing in the target stands for,
// becomes "?". A character cut by the end stops the loop where more bytes may complete it (`keepIncomplete`).
template <typename Emit> void Convert(iconv_t cd, char*& in, std::size_t& left, bool keepIncomplete, Emit&& emit) {
    while (left > 0) {
        char out[1024];
        char* to = out;
        std::size_t room = sizeof out;
        const std::size_t done = ::iconv(cd, &in, &left, &to, &room);
        emit(out, static_cast<std::size_t>(to - out));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (errno == EINVAL && keepIncomplete) break;
        emit("?", 1);
        ++in;
        --left;
    }
}

// `text` from one character set to another, letters the target lacks transliterated and bytes that are
// not of the source shown as "?"; unchanged when either set is empty (UTF-8, the engine's own).
std::string Recode(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() == to.empty() || text.empty()) return text;
    const std::string target = (to.empty() ? std::string("UTF-8") : to) + "//TRANSLIT";
    const iconv_t cd = ::iconv_open(target.c_str(), from.empty() ? "UTF-8" : from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    const locale_t translit = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const locale_t previous = translit ? ::uselocale(translit) : nullptr;
    std::string result;
    std::string in = text;
    char* p = in.data();
    std::size_t left = in.size();
    Convert(cd, p, left, false, [&](const char* out, std::size_t n) { result.append(out, n); });
    if (previous) ::uselocale(previous);
    if (translit) ::freelocale(translit);
    ::iconv_close(cd);
    return result;
}

// Questions for missing variables, asked on the terminal itself so that piped input stays data; in the
// terminal's own character set both ways.
class TtyHost : public Host {
public:
    // answers: the results shown so far, which must be out before a question is asked.
    // haveTty: main() found a terminal; without one there is nothing to open.
    // charsetOnFirstNeed: the user locale's, taken when the first question is asked.
    TtyHost(std::ostream& answers, const std::string& charset, bool charsetOnFirstNeed, bool haveTty)
        : tty_(haveTty ? std::fopen("/dev/tty", "r+") : nullptr), answers_(answers), charset_(charset),
          charsetOnFirstNeed_(charsetOnFirstNeed) {}
    ~TtyHost() override {
        if (tty_) std::fclose(tty_);
    }
    TtyHost(const TtyHost&) = delete;
    TtyHost& operator=(const TtyHost&) = delete;
    bool ok() const { return tty_ != nullptr; }

    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override {
        answers_.flush();
        std::fprintf(tty_, "%s\n%s", Local(caption).c_str(), Local(prompt).c_str());
        if (!defaultText.empty()) std::fprintf(tty_, " [%s]", Local(defaultText).c_str());
        std::fprintf(tty_, ": ");
        std::fflush(tty_);
        std::string line;
        int c;
        while ((c = std::fgetc(tty_)) != EOF && c != '\n') line += static_cast<char>(c);
        if (c == EOF && line.empty()) {
            std::clearerr(tty_);
            std::fprintf(tty_, "\n");
            return std::nullopt; // Ctrl+D: cancelled
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line.empty() ? defaultText : Recode(line, Charset(), "");
    }
    void ShowMessage(const std::string& text) override {
        answers_.flush();
        std::fprintf(tty_, "%s\n", Local(text).c_str());
        std::fflush(tty_);
    }

private:
    const std::string& Charset() const { return charsetOnFirstNeed_ ? UserCharset() : charset_; }
    std::string Local(const std::string& text) const { return Recode(text, "", Charset()); }

    std::FILE* tty_;
    std::ostream& answers_;
    std::string charset_;
    bool charsetOnFirstNeed_;
};

// Without a terminal nobody can be asked: a missing variable is an error that names it, as a script
// needs it to be; --no-ask, which never asks, takes 0 instead.
class NoTerminalHost : public SilentHost {
public:
    std::optional<std::string> AskForVariable(const std::string&, const std::string& caption,
                                              const std::string&) override {
        Raise(kind::InvalidOp, caption + std::string(msg::NoTerminalToAsk));
    }
};

// True when the line holds nothing but blanks and comments: nothing to print for it.
bool OnlyComment(const std::string& line) {
    constexpr std::string_view blanks = " \t\r";
    // Without "//" nothing is cut and nothing raised: only blanks are nothing (brackets added are not).
    if (line.find("//") == std::string::npos) return line.find_first_not_of(blanks) == std::string::npos;
    std::string text = line;
    try {
        StripComments(text);
    } catch (const EngineError&) {
        return false;
    }
    return text.find_first_not_of(blanks) == std::string::npos;
}

class Session {
public:
    Session(const Options& o, Io& io) : o_(o), io_(io) {}

    // `history`, when given, keeps the line and what came of it. Without one the line is handed on to
    // the evaluation, which may keep its text as the value, and the value on to ans once it is written:
    // a long list is read once and held once.
    bool Evaluate(std::string expression, CalcHistory* history = nullptr) {
        if (OnlyComment(expression)) return true;
        SetComputing(true);
        Calculation c =
            history ? Calculate(expression, o_.ask) : Calculate(std::move(expression), o_.ask, Display::Written);
        SetComputing(false);
        if (history && c.status != Calculation::Status::Empty)
            history->Add({expression, c.ok() ? c.display : c.ErrorReport(), !c.ok()});
        if (c.status == Calculation::Status::Failed) {
            io_.out.flush(); // the answers before it come first
            io_.err << c.ErrorReport() << "\n";
            io_.err.flush();
            return false;
        }
        if (c.ok()) {
            if (o_.raw)
                io_.out << c.result;
            else if (!c.display.empty())
                io_.out << c.display;
            else
                WriteListText(c.result, [this](std::string_view piece) {
                    io_.out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                });
            io_.out << "\n";
            if (!history) KeepAnswer(c);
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

// Whether the run goes on: no end signal came, and the output still reaches someone.
bool GoingOn(Io& io) {
    return !EndSignal() && io.out.good();
}

// Answers are held back while more input is waiting and sent before a read that would wait, so a
// program talking through pipes has each answer before it writes its next line.
int ReadLines(Session& session, Io& io) {
    int status = kOk;
    std::string line;
    while (GoingOn(io)) {
        if (io.in.rdbuf()->in_avail() <= 0) io.out.flush();
        if (!std::getline(io.in, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!session.Evaluate(std::move(line))) status = kFailed;
    }
    return status;
}

// The line editor while a prompt is open.
const LineEditor* g_editor = nullptr;

// Tab at the prompt: the names that start with the word before the cursor, a function with its "(".
std::vector<std::string> g_matches;

char* NextMatch(const char*, int state) {
    static std::size_t next = 0;
    if (state == 0) next = 0;
    return next < g_matches.size() ? ::strdup(g_matches[next++].c_str()) : nullptr;
}

char** CompleteAtPrompt(const char* text, int start, int end) {
    *g_editor->attemptedCompletionOver = 1; // never file names
    g_matches.clear();
    std::size_t from = 0;
    for (const Completion& c : CompletionsAt(std::string_view(*g_editor->lineBuffer, static_cast<std::size_t>(end)),
                                             static_cast<std::size_t>(end), from))
        g_matches.push_back(c.function() ? c.name + "(" : c.name);
    if (g_matches.empty() || from != static_cast<std::size_t>(start)) return nullptr;
    return g_editor->completionMatches(text, NextMatch);
}

void SetUpLineEditor(const LineEditor& editor) {
    g_editor = &editor;
    // The operators end a name as blanks do; "." and "_" stay, so that numbers are one word.
    *editor.wordBreakCharacters = " \t\n\"'`<>=;|{}()[]+-*/^,!%#:?";
    *editor.attemptedCompletionFunction = CompleteAtPrompt;
    *editor.completionAppendCharacter = '\0';
    editor.stifleHistory(static_cast<int>(CalcHistory::kLimit));
}

int Interactive(Session& session, Io& io) {
    std::string why;
    const LineEditor* editor = OpenLineEditor(why);
    if (!editor) {
        // Still a calculator: the lines are read as from a pipe.
        io.err << msg::NoLineEditor << why << "\n";
        return ReadLines(session, io);
    }
    SetUpLineEditor(*editor);
    CalcHistory history;
    history.Load(StateFile(kPromptHistoryFileName));
    for (const HistoryEntry& e : history.entries()) editor->addHistory(e.input.c_str());
    for (const std::string& note : TakeFileNotes()) io.err << note << "\n";
    int status = kOk;
    while (GoingOn(io)) {
        TakeInterruptAtPrompt();
        SetAtPrompt(true);
        char* raw = editor->readline("> ");
        SetAtPrompt(false);
        if (!raw && TakeInterruptAtPrompt()) {
            // Ctrl+C at the prompt drops the line, as shells do.
            std::fputs("\n", stdout);
            std::fflush(stdout);
            continue;
        }
        if (!raw) {
            // Ctrl+D or a signal: the shell's prompt starts on a line of its own.
            std::fputs("\n", stdout);
            std::fflush(stdout);
            break;
        }
        std::string line(raw);
        std::free(raw);
        if (line.empty()) continue;
        editor->addHistory(line.c_str());
        if (!session.Evaluate(std::move(line), &history)) status = kFailed;
    }
    // Merged with what other prompts saved meanwhile.
    if (const SaveResult saved = history.Save(StateFile(kPromptHistoryFileName, true)); !saved.ok())
        io.err << saved.failure()->Message() << "\n";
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
    bool saved = true;
    for (const SaveFailure& f : SaveSession(o.files)) {
        io.err << f.Message() << "\n";
        saved = saved && !f.failed();
    }
    return saved;
}

// What reaches the terminal's streams: the CR (or CR LF) that some engine messages carry between their
// sentences written as LF (in a terminal a CR sends the cursor back, and the first sentence would be
// overwritten); on standard error each line led by the program's name, as Unix tools say who speaks; and
// in a locale whose character set is not UTF-8 the text converted to it, letters it lacks transliterated.
class OutputFilter final : public std::streambuf {
public:
    // charsetOnFirstNeed: the user locale's (UserCharset), taken when the first text that is not ASCII
    // comes; until then nothing differs between the sets.
    OutputFilter(std::ostream& target, std::string_view linePrefix, const std::string& charset, bool charsetOnFirstNeed)
        : target_(target), prefix_(linePrefix), charsetOnFirstNeed_(charsetOnFirstNeed) {
        setp(buffer_, buffer_ + sizeof buffer_);
        if (!charsetOnFirstNeed) OpenConverter(charset);
    }
    ~OutputFilter() override {
        Drain();
        if (converter_ != kNoConverter) ::iconv_close(converter_);
        if (translit_) ::freelocale(translit_);
    }
    OutputFilter(const OutputFilter&) = delete;
    OutputFilter& operator=(const OutputFilter&) = delete;
    // The errno of the first write the target refused; 0 while none failed.
    int writeError() const { return writeError_; }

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
        NoteFailure();
        return target_ ? 0 : -1;
    }

private:
    static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

    void OpenConverter(const std::string& charset) {
        if (charset.empty()) return;
        converter_ = ::iconv_open((charset + "//TRANSLIT").c_str(), "UTF-8");
        // The C locale has no transliteration table of its own; C.UTF-8's knows the accented letters.
        if (converter_ != kNoConverter) translit_ = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    }

    // The runs between breaks go out whole: a character at a time through the stream was a tenth of the
    // time of printing a long result.
    void Drain() {
        const char* p = pbase();
        const char* const end = pptr();
        if (p < end) {
            if (afterCr_ && *p == '\n') ++p; // CR LF is one break, also across two drains
            afterCr_ = false;
        }
        while (p < end) {
            if (atLineStart_ && !prefix_.empty()) Emit(prefix_.data(), prefix_.size());
            atLineStart_ = false;
            const char* cr = p;
            while (cr < end && *cr != '\r' && *cr != '\n') ++cr;
            if (cr == end) {
                Emit(p, static_cast<std::size_t>(end - p));
                break;
            }
            Emit(p, static_cast<std::size_t>(cr - p));
            Emit("\n", 1);
            atLineStart_ = true;
            const bool wasCr = *cr == '\r';
            p = cr + 1;
            if (wasCr && p == end)
                afterCr_ = true;
            else if (wasCr && *p == '\n')
                ++p;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        NoteFailure();
    }

    void Emit(const char* text, std::size_t size) {
        if (charsetOnFirstNeed_ && std::any_of(text, text + size, [](char c) { return (c & 0x80) != 0; })) {
            charsetOnFirstNeed_ = false;
            OpenConverter(UserCharset());
        }
        if (converter_ == kNoConverter) {
            target_.write(text, static_cast<std::streamsize>(size));
            return;
        }
        // A character cut by the end of the buffer waits for its other bytes.
        pending_.append(text, size);
        const locale_t previous = translit_ ? ::uselocale(translit_) : nullptr;
        char* in = pending_.data();
        std::size_t inLeft = pending_.size();
        Convert(converter_, in, inLeft, true,
                [&](const char* out, std::size_t n) { target_.write(out, static_cast<std::streamsize>(n)); });
        pending_.erase(0, pending_.size() - inLeft);
        if (previous) ::uselocale(previous);
    }

    void NoteFailure() {
        if (!target_ && writeError_ == 0) writeError_ = errno ? errno : EIO;
    }

    std::ostream& target_;
    std::string_view prefix_;
    char buffer_[4096];
    bool afterCr_ = false;
    bool atLineStart_ = true;
    bool charsetOnFirstNeed_;
    iconv_t converter_ = kNoConverter;
    locale_t translit_ = nullptr;
    std::string pending_;
    int writeError_ = 0;
};

int RunWithLineBreaks(const std::vector<std::string>& args, Io& io);

} // namespace

int Run(const std::vector<std::string>& args, Io& io) {
    OutputFilter outFilter(io.out, "", io.charset, io.charsetOnFirstNeed),
        errFilter(io.err, "drovane-calc: ", io.charset, io.charsetOnFirstNeed);
    std::ostream out(&outFilter), err(&errFilter);
    out.flags(io.out.flags()); // standard error stays unbuffered
    err.flags(io.err.flags());
    Io filtered{io.in, out, err, io.interactive, io.haveTty, io.charset, io.charsetOnFirstNeed};
    int status = RunWithLineBreaks(args, filtered);
    out.flush();
    // Results that did not arrive are a failure however well they were computed (a full disk, a closed
    // pipe); the reader who left needs no word, anyone else does.
    if (const int error = outFilter.writeError()) {
        if (error != EPIPE) {
            if (io.charsetOnFirstNeed) UseUserLocale(); // the system's words in the user's language
            err << msg::OutputNotWritten << std::strerror(error) << "\n";
        }
        status = kFailed;
    }
    err.flush();
    return status;
}

namespace {

int RunWithLineBreaks(const std::vector<std::string>& args, Io& io) {
    Options o;
    std::string error;
    if (!ParseOptions(args, o, error)) return UsageError(io, error);
    // Before the files are read, so that a signal during a long load ends the run too.
    SignalScope signals(io.haveTty);
    if (o.help) {
        PrintUsage(io.out);
        return kOk;
    }
    if (o.version) {
        io.out << VersionText("drovane-calc");
        return kOk;
    }

    if (!o.primesFile.empty()) {
        try {
            Primes().LoadTable(o.primesFile);
        } catch (const EngineError& e) {
            io.err << e.Report() << "\n";
            return kFailed;
        }
    } else {
        Primes().FindTableOnFirstUse("prime.txt");
    }

    StartEngine(o);
    for (const std::string& note : TakeFileNotes()) io.err << note << "\n";
    if (o.functionsList) {
        for (const FunctionDescription& f : FunctionDescriptions()) io.out << f.Line() << "\n";
        for (const Completion& c : CompletionsFor(""))
            if (c.kind == Completion::Kind::UserFunction) io.out << c.label << "\n";
        return kOk;
    }
    TtyHost tty(io.out, io.charset, io.charsetOnFirstNeed, io.haveTty);
    NoTerminalHost noTerminal;
    Host* previousHost = State().host;
    if (io.haveTty && tty.ok())
        State().host = &tty;
    else if (!previousHost)
        State().host = &noTerminal;

    int status = kOk;
    const Command* command = o.words.empty() || o.onlyExpressions ? nullptr : FindCommand(o.words.front());
    if (EndSignal()) {
        // ended while the files were read: nothing was done, nothing to add
    } else if (command) {
        const std::vector<std::string> rest(o.words.begin() + 1, o.words.end());
        SetComputing(true);
        try {
            status = command->run(rest, io);
        } catch (const EngineError& e) {
            io.err << e.Report() << "\n";
            status = kFailed;
        } catch (const std::bad_alloc&) {
            io.err << OutOfMemoryError().Report() << "\n";
            status = kFailed;
        }
        SetComputing(false);
    } else {
        Session session(o, io);
        auto merge = [&](int result) {
            if (result != kOk) status = result;
        };
        if (o.words.empty()) merge(io.interactive ? Interactive(session, io) : ReadLines(session, io));
        for (std::size_t i = 0; i < o.words.size() && GoingOn(io); ++i) {
            // "-" reads standard input there, as Unix tools do (after "--" too it is no expression).
            if (o.words[i] == "-")
                merge(ReadLines(session, io));
            else if (!session.Evaluate(o.words[i]))
                status = kFailed;
        }
    }

    State().host = previousHost;
    io.out.flush(); // the answers before anything saving reports
    if (!StopEngine(o, io) && status == kOk) status = kFailed;
    return status;
}

} // namespace
} // namespace drovane::cli
