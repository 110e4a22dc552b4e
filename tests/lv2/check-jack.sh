#!/bin/bash
# check-jack.sh LV2_PATH WORK
# Kandrel in a real LV2 host, end to end: a private JACK server on the dummy
# backend, jalv running the bundle found through LV2_PATH with Band1 at +50 %,
# jack_midiseq playing note 60 at velocity 64 into it and jack_midi_dump
# reading what comes out. The band arithmetic gives 64 + R(63 x 0.5) = 96.
# Every process started here is stopped by its id.
set -u
lv2_path=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
# One fixed server name: every run takes the same slot of JACK's server
# registry (a name per run filled it up with the slots of runs that were
# killed, and the server then refused to start).
export JACK_DEFAULT_SERVER=kandrel-e2e JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
# With no JACK server running at all, what JACK left in shared memory is stale.
if ! cat /proc/[0-9]*/comm 2>/dev/null | grep -qx jackd; then
  rm -rf /dev/shm/jack-shm-registry /dev/shm/jack_sem.*_kandrel-e2e* /dev/shm/jack_db-* /dev/shm/jack-"$(id -u)"-* 2>/dev/null
fi
pids=()
# Asked to end, then, after five seconds, made to: a client or server stuck
# in JACK's shutdown must not hold the test until its timeout.
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for _ in $(seq 50); do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap stop_all EXIT
fail() { echo "$*" >&2; for f in "$work"/*.log; do echo "== $f" >&2; tail -20 "$f" >&2; done; exit 1; }

jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 &
pids+=($!)
jack_wait -w -t 20 >/dev/null 2>&1 || fail "the JACK server did not start"

# jalv reads commands from standard input; a FIFO held open keeps it running.
mkfifo "$work/jalv.in"
exec 3<>"$work/jalv.in"
LV2_PATH=$lv2_path jalv -x -n kandrel -c band1_velocity_scale=50 urn:ostrik88:kandrel <&3 >"$work/jalv.log" 2>&1 &
pids+=($!)
jack_midi_dump dump >"$work/dump.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  timeout 5 jack_lsp 2>/dev/null | grep -q '^kandrel:midi_out' && timeout 5 jack_lsp 2>/dev/null | grep -q '^dump:input' && break
  sleep 0.1
done
timeout 10 jack_connect kandrel:midi_out dump:input || fail "jalv's output port did not appear"

jack_midiseq seq 24000 0 60 8000 >"$work/seq.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do timeout 5 jack_lsp 2>/dev/null | grep -q '^seq:out' && break; sleep 0.1; done
timeout 10 jack_connect seq:out kandrel:midi_in || fail "the sequencer's port did not appear"

# The note plays twice a second; wait for a few.
for _ in $(seq 100); do
  [ "$(grep -ci '90 3c 60' "$work/dump.log")" -ge 2 ] && break
  sleep 0.1
done
grep -i '90 3c' "$work/dump.log" | head -3
grep -qi '90 3c 60' "$work/dump.log" || fail "no note-on 60 at velocity 96 (0x60) came out"
if grep -i '90 3c' "$work/dump.log" | grep -vqi '90 3c 60'; then fail "a note-on left with another velocity"; fi
echo "jalv ran Kandrel: note 60 at velocity 64 left at 96"
