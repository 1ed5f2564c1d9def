#!/usr/bin/env python3
"""Reads a screenshot of the card table and says which buttons its title bar offers.

The table is found by its green (0, 128, 0); the title bar lies above it and its menu bar.
Buttons are glyphs at the title bar's right end: counted as runs of columns with pixels
far from their row's colour, in the frame's rows above the table and the columns of its
last 110 pixels. Fails unless
the table has the width it is designed for and its title bar offers at most two buttons
(close, and minimise where the frame draws it): a third is a maximise button.

usage: titlebar_buttons.py WIDTH HEIGHT TABLE_WIDTH < raw RGB pixels
"""
import sys

width, height, table_width = (int(a) for a in sys.argv[1:4])
data = sys.stdin.buffer.read()
if len(data) != width * height * 3:
    sys.exit(f"FAIL: {len(data)} bytes of pixels for a {width}x{height} picture")


def pixel(x, y):
    i = (y * width + x) * 3
    return data[i], data[i + 1], data[i + 2]


green = [(x, y) for y in range(height) for x in range(width) if pixel(x, y) == (0, 128, 0)]
if not green:
    sys.exit("FAIL: no card table in the picture")
left = min(x for x, _ in green)
right = max(x for x, _ in green)
top = min(y for _, y in green)
if right - left + 1 != table_width:
    sys.exit(f"FAIL: the table is {right - left + 1} px wide, not {table_width}")

# The menu bar and the title bar: the rows of the frame among the 50 above the table, told
# from the desktop behind by their neutral grey at the left end of the searched columns.
# A glyph is drawn in a colour far from its row's (grey on an inactive window, black on an
# active one).
first = max(0, right - 110)
dark_columns = set()
for y in range(max(0, top - 50), top):
    background = pixel(first, y)
    if max(background) - min(background) > 4:
        continue
    for x in range(first, min(width, right + 3)):
        if max(abs(a - b) for a, b in zip(pixel(x, y), background)) > 40:
            dark_columns.add(x)
buttons = 0
last = None
for x in sorted(dark_columns):
    if last is None or x - last > 3:
        buttons += 1
    last = x
print(f"table at {left},{top}, {right - left + 1} px wide; {buttons} button(s) in its title bar")
if buttons == 0:
    sys.exit("FAIL: the title bar has no close button")
if buttons > 2:
    sys.exit("FAIL: the title bar offers more than close and minimise (a maximise button)")
