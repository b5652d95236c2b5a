#!/usr/bin/env python3
"""Plays the labelled positions out against the perfect opponent with and without the
root proofs, side by side, and the matches from the empty board; logs the time of every
computer move.

usage: nice -n 10 run.py BIN_DIR [--positions FILE] [--time SECONDS] [--games N]
                         [--out DIR] [--skip-matches] [--first N]
                         [--setting NAME=BIN_DIR[:ARG,ARG...]]...

Without --setting the two settings are BIN_DIR with and without the root proofs; each
--setting names one to compare instead (e.g. two builds: --setting old=/tmp/old/bin
--setting new=build/bin, or options: --setting t1=build/bin:--time,1).

The two settings run alternately, a chunk of positions at a time, so that the load of a
shared machine falls on both alike. Prints per setting: wins converted, draws held, the
time per move used (moves over the allowance, the largest), the time of the root proofs
on moves where they did not decide the position; then the matches: as yellow (won from
the first move) the results, as red (lost from the first move) the results and the
average game length."""
import argparse
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SETTINGS = (("proof", []), ("no-proof", ["--no-proof"]))


def parse_settings(bin_dir, given):
    if not given:
        return [(name, bin_dir, extra) for name, extra in SETTINGS]
    settings = []
    for text in given:
        name, _, rest = text.partition("=")
        folder, _, extra = rest.partition(":")
        settings.append((name, folder, extra.split(",") if extra else []))
    return settings


def run_cli(bin_dir, args, lines):
    done = subprocess.run([os.path.join(bin_dir, "trevalk-cli")] + args + ["--log-times"],
                          input="".join(l + "\n" for l in lines), capture_output=True,
                          text=True, check=True)
    times = [l.split() for l in done.stderr.splitlines() if l.startswith("TIME ")]
    return done.stdout.splitlines(), times


def time_summary(times):
    used = [int(t[2]) for t in times]
    allowance = int(times[0][3]) if times else 0
    over = [u for u in used if allowance and u > allowance]
    # Moves played without a search (an immediate win, a block, a book move) run no proof.
    open_proofs = [int(t[4]) for t in times if t[5] == "0" and t[4] != "0"]
    decided = sum(1 for t in times if t[5] == "1")
    text = (f"moves {len(used)}, median {statistics.median(used) if used else 0} ms, "
            f"max {max(used) if used else 0} ms, over {allowance} ms: {len(over)}")
    if open_proofs:
        text += (f"; proofs that did not decide: {len(open_proofs)}, median "
                 f"{statistics.median(open_proofs)} ms, max {max(open_proofs)} ms")
    text += f"; decided by the proofs: {decided}"
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("--positions", default=os.path.join(HERE, "positions.txt"))
    parser.add_argument("--time", default="0.1")
    parser.add_argument("--games", default="20")
    parser.add_argument("--out", default="playout-check-out")
    parser.add_argument("--chunk", type=int, default=20)
    parser.add_argument("--skip-matches", action="store_true")
    parser.add_argument("--first", type=int, help="only the first N positions")
    parser.add_argument("--setting", action="append", default=[])
    args = parser.parse_args()
    settings = parse_settings(args.bin_dir, args.setting)
    os.makedirs(args.out, exist_ok=True)

    labelled = [l.split() for l in open(args.positions) if l.strip()][:args.first]
    results = {name: [] for name, _, _ in settings}
    times = {name: [] for name, _, _ in settings}
    for start in range(0, len(labelled), args.chunk):
        chunk = labelled[start:start + args.chunk]
        for name, folder, extra in settings:
            out, t = run_cli(folder, ["playout", "--time", args.time] + extra,
                             [moves for moves, _ in chunk])
            results[name] += [(label, line.split()) for (_, label), line in zip(chunk, out)]
            times[name] += t
        print(f"{start + len(chunk)}/{len(labelled)} positions", file=sys.stderr, flush=True)

    print(f"playout --time {args.time}: {len(labelled)} positions "
          f"({sum(1 for _, l in labelled if l == 'win')} won, "
          f"{sum(1 for _, l in labelled if l == 'draw')} drawn for the side to move)")
    for name, _, _ in settings:
        wins = [r for label, r in results[name] if label == "win"]
        draws = [r for label, r in results[name] if label == "draw"]
        converted = sum(1 for r in wins if r[1] == "won")
        held = sum(1 for r in draws if r[1] in ("won", "drawn"))
        print(f"  {name:9} wins converted {converted}/{len(wins)}, "
              f"draws held {held}/{len(draws)}")
        print(f"  {name:9} time per move: {time_summary(times[name])}")
        failed = [(label, r[0]) for label, r in results[name]
                  if (label == "win" and r[1] != "won") or (label == "draw" and r[1] == "lost")]
        by_pieces = {}
        for label, moves in failed:
            by_pieces[len(moves)] = by_pieces.get(len(moves), 0) + 1
        print(f"  {name:9} failures by pieces: "
              + (", ".join(f"{k}: {v}" for k, v in sorted(by_pieces.items())) or "none"))
        with open(os.path.join(args.out, f"playout-{name}.txt"), "w") as f:
            for label, r in results[name]:
                f.write(f"{label} {' '.join(r)}\n")
        with open(os.path.join(args.out, f"playout-{name}.times"), "w") as f:
            for t in times[name]:
                f.write(" ".join(t) + "\n")
    if args.skip_matches:
        return

    for colour in ("yellow", "red"):
        for name, folder, extra in settings:
            out, t = run_cli(folder, ["match", "--time", args.time, "--games", args.games,
                                            "--computer", colour] + extra, [])
            games = [l.split() for l in out if l.startswith("GAME ")]
            lengths = [len(g[3]) for g in games]
            print(f"match --time {args.time} --games {args.games} --computer {colour} {name}: "
                  f"{out[-1]}, average game length {statistics.mean(lengths):.1f} moves")
            print(f"  time per move: {time_summary(t)}")
            with open(os.path.join(args.out, f"match-{colour}-{name}.txt"), "w") as f:
                f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
