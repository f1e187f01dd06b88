#!/usr/bin/env bash
# The Excel import beside openpyxl read-only and the two floors, in one run
# (see bench/xlsx/XlsxBench.cpp). Builds the bench in build-bench/.
# Usage: bench/xlsx.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The peer is Debian's module, for Debian's interpreter; only this bench needs it.
if ! /usr/bin/python3 -c 'import openpyxl' 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get install -y --no-install-recommends python3-openpyxl >/dev/null
fi

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCENOVO_BUILD_TESTS=OFF \
  -DSCENOVO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_xlsx >/dev/null
"$build/bench/bench_xlsx" "$@"
