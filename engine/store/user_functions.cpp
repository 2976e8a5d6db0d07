// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/user_functions.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/core/stop.h"
#include "engine/core/text_helpers.h"
#include "engine/text/text_file.h"

namespace drovane {
namespace {

// The tokenizer writes every called name with a capital first letter, so heads are matched that way:
// "f(x)=x^2" answers the call "F(2)" and stays stored as typed.
std::string WithCapital(std::string name) {
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// An empty key begins no line, it only equals an empty one.
bool MatchesKey(const std::string& line, const std::string& key) {
    return line == key || (!key.empty() && line.starts_with(key));
}

// The function's name in a definition line: its head up to "(" or "=", as a call names it.
std::string DefinedName(const std::string& line) {
    return WithCapital(line.substr(0, line.find_first_of("(=")));
}

// The parameter text of a head: what lies after its first "(", without the head's last character.
std::string ParameterText(const std::string& head) {
    std::size_t open = head.find('(');
    if (open == std::string::npos || head.size() < open + 2) return "";
    return head.substr(open + 1, head.size() - open - 2);
}

} // namespace

void UserFunctionStore::Apply(std::vector<std::string>& definitions, const Change& change) {
    if (change.define) {
        // Only the line of the same function is replaced: "G=2" leaves "Gx(a)=a+100" alone.
        const std::string name = DefinedName(change.text);
        auto it = std::find_if(definitions.begin(), definitions.end(),
                               [&](const std::string& line) { return DefinedName(line) == name; });
        if (it != definitions.end())
            *it = change.text;
        else
            definitions.push_back(change.text);
        return;
    }
    auto it = std::find_if(definitions.begin(), definitions.end(),
                           [&](const std::string& line) { return SameIgnoringCase(line, change.text); });
    if (it != definitions.end()) definitions.erase(it);
}

void UserFunctionStore::Note(Change change) {
    // A script that defines in a loop repeats itself; past a bound the list is simply this run's.
    constexpr std::size_t kReplayLimit = 10000;
    if (replaced_ || (!changes_.empty() && changes_.back() == change)) return;
    if (changes_.size() >= kReplayLimit) {
        changes_.clear();
        replaced_ = true;
        return;
    }
    changes_.push_back(std::move(change));
}

void UserFunctionStore::Define(const std::string& definition) {
    Change change{true, definition};
    Apply(definitions_, change);
    Note(std::move(change));
}

bool UserFunctionStore::FindDefinition(const std::string& key, int& index) const {
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        if (MatchesKey(definitions_[i], key)) {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

void UserFunctionStore::DeleteDefinition(const std::string& line) {
    const std::size_t before = definitions_.size();
    Change change{false, line};
    Apply(definitions_, change);
    if (definitions_.size() != before) Note(std::move(change));
}

void UserFunctionStore::Clear() {
    definitions_.clear();
    ForgetChanges();
}

void UserFunctionStore::ForgetChanges() {
    changes_.clear();
    replaced_ = false;
}

std::vector<std::string> UserFunctionStore::MergedOver(std::vector<std::string> onFile) const {
    if (replaced_) return definitions_;
    for (const Change& change : changes_) Apply(onFile, change);
    return onFile;
}

bool UserFunctionStore::Defines(const std::string& name) const {
    const std::string key = WithCapital(name);
    for (const std::string& line : definitions_) {
        const std::string capital = WithCapital(TextBefore(line, "="));
        if (capital == key || capital.starts_with(key + "(")) return true;
    }
    return false;
}

void UserFunctionStore::Find(const std::string& name, std::string& head, std::string& body) const {
    const std::string key = WithCapital(name);
    head = name;
    body.clear();
    for (const std::string& line : definitions_) {
        std::string candidate = TextBefore(line, "=");
        std::string capital = WithCapital(candidate);
        if (capital == key || capital.starts_with(key + "(")) {
            head = candidate;
            body = TextAfter(line, "=");
            break;
        }
    }
    if (body.empty()) Raise(kind::Exception, std::string(msg::UndefinedFunction) + head);
}

bool UserFunctionStore::CallText(const std::string& name, const std::string& argument, std::string& text) const {
    std::string head, body;
    Find(name, head, body);
    const std::string params = ParameterText(head);
    TextStack p = SplitList(params, ',');
    const ListItems a(argument); // a long list is read in place
    if (p.empty()) {
        text = body + "(" + argument + ")";
        return true;
    }
    if (p.count() == a.count()) {
        // One parameter after the other, so a later one also meets the text put in for an earlier one.
        for (int i = 1; i <= p.count(); ++i) body = ReplaceWholeName(body, p[i], "(" + std::string(a[i]) + ")");
        text = std::move(body);
        return true;
    }
    if (p.count() == 1 && a.count() >= 2) return false;
    Raise(kind::Exception, msg::UserFunctionArguments);
}

std::string UserFunctionStore::CallFunction(const std::string& name, const std::string& argument) {
    NestingGuard guard; // a definition that calls itself never ends on its own
    CheckStop();        // nor does it pass through a loop, where stop requests are met otherwise
    // The body reads the stored variables (Area(r)=pi*r^2), as an expression typed in the calculator does.
    if (std::string text; CallText(name, argument, text)) return EvalToText(text, true);
    std::string head, body;
    Find(name, head, body);
    // The tokenizer writes a variable with a small first letter: a parameter "E" is the token "e".
    std::string variable = ParameterText(head);
    if (!variable.empty() && variable[0] >= 'A' && variable[0] <= 'Z')
        variable[0] = static_cast<char>(variable[0] - 'A' + 'a');
    CompiledExpression program = CompileExpression(body, true, variable);
    const ListItems a(argument);
    std::string result;
    result.reserve(static_cast<std::size_t>(a.count()) * 24); // mostly the internal form and a comma
    for (int i = 1; i <= a.count(); ++i) {
        CheckStop();
        result += EvalCompiledText(program, variable, ParseNumber(a[i]));
        result += ',';
    }
    return result;
}

std::size_t UserFunctionStore::LoadFromFile(const std::string& path) {
    std::vector<std::string> lines;
    if (!ReadStoreLines(path, lines)) return 0;
    const std::size_t unreadable =
        static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find('=') == std::string::npos && line.find_first_not_of(" \t") != std::string::npos;
        }));
    definitions_ = std::move(lines);
    changes_.clear();
    replaced_ = true;
    return unreadable;
}

SaveResult UserFunctionStore::SaveToFile(const std::string& path) const {
    return SaveResult::OfWrite(WriteTextLinesAtomic(path, definitions_, FileKind::Private), path);
}

} // namespace drovane
