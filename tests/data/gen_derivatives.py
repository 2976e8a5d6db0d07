#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes derivatives.txt: expressions, the derivative text Drovane writes for each, and the values of the
derivative at a few points.

Oracle: sympy differentiates each expression and evaluates its derivative at the points (30 digits). The
expected texts are ours (the simplified forms), and this script checks each of them against sympy's
derivative at the points before it writes the row. Each line: expression | derivative text | points | values,
and for rows that call user functions | their definitions, as function.txt holds them, separated by "; ".
"""
import re

import sympy

x = sympy.Symbol("x", real=True)
NAMES = {
    "Sin": sympy.sin, "Cos": sympy.cos, "Tan": sympy.tan, "Cotan": sympy.cot, "Ln": sympy.log, "Exp": sympy.exp,
    "Sqrt": sympy.sqrt, "Arcsin": sympy.asin, "Arccos": sympy.acos, "Arctan": sympy.atan, "Sinh": sympy.sinh,
    "Cosh": sympy.cosh, "Tanh": sympy.tanh, "Atanh": sympy.atanh, "Abs": sympy.Abs,
    "Log": lambda u: sympy.log(u, 10), "Log2": lambda u: sympy.log(u, 2), "x": x, "Rational": sympy.Rational,
}
DEFAULT = ["0.3", "0.7", "1.3"]

# expression, the text we write, points where sympy's derivative is checked (default: DEFAULT)
ROWS = [
    # the nine of the issue
    ("x^2", "2x"),
    ("3x^2+2x", "6x+2"),
    ("Sin(x)*x^2", "2x*Sin(x)+x^2*Cos(x)"),
    ("Ln(x)/x", "(1-Ln(x))/x^2"),
    ("Exp(-x^2)", "-2x*Exp(-x^2)"),
    ("x*Ln(x)", "Ln(x)+1"),
    ("x^x", "x^x*(1+Ln(x))"),
    ("1/Sqrt(x)", "-1/(2x*Sqrt(x))"),
    ("(x+1)/(x-1)", "-2/(x-1)^2"),
    # polynomials and powers
    ("x^3-3x+2", "3x^2-3"),
    ("x^5-2x^3+x", "5x^4-6x^2+1"),
    ("(x^2+1)^5", "10x*(x^2+1)^4"),
    ("(2x+1)^(1/3)", "2/(3(2x+1)^(2/3))"),
    ("x^2.5", "5x*Sqrt(x)/2"),
    ("x^-2", "-2/x^3"),
    ("1/x^3", "-3/x^4"),
    ("x*Sqrt(x)", "3Sqrt(x)/2"),
    ("Sqrt(x)+1/x", "1/(2Sqrt(x))-1/x^2"),
    ("(x+1)^2*(x-1)^3", "2(x+1)*(x-1)^3+3(x+1)^2*(x-1)^2"),
    ("Sqrt(x)*Sqrt(x+1)", "(2x+1)/(2Sqrt(x)*Sqrt(x+1))"),
    ("x*Sqrt(x+1)", "(3x+2)/(2Sqrt(x+1))"),
    # quotients
    ("x/(x^2+1)", "(1-x^2)/(x^2+1)^2"),
    ("(x^2-1)/(x^2+1)", "4x/(x^2+1)^2"),
    ("x^2/(x+1)", "(x^2+2x)/(x+1)^2"),
    ("(x^2+1)/(x-3)", "(x^2-6x-1)/(x-3)^2"),
    ("(x-1)^2/x", "(x^2-1)/x^2"),
    ("x/(1-x)^2", "(1+x)/(1-x)^3"),
    ("x^3/(x^2-1)", "(x^4-3x^2)/(x^2-1)^2", ["0.3", "0.7", "1.3", "2.5"]),
    ("Sin(x)/x", "(x*Cos(x)-Sin(x))/x^2"),
    ("Sin(x)/x^2", "(x*Cos(x)-2Sin(x))/x^3"),
    ("x/Sqrt(x+1)", "(x+2)/(2(x+1)^1.5)"),
    ("1/(x^2+1)^2", "-4x/(x^2+1)^3"),
    ("1/(x*(x+1))", "-(2x+1)/(x^2*(x+1)^2)"),
    ("1/(x^2*Exp(x))", "-(2+x)/(x^3*Exp(x))"),
    ("Sqrt(1+x^2)/(x-1)", "-(x+1)/(Sqrt(1+x^2)*(x-1)^2)"),
    ("1/(1+Exp(-x))", "Exp(-x)/(1+Exp(-x))^2"),
    ("1/Ln(x)", "-1/(x*Ln(x)^2)", ["0.3", "0.7", "1.3", "2.1"]),
    # products and chains
    ("x*Exp(x)", "Exp(x)+x*Exp(x)"),
    ("x^2*Exp(x)", "2x*Exp(x)+x^2*Exp(x)"),
    ("Exp(-x)*x^3", "3x^2*Exp(-x)-x^3*Exp(-x)"),
    ("Exp(x)*Sin(x)", "Exp(x)*Sin(x)+Cos(x)*Exp(x)"),
    ("Exp(2x)*Cos(3x)", "2Cos(3x)*Exp(2x)-3Exp(2x)*Sin(3x)"),
    ("x*Sin(x)*Cos(x)", "Cos(x)*Sin(x)-x*Sin(x)^2+x*Cos(x)^2"),
    ("Sin(3x)*Cos(2x)", "3Cos(2x)*Cos(3x)-2Sin(3x)*Sin(2x)"),
    ("Sin(x)^2", "2Cos(x)*Sin(x)"),
    ("Sin(x)*Cos(x)", "Cos(x)^2-Sin(x)^2"),
    ("Sin(x)^2+Cos(x)^2", "0"),
    ("Cos(x)^3", "-3Cos(x)^2*Sin(x)"),
    ("Cos(x^2)", "-2x*Sin(x^2)"),
    ("Tan(3x)", "3(1+Tan(3x)^2)"),
    ("Tan(x)^2", "2Tan(x)*(1+Tan(x)^2)"),
    ("Cotan(x)", "-1/Sin(x)^2"),
    ("Exp(Sin(x))", "Cos(x)*Exp(Sin(x))"),
    ("Exp(x^2+x)", "Exp(x^2+x)*(2x+1)"),
    ("Sinh(x)*Cosh(x)", "Sinh(x)^2+Cosh(x)^2"),
    ("Tanh(2x)", "2(1-Tanh(2x)^2)"),
    ("x^2.5+Sin(0.5x)", "5x*Sqrt(x)/2+Cos(x/2)/2"),
    # logarithms, roots and inverse functions
    ("Ln(x^2+1)", "2x/(x^2+1)"),
    ("Ln(Sin(x))", "Cos(x)/Sin(x)"),
    ("Ln(Ln(x))", "1/(x*Ln(x))", ["1.3", "2.1", "3.5"]),
    ("Ln((x+1)/(x-1))", "-2/((x-1)*(x+1))", ["1.3", "2.1", "3.5"]),
    ("Ln(x+Sqrt(x^2+1))", "(1+x/Sqrt(x^2+1))/(x+Sqrt(x^2+1))"),
    ("(Ln(x))^2", "2Ln(x)/x"),
    ("x^3*Ln(x)", "3x^2*Ln(x)+x^2"),
    ("x*Ln(x)-x", "Ln(x)"),
    ("Sqrt(x)*Ln(x)", "(Ln(x)+2)/(2Sqrt(x))"),
    ("Log(x^2)", "2/(Ln(10)*x)"),
    ("Log2(x)", "1/(Ln(2)*x)"),
    ("Sqrt(x^2+1)", "x/Sqrt(x^2+1)"),
    ("Sqrt(1-x^2)", "-x/Sqrt(1-x^2)", ["0.2", "0.5", "0.9"]),
    ("Arctan(x/2)", "1/(2(1+x^2/4))"),
    ("Arcsin(2x)", "2/Sqrt(1-4x^2)", ["0.1", "0.2", "0.4"]),
    ("Arccos(x^2)", "-2x/Sqrt(1-x^4)", ["0.2", "0.5", "0.9"]),
    ("Atanh(x/3)", "1/(3(1-x^2/9))"),
    ("Abs(x-1)", "(x-1)/Abs(x-1)"),
    # powers with x in the exponent
    ("2^x", "Ln(2)*2^x"),
    ("x*2^x", "2^x+Ln(2)*x*2^x"),
    ("x^Sin(x)", "x^Sin(x)*(Sin(x)/x+Cos(x)*Ln(x))"),
    ("Sin(x)^x", "Sin(x)^x*(x*Cos(x)/Sin(x)+Ln(Sin(x)))"),
    ("Cos(x+Ln(x)*Sin(x))", "-Sin(x+Ln(x)*Sin(x))*(1+Sin(x)/x+Cos(x)*Ln(x))"),
    # a choice by its branches, a sum over a fixed range term by term
    ("If(x<1,x^2,Sin(x))", "If(x<1,2x,Cos(x))"),
    ("If(x>1,1,x)*x", "If(x>1,1,x)+x*If(x>1,0,1)"),
    ("Sum(x^k,[k,1,3])", "Sum(k*x^(k-1),[k,1,3])"),
    ("Sum(Sin(k*x)/k,[k,1,4])", "Sum(Cos(k*x),[k,1,4])"),
    ("x*Sum(x^k/k,[k,1,5])", "Sum(x^k/k,[k,1,5])+x*Sum(x^(k-1),[k,1,5])"),
    ("Sum(x^k,[k,0,5])/x", "(x*Sum(k*x^(k-1),[k,0,5])-Sum(x^k,[k,0,5]))/x^2"),
]

# user functions, as function.txt holds them, with the rows that call them
F = "F(x)=x^2+1"
USER_ROWS = [
    ("F(x)", "2x", [F]),
    ("F(x)*x", "3x^2+1", [F]),
    ("F(Sin(x))", "2Cos(x)*Sin(x)", [F]),
    ("G(x)", "4x*(x^2+1)", [F, "G(x)=F(x)^2"]),
    ("N(x)", "1/x+2x", [F, "N(x)=Ln(x)+F(x)"]),
    ("T(x-1)/F(x)", "-(Exp(-(x-1)^2/2)*(x-1)*(x^2+1)+2x*Exp(-(x-1)^2/2))/(x^2+1)^2", [F, "T(u)=Exp(-u^2/2)"]),
    ("H(x,x^2)", "3x^2+Cos(x)", ["H(a,b)=a*b+Sin(a)"]),
    ("H(2,x)", "2", ["H(a,b)=a*b+Sin(a)"]),
    ("U(x,3)", "3x^2", ["U(a,b)=a^b"]),
    ("U(2,x)", "Ln(2)*2^x", ["U(a,b)=a^b"]),
    ("V(2x)", "(2x*Cos(2x)-Sin(2x))/(2x^2)", ["V(s)=Sin(s)/s"]),
    # the body's own x is x
    ("W(2)+W(x^2)", "2+3x^2", ["W(t)=t*x"]),
    ("If(x<1,F(x),3x)", "If(x<1,2x,3)", [F]),
    ("Sum(F(k*x),[k,1,3])", "Sum(2k^2*x,[k,1,3])", [F]),
]


k = sympy.Symbol("k", integer=True)
NAMES["k"] = k
NAMES["If"] = lambda c, a, b: sympy.Piecewise((a, c), (b, True))
NAMES["Sum"] = lambda body, r: sympy.summation(body, (r[0], r[1], r[2]))


def to_sympy(text, names=NAMES):
    text = re.sub(r"(?<![A-Za-z0-9.])(\d+(?:\.\d+)?)(?=[A-Za-z(])", r"\1*", text)
    text = re.sub(r"(\d+\.\d+)", r'Rational("\1")', text)
    return sympy.parse_expr(text.replace("^", "**"), local_dict=names)


def with_functions(definitions):
    """NAMES with each definition as a sympy function: its body with the parameters put in."""
    names = dict(NAMES)
    for d in definitions:
        head, body = d.split("=", 1)
        name, params = head.rstrip(")").split("(")
        symbols = [sympy.Symbol(p, real=True) for p in params.split(",")]
        inner = dict(names)
        inner.update({str(s): s for s in symbols})
        if "x" in params.split(","):
            inner["x"] = x
        expr = to_sympy(body, inner)
        names[name] = lambda *args, e=expr, s=symbols: e.subs(dict(zip(s, args)), simultaneous=True)
    return names


lines = [
    "# expression | derivative text | points | values of the derivative there; oracle: sympy "
    + sympy.__version__ + " (diff, then evalf at 30 digits), each text checked against it at the points"
]
for row in ROWS + USER_ROWS:
    expression, text = row[0], row[1]
    definitions = row[2] if row in USER_ROWS else []
    points = row[2] if len(row) > 2 and not definitions else DEFAULT
    names = with_functions(definitions)
    derivative = sympy.diff(to_sympy(expression, names), x)
    ours = to_sympy(text, names)
    values = []
    for p in points:
        at = sympy.Rational(p)
        exact = sympy.N(derivative.subs(x, at), 30)
        written = sympy.N(ours.subs(x, at), 30)
        assert abs(exact - written) <= 1e-20 * max(1, abs(exact)), (expression, text, p, exact, written)
        values.append(sympy.N(exact, 20))
    fields = [expression, text, ",".join(points), ",".join(str(v) for v in values)]
    if definitions:
        fields.append("; ".join(definitions))
    lines.append(" | ".join(fields))

with open(__file__.replace("gen_derivatives.py", "derivatives.txt"), "w") as out:
    out.write("\n".join(lines) + "\n")
