#!/usr/bin/env python3
"""Checks the marks of trevalk-cli review against trevalk-solver.

  tools/review-check/check.py build/bin [--random N] [--careful N] [--match N]
                              [--seed S] [--games FILE] [--exact]

Reviews random finished games (--random: uniformly random moves; --careful: each side
takes an immediate win and blocks an immediate threat, which makes longer games), and
games of trevalk-cli match against the perfect opponent (--match), all from --seed. For
every move it asks trevalk-solver (with the eight-piece database) for the result of each
column of the position before the move and derives the marks: ?? where the move played
has a worse result than the best column, ! where it is the only column of the best result
(a win or a draw) and more than one column was open. Every ?? and ! of the review must be
there, and no other. With --exact the exact scores the review printed are compared with
trevalk-solver --all as well (slow in positions of few pieces). Exits non-zero on any
difference.
"""

import argparse
import subprocess
import sys

import games


def run(command, text):
    return subprocess.run(command, input=text, check=True, capture_output=True,
                          text=True).stdout


def solver_columns(bin_dir, positions, weak):
    """The score of every column of each position, from trevalk-solver --all."""
    command = [f"{bin_dir}/trevalk-solver", "--all"]
    if weak:
        command += ["--weak", "--database", f"{bin_dir}/book.4bk"]
    out = run(command, "".join(p + "\n" for p in positions))
    scores = {}
    for line in out.splitlines():
        fields = line.split(" ")  # the empty board is an empty move string
        scores[fields[0]] = [int(x) for x in fields[1:8]]
    return scores


def sign(x):
    return (x > 0) - (x < 0)


def expected_mark(columns, played):
    """?? or ! (or None) from the column scores of a position and the column played."""
    open_columns = [c for c in range(7) if columns[c] != -1000]
    best = max(sign(columns[c]) for c in open_columns)
    mine = sign(columns[played])
    if mine < best:
        return "??"
    others = [c for c in open_columns if c != played and sign(columns[c]) >= best]
    if best >= 0 and len(open_columns) > 1 and not others:
        return "!"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bin_dir")
    parser.add_argument("--random", type=int, default=20)
    parser.add_argument("--careful", type=int, default=20)
    parser.add_argument("--match", type=int, default=0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--exact", action="store_true")
    parser.add_argument("--games", help="a file of further games, one move string a line")
    args = parser.parse_args()

    game_list = games.random_games(args.random, args.seed)
    game_list += games.random_games(args.careful, args.seed, careful=True)
    if args.match:
        game_list += games.match_games(args.bin_dir, args.match, args.seed)
    if args.games:
        with open(args.games, encoding="ascii") as f:
            game_list += [line.split()[0] for line in f if line.strip()]

    review = run([f"{args.bin_dir}/trevalk-cli", "review"],
                 "".join(g + "\n" for g in game_list))
    lines = [line.split() for line in review.splitlines()]
    positions = sorted({g[:n] for g in game_list for n in range(len(g))})
    # trevalk-solver shows the empty board as an empty move string.
    signs = solver_columns(args.bin_dir, positions, weak=True)
    exact = {}
    if args.exact:
        wanted = sorted({f[0][:int(f[1]) - 1] for f in lines
                         if f[3] not in "+-" or f[4] not in "+-"})
        exact = solver_columns(args.bin_dir, wanted, weak=False)

    problems = 0
    counts = {"??": 0, "?": 0, "!": 0, "-": 0}
    expected_lines = sum(len(g) for g in game_list)
    if len(lines) != expected_lines:
        print(f"{len(lines)} review lines for {expected_lines} moves")
        problems += 1
    for moves, number, column, before, after, mark in lines:
        n = int(number) - 1
        position = moves[:n]
        played = int(column) - 1
        counts[mark] += 1
        want = expected_mark(signs[position], played)
        shown = mark if mark in ("??", "!") else None
        if shown != want:
            print(f"{moves} move {number}: review {mark}, solver {want or '-'} "
                  f"({signs[position]})")
            problems += 1
        if position in exact:
            scores = exact[position]
            best = max(s for s in scores if s != -1000)
            if before not in "+-" and int(before) != best:
                print(f"{moves} move {number}: before {before}, solver {best}")
                problems += 1
            if after not in "+-" and int(after) != scores[played]:
                print(f"{moves} move {number}: after {after}, solver {scores[played]}")
                problems += 1
    print(f"{len(game_list)} games, {len(lines)} moves: " +
          ", ".join(f"{counts[m]} {m}" for m in ("??", "?", "!", "-")) +
          f"; {problems} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
