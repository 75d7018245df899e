#!/usr/bin/env python3
"""Draws the three language flags of the language chooser as 140 x 140 PNG files.

The flags are square tiles with rounded corners, so that they sit evenly in a row whatever
the real proportions of each flag are. Every pixel is averaged over a grid of samples, which
gives smooth edges without any image library: the PNG is written with zlib and struct only.

Usage: make_flags.py [output folder]   (default: res/assets/images next to this script)
"""

import math
import os
import struct
import sys
import zlib

SIZE = 140
SAMPLES = 4  # per axis, per pixel
CORNER = 16  # radius of the rounded corners, in pixels

WHITE = (255, 255, 255)


def rounded_square(x, y):
    """True when the point lies inside the tile's rounded outline."""
    cx = min(max(x, CORNER), SIZE - CORNER)
    cy = min(max(y, CORNER), SIZE - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER ** 2


# --- Germany: black, red and gold in three equal horizontal bands. -------------------------

def germany(x, y):
    band = int(3 * y / SIZE)
    return ((0, 0, 0), (221, 0, 0), (255, 206, 0))[min(band, 2)]


# --- United Kingdom: the Union Flag laid out on a square, centred on its crosses. ----------

UK_BLUE = (1, 33, 105)
UK_RED = (200, 16, 46)


def united_kingdom(x, y):
    unit = SIZE / 30.0  # the flag's own unit: its height is 30 units
    # Coordinates about the centre with the y axis pointing up.
    px = x - SIZE / 2
    py = SIZE / 2 - y
    colour = UK_BLUE
    # St Andrew's and St Patrick's saltires. For each diagonal, `across` is the signed
    # distance from it and `along` tells which of its two arms is nearer. The red band lies
    # beside the centre line of each arm, on its anticlockwise side, so that a narrow white
    # border remains on that side and a wide one on the other (the counterchange).
    diagonals = (
        ((py - px) / math.sqrt(2), px + py),  # through the top-right and bottom-left corners
        (-(py + px) / math.sqrt(2), py - px),  # through the top-left and bottom-right corners
    )
    for across, along in diagonals:
        if abs(across) < 3 * unit:
            colour = WHITE
        side = across if along > 0 else -across
        if 0 < side < 2 * unit:
            colour = UK_RED
    # St George's cross over everything, with its white border.
    if abs(px) < 5 * unit or abs(py) < 5 * unit:
        colour = WHITE
    if abs(px) < 3 * unit or abs(py) < 3 * unit:
        colour = UK_RED
    return colour


# --- Croatia: red, white and blue bands with a simplified chequered shield. ----------------

HR_RED = (255, 0, 0)
HR_BLUE = (23, 23, 150)
HR_LIGHT_BLUE = (0, 147, 221)

SHIELD_LEFT = 46.0
SHIELD_RIGHT = 94.0
SHIELD_TOP = 46.0
SHIELD_STRAIGHT = 84.0  # the sides run straight down to here, then curve to the point
SHIELD_BOTTOM = 110.0
CROWN_BOTTOM = 44.0
CROWN_TOP = 32.0


def inside_shield(x, y):
    if not (SHIELD_LEFT <= x <= SHIELD_RIGHT and SHIELD_TOP <= y <= SHIELD_BOTTOM):
        return False
    if y <= SHIELD_STRAIGHT:
        return True
    # Below the straight part the outline follows two arcs meeting at the bottom point.
    half = (SHIELD_RIGHT - SHIELD_LEFT) / 2
    centre = (SHIELD_LEFT + SHIELD_RIGHT) / 2
    depth = SHIELD_BOTTOM - SHIELD_STRAIGHT
    t = (y - SHIELD_STRAIGHT) / depth
    reach = half * math.sqrt(max(0.0, 1 - t * t))
    return abs(x - centre) <= reach


def shield_colour(x, y):
    # 5 x 5 squares beginning with red at the top left; each square is a fifth of the width.
    square = (SHIELD_RIGHT - SHIELD_LEFT) / 5
    column = int((x - SHIELD_LEFT) / square)
    row = int((y - SHIELD_TOP) / square)
    return HR_RED if (column + row) % 2 == 0 else WHITE


def crown_colour(x, y):
    """Five small rounded shields along the top of the arms, alternately dark and light blue."""
    width = (SHIELD_RIGHT - SHIELD_LEFT) / 5
    if not (SHIELD_LEFT <= x < SHIELD_RIGHT and CROWN_TOP <= y <= CROWN_BOTTOM):
        return None
    index = int((x - SHIELD_LEFT) / width)
    left = SHIELD_LEFT + index * width
    inset = 0.8
    if not (left + inset <= x <= left + width - inset):
        return None
    # The middle ones stand a little taller, as on the real crown.
    top = CROWN_TOP + abs(index - 2) * 2.0
    if y < top:
        return None
    radius = (width - 2 * inset) / 2
    cx = left + width / 2
    if y < top + radius and (x - cx) ** 2 + (y - (top + radius)) ** 2 > radius ** 2:
        return None
    return HR_BLUE if index % 2 == 0 else HR_LIGHT_BLUE


def croatia(x, y):
    crown = crown_colour(x, y)
    if crown:
        return crown
    if inside_shield(x, y):
        border = 1.6
        if not inside_shield(x - border, y) or not inside_shield(x + border, y) or \
                not inside_shield(x, y + border) or y < SHIELD_TOP + border:
            return HR_RED
        return shield_colour(x, y)
    band = int(3 * y / SIZE)
    return (HR_RED, WHITE, HR_BLUE)[min(band, 2)]


# --- Rendering and PNG output. --------------------------------------------------------------

def render(paint):
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray([0])  # filter type "none"
        for px in range(SIZE):
            red = green = blue = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    if not rounded_square(x, y):
                        continue
                    r, g, b = paint(x, y)
                    red += r
                    green += g
                    blue += b
                    covered += 1
            if covered:
                row += bytes((red // covered, green // covered, blue // covered,
                              round(255 * covered / SAMPLES ** 2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, pixels):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(pixels, 9)))
        out.write(chunk(b"IEND", b""))


FLAGS = {"de.png": germany, "uk.png": united_kingdom, "hv.png": croatia}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "res", "assets", "images")
    folder = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    for name, paint in FLAGS.items():
        path = os.path.join(folder, name)
        write_png(path, render(paint))
        print(path)


if __name__ == "__main__":
    main()
