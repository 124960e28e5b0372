# Sourced by the scripts under bench that run the built Zolm program: checks the tools,
# makes a scratch home in $work (which the caller made) and registers the program's modules
# there with Sonarch as the default instrument, as an installation does.
# Sets: bin (the program's folder). Defines: write_song FILE.
bin=${ZOLM_BUILD:-build/release}/bin
for tool in Zolm zolm-regsvr zolm-default-instrument zolm-install-values; do
  [ -x "$bin/$tool" ] || { echo "$(basename "$0"): $bin/$tool is not built" >&2; exit 1; }
done
command -v abc2midi >/dev/null || { echo "$(basename "$0"): abc2midi is not installed" >&2; exit 1; }

export ZOLM_HOME="$work/home" XDG_RUNTIME_DIR="$work/home" TMPDIR="$work/home" \
  XDG_DATA_HOME="$work/home/data" QT_QPA_PLATFORM=offscreen \
  QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox --disable-gpu}"
mkdir -p -m 700 "$work/home"
"$bin/zolm-regsvr" --if-changed "$bin"/*.so >/dev/null
"$bin/zolm-default-instrument" Sonarch >/dev/null
"$bin/zolm-install-values" "$bin/Skins/Zolm/skin.xml" "$bin/Skins/Zolm/menu.xml" >/dev/null

# write_song FILE: a Standard MIDI File of 60 s, 30 bars at 120 crotchets a minute: a chord
# held through each bar under a moving tune, so the song never rests.
write_song() {
  {
    printf 'X:1\nT:sixty seconds\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nV:1\n'
    for _ in $(seq 30); do printf 'c e d c|'; done
    printf '\nV:2\n'
    for _ in $(seq 30); do printf '[C,E,G,]4|'; done
    printf '\n'
  } >"$work/song.abc"
  abc2midi "$work/song.abc" -o "$1" >/dev/null
}
