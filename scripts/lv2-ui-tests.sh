#!/bin/sh
# The panel as an LV2 UI in a host we did not write: jalv.gtk3 under Xvfb,
# with a JACK server on its dummy backend, shows it. Every pixel of the panel's
# window, as the X server holds it, must be the VST 2 editor's for a new
# effect; then a click on Routing must change the routing_ser_par port, read
# from the state jalv saves (its File > Save) before and after the click.
# usage: lv2-ui-tests.sh [LINUX_BUILD]   (default: build)
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
for need in "jalv:jalv.gtk3 is the host" "jackd2:jalv runs on a JACK server" \
  "xvfb:the panel needs an X server" "xdotool:it clicks the panel and jalv's menu"; do
  if ! scripts/install-packages.sh "${need%%:*}" > /dev/null 2>&1; then
    echo "LV2 UI stage skipped: ${need%%:*} cannot be installed here (${need#*:})"
    exit 0
  fi
done

build=${1:-build}
cmake --build "$build" -j"$(nproc)" --target dualfilter_lv2 dualfilter_lv2_ui lv2-panel-window-check
build=$(cd "$build" && pwd)
if [ ! -f "$build/lv2-bundles/DualFilter.lv2/DualFilterUI.so" ]; then
  echo "LV2 UI stage skipped: the build has no LV2 UI (configure found no LV2 headers or no X11)"
  exit 0
fi
work=$build/lv2-ui-tests
rm -rf "$work"
mkdir -p "$work/home"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pids=""
stop() { for pid in $pids; do kill "$pid" 2>/dev/null || true; done; }
trap stop EXIT
trap 'exit 1' INT TERM
# Up to 20 s for a command to succeed.
wait_for() {
  tries=0
  until "$@" > /dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || return 1
    sleep 0.2
  done
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
pids="$pids $!"
wait_for test -s "$work/display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
export JACK_DEFAULT_SERVER="dualfilter-ui-$$" JACK_NO_AUDIO_RESERVATION=1
jackd -r -d dummy -r 44100 -p 256 > "$work/jackd.log" 2>&1 &
pids="$pids $!"
sleep 1
HOME=$work/home LV2_PATH=$build/lv2-bundles jalv.gtk3 urn:dualfilter:dualfilter > "$work/jalv.log" 2>&1 &
pids="$pids $!"
if ! wait_for xdotool search --name '^DualFilter$'; then
  tail -5 "$work/jalv.log"
  fail "jalv.gtk3 shows no DualFilter window"
  exit 1
fi
host=$(xdotool search --name '^DualFilter$' | head -1)
grep -q "^UI: *urn:dualfilter:dualfilter#ui" "$work/jalv.log" || fail "jalv.gtk3 did not load the panel"
sleep 1 # the first idles draw it

if wait_for "$build/tests/lv2/lv2-panel-window-check" "$host" "$work"; then
  echo "jalv.gtk3 panel: $("$build/tests/lv2/lv2-panel-window-check" "$host" "$work" | tail -1)"
else
  "$build/tests/lv2/lv2-panel-window-check" "$host" "$work" || true
  fail "the panel in jalv.gtk3 is not the VST 2 editor's picture ($work/window.png, $work/vst-editor.png)"
fi
panel=$("$build/tests/lv2/lv2-panel-window-check" "$host" "$work" | sed -n 's/^panel //p')

# The port's value in the state jalv saves through File > Save.
routing_port() { # <state dir>
  xdotool windowfocus --sync "$host" key alt+f
  sleep 0.5
  xdotool key s
  wait_for xdotool search --name '^Save State$' || return 1
  xdotool windowfocus --sync "$(xdotool search --name '^Save State$' | head -1)" key ctrl+a type "$1"
  xdotool key Return
  sleep 1
  # The first Return may only close the name's completion list.
  if xdotool search --name '^Save State$' > /dev/null 2>&1; then xdotool key Return; fi
  wait_for test -s "$1/state.ttl" || return 1
  awk '/lv2:symbol "routing_ser_par"/ { found = 1; next } found && /pset:value/ { print $2 + 0; exit }' "$1/state.ttl"
}

before=$(routing_port "$work/state-before" || echo none)
# Routing's button, at the centre of its place on the panel (editor/PanelLayout.h).
[ -n "$panel" ] && xdotool mousemove --window "$panel" 364 100 click 1
sleep 1
after=$(routing_port "$work/state-after" || echo none)
if [ "$before" = 0 ] && [ "$after" = 1 ]; then
  echo "jalv.gtk3 panel: a click on Routing set its port from $before to $after"
else
  fail "a click on Routing in jalv.gtk3: routing_ser_par was $before before, $after after (expected 0, then 1)"
fi

echo "LV2 UI stage: $failures failures in $(($(date +%s) - start)) s (logs in $work)"
[ "$failures" -eq 0 ]
