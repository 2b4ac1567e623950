#!/bin/sh
# Checks the built-in assets with outside readers (file, identify, icotool, soxi), each
# against a table of what it must report. Usage: check-with-tools.sh <assets-dir>
set -u
dir=$1
failures=0

# expect <description> <expected> <actual>
expect() {
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

# file(1): the container formats.
while IFS='|' read -r name pattern; do
    [ -z "$name" ] && continue
    actual=$(file -b "$dir/$name")
    case $actual in
        $pattern) ;;
        *) expect "file $name" "$pattern" "$actual" ;;
    esac
done <<'TABLE'
minimise.bmp|PC bitmap, Windows 3.x format, 27 x 20 x 24,*cbSize 1734*
close.bmp|PC bitmap, Windows 3.x format, 40 x 20 x 24,*cbSize 2454*
menu-icons-main.bmp|PC bitmap, Windows 95/NT4 and newer format, 64 x 64 x 32*
menu-icons-updater.bmp|PC bitmap, Windows 95/NT4 and newer format, 64 x 64 x 32*
menu-icons-main-mask.bmp|PC bitmap, Windows 3.x format, 64 x 64 x 1*
menu-icons-updater-mask.bmp|PC bitmap, Windows 3.x format, 64 x 64 x 1*
exit-sound.wav|RIFF (little-endian) data, WAVE audio, Microsoft PCM, 16 bit, mono 22050 Hz
program-icon.ico|MS Windows icon resource - 6 icons, 72x72, 32 bits/pixel*
updater-icon.ico|MS Windows icon resource - 6 icons, 72x72, 32 bits/pixel*
main-window-icon.ico|MS Windows icon resource - 2 icons, 32x32, 32 bits/pixel, 16x16, 32 bits/pixel
pointer-skin.cur|MS Windows cursor resource - 1 icon, 32x32, hotspot @0x0
pointer-close.cur|MS Windows cursor resource - 1 icon, 32x32, hotspot @0x0
pointer-cancel.cur|MS Windows cursor resource - 1 icon, 32x32, hotspot @0x0
pointer-skin@2x.cur|MS Windows cursor resource - 1 icon, 64x64, hotspot @0x0
pointer-close@2x.cur|MS Windows cursor resource - 1 icon, 64x64, hotspot @0x0
pointer-cancel@2x.cur|MS Windows cursor resource - 1 icon, 64x64, hotspot @0x0
splash.gif|GIF image data, version 89a, 538 x 331
title-bar.jpg|JPEG image data*baseline*540x55, components 3
separator.jpg|JPEG image data*baseline*540x5, components 3
TABLE

# identify: format, size and frames (delay, disposal, page geometry) of the pictures.
while IFS='|' read -r name wanted; do
    [ -z "$name" ] && continue
    actual=$(identify -format '%m %wx%h %T %D %g;' "$dir/$name" 2>&1)
    expect "identify $name" "$wanted" "$actual"
done <<'TABLE'
splash.gif|GIF 538x331 50 None 538x331+0+0;GIF 48x10 50 None 538x331+220+282;GIF 48x10 50 None 538x331+253+282;
title-bar.jpg|JPEG 540x55 0 Undefined 540x55+0+0;
separator.jpg|JPEG 540x5 0 Undefined 540x5+0+0;
exit-dialog.jpg|JPEG 325x228 0 Undefined 325x228+0+0;
exit-ok.jpg|JPEG 72x32 0 Undefined 72x32+0+0;
exit-ok-hover.jpg|JPEG 72x31 0 Undefined 72x31+0+0;
exit-cancel.jpg|JPEG 72x32 0 Undefined 72x32+0+0;
exit-cancel-hover.jpg|JPEG 72x31 0 Undefined 72x31+0+0;
about.gif|GIF 320x240 0 Undefined 320x240+0+0;
about-close.gif|GIF 54x54 0 Undefined 54x54+0+0;
about-close-hover.gif|GIF 54x54 0 Undefined 54x54+0+0;
update-prompt.gif|GIF 520x320 0 Undefined 520x320+0+0;
prompt-check.gif|GIF 100x55 0 Undefined 100x55+0+0;
prompt-check-hover.gif|GIF 100x55 0 Undefined 100x55+0+0;
prompt-cancel.gif|GIF 100x55 0 Undefined 100x55+0+0;
prompt-cancel-hover.gif|GIF 100x55 0 Undefined 100x55+0+0;
updater-background.gif|GIF 520x320 0 Undefined 520x320+0+0;
label-progress.gif|GIF 96x20 0 Undefined 96x20+0+0;
label-size.gif|GIF 144x20 0 Undefined 144x20+0+0;
label-speed.gif|GIF 112x20 0 Undefined 112x20+0+0;
label-time.gif|GIF 96x20 0 Undefined 96x20+0+0;
updater-start.gif|GIF 108x38 0 Undefined 108x38+0+0;
updater-cancel.gif|GIF 76x38 0 Undefined 76x38+0+0;
TABLE

# The JPEG pictures keep full colour resolution: no chroma subsampling.
for name in title-bar.jpg separator.jpg exit-dialog.jpg exit-ok.jpg exit-ok-hover.jpg \
    exit-cancel.jpg exit-cancel-hover.jpg; do
    expect "sampling of $name" "1x1,1x1,1x1" "$(identify -format '%[jpeg:sampling-factor]' "$dir/$name")"
done

# icotool: the images of the icon and pointer files.
expect "icotool program-icon.ico" "72 32;64 32;48 32;32 32;24 32;16 32;" \
    "$(icotool -l "$dir/program-icon.ico" | sed 's/.*--width=\([0-9]*\).*--bit-depth=\([0-9]*\).*/\1 \2/' | tr '\n' ';')"
expect "icotool updater-icon.ico" "72 32;64 32;48 32;32 32;24 32;16 32;" \
    "$(icotool -l "$dir/updater-icon.ico" | sed 's/.*--width=\([0-9]*\).*--bit-depth=\([0-9]*\).*/\1 \2/' | tr '\n' ';')"
for name in pointer-skin pointer-close pointer-cancel; do
    for size in 32 64; do
        file=$name.cur
        [ "$size" = 64 ] && file=$name@2x.cur
        expect "icotool $file" \
            "--cursor --index=1 --width=$size --height=$size --bit-depth=24 --palette-size=0 --hotspot-x=0 --hotspot-y=0" \
            "$(icotool -l "$dir/$file")"
    done
done

# icotool: what each pointer draws, its mask applied: the box of its opaque pixels.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
while IFS='|' read -r name box; do
    [ -z "$name" ] && continue
    icotool -x -o "$scratch/$name.png" "$dir/$name"
    expect "drawn part of $name" "$box" "$(identify -format '%@' "$scratch/$name.png")"
done <<'TABLE'
pointer-skin.cur|13x20+0+0
pointer-close.cur|19x22+0+0
pointer-cancel.cur|20x28+0+0
pointer-skin@2x.cur|26x40+0+0
pointer-close@2x.cur|38x44+0+0
pointer-cancel@2x.cur|40x56+0+0
TABLE

# soxi: the exit sound's format and length.
expect "soxi exit-sound.wav" "22050 1 16 12351 Signed Integer PCM" \
    "$(soxi -r "$dir/exit-sound.wav") $(soxi -c "$dir/exit-sound.wav") $(soxi -b "$dir/exit-sound.wav") $(soxi -s "$dir/exit-sound.wav") $(soxi -e "$dir/exit-sound.wav")"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all outside-reader checks passed"
