#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes homework_roots.txt, homework_extrema.txt and homework_limits.txt: ordinary first-course problems.

Oracle: sympy at 40 digits. Roots: sympy.real_roots for polynomials (each distinct root once, so a double
root counts once), else mpmath.findroot at 40 digits from every sign change and every touching minimum of
|f| on a grid of 20,000. Extrema: the zeros of sympy's derivative found the same way, kept where f' changes
sign inside the interval (a kink given by hand, checked by the values around it). Limits: sympy.limit
from each side; an AccumBounds (oscillation) or unequal sides is NONE.
"""
import mpmath
import sympy

from oracle_expr import parse, x

mpmath.mp.dps = 40


def num(v):
    return mpmath.nstr(mpmath.mpf(v), 25)


def zeros(e, a, b, grid=20000):
    """The distinct real zeros of e in [a, b]."""
    a, b = sympy.Rational(a), sympy.Rational(b)
    if e.is_polynomial(x):
        return sorted({sympy.N(r, 45) for r in sympy.real_roots(sympy.Poly(e, x)) if a <= r <= b})
    f = sympy.lambdify(x, e, modules="mpmath")
    g = sympy.lambdify(x, sympy.diff(e, x), modules="mpmath")
    found = []
    xs = [mpmath.mpf(a) + (mpmath.mpf(b) - mpmath.mpf(a)) * k / grid for k in range(grid + 1)]
    vs = []
    for p in xs:
        try:
            v = f(p)
            vs.append(v if mpmath.im(v) == 0 else None)
        except (ZeroDivisionError, ValueError):
            vs.append(None)
    for k in range(grid):
        u, v = vs[k], vs[k + 1]
        if u is None or v is None:
            continue
        u, v = mpmath.re(u), mpmath.re(v)
        if u == 0:
            found.append(xs[k])
        elif u * v < 0:
            r = mpmath.findroot(f, (xs[k], xs[k + 1]), solver="illinois")
            if abs(f(r)) < mpmath.mpf(10) ** -25:
                found.append(r)
        elif 0 < k and vs[k - 1] is not None and abs(u) < abs(vs[k - 1]) and abs(u) <= abs(v) and abs(u) < 1e-3:
            try:
                r = mpmath.findroot(g, xs[k])  # a touching zero is a zero of the derivative
            except (ValueError, ZeroDivisionError):
                continue
            if abs(f(r)) < mpmath.mpf(10) ** -25 and a <= r <= b:
                found.append(r)
    if vs[-1] is not None and vs[-1] == 0:
        found.append(xs[-1])
    out = []
    for r in sorted(found):
        if not out or abs(r - out[-1]) > mpmath.mpf(10) ** -20:
            out.append(r)
    return out


ROOTS = [
    # the examples, close roots, touching and expanded multiple roots
    ("x^2-20*x+99.99", "0", "20"), ("x^4-4*x^3+6*x^2-4*x+1", "-10", "10"), ("x^2-400", "-30", "30"),
    ("x^2-2*x+1", "-10", "10"), ("x^3-3*x^2+3*x-1", "-10", "10"), ("x^3-3*x^2+3*x-1", "-3.3", "7.1"),
    ("x^4-4*x^3+6*x^2-4*x+1", "-3.3", "7.1"), ("9*x^2-6*x+1", "-10", "10"), ("27*x^3-27*x^2+9*x-1", "-10", "10"),
    ("x^4-2*x^2+1", "-10", "10"), ("x^3-x^2", "-10", "10"), ("(x-1)*(x-1.001)", "0", "2"),
    ("(x-1)*(x-1.001)*(x-1.002)", "0", "2"), ("x^2-2.001*x+1.001", "0", "2"), ("x^5-5*x^4+10*x^3-10*x^2+5*x-1", "-10", "10"),
    ("x^6-6*x^5+15*x^4-20*x^3+15*x^2-6*x+1", "-3.3", "7.1"), ("x^4-6*x^3+12*x^2-10*x+3", "-10", "10"),
    ("(x-1)*(x-1.000001)", "0", "2"), ("(x-2)*(x-2.0001)", "0", "4"), ("x^2-2*x+0.99999999", "-10", "10"),
    ("x^2-2*x+0.99999999", "0", "2"), ("(x-1)*(x-1.000001)", "-10", "10"),
    ("(x-3)*(x-3.000001)*(x+1)", "-10", "10"),
    # ordinary polynomials
    ("x^2-5*x+6", "-10", "10"), ("2*x^2+3*x-2", "-10", "10"), ("x^3-6*x^2+11*x-6", "-10", "10"),
    ("x^3-2*x-5", "-10", "10"), ("x^4-10*x^2+9", "-10", "10"), ("x^5-x-1", "-10", "10"), ("x^2+x+1", "-10", "10"),
    ("x^3+x^2+x+1", "-10", "10"), ("4*x^4-17*x^2+4", "-10", "10"), ("x^2-3", "-10", "10"), ("x^3-7", "-10", "10"),
    ("0.5*x^2-3.2*x+1.1", "-10", "10"), ("x^4-x^3-7*x^2+x+6", "-10", "10"), ("x^2-1E-6", "-10", "10"),
    ("100*x^2-1", "-10", "10"), ("x^3-0.001*x", "-1", "1"),
    # rational, roots, exponentials, logarithms, trigonometry
    ("(x^2-4)/(x+1)", "-10", "10"), ("1/x-2", "-10", "10"), ("Sqrt(x)-2", "0", "10"), ("Sqrt(x+3)-x", "-3", "10"),
    ("Exp(x)-3", "-10", "10"), ("Exp(-x)-x", "-10", "10"), ("Ln(x)-1", "0.1", "10"), ("Ln(x)+x", "0.01", "10"),
    ("x*Exp(x)-1", "-10", "10"), ("2^x-5", "-10", "10"), ("Sin(x)", "-4", "4"), ("Cos(x)", "-5", "5"),
    ("Cos(x)-x", "-10", "10"), ("Sin(x)-0.5", "0", "7"), ("Tan(x)-1", "-1.5", "1.5"), ("Sin(x)^2", "-4", "4"),
    ("1-Cos(x)", "-7", "7"), ("Sin(2*x)-Cos(x)", "0", "6.283185307179586"), ("x^2-Sin(x)-1", "-10", "10"),
    ("Arctan(x)-0.5", "-10", "10"), ("Abs(x-2)-1", "-10", "10"), ("Abs(x)-x^2", "-10", "10"),
    ("Sin(x)/x-0.5", "0.1", "10"), ("Exp(x)-x-2", "-10", "10"), ("Ln(x^2+1)-2", "-10", "10"),
]

EXTREMA = [
    # expression, from, to, kind, hand-given kinks (None: from the derivative)
    ("Sin(x)", "0", "10", "max", None), ("Sin(x)", "0", "10", "min", None), ("x^3-3*x+2", "-10", "10", "min", None),
    ("x^3-3*x+2", "-10", "10", "max", None), ("x^2-2*x+3", "-10", "10", "min", None),
    ("x^4-2*x^2", "-10", "10", "min", None), ("x^4-2*x^2", "-10", "10", "max", None),
    ("Exp(x)-2*x", "-10", "10", "min", None), ("x*Ln(x)", "0.01", "3", "min", None),
    ("x*Exp(-x)", "-10", "10", "max", None), ("x/(x^2+1)", "-10", "10", "max", None),
    ("x/(x^2+1)", "-10", "10", "min", None), ("Cos(x)+Sin(x)", "0", "7", "max", None),
    ("x^3-6*x^2+9*x+1", "-10", "10", "max", None), ("x^3-6*x^2+9*x+1", "-10", "10", "min", None),
    ("(x-0.37)^2+1.5", "-10", "10", "min", None), ("Ln(x)/x", "0.5", "10", "max", None),
    ("x+1/x", "0.1", "10", "min", None), ("Sqrt(x)*Exp(-x)", "0", "10", "max", None),
    ("x^2*Exp(-x)", "-10", "10", "max", None), ("x^2*Exp(-x)", "-10", "10", "min", None),
    ("Sin(x)^2", "-4", "4", "max", None), ("x^4-4*x^3", "-10", "10", "min", None),
    ("2*x^3-3*x^2-12*x", "-10", "10", "max", None), ("2*x^3-3*x^2-12*x", "-10", "10", "min", None),
    ("Arctan(x)-x/2", "-10", "10", "max", None),
    ("x^4-4*x^3+6*x^2-4*x+1", "-10", "10", "min", None), ("x^4-4*x^3+6*x^2-4*x+1", "-3.3", "7.1", "min", None),
    ("x^3", "-10", "10", "min", None), ("(x-2)^4", "-10", "10", "min", None), ("Cos(x)", "-7", "7", "max", None),
    ("Sin(1.58*x)-1.59*Cos(x)", "-10", "10", "min", None), ("Sin(1.58*x)-1.59*Cos(x)", "-10", "10", "max", None),
    ("Sin(1.4*x)-0.51*Cos(x)", "-10", "10", "max", None),
    ("Abs(x-1)", "-10", "10", "min", ["1"]), ("Abs(x-1)", "0", "3", "min", ["1"]),
    ("Abs(x^2-4)", "-10", "10", "min", ["-2", "2"]), ("Abs(x^2-4)", "-10", "10", "max", None),
    ("Abs(x)+Abs(x-2)", "-10", "10", "max", []), ("Abs(x+1.5)", "-10", "10", "min", ["-1.5"]),
]

LIMITS = [
    # expression, point, side
    ("1/(x-2)", "2", "right"), ("1/(x-2)", "2", "left"), ("1/(x-2)", "2", "both"), ("1/(x-1)^2", "1", "both"),
    ("Tan(x)", "1.5707963267948966", "left"), ("Tan(x)", "1.5707963267948966", "right"),
    ("Sin(x)/x", "+inf", "both"), ("Ln(x)/x", "+inf", "both"), ("1/Ln(x)", "0", "right"),
    ("Ln(Ln(x))", "+inf", "both"), ("x*Sin(1/x)", "0", "both"), ("Sin(1/x)", "0", "both"), ("Sin(x)", "+inf", "both"),
    ("x*Sin(x)", "+inf", "both"), ("(x^2-4)/(x-2)", "2", "both"), ("(x^3-8)/(x-2)", "2", "both"),
    ("(Sqrt(x+1)-1)/x", "0", "both"), ("(1-Cos(x))/x^2", "0", "both"), ("(Exp(x)-1)/x", "0", "both"),
    ("Ln(1+x)/x", "0", "both"), ("(1+1/x)^x", "+inf", "both"), ("(1+x)^(1/x)", "0", "right"),
    ("x^x", "0", "right"), ("x*Ln(x)", "0", "right"), ("Sin(5*x)/Sin(3*x)", "0", "both"),
    ("Tan(x)/x", "0", "both"), ("(x^2+1)/(2*x^2-3)", "-inf", "both"), ("Sqrt(x^2+x)-x", "+inf", "both"),
    ("(3*x^3-x)/(x^3+5)", "+inf", "both"), ("x^2*Exp(-x)", "+inf", "both"), ("Exp(x)/x^3", "+inf", "both"),
    ("Exp(1/x)", "0", "left"), ("Exp(1/x)", "0", "right"), ("Abs(x-2)/(x-2)", "2", "both"),
    ("Abs(x-2)/(x-2)", "2", "left"), ("Abs(x-2)/(x-2)", "2", "right"), ("1/(x+3)", "-3", "left"),
    ("1/(x+3)", "-3", "right"), ("1/(x+3)^2", "-3", "both"), ("(x-1)/(x^2-1)", "1", "both"),
    ("(x-1)/(x^2-1)", "-1", "right"), ("Ln(x)", "0", "right"), ("x/Ln(x)", "+inf", "both"),
    ("Ln(x)^2/Sqrt(x)", "+inf", "both"), ("Cos(x)/x", "-inf", "both"), ("Arctan(x)", "+inf", "both"),
    ("Arctan(x)", "-inf", "both"), ("(2*x+1)/(x-3)", "3", "left"), ("(2*x+1)/(x-3)", "3", "right"),
    ("x^3-2*x", "-inf", "both"), ("Sqrt(x)-Sqrt(x-1)", "+inf", "both"), ("(Sin(x)-x)/x^3", "0", "both"),
    ("(Exp(x)-1-x)/x^2", "0", "both"), ("Sin(x)^2/x", "0", "both"), ("(1-2/x)^(3*x)", "+inf", "both"),
    ("Exp(-x)*Sin(x)", "+inf", "both"), ("Cos(1/x)", "0", "both"), ("x^2*Sin(1/x)", "0", "both"),
    ("1/x-1/Sin(x)", "0", "both"), ("Ln(x-1)", "1", "right"), ("1/(1-Exp(x))", "0", "right"),
    ("1/(1-Exp(x))", "0", "left"), ("(x^2-9)/(x^2-2*x-3)", "3", "both"), ("Tan(x)", "4.71238898038469", "left"),
]


def write(name, header, lines):
    open(name, "w").write("\n".join([header] + lines) + "\n")


lines = []
for text, a, b in ROOTS:
    rs = zeros(parse(text), a, b)
    lines.append(f"{text} | {a} | {b} | " + ",".join(num(r) for r in rs))
write("homework_roots.txt", "# equation | from | to | its distinct real roots in [from, to]; oracle: sympy/mpmath "
      "at 40 digits (tests/data/gen_homework.py)", lines)

lines = []
for text, a, b, kind, kinks in EXTREMA:
    e = parse(text)
    f = sympy.lambdify(x, e, modules="mpmath")
    if kinks is None:
        d = sympy.diff(e, x)
        candidates = [c for c in zeros(d, a, b) if mpmath.mpf(a) < c < mpmath.mpf(b)]
        places = []
        for c in candidates:
            h = mpmath.mpf(10) ** -8
            left, right = f(c - h) - f(c), f(c + h) - f(c)
            if kind == "min" and left > 0 and right > 0 or kind == "max" and left < 0 and right < 0:
                places.append(c)
    else:
        places = [mpmath.mpf(k) for k in kinks]
        for c in places:
            h = mpmath.mpf(10) ** -8
            assert (f(c - h) > f(c) < f(c + h)) if kind == "min" else (f(c - h) < f(c) > f(c + h)), text
    values = [f(c) for c in places]
    lines.append(f"{text} | {a} | {b} | {kind} | " + ",".join(num(c) for c in places) + " | " +
                 ",".join(num(v) for v in values))
write("homework_extrema.txt", "# expression | from | to | min or max | places | values; oracle: sympy/mpmath "
      "at 40 digits (tests/data/gen_homework.py)", lines)

lines = []
for text, at, side in LIMITS:
    e = parse(text)
    point = sympy.oo if at == "+inf" else (-sympy.oo if at == "-inf" else sympy.Rational(at))
    if at in ("1.5707963267948966",):
        point = sympy.pi / 2
    if at == "4.71238898038469":
        point = 3 * sympy.pi / 2

    def one(direction):
        v = sympy.limit(e, x, point, direction)
        if isinstance(v, sympy.AccumBounds) or v.has(sympy.AccumBounds) or v is sympy.nan or v == sympy.zoo:
            return "NONE"
        if v == sympy.oo:
            return "INF"
        if v == -sympy.oo:
            return "-INF"
        return num(sympy.N(v, 45))

    if point in (sympy.oo, -sympy.oo):
        value = one("-" if point == sympy.oo else "+")
    elif side == "both":
        left, right = one("-"), one("+")
        value = left if left == right else "NONE"
    else:
        value = one("-" if side == "left" else "+")
    lines.append(f"{text} | {at} | {side} | {value}")
write("homework_limits.txt", "# expression | point | side | value (INF, -INF, NONE: no limit); oracle: sympy.limit "
      "at 40 digits (tests/data/gen_homework.py)", lines)
