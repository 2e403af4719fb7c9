#!/usr/bin/env bash
# Sets up, builds, and starts the game from its ready-to-run folder build/game/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build/game
exec ./KipsProject "$@"
