#!/usr/bin/env bash
# Installs what is missing, builds the Release build and starts the stand-in server on
# loopback with its sample data, then the program pointed at it. The program runs with
# HOME in a sandbox under the build folder, seeded once from tools/demo/ (the account of
# sample user 1001 and a UserData.xml of three stables); delete the sandbox to start over.
# Without a display (no DISPLAY nor WAYLAND_DISPLAY: a headless machine) the program runs
# on a virtual one, started by xvfb-run -a (package xvfb, installed with the others).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${LYNVALE_RUN_BUILD_DIR:-$root/build-release}"

bash "$root/tools/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLYNVALE_BUILD_TESTS=OFF -DLYNVALE_BUILD_BENCH=OFF
cmake --build "$build" -j "${LYNVALE_JOBS:-$(nproc)}"

server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

started=()
settings="$root/deploy/lynvale3-deployment.ini"
if [ -x "$build/server/lynvale-devserver" ]; then
  # The port of the production base address in the deployment settings (8787 in the
  # sample file), so the program reaches the stand-in without further setup.
  port="$(sed -n 's|^[[:space:]]*ProductionBaseURL[[:space:]]*=[[:space:]]*http://[^:/]*:\([0-9]*\).*|\1|p' "$settings" | head -n1)"
  port="${port:-8787}"
  mkdir -p "$build/server-state"
  "$build/server/lynvale-devserver" --port "$port" --data "$root/server/data" \
    --state "$build/server-state" --settings "$settings" &
  server_pid=$!
  started+=("stand-in server on http://127.0.0.1:$port/")
fi
if [ -x "$build/src/app/lynvale3" ]; then
  sandbox="$build/sandbox-home"
  userdata="$sandbox/Documents/Lynvale3/Save/UserData"
  if [ ! -d "$sandbox" ]; then
    mkdir -p "$userdata"
    cp "$root/tools/demo/UserAccount.xml" "$root/tools/demo/UserData.xml" "$userdata/"
  fi
  display=()
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    display=(xvfb-run -a)
    started+=("lynvale3 on a virtual display (xvfb-run -a; HOME=$sandbox)")
  else
    started+=("lynvale3 (HOME=$sandbox)")
  fi
  echo "Started: ${started[*]}"
  "${display[@]}" env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_DOCUMENTS_DIR \
    HOME="$sandbox" "$build/src/app/lynvale3"
else
  echo "Built. Started: ${started[*]:-nothing (the program has no entry yet)}"
  [ -n "$server_pid" ] && wait "$server_pid"
fi
