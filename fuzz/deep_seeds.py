#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the long and deeply nested seeds (corpus/<target>/deep-*) that the slow targets start from:
mutating short seeds alone never reaches inputs of this size within a run."""
import os, struct

here = os.path.dirname(os.path.abspath(__file__))


def nest(head, inner, depth):
    return head * depth + inner + ")" * depth


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "deep-" + name), "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)


long_sum = "+".join(f"{k}*x^{k}" for k in range(1, 400))
nested_fun = nest("Sin(", "x", 60)
nested_mix = nest("Ln(1+", nest("Sqrt(2+", "x^2", 40), 40)
nested_paren = nest("(", "x", 500)
product = "*".join(f"(x+{k})" for k in range(1, 200))
long_list = ",".join(str(k) for k in range(3000))

for target in ("eval", "derivative", "functions"):
    write(target, "nested-functions", nested_fun if target != "functions" else "F(x)=" + nested_fun)
    write(target, "nested-mixed", nested_mix if target != "functions" else "G(x)=" + nested_mix)
    write(target, "parentheses", nested_paren if target != "functions" else "H(x)=" + nested_paren)
    write(target, "long-sum", long_sum if target != "functions" else "S(x)=" + long_sum)
    write(target, "product", product if target != "functions" else "P(x)=" + product)
write("eval", "long-list", "Max(" + long_list + ")")
write("eval", "nested-forms", nest("Sum(", "x", 12).replace(")", ",[x,1,3])"))
write("derivative", "quotients", nest("1/(1+", "x", 80))
write("derivative", "powers", nest("x^(", "x", 30))
# Past 100 KB: a long sum, and a sum of chains nested up to the derivative's depth limit.
write("derivative", "huge-sum", "+".join(f"{k}*x^{k % 7}" for k in range(1, 14000)))
write("derivative", "huge-nested", "+".join(nest("Ln(1+", "x", 900) for _ in range(30)))

for pick, name in ((0, "roots"), (1, "extremum"), (2, "limit"), (3, "integral")):
    fields = ["", "-15", "15", "1000"] if pick != 2 else ["", "0"]
    for shape, expr in (("sum", long_sum), ("nested", nested_mix), ("functions", nested_fun)):
        write("calculus", f"{name}-{shape}", bytes([pick | 4 | 8 | 32]) + "\n".join([expr] + fields[1:]).encode())

for mode, formula in ((0, ";".join(f"Sin({k}*x)" for k in range(1, 40))), (0, long_sum), (1, nested_fun + ";" + nested_mix),
                      (0, nested_paren)):
    write("plot", f"mode{mode}-{len(formula)}",
          bytes([mode | 16, 160, 120]) + "\n".join([formula, "2000", "-10", "10", "-5", "5", "0", "30"]).encode())

write("numtools", "fraction-long", b"\x00" + long_sum.replace("x", "0.37").encode())
write("numtools", "fraction-nested", b"\x00" + nested_mix.replace("x", "3").encode())
write("numtools", "raw-extended", b"\x01" + struct.pack("<d", 1.0 / 3) + b"\x00\x00")
write("numtools", "factorial", b"\x025000")
write("numtools", "rpn-long", b"\x03" + long_sum.encode())
write("numtools", "rpn-nested", b"\x03" + nested_paren.encode())
write("numtools", "live-long", b"\x04" + long_sum.replace("x", "1.01").encode())
write("numtools", "live-forever", b"\x04Sum(Sin(x),[x,1,1000000000])")
write("numtools", "live-nested", b"\x04" + nested_fun.replace("x", "2").encode())

write("cli", "derive-long", "derive\n" + long_sum)
write("cli", "stdin-long", "--no-save\n\f" + "\n".join(f"a{k}=Sin({k})+a{k-1}" if k else "a0=1" for k in range(300)))
write("cli", "roots-nested", "roots\n" + nested_mix + "\n--from\n-5\n--to\n5")
write("cli", "plot-long", "plot\n" + ";".join(f"Sin({k}*x)" for k in range(1, 40)) + "\n--output\np.png")

script_loops = "".join(f"FOR:i{k}:1:2\n" for k in range(25)) + "WRITE:i0\n" + "ENDFOR\n" * 25
script_ifs = "".join(f"IF:a<{k}\n" for k in range(60)) + "WRITE:a\n" + "ENDIF\n" * 60
script_long = "".join(f"a{k}=a{k-1}+Sin({k})\nWRITE:a{k}\n" for k in range(1, 600))
for target in ("script", "scriptfile"):
    write(target, "loops", script_loops)
    write(target, "ifs", script_ifs)
    write(target, "long", script_long)


def rtf(text):
    body = text.replace("\\", "\\\\").replace("{", "\\{").replace("}", "\\}").replace("\n", "\\par\n")
    return ("{\\rtf1\\ansi\\ansicpg1258\\deff0{\\fonttbl{\\f0\\fcharset163 Courier New;}}\\f0\\fs20 " + body + "}")


write("scriptfile", "rtf-loops", rtf(script_loops))
write("scriptfile", "rtf-long", rtf(script_long))
write("scriptfile", "utf16", b"\xff\xfe" + "FOR:k:1:3\nWRITE:\"Việt\":k\nENDFOR\n".encode("utf-16-le"))
write("scriptfile", "cp1258", "WRITE:\"Vi\xea\xf2t\"\nx=Sum(k,[k,1,10])\nWRITE:x\n".encode("latin-1"))
