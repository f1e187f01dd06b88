#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan into
# build-test/ and runs every test offscreen in a private home.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/format.sh --check
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCENOVO_SANITIZE=ON -DSCENOVO_WERROR=ON \
  -DSCENOVO_BUILD_BENCH=OFF >/dev/null
cmake --build build-test -j "${SCENOVO_JOBS:-$(nproc)}"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
status=0
(
  cd build-test
  HOME="$home" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j "${SCENOVO_JOBS:-$(nproc)}" --timeout 300
) || status=$?
exit $status
