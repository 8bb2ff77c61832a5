#!/usr/bin/env bash
# Installs what is missing, builds the Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test suite with ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYNVALE_TEST_BUILD_DIR:-$root/build-test}"
jobs="${LYNVALE_JOBS:-$(nproc)}"

bash "$root/tools/setup-deps.sh"

# Line tables only (-g1): sanitizer reports keep file and line, and the tree compiles,
# links and stores noticeably less. LYNVALE_DEBUG_FLAGS=-g gives a debugger's build.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DLYNVALE_SANITIZE=ON -DLYNVALE_BUILD_BENCH=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=${LYNVALE_DEBUG_FLAGS:--g1}"
# A unit added by a merge can be missed by an earlier run's moc scan: let it rescan.
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"
# Freed memory is filled: Qt's own code is not instrumented, and an object it reads after
# it was freed (an item view's editor) then fails at once instead of reading what was left.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:suppressions=$root/tools/asan.supp:max_free_fill_size=4096:free_fill_byte=190"
# This compiler's leak checker now and then misreads the thread-local blocks of libraries
# loaded at run time (Qt's plugins) and crashes walking them at exit ("Tracer caught signal
# 11"): it checks without thread-local roots, which can only report more leaks, never fewer.
export LSAN_OPTIONS="use_tls=0:suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
status=0
ctest --output-on-failure -j "$jobs" "$@" || status=$?
# Every skipped test with its reason, also those of entries that ran other tests as well
# (ctest's summary names only the entries whose tests all skipped).
log=Testing/Temporary/LastTest.log
if [ -f "$log" ] && grep -q '^Skipped: ' "$log"; then
  echo "Skipped tests:"
  grep -h '^Skipped: ' "$log" | sed 's/^Skipped: /  /' | sort -u
fi
exit "$status"
