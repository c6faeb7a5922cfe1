#!/usr/bin/env bash
# Both programs started where there is no display (no X, no Wayland, SDL_VIDEODRIVER not set, as
# from a text console or over ssh; or an X display whose server is gone) end at once with status
# 1 and say there is no display, instead of running on unseen.
source "$(dirname "$0")/lib/harness.sh"
e2e_init "$@"

# No compositor's socket in the default place either.
runtime="$E2E_TMP/runtime"
mkdir "$runtime" && chmod 700 "$runtime"
# A display number no X server answers on.
gone=99
while [[ -e /tmp/.X11-unix/X$gone || -e /tmp/.X$gone-lock ]]; do gone=$((gone + 1)); done

# One run: the program (Tuvolk or intro) and the DISPLAY it is given ("" for none).
run_case() { # name program display
    local name=$1 prog=$2 display=$3 dir status=0
    if [[ $prog == Tuvolk ]]; then dir=$(e2e_demo_world "$name"); else dir=$(e2e_intro_show "$name"); fi
    local vars=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime" SDL_AUDIODRIVER=dummy)
    [[ -n $display ]] && vars+=(DISPLAY="$display")
    # The limit only keeps a program that runs on unseen from holding the test: it is waited for.
    ( cd "$dir" && exec env "${vars[@]}" timeout -k 5 "$E2E_WAIT" "$E2E_BIN/$prog" \
        > "$dir/.stdout" 2> "$dir/.stderr" ) || status=$?
    if (( status == 124 || status == 137 )); then
        fail "$name: $prog still ran after ${E2E_WAIT}s"
    elif (( status != 1 )); then
        fail "$name: $prog ended with status $status, wanted 1"
    else
        pass "$name: $prog ended with status 1"
    fi
    grep -q "no display" "$dir/.stderr" && pass "$name: it said there is no display" \
        || fail "$name: no word of a missing display: $(tail -c 300 "$dir/.stderr")"
    [[ $prog == intro && -e $dir/timeline.txt ]] && fail "$name: the intro played and wrote timeline.txt"
    e2e_show_if_failed "$dir"
}

#        name            program  display
run_case game_none       Tuvolk   ""
run_case game_gone       Tuvolk   ":$gone"
run_case intro_none      intro    ""
run_case intro_gone      intro    ":$gone"
e2e_done
