#!/usr/bin/env bash
# Throughput and p99 latency of the control server's GET /status against nginx
# (one worker) serving a static JSON file of the same size, both on loopback,
# measured by wrk in the same run: 4 connections, "Connection: close", 5 s per
# run, two runs each, alternating. Builds the bench host in build-bench/.
# Usage: bench/http.sh [path]   (default /status; any GET route of the API)
set -euo pipefail
route=${1:-/status}
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCENOVO_BUILD_TESTS=OFF \
  -DSCENOVO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_http_host >/dev/null

nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
work=$(mktemp -d)
host_pid=""
nginx_pid=""
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

port_is_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
pick_port() {
  local port
  for port in $(seq "$1" $(($1 + 200))); do
    if port_is_free "$port"; then echo "$port"; return; fi
  done
  echo "no free port near $1" >&2; exit 1
}
wait_for() {
  for _ in $(seq 100); do
    curl -sf -o /dev/null "$1" && return
    sleep 0.05
  done
  echo "no answer from $1" >&2; exit 1
}

app_port=$(pick_port 18901)
"$build/bench/bench_http_host" "$app_port" >"$work/host.log" 2>&1 &
host_pid=$!
wait_for "http://127.0.0.1:$app_port$route"

nginx_port=$(pick_port $((app_port + 1)))
mkdir -p "$work/www" "$work/temp"
curl -s "http://127.0.0.1:$app_port$route" >"$work/www/body.json"
cat >"$work/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/temp;
  proxy_temp_path $work/temp;
  fastcgi_temp_path $work/temp;
  uwsgi_temp_path $work/temp;
  scgi_temp_path $work/temp;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    location / { default_type "application/json; charset=utf-8"; try_files /body.json =404; }
  }
}
CONF
"$nginx_bin" -p "$work" -e "$work/nginx-error.log" -c "$work/nginx.conf" &
nginx_pid=$!
wait_for "http://127.0.0.1:$nginx_port$route"

body_bytes=$(wc -c <"$work/www/body.json")
echo "GET $route body: $body_bytes bytes (app port $app_port, nginx port $nginx_port)"

# wrk prints "Requests/sec: N" and, with --latency, "99%  <value><unit>".
run_wrk() {
  local out
  out=$(wrk -t2 -c4 -d5s -H "Connection: close" --latency "http://127.0.0.1:$1$route")
  if grep -qE 'Non-2xx|Socket errors' <<<"$out"; then
    grep -E 'Non-2xx|Socket errors' <<<"$out" >&2
  fi
  local rps p99
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out" | awk '
    /us$/ {sub(/us$/, ""); printf "%.3f", $0 / 1000; next}
    /ms$/ {sub(/ms$/, ""); printf "%.3f", $0; next}
    /s$/  {sub(/s$/, "");  printf "%.3f", $0 * 1000; next}')
  echo "$rps $p99"
}

declare -a app_rps app_p99 nginx_rps nginx_p99
for round in 1 2; do
  read -r rps p99 < <(run_wrk "$app_port")
  app_rps+=("$rps"); app_p99+=("$p99")
  printf 'run %d  scenovo  %10.0f req/s  p99 %7.3f ms\n' "$round" "$rps" "$p99"
  read -r rps p99 < <(run_wrk "$nginx_port")
  nginx_rps+=("$rps"); nginx_p99+=("$p99")
  printf 'run %d  nginx    %10.0f req/s  p99 %7.3f ms\n' "$round" "$rps" "$p99"
done

mean() { awk '{ s = 0; for (i = 1; i <= NF; i++) s += $i; printf "%.3f", s / NF }' <<<"$*"; }
a_rps=$(mean "${app_rps[@]}"); n_rps=$(mean "${nginx_rps[@]}")
a_p99=$(mean "${app_p99[@]}"); n_p99=$(mean "${nginx_p99[@]}")
printf 'mean     scenovo  %10.0f req/s  p99 %7.3f ms\n' "$a_rps" "$a_p99"
printf 'mean     nginx    %10.0f req/s  p99 %7.3f ms\n' "$n_rps" "$n_p99"
awk -v a="$a_rps" -v n="$n_rps" -v p="$a_p99" 'BEGIN {
  printf "ratio scenovo/nginx: %.2f (aim >= 1.00); scenovo p99 %.3f ms (aim < 1 ms)\n", a / n, p }'
