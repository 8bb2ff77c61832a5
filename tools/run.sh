#!/usr/bin/env bash
# Installs what is missing, builds the Release build and starts the stand-in server on
# loopback with its sample data, then the program pointed at it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYNVALE_RUN_BUILD_DIR:-$root/build-release}"

bash "$root/tools/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLYNVALE_BUILD_TESTS=OFF -DLYNVALE_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"

server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

started=()
if [ -x "$build/server/lynvale3-server" ]; then
  port="${LYNVALE_SERVER_PORT:-8787}"
  "$build/server/lynvale3-server" --port "$port" --data "$root/server/data" &
  server_pid=$!
  started+=("stand-in server on http://127.0.0.1:$port/")
fi
if [ -x "$build/src/app/lynvale3" ]; then
  started+=("lynvale3")
  echo "Started: ${started[*]}"
  "$build/src/app/lynvale3"
else
  echo "Built. Started: ${started[*]:-nothing (the program has no entry yet)}"
  [ -n "$server_pid" ] && wait "$server_pid"
fi
