# The demo's local server, which the members that scripts/run starts share. Sourced, not run.
#
# Set before use: bin (where korvo-server is), demo (what it serves) and state (a folder for its locks and log).
# Every member holds descriptor 7 on members.lock; descriptor 9 on door.lock lets only one at a time start or
# stop the server, and the server holds server.lock for as long as it runs.

usual_port=2000

server_runs() { [[ -f $state/server.lock ]] && ! flock -n "$state/server.lock" true; }

# start_server PORT: succeeds once the server has said where it listens.
start_server() {
  : >"$state/server.log"
  (
    flock 6
    exec setsid "$bin/korvo-server" --port "$1" --root "$demo"
  ) 6>"$state/server.lock" 7>&- 9>&- </dev/null >>"$state/server.log" 2>&1 &
  local server=$!
  echo "$server" >"$state/server.pid"
  until grep -q 'listening on' "$state/server.log"; do
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.05
  done
  watch_server "$server"
}

# A member that is killed cannot stop the server, so a watcher ends it once no member is left.
watch_server() {
  (
    exec 3>"$state/door.lock"
    while kill -0 "$1" 2>/dev/null; do
      flock "$state/members.lock" true
      flock 3
      if flock -n "$state/members.lock" true; then
        kill "$1" 2>/dev/null || true
        flock "$state/server.lock" true
        exit
      fi
      flock -u 3
    done
  ) 6>&- 7>&- 8<&- 9>&- </dev/null >/dev/null 2>&1 &
}

# Sets site to the server's address, and starts the server unless it runs already.
join_server() {
  mkdir -p "$state"
  exec 7>"$state/members.lock" 9>"$state/door.lock"
  flock 9
  flock --shared 7
  trap leave_server EXIT
  if ! server_runs; then
    say "starting the local server"
    if ! start_server $usual_port; then
      local refusal
      refusal=$(tail -n 1 "$state/server.log")  # what the server read comes before
      start_server 0 || fail "$refusal"$'\n'"$(cat "$state/server.log")"
      say "port $usual_port cannot be had (${refusal#korvo-server: }), so the local server listens on port" \
        "$(sed -n 's/.*listening on .*://p' "$state/server.log"); every member that scripts/run starts meets there"
    fi
  fi
  site=http://$(sed -n 's/.*listening on //p' "$state/server.log")
  flock -u 9
}

leave_server() {
  flock 9
  if flock -n 7 && server_runs; then
    kill "$(cat "$state/server.pid")"
    flock "$state/server.lock" true
  fi
}
