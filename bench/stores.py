#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How a whole drovane-calc run grows with the stored files it reads at start.

    bench/stores.py build/cli/drovane-calc [OTHER-drovane-calc ...] [--rounds 5] [--sizes 100,...,1000000]

Rows, each a whole process measured by wait4 (wall time and peak resident memory, as /usr/bin/time -v):
  mem-load   `drovane-calc --no-save "1+1"` with a mem.txt of N records as the program leaves it (pi, e,
             the records, digit and ans): the load alone;
  mem        `drovane-calc "1+1"` with the same mem.txt: the load, and the save that re-reads the file,
             merges the new ans in and writes the whole file durably;
  history    the interactive prompt started with a prompt history of N entries: the time until the prompt
             shows, and the whole run's, left at once (Ctrl+D) with nothing added.
Every file is laid anew, and written out, before each run. Rounds are interleaved (each round runs every row, size and
program once) and the medians taken, so that a load on the machine falls on all alike. For each row and
program the exponent b of time ~ N^b is fitted by least squares over the sizes, on the whole time, and
on the time the records add to a run with an empty store where it is more than that run's own time.
"""
import argparse
import math
import os
import pty
import select
import shutil
import signal
import statistics
import tempfile
import time


def write_mem(path, n):
    with open(path, "w", newline="") as f:
        f.write("pi=3.1415926535897932384626433\r\ne=2.71828182845904523536028747\r\n")
        for i in range(n):
            f.write(f"v{i}={i}.50000000000000E+0000\r\n")
        f.write("digit=10\r\nans= 2.00000000000000E+0000\r\n")


def write_history(path, n):
    with open(path, "w", newline="") as f:
        for i in range(n):
            f.write(f"=\t({i}+1)*3\t{(i + 1) * 3}\n")


def run_plain(argv, env):
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        os.execve(argv[0], argv, env)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{argv} ended with {status}")
    return elapsed, usage.ru_maxrss


def run_prompt(argv, env):
    """The start: from the fork to the prompt shown; then Ctrl+D, and the whole run's peak memory."""
    start = time.perf_counter()
    pid, master = pty.fork()
    if pid == 0:
        os.execve(argv[0], argv, env)
    seen, started, quiet = b"", None, 0
    while True:  # the terminal is drained to the end, or the program would block on its output
        if not select.select([master], [], [], 0.05)[0]:
            quiet += 1
            # Typed before the line editor has set the terminal up, Ctrl+D would be lost: it goes a moment
            # after the prompt shows, and again after an empty line if nothing answered.
            if started is not None and quiet % 10 == 1:
                os.write(master, b"\r\x04" if quiet > 1 else b"\x04")
            if quiet > 600:
                os.kill(pid, signal.SIGKILL)
                raise RuntimeError(f"{argv} showed {seen!r} and no more for 30 s")
            continue
        quiet = 0
        try:
            got = os.read(master, 65536)
        except OSError:
            break
        if not got:
            break
        seen = (seen + got)[-64:]
        if started is None and seen.endswith(b"> "):
            started = time.perf_counter() - start
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(master)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{argv} ended with {status}")
    return started, usage.ru_maxrss, elapsed


def fit(sizes, values):
    xs = [math.log(n) for n in sizes]
    ys = [math.log(max(v, 1e-9)) for v in values]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--sizes", default="100,1000,10000,100000,1000000")
    parser.add_argument("--rows", default="mem-load,mem,history")
    args = parser.parse_args()
    if args.rounds < 5:
        parser.error("at least 5 rounds")
    sizes = [int(s) for s in args.sizes.split(",")]
    rows = args.rows.split(",")
    work = tempfile.mkdtemp(prefix="drovane-stores-")
    try:
        programs = []
        for i, program in enumerate(args.programs):  # copied, as installed programs are measured
            copy = os.path.join(work, f"p{i}")
            shutil.copy2(program, copy)
            programs.append(copy)
        seeds = {}
        for n in [0] + sizes:
            for row in rows:
                seed = os.path.join(work, f"{row}-{n}")
                if row == "history":
                    write_history(seed, n)
                else:
                    write_mem(seed, n)
                seeds[row, n] = seed
        data, state = os.path.join(work, "data"), os.path.join(work, "state")
        env = dict(os.environ, XDG_DATA_HOME=data, XDG_STATE_HOME=state, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   LC_ALL="C.UTF-8", TERM="dumb")
        results = {}
        for _ in range(args.rounds):
            for n in [0] + sizes:
                for p, program in enumerate(programs):
                    for row in rows:
                        shutil.rmtree(data, ignore_errors=True)
                        shutil.rmtree(state, ignore_errors=True)
                        os.makedirs(os.path.join(data, "drovane"), mode=0o700)
                        os.makedirs(os.path.join(state, "drovane"), mode=0o700)
                        if row == "history":
                            shutil.copyfile(seeds[row, n], os.path.join(state, "drovane", "calc_history"))
                        else:
                            shutil.copyfile(seeds[row, n], os.path.join(data, "drovane", "mem.txt"))
                        # The file just laid is written out and the disk left to settle: its writeback and
                        # the discards of the one removed before it, running beside the measured start, made
                        # a 10^6-entry history's start up to 1.5 ms dearer than a short one's.
                        os.sync()
                        time.sleep(0.1)
                        if row == "history":
                            measured = run_prompt([program, "--no-save"], env)
                        else:
                            measured = run_plain([program] + (["--no-save"] if row == "mem-load" else []) + ["1+1"],
                                                 env)
                        results.setdefault((row, n, p), []).append(measured)
        for row in rows:
            print(f"\n{row}: median of {args.rounds} interleaved runs, time in ms / peak RSS in MB")
            print("| N | " + " | ".join(args.programs) + " |")
            print("|---|" + "---|" * len(programs))
            medians = {}
            for n in [0] + sizes:
                cells = []
                for p in range(len(programs)):
                    runs = results[row, n, p]
                    t = statistics.median(r[0] for r in runs)
                    m = statistics.median(r[1] for r in runs) / 1024
                    medians[n, p] = t
                    cells.append(f"{t * 1000:.1f} / {m:.1f}")
                    if len(runs[0]) > 2:
                        cells[-1] += f" (whole run {statistics.median(r[2] for r in runs) * 1000:.1f})"
                print(f"| {n} | " + " | ".join(cells) + " |")
            for p, name in enumerate(args.programs):
                whole = fit(sizes, [medians[n, p] for n in sizes])
                # Where the records cost less than the start itself, their share is lost in its noise.
                heavy = [n for n in sizes if medians[n, p] > 2 * medians[0, p]]
                line = f"{name}: exponent {whole:.2f} on the whole time"
                if len(heavy) >= 2:
                    added = fit(heavy, [medians[n, p] - medians[0, p] for n in heavy])
                    line += f", {added:.2f} on the time the records add (N = {heavy[0]} to {heavy[-1]})"
                print(line)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
