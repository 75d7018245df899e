#!/usr/bin/env python3
"""Draws the sign-in picture res/assets/images/employee.png: a flat illustration of a
worker in a yellow helmet and safety vest holding a tablet, in the app's yellow and greys,
on a transparent ground. Standard library only (a small signed-distance rasteriser and a
zlib PNG writer), so the picture can be rebuilt anywhere:

    python3 tools/pictures/make_employee.py [out.png]
"""
import math
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 720, 1000

YELLOW = 0xF4BB16
YELLOW_DARK = 0xD9A10F
GREY_DARK = 0x3C3C3C
GREY = 0x656565
GREY_MID = 0xA3A3A3
GREY_LIGHT = 0xC6C6C6
GREY_PALE = 0xE3E3E3
GREY_WHITE = 0xF6F6F6
SKIN = 0xE8CFB5
WHITE = 0xFFFFFF

# Premultiplied RGBA, one float each.
canvas = [0.0] * (WIDTH * HEIGHT * 4)


def paint(colour, bbox, distance, alpha=1.0):
    """Covers the pixels whose centre lies inside the shape (distance < 0), with a one-pixel
    soft edge, blending the colour over what is there."""
    r = ((colour >> 16) & 255) / 255.0
    g = ((colour >> 8) & 255) / 255.0
    b = (colour & 255) / 255.0
    x0, y0, x1, y1 = bbox
    x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
    x1, y1 = min(WIDTH, int(x1) + 2), min(HEIGHT, int(y1) + 2)
    for y in range(y0, y1):
        py = y + 0.5
        row = y * WIDTH
        for x in range(x0, x1):
            d = distance(x + 0.5, py)
            if d >= 0.5:
                continue
            cover = alpha * (1.0 if d <= -0.5 else 0.5 - d)
            i = (row + x) * 4
            keep = 1.0 - cover
            canvas[i] = r * cover + canvas[i] * keep
            canvas[i + 1] = g * cover + canvas[i + 1] * keep
            canvas[i + 2] = b * cover + canvas[i + 2] * keep
            canvas[i + 3] = cover + canvas[i + 3] * keep


def circle(colour, cx, cy, radius, alpha=1.0):
    paint(colour, (cx - radius, cy - radius, cx + radius, cy + radius),
          lambda x, y: math.hypot(x - cx, y - cy) - radius, alpha)


def ellipse(colour, cx, cy, rx, ry, alpha=1.0):
    def distance(x, y):
        # Scaled distance: close enough to the true one for soft edges.
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)
    paint(colour, (cx - rx, cy - ry, cx + rx, cy + ry), distance, alpha)


