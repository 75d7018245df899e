#!/usr/bin/env bash
# Builds the optimised client once (build/release) and runs every benchmark in one go, each
# against its reference in the same run, then prints one table and writes it as JSON
# (build/release/bench/results.json). Measured by hand, not part of the test command.
#
#     bash tools/bench/run-all.sh
#
# ZELMO_BENCH_BUILD_DIR (build folder), ZELMO_JOBS (build jobs), ZELMO_BENCH_RUNS (hyperfine runs
# per start-up command, default 20). A figure that misses its goal is reported in the table
# ("met": false), it does not fail the script.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${ZELMO_BENCH_BUILD_DIR:-$root/build/release}"
jobs="${ZELMO_JOBS:-$(nproc)}"
runs="${ZELMO_BENCH_RUNS:-20}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

if ! command -v hyperfine >/dev/null || ! command -v Xvfb >/dev/null; then
  bash "$root/scripts/install-deps.sh"
fi

# The tools that need the test support library (engine, grid scroll) exist only with the tests
# configured; only the targets below are built.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZELMO_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target zelmo-desktop zelmo-server zelmo-bare-window \
  zelmo-bench-session zelmo-engine-benchmark zelmo-decode-benchmark zelmo-bundle-grouping-benchmark \
  zelmo-zip-benchmark zelmo-annotation-benchmark zelmo-grid-scroll-benchmark zelmo-fill zelmo-server-benchmark \
  zelmo-bundle-window-benchmark

client="$build/src/zelmo-desktop"
bare="$build/tools/bare_window/zelmo-bare-window"
out="$build/bench"
mkdir -p "$out"
rows="$out/rows.tsv"
: >"$rows"

# Everything the client writes (settings, record store, logs, the single-instance socket) goes
# into this private folder, never into the user's own.
work="$(mktemp -d)"
server_pid=""
xvfb_pid=""
client_pid=""
cleanup() {
  for pid in "$client_pid" "$server_pid" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A private home per situation: "fresh" has never signed in, "session" holds a stored session.
home_env() {
  local home="$work/$1"
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  echo "HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime"
}

row() { # figure program reference ratio goal unit met
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$rows"
}

echo "== reference server (demo data)"
password="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)"
mkdir -p "$work/server"
ZELMO_ADMIN_PASSWORD="$password" "$build/server/zelmo-server" --data "$work/server" --host 127.0.0.1 \
  --port 0 --demo >"$work/server.log" 2>&1 &
server_pid=$!
url=""
for _ in $(seq 1 1200); do
  url="$(sed -n 's/^listening on \(http:[^ ]*\)$/\1/p' "$work/server.log" | head -n 1)"
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; echo "the reference server stopped"; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "the reference server did not start in time"; exit 1; }
echo "listening on $url"
export ZELMO_LOCAL_SERVER="$url" ZELMO_PUBLIC_SERVER="$url"

fresh_env="$(home_env fresh)"
session_env="$(home_env session)"
# Signed in once, through the client's own services; later starts open on the home page.
printf '%s\n' "$password" | env $session_env "$build/tools/bench/zelmo-bench-session" admin

echo "== private X server"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
display=""
for _ in $(seq 1 100); do
  display="$(head -n 1 "$work/display" 2>/dev/null || true)"
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
echo "display :$display"

