#!/usr/bin/env bash
# Sets up, builds and runs every test: the plain build, then the sanitizer
# build (AddressSanitizer and UndefinedBehaviorSanitizer). The window tests
# run on a private Xvfb display; the end-to-end journeys start their own, on
# the fixed-step frame clock. Besides each test in a process of its own, CTest
# runs every GoogleTest binary whole, shuffled and repeated (the whole.* tests),
# so a test that depends on what ran before it fails where it starts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
python3 scripts/check_floors.py # no include from a floor above its own

run_suite() {
  local dir=$1
  shift
  BUILD_DIR=$dir scripts/build.sh "$@"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
     ctest --output-on-failure -j"$(nproc)" ${CTEST_ARGS:-})
}

run_suite build
if [ "${KIPS_SKIP_SANITIZE:-0}" != 1 ]; then
  ASAN_OPTIONS=detect_leaks=0 run_suite build-sanitize -DKIPS_SANITIZE=ON
fi
