// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculus/linear_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/calculus/exact_system.h"
#include "engine/core/errors.h"
#include "engine/core/evaluator.h"
#include "engine/core/messages.h"
#include "engine/core/prompting.h"
#include "engine/core/stop.h"

namespace drovane {

Matrix NewMatrix(int rows, int columns) {
    return Matrix(static_cast<std::size_t>(rows) + 1, MatrixRow(static_cast<std::size_t>(columns) + 1, 0.0L));
}

namespace {

// Entries below this share of their row's largest coefficient count as zero: elimination on extended
// numbers leaves residues near 1e-19 of the entries it combined, far below it.
constexpr Extended kRankTolerance = 1e-13L;

// The elimination's working set: the caller's matrix and counts, the free marks, the flag.
struct Elimination {
    Matrix& a;
    int& m;
    int n;
    int& k;
    bool& consistent;
    std::vector<bool> free;
    Extended tolerance = 0; // for coefficients, after every row was scaled to a largest coefficient of 1
    Extended constantTolerance = 0;

    void SwapRows(int r1, int r2) { std::swap(a[r1], a[r2]); }

    void ScaleRow(int r, Extended f) {
        for (int j = 1; j <= n + 1; ++j) a[r][j] *= f;
    }

    // Rows scaled to a largest coefficient of 1 (a row without coefficients stays as it is), so that one
    // tolerance fits every row; the solution is the same.
    void Equilibrate() {
        Extended largestConstant = 0;
        for (int i = 1; i <= m; ++i) {
            Extended largest = 0;
            for (int j = 1; j <= n; ++j) largest = std::max(largest, std::fabs(a[i][j]));
            if (largest > 0 && std::isfinite(largest)) ScaleRow(i, 1 / largest);
            largestConstant = std::max(largestConstant, std::fabs(a[i][n + 1]));
        }
        tolerance = kRankTolerance;
        constantTolerance = kRankTolerance * std::max<Extended>(1, largestConstant);
    }

    void MarkFree(int c) {
        free[c] = true;
        ++k;
    }

    // Rows r..m below a finished part must all read 0 = 0.
    void CheckRemainingRows(int from) {
        for (int i = from; i <= m; ++i)
            if (std::fabs(a[i][n + 1]) > constantTolerance) consistent = false;
    }

