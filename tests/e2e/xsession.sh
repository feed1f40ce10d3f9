# Sourced by the end-to-end tests: a private X server, and a window manager
# and tray host on it. Expects $work (a scratch folder), a fail function and a
# pids array that the caller's cleanup kills.

# Starts Xvfb on a free display and exports DISPLAY. Another server starting
# at the same moment can take the number this one picked, so the display is
# tried before it is used, and a server that does not answer is replaced.
start_xvfb() {
  local attempt number
  for attempt in 1 2 3; do
    exec 3<> <(:)
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    number=""
    read -r -t 10 number <&3 || true
    exec 3<&-
    if [[ -n "$number" ]] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$number"
      return 0
    fi
    kill "${pids[-1]}" 2>/dev/null || true
  done
  fail "Xvfb did not start"
}

# Starts openbox and waits until it manages the display.
start_openbox() {
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # Up to 30 s: a loaded machine running the sanitizer tree's tests two at a
  # time has taken over 10 s.
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.05
  done
  fail "openbox did not start: $(tail -n 5 "$work/openbox.log")"
}

# Starts the tray host trayer and waits for its panel.
start_trayer() {
  trayer --edge top --align right --widthtype request --height 32 >"$work/trayer.log" 2>&1 &
  pids+=($!)
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    [[ -n "$(xdotool search --class trayer 2>/dev/null)" ]] && return 0
    sleep 0.05
  done
  fail "trayer did not start: $(tail -n 5 "$work/trayer.log")"
}
