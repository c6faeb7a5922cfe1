#!/usr/bin/env bash
# The demo world's views, entered by the real binary with no display: each view's picture loads,
# its entry is recorded in the save, and its entry script leaves its variables. A run starts at a
# saved view; the start view's entry script, which runs after it, ends the game ("-beigt-").
source "$(dirname "$0")/lib/harness.sh"
e2e_init "$@"

# A copy of the demo whose start view ends the game after its own entry script.
world_ending_at_start() { # name
    local dir
    dir=$(e2e_demo_world "$1")
    ini_put "$dir/Galvenais.dat" krasts daudzums 8
    ini_put "$dir/Galvenais.dat" krasts krastskom8 "-beigt-"
    echo "$dir"
}

# name | saved view ("" = first start) | lines the save must hold afterwards (section:key=value; ...)
cases=(
  "first|  |Viskas:skats=krasts;Viskas:bilde=Att\\Krasts.jpg;Mainiigie:biju_krastaa=1;Somas_saturs:kabata 1=maize"
  "shore-again|krasts2|Viskas:skats=krasts2;Viskas:bilde=Att\\Krasts2.jpg"
  "forest|mezs|Viskas:skats=mezs;Viskas:bilde=Att\\Mezs.jpg;Mainiigie:biju_mezhaa=1;laiks:laiks0=1"
  "hut|maaja|Viskas:skats=maaja;Viskas:bilde=Att\\Maaja.jpg;Mainiigie:redzeets_sapnis=1"
  "cave|ala|Viskas:skats=ala;Viskas:bilde=Att\\Ala.jpg"
  "pier|mols|Viskas:skats=mols;Viskas:bilde=Att\\Mols.jpg;Mainiigie:biju_molaa=1"
)

for row in "${cases[@]}"; do
    IFS='|' read -r name saved expected <<< "$row"
    saved="${saved// /}"
    echo "== $name"
    dir=$(world_ending_at_start "$name")
    save="$dir/Speeleetaajs.sag"
    if [[ -n "$saved" ]]; then
        # A later start: the shore was seen already, so its entry script takes the short branch.
        printf '[Viskas]\r\nskats=%s\r\n[Mainiigie]\r\nbiju_krastaa=1\r\n' "$saved" > "$save"
    fi
    e2e_run_headless "$dir" 20
    [[ $E2E_RC == 0 ]] || fail "$name: exit code $E2E_RC ($(tail -c 300 "$dir/.stderr"))"
    IFS=';' read -ra lines <<< "$expected"
    for l in "${lines[@]}"; do expect_line "$save" "${l%%:*}" "${l#*:}"; done
    expect_crlf "$save"
    # The game ended at once: the start-up's later steps (money, the bag) never ran.
    expect_no_key "$save" vispar nauda
    if [[ -n "$saved" ]]; then
        # The shore's second-visit branch puts nothing into the bag.
        expect_no_key "$save" Somas_saturs "kabata 1"
    fi
done

e2e_done
