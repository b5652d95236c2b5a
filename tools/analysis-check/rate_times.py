#!/usr/bin/env python3
"""The time the analysis takes per position, as a person waits for it: one trevalk-cli
process (its tables kept from position to position, as in the window) gets the positions
one at a time, and each is timed from the line sent to the answer read (wall clock) and
by the processor time the process used meanwhile (all its threads).

usage: rate_times.py BIN_DIR SET_FILE [--rounds N] [--cli-args ARGS]
SET_FILE lines "MOVES ..." (only MOVES is read). Prints the median, 90th percentile and
largest time per position, overall and by the number of moves, per round, and the
slowest positions. --cli-args (default "rate") is passed to trevalk-cli."""
import argparse
import os
import statistics
import subprocess
import time

TICKS = os.sysconf("SC_CLK_TCK")


def processor_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * len(ordered)))]


def summary(values):
    return (f"median {statistics.median(values):.3f} s, 90th percentile "
            f"{percentile(values, 0.9):.3f} s, largest {max(values):.3f} s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("set_file")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--cli-args", default="rate")
    args = parser.parse_args()
    positions = [l.split()[0] for l in open(args.set_file) if l.strip()]
    positions = ["" if p == "-" else p for p in positions]
    for round_index in range(args.rounds):
        cli = subprocess.Popen([os.path.join(args.bin_dir, "trevalk-cli")] + args.cli_args.split(),
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        walls, cpus = [], []
        for moves in positions:
            cpu0, wall0 = processor_seconds(cli.pid), time.perf_counter()
            cli.stdin.write(moves + "\n")
            cli.stdin.flush()
            answer = cli.stdout.readline().split()
            walls.append(time.perf_counter() - wall0)
            cpus.append(processor_seconds(cli.pid) - cpu0)
            if "?" in "".join(answer[1:]) or answer[-1] == "invalid":
                print(f"not decided: {' '.join(answer)}")
        cli.stdin.close()
        cli.wait()
        print(f"round {round_index + 1}, {len(positions)} positions, {args.cli_args}")
        print(f"  wall:      {summary(walls)}")
        print(f"  processor: {summary(cpus)}")
        by_moves = {}
        for moves, wall in zip(positions, walls):
            by_moves.setdefault(len(moves), []).append(wall)
        for n in sorted(by_moves):
            print(f"  {n:2} moves ({len(by_moves[n]):3}): wall {summary(by_moves[n])}")
        slowest = sorted(zip(walls, cpus, positions), reverse=True)[:5]
        print("  slowest: " + ", ".join(f"{p or '-'} {w:.3f} s ({c:.2f} s processor)"
                                        for w, c, p in slowest))


if __name__ == "__main__":
    main()
