// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A compiled program over a block of samples in doubles, each value with a bound on how far the program's
// own value (rounded at every step) can lie from it: for loops that need most values only to within a
// little and take the program's value where the bound does not settle what they ask.
#include <limits>
#include <vector>

#include "engine/core/number_read.h"
#include "engine/core/number_run.h"
#include "engine/core/text_stack.h"

namespace drovane::block {

inline constexpr double kUnknownBound = std::numeric_limits<double>::infinity();

// A value of a bounded run: a column over the chunk, or one value for every sample, which is then also
// held as the program has it (steps on such values alone are done as the program does them).
struct BoundOperand {
    const double* v;
    const double* e;
    bool column;
    Extended exact;
};

// What a bounded run keeps between runs, so that none allocates: the stack and the single operands' values.
struct BoundScratch {
    std::vector<BoundOperand> operands;
    std::vector<double> singles;
};

// The steps of a program over count samples of x (in the internal form) as the column evaluator takes them,
// in doubles with bounds instead of the rounded values; values[j] and bounds[j] for each sample, bounds[j]
// kUnknownBound (or NaN) where a step may fail, cancel or leave the range. columns: room for
// 2 * depths + 2 columns of chunk values, depths the literals and x's of the program, chunk even. False where a step is
// not one of the arithmetic steps the bounds follow.
bool RunBoundColumns(const TextStack& program, const std::vector<evaluation::FastOp>& ops, const Extended* xColumn,
                     int count, double* columns, int depths, int chunk, BoundScratch& scratch, double* values,
                     double* bounds);

} // namespace drovane::block
