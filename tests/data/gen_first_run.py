#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes first_run.txt: ordinary homework problems of a first run (pi and e, bounds given as expressions,
linear systems from 2x2 to 5x5, what students type), each a drovane-calc command line and the lines a
calculator right to its ten decimals prints for it.

Oracle: mpmath at 40 digits (linear systems solved exactly with sympy's rational matrices, entries with
pi, e or square roots by mpmath's lu_solve at 40 digits). Each expected number is the oracle's value
rounded to ten decimals, trailing zeros cut, as Drovane writes it; rows whose value lies within 1e-13 of a
rounding tie are refused. Each line: arguments (shell words) | expected lines joined by " ; ".

    python3 tests/data/gen_first_run.py            # writes the table
    python3 tests/data/gen_first_run.py --judge [PROGRAM]  # also runs PROGRAM (build/cli/drovane-calc) on every row
"""
import os
import shlex
import subprocess
import sys
import tempfile

import mpmath
import sympy
from mpmath import mp, mpf

mp.dps = 40
pi, e = mp.pi, mp.e


def shown(v, decimals=10):
    """The text Drovane writes for v with `decimals` decimals: rounded half away, zeros cut."""
    v = mpf(v)
    scaled = v * mpf(10) ** decimals
    frac = abs(scaled - mpmath.floor(scaled))
    if abs(frac - mpf("0.5")) < mpf(10) ** (decimals - 13):
        raise ValueError(f"{v} lies on a rounding tie")
    r = int(mpmath.nint(scaled))
    sign = "-" if r < 0 else ""
    digits = str(abs(r)).rjust(decimals + 1, "0")
    whole, fraction = digits[:-decimals], digits[-decimals:].rstrip("0")
    return sign + whole + ("." + fraction if fraction else "")


def solve_exact(rows):
    """x of the square system rows = [[a11..a1n, b1], ...] with exact rational entries."""
    m = sympy.Matrix([[sympy.Rational(c) for c in r[:-1]] for r in rows])
    b = sympy.Matrix([sympy.Rational(r[-1]) for r in rows])
    return [mpf(sympy.N(v, 45)) for v in m.LUsolve(b)]


def solve_mp(rows):
    a = mpmath.matrix([[mpf(c) for c in r[:-1]] for r in rows])
    b = mpmath.matrix([mpf(r[-1]) for r in rows])
    return list(mpmath.lu_solve(a, b))


def system_text(rows):
    return "".join("[" + ",".join(str(c) for c in r) + "]" for r in rows)


def solution_lines(xs):
    return [f"x{i}={shown(v)}" for i, v in enumerate(xs, 1)]


ROWS = []


def row(args, *expected):
    ROWS.append((args, [str(x) for x in expected]))


def value(args, v):
    row(args, shown(v))


def system(rows, xs=None, text=None):
    """A square system: its text (given, or made of the rows) and the solution lines."""
    if xs is None:
        xs = solve_exact(rows)
    ROWS.append((["system", text or system_text(rows)], solution_lines(xs)))


# ---- a first run: pi and e are there ----
value(["Sin(pi/2)"], 1)
value(["Ln(e)"], 1)
value(["2*pi"], 2 * pi)
value(["pi^2"], pi**2)
value(["e^pi"], e**pi)
value(["pi^e"], pi**e)
value(["Sqrt(pi)"], mpmath.sqrt(pi))
value(["Cos(pi/3)"], mpf(1) / 2)
value(["Tan(pi/4)"], 1)
value(["Ln(pi)"], mpmath.log(pi))
value(["e^(-1)"], 1 / e)
value(["1/pi"], 1 / pi)
value(["pi*5^2"], 25 * pi)
value(["4/3*pi*2^3"], mpf(32) / 3 * pi)
value(["Sin(pi/6)"], mpf(1) / 2)
value(["2*Asin(1)"], pi)
value(["180/pi"], 180 / pi)
value(["e^2-e"], e**2 - e)
value(["Cos(2pi/3)"], mpf(-1) / 2)
value(["Sqrt(e)*pi"], mpmath.sqrt(e) * pi)

# ---- bounds, points, steps and sizes are expressions ----
value(["integrate", "x", "--from", "0", "--to", "1/2"], mpf(1) / 8)
value(["integrate", "1", "--from", "0", "--to", "pi"], pi)
value(["integrate", "2x", "--from", "-1/2", "--to", "Sqrt(2)"], 2 - mpf(1) / 4)
value(["limit", "x^2", "--at", "Sqrt(2)"], 2)
value(["limit", "x", "--at", "pi/2"], pi / 2)
value(["limit", "3x+1", "--at", "e"], 3 * e + 1)
row(["roots", "Sin(x)", "--from", "-pi", "--to", "pi"], "Tổng cộng có: 3 Nghiệm, đó là :", shown(-pi), 0,
    shown(pi))
row(["roots", "x^2-2", "--from", "0", "--to", "2*1"], "Tổng cộng có: 1 Nghiệm, đó là :", shown(mpmath.sqrt(2)))
row(["roots", "Cos(x)", "--from", "0", "--to", "pi"], "Tổng cộng có: 1 Nghiệm, đó là :", shown(pi / 2))
row(["roots", "x^2-pi", "--from", "0", "--to", "pi"], "Tổng cộng có: 1 Nghiệm, đó là :", shown(mpmath.sqrt(pi)))
row(["roots", "e^x-2", "--from", "0", "--to", "e"], "Tổng cộng có: 1 Nghiệm, đó là :", shown(mpmath.log(2)))
row(["roots", "x-1/3", "--from", "-1/2", "--to", "1/2", "--n", "2*5"], "Tổng cộng có: 1 Nghiệm, đó là :",
    shown(mpf(1) / 3))
row(["-d", "4", "extrema", "x^2-2x", "--from", "-1", "--to", "2+1"], "X=(1);Y=(-1)")
row(["-d", "4", "extrema", "Sin(x)", "--max", "--from", "0", "--to", "pi"], "X=(1.5708);Y=(1)")

# ---- linear systems ----
system([[1, 1, 2], [1, -1, 0]])
system([[2, 1, 5], [1, 3, 10]])
system([[pi, 1, 1], [1, 1, 2]], solve_mp([[pi, 1, 1], [1, 1, 2]]), "[pi,1,1][1,1,2]")
system([[e, pi, 1], [pi, e, 2]], solve_mp([[e, pi, 1], [pi, e, 2]]), "[e,pi,1][pi,e,2]")
system([[sympy.Rational(1, 2), sympy.Rational(1, 3), 1], [sympy.Rational(1, 4), sympy.Rational(1, 5), 2]],
       text="[1/2,1/3,1][1/4,1/5,2]")
system([["0.1", "0.2", "0.3"], ["0.4", "0.5", "0.6"]], text="[0.1,0.2,0.3][0.4,0.5,0.6]")
system([["1.5", "2.5", 4], ["3.5", "-1.25", "2.25"]], text="[1.5,2.5,4][3.5,-1.25,2.25]")
system([[1, 2, 3, 14], [2, -1, 1, 3], [3, 1, -1, 2]])
system([[0, 1, 1, 2], [1, 0, 1, 2], [1, 1, 0, 2]])  # a zero first pivot
system([[2, -1, 0, 1], [-1, 2, -1, 0], [0, -1, 2, 1]])
system([[1, 1, 1, 1, 10], [1, 2, 3, 4, 30], [1, 3, 6, 10, 65], [1, 4, 10, 20, 119]])
system([[4, -1, 0, 0, 1], [-1, 4, -1, 0, 2], [0, -1, 4, -1, 3], [0, 0, -1, 4, 4]])
system([[2, 1, -1, 3, 1, 7], [1, -3, 2, 1, -1, 0], [3, 2, 1, -2, 2, 5], [1, 1, 1, 1, 1, 5], [2, -1, 3, 1, -2, 4]])
system([[1, 1, 1, 1, 1, 15], [1, 2, 4, 8, 16, 57], [1, 3, 9, 27, 81, 121], [1, 4, 16, 64, 256, 209],
        [1, 5, 25, 125, 625, 321]])  # Vandermonde
hilbert4 = [[sympy.Rational(1, i + j + 1) for j in range(4)] + [1] for i in range(4)]
system(hilbert4, text="".join("[" + ",".join(f"1/{i + j + 1}" for j in range(4)) + ",1]" for i in range(4)))
hilbert5 = [[sympy.Rational(1, i + j + 1) for j in range(5)] + [sum(sympy.Rational(1, i + j + 1) for j in range(5))]
            for i in range(5)]
system(hilbert5, [1] * 5,
       "".join("[" + ",".join(f"1/{i + j + 1}" for j in range(5)) + "," + str(hilbert5[i][5]) + "]" for i in range(5)))
system([[1, 1, 2], ["1", "1.0000001", "2.0000001"]], text="[1,1,2][1,1.0000001,2.0000001]")  # ill-conditioned
system([[1, 1, 2], ["1", "1.000000001", "2.000000001"]], text="[1,1,2][1,1.000000001,2.000000001]")
system([["1E-10", 1, 1], [1, 1, 2]], text="[1E-10,1,1][1,1,2]")  # a small pivot
system([["1E10", "1E10", "2E10"], [1, -1, 0]], text="[1E10,1E10,2E10][1,-1,0]")  # rows of other scales
system([[1, 2, 3, 1], [4, 5, 6, 2], [7, 8, "9.000001", 3]], text="[1,2,3,1][4,5,6,2][7,8,9.000001,3]")
r2 = mpmath.sqrt(2)
sq = [[r2, 1, 0, 0, 1], [1, r2, 1, 0, 2], [0, 1, r2, 1, 3], [0, 0, 1, r2, 4]]
system(sq, solve_mp(sq), "[Sqrt(2),1,0,0,1][1,Sqrt(2),1,0,2][0,1,Sqrt(2),1,3][0,0,1,Sqrt(2),4]")
system([[1, 1, 2], [1, -1, 0]], text="(1,1,2)(1,-1,0)")
def parametric(rows, lines):
    """A singular consistent system: the lines are checked by putting them into every equation with sympy."""
    t = sympy.symbols("T1:4")
    xs = [sympy.sympify(line.split("=")[1].replace("T", "*T").lstrip("*").replace("-*", "-").replace("+*", "+"),
                        locals={f"T{i + 1}": t[i] for i in range(3)}) for line in lines]
    for r in rows:
        assert sympy.simplify(sum(sympy.Rational(c) * v for c, v in zip(r[:-1], xs)) - sympy.Rational(r[-1])) == 0, (rows, lines)
    row(["system", system_text(rows)], *lines)


parametric([[1, 2, 3], [2, 4, 6]], ["x1=3-2T1", "x2=T1"])
row(["system", "[1,2,3][2,4,7]"], "Hệ vô nghiệm")  # singular, inconsistent
parametric([[1, 2, 3, 6], [4, 5, 6, 15], [7, 8, 9, 24]], ["x1=T1", "x2=3-2T1", "x3=T1"])
parametric([["0.1", "0.2", "0.3", "0.6"], ["0.2", "0.4", "0.6", "1.2"]], ["x1=6-2T1-3T2", "x2=T1", "x3=T2"])
row(["system", "[1,1,1,3][1,1,1,4][1,2,3,6]"], "Hệ vô nghiệm")

# ---- what a student types ----
value(["Sum(1/(x(x+1)),[x,1,99])"], mpf(99) / 100)
row(["F(x)=x^2+1", "F(3)"], "F(x)=x^2+1", 10)
row(["x=2", "x(x+1)"], 2, 6)
row(["base", "-10", "10", "2"], "-1010")
row(["Area(r)=pi*r^2", "Area(3)"], "Area(r)=pi*r^2", shown(9 * pi))
row(["g(t)=e^t", "g(1)"], "G(t)=e^t", shown(e))
row(["a=3", "b=4", "Sqrt(a^2+b^2)"], 3, 4, 5)
row(["x=pi/4", "Sin(x)^2+Cos(x)^2"], shown(pi / 4), 1)
value(["Sum(x^2,[x,1,10])"], 385)
value(["Sum(1/x^2,[x,1,1000])"], mpmath.nsum(lambda k: 1 / k**2, [1, 1000]))
row(["H(x,y)=x*y+pi", "H(2,3)"], "H(x,y)=x*y+pi", shown(6 + pi))
value(["(1+2)(3+4)"], 21)
value(["sin(pi/6)"], mpf(1) / 2)
row(["x=3", "2x^2+x(x-1)"], 3, 24)
value(["2pi(1+1)"], 4 * pi)
row(["r=2", "pi*r^2"], 2, shown(4 * pi))
value(["Sum(pi*x,[x,1,3])"], 6 * pi)
row(["n=10", "Sum(x^2,[x,1,n])"], 10, 385)
row(["a=2", "Array(a*x,[x,1,3])"], 2, "2,4,6")
value(["Eqn(x^2-2,[0,pi])"], mpmath.sqrt(2))
value(["Eqn(Cos(x),[0,pi])"], pi / 2)


def write(path):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# arguments | expected lines; oracle: mpmath " + mpmath.__version__ + " at 40 digits and sympy "
                + sympy.__version__ + " (exact rational systems), rounded to 10 decimals as shown\n")
        for args, expected in ROWS:
            f.write(shlex.join(args) + " | " + " ; ".join(expected) + "\n")


def judge(binary):
    wrong = 0
    for args, expected in ROWS:
        with tempfile.TemporaryDirectory() as home:
            env = dict(os.environ, XDG_DATA_HOME=home + "/data", XDG_STATE_HOME=home + "/state")
            p = subprocess.run([binary] + args, capture_output=True, text=True, env=env, cwd=home,
                               stdin=subprocess.DEVNULL)
        got = p.stdout.strip().split("\n") if p.stdout.strip() else []
        if got != expected:
            wrong += 1
            print("WRONG", shlex.join(args), "\n   want", expected, "\n   got ", got, p.stderr.strip())
    print(f"{len(ROWS) - wrong} of {len(ROWS)} right")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, "first_run.txt"))
    if "--judge" in sys.argv:
        given = [a for a in sys.argv[1:] if a != "--judge"]
        judge(given[0] if given else os.path.join(here, "..", "..", "build", "cli", "drovane-calc"))
