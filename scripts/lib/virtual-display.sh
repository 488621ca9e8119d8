# Sourced by the scripts that time the game under an X server of their own.
#
# start_virtual_display NAME LOG SCREEN [CPUS] starts Xvfb at a display
# number no server holds (on CPUS when given, as a machine's own display
# shares its processors) and waits for its socket. It sets VD_NUMBER and
# VD_PID: the caller's exit trap stops VD_PID, so set that trap first. NAME
# begins the error message.
VD_PID=
start_virtual_display() {
  VD_NUMBER=$(( 200 + $$ % 600 ))
  while [ -e "/tmp/.X11-unix/X$VD_NUMBER" ] || [ -e "/tmp/.X$VD_NUMBER-lock" ]; do VD_NUMBER=$((VD_NUMBER + 1)); done
  if [ -n "${4:-}" ]; then
    taskset -c "$4" Xvfb ":$VD_NUMBER" -screen 0 "$3" -nolisten tcp >"$2" 2>&1 &
  else
    Xvfb ":$VD_NUMBER" -screen 0 "$3" -nolisten tcp >"$2" 2>&1 &
  fi
  VD_PID=$!
  vd_tries=0
  while [ ! -e "/tmp/.X11-unix/X$VD_NUMBER" ] && [ "$vd_tries" -lt 100 ]; do sleep 0.05; vd_tries=$((vd_tries + 1)); done
  [ -e "/tmp/.X11-unix/X$VD_NUMBER" ] || { echo "$1: Xvfb :$VD_NUMBER did not come up" >&2; exit 1; }
}
