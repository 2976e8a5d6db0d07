#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes integrals.txt: ordinary definite integrals of a first course and their values.

Oracle: the closed form from sympy.integrate at 40 digits where it has one, else mpmath.quad (tanh-sinh)
at 60 digits on the sympy form of each expression, split at the listed inner points; where both exist they
must agree (a check of the reading, to 5 digits: tanh-sinh is slow at x^-0.9).
Each line: expression | a | b | value, or POLE where the integral diverges (no value may be shown) |
significant digits the engine must get right: 15, but fewer where the integrand itself loses digits to the
engine's rounding of every operation to 15 digits (x − c beside a singularity at c ≠ 0, 1 − Cos(x) at 0).
"""
import mpmath
import sympy

from oracle_expr import parse, x

mpmath.mp.dps = 60

# expression, a, b, inner points where the integrand jumps or bends (for the oracle's own splitting)
PROBLEMS = [
    ("x^2", "0", "1", []), ("x^2", "0", "3", []), ("x^3-3*x", "-2", "3", []), ("5", "-1", "1", []),
    ("Sqrt(1-x^2)", "-1", "1", []), ("Sin(x)", "0", "3", []), ("Cos(x)", "0", "1.5", []),
    ("Exp(x)", "-1", "2", []), ("1/(1+x^2)", "-2", "2", []), ("1/(1+x^2)", "0", "1000", []),
    ("x*Exp(-x)", "0", "10", []), ("x^2*Sin(x)", "0", "3.14159265358979", []),
    ("Ln(x)", "1", "2.718281828459045", []), ("1/x", "1", "2", []), ("1/x^2", "1", "100", []),
    ("Sqrt(x)", "0", "4", []), ("x*Sqrt(1+x^2)", "0", "2", []), ("Exp(-x^2)", "-5", "5", []),
    ("Sin(x)^2", "0", "3.14159265358979", []), ("Tan(x)", "0", "1", []), ("Arctan(x)", "0", "1", []),
    ("x/(x^2+4)", "-1", "3", []), ("1/(x^2-4)", "-1", "1", []), ("(x^2+1)/(x+2)", "0", "2", []),
    ("Sin(10*x)", "0", "1", []), ("Cos(x)*Exp(x)", "0", "2", []), ("x^5-2*x^4+x", "-1", "1.5", []),
    ("1/(2+Sin(x))", "0", "6.283185307179586", []), ("Ln(1+x)", "0", "1", []),
    ("x^2", "2", "1", []), ("Sin(x)", "0", "6.283185307179586", []), ("x^3", "-2", "2", []),
    ("1/(x^2+1E-4)", "-1", "1", ["0"]), ("Sqrt(x^2+1)", "-3", "3", []),
    # integrable singularities and removable points at an end, or inside
    ("1/Sqrt(x)", "0", "1", []), ("Ln(x)", "0", "1", []), ("Sin(x)/x", "0", "1", []),
    ("x^(-2/3)", "0", "1", []), ("Ln(x)/Sqrt(x)", "0", "1", []), ("x*Ln(x)", "0", "1", []),
    ("Exp(-x)/Sqrt(x)", "0", "1", []), ("1/Sqrt(1-x^2)", "-1", "1", []), ("1/Sqrt(1-x)", "0", "1", []),
    ("1/Sqrt(4-x^2)", "0", "2", []), ("1/Sqrt(x-1)", "1", "2", []), ("Ln(1-x)", "0", "1", []),
    ("Ln(Abs(x))", "-1", "1", ["0"]), ("1/Sqrt(Abs(x))", "-1", "1", ["0"]), ("Sin(x)/x", "-1", "2", []),
    ("(1-Cos(x))/x^2", "0", "2", []), ("Sqrt(x)*Ln(x)", "0", "1", []), ("x^(-0.9)", "0", "1", []),
    # jumps and kinks
    ("Abs(x-1)", "0", "3", ["1"]), ("Abs(x)/x", "-1", "2", ["0"]), ("(x>1)", "0", "3", ["1"]),
    ("Round(x)", "0", "3.2", ["0.5", "1.5", "2.5"]), ("Abs(Sin(x))", "-2", "2", ["0"]),
    # poles inside or at an end: divergent
    ("1/x", "-1", "1", None), ("1/x", "0", "1", None), ("1/x^2", "-1", "1", None), ("1/x^3", "-1", "1", None),
    ("1/(x-1)", "0", "2", None), ("1/(x-1)^2", "0", "3", None), ("Tan(x)", "0", "3", None),
    ("1/x", "-1", "2", None), ("1/(x*(x-3))", "1", "4", None), ("1/(1-x)", "0", "1", None),
]

FEWER_DIGITS = {"1/Sqrt(1-x^2)": 11, "1/Sqrt(1-x)": 11, "1/Sqrt(4-x^2)": 11, "1/Sqrt(x-1)": 11,
                "(1-Cos(x))/x^2": 11, "x^(-0.9)": 13}

lines = ["# expression | a | b | value (POLE: diverges) | digits; oracle: sympy.integrate at 40 digits, else mpmath.quad at 60 (tests/data/gen_integrals.py)"]
for text, a, b, inner in PROBLEMS:
    if inner is None:
        lines.append(f"{text} | {a} | {b} | POLE | 0")
        continue
    e = parse(text)
    f = sympy.lambdify(x, e, modules="mpmath")
    lo, hi = mpmath.mpf(a), mpmath.mpf(b)
    points = [lo] + [mpmath.mpf(p) for p in inner] + [hi]
    if lo > hi:
        points = [hi] + [mpmath.mpf(p) for p in inner] + [lo]
    value, error = mpmath.quad(f, points, maxdegree=10, error=True)
    if lo > hi:
        value = -value
    try:
        closed = sympy.integrate(e, (x, sympy.Rational(a), sympy.Rational(b)))
        if closed.is_finite and closed.is_real and not closed.has(sympy.Integral):
            c = mpmath.mpf(str(sympy.N(closed, 45)))
            assert abs(c - value) < max(10 * error, mpmath.mpf(10) ** -5 * max(1, abs(value))), (text, c, value)
            value = c
    except (NotImplementedError, TypeError, ValueError):
        pass
    lines.append(f"{text} | {a} | {b} | {mpmath.nstr(value, 25)} | {FEWER_DIGITS.get(text, 15)}")
open("integrals.txt", "w").write("\n".join(lines) + "\n")
