// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/number_text.h"

namespace drovane {

// A 1-based row of numbers and a 1-based matrix of such rows; index 0 exists and is never read.
using MatrixRow = std::vector<Extended>;
using Matrix = std::vector<MatrixRow>;

// (rows + 1) × (columns + 1) zeros, so that rows 1..rows and columns 1..columns can be used.
Matrix NewMatrix(int rows, int columns);

// Gaussian elimination of the augmented matrix a (rows 1..m: coefficients in columns 1..n, the constant
// in column n+1; changed in place) and back substitution. consistent must be true on entry; it becomes
// false when the system has no solution. On return m is the rank (when consistent), k the number of free
// parameters and x the general solution: variable i = x[i][k+1] + Σp x[i][p]·Tp.
// Pivots are chosen by size, and rank is decided with a tolerance relative to each equation's scale.
void SolveLinearSystem(Matrix& a, int& m, int n, int& k, bool& consistent, Matrix& x);

// An augmented matrix and its sizes, as read from a window.
struct LinearSystem {
    Matrix a;
    int m = 0; // equations
    int n = 0; // variables
    // Row after row, the n + 1 entries of each equation as exact fractions "p/q" (ExactEntry of
    // exact_system.h); empty when one of them has no exact value.
    std::vector<std::string> exact;
};

// The text form "[1,2,3,4][3,2,1,4]": one group per equation, the first group's commas fix n, every item
// an expression with the stored variables read (a
// missing one asked for, or an error, as in every tool). A short group has its last item as the constant and
// zeros for its missing coefficients; in a long group everything after the n-th comma is the constant.
LinearSystem ReadSystemText(std::string_view text);
// The grid: cells[i-1][j-1] for equation i = 1..m and column j = 1..n+1 (the last is the constant);
// an empty or absent cell is 0, any other cell is evaluated as an item of the text form.
LinearSystem ReadSystemGrid(const std::vector<std::vector<std::string>>& cells, int n, int m);

// "x<i>=<constant>+<coefficient>T<p>…" as both pages of the window write it.
std::string SolutionLine(const Matrix& x, int i, int k);

// The result lines of the window's text page ("Giải"): one per variable, or "Hệ vô nghiệm".
std::vector<std::string> SolveSystemText(std::string_view text);
// The result lines of the grid page ("Giải hệ"): one per variable, or the one line "Hệ Vô Nghiệm".
std::vector<std::string> SolveSystemGrid(const std::vector<std::vector<std::string>>& cells, int n, int m);

} // namespace drovane