# Start-up: launch to the first drawn frame, the client against the bare window.
start_row() { # figure home platform
  local figure="$1" environment="$2" platform="$3" json="$out/start-$4.json"
  local platform_env="QT_QPA_PLATFORM=$platform"
  [ "$platform" = xcb ] && platform_env="QT_QPA_PLATFORM=xcb DISPLAY=:$display"
  echo "== $figure"
  hyperfine -N --style basic --warmup 3 --runs "$runs" --export-json "$json" \
    -n client "env $environment $platform_env $client --quit-after-first-frame" \
    -n bare "env $environment $platform_env $bare --quit-after-first-frame" \
    -n text "env $environment $platform_env $bare --quit-after-first-frame --with-text"
  # The second row measures the same client against a bare window that draws one line of text:
  # what any window with words in it pays for the font configuration and a font engine.
  python3 - "$json" "$figure" >>"$rows" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
ours, ref = results["client"]["median"] * 1000, results["bare"]["median"] * 1000
text = results["text"]["median"] * 1000
ratio = ours / ref
print("\t".join([sys.argv[2], f"{ours:.1f} ms", f"{ref:.1f} ms", f"{ratio:.2f}", "<= 1.5x", "ms (median)",
                 "true" if ratio <= 1.5 else "false"]))
print("\t".join([sys.argv[2] + ", vs one line of text", f"{ours:.1f} ms", f"{text:.1f} ms",
                 f"{ours / text:.2f}", "-", "ms (median)", "-"]))
EOF
}
start_row "start, sign-in page (offscreen)" "$fresh_env" offscreen signin-offscreen
start_row "start, sign-in page (xcb)" "$fresh_env" xcb signin-xcb
start_row "start, stored session to home (offscreen)" "$session_env" offscreen session-offscreen
start_row "start, stored session to home (xcb)" "$session_env" xcb session-xcb

# Idle memory: resident set once the home page with the users list has settled.
rss_of() { # program environment → kB
  env $2 QT_QPA_PLATFORM=xcb DISPLAY=":$display" "$1" >/dev/null 2>&1 &
  client_pid=$!
  sleep "${ZELMO_BENCH_SETTLE:-8}"
  local kb
  kb="$(awk '/^VmRSS:/ { print $2 }' "/proc/$client_pid/status" 2>/dev/null || true)"
  kill -TERM "$client_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
  client_pid=""
  echo "${kb:-0}"
}
echo "== idle memory (xcb)"
client_kb="$(rss_of "$client" "$session_env")"
bare_kb="$(rss_of "$bare" "$session_env")"
python3 - "$client_kb" "$bare_kb" >>"$rows" <<'EOF'
import sys
ours, ref = int(sys.argv[1]) / 1024, int(sys.argv[2]) / 1024
ratio = ours / ref if ref else 0
print("\t".join(["idle memory, home with users (xcb)", f"{ours:.1f} MB", f"{ref:.1f} MB", f"{ratio:.2f}",
                 "<= 60 MB", "MB resident", "true" if 0 < ours <= 60 else "false"]))
EOF

echo "== request engine"
QT_LOGGING_RULES='zelmo.*=false' "$build/tools/engine_benchmark/zelmo-engine-benchmark" | tee "$out/engine.txt"
awk '/^bare QNetworkAccessManager GET:/ { ref = $4 } /^request engine GET:/ { ours = $4 }
     /^ratio/ { met = ($5 <= 1.2) ? "true" : "false"
                printf "request engine GET (loopback)\t%s us\t%s us\t%.2f\t<= 1.2x\tus per request\t%s\n", ours, ref, $5, met }' \
  "$out/engine.txt" >>"$rows"

echo "== decoding"
"$build/tools/decode_benchmark/zelmo-decode-benchmark" | tee "$out/decode.txt"
awk '/^result / { printf "decode %s-bundle list reply\t%.1f us\t%.1f us\t%.2f\t-\tus (median)\t-\n", $2, $3, $4, $5 }' \
  "$out/decode.txt" >>"$rows"

echo "== bundle regrouping"
"$build/tools/bundle_grouping_benchmark/zelmo-bundle-grouping-benchmark" | tee "$out/grouping.txt"
# The value is what follows the line's "):" or last ": ".
awk '{ v = $0; sub(/^.*: +/, "", v) } /^group into days/ { ours = v } /^std::sort/ { ref = v }
     /^ratio grouping/ { printf "regroup 1,000 bundles\t%s\t%s\t%.2f\t-\tus (median)\t-\n", ours, ref, v }' \
  "$out/grouping.txt" >>"$rows"

