#!/usr/bin/env python3
"""How much two busy cores of this machine slow each other down.

usage: contention.py BIN_DIR SET_FILE [--rounds N]

Runs trevalk-solver --all --weak --database on the set's move strings alone, and as two
copies at once (each with a table of its own, so that they share nothing but the machine),
in alternating order, and prints the median processor time of one run alone, of each copy
of a pair, and their ratio. The proofs on two threads cannot cost less processor time per
position searched than this ratio allows: read it beside bench.py's figures for two threads.
"""
import argparse
import os
import resource
import statistics
import subprocess


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(cmd, text, copies):
    """Processor time of each of `copies` runs of cmd started together on text."""
    start = children_cpu()
    processes = [subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                  text=True) for _ in range(copies)]
    for p in processes:
        p.stdin.write(text)
        p.stdin.close()
    for p in processes:
        if p.wait() != 0:
            raise SystemExit(f"{' '.join(cmd)} failed")
    return (children_cpu() - start) / copies


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("set_file")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    with open(args.set_file) as f:
        text = "".join(line.split()[0] + "\n" for line in f if line.split())
    cmd = [os.path.join(args.bin_dir, "trevalk-solver"), "--all", "--weak", "--database",
           os.path.join(args.bin_dir, "book.4bk")]
    alone, paired = [], []
    for round_index in range(args.rounds):
        order = [1, 2] if round_index % 2 == 0 else [2, 1]
        for copies in order:
            (alone if copies == 1 else paired).append(run(cmd, text, copies))
    a, p = statistics.median(alone), statistics.median(paired)
    print(f"{os.path.basename(args.set_file)}: medians of {args.rounds} rounds, processor s: "
          f"alone {a:.3f}, each of two at once {p:.3f}, ratio {p / a:.3f}")


if __name__ == "__main__":
    main()
