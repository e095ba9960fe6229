#!/usr/bin/env bash
# Installs what is missing, builds in build/ (optimised, no sanitizers, no
# tests), and starts the particle sketch, build/particles. test.sh builds in a
# folder of its own, so switching between the two rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOF_SANITIZE=OFF -DOF_BUILD_TESTS=OFF -DOF_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target particles osc-play phone-remote

if [ -z "${DISPLAY:-}" ]; then
    echo "No display: the sketch needs an X display to open its window." >&2
    echo "Run it under a virtual one with:" >&2
    echo "  xvfb-run -a -s '-screen 0 1024x768x24' build/particles" >&2
    exit 1
fi
exec build/particles
