#!/usr/bin/env bash
# The bag in a real window under Xvfb: "s" opens it, drawers swap with the hands by mouse
# button, the next-page arrow turns the page, Space leaves and saves; reopened, Back leaves it
# and closing the window saves again. Checks the save file's raw lines after each step.
source "$(dirname "$0")/lib/harness.sh"
e2e_need_x "$0" "$@"
e2e_init "$@"

dir=$(e2e_small_world bag)
crlf "$dir/galv.dat" <<'X'
[saakums]
bilde=saakums.bmp
lauk_sk=0
[SOMA]
KABATA1kom0=#galv_dat\zurnals\kabata1#=jaa
X
crlf "$dir/lietas.dat" <<'X'
[nekas]
bilde=\att\nekas.bmp
[maize]
bilde=\att\maize.bmp
apraksts=Maizes klaips.
[nazis]
bilde=\att\nazis.bmp
[cirvis]
bilde=\att\cirvis.bmp
X
crlf "$dir/speele.sag" <<'X'
[Somas_saturs]
kabata 1=maize
kabata 2=nazis
kabata 6=cirvis
[Stringi]
rokapakreisi=nekas
rokapalabi=nekas
X
for p in saakums att/nekas att/maize att/nazis att/cirvis; do e2e_bmp "$dir/$p.bmp"; done
save="$dir/speele.sag"

# section:key=value lines the save must hold
expect_lines() { local l; for l in "$@"; do expect_line "$save" "${l%%:*}" "${l#*:}"; done; }

e2e_start_x "$dir"
# Window pixels: the world view, and the bag over it, stand 13 pixels below the window's top.
x_click 400 300               # the view, where no field is: the world view takes the keys
x_key s                       # opens the bag at page 1
x_click 230 120 1             # drawer 1 (maize) into the left hand
x_click 360 120 3             # drawer 2 (nazis) into the right hand
x_click 717 120               # next page: entries 5..8
x_click 360 120 1             # drawer 2 of page 2 (cirvis) swaps with the left hand (maize)
x_key space                   # leaves the bag and saves

echo "== after Space"
# Input is handled in order, so a step's save shows once its last line is there.
wait_for_line "$save" Integeri 'nu= 2'
expect_lines 'Somas_saturs:kabata 1=nekas' 'Somas_saturs:kabata 2=nekas' 'Somas_saturs:kabata 6=maize' \
    'Somas_saturs:kabata 0=nekas' 'Somas_saturs:kabata 35=nekas' \
    'Stringi:rokapakreisi=cirvis' 'Stringi:rokapalabi=nazis' \
    'Integeri:kab= 2' 'Integeri:numis= 6' 'Integeri:max= 3' 'Integeri:nu= 2'
expect_line "$dir/galv.dat" zurnals kabata1=jaa   # the KABATA1 comment lines ran

x_key s                       # reopens the bag at page 1
x_click 230 120 1             # drawer 1 (nekas) takes the left hand (cirvis)
x_click 710 489               # Back

echo "== after Back"
wait_for_line "$save" Somas_saturs 'kabata 1=cirvis'
expect_lines 'Somas_saturs:kabata 1=cirvis' 'Stringi:rokapakreisi=nekas' 'Integeri:kab= 1'

echo "== after closing"
e2e_close_x
[[ $E2E_RC == 0 ]] || fail "the game ended with status $E2E_RC on closing"
expect_lines 'Somas_saturs:kabata 1=cirvis' 'Stringi:rokapakreisi=nekas' 'Stringi:rokapalabi=nazis'
e2e_show_if_failed "$dir" speele.sag

e2e_done
