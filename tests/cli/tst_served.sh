#!/usr/bin/env bash
# harrierctl beside the running program: the real HarrierDriver (hidden,
# offscreen, emulated mice) on a real session bus (dbus-run-session), and
# harrierctl going through it. The same commands give the same output and
# exit codes as harrierctl straight to the mice; D-Bus callers with bad
# arguments get an error and change nothing; two callers at once are served
# in turn; the window's thread answers while a command waits on a mouse.
#   tst_served.sh BUILD_DIR/app    (the folder with HarrierDriver and harrierctl)
set -uo pipefail
bin="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in dbus-run-session gdbus busctl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
if [ -z "${SERVED_INNER:-}" ]; then
  SERVED_INNER=1 exec dbus-run-session -- "$0" "$@"
fi

export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
failed=0
pass() { echo "PASS   : $1"; }
fail() { echo "FAIL!  : $1"; failed=1; }
name=org.harrierdriver.harrierdriver
mouse=/org/harrierdriver/harrierdriver/mouse
mice=(--emulate kestrel --emulate merlin-receiver)

# home DIR: a user of their own (data, runtime, locks), for what follows.
home() {
  export HOME="$1" XDG_RUNTIME_DIR="$1/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}
start_app() {
  "$bin/HarrierDriver" --hidden "${mice[@]}" >>"$HOME/app.log" 2>&1 &
  app=$!
  gdbus wait --session --timeout 30 "$name" || { fail "the program never claimed $name"; cat "$HOME/app.log"; exit 1; }
  # Its mice are on the bus and the first one is open.
  for _ in $(seq 150); do
    [ "$(busctl --user get-property "$name" "$mouse/kestrel" "$name.Mouse1" Shown 2>/dev/null)" = "b true" ] && return
    sleep 0.2
  done
  fail "the program never opened the kestrel"
}
stop_app() { kill "$app"; wait "$app" 2>/dev/null; }
# run LABEL ARGS...: harrierctl, its output and exit code kept under LABEL.
run() {
  local label="$1"; shift
  "$bin/harrierctl" "$@" >"$work/$label.out" 2>"$work/$label.err"
  echo $? >"$work/$label.code"
}

# One user: the emulated mice settle once under the program (it opens them
# as it always does), then the same memory is copied for the direct user.
home "$work/served"
start_app
stop_app
cp -a "$work/served" "$work/direct"

commands=(
  "list"
  "show"
  "show --json"
  "show --capabilities"
  "set cpi 800 1600"
  "set cpi 801"
  "set button 2 key ctrl+F5"
  "set button 4 key F13"
  "set light --mode steady --colour ff8000"
  "set light --zone roof --mode off"
  "--mouse merlin-receiver set rate 500"
  "--mouse hawk show"
  "--mouse merlin-receiver pair --json"
  "show --json"
)
home "$work/direct"
for i in "${!commands[@]}"; do
  # shellcheck disable=SC2086
  run "direct-$i" "${mice[@]}" ${commands[$i]}
done

home "$work/served"
start_app
for i in "${!commands[@]}"; do
  # shellcheck disable=SC2086
  run "served-$i" ${commands[$i]}
done
# Two things may differ: which stored configuration the mouse holds (the
# window keeps the one it chose, or asks which for a mouse that matches
# none, where a command on its own matches the mouse's memory afresh), and
# how many seconds a pairing waited.
same=1
for i in "${!commands[@]}"; do
  for part in out err code; do
    if ! diff -u -I '[Cc]onfiguration' -I '"seconds"' "$work/direct-$i.$part" "$work/served-$i.$part" >"$work/diff"; then
      fail "harrierctl ${commands[$i]}: its $part differs through the program:"; cat "$work/diff"; same=0
    fi
  done
done
[ "$same" = 1 ] && pass "${#commands[@]} commands give the same output and exit codes through the program as straight to the mice"
grep -q '"cpi": \[\s*$' "$work/served-13.out" && grep -q "800" "$work/served-13.out" \
  || fail "the change did not reach the mouse: $(cat "$work/served-13.out")"

# D-Bus callers with bad arguments: an error naming the fault, nothing changed.
before="$(gdbus call --session -d "$name" -o "$mouse/kestrel" -m "$name.Mouse1.Show")"
bad() {
  local expected="$1" what="$2"; shift 2
  local said
  if said="$(gdbus call --session -d "$name" "$@" 2>&1)"; then
    fail "$what was taken: $said"
  elif ! grep -q "$expected" <<<"$said"; then
    fail "$what: the error does not say \"$expected\": $said"
  fi
}
bad "InvalidArgs: the kestrel takes CPI 50 to 16000 in steps of 50, not 77" "a CPI off the step" \
  -o "$mouse/kestrel" -m "$name.Mouse1.SetCpi" "[800, 77]"
bad "InvalidArgs: 300 is no report rate" "a report rate of 300" -o "$mouse/kestrel" -m "$name.Mouse1.SetReportRate" 300
bad "InvalidArgs: the kestrel has no colourful mode" "a mode the model lacks" \
  -o "$mouse/kestrel" -m "$name.Mouse1.SetLight" "{'mode': <'colourful'>}"
bad "InvalidArgs: the kestrel has no button 12" "a button the model lacks" \
  -o "$mouse/kestrel" -m "$name.Mouse1.SetButton" 12 disable "[]"
bad "UnknownObject" "a mouse that is not there" -o "$mouse/hawk" -m "$name.Mouse1.Show"
after="$(gdbus call --session -d "$name" -o "$mouse/kestrel" -m "$name.Mouse1.Show")"
[ "$before" = "$after" ] && pass "bad arguments over D-Bus are errors with the reason, and change nothing" \
  || fail "a refused call changed the mouse"

# A typed call changes the mouse, and the program says a setting changed.
gdbus monitor --session -d "$name" >"$work/monitor" 2>&1 &
monitor=$!
for _ in $(seq 50); do grep -q "Monitoring" "$work/monitor" && break; sleep 0.1; done
said="$(gdbus call --session -d "$name" -o "$mouse/kestrel" -m "$name.Mouse1.SetCpi" "[1200, 2400, 0]")"
for _ in $(seq 50); do grep -q "SettingChanged.*'cpi'" "$work/monitor" && break; sleep 0.1; done
kill "$monitor"; wait "$monitor" 2>/dev/null
if grep -q "CPI levels: 1200 2400 off" <<<"$said" && grep -q "SettingChanged.*'cpi'" "$work/monitor" \
   && ! grep -q "SettingChanged.*'buttons'" "$work/monitor"; then
  pass "a typed call sets the CPI and SettingChanged tells of it, and of nothing else"
else
  fail "SetCpi said $said; the bus saw: $(grep SettingChanged "$work/monitor")"
fi

# Two callers at once are served one after the other, each whole.
run twoA set cpi 400 800 & a=$!
run twoB set cpi 500 1000 & b=$!
wait $a $b
if [ "$(cat "$work/twoA.code")$(cat "$work/twoB.code")" = "00" ] \
   && grep -qx "CPI levels: 400 800 off off off off off" "$work/twoA.out" \
   && grep -qx "CPI levels: 500 1000 off off off off off" "$work/twoB.out"; then
  pass "two callers at once both get their own whole answer"
else
  fail "two callers: $(cat "$work/twoA.out" "$work/twoA.err" "$work/twoB.out" "$work/twoB.err")"
fi

# While a command waits on a mouse (pairing listens for up to 20 s), the
# program still answers: its window's thread does not wait with it.
run pairing --mouse merlin-receiver pair & p=$!
sleep 2
started=$(date +%s%N)
if busctl --user --timeout=5 get-property "$name" /org/harrierdriver/harrierdriver "$name.Manager1" Mice >/dev/null; then
  pass "the program answers in $(( ($(date +%s%N) - started) / 1000000 )) ms while a pairing waits"
else
  fail "the program did not answer while a pairing waited"
fi
wait $p

run direct-while --direct show
[ "$(cat "$work/direct-while.code")" = 5 ] && grep -q -- "--direct needs it closed" "$work/direct-while.err" \
  && pass "--direct is refused while the program runs" || fail "--direct while it runs: $(cat "$work/direct-while.err")"

stop_app
# Without the program, straight to the mice as before; the mouse kept the last change.
run after "${mice[@]}" show --json
if [ "$(cat "$work/after.code")" = 0 ] && tr -d ' \n' <"$work/after.out" | grep -Eq '"cpi":\[(400,800|500,1000),0'; then
  pass "with the program closed harrierctl reaches the mouse itself, which holds the last change"
else
  fail "after the program: $(cat "$work/after.out" "$work/after.err")"
fi

# The interfaces on the bus are the ones described for scripts.
home "$work/served"
start_app
for object in /org/harrierdriver/harrierdriver "$mouse/kestrel"; do
  gdbus introspect --session --xml -d "$name" -o "$object"
done >"$work/live.xml"
stop_app
if /usr/bin/python3 "$here/check_dbus_description.py" "$here/../../docs/dbus/$name.xml" "$work/live.xml"; then
  pass "the interfaces on the bus match docs/dbus/$name.xml"
else
  fail "the interfaces on the bus differ from docs/dbus/$name.xml"
fi
exit $failed
