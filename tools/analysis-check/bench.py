#!/usr/bin/env python3
"""The analysis against the reference solver: the same answers, and the time each takes.

usage: bench.py BIN_DIR [--rounds N] [--exact-sets NAME,...] [--only NAME,...] [--each]
                SET_FILE ...

For every set (lines "MOVES SCORE", SCORE the published value for the side to move), in
each round and in alternating order:
  rate              trevalk-cli rate (proofs on every core)      vs  trevalk-solver --all --weak --database
  rate, 1 thread    trevalk-cli rate --threads 1
  solve --win/--loss trevalk-cli solve                            vs  trevalk-solver (exact)
  rate --exact      trevalk-cli rate --exact (sets named in --exact-sets) vs trevalk-solver --all
Prints the median processor time (user + system of the child) and wall time per command,
the ratios, and the speed-up of the proofs on every core against one thread (wall). For
rate and the solver it also prints the positions each searched (one more run each, with
--stats): unlike the times, a count the load of the machine does not move.
Checks that the verdicts are the signs of the solver's scores, the best of them the sign of
the published score, the win and loss answers agree, and the exact scores equal the
solver's. Exits non-zero on any disagreement.
"""
import argparse
import os
import re
import resource
import statistics
import subprocess
import sys
import time


def run(cmd, text):
    """Runs cmd on text: output lines, processor time of the child, wall time."""
    def cpu():
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        return usage.ru_utime + usage.ru_stime
    start_cpu, start_wall = cpu(), time.perf_counter()
    out = subprocess.run(cmd, input=text, capture_output=True, text=True, check=True).stdout
    return out.splitlines(), cpu() - start_cpu, time.perf_counter() - start_wall


def positions_searched(cmd, text):
    """Runs cmd --stats on text: the number of positions searched, from its last stats line."""
    err = subprocess.run(cmd + ["--stats"], input=text, capture_output=True, text=True,
                         check=True).stderr
    found = re.findall(r"(\d+) positions(?!/)", err)
    return int(found[-1]) if found else None


def sign(v):
    return (v > 0) - (v < 0)


def verdict_of(score):
    return "%" if score == -1000 else "+" if score > 0 else "-" if score < 0 else "="


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("sets", nargs="+")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--exact-sets", default="Test_L2_R1,Test_L2_R2")
    parser.add_argument("--only", default="")
    parser.add_argument("--each", action="store_true",
                        help="time every line of a set on its own")
    args = parser.parse_args()
    cli, solver = f"{args.bin_dir}/trevalk-cli", f"{args.bin_dir}/trevalk-solver"
    database = f"{args.bin_dir}/book.4bk"
    failures = 0
    groups = []
    for path in args.sets:
        name = os.path.basename(path)
        rows = [l.split() for l in open(path)]
        if args.each:
            groups += [(f"{name} \"{r[0] if r else ''}\"", [r]) for r in rows]
        else:
            groups.append((name, rows))
    for name, rows in groups:
        moves = [r[0] if r else "" for r in rows]
        published = {r[0]: int(r[1]) for r in rows if len(r) > 1}
        text = "\n".join(moves) + "\n"
        commands = {
            "solver --all --weak --database": [solver, "--all", "--weak", "--database", database],
            "rate": [cli, "rate"],
            "rate --threads 1": [cli, "rate", "--threads", "1"],
            "solver (exact)": [solver],
            "solve --win": [cli, "solve", "--win"],
            "solve --loss": [cli, "solve", "--loss"],
        }
        if name in args.exact_sets.split(","):
            commands["solver --all"] = [solver, "--all"]
            commands["rate --exact"] = [cli, "rate", "--exact"]
        if args.only:
            commands = {k: v for k, v in commands.items() if k in args.only.split(",")}
        cpu = {k: [] for k in commands}
        wall = {k: [] for k in commands}
        outputs = {}
        order = list(commands)
        for round_index in range(args.rounds):
            for key in (order if round_index % 2 == 0 else order[::-1]):
                out, c, w = run(commands[key], text)
                cpu[key].append(c)
                wall[key].append(w)
                outputs[key] = out

        bad = 0
        solved = outputs["solver --all --weak --database"]
        exact_solver = outputs.get("solver --all")
        for i, m in enumerate(moves):
            # The last seven fields: an empty move string leaves the first one out.
            cols = [int(x) for x in solved[i].split()[-7:]]
            expect = "".join(verdict_of(c) for c in cols)
            problems = []
            for key in ("rate", "rate --threads 1"):
                if key not in outputs:
                    continue
                got = outputs[key][i].split()[-1]
                if got != expect:
                    problems.append(f"{key} {got}, solver {expect}")
            score = published.get(m)
            if score is not None and sign(max(cols)) != sign(score):
                problems.append(f"solver best {max(cols)}, published {score}")
            if score is not None and "solve --win" in outputs:
                win = outputs["solve --win"][i].split()
                if (win[1] == "win") != (score > 0) or (
                        win[1] == "win" and cols[int(win[2]) - 1] <= 0):
                    problems.append("solve --win " + " ".join(win[1:]))
            if score is not None and "solve --loss" in outputs:
                loss = outputs["solve --loss"][i].split()
                if (loss[1] == "loss") != (score < 0):
                    problems.append("solve --loss " + " ".join(loss[1:]))
            if exact_solver is not None and "rate --exact" in outputs:
                got = outputs["rate --exact"][i].split()[-7:]
                want = exact_solver[i].split()[-7:]
                if got != want:
                    problems.append(f"rate --exact {' '.join(got)}, solver {' '.join(want)}")
                if score is not None and max(int(x) for x in want) != score:
                    problems.append(f"solver --all best differs from published {score}")
            if problems:
                bad += 1
                print(f"MISMATCH {m}: " + "; ".join(problems))
        failures += bad
        med = {k: statistics.median(v) for k, v in cpu.items()}
        medw = {k: statistics.median(v) for k, v in wall.items()}
        print(f"{name}: {len(moves) - bad}/{len(moves)} agree; medians of {args.rounds} "
              f"rounds, processor s (wall s):")
        for key in commands:
            print(f"  {key:32s} {med[key]:8.3f} ({medw[key]:.3f})")
        ratio = lambda a, b: med[a] / max(med[b], 1e-9)
        base = "solver --all --weak --database"
        if "rate" in med:
            print(f"  rate / solver --all --weak --database, processor: {ratio('rate', base):.2f}"
                  + (f" (1 thread {ratio('rate --threads 1', base):.2f})"
                     if "rate --threads 1" in med else ""))
        counted = {k: positions_searched(commands[k], text)
                   for k in (base, "rate --threads 1", "rate") if k in commands}
        if base in counted and len(counted) > 1:
            print("  positions searched: " + ", ".join(
                f"{k} {n}" + (f" ({n / counted[base]:.3f})" if k != base else "")
                for k, n in counted.items()))
        if "solve --win" in med and "solver (exact)" in med:
            print(f"  solve --win / solver, solve --loss / solver, processor: "
                  f"{ratio('solve --win', 'solver (exact)'):.2f}, "
                  f"{ratio('solve --loss', 'solver (exact)'):.2f}")
        if "rate --exact" in med:
            print(f"  rate --exact / solver --all, processor: "
                  f"{ratio('rate --exact', 'solver --all'):.2f}")
        if "rate" in medw and "rate --threads 1" in medw:
            print(f"  rate wall, every core ({os.cpu_count()}) / 1 thread: "
                  f"{medw['rate'] / max(medw['rate --threads 1'], 1e-9):.2f}")
        sys.stdout.flush()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
