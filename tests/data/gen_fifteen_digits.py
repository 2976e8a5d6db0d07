#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes roots_15_digits.txt and extrema_15_digits.txt: roots and extremum places shown at 15 decimals.

Oracle: mpmath 1.3 at 40 digits (sympy only reads the expressions and differentiates them). Every real root
of f in [from, to] (ends given as expressions, pi/2, are exact) from the sign changes on a grid of 20,000,
closed by mpmath.findroot; extrema from the sign changes of sympy's derivative the same way. Each value is
written as the display at 15 decimals shows it: rounded to 15 significant digits and to at most 15
decimals, trailing zeros dropped. A value within a thousandth of a unit of a rounding boundary is refused,
so that no row depends on how ties are broken.
"""
import mpmath
import sympy

from oracle_expr import parse, x

mpmath.mp.dps = 40
GRID = 20000


def shown(v):
    """v as the display at 15 decimals shows it."""
    v = mpmath.mpf(v)
    if v == 0:
        return "0"
    places = min(15, 14 - int(mpmath.floor(mpmath.log10(abs(v)))))
    scaled = v * mpmath.mpf(10) ** places
    if abs(scaled - mpmath.floor(scaled) - mpmath.mpf("0.5")) < mpmath.mpf("0.001"):
        raise ValueError(f"{v} lies on a rounding boundary")
    digits = int(mpmath.nint(scaled))
    sign = "-" if digits < 0 else ""
    text = str(abs(digits)).rjust(places + 1, "0") if places > 0 else str(abs(digits)) + "0" * -places
    if places > 0:
        text = text[:-places] + "." + text[-places:]
        text = text.rstrip("0").rstrip(".")
    return sign + text


def zeros(e, a, b):
    """The real zeros of e in [a, b] where it changes sign or is 0 on the grid."""
    f = sympy.lambdify(x, e, modules="mpmath")
    a, b = mpmath.mpf(sympy.N(a, 45)), mpmath.mpf(sympy.N(b, 45))
    xs = [a + (b - a) * k / GRID for k in range(GRID + 1)]
    vs = [mpmath.re(f(p)) for p in xs]
    found = []
    for k in range(GRID):
        u, v = vs[k], vs[k + 1]
        if abs(u) < mpmath.mpf(10) ** -30:
            found.append(xs[k])
        elif u * v < 0:
            found.append(mpmath.findroot(f, (xs[k], xs[k + 1]), solver="anderson"))
    if abs(vs[-1]) < mpmath.mpf(10) ** -30:
        found.append(xs[-1])
    out = []
    for r in sorted(found):
        if not out or abs(r - out[-1]) > mpmath.mpf(10) ** -25:
            out.append(r)
    return out


ROOTS = [
    # polynomials
    ("x^2-2", "0.1", "5"), ("x^3-3*x+1", "0.1", "5"), ("x^2-3", "-10", "10"), ("x^3-2*x-5", "-10", "10"),
    ("x^5-x-1", "-10", "10"), ("x^3-7", "-10", "10"), ("0.5*x^2-3.2*x+1.1", "-10", "10"), ("x^2-x-1", "-10", "10"),
    ("x^3+x-1", "-10", "10"), ("7*x^3-5*x^2+3*x-11", "-10", "10"), ("x^4-10*x^2+5", "-10", "10"),
    ("3*x^4-8*x^3+2", "-10", "10"), ("x^5-5*x^3+4*x", "-3", "3"),
    # transcendental equations
    ("Cos(x)-x", "0.1", "5"), ("Ln(x)-1", "0.1", "5"), ("Exp(x)-3", "-10", "10"), ("Exp(-x)-x", "-10", "10"),
    ("x*Exp(x)-1", "-10", "10"), ("2^x-5", "-10", "10"), ("Sin(x)-0.5", "0", "7"), ("Tan(x)-1", "-1.5", "1.5"),
    ("Arctan(x)-0.5", "-10", "10"), ("Ln(x)+x", "0.01", "10"), ("Sin(x)-x/2", "0.5", "3"),
    ("Exp(x)-x-2", "-10", "10"), ("Sqrt(x+3)-x", "-3", "10"), ("Ln(x^2+1)-2", "-10", "10"),
    ("Sin(x)/x-0.5", "0.1", "10"), ("x-Cos(x)^2", "-2", "2"), ("Exp(-x^2)-x", "-3", "3"),
    # roots near 0
    ("x^2-1E-6", "-1", "1"), ("Exp(x)-1.00001", "-1", "1"), ("Sin(x)-1E-4", "-1", "1"), ("x^3+x-0.0001", "-1", "1"),
    ("Tan(x)-0.001", "-1", "1"), ("1000*x-Sin(x)-0.001", "-1", "1"),
    # large roots
    ("x^2-12345678", "0", "10000"), ("Ln(x)-15", "1", "1E+7"), ("x^3-1E+10", "0", "10000"),
    ("Exp(x/1000)-5", "0", "5000"), ("Sqrt(x)-1000.5", "0", "2E+6"),
    # roots at the ends of the interval, given as numbers and as expressions
    ("Sin(x)", "0", "pi"), ("Cos(x)", "-pi/2", "pi/2"), ("x^2-4", "2", "5"), ("Ln(x)", "1", "3"),
    ("Sin(x)", "-pi", "0"), ("x^3-2", "0", "2^(1/3)"),
]

EXTREMA = [
    ("Sin(x)", "0", "3", "max"), ("x*Exp(-x)", "0", "5", "max"), ("x*Ln(x)", "0.01", "3", "min"),
    ("Exp(x)-2*x", "-10", "10", "min"), ("Cos(x)+Sin(x)", "0", "7", "max"), ("Ln(x)/x", "0.5", "10", "max"),
    ("Sqrt(x)*Exp(-x)", "0.01", "10", "max"), ("x^2*Exp(-x)", "-10", "10", "max"), ("Arctan(x)-x/2", "-10", "10", "max"),
    ("Sin(x)-x/3", "0", "3", "max"), ("x*Exp(-x^2)", "-3", "3", "max"), ("x^3-2*x", "0", "3", "min"),
    ("x^4-3*x^2+x", "-3", "3", "min"), ("x^4-3*x^2+x", "-3", "3", "max"), ("x*Cos(x)", "0", "2", "max"),
    ("Tan(x)-2*x", "0", "1.5", "min"), ("Ln(x)-x/3", "0.5", "10", "max"), ("x^3-5*x^2+2*x", "-3", "5", "max"),
    ("x^3-5*x^2+2*x", "-3", "5", "min"), ("Exp(-x)*Sin(x)", "0", "6", "max"), ("Exp(-x)*Sin(x)", "0", "6", "min"),
    ("x/(x^2+3)", "-10", "10", "max"), ("x^4-x-1", "-2", "2", "min"), ("Sin(2*x)-x", "0", "3", "max"),
    ("x^5-5*x", "-2", "2", "min"), ("x^2-Ln(x)", "0.1", "3", "min"),
]


def write(name, header, lines):
    with open(name, "w", encoding="utf-8") as out:
        out.write(header + "\n")
        for line in lines:
            out.write(line + "\n")


lines = []
for text, a, b in ROOTS:
    e = parse(text)
    roots = zeros(e, parse(a), parse(b))
    lines.append(f"{text} | {a} | {b} | {';'.join(shown(r) for r in roots)}")
write("roots_15_digits.txt", "# equation | from | to | its real roots as shown at 15 decimals; oracle: mpmath 1.3 at "
      "40 digits (tests/data/gen_fifteen_digits.py)", lines)

lines = []
for text, a, b, kind in EXTREMA:
    e = parse(text)
    d = sympy.diff(e, x)
    f = sympy.lambdify(x, e, modules="mpmath")
    g = sympy.lambdify(x, sympy.diff(d, x), modules="mpmath")
    places = [p for p in zeros(d, parse(a), parse(b)) if (g(p) < 0) == (kind == "max")]
    lines.append(f"{text} | {a} | {b} | {kind} | {';'.join(shown(p) for p in places)} | "
                 f"{';'.join(shown(f(p)) for p in places)}")
write("extrema_15_digits.txt", "# expression | from | to | min or max | places | values, as shown at 15 decimals; "
      "oracle: mpmath 1.3 at 40 digits (tests/data/gen_fifteen_digits.py)", lines)
