# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the calculator's expressions (Sin, Ln, Sqrt, ^ …, products written out) as sympy expressions in x."""
import sympy

x = sympy.Symbol("x", real=True)
NAMES = {
    "Sin": sympy.sin, "Cos": sympy.cos, "Tan": sympy.tan, "Arctan": sympy.atan, "Arcsin": sympy.asin,
    "Arccos": sympy.acos, "Exp": sympy.exp, "Ln": sympy.log, "Sqrt": sympy.sqrt, "Abs": sympy.Abs,
    "Round": lambda v: sympy.floor(v + sympy.Rational(1, 2)), "pi": sympy.pi, "x": x,
}


def parse(text):
    """The expression text as sympy reads it: ^ is a power, decimals are exact rationals."""
    return sympy.sympify(text.replace("^", "**"), locals=NAMES, rational=True)
