#!/usr/bin/env python3
"""Times trevalk-cli review on random finished games.

  tools/review-check/speed.py build/bin [--games N] [--seed S] [--careful]

Reviews N (default 50) random finished games of the seed (--careful: each side takes an
immediate win and blocks an immediate threat, which makes longer games) in one
trevalk-cli run, as the window reviews game after game with one prover, and prints the
median and slowest wall time of a game's review (trevalk-cli review --log-times) and the
processor time of the whole run. The machine's load moves the wall times: compare builds
in one run, alternating.
"""

import argparse
import resource
import statistics
import subprocess

import games


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bin_dir")
    parser.add_argument("--games", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--careful", action="store_true")
    args = parser.parse_args()
    game_list = games.random_games(args.games, args.seed, careful=args.careful)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    run = subprocess.run([f"{args.bin_dir}/trevalk-cli", "review", "--log-times"],
                         input="".join(g + "\n" for g in game_list), check=True,
                         capture_output=True, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    times = {}
    for line in run.stderr.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == "time":
            times[fields[1]] = int(fields[2])
    ms = sorted(times.values())
    slowest = max(times, key=times.get)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    print(f"{len(ms)} games of {min(map(len, game_list))}-{max(map(len, game_list))} moves "
          f"(seed {args.seed}{', careful' if args.careful else ''}): "
          f"median {statistics.median(ms)} ms, slowest {ms[-1]} ms ({len(slowest)} moves), "
          f"processor {cpu:.1f} s for all")


if __name__ == "__main__":
    main()
