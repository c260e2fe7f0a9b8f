#!/usr/bin/env bash
# Starts the game from a build folder. The game itself falls back to a headless run when no
# display can be opened, and says so.
set -euo pipefail
build="${1:-build/release}"
exec "$build/src/app/auraduel" "${@:2}"
