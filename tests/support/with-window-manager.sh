#!/bin/sh
# Runs a program on the X display named by DISPLAY under a window manager (openbox), as a
# user's desktop has one: the window manager places, stacks, decorates and focuses the
# program's windows. It starts before the program, the program starts once it manages the
# screen, and it ends with the program. Without openbox the program runs alone.
# XELO_TEST_DPI, when set, is the screen's Xft.dpi resource (a high-density screen).
if [ -n "$XELO_TEST_DPI" ]; then
  echo "Xft.dpi: $XELO_TEST_DPI" | xrdb -merge
fi
wm=
if command -v openbox >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm=$!
  # The window manager says it manages the screen by this property of the root window.
  waited=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm" 2>/dev/null || [ "$waited" -ge 1200 ]; then
      echo "with-window-manager: openbox did not start; running without a window manager" >&2
      break
    fi
    sleep 0.05
    waited=$((waited + 1))
  done
fi
"$@"
status=$?
if [ -n "$wm" ]; then
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
fi
exit $status