echo "== ZIP"
"$build/tools/zip_benchmark/zelmo-zip-benchmark" | tee "$out/zip.txt"
awk -F': *' '/^zip -0:/ { split($2, a, " "); ref = a[1] " ms" } /^StoredZipWriter:/ { split($2, a, " "); ours = a[1] " ms" }
     /^throughput ratio/ { printf "ZIP of 200 MiB, throughput (higher is better)\t%s\t%s\t%.2f\t-\tms (best of 3)\t-\n", ours, ref, $2 }' \
  "$out/zip.txt" >>"$rows"

echo "== annotation"
QT_QPA_PLATFORM=offscreen "$build/tools/annotation_benchmark/zelmo-annotation-benchmark" | tee "$out/annotation.txt"
awk -F': *' '/history of 1 stroke:/ { short = $2 } /history of [0-9,]+ strokes:/ { long = $2 }
     /ratio long \/ short:/ { split($2, r, " "); met = (r[1] <= 1.5) ? "true" : "false"
       printf "annotation frame, 10,000 vs 1 stroke\t%s\t%s\t%.2f\t<= 1.5x\tms (median)\t%s\n", long, short, r[1], met }
     /^  export:/ { ex = $2 } /PNG of the bare picture:/ { png = $2 }
     /ratio export \/ bare PNG:/ { printf "annotated 12 MP export\t%s\t%s\t%.2f\t-\tms (median)\t-\n", ex, png, $2 }' \
  "$out/annotation.txt" >>"$rows"

echo "== grid scroll (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/tools/grid_scroll_benchmark/zelmo-grid-scroll-benchmark" | tee "$out/grid.txt"
awk '/^result / { met = ($3 < 16) ? "true" : "false"
       printf "grid scroll, 1,000 bundles, p99 frame\t%.2f ms\t-\t-\t< 16 ms\tms\t%s\n", $3, met
       printf "grid scroll, 1,000 bundles, p50 frame\t%.2f ms\t-\t-\t-\tms\t-\n", $2 }' \
  "$out/grid.txt" >>"$rows"

# The same screen at volume: scrolled from the first to the last of 100,000 bundles, their pages
# loading as they would (made in memory page by page, pictures from the fake network), against
# the memory after the first page; then a page of 50 answered with 1,000,000 items (loopback).
echo "== grid at volume (offscreen)"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='zelmo.*=false' \
  "$build/tools/grid_scroll_benchmark/zelmo-grid-scroll-benchmark" --volume 100000 | tee "$out/grid-volume.txt"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='zelmo.*=false' \
  "$build/tools/grid_scroll_benchmark/zelmo-grid-scroll-benchmark" --reply 1000000 | tee "$out/grid-reply.txt"
python3 - "$out/grid-volume.txt" "$out/grid-reply.txt" >>"$rows" <<'EOF'
import sys

def fields(path, kind):
    return [[float(x) for x in l.split()[1:]] for l in open(path) if l.startswith(kind + " ")][0]

def row(figure, ours, ref, ratio, goal, unit, met):
    print("\t".join([figure, ours, ref, "-" if ratio is None else f"{ratio:.2f}", goal, unit,
                     "-" if met is None else ("true" if met else "false")]))

count, first, end, p99, longest, seconds = fields(sys.argv[1], "volume")
row(f"grid scrolled through {count:,.0f} bundles, resident at the end", f"{end:.1f} MB",
    f"{first:.1f} MB first page", end / first, "<= first page + 100 MB", "MB resident", end <= first + 100)
row(f"grid scrolled through {count:,.0f} bundles, p99 late answer of a 50 ms probe", f"{p99:.1f} ms", "-", None,
    "<= 16 ms", "ms", p99 <= 16)
row(f"grid scrolled through {count:,.0f} bundles, longest stall", f"{longest:.1f} ms", "-", None, "<= 50 ms", "ms",
    longest <= 50)
row(f"grid scrolled through {count:,.0f} bundles, run time", f"{seconds:.0f} s", "-", None, "<= 600 s", "s",
    seconds <= 600)
