#!/usr/bin/env python3
"""Compares the analysis of trevalk-cli with the reference solver on benchmark sets.

usage: compare.py BIN_DIR SET_FILE [SET_FILE ...]

For every position: `trevalk-cli rate` must give '+' exactly where the solver's score of
the column is positive, '-' where negative, '=' where 0 and '%' where the column is full;
`solve --win` must find a win exactly when the solver's score is positive, and
`solve --loss` a loss exactly when it is negative. Prints per set the counts and the
time of each command, and exits non-zero on any disagreement.
"""
import resource
import subprocess
import sys


def run(cmd, text):
    """Runs cmd on text; returns its output lines and the processor time it used, which,
    unlike the wall time, does not depend on what else the machine is doing."""
    def cpu():
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        return usage.ru_utime + usage.ru_stime
    start = cpu()
    out = subprocess.run(cmd, input=text, capture_output=True, text=True, check=True).stdout
    return out.splitlines(), cpu() - start


def main():
    bin_dir, sets = sys.argv[1], sys.argv[2:]
    cli, solver = f"{bin_dir}/trevalk-cli", f"{bin_dir}/trevalk-solver"
    failures = 0
    for path in sets:
        lines = [l.split()[0] for l in open(path) if l.strip()]
        scores = {l.split()[0]: int(l.split()[1]) for l in open(path) if l.strip()}
        text = "\n".join(lines) + "\n"
        solved, t_solver = run([solver, "--all"], text)
        rated, t_rate = run([cli, "rate", "--book", "off"], text)
        wins, t_win = run([cli, "solve", "--win", "--book", "off"], text)
        losses, t_loss = run([cli, "solve", "--loss", "--book", "off"], text)
        bad = 0
        for moves, s, r, w, lo in zip(lines, solved, rated, wins, losses):
            cols = [int(x) for x in s.split()[1:]]
            expect = "".join("%" if c == -1000 else "+" if c > 0 else "-" if c < 0 else "="
                             for c in cols)
            verdict = r.split()[1]
            score = scores[moves]
            ok = verdict == expect
            ok &= (w.split()[1] == "win") == (score > 0)
            if w.split()[1] == "win":
                ok &= cols[int(w.split()[2]) - 1] > 0
            ok &= (lo.split()[1] == "loss") == (score < 0)
            if not ok:
                bad += 1
                print(f"MISMATCH {moves}: rate {verdict} expected {expect}; {w}; {lo}; score {score}")
        n = len(lines)
        failures += bad
        print(f"{path.split('/')[-1]}: {n - bad}/{n} agree; mean per position: "
              f"rate {t_rate / n * 1e3:.3f} ms, solver --all {t_solver / n * 1e3:.3f} ms "
              f"(ratio {t_rate / max(t_solver, 1e-9):.2f}), "
              f"solve --win {t_win / n * 1e3:.3f} ms, solve --loss {t_loss / n * 1e3:.3f} ms")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
