#!/usr/bin/env bash
# Trevalk --screenshot with a bad position file and a missing picture, in a copy of the
# program's folder: it must save the picture and end within a minute, the messages on
# standard error.
#   screenshot_never_waits.sh TREVALK
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
from=$(dirname "$program")
mkdir "$work/bin"
cp "$program" "$from"/*.bmp "$from"/*.png "$from"/*.sbk "$from"/*.4bk "$from"/lang.cfg "$work/bin/"
rm "$work/bin/Red.bmp"
printf '1449x' >"$work/bad.4gp"
status=0
HOME=$work XDG_CONFIG_HOME=$work/config timeout 60 "$work/bin/$(basename "$program")" \
    --screenshot "$work/shot.png" "$work/bad.4gp" 2>"$work/err.txt" || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$work/shot.png" ]; then
    echo "status $status, picture: $(ls -l "$work/shot.png" 2>&1)"
    cat "$work/err.txt"
    exit 1
fi
grep -q "Red.bmp" "$work/err.txt" || { echo "the missing picture is not named:"; cat "$work/err.txt"; exit 1; }