def rounded_rect(colour, left, top, right, bottom, radius, angle=0.0, alpha=1.0):
    """A rectangle with rounded corners, turned by `angle` degrees about its centre."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hw, hh = (right - left) / 2 - radius, (bottom - top) / 2 - radius
    cos_a, sin_a = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def distance(x, y):
        dx, dy = x - cx, y - cy
        lx, ly = abs(dx * cos_a + dy * sin_a) - hw, abs(-dx * sin_a + dy * cos_a) - hh
        outside = math.hypot(max(lx, 0.0), max(ly, 0.0))
        return outside + min(max(lx, ly), 0.0) - radius

    reach = math.hypot(right - left, bottom - top) / 2 + 2
    paint(colour, (cx - reach, cy - reach, cx + reach, cy + reach), distance, alpha)


def capsule(colour, ax, ay, bx, by, radius, alpha=1.0):
    """A thick line with round ends."""
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy

    def distance(x, y):
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / length2))
        return math.hypot(x - ax - vx * t, y - ay - vy * t) - radius

    paint(colour, (min(ax, bx) - radius, min(ay, by) - radius, max(ax, bx) + radius, max(ay, by) + radius),
          distance, alpha)


def half_disc(colour, cx, cy, radius):
    """The upper half of a disc (the helmet's shell)."""
    def distance(x, y):
        return max(math.hypot(x - cx, y - cy) - radius, y - cy)
    paint(colour, (cx - radius, cy - radius, cx + radius, cy), distance)


def draw():
    # Backdrop: a pale disc and the shadow the figure stands on.
    circle(GREY_PALE, 360, 540, 330)
    circle(GREY_WHITE, 360, 540, 285)
    ellipse(GREY_LIGHT, 360, 945, 190, 26)

    # Legs and boots.
    capsule(GREY, 315, 700, 305, 905, 42)
    capsule(GREY, 405, 700, 415, 905, 42)
    rounded_rect(GREY_DARK, 245, 895, 345, 945, 22)
    rounded_rect(GREY_DARK, 375, 895, 475, 945, 22)

    # Arms behind the body (sleeves), then the shirt and the vest.
    capsule(GREY_MID, 262, 470, 232, 620, 38)
    capsule(GREY_MID, 458, 470, 488, 620, 38)
    rounded_rect(GREY_MID, 245, 420, 475, 735, 70)
    rounded_rect(YELLOW, 258, 440, 462, 735, 58)
    # The shirt shows down the middle between the vest's halves.
    rounded_rect(GREY_MID, 340, 440, 380, 735, 14)
    # Reflective stripes.
    rounded_rect(GREY_PALE, 262, 585, 338, 605, 8)
    rounded_rect(GREY_PALE, 382, 585, 458, 605, 8)
    rounded_rect(GREY_PALE, 262, 640, 338, 660, 8)
    rounded_rect(GREY_PALE, 382, 640, 458, 660, 8)
    # Belt.
    rounded_rect(GREY_DARK, 252, 712, 468, 740, 10)

    # Neck and head.
    rounded_rect(SKIN, 332, 375, 388, 440, 18)
    circle(SKIN, 360, 330, 72)
    circle(SKIN, 290, 338, 14)
    circle(SKIN, 430, 338, 14)
    circle(GREY_DARK, 334, 336, 7)
    circle(GREY_DARK, 386, 336, 7)
    # A smile: a short arc of capsules.
    steps = [205 + 13 * k for k in range(11)]
    for a, b in zip(steps, steps[1:]):
        ax, ay = 360 + 22 * math.cos(math.radians(a)), 352 - 22 * math.sin(math.radians(a))
        bx, by = 360 + 22 * math.cos(math.radians(b)), 352 - 22 * math.sin(math.radians(b))
        capsule(GREY_DARK, ax, ay, bx, by, 3.5)

    # Helmet: shell, ridge and brim.
    half_disc(YELLOW, 360, 312, 80)
    rounded_rect(YELLOW_DARK, 348, 232, 372, 312, 10)
    rounded_rect(YELLOW, 262, 298, 458, 322, 12)
    rounded_rect(YELLOW_DARK, 262, 314, 458, 322, 4)

    # Forearms reach forward to hold the tablet in front of the chest.
    capsule(GREY_MID, 232, 620, 300, 600, 34)
    capsule(GREY_MID, 488, 620, 420, 600, 34)

    # The tablet: frame, screen, and a checklist on it.
    rounded_rect(GREY_DARK, 270, 500, 450, 640, 16, angle=-6)
    rounded_rect(GREY_WHITE, 284, 514, 436, 626, 8, angle=-6)
    for row, top in enumerate((534, 566, 598)):
        # Each line sits on the turned screen: shift it with the tilt.
        shift = (top - 570) * math.tan(math.radians(6))
        rounded_rect(YELLOW if row < 2 else GREY_LIGHT, 302 + shift, top - 6 - 2, 322 + shift, top + 12 - 2, 5,
                     angle=-6)
        rounded_rect(GREY_LIGHT, 334 + shift, top - 6 + 4 - 4, 420 + shift, top + 2, 4, angle=-6)

    # Hands over the tablet's edges.
    circle(SKIN, 284, 598, 22)
    circle(SKIN, 436, 592, 22)


def png(path):
    raw = bytearray()
    for y in range(HEIGHT):
        raw.append(0)  # no filter
        row = y * WIDTH * 4
        for x in range(WIDTH):
            i = row + x * 4
            a = canvas[i + 3]
            if a <= 0.0:
                raw += b"\0\0\0\0"
                continue
            # Back from premultiplied to straight alpha.
            raw += bytes((min(255, round(canvas[i] / a * 255)), min(255, round(canvas[i + 1] / a * 255)),
                          min(255, round(canvas[i + 2] / a * 255)), min(255, round(a * 255))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")
    Path(path).write_bytes(data)


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else str(
        Path(__file__).resolve().parents[2] / "res" / "assets" / "images" / "employee.png")
    draw()
    png(out)
    print(out)
