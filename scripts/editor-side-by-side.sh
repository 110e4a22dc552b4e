#!/usr/bin/env bash
# The README's picture of the Windows and the Linux editor side by side
# (docs/editor-windows-linux.png): the Linux editor shot with
# `kandrel-host editor --screenshot` on a private Xvfb, placed right of the
# Windows editor's picture (docs/editor-base.png, shot the same way under
# Windows), composed with cairo (Debian's python3-cairo). Usage:
#   scripts/editor-side-by-side.sh [BUILD_DIR]   (default build/linux; needs Kandrel and kandrel-host)
set -euo pipefail
build=${1:-build/linux}
# A private Xvfb (sets DISPLAY, tmp and server).
source "$(dirname "$0")/private-xvfb.sh"

# A private settings folder: the default skin, whatever the user chose.
mkdir -p "$tmp/config"
XDG_CONFIG_HOME="$tmp/config" "$build/kandrel-host" editor "$build/Kandrel.so" --screenshot "$tmp/linux.png"

/usr/bin/python3 - docs/editor-base.png "$tmp/linux.png" docs/editor-windows-linux.png <<'PY'
import sys
import cairo

windows = cairo.ImageSurface.create_from_png(sys.argv[1])
linux = cairo.ImageSurface.create_from_png(sys.argv[2])
gap, caption = 12, 22
width = windows.get_width() + gap + linux.get_width()
height = caption + max(windows.get_height(), linux.get_height())
out = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
c = cairo.Context(out)
c.set_source_rgb(1, 1, 1)
c.paint()
c.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
c.set_font_size(13)
c.set_source_rgb(0.2, 0.2, 0.2)
for x, label in ((0, "Windows"), (windows.get_width() + gap, "Linux (X11)")):
    c.move_to(x + 4, 16)
    c.show_text(label)
c.set_source_surface(windows, 0, caption)
c.paint()
c.set_source_surface(linux, windows.get_width() + gap, caption)
c.paint()
out.write_to_png(sys.argv[3])
print(f"side-by-side: {width} x {height} -> {sys.argv[3]}")
PY