sent, kept, stall, above, taken = fields(sys.argv[2], "reply")
row(f"page of 50 answered with {sent:,.0f} items, longest stall", f"{stall:.1f} ms", "-", None, "<= 100 ms",
    f"ms ({kept:.0f} items kept, {taken:.1f} s)", stall <= 100 and kept == 50)
row(f"page of 50 answered with {sent:,.0f} items, resident above before", f"{above:.1f} MB", "-", None,
    "<= 200 MB", "MB resident", above <= 200)
EOF

# The window of a bundle of 10,000 pictures: opened, scrolled to the end, closed and opened
# again, pictures from a counting fake network; each figure against the tiles visible or the
# memory before opening, in the same run.
echo "== bundle window of 10,000 pictures (offscreen)"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='zelmo.*=false' \
  "$build/tools/bundle_window_benchmark/zelmo-bundle-window-benchmark" 10000 | tee "$out/bundle-window.txt"
python3 - "$out/bundle-window.txt" >>"$rows" <<'EOF'
import sys

def row(figure, ours, ref, ratio, goal, unit, met):
    print("\t".join([figure, ours, ref, "-" if ratio is None else f"{ratio:.2f}", goal, unit,
                     "-" if met is None else ("true" if met else "false")]))

f = [float(x) for x in [l for l in open(sys.argv[1]) if l.startswith("bundle ")][0].split()[1:]]
count, first_ms, requests, visible, open_mb, closed_mb, open_stall, scroll_stall, again, again_visible, caches_mb, scrolled_mb = f
name = f"bundle window, {count:,.0f} pictures"
row(f"{name}, first tiles after the list", f"{first_ms:.0f} ms", "-", None, "<= 500 ms", "ms", first_ms <= 500)
row(f"{name}, picture requests on opening", f"{requests:.0f}", f"{visible:.0f} tiles visible",
    requests / visible, "<= 3x", "requests", requests <= 3 * visible)
row(f"{name}, resident above before, open", f"{open_mb:.1f} MB", "before opening", None, "<= 150 MB",
    "MB resident", open_mb <= 150)
row(f"{name}, resident above before, scrolled to the end", f"{scrolled_mb:.1f} MB", "before opening", None,
    "<= 150 MB", "MB resident", scrolled_mb <= 150)
row(f"{name}, resident above before, closed", f"{closed_mb:.1f} MB", "before opening", None, "<= 50 MB",
    f"MB resident ({caches_mb:.0f} MB in the shared picture caches)", closed_mb <= 50)
row(f"{name}, longest stall opening", f"{open_stall:.0f} ms", "-", None, "<= 50 ms", "ms", open_stall <= 50)
row(f"{name}, longest stall scrolling to the end", f"{scroll_stall:.0f} ms", "-", None, "<= 50 ms", "ms",
    scroll_stall <= 50)
row(f"{name}, picture requests on reopening", f"{again:.0f}", f"{again_visible:.0f} tiles visible",
    again / again_visible, "<= 1x", "requests", again <= again_visible)
EOF

# The reference server at volume, on folders made by zelmo-fill (about three minutes): the
# bundle list at 1,000 / 10,000 / 100,000 bundles, the report of a 1,000- and a 10,000-picture
# bundle, and resident memory a minute after a burst of uploads and thumbnails.
echo "== reference server at volume"
volume=(--server "$build/server/zelmo-server" --fill "$build/server/zelmo-fill" --work "$work/volume")
mkdir -p "$work/volume"
server_bench="$build/tools/server_benchmark/zelmo-server-benchmark"
"$server_bench" "${volume[@]}" lists 1000 10000 100000 | tee "$out/server-lists.txt"
"$server_bench" "${volume[@]}" report 1000 10000 | tee "$out/server-report.txt"
"$server_bench" "${volume[@]}" memory ld md hd | tee "$out/server-memory.txt"
python3 - "$out/server-lists.txt" "$out/server-report.txt" "$out/server-memory.txt" >>"$rows" <<'EOF'
import sys

