#!/usr/bin/env bash
# Throughput and latency of the control server's GET routes against nginx (one
# worker) serving a static file of the same body bytes, both on loopback, both
# measured by wrk in the same run, alternating: for each route, 4 and 32
# connections, "Connection: close" and keep-alive, 10 s per run, two rounds
# (the second with nginx first). The host's festival has 600 artists on its
# day and a clock of its own that keeps a show on air at any hour.
#
# The server holds at most 8 connections per peer address, so 32 connections
# come from four wrk processes of 8, each bound to its own source address,
# 127.0.0.1 to 127.0.0.4, by a preloaded shim (wrk cannot choose it, and a
# connection to 127.0.0.N leaves from 127.0.0.1 here); ss shows where they come
# from. nginx gets exactly the same pattern. The server answers one request per connection by design,
# so with keep-alive clients it still closes after every answer while nginx
# keeps its connections.
#
# Usage: bench/http.sh [route...]   (default: /status /scenes)
# Environment: SECONDS_PER_RUN (default 10), ROUNDS (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
routes=("$@")
[ ${#routes[@]} -eq 0 ] && routes=(/status /scenes)
seconds=${SECONDS_PER_RUN:-10}
rounds=${ROUNDS:-2}

scripts/install-deps.sh
need=()
command -v wrk >/dev/null || need+=(wrk)
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || need+=(nginx-light)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing ${need[*]} for the benchmark"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCENOVO_BUILD_TESTS=OFF \
  -DSCENOVO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${SCENOVO_JOBS:-4}" --target bench_http_host bench_http_bind_source >/dev/null
bind_source=$PWD/$build/bench/bench_http_bind_source.so

work=$(mktemp -d)
host_pid=""
nginx_pid=""
cleanup() {
  if [ -n "$host_pid" ]; then kill "$host_pid" 2>/dev/null || true; wait "$host_pid" 2>/dev/null || true; fi
  if [ -n "$nginx_pid" ]; then kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

port_is_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
pick_port() {
  local port
  for port in $(seq "$1" $(($1 + 200))); do
    if port_is_free "$port"; then echo "$port"; return; fi
  done
  echo "no free port near $1" >&2
  exit 1
}
wait_for() {
  for _ in $(seq 100); do
    curl -sf -o /dev/null "$1" && return
    sleep 0.05
  done
  echo "no answer from $1" >&2
  exit 1
}

peers=(127.0.0.1 127.0.0.2 127.0.0.3 127.0.0.4)

# A fixed zone with daylight saving, as at a festival; the host's clock is its own.
app_port=$(pick_port 18901)
TZ=Europe/Paris "$build/bench/bench_http_host" "$app_port" >"$work/host.log" 2>&1 &
host_pid=$!
wait_for "http://127.0.0.1:$app_port/days"

nginx_port=$(pick_port $((app_port + 1)))
mkdir -p "$work/www" "$work/temp"
locations=""
for route in "${routes[@]}"; do
  file="$work/www/$(tr -c 'A-Za-z0-9\n' '_' <<<"$route").json"
  curl -s "http://127.0.0.1:$app_port$route" >"$file"
  locations+="    location = $route { alias $file; }"$'\n'
done
cat >"$work/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  server_tokens off;
  default_type "application/json; charset=utf-8";
  client_body_temp_path $work/temp;
  proxy_temp_path $work/temp;
  fastcgi_temp_path $work/temp;
  uwsgi_temp_path $work/temp;
  scgi_temp_path $work/temp;
  server {
    listen 127.0.0.1:$nginx_port;
$locations  }
}
CONF
"$nginx_bin" -p "$work" -e "$work/nginx-error.log" -c "$work/nginx.conf" &
nginx_pid=$!
wait_for "http://127.0.0.1:$nginx_port${routes[0]}"

# Each wrk process prints its request count, duration, errors (connect, read,
# write, status, timeout) and its latency
# at every tenth of a percent, so runs of several processes merge exactly
# enough for p50 and p99.
cat >"$work/report.lua" <<'LUA'
done = function(summary, latency, requests)
  local e = summary.errors
  io.write(string.format("requests %d %d\n", summary.requests, summary.duration))
  io.write(string.format("errors %d %d %d %d %d\n", e.connect, e.read, e.write, e.status, e.timeout))
  for i = 1, 1000 do
    io.write(string.format("latency %d\n", latency:percentile(i / 10)))
  end
end
LUA

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"
for route in "${routes[@]}"; do
  bytes=$(curl -s "http://127.0.0.1:$app_port$route" | wc -c)
  echo "GET $route: $bytes body bytes (app port $app_port, nginx port $nginx_port)"
done

# run_wrk <port> <route> <connections> <close|keep-alive>: "req/s p50_ms p99_ms errors"
run_wrk() {
  local port=$1 route=$2 connections=$3 mode=$4
  local header=()
  [ "$mode" = close ] && header=(-H "Connection: close")
  local processes=1 each=$connections
  if [ "$connections" -gt 8 ]; then
    processes=${#peers[@]}
    each=$((connections / processes))
  fi
  local pids=() i
  for ((i = 0; i < processes; i++)); do
    BIND_SOURCE=${peers[i]} LD_PRELOAD=$bind_source wrk -t2 -c"$each" -d"${seconds}s" "${header[@]}" \
      -s "$work/report.lua" "http://127.0.0.1:$port$route" >"$work/wrk.$i" 2>&1 &
    pids+=($!)
  done
  # Once per server: where its connections come from, as the kernel sees them.
  if [ "$connections" -gt 8 ] && [ ! -e "$work/shown.$port" ]; then
    sleep 1
    echo "  open to port $port by source address (ss -tn):" \
      "$(ss -Htn "( dport = :$port )" | awk '{ split($(NF - 1), a, ":"); n[a[1]]++ }
        END { for (k in n) printf "%s %d  ", k, n[k] }')" >&2
    touch "$work/shown.$port"
  fi
  for pid in "${pids[@]}"; do wait "$pid"; done
  cat "$work"/wrk.* | awk '
    $1 == "requests" { rate += $2 / ($3 / 1e6); total += $2; count[++p] = $2; next }
    $1 == "errors" { for (i = 2; i <= 6; i++) kind[i] += $i; next }
    $1 == "latency" { print $2, count[p] / 1000 > "/dev/stderr" }
    END {
      errors = "0"
      if (kind[2] + kind[3] + kind[4] + kind[5] + kind[6] > 0)
        errors = sprintf("c%d/r%d/w%d/s%d/t%d", kind[2], kind[3], kind[4], kind[5], kind[6])
      printf "%.0f %d %s\n", rate, total, errors
    }' 2>"$work/latency" >"$work/rate"
  read -r rate total errors <"$work/rate"
  sort -n "$work/latency" | awk -v total="$total" '
    { cum += $2 }
    p50 == "" && cum >= 0.50 * total { p50 = $1 }
    p99 == "" && cum >= 0.99 * total { p99 = $1 }
    END { printf "%.3f %.3f\n", p50 / 1000, p99 / 1000 }' >"$work/pct"
  read -r p50 p99 <"$work/pct"
  rm -f "$work"/wrk.*
  echo "$rate $p50 $p99 $errors"
}

declare -A sum_rps sum_p50 sum_p99
printf '%-8s %4s %-10s %5s  %-7s %10s %9s %9s %7s\n' route conn mode round server "req/s" "p50 ms" "p99 ms" errors
for ((round = 1; round <= rounds; round++)); do
  order=(app nginx)
  [ $((round % 2)) -eq 0 ] && order=(nginx app)
  for route in "${routes[@]}"; do
    for connections in 4 32; do
      for mode in close keep-alive; do
        for server in "${order[@]}"; do
          port=$app_port
          [ "$server" = nginx ] && port=$nginx_port
          read -r rps p50 p99 errors < <(run_wrk "$port" "$route" "$connections" "$mode")
          printf '%-8s %4d %-10s %5d  %-7s %10.0f %9.3f %9.3f %7s\n' \
            "$route" "$connections" "$mode" "$round" "$server" "$rps" "$p50" "$p99" "$errors"
          key="$route $connections $mode $server"
          sum_rps[$key]=$(awk -v a="${sum_rps[$key]:-0}" -v b="$rps" 'BEGIN { print a + b }')
          sum_p50[$key]=$(awk -v a="${sum_p50[$key]:-0}" -v b="$p50" 'BEGIN { print a + b }')
          sum_p99[$key]=$(awk -v a="${sum_p99[$key]:-0}" -v b="$p99" 'BEGIN { print a + b }')
        done
      done
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "mean of $rounds rounds (aim: ratio >= 1.00, app p99 < 1 ms at 4 connections)"
printf '%-8s %4s %-10s %10s %8s %8s %10s %8s %8s %6s\n' route conn mode "app req/s" p50 p99 "nginx" p50 p99 ratio
for route in "${routes[@]}"; do
  for connections in 4 32; do
    for mode in close keep-alive; do
      a="$route $connections $mode app"
      n="$route $connections $mode nginx"
      awk -v r="$route" -v c="$connections" -v m="$mode" -v k="$rounds" \
        -v ar="${sum_rps[$a]}" -v a50="${sum_p50[$a]}" -v a99="${sum_p99[$a]}" \
        -v nr="${sum_rps[$n]}" -v n50="${sum_p50[$n]}" -v n99="${sum_p99[$n]}" 'BEGIN {
          printf "%-8s %4d %-10s %10.0f %8.3f %8.3f %10.0f %8.3f %8.3f %6.2f\n",
            r, c, m, ar / k, a50 / k, a99 / k, nr / k, n50 / k, n99 / k, (nr > 0 ? ar / nr : 0) }'
    done
  done
done
