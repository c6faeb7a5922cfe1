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
    ini_put "$dir/Galvenais.dat" krasts daudzums 9
    ini_put "$dir/Galvenais.dat" krasts krastskom9 "-beigt-"
    echo "$dir"
}

# name | saved view ("" = first start) | lines the save must hold afterwards (section:key=value; ...)
cases=(
  "first|  |Viskas:skats=krasts;Viskas:bilde=Att\\Krasts.jpg;Mainiigie:biju_krastaa=1;Somas_saturs:kabata 1=maize;vispar:nauda= 10"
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
    e2e_run_headless "$dir"
    [[ $E2E_RC == 0 ]] || fail "$name: exit code $E2E_RC ($(tail -c 300 "$dir/.stderr"))"
    IFS=';' read -ra lines <<< "$expected"
    for l in "${lines[@]}"; do expect_line "$save" "${l%%:*}" "${l#*:}"; done
    expect_crlf "$save"
    # The game ended at once: the start-up's later steps (money, the bag) never ran. The money
    # of a first start is the shore's own gift, in blank number text, not the start-up's "0".
    if [[ -n "$saved" ]]; then
        expect_no_key "$save" vispar nauda
        # The shore's second-visit branch puts nothing into the bag.
        expect_no_key "$save" Somas_saturs "kabata 1"
    fi
done

# The media and items the data names, as committed. A GIF's size is in its header.
gif_size() { # file: "<width>x<height>", or nothing when it is not a GIF
    [[ $(head -c 6 "$1" 2>/dev/null) == GIF8[79]a ]] || return 1
    od -An -tu1 -j6 -N4 "$1" | awk '{ print $1 + 256 * $2 "x" $3 + 256 * $4 }'
}
world="$E2E_SRC/data/demo"

echo "== item pictures"
# Every item has a GIF picture for the drawers, hands and slots, as large as a container or
# market slot (101 x 91), which shows it unscaled; "bilde" is appended to the program folder
# with no separator of its own, so it begins with "\".
for id in nekas nazis atsleega maize parasts_cirvis rieksts guns zaglis meistars pavahrs; do
    pic=$(ini_raw "$world/Prieksmeti.dat" "$id" bilde) || { fail "$id: no picture"; continue; }
    [[ $pic == \\* ]] || fail "$id: picture $pic does not begin with \\"
    size=$(gif_size "$world${pic//\\//}") && [[ $size == 101x91 ]] && pass "$id: $pic" \
        || fail "$id: $pic is not a 101x91 GIF (${size:-missing})"
done

echo "== slots hold known items"
# file | section | slot keys (the container's and market's "vieta1", the fight's "vieta 1", the
# chest's "veeta1")
slots=(
  "Buutnes.dat|Vecis|vieta1 vieta2 vieta3 vieta4 vieta5 vieta6 vieta7 vieta8"
  "Buutnes.dat|vilks|vieta 1,vieta 2,vieta 3,vieta 4,vieta 5,vieta 6,vieta 7,vieta 8"
  "Buutnes.dat|vilks|vieta1 vieta2"
  "Kastes.dat|lade|veeta1 veeta2"
  "Kastes.dat|skapis|veeta1 veeta2"
)
for row in "${slots[@]}"; do
    IFS='|' read -r file section keys <<< "$row"
    [[ $keys == *,* ]] && IFS=',' read -ra list <<< "$keys" || read -ra list <<< "$keys"
    for key in "${list[@]}"; do
        item=$(ini_raw "$world/$file" "$section" "$key") || { fail "[$section] $key missing"; continue; }
        ini_raw "$world/Prieksmeti.dat" "$item" bilde > /dev/null \
            || fail "[$section] $key=$item: no such item"
    done
done
expect_line "$world/Buutnes.dat" Vecis "nauda= 50"   # the trader's money, blank number text

echo "== the wolf's fight reaction pictures"
# Kars\<kind>\<item of the striking hand>\T (hit) or N (miss)\<1..3>.gif, as wide as the world
# view and 6570 twips high, for every item the demo can put into a hand for the fight.
kind=$(ini_raw "$world/Buutnes.dat" vilks suga)
[[ $kind == Vilks ]] || fail "the wolf's kind is '$kind'"
bad=0
for item in nekas nazis parasts_cirvis; do
    for result in T N; do
        for n in 1 2 3; do
            f="$world/Kars/$kind/$item/$result/$n.gif"
            size=$(gif_size "$f") && [[ $size == 801x438 ]] \
                || { fail "${f#"$world"/} is not an 801x438 GIF (${size:-missing})"; bad=1; }
        done
    done
done
(( bad )) || pass "18 reaction pictures of 801x438 under Kars/$kind"

e2e_done
