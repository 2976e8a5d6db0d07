#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes exact_values.txt: ordinary school problems of arithmetic, powers and roots, percentages,
trigonometry, logarithms, counting and big integers, with the values they have.

Oracle: mpmath at 40 digits (exact Python integers where the answer is an integer). Each line:
angle unit (rad, deg) | expression as typed | value: exact digits for an integer, 40 significant digits
otherwise, or ERROR when the expression has no value (a pole).
"""
import math

import mpmath
from mpmath import mp, mpf

mp.dps = 40
pi, e = mp.pi, mp.e


def deg(x):
    return mpf(x) * pi / 180


def fib(n):
    a, b = 0, 1
    for _ in range(n):
        a, b = b, a + b
    return a


def real_root(x, n):
    return -((-mpf(x)) ** (mpf(1) / n)) if x < 0 else mpf(x) ** (mpf(1) / n)


F = mpf
# (unit, expression, value): a Python int is an exact integer, an mpf a real value, None a pole.
cases = [
    # arithmetic with decimals and fractions
    ("rad", "0.1+0.2", F("0.3")),
    ("rad", "1/3+1/6", F(1) / 2),
    ("rad", "2/3-1/4", F(5) / 12),
    ("rad", "3.75*4.2", F("15.75")),
    ("rad", "1.5/0.25", F(6)),
    ("rad", "(2/3)*(9/4)", F("1.5")),
    ("rad", "7/8+5/12", F(7) / 8 + F(5) / 12),
    ("rad", "12.5-7.75", F("4.75")),
    ("rad", "100/7", F(100) / 7),
    ("rad", "-3.2*(4.5-7.25)", F("8.8")),
    ("rad", "(1/2+1/3)/(1/4-1/5)", (F(1) / 2 + F(1) / 3) / (F(1) / 4 - F(1) / 5)),
    ("rad", "1-0.9999999999", F("1e-10")),
    ("rad", "1E-20", F("1e-20")),
    ("rad", "0.3-0.1-0.2", F(0)),
    ("rad", "1/3*3-1", F(0)),
    ("rad", "2.5E-3*4E5", F(1000)),
    ("rad", "355/113", F(355) / 113),
    ("rad", "9999999999+1", 10000000000),
    ("rad", "12345678901", 12345678901),
    ("rad", "123456*654321", 123456 * 654321),
    ("rad", "86400*365", 31536000),
    ("rad", "299792458*299792458", 299792458 ** 2),
    ("rad", "1234567.89*100", F("123456789")),
    # powers and roots
    ("rad", "2^10", 1024),
    ("rad", "2^0.5", mp.sqrt(2)),
    ("rad", "2^-3", F("0.125")),
    ("rad", "10^-5", F("1e-5")),
    ("rad", "(-2)^3", -8),
    ("rad", "(-8)^(1/3)", F(-2)),
    ("rad", "(-32)^(1/5)", F(-2)),
    ("rad", "(-8)^(2/3)", F(4)),
    ("rad", "(-27)^(-1/3)", -F(1) / 3),
    ("rad", "27^(2/3)", F(9)),
    ("rad", "16^0.25", F(2)),
    ("rad", "8^(-1/3)", F("0.5")),
    ("rad", "1000^(1/3)", F(10)),
    ("rad", "(10^15)^(1/3)", F(100000)),
    ("rad", "1.05^10", F("1.05") ** 10),
    ("rad", "Sqrt(2)", mp.sqrt(2)),
    ("rad", "Sqrt(144)", F(12)),
    ("rad", "Sqrt(0.25)", F("0.5")),
    ("rad", "Sqrt(2)*Sqrt(8)", F(4)),
    ("rad", "Sqrt(3^2+4^2)", F(5)),
    ("rad", "(1+Sqrt(5))/2", (1 + mp.sqrt(5)) / 2),
    ("rad", "Sqr(1.1)", F("1.21")),
    ("rad", "Sqrt(10^10+1)-Sqrt(10^10)", mp.sqrt(10 ** 10 + 1) - mp.sqrt(10 ** 10)),
    # percentages
    ("rad", "15%*200", F(30)),
    ("rad", "200*15%", F(30)),
    ("rad", "120*(1+8%)", F("129.6")),
    ("rad", "1000*(1+5%)^10", 1000 * F("1.05") ** 10),
    ("rad", "80*(1-12.5%)", F(70)),
    ("rad", "45/60*100%", F("0.75")),
    # trigonometry in radians
    ("rad", "Sin(pi)", F(0)),
    ("rad", "Cos(pi/2)", F(0)),
    ("rad", "Sin(pi/6)", F("0.5")),
    ("rad", "Cos(pi/3)", F("0.5")),
    ("rad", "Tan(pi/4)", F(1)),
    ("rad", "Sin(3*pi/2)", F(-1)),
    ("rad", "Cos(pi)", F(-1)),
    ("rad", "Sin(2*pi)", F(0)),
    ("rad", "Tan(pi)", F(0)),
    ("rad", "Cos(5*pi/2)", F(0)),
    ("rad", "Sin(100*pi)", F(0)),
    ("rad", "Cos(3*pi/2)", F(0)),
    ("rad", "Sin(pi/2)*Cos(pi/2)", F(0)),
    ("rad", "Sin(0.6)-2Sin(0.3)Cos(0.3)", F(0)),
    ("rad", "Sin(0.3)^2+Cos(0.3)^2", F(1)),
    ("rad", "Sin(1E-20)", mp.sin(F("1e-20"))),
    ("rad", "Sin(1)", mp.sin(1)),
    ("rad", "Cos(2)", mp.cos(2)),
    ("rad", "Tan(1.2)", mp.tan(F("1.2"))),
    ("rad", "Sin(-0.5)", mp.sin(F("-0.5"))),
    ("rad", "Cos(10)", mp.cos(10)),
    ("rad", "Sin(3.14159)", mp.sin(F("3.14159"))),
    ("rad", "Cotan(pi/4)", F(1)),
    ("rad", "Cotan(pi/2)", F(0)),
    ("rad", "Tan(pi/2)", None),
    ("rad", "Tan(3*pi/2)", None),
    ("rad", "Cotan(pi)", None),
    ("rad", "Sinh(1)", mp.sinh(1)),
    ("rad", "Cosh(0.5)", mp.cosh(F("0.5"))),
    # trigonometry in degrees
    ("deg", "Sin(30)", F("0.5")),
    ("deg", "Cos(90)", F(0)),
    ("deg", "Tan(45)", F(1)),
    ("deg", "Sin(180)", F(0)),
    ("deg", "Cos(60)", F("0.5")),
    ("deg", "Sin(45)", mp.sqrt(2) / 2),
    ("deg", "Cos(270)", F(0)),
    ("deg", "Sin(360)", F(0)),
    ("deg", "Tan(135)", F(-1)),
    ("deg", "Tan(180)", F(0)),
    ("deg", "Sin(37)", mp.sin(deg(37))),
    ("deg", "Cos(123.4)", mp.cos(deg("123.4"))),
    ("deg", "Tan(60)", mp.sqrt(3)),
    ("deg", "Sin(-90)", F(-1)),
    ("deg", "Cos(720)", F(1)),
    ("deg", "Sin(30)^2+Cos(30)^2", F(1)),
    ("deg", "Tan(90)", None),
    ("deg", "Tan(270)", None),
    ("deg", "Asin(0.5)", F(30)),
    ("deg", "Acos(0)", F(90)),
    ("deg", "Atan(1)", F(45)),
    ("deg", "Acos(-0.5)", F(120)),
    ("deg", "Atan(Sqrt(3))", F(60)),
    # inverse trigonometry in radians
    ("rad", "Asin(1)", pi / 2),
    ("rad", "Acos(-1)", pi),
    ("rad", "Atan(1)", pi / 4),
    ("rad", "Asin(0.3)", mp.asin(F("0.3"))),
    ("rad", "Acos(0.25)", mp.acos(F("0.25"))),
    ("rad", "Atan(-2)", mp.atan(-2)),
    ("rad", "Acotan(2)", mp.acot(2)),
    # logarithms and exponentials
    ("rad", "Ln(e)", F(1)),
    ("rad", "Log(1000)", F(3)),
    ("rad", "Log(2,8)", F(3)),
    ("rad", "Log2(1024)", F(10)),
    ("rad", "Ln(10)", mp.ln(10)),
    ("rad", "Log(0.001)", F(-3)),
    ("rad", "Ln(1)", F(0)),
    ("rad", "Exp(1)", e),
    ("rad", "Exp(-2)", mp.exp(-2)),
    ("rad", "Log(3,81)", F(4)),
    ("rad", "Log(5,125)", F(3)),
    ("rad", "Exp(Ln(5))", F(5)),
    ("rad", "Ln(2)+Ln(3)-Ln(6)", F(0)),
    ("rad", "e^2", e ** 2),
    ("rad", "2*pi*5", 10 * pi),
    ("rad", "Log(7)", mp.log10(7)),
    # factorials, counting, Fibonacci
    ("rad", "5!", 120),
    ("rad", "10!", 3628800),
    ("rad", "0!", 1),
    ("rad", "Fac(15)", math.factorial(15)),
    ("rad", "18!", math.factorial(18)),
    ("rad", "20!", math.factorial(20)),
    ("rad", "25!", math.factorial(25)),
    ("rad", "100!", math.factorial(100)),
    ("rad", "Fac(30)", math.factorial(30)),
    ("rad", "100!/98!", 9900),
    ("rad", "Nck(5,2)", 10),
    ("rad", "Nck(10,3)", 120),
    ("rad", "Nck(52,5)", math.comb(52, 5)),
    ("rad", "Nck(30,15)", math.comb(30, 15)),
    ("rad", "Nck(60,30)", math.comb(60, 30)),
    ("rad", "Nck(100,50)", math.comb(100, 50)),
    ("rad", "Nck(5,7)", 0),
    ("rad", "Nck(7,0)", 1),
    ("rad", "Npk(5,2)", 20),
    ("rad", "Npk(10,3)", 720),
    ("rad", "Npk(20,10)", math.perm(20, 10)),
    ("rad", "Npk(30,20)", math.perm(30, 20)),
    ("rad", "Npk(5,7)", 0),
    ("rad", "Fib(10)", 55),
    ("rad", "Fib(50)", fib(50)),
    ("rad", "Fib(80)", fib(80)),
    ("rad", "Fib(100)", fib(100)),
    # big integers
    ("rad", "2^64", 2 ** 64),
    ("rad", "2^53+1", 2 ** 53 + 1),
    ("rad", "2^100", 2 ** 100),
    ("rad", "3^50", 3 ** 50),
    ("rad", "123456789*987654321", 123456789 * 987654321),
    ("rad", "99999999999*99999999999", 99999999999 ** 2),
    ("rad", "2^64-1", 2 ** 64 - 1),
    ("rad", "(2^32+1)*(2^32-1)", 2 ** 64 - 1),
    ("rad", "10^20+1", 10 ** 20 + 1),
    ("rad", "12345678901234567890+1", 12345678901234567891),
    ("rad", "2^200/2^100", 2 ** 100),
    ("rad", "2^64/2^32", 2 ** 32),
    ("rad", "7^30", 7 ** 30),
    ("rad", "(10^10+1)^2", (10 ** 10 + 1) ** 2),
    ("rad", "-2^63", -2 ** 63),
    ("rad", "2^63-1", 2 ** 63 - 1),
    ("rad", "1000000007*998244353", 1000000007 * 998244353),
    ("rad", "999999999999999+1", 10 ** 15),
    ("rad", "2^70-2^69", 2 ** 69),
    ("rad", "25!/23!", 600),
    ("rad", "20!+1", math.factorial(20) + 1),
    ("rad", "2^64*3", 3 * 2 ** 64),
    ("rad", "Abs(-2^64)", 2 ** 64),
    ("rad", "2^64/3", F(2) ** 64 / 3),
    ("rad", "2^64+0.5", F(2) ** 64 + F("0.5")),
    ("rad", "Sqrt(2^64)", 2 ** 32),
    # mixed
    ("rad", "Sin(pi/6)^2+Cos(pi/6)^2", F(1)),
    ("rad", "Sqrt(1+Sqrt(2))", mp.sqrt(1 + mp.sqrt(2))),
    ("rad", "5!/(2!*3!)", 10),
    ("rad", "Nck(10,3)*0.5^10", math.comb(10, 3) * F("0.5") ** 10),
    ("rad", "Log(2^64)", 64 * mp.log10(2)),
    ("rad", "Round(2.5)+Trunc(-2.7)", F(0)),
    ("rad", "Abs(-7.25)+Sqr(3)", F("16.25")),
]


def value_text(v):
    if isinstance(v, int):
        return str(v)
    if v == 0:
        return "0"
    return mpmath.nstr(v, 40)


with open("exact_values.txt", "w", encoding="utf-8") as out:
    out.write("# unit | expression | value; oracle: mpmath at 40 digits, exact integers from Python "
              "(tests/data/gen_exact_values.py)\n")
    for unit, text, v in cases:
        out.write(f"{unit} | {text} | {'ERROR' if v is None else value_text(v)}\n")
print(len(cases), "cases")
