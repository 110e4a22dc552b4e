// Text through Pango for the cairo canvas: measuring and drawing with the
// layouts' font names ("Segoe UI", "Tahoma"), which fontconfig answers with a
// font the system has (DejaVu Sans on a Debian desktop when the named one is
// missing). TFont::Height is the character height in pixels, as on Windows:
// the font's em size, without the line's internal leading.
//
// One font map, one Pango context and the font descriptions are kept for the
// whole process. Any thread may call these functions, one at a time or not:
// a lock serialises them, so an editor thread of our own and a host's
// user-interface thread never use the Pango objects together. Never called on
// the processing path.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "ui/Canvas.h"
#include "ui/UiTypes.h"

namespace kandrel::ui::cairo {

// The size of Text (UTF-8) on one line in Font: the width of its logical
// extents and the height of a line (also for an empty text). "&" counts as an
// ordinary character.
TSize MeasureText(const std::string& Text, const TFont& Font);

// Draws Text in Font (its colour) inside Rect (Context's user space), placed
// by Flags as the Win32 text-drawing function places it: left, centred or
// right; vertically centred with tfSingleLine|tfVCenter, else at the top;
// lines broken only at line breaks (tfSingleLine: never); "&" marks the next
// character as a mnemonic (underlined; "&&" is one "&") unless tfNoPrefix;
// with tfEndEllipsis a line too wide ends in "…". Nothing outside Rect or
// Context's clip is drawn.
void DrawText(cairo_t* Context, const std::string& Text, const TRect& Rect, const TFont& Font, TTextFlags Flags);

// The family list a font name is asked for with (Name, then the fallbacks).
std::string FamilyListOf(const std::string& Name);

}  // namespace kandrel::ui::cairo
