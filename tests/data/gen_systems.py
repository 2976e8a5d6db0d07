#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes systems.txt: integer linear systems of every rank with their general solutions.

Oracle: sympy's exact rank and reduced row echelon form. Each line holds the system in the window's text
form, whether it is consistent, the number of free parameters k, and for each variable its constant and
its k parameter coefficients (free variables numbered in increasing order, as T1, T2, ...).
"""
import random

import sympy

random.seed(8)
lines = []
while len(lines) < 400:
    m = random.randint(1, 6)
    n = random.randint(1, 6)
    r = random.randint(0, min(m, n)) if random.random() < 0.9 else min(m, n)
    B = sympy.Matrix(m, r, lambda i, j: random.randint(-6, 6))
    C = sympy.Matrix(r, n, lambda i, j: random.randint(-6, 6))
    A = B * C if r > 0 else sympy.zeros(m, n)
    if random.random() < 0.6:
        x0 = sympy.Matrix(n, 1, lambda i, j: random.randint(-5, 5))
        b = A * x0
    else:
        b = sympy.Matrix(m, 1, lambda i, j: random.randint(-9, 9))
    augmented = A.row_join(b)
    rank = A.rank()
    consistent = augmented.rank() == rank
    text = "".join("[" + ",".join(str(v) for v in list(augmented.row(i))) + "]" for i in range(m))
    if not consistent:
        lines.append(f"{text} | 0 | 0 |")
        continue
    R, pivots = augmented.rref()
    free = [j for j in range(n) if j not in pivots]
    k = len(free)
    solution = []
    for i in range(n):
        row = [sympy.Integer(0)] * (k + 1)
        if i in free:
            row[free.index(i) + 1] = sympy.Integer(1)
        else:
            p = pivots.index(i)
            row[0] = R[p, n]
            for q, j in enumerate(free):
                row[q + 1] = -R[p, j]
        solution.append(",".join(sympy.Float(v, 25).__format__("") if v.q != 1 else str(v) for v in row))
    lines.append(f"{text} | 1 | {k} | " + ";".join(solution))
with open("systems.txt", "w") as out:
    out.write("# system | consistent | free parameters k | per variable: constant,coefficient of T1..Tk;"
              " oracle: sympy (exact rank and rref)\n")
    out.write("\n".join(lines) + "\n")
ranks = {}
print(len(lines))
