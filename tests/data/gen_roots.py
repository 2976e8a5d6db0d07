#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes roots.txt: equations with their real roots in [-10, 10].

Oracle: sympy (exact roots of the expanded polynomials) and mpmath at 40 digits (closed forms of the
transcendental equations, each root checked by its sign change 1e-20 either side). Run once; the table is checked in.
"""
import decimal
import random

import mpmath
import sympy

mpmath.mp.dps = 40
random.seed(14)
decimal.getcontext().prec = 80
LO, HI = mpmath.mpf(-10), mpmath.mpf(10)
cases = []


def keep(roots, gap=0.25):
    # Roots closer than the grid step to each other, or just inside or outside an end, make no clear case.
    if any(abs(abs(r) - HI) < 0.05 for r in roots):
        return False, roots
    roots = sorted(r for r in roots if LO < r < HI)
    return all(b - a > gap for a, b in zip(roots, roots[1:])), roots


def add(equation, roots, f=None):
    ok, roots = keep(roots)
    if not ok:
        return
    if f is not None:
        for r in roots:
            h = mpmath.mpf(10) ** -20  # a crossing within 1e-20 of r
            assert f(r - h) * f(r + h) < 0, (equation, r)
    cases.append((equation, roots))


def dec(v):
    return sympy.Rational(v).limit_denominator(10**6)


x = sympy.Symbol("x")
# Expanded polynomials with decimal roots, scaled from 1E-3 to 1E+7.
while len(cases) < 150:
    degree = random.randint(1, 6)
    roots = [sympy.Rational(random.randint(-9500, 9500), 1000) for _ in range(degree)]
    scale = sympy.Integer(10) ** random.randint(-3, 7)
    poly = sympy.Poly(sympy.expand(scale * sympy.prod([x - r for r in roots])), x)
    terms = []
    for (power,), c in zip(poly.monoms(), poly.coeffs()):
        ctext = format(decimal.Decimal(c.p) / decimal.Decimal(c.q), "f")  # exact: c.q divides a power of 10
        if "." in ctext:
            ctext = ctext.rstrip("0").rstrip(".")
        terms.append(f"{ctext}*x^{power}" if power > 1 else (f"{ctext}*x" if power == 1 else ctext))
    equation = "+".join(terms).replace("+-", "-")
    exact = sorted(set(sympy.real_roots(poly)))
    add(equation, [mpmath.mpf(r.p) / r.q for r in exact])

# Steep and transcendental equations with closed-form roots.
pi = mpmath.pi
for _ in range(40):
    k = random.randint(3, 9)
    r = mpmath.mpf(random.uniform(1.2, 9.7))
    c = mpmath.nint(r**k)
    root = c ** (mpmath.mpf(1) / k)
    add(f"x^{k}-{int(c)}", [root, -root] if k % 2 == 0 else [root], lambda t, k=k, c=c: t**k - c)
for _ in range(30):
    a = mpmath.mpf(10) ** random.randint(-2, 8)
    r = mpmath.mpf(round(random.uniform(-9.5, 9.5), 6))
    add(f"{mpmath.nstr(a, 10)}*(x-{mpmath.nstr(r, 10)})".replace("--", "+").replace("e+", "E+").replace("e-", "E-"),
        [r], lambda t, a=a, r=r: a * (t - r))
for _ in range(25):
    b = random.randint(2, 95)
    add(f"Exp(x^2)-Exp({b})", [mpmath.sqrt(b), -mpmath.sqrt(b)], lambda t, b=b: mpmath.exp(t * t) - mpmath.exp(b))
for _ in range(30):
    c = random.choice([-1, 1]) * mpmath.mpf(10) ** random.uniform(1, 5)
    c = mpmath.nint(c)
    roots = [mpmath.atan(c) + j * pi for j in range(-4, 5)]
    add(f"Tan(x)-{int(c)}".replace("--", "+"), roots, lambda t, c=c: mpmath.tan(t) - c)
for _ in range(30):
    a = round(random.uniform(0.3, 3), 2)
    b = round(random.uniform(0.5, 50), 3)
    add(f"Exp({a}*x)-{b}", [mpmath.log(mpmath.mpf(str(b))) / mpmath.mpf(str(a))],
        lambda t, a=a, b=b: mpmath.exp(mpmath.mpf(str(a)) * t) - mpmath.mpf(str(b)))
for _ in range(30):
    a = round(random.uniform(0.5, 1000), 2)
    s = round(random.uniform(-0.95, 0.95), 3)
    b = mpmath.mpf(str(a)) * mpmath.mpf(str(s))
    base = mpmath.asin(mpmath.mpf(str(s)))
    roots = [base + 2 * j * pi for j in range(-3, 4)] + [pi - base + 2 * j * pi for j in range(-3, 4)]
    add(f"{a}*Sin(x)-{mpmath.nstr(b, 12)}".replace("--", "+"), roots,
        lambda t, a=a, b=b: mpmath.mpf(str(a)) * mpmath.sin(t) - b)
for _ in range(20):
    p = round(random.uniform(-8, 8), 2)
    c = round(random.choice([-1, 1]) * random.uniform(0.2, 5), 2)
    root = mpmath.mpf(str(p)) + 1 / mpmath.mpf(str(c))
    add(f"1/(x-{p})-{c}".replace("--", "+"), [root], lambda t, p=p, c=c: 1 / (t - mpmath.mpf(str(p))) - mpmath.mpf(str(c)))
for _ in range(20):
    a = round(random.uniform(0, 9), 2)
    b = round(random.uniform(-2, 2), 2)
    root = mpmath.exp(mpmath.mpf(str(b))) - mpmath.mpf(str(a))
    add(f"Ln(x+{a})-{b}".replace("--", "+"), [root], lambda t, a=a, b=b: mpmath.log(t + mpmath.mpf(str(a))) - mpmath.mpf(str(b)))

with open("roots.txt", "w") as out:
    out.write("# equation | its real roots in [-10, 10]; oracle: sympy (polynomials), mpmath (closed forms)\n")
    for equation, roots in cases:
        out.write(equation + " | " + ",".join(mpmath.nstr(r, 25, min_fixed=-30, max_fixed=30) for r in roots) + "\n")
print(len(cases))

# Multiple roots, written as powers of factors: each root to the display's ten decimals.
random.seed(3)
multiple = []
while len(multiple) < 60:
    d = random.choice([3, 7, 1000])
    r = sympy.Rational(random.randint(-9 * d, 9 * d), d)
    k = random.randint(2, 5)
    s = sympy.Rational(random.randint(-9000, 9000), 1000)
    if abs(s - r) < sympy.Rational(1, 2):
        continue
    both = random.random() < 0.4
    equation = f"(x-({r}))^{k}" + (f"*(x-({s}))" if both else "")
    roots = sorted([r, s] if both else [r])
    multiple.append((equation, [mpmath.mpf(v.p) / v.q for v in roots]))
with open("multiple_roots.txt", "w") as out:
    out.write("# equation | its real roots in [-10, 10]; oracle: sympy (exact roots of the factors)\n")
    for equation, roots in multiple:
        out.write(equation + " | " + ",".join(mpmath.nstr(r, 25, min_fixed=-30, max_fixed=30) for r in roots) + "\n")
print(len(multiple))
