#!/usr/bin/python3
"""Draws the built-in pictures of the resource library into data/ (run by hand when a picture
changes; the files are kept in the repository). GIF and PNG are written here; the one JPEG
goes through cjpeg (Debian libjpeg-turbo-progs)."""

import math
import os
import struct
import subprocess
import sys
import zlib

# The program's look: dark slate panels, a warm amber accent, light text.
SLATE = (38, 44, 56)
PANEL = (58, 66, 82)
LIGHT = (226, 230, 238)
AMBER = (242, 166, 48)
BLUE = (62, 120, 200)
GREEN = (70, 160, 90)
PINK = (206, 84, 140)
GREY = (150, 156, 166)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


class Picture:
    def __init__(self, width, height, fill=SLATE):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def vertical_gradient(self, top, bottom):
        for y in range(self.height):
            colour = mix(top, bottom, y / max(1, self.height - 1))
            self.pixels[y] = [colour] * self.width

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def triangle(self, points, colour):
        (ax, ay), (bx, by), (cx, cy) = points
        for y in range(self.height):
            for x in range(self.width):
                px, py = x + 0.5, y + 0.5
                d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by)
                d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy)
                d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay)
                if not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0)):
                    self.put(x, y, colour)

    def border(self, colour):
        for x in range(self.width):
            self.put(x, 0, colour)
            self.put(x, self.height - 1, colour)
        for y in range(self.height):
            self.put(0, y, colour)
            self.put(self.width - 1, y, colour)


