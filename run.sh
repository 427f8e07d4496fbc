#!/usr/bin/env bash
# Installs what is needed, builds an optimised RvSuite, starts the simulated
# driver on a pseudo-terminal registered as a COM number, then starts RvSuite.
#   ./run.sh [--series P|K|QK|QP|RK|RP|NV|YP] [--com N] [--baud B]
#            [--resonance HZ] [--inertia RATIO] [--seed N]
#            [--fieldbus cclink|profibus|devicenet|ethercat|ethernetip]
#            [--resolver-kind 2|3] [--resolver-fault] [--serial TEXT]
# The options after --baud go to the simulated driver (see README.md).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"

series=P
com=7
baud=9600
sim_args=()
need_value() {
  if [ $# -lt 2 ]; then echo "option $1 needs a value" >&2; exit 2; fi
}
while [ $# -gt 0 ]; do
  case "$1" in
    --series) need_value "$@"; series="$2"; shift 2 ;;
    --com) need_value "$@"; com="$2"; shift 2 ;;
    --baud) need_value "$@"; baud="$2"; shift 2 ;;
    --resonance|--inertia|--seed|--fieldbus|--resolver-kind|--serial)
      need_value "$@"; sim_args+=("$1" "$2"); shift 2 ;;
    --resolver-fault) sim_args+=("$1"); shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
build="$root/build-run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DRV_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "RvSuite is a desktop program and needs a display; none was found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  exit 1
fi

sim_pid=""
if [ -x "$build/bin/rvsim" ]; then
  "$build/bin/rvsim" --series "$series" --com "$com" --baud "$baud" "${sim_args[@]}" &
  sim_pid=$!
  trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true' EXIT
  # A refused option ends the simulator at once.
  sleep 0.5
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    sim_pid=""
    echo "The simulated driver did not start." >&2
    exit 2
  fi
  echo "Simulated $series driver on COM$com at $baud baud."
fi

cd "$build/bin"
./RvSuite "$@"
