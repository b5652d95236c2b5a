#!/usr/bin/env bash
# Soak run under AddressSanitizer and UndefinedBehaviorSanitizer (not part of ./test.sh):
#   1. trevalk-cli match: GAMES games (default 1000) at 0.02 s per move against OPPONENT
#      (default perfect; engine, a second engine at full strength, plays much faster
#      games under the sanitizers); the resident memory is sampled every 10 s from /proc.
#   2. the window's computer-against-computer mode on the offscreen platform for MINUTES
#      minutes (default 10) at 0.02 s per move; app_soak prints the heap in use (from the
#      sanitizer's allocator) after the first game and at the end.
# Both run at the same time. Exits non-zero when a sanitizer reported anything or a part
# failed. Usage: scripts/soak.sh [GAMES] [MINUTES]   (logs in build-asan/soak/)
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-1000}
minutes=${2:-10}
opponent=${3:-perfect}
build=build-asan
log=$build/soak

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREVALK_SANITIZE=ON >/dev/null
cmake --build "$build" -j2 --target trevalk-cli app_soak trevalk_data
mkdir -p "$log"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

echo "== window: computer against computer for $minutes minutes"
"$build/bin/app_soak" $((minutes * 60)) 2 >"$log/window.out" 2>"$log/window.err" &
window=$!

echo "== trevalk-cli match: $games games at 0.02 s per move against $opponent"
"$build/bin/trevalk-cli" match --games "$games" --time 0.02 --opponent "$opponent" \
    --colours alternate >"$log/match.out" 2>"$log/match.err" &
match=$!
: >"$log/match.memory"
while kill -0 "$match" 2>/dev/null; do
    kb=$(resident_kb "$match")
    played=$(grep -c '^GAME' "$log/match.out" || true)
    [ -n "$kb" ] && echo "$(date +%s) games $played resident $kb kB" >>"$log/match.memory"
    sleep 10
done
status=0
wait "$match" || status=$?
echo "match exit status $status; $(tail -n 1 "$log/match.out")"
echo "match memory: first and last samples after the first game:"
awk '$3 > 0' "$log/match.memory" | sed -n '1p;$p'
wait "$window" || status=$?
echo "window exit status $status"
cat "$log/window.out"

if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log/match.err" "$log/window.err"; then
    echo "sanitizer reports: see $log/*.err"
    status=1
else
    echo "no sanitizer reports"
fi
exit "$status"
