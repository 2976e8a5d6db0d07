#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes limits.txt: classical limits with random parameters and their values.

Oracle: mpmath at 30 digits, from the closed form of each classical limit; the finite ones are checked with
mpmath.limit. Each line: expression | point (a number, +inf or -inf) | side (left, right, both) | value
(a number, INF, -INF, or NONE when there is no limit).
"""
import random

import mpmath

mpmath.mp.dps = 30
random.seed(7)
rows = []


def num(v):
    return mpmath.nstr(mpmath.mpf(str(v)), 12)


def p(lo, hi, digits=2):
    v = round(random.uniform(lo, hi), digits)
    return v if v != 0 else 1.0


def add(expression, at, side, value, f=None):
    if f is not None and value not in ("INF", "-INF", "NONE"):
        point = mpmath.inf if at == "+inf" else (-mpmath.inf if at == "-inf" else mpmath.mpf(at))
        if mpmath.isinf(point):
            check = mpmath.limit(f, point)
        else:
            check = mpmath.limit(f, point, direction=-1 if side == "left" else 1)
        assert abs(check - value) < 1e-8 * max(1, abs(value)), (expression, check, value)
    rows.append((expression, at, side, value if isinstance(value, str) else mpmath.nstr(value, 20)))


def M(v):
    return mpmath.mpf(str(v))  # the decimal the expression shows, not the nearest binary float


for _ in range(20):
    a = p(0.2, 5)
    add(f"(1-Cos({a}*x))/x^2", "0", "both", M(a) ** 2 / 2, lambda t, a=a: (1 - mpmath.cos(M(a) * t)) / t**2)
    b = p(0.2, 5)
    add(f"Sin({a}*x)/({b}*x)", "0", "both", M(a) / M(b), lambda t, a=a, b=b: mpmath.sin(M(a) * t) / (M(b) * t))
    add(f"(Exp({a}*x)-1)/x", "0", random.choice(["both", "left", "right"]), M(a),
        lambda t, a=a: (mpmath.exp(M(a) * t) - 1) / t)
    add(f"Ln(1+{a}*x)/x", "0", "both", M(a), lambda t, a=a: mpmath.log(1 + M(a) * t) / t)
    c = p(-3, 3)
    add(f"(1+{num(c)}/x)^x".replace("+-", "-"), "+inf", "both", mpmath.exp(M(c)), lambda t, c=c: (1 + M(c) / t) ** t)
    add(f"(1+{a}*x)^(1/x)", "0", "both", mpmath.exp(M(a)), lambda t, a=a: (1 + M(a) * t) ** (1 / t))
    add(f"Sqrt(x^2+{a}*x)-x", "+inf", "both", M(a) / 2, lambda t, a=a: mpmath.sqrt(t * t + M(a) * t) - t)
    d, e = p(0.5, 9), p(0.5, 9)
    add(f"({a}*x^2+{d})/({b}*x^2+{e})", random.choice(["+inf", "-inf"]), "both", M(a) / M(b))
    n = random.randint(2, 6)
    q = p(0.5, 3)
    add(f"(x^{n}-{q}^{n})/(x-{q})", str(q), "both", n * M(q) ** (n - 1),
        lambda t, n=n, q=q: (t**n - M(q) ** n) / (t - M(q)))
    add(f"Tan({a}*x)/x", "0", "both", M(a), lambda t, a=a: mpmath.tan(M(a) * t) / t)
    g = p(1.5, 9)
    add(f"({g}^x-1)/x", "0", "both", mpmath.log(M(g)), lambda t, g=g: (M(g) ** t - 1) / t)
    add(f"x^{a}*Ln(x)", "0", "right", M(0))
    add(f"(Sqrt(1+{a}*x)-1)/x", "0", "both", M(a) / 2, lambda t, a=a: (mpmath.sqrt(1 + M(a) * t) - 1) / t)
    add(f"Arctan({num(c)}*x)", "+inf", "both", mpmath.pi / 2 * mpmath.sign(c))
    add(f"Exp(0-{a}*x)*x^{n}", "+inf", "both", M(0))
    k = random.randint(1, 4)
    add(f"{a}/x^{k}", "0", "right", "INF")
    add(f"{a}/x^{k}", "0", "left", "INF" if k % 2 == 0 else "-INF")
    add(f"{a}/x^{k}", "0", "both", "INF" if k % 2 == 0 else "NONE")
    add(f"Ln({a}*x)", "0", "right", "-INF")
    add(f"Ln({a}*x)", "+inf", "both", "INF")
    add(f"Sin({a}*x)", "+inf", "both", "NONE")
    r = p(-4, 4)
    add(f"Abs(x-{num(r)})/(x-{num(r)})".replace("--", "+"), num(r), random.choice(["both", "left", "right"]), None)
    side = rows[-1][2]
    rows[-1] = rows[-1][:3] + ({"both": "NONE", "left": "-1", "right": "1"}[side],)
    add(f"x^3-{a}*x+{b}", num(r), "both", M(r) ** 3 - M(a) * M(r) + M(b))
    add(f"x+{int(10 ** random.randint(3, 12))}", "0", "both", None)
    rows[-1] = rows[-1][:3] + (rows[-1][0].split("+")[1],)
    add(f"{a}*x^{k}", random.choice(["+inf", "-inf"]), "both", None)
    at = rows[-1][1]
    rows[-1] = rows[-1][:3] + ("INF" if at == "+inf" or k % 2 == 0 else "-INF",)

with open("limits.txt", "w") as out:
    out.write("# expression | point | side | value (INF, -INF, NONE: no limit); oracle: mpmath (closed forms,"
              " checked with mpmath.limit)\n")
    for row in rows:
        out.write(" | ".join(row) + "\n")
print(len(rows))
