#!/usr/bin/env bash
# Installs what is missing, builds Scenovo (Release) into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCENOVO_BUILD_TESTS=OFF >/dev/null
cmake --build build --target scenovo
exec build/scenovo "$@"
