#!/usr/bin/env bash
# Installs what is missing, builds a Release build in build/ and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
if [ -x build/bin/Trevalk ]; then
    exec build/bin/Trevalk "$@"
fi
echo "The window is not built yet; running the search bench (build/bin/trevalk-bench) instead."
exec build/bin/trevalk-bench "$@"
