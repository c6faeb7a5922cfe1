#!/usr/bin/env bash
# The demo's timed content on the real clock, with no display: the dream movie in the hut plays
# every step (both pictures load) to its closing view, and the forest's alarm clock fires after
# its 20 seconds and runs its clock script. Both runs go side by side in their own folders.
source "$(dirname "$0")/lib/harness.sh"
e2e_init "$@"

saved_at() { # save file, view
    printf '[Viskas]\r\nskats=%s\r\n[Mainiigie]\r\nbiju_krastaa=1\r\n' "$2" > "$1"
}

# Movie: the closing view is redirected to a view that records itself and ends the game.
movie=$(e2e_demo_world movie)
saved_at "$movie/Speeleetaajs.sag" maaja
ini_put "$movie/Galvenais.dat" Sapnis solis5 "viss beigas"
crlf_append "$movie/Galvenais.dat" <<'EOF'
[beigas]
bilde=Att\Maaja.jpg
daudzums=0
beigaskom0=-beigt-
EOF

# Alarm: the clock script's closing "stop" becomes the end of the game.
alarm=$(e2e_demo_world alarm)
saved_at "$alarm/Speeleetaajs.sag" mezs
ini_put "$alarm/Galvenais.dat" pulkstenis0 solis2 "-beigt-"

start=$SECONDS
e2e_run_headless "$movie" 90 & mp=$!
e2e_run_headless "$alarm" 90 & ap=$!
wait $mp; movie_rc=$?
wait $ap; alarm_rc=$?

echo "== movie"
[[ $movie_rc == 0 ]] || fail "movie run ended with $movie_rc: $(tail -c 300 "$movie/.stderr")"
expect_line "$movie/Speeleetaajs.sag" Viskas skats=beigas
expect_line "$movie/Speeleetaajs.sag" Mainiigie redzeets_sapnis=1

echo "== alarm"
[[ $alarm_rc == 0 ]] || fail "alarm run ended with $alarm_rc: $(tail -c 300 "$alarm/.stderr")"
# "laiks(20000)0": alarm 0, armed on the first forest visit and cleared when it fired.
expect_line "$alarm/Speeleetaajs.sag" laiks laiks0=0
expect_line "$alarm/Speeleetaajs.sag" Viskas skats=mezs
(( SECONDS - start >= 19 )) || fail "the alarm fired after $((SECONDS - start))s, before its 20 seconds"

e2e_done
