# Sourced by the scripts that need an X server of their own: starts a private
# Xvfb (it picks a free display and writes its number to descriptor 3), sets
# DISPLAY, and stops it and removes the scratch folder $tmp on exit.
# Sets: tmp (a scratch folder), server (Xvfb's process id), DISPLAY.
tmp=$(mktemp -d)
server=
cleanup() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
server=$!
for _ in $(seq 100); do
  [[ -s $tmp/display ]] && break
  kill -0 "$server" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; echo "$0: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s $tmp/display ]] || { echo "$0: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$tmp/display")