def lzw_gif_data(indices, min_code_size):
    """GIF's variable-length LZW, with a clear code whenever the table fills."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    code_size = min_code_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += code_size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    emit(clear)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            code_size = min_code_size + 1
        current = (index,)
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks) + b"\x00"


def write_gif(picture, path):
    palette = []
    indices = []
    for row in picture.pixels:
        for colour in row:
            if colour not in palette:
                palette.append(colour)
            indices.append(palette.index(colour))
    if len(palette) > 256:
        raise SystemExit(f"{path}: more than 256 colours")
    depth = max(1, math.ceil(math.log2(max(2, len(palette)))))
    palette += [(0, 0, 0)] * ((1 << depth) - len(palette))
    min_code_size = max(2, depth)
    header = b"GIF89a" + struct.pack("<HHBBB", picture.width, picture.height, 0x80 | (depth - 1), 0, 0)
    table = b"".join(bytes(c) for c in palette)
    descriptor = b"," + struct.pack("<HHHHB", 0, 0, picture.width, picture.height, 0)
    data = bytes([min_code_size]) + lzw_gif_data(indices, min_code_size)
    with open(path, "wb") as f:
        f.write(header + table + descriptor + data + b";")


def write_png(picture, path):
    raw = b"".join(b"\x00" + b"".join(bytes(c) for c in row) for row in picture.pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    ihdr = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_jpeg(picture, path):
    ppm = f"P6 {picture.width} {picture.height} 255\n".encode() + b"".join(
        bytes(c) for row in picture.pixels for c in row)
    jpeg = subprocess.run(["cjpeg", "-quality", "90"], input=ppm, capture_output=True, check=True).stdout
    with open(path, "wb") as f:
        f.write(jpeg)


def button(colour, state):
    p = Picture(8, 22)
    top = mix(colour, LIGHT, 0.45 if state == "over" else 0.25)
    bottom = mix(colour, SLATE, 0.35 if state == "down" else 0.1)
    p.vertical_gradient(bottom, top) if state == "down" else p.vertical_gradient(top, bottom)
    return p


def arrow(direction, size=16, colour=LIGHT, back=PANEL):
    p = Picture(size, size, back)
    s = size
    shapes = {
        "up": [(s / 2, s * 0.2), (s * 0.2, s * 0.75), (s * 0.8, s * 0.75)],
        "down": [(s / 2, s * 0.8), (s * 0.2, s * 0.25), (s * 0.8, s * 0.25)],
        "left": [(s * 0.2, s / 2), (s * 0.75, s * 0.2), (s * 0.75, s * 0.8)],
        "right": [(s * 0.8, s / 2), (s * 0.25, s * 0.2), (s * 0.25, s * 0.8)],
    }
    p.triangle(shapes[direction], colour)
    return p


def icon(colour, mark, size=24):
    p = Picture(size, size, PANEL)
    p.disc(size / 2, size / 2, size / 2 - 1, colour)
    c = size // 2
    if mark == "plus":
        p.rect(c - 5, c - 1, c + 5, c + 1, LIGHT)
        p.rect(c - 1, c - 5, c + 1, c + 5, LIGHT)
    elif mark == "minus":
        p.rect(c - 5, c - 1, c + 5, c + 1, LIGHT)
    elif mark == "dot":
        p.disc(c, c, 3, LIGHT)
    elif mark == "star":
        p.triangle([(c, 4), (c - 7, size - 6), (c + 7, size - 6)], LIGHT)
    elif mark == "note":
        p.disc(c - 3, c + 4, 3, LIGHT)
        p.rect(c - 1, 5, c + 1, c + 4, LIGHT)
    return p


def strip(width, height, top, bottom):
    p = Picture(width, height)
    p.vertical_gradient(top, bottom)
    return p


def keyboard_strip():
    p = Picture(160, 40, (250, 250, 250))
    for x in range(0, 160, 10):
        p.rect(x, 0, x + 1, 40, GREY)
    for key, x in enumerate(range(6, 160, 10)):
        if key % 7 not in (2, 6):
            p.rect(x, 0, x + 6, 24, SLATE)
    return p


def logo():
    p = Picture(120, 40, SLATE)
    p.disc(20, 20, 16, AMBER)
    p.disc(20, 20, 10, SLATE)
    p.rect(40, 14, 112, 26, AMBER)
    p.rect(44, 18, 108, 22, SLATE)
    return p


def pictures():
    gif, png, jpg = {}, {}, {}
    for name, colour in (("blue", BLUE), ("green", GREEN), ("pink", PINK)):
        gif[f"btnbg_{name}.gif"] = button(colour, "up")
        gif[f"btnbg_{name}down.gif"] = button(colour, "down")
        gif[f"btnbg_{name}over.gif"] = button(colour, "over")
    gif.update({
        "Leafglass/images/transportbg.gif": strip(4, 32, PANEL, SLATE),
        "Leafglass/images/page_down.gif": arrow("down"), "Leafglass/images/page_up.gif": arrow("up"),
        "Leafglass/images/perf_down.gif": arrow("down", colour=AMBER),
        "Leafglass/images/perf_up.gif": arrow("up", colour=AMBER),
        "btn_srch.gif": icon(BLUE, "dot", 18), "btn_x.gif": icon(PINK, "minus", 14),
        "head_bg.gif": strip(4, 28, PANEL, SLATE), "head_rolldown.gif": arrow("down", 12),
        "head_rollup.gif": arrow("up", 12), "hr_grey.gif": strip(8, 2, GREY, GREY),
        "library_iconclose.gif": icon(GREY, "minus", 12), "library_iconexpand.gif": icon(GREY, "plus", 12),
        "miniico_search.gif": icon(BLUE, "dot", 12), "rndbtn2_bg.gif": button(AMBER, "up"),
        "rndbtn2_left.gif": icon(AMBER, "", 22), "rndbtn2_rght.gif": icon(AMBER, "", 22),
        "rndbtn_closecart.gif": icon(PINK, "minus", 20), "rndbtn_iconcart.gif": icon(AMBER, "dot", 20),
        "rndbtn_left.gif": icon(BLUE, "", 22), "rndbtn_opencart.gif": icon(GREEN, "plus", 20),
        "rndbtn_rght.gif": icon(BLUE, "", 22), "rndbtn_shoppingcart.gif": icon(AMBER, "note", 20),
        "sort_up.gif": arrow("up", 9), "sort_down.gif": arrow("down", 9), "group_open.gif": arrow("down", 11),
        "images/icon_alluserstop5less.gif": icon(BLUE, "star"), "images/icon_extlink.gif": arrow("right", 12),
        "images/icon_faqs.gif": icon(GREEN, "dot"), "images/icon_feat.gif": icon(AMBER, "star"),
        "images/icon_getstart.gif": arrow("right", 24, AMBER), "images/icon_last10less.gif": icon(BLUE, "note"),
        "images/icon_last10song.gif": icon(GREEN, "note"), "images/icon_last10prev.gif": icon(PINK, "note"),
        "images/icon_last10play.gif": arrow("right", 24, GREEN), "images/icon_news.gif": icon(AMBER, "dot"),
        "images/icon_top5songs.gif": icon(PINK, "star"), "images/icon_toplvl.gif": arrow("up", 24, AMBER),
        "images/icon_upgr.gif": icon(GREEN, "plus"), "images/icon_userguides.gif": icon(BLUE, "dot"),
        "images/left_bg.gif": strip(180, 4, PANEL, PANEL), "images/blank.gif": Picture(1, 1, SLATE),
        "transport/images/previous.gif": arrow("left", 20), "transport/images/next.gif": arrow("right", 20),
        "transport/images/history.gif": icon(GREY, "dot", 20), "transport/images/transbar.gif": strip(4, 30, PANEL, SLATE),
        "transport/images/transbar2.gif": strip(4, 30, SLATE, PANEL), "transport/images/collapse.gif": arrow("down", 12),
        "transport/images/collapseup.gif": arrow("up", 12), "transport/images/leftarrow.gif": arrow("left", 12),
        "transport/images/rightarrow.gif": arrow("right", 12),
        "images/back.gif": arrow("left", 22), "images/bar.gif": strip(4, 26, PANEL, SLATE),
        "images/forward.gif": arrow("right", 22), "images/home.gif": icon(AMBER, "dot", 22),
        "images/refresh.gif": icon(GREEN, "plus", 22), "images/stop.gif": icon(PINK, "minus", 22),
    })
    png.update({
        "activeTab.png": strip(8, 24, mix(AMBER, LIGHT, 0.3), AMBER), "inactiveTab.png": strip(8, 24, PANEL, SLATE),
        "group_closed.png": arrow("right", 11), "books.png": icon(BLUE, "note", 16), "sheets.png": icon(GREEN, "note", 16),
        "all.png": icon(AMBER, "dot", 16), "defaultPackageThumb.png": icon(AMBER, "note", 64),
        "images/zolm_logo_alpha.png": logo(),
    })
    jpg["images/left_hand_strip.jpg"] = keyboard_strip()
    return gif, png, jpg


def main():
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    gif, png, jpg = pictures()
    for table, writer in ((gif, write_gif), (png, write_png), (jpg, write_jpeg)):
        for name, picture in table.items():
            path = os.path.join(data, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            writer(picture, path)
    print(f"{len(gif) + len(png) + len(jpg)} pictures drawn", file=sys.stderr)


if __name__ == "__main__":
    main()