def lines(path, kind):
    return [f[1:] for f in (l.split() for l in open(path)) if f and f[0] == kind]

lists = {int(f[0]): [float(x) for x in f[1:6]] for f in lines(sys.argv[1], "lists")}
reports = {int(f[0]): [float(x) for x in f[1:5]] for f in lines(sys.argv[2], "report")}
idle, peak, after, settled = [float(x) for x in lines(sys.argv[3], "memory")[0]]

def row(figure, ours, ref, ratio, goal, unit, met):
    print("\t".join([figure, ours, ref, "-" if ratio is None else f"{ratio:.2f}", goal, unit,
                     "-" if met is None else ("true" if met else "false")]))

large, small = lists[100000], lists[1000]
for column, figure, goal in ((1, "page 1", 1.5), (2, "last page", None), (3, "3-character search, many found", 2.0)):
    ratio = large[column] / small[column]
    row(f"bundle list {figure}, 100,000 vs 1,000 bundles", f"{large[column]:.2f} ms", f"{small[column]:.2f} ms",
        ratio, f"<= {goal}x" if goal else "-", "ms (median)", ratio <= goal if goal else None)
row("bundle list, 3-character search, few found, vs page 1 (100,000 bundles)", f"{large[4]:.2f} ms",
    f"{large[1]:.2f} ms", large[4] / large[1], "-", "ms (median)", None)
row("zelmo-fill, 100,000 bundles of 0-6 pictures", f"{large[0]:.1f} s", "-", None, "about a minute", "s",
    large[0] <= 90)
seconds, mb, report_idle, report_peak = reports[10000]
row("PDF report, 10,000 pictures, peak above idle", f"{report_peak - report_idle:.1f} MB",
    f"{report_idle:.1f} MB idle", None, "<= 150 MB", "MB resident", report_peak - report_idle <= 150)
row("PDF report, 10,000 vs 1,000 pictures", f"{seconds:.1f} s", f"{reports[1000][0]:.1f} s",
    seconds / reports[1000][0], "-", f"s ({mb:.0f} MB PDF)", None)
row("server memory a minute after 8 x 107 MB uploads and 1,920 thumbnails", f"{after:.1f} MB",
    f"{idle:.1f} MB idle", after / idle, "<= idle + 150 MB", f"MB resident (peak {peak:.0f} MB)",
    after <= idle + 150)
EOF

python3 - "$rows" "$out/results.json" <<'EOF'
import json, sys
keys = ["figure", "program", "reference", "ratio", "goal", "unit", "met"]
rows = []
for line in open(sys.argv[1]):
    cells = line.rstrip("\n").split("\t")
    if len(cells) != len(keys):
        continue
    row = dict(zip(keys, cells))
    row["ratio"] = float(row["ratio"]) if row["ratio"] not in ("-", "") else None
    row["met"] = {"true": True, "false": False}.get(row["met"])
    for key in ("reference", "goal"):
        if row[key] == "-":
            row[key] = None
    rows.append(row)
header = ["figure", "program", "reference", "ratio", "goal", "met"]
table = [[row["figure"], row["program"], row["reference"] or "-",
          "-" if row["ratio"] is None else f"{row['ratio']:.2f}", row["goal"] or "-",
          {True: "yes", False: "NO", None: "-"}[row["met"]]] for row in rows]
widths = [max(len(str(line[i])) for line in [header] + table) for i in range(len(header))]
print()
print("  ".join(h.ljust(w) for h, w in zip(header, widths)))
print("  ".join("-" * w for w in widths))
for cells in table:
    print("  ".join(str(c).ljust(w) for c, w in zip(cells, widths)))
json.dump(rows, open(sys.argv[2], "w"), indent=2, ensure_ascii=False)
print()
print("results:", sys.argv[2])
missed = [r["figure"] for r in rows if r["met"] is False]
if missed:
    print("goals missed (findings, not failures):", "; ".join(missed))
EOF