    // The recursive elimination of rows r..m and columns c..n; each step hands the smaller part on,
    // so it is written as a loop and cannot exhaust the stack however wide the system. The pivot is the
    // largest entry of its column; a column whose entries are all within the tolerance has none.
    void EliminateFrom(int r, int c) {
        for (;;) {
            CheckStop();
            int p = r;
            for (int i = r + 1; i <= m; ++i)
                if (std::fabs(a[i][c]) > std::fabs(a[p][c])) p = i;
            if (p > m || !(std::fabs(a[p][c]) > tolerance)) {
                for (int i = r; i <= m; ++i) a[i][c] = 0;
                if (c == n) {
                    CheckRemainingRows(r);
                    m = r - 1;
                }
                MarkFree(c);
                if (c < n) {
                    ++c;
                    continue;
                }
                return;
            }
            if (p != r) SwapRows(r, p);
            ScaleRow(r, 1 / a[r][c]);
            const MatrixRow& pivotRow = a[r];
            for (int i = r + 1; i <= m; ++i) {
                MatrixRow& row = a[i];
                const Extended factor = row[c];
                for (int j = c + 1; j <= n + 1; ++j) row[j] -= pivotRow[j] * factor;
                row[c] = 0;
            }
            if (r < m && c < n) {
                ++r;
                ++c;
                continue;
            }
            CheckRemainingRows(r + 1);
            if (consistent) m = r;
            for (int j = c + 1; j <= n; ++j) MarkFree(j);
            return;
        }
    }
};

// As the calculator shows the value, without the blank the internal form leads with ("x1=1E-12" reads
// as one word).
std::string NumberText(Extended v) {
    std::string text = TrimNumberText(FormatNumber(true, v));
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

} // namespace

void SolveLinearSystem(Matrix& a, int& m, int n, int& k, bool& consistent, Matrix& x) {
    Elimination e{a, m, n, k, consistent, std::vector<bool>(static_cast<std::size_t>(n) + 1, false)};
    k = 0;
    if (n == 0) {
        // No variables: each equation reads 0 = constant.
        e.CheckRemainingRows(1);
        if (consistent) m = 0;
        x = NewMatrix(0, 1);
        return;
    }
    e.Equilibrate();
    e.EliminateFrom(1, 1);
    const int rank = m;
    x = NewMatrix(n, k + 1);
    for (int i = 1, p = 0; i <= n; ++i)
        if (e.free[i]) x[i][++p] = 1;
    int row = m;
    for (int i = n; i >= 1; --i) {
        if (e.free[i]) continue;
        for (int j = 1; j <= k + 1; ++j)
            for (int q = i + 1; q <= n; ++q) x[i][j] -= a[row][q] * x[q][j];
        x[i][k + 1] += a[row][n + 1];
        --row;
    }
    // What the elimination's rounding leaves beside a variable's real terms is no term of its own.
    for (int i = 1; i <= n; ++i) {
        Extended largest = 0;
        for (int j = 1; j <= k + 1; ++j) largest = std::max(largest, std::fabs(x[i][j]));
        for (int j = 1; j <= k + 1; ++j)
            if (std::fabs(x[i][j]) <= kRankTolerance * largest) x[i][j] = 0;
    }
    m = rank;
}

namespace {

[[noreturn]] void RaiseSystemForm() {
    Raise(kind::InOutError, msg::SystemTextForm);
}

// The group contents of the text form: what follows each "[" up to its "]" (or the next "[", or the end).
std::vector<std::string_view> Groups(std::string_view text) {
    std::vector<std::string_view> groups;
    for (auto open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        const auto end = std::min(text.find(']', open + 1), text.find('[', open + 1));
        groups.push_back(
            text.substr(open + 1, end == std::string_view::npos ? std::string_view::npos : end - open - 1));
    }
    return groups;
}

std::vector<std::string> SplitItems(std::string_view group) {
    std::vector<std::string> items;
    for (;;) {
        const auto comma = group.find(',');
        items.emplace_back(group.substr(0, comma));
        if (comma == std::string_view::npos) return items;
        group.remove_prefix(comma + 1);
    }
}

std::vector<std::string> Lines(LinearSystem system, std::string_view noSolution) {
    int k = 0;
    bool consistent = true;
    Matrix x;
    if (!system.exact.empty() && system.m <= kExactSystemLimit && system.n <= kExactSystemLimit)
        SolveExactSystem(system.exact, system.m, system.n, k, consistent, x);
    else
        SolveLinearSystem(system.a, system.m, system.n, k, consistent, x);
    if (!consistent) return {std::string(noSolution)};
    std::vector<std::string> lines;
    for (int i = 1; i <= system.n; ++i) lines.push_back(SolutionLine(x, i, k));
    return lines;
}

// The system with its groups in square brackets: "(1,1,2)(1,-1,0)" as "[1,1,2][1,-1,0]". Round brackets
// are groups only at the outer level of a text without "[", so that "(Sqrt(2),1,3)" keeps its call. Raises
// the form's error when the text is not a row of groups.
std::string SquareGroups(std::string_view text) {
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') t += c;
    const bool round = t.find('[') == std::string::npos;
    const char open = round ? '(' : '[', close = round ? ')' : ']';
    std::string out;
    int depth = 0;
    for (char c : t) {
        if (depth == 0) {
            if (c != open) RaiseSystemForm();
            out += '[';
            depth = 1;
        } else if (c == open) {
            // "[" inside a group starts the next one, as a "]" left out before it would.
            if (round) {
                ++depth;
                out += c;
            } else {
                out += "][";
            }
        } else if (c == close && --depth == 0) {
            out += ']';
        } else {
            out += c;
        }
    }
    if (depth == 1) out += ']'; // the last group may be left open
    if (out.empty() || depth > 1) RaiseSystemForm();
    return out;
}

// Every entry evaluated by the engine, and kept as an exact fraction too while each has one.
class EntryReader {
public:
    EntryReader(LinearSystem& system) : system_(system) {
        system_.exact.assign(static_cast<std::size_t>(system.m) * (static_cast<std::size_t>(system.n) + 1), "0");
    }
    ~EntryReader() {
        if (!allExact_) system_.exact.clear();
    }
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    void Read(int i, int j, const std::string& text) {
        system_.a[i][j] = EvalToNumber(text, true);
        const std::size_t at = (static_cast<std::size_t>(i) - 1) * (static_cast<std::size_t>(system_.n) + 1) +
                               static_cast<std::size_t>(j) - 1;
        if (allExact_ && !ExactEntry(text, system_.exact[at])) allExact_ = false;
    }

private:
    LinearSystem& system_;
    bool allExact_ = true;
};

} // namespace

LinearSystem ReadSystemText(std::string_view source) {
    ToolScope tool;
    const std::string squared = SquareGroups(source);
    const std::string_view text = squared;
    const auto groups = Groups(text);
    LinearSystem system;
    system.m = static_cast<int>(groups.size());
    const std::string_view firstGroup = text.substr(0, text.find(']'));
    system.n = static_cast<int>(std::count(firstGroup.begin(), firstGroup.end(), ','));
    system.a = NewMatrix(system.m, system.n + 1);
    {
        EntryReader entries(system);
        for (int i = 1; i <= system.m; ++i) {
            std::vector<std::string> items = SplitItems(groups[static_cast<std::size_t>(i) - 1]);
            if (static_cast<int>(items.size()) > system.n + 1) {
                for (std::size_t j = static_cast<std::size_t>(system.n) + 1; j < items.size(); ++j)
                    items[static_cast<std::size_t>(system.n)] += "," + items[j];
                items.resize(static_cast<std::size_t>(system.n) + 1);
            }
            const int coefficients = static_cast<int>(items.size()) - 1;
            for (int j = 1; j <= coefficients; ++j) entries.Read(i, j, items[static_cast<std::size_t>(j) - 1]);
            entries.Read(i, system.n + 1, items.back());
        }
    }
    return system;
}

LinearSystem ReadSystemGrid(const std::vector<std::vector<std::string>>& cells, int n, int m) {
    ToolScope tool;
    LinearSystem system;
    system.m = std::max(m, 0);
    system.n = std::max(n, 0);
    system.a = NewMatrix(system.m, system.n + 1);
    {
        EntryReader entries(system);
        for (int i = 1; i <= system.m; ++i) {
            if (static_cast<std::size_t>(i) > cells.size()) break;
            const auto& row = cells[static_cast<std::size_t>(i) - 1];
            for (int j = 1; j <= system.n + 1 && static_cast<std::size_t>(j) <= row.size(); ++j) {
                const std::string& cell = row[static_cast<std::size_t>(j) - 1];
                if (!cell.empty()) entries.Read(i, j, cell);
            }
        }
    }
    return system;
}

std::string SolutionLine(const Matrix& x, int i, int k) {
    std::string s = NumberText(x[i][k + 1]);
    for (int p = 1; p <= k; ++p) {
        const Extended c = x[i][p];
        if (c == 0) continue;
        s += c == 1 ? "+T" + std::to_string(p) : "+" + NumberText(c) + "T" + std::to_string(p);
    }
    for (auto at = s.find("+-"); at != std::string::npos; at = s.find("+-", at)) s.replace(at, 2, "-");
    if (s.starts_with("0+")) s.erase(0, 2);
    return "x" + std::to_string(i) + "=" + s;
}

std::vector<std::string> SolveSystemText(std::string_view text) {
    return Lines(ReadSystemText(text), msg::SystemNoSolutionText);
}

std::vector<std::string> SolveSystemGrid(const std::vector<std::vector<std::string>>& cells, int n, int m) {
    return Lines(ReadSystemGrid(cells, n, m), msg::SystemNoSolutionGrid);
}

} // namespace drovane
