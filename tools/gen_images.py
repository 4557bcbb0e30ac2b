#!/usr/bin/env python3
"""Draws every PNG of the game into resources/images/ (python3 standard library only).

Usage: tools/gen_images.py [name-filter ...]
Design units: the 640 x 860 area, 80 x 80 board cells. Each colour of brick also carries its own
symbol (circle, diamond, triangle, star, cross) so the colours can be told apart without hue.
"""
import math
import os
import sys
from multiprocessing import Pool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_canvas import (Canvas, hexc, mix, shade, with_alpha, solid, linear, linear_stops, radial,  # noqa: E402
                        sd_circle, sd_ellipse, sd_round_box, sd_segment, sd_polyline, sd_polygon, sd_union,
                        sd_subtract, sd_intersect, sd_offset, sd_ring, sd_translate, star_points,
                        regular_points, glyph_shape, text_shape, clamp01)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'images')

WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)
GOLD = hexc('ffd54a')

BRICK_COLOURS = {
    'red': hexc('e53950'),
    'blue': hexc('2f7de1'),
    'green': hexc('2fb35a'),
    'orange': hexc('f28b1e'),
    'violet': hexc('9b4fd6'),
}
BRICK_SYMBOL = {'red': 'circle', 'blue': 'diamond', 'green': 'triangle', 'orange': 'star', 'violet': 'cross'}

STONE_COLOURS = [hexc('e0404f'), hexc('3a7ee0'), hexc('35b060'), hexc('f2b722'),
                 hexc('9a55d8'), hexc('2fc0c8'), hexc('ef6fb0'), hexc('8a6a4a')]
STONE_SYMBOL = ['circle', 'diamond', 'triangle', 'star', 'cross', 'hexagon', 'ring', 'square']
CHANGING_COLOURS = [hexc('6c7bd9'), hexc('d96c9c'), hexc('6cc7a0'), hexc('d9a86c'), hexc('a06cd9'), hexc('6cb8d9')]


# ------------------------------------------------------------------ building blocks

def symbol_shape(kind, cx, cy, r):
    if kind == 'circle':
        return sd_circle(cx, cy, r * 0.78)
    if kind == 'diamond':
        return sd_offset(sd_polygon([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)]), -1.5)
    if kind == 'triangle':
        return sd_offset(sd_polygon(regular_points(cx, cy + r * 0.12, r * 0.98, 3)), -1.5)
    if kind == 'star':
        return sd_polygon(star_points(cx, cy + r * 0.05, r * 1.02, r * 0.45, 5))
    if kind == 'cross':
        w = r * 0.62
        return sd_union(sd_round_box(cx, cy, w, r * 1.8, 3), sd_round_box(cx, cy, r * 1.8, w, 3))
    if kind == 'hexagon':
        return sd_offset(sd_polygon(regular_points(cx, cy, r * 0.95, 6, 0)), -1)
    if kind == 'ring':
        return sd_ring(sd_circle(cx, cy, r * 0.6), r * 0.42)
    if kind == 'square':
        return sd_round_box(cx, cy, r * 1.35, r * 1.35, 3)
    raise ValueError(kind)


def emboss_symbol(c, shape, colour=WHITE, depth=2.0):
    """A symbol pressed into a glossy surface: dark lower rim, light face."""
    c.fill(sd_translate(shape, 0, depth), with_alpha(BLACK, 0.35), soft=1.2)
    c.fill(shape, linear(0, shape.bbox[1], colour, 0, shape.bbox[3], shade(colour, -0.18)))
    c.fill(sd_ring(shape, 1.2), with_alpha(WHITE, 0.35))


def glossy_tile(c, cx, cy, w, h, r, base, shadow=True, gloss=0.55):
    body = sd_round_box(cx, cy, w, h, r)
    if shadow:
        c.fill(sd_translate(body, 0, 2.5), with_alpha(BLACK, 0.45), soft=2.5)
    top, bottom = shade(base, 0.28), shade(base, -0.32)
    c.fill(body, linear(cx - w * 0.3, cy - h / 2, top, cx + w * 0.3, cy + h / 2, bottom))
    inner = sd_round_box(cx, cy - 1, w - 8, h - 9, max(2, r - 4))
    c.fill(inner, linear(0, cy - h / 2, shade(base, 0.12), 0, cy + h / 2, shade(base, -0.12)))
    # gloss: a soft light band over the upper half
    band = sd_intersect(sd_round_box(cx, cy - h * 0.2, w - 12, h * 0.46, max(2, r - 6)), inner)
    c.fill(band, linear(0, cy - h / 2, with_alpha(WHITE, gloss), 0, cy, with_alpha(WHITE, 0.0)))
    c.fill(sd_ring(body, 1.6), with_alpha(shade(base, -0.55), 0.9))
    c.fill(sd_ring(sd_offset(body, -2.2), 1.0), with_alpha(WHITE, 0.25))
    return body


def brick(base, symbol=None, size=80):
    c = Canvas(size, size)
    k = size / 80.0
    glossy_tile(c, size / 2, size / 2, 72 * k, 72 * k, 15 * k, base)
    if symbol:
        emboss_symbol(c, symbol_shape(symbol, size / 2, size / 2 + 1 * k, 19 * k))
    return c


# ------------------------------------------------------------------ bricks of the bottle and trouble games

def img_brick(name):
    colour = name[len('brick_'):]
    return brick(BRICK_COLOURS[colour], BRICK_SYMBOL[colour])


def img_brick_bomb():
    c = Canvas(80, 80)
    glossy_tile(c, 40, 40, 72, 72, 15, hexc('3a3f4f'), gloss=0.35)
    c.fill(sd_circle(38, 46, 19), with_alpha(BLACK, 0.5), soft=2)
    c.fill(sd_circle(38, 44, 18), radial(32, 38, 24, hexc('5a6070'), hexc('111318')))
    c.fill(sd_ellipse(32, 37, 6, 4), with_alpha(WHITE, 0.55), soft=1.5)
    c.fill(sd_round_box(47, 27, 9, 7, 2), hexc('8a8f9a'))
    c.fill(sd_polyline([(49, 24), (53, 18), (58, 16), (61, 12)], 2.6), hexc('c8a46a'))
    c.glow(61, 12, 11, with_alpha(hexc('ffdd55'), 0.9), 1.6)
    c.fill(sd_polygon(star_points(61, 12, 7, 2.5, 4, -45)), hexc('fff2b0'))
    return c


def img_brick_joker():
    c = Canvas(80, 80)
    body = sd_round_box(40, 40, 72, 72, 15)
    c.fill(sd_translate(body, 0, 2.5), with_alpha(BLACK, 0.45), soft=2.5)
    colours = [BRICK_COLOURS[k] for k in ('red', 'orange', 'green', 'blue', 'violet')]

    def rainbow(x, y):
        a = (math.degrees(math.atan2(y - 40, x - 40)) + 360 + 90) % 360 / 72.0
        i = int(a) % 5
        return shade(mix(colours[i], colours[(i + 1) % 5], a - int(a)), 0.1)
    c.fill(body, rainbow)
    c.fill(sd_round_box(40, 39, 64, 63, 11), radial(40, 40, 42, with_alpha(WHITE, 0.45), with_alpha(WHITE, 0.0)))
    band = sd_round_box(40, 26, 60, 32, 9)
    c.fill(band, linear(0, 6, with_alpha(WHITE, 0.5), 0, 40, with_alpha(WHITE, 0)))
    c.fill(sd_ring(body, 1.6), with_alpha(hexc('3a2a50'), 0.9))
    star = sd_polygon(star_points(40, 42, 22, 9, 5))
    c.fill(sd_translate(star, 0, 2), with_alpha(BLACK, 0.35), soft=1.5)
    c.fill(star, linear(0, 20, WHITE, 0, 64, hexc('fff1c0')))
    c.fill(sd_ring(star, 1.5), with_alpha(hexc('b08a30'), 0.8))
    return c


def img_brick_empty():
    c = Canvas(80, 80)
    glossy_tile(c, 40, 40, 72, 72, 15, hexc('7c8088'), gloss=0.18)
    cracks = sd_polyline([[(20, 22), (31, 33), (28, 44), (37, 55)], [(31, 33), (44, 30)],
                          [(52, 50), (60, 58), (58, 66)]], 1.6)
    c.fill(sd_translate(cracks, 0, 1), with_alpha(WHITE, 0.18))
    c.fill(cracks, with_alpha(hexc('3c3f45'), 0.8))
    return c


def img_bonus_kill(colour):
    c = Canvas(80, 80)
    base = BRICK_COLOURS[colour]
    body = sd_round_box(40, 40, 74, 74, 16)
    c.glow(40, 40, 44, with_alpha(GOLD, 0.6), 1.5)
    glossy_tile(c, 40, 40, 72, 72, 15, base)
    c.fill(sd_ring(sd_offset(body, -4), 4), linear(0, 4, hexc('fff0a0'), 0, 76, hexc('c88a10')))
    # sunburst behind the symbol
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        c.fill(sd_polygon([(40, 40), (40 + 30 * math.cos(a - 0.16), 40 + 30 * math.sin(a - 0.16)),
                           (40 + 30 * math.cos(a + 0.16), 40 + 30 * math.sin(a + 0.16))]),
               with_alpha(WHITE, 0.22))
    emboss_symbol(c, symbol_shape(BRICK_SYMBOL[colour], 40, 41, 16), colour=hexc('fff6d0'))
    return c


def img_bonus_kill_dir(vertical):
    c = Canvas(80, 80)
    body = sd_round_box(40, 40, 74, 74, 16)
    c.glow(40, 40, 44, with_alpha(hexc('9fe8ff'), 0.6), 1.5)
    glossy_tile(c, 40, 40, 72, 72, 15, hexc('2a9fb8'))
    c.fill(sd_ring(sd_offset(body, -4), 4), linear(0, 4, hexc('fff0a0'), 0, 76, hexc('c88a10')))
    if vertical:
        arrow = sd_union(sd_round_box(40, 40, 9, 34, 3),
                         sd_polygon([(40, 12), (53, 28), (27, 28)]), sd_polygon([(40, 68), (53, 52), (27, 52)]))
    else:
        arrow = sd_union(sd_round_box(40, 40, 34, 9, 3),
                         sd_polygon([(12, 40), (28, 27), (28, 53)]), sd_polygon([(68, 40), (52, 27), (52, 53)]))
    emboss_symbol(c, arrow, colour=hexc('fff6d0'))
    return c


def img_pointbonus(tier):
    # tier 3 = gold (20+ bricks), 2 = silver, 1 = bronze
    c = Canvas(64, 64)
    metal = {3: hexc('ffcf3a'), 2: hexc('c9d3df'), 1: hexc('d98a4a')}[tier]
    c.glow(32, 32, 32, with_alpha(metal, 0.55), 1.4)
    outer = sd_polygon(star_points(32, 32, 29, 24, 12, -90))
    c.fill(sd_translate(outer, 0, 2), with_alpha(BLACK, 0.4), soft=2)
    c.fill(outer, linear(10, 6, shade(metal, 0.45), 54, 58, shade(metal, -0.35)))
    disc = sd_circle(32, 32, 19)
    c.fill(disc, linear(0, 13, shade(metal, -0.25), 0, 51, shade(metal, 0.3)))
    c.fill(sd_ring(disc, 1.4), with_alpha(shade(metal, -0.6), 0.8))
    positions = {1: [(32, 32)], 2: [(25, 32), (39, 32)], 3: [(32, 25), (24.5, 37), (39.5, 37)]}[tier]
    rr = {1: 11, 2: 8, 3: 7.5}[tier]
    for (x, y) in positions:
        st = sd_polygon(star_points(x, y, rr, rr * 0.45, 5))
        c.fill(sd_translate(st, 0, 1.2), with_alpha(BLACK, 0.3), soft=1)
        c.fill(st, linear(0, y - rr, WHITE, 0, y + rr, hexc('fff3c4')))
    c.fill(sd_ellipse(26, 20, 12, 5), with_alpha(WHITE, 0.35), soft=2)
    return c


# ------------------------------------------------------------------ bottles (HUD)

BOTTLE_W, BOTTLE_H = 60, 104


def bottle_body():
    body = sd_round_box(30, 66, 50, 68, 16)
    shoulder = sd_polygon([(9, 44), (51, 44), (38, 26), (22, 26)])
    neck = sd_round_box(30, 20, 16, 24, 4)
    return sd_union(body, sd_offset(shoulder, 2), neck)


def liquid_shape():
    return sd_intersect(sd_offset(bottle_body(), -4), sd_round_box(30, 70, 60, 64, 2))


def img_bottle(colour):
    c = Canvas(BOTTLE_W, BOTTLE_H)
    base = BRICK_COLOURS[colour]
    c.fill(sd_translate(bottle_body(), 0, 2), with_alpha(BLACK, 0.4), soft=2.5)
    c.fill(bottle_body(), linear(0, 0, with_alpha(shade(base, -0.55), 0.85), 60, 0, with_alpha(shade(base, -0.7), 0.9)))
    # the colour symbol etched into the glass, so the empty bottle is recognisable too
    c.fill(symbol_shape(BRICK_SYMBOL[colour], 30, 60, 10), with_alpha(shade(base, 0.25), 0.5))
    return c


def img_bottle_fill(colour):
    c = Canvas(BOTTLE_W, BOTTLE_H)
    base = BRICK_COLOURS[colour]
    liquid = liquid_shape()
    c.fill(liquid, linear(8, 0, shade(base, 0.25), 52, 0, shade(base, -0.25)))
    c.fill(sd_intersect(liquid, sd_round_box(30, 40, 60, 8, 0)), with_alpha(shade(base, 0.5), 0.8))
    for (x, y, r) in ((20, 90, 2.2), (36, 80, 1.6), (26, 68, 1.3), (40, 94, 1.8), (33, 56, 1.2)):
        c.fill(sd_circle(x, y, r), with_alpha(WHITE, 0.45))
    c.fill(symbol_shape(BRICK_SYMBOL[colour], 30, 60, 10), with_alpha(WHITE, 0.35))
    return c


def img_bottle_glass():
    c = Canvas(BOTTLE_W, BOTTLE_H)
    body = bottle_body()
    c.fill(sd_ring(body, 2.2), with_alpha(hexc('dff0ff'), 0.85))
    c.fill(sd_intersect(sd_round_box(14, 64, 6, 50, 3), sd_offset(body, -3)), with_alpha(WHITE, 0.45))
    c.fill(sd_intersect(sd_round_box(46, 76, 3, 30, 1.5), sd_offset(body, -3)), with_alpha(WHITE, 0.25))
    c.fill(sd_round_box(30, 9, 20, 14, 3), linear(0, 2, hexc('d9a066'), 0, 16, hexc('8a5a2c')))
    c.fill(sd_ring(sd_round_box(30, 9, 20, 14, 3), 1), with_alpha(hexc('5a3a1c'), 0.8))
    return c


def img_bottle_glow():
    c = Canvas(112, 140)
    for i in range(3):
        c.fill(sd_round_box(56, 74, 66 - i * 8, 100 - i * 10, 28), with_alpha(hexc('fff2b0'), 0.35), soft=14)
    c.glow(56, 74, 60, with_alpha(WHITE, 0.5), 2.0)
    return c


# ------------------------------------------------------------------ buttons

BUTTON_STYLES = {
    'normal': (hexc('4a6cf0'), hexc('2a3aa8'), hexc('9fb4ff')),
    'selected': (hexc('ffb640'), hexc('d0661c'), hexc('fff0b0')),
    'disabled': (hexc('7a7e8a'), hexc('4c4f58'), hexc('a8acb6')),
}


def pill_button(w, h, state, radius=None):
    top, bottom, rim = BUTTON_STYLES[state]
    c = Canvas(w, h)
    r = radius if radius is not None else h / 2 - 3
    body = sd_round_box(w / 2, h / 2 - 1, w - 6, h - 8, r)
    c.fill(sd_translate(body, 0, 3), with_alpha(BLACK, 0.45), soft=2.5)
    pressed = state == 'selected'
    c.fill(body, linear(0, 3, bottom if pressed else top, 0, h - 4, top if pressed else bottom))
    gl = sd_intersect(sd_round_box(w / 2, h * 0.3, w - 16, h * 0.34, max(2, r - 5)), body)
    c.fill(gl, linear(0, 4, with_alpha(WHITE, 0.55 if state != 'disabled' else 0.25), 0, h * 0.5, with_alpha(WHITE, 0.05)))
    c.fill(sd_ring(body, 2.2), rim if state != 'disabled' else with_alpha(rim, 0.8))
    c.fill(sd_ring(sd_offset(body, 1.8), 1.2), with_alpha(hexc('101428'), 0.7))
    return c


def round_button(state, icon, size=60, base=None):
    c = Canvas(size, size)
    cx = cy = size / 2
    cols = {
        'normal': base or hexc('4a6cf0'),
        'selected': hexc('ffb640'),
        'disabled': hexc('6c707a'),
    }[state]
    disc = sd_circle(cx, cy - 1, size / 2 - 4)
    c.fill(sd_translate(disc, 0, 2.5), with_alpha(BLACK, 0.45), soft=2.5)
    c.fill(disc, linear(0, 3, shade(cols, 0.3), 0, size - 4, shade(cols, -0.35)))
    c.fill(sd_intersect(sd_ellipse(cx, cy - size * 0.2, size * 0.3, size * 0.16), disc),
           with_alpha(WHITE, 0.4 if state != 'disabled' else 0.15), soft=1.5)
    c.fill(sd_ring(disc, 2), hexc('e8eeff') if state != 'disabled' else hexc('9a9ea8'))
    ic = icon(cx, cy, size)
    c.fill(sd_translate(ic, 0, 1.5), with_alpha(BLACK, 0.4), soft=1)
    c.fill(ic, WHITE if state != 'disabled' else hexc('b8bcc4'))
    return c


def icon_exit(cx, cy, s):
    k = s / 60.0
    return sd_union(sd_segment(cx - 10 * k, cy - 10 * k, cx + 10 * k, cy + 10 * k, 6 * k),
                    sd_segment(cx + 10 * k, cy - 10 * k, cx - 10 * k, cy + 10 * k, 6 * k))


def _arc_points(cx, cy, r, a0, a1, n=16):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def icon_undo(cx, cy, s):
    k = s / 60.0
    arc = sd_polyline(_arc_points(cx + 2 * k, cy + 2 * k, 12 * k, 200, 470), 5 * k)
    head = sd_polygon([(cx - 19 * k, cy - 6 * k), (cx - 6 * k, cy - 12 * k), (cx - 8 * k, cy + 3 * k)])
    return sd_union(arc, head)


def icon_retry(cx, cy, s):
    k = s / 60.0
    arc = sd_polyline(_arc_points(cx, cy, 13 * k, -60, 230), 5 * k)
    a = math.radians(-60)
    hx, hy = cx + 13 * k * math.cos(a), cy + 13 * k * math.sin(a)
    head = sd_polygon([(hx - 8 * k, hy - 5 * k), (hx + 7 * k, hy - 6 * k), (hx + 2 * k, hy + 8 * k)])
    return sd_union(arc, head)


def arrow_button(state, left):
    c = Canvas(40, 40)
    cols = {'normal': hexc('4a6cf0'), 'selected': hexc('ffb640')}[state]
    disc = sd_round_box(20, 19, 34, 34, 9)
    c.fill(sd_translate(disc, 0, 2), with_alpha(BLACK, 0.4), soft=2)
    c.fill(disc, linear(0, 2, shade(cols, 0.3), 0, 38, shade(cols, -0.35)))
    c.fill(sd_ring(disc, 1.6), hexc('e8eeff'))
    tri = [(13, 19), (26, 10), (26, 28)] if left else [(27, 19), (14, 10), (14, 28)]
    c.fill(sd_offset(sd_polygon(tri), -0.5), WHITE)
    return c


# ------------------------------------------------------------------ panels and fields

def panel(w, h, r=26, tint=hexc('1c2350'), alpha=0.97):
    c = Canvas(w, h)
    body = sd_round_box(w / 2, h / 2, w - 16, h - 16, r)
    c.fill(sd_translate(body, 0, 5), with_alpha(BLACK, 0.55), soft=7)
    c.fill(body, linear(0, 8, with_alpha(shade(tint, 0.18), alpha), 0, h - 8, with_alpha(shade(tint, -0.3), alpha)))
    c.fill(sd_intersect(sd_round_box(w / 2, 8 + 34, w - 30, 56, r - 8), body),
           linear(0, 8, with_alpha(WHITE, 0.14), 0, 70, with_alpha(WHITE, 0.0)))
    c.fill(sd_ring(sd_offset(body, -3), 3), linear(0, 0, hexc('b8c6ff'), 0, h, hexc('5a68c8')))
    c.fill(sd_ring(sd_offset(body, -9), 1), with_alpha(WHITE, 0.15))
    return c


def field(w, h, r=10):
    c = Canvas(w, h)
    body = sd_round_box(w / 2, h / 2, w - 4, h - 4, r)
    c.fill(body, linear(0, 0, hexc('0c1030', 0.92), 0, h, hexc('222a60', 0.92)))
    c.fill(sd_intersect(sd_translate(sd_ring(body, 5), 0, 3), body), with_alpha(BLACK, 0.35), soft=2)
    c.fill(sd_ring(body, 1.8), hexc('8a9cf0'))
    return c


def img_row_stripe():
    c = Canvas(580, 46)
    c.fill(sd_round_box(290, 23, 576, 42, 12), with_alpha(hexc('9fb0ff'), 0.12))
    return c


def img_combo_frame():
    c = Canvas(112, 64)
    body = sd_round_box(56, 32, 104, 58, 12)
    c.fill(body, with_alpha(hexc('0c1030'), 0.7))
    c.fill(sd_ring(body, 1.6), with_alpha(hexc('ffd877'), 0.8))
    return c


def img_banner():
    c = Canvas(600, 80)
    body = sd_round_box(300, 40, 592, 72, 18)
    c.fill(body, linear(0, 0, hexc('ff7a3c'), 600, 0, hexc('d83a8c')))
    c.fill(sd_intersect(sd_round_box(300, 22, 580, 30, 12), body),
           linear(0, 4, with_alpha(WHITE, 0.45), 0, 40, with_alpha(WHITE, 0)))
    for x, col in ((14, 'red'), (54, 'blue'), (506, 'green'), (546, 'violet')):
        c.draw(brick(BRICK_COLOURS[col], BRICK_SYMBOL[col], 40), x, 20)
    c.fill(sd_ring(body, 2.5), hexc('fff0c0'))
    return c


# ------------------------------------------------------------------ backgrounds

def backdrop(w=640, h=860, top=hexc('23195a'), bottom=hexc('0b0d2a')):
    c = Canvas(w, h)
    c.fill_rect(0, 0, w, h, linear(0, 0, top, 0, h, bottom))
    return c


def bokeh(c, seed, n, colours, rmin=20, rmax=70, area=None):
    x0, y0, x1, y1 = area or (0, 0, c.w, c.h)
    s = seed
    for _ in range(n):
        s = (s * 1103515245 + 12345) & 0x7fffffff
        x = x0 + (s % 1000) / 1000.0 * (x1 - x0)
        s = (s * 1103515245 + 12345) & 0x7fffffff
        y = y0 + (s % 1000) / 1000.0 * (y1 - y0)
        s = (s * 1103515245 + 12345) & 0x7fffffff
        r = rmin + (s % 1000) / 1000.0 * (rmax - rmin)
        col = colours[s % len(colours)]
        c.fill(sd_circle(x, y, r), with_alpha(col, 0.07), soft=r * 0.25)


def img_bg_menu():
    c = backdrop()
    bokeh(c, 7, 26, [hexc('7a5cff'), hexc('ff5ca8'), hexc('4ad0ff'), hexc('ffd060')])
    # a faint wall of bricks low down
    for row in range(3):
        for col in range(9):
            x = col * 80 + (40 if row % 2 else 0) - 20
            y = 860 - 28 - row * 56
            c.fill(sd_round_box(x, y, 74, 50, 12), with_alpha(hexc('8a7cff'), 0.06 + 0.02 * (2 - row)))
    c.glow(320, 300, 420, with_alpha(hexc('4a3ca0'), 0.25), 1.5)
    return c


def hud_strip(c, y0, y1):
    c.fill_rect(0, y0, 640, y1, linear(0, y0, hexc('2a2f78'), 0, y1, hexc('151a48')))
    c.fill_rect(0, y1 - 3, 640, y1, hexc('8a9cf0'))
    c.fill_rect(0, y1, 640, y1 + 6, linear(0, y1, with_alpha(BLACK, 0.4), 0, y1 + 6, with_alpha(BLACK, 0)))


def img_bg_game():
    c = backdrop(top=hexc('1a1f52'), bottom=hexc('0a0c24'))
    hud_strip(c, 0, 140)
    # shelf under the bottles
    c.fill(sd_round_box(194, 128, 372, 10, 4), linear(0, 123, hexc('b48a5a'), 0, 133, hexc('6a4a2a')))
    for row in range(9):
        for col in range(8):
            cx = col * 80 + 40
            cy = 860 - (row * 80 + 40)
            well = sd_round_box(cx, cy, 74, 74, 14)
            c.fill(well, with_alpha(hexc('05071a'), 0.55))
            c.fill(sd_intersect(sd_translate(sd_ring(well, 4), 0, 2), well), with_alpha(BLACK, 0.35), soft=1.5)
            c.fill(sd_ring(well, 1), with_alpha(hexc('6a7cff'), 0.18))
    return c


def img_bg_trouble():
    c = backdrop(top=hexc('2a1640'), bottom=hexc('0c0a20'))
    hud_strip(c, 0, 68)
    # spawn row (y 720-792 in game units) as a warning band
    band_top, band_bottom = 860 - 792, 860 - 720
    c.fill_rect(0, band_top, 640, band_bottom, with_alpha(hexc('ff3050'), 0.10))
    for i in range(-2, 20):
        x = i * 40
        c.fill(sd_polygon([(x, band_bottom), (x + 20, band_bottom), (x + 20 + 72, band_top), (x + 72, band_top)]),
               with_alpha(hexc('ff6070'), 0.07))
    c.fill_rect(0, band_bottom - 2, 640, band_bottom, with_alpha(hexc('ff6070'), 0.6))
    for row in range(10):
        for col in range(7):
            cx = 5 + col * 90 + 45
            cy = 860 - (row * 72 + 36)
            well = sd_round_box(cx, cy, 82, 68, 13)
            c.fill(well, with_alpha(hexc('05071a'), 0.5))
            c.fill(sd_ring(well, 1), with_alpha(hexc('b06cff'), 0.18))
    return c


def img_bg_puzzle():
    c = backdrop(top=hexc('183040'), bottom=hexc('081018'))
    hud_strip(c, 0, 140)
    for row in range(9):
        for col in range(8):
            x0, y0 = col * 80, 860 - (row + 1) * 80
            dark = (col + row) % 2 == 0
            col_a = hexc('22303c') if dark else hexc('5c7282')
            col_b = hexc('1a252e') if dark else hexc('4c6070')
            c.fill_rect(x0, y0, x0 + 80, y0 + 80, linear(x0, y0, col_a, x0 + 80, y0 + 80, col_b))
            c.fill(sd_ring(sd_round_box(x0 + 40, y0 + 40, 78, 78, 4), 1), with_alpha(BLACK, 0.25))
    return c


# ------------------------------------------------------------------ logo and emblem

LOGO_WIDTHS = {'I': 0.25, 'O': 0.7, 'Q': 0.72, 'N': 0.66}


def img_logo():
    c = Canvas(560, 200)
    word = 'BRELLOQUIN'
    _, unit_width = text_shape(word, 0, 0, 1.0, 0.2, advance=0.82, widths=LOGO_WIDTHS)
    h = min(74, 500 / unit_width)
    shape, width = text_shape(word, 0, 0, h, h * 0.19, advance=0.82, widths=LOGO_WIDTHS)
    ox = (560 - width) / 2 + h * 0.1
    shape = sd_translate(shape, ox, 40)
    c.fill(sd_translate(sd_offset(shape, 7), 0, 6), with_alpha(BLACK, 0.5), soft=5)
    c.fill(sd_offset(shape, 7), linear(0, 30, hexc('1c1a50'), 0, 130, hexc('0c0a28')))
    c.fill(shape, linear_stops(0, 33, 0, 121, [(0, hexc('fff2a0')), (0.45, hexc('ffb23a')), (1, hexc('e8502a'))]))
    hl = sd_intersect(shape, sd_round_box(280, 50, 560, 26, 0))
    c.fill(hl, with_alpha(WHITE, 0.35))
    # a row of bricks underneath
    for i, col in enumerate(('red', 'blue', 'green', 'orange', 'violet')):
        b = brick(BRICK_COLOURS[col], BRICK_SYMBOL[col], 40)
        c.draw(b, 280 - 110 + i * 44, 146)
    return c


def img_zen_emblem():
    c = Canvas(120, 120)
    c.glow(60, 60, 58, with_alpha(hexc('9fe0c0'), 0.25), 1.5)
    pts = _arc_points(60, 60, 40, -60, 250, 40)
    for i in range(len(pts) - 1):
        t = i / (len(pts) - 1)
        c.fill(sd_segment(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 4 + 10 * math.sin(math.pi * t)),
               with_alpha(hexc('cfeede'), 0.9))
    for i in range(5):
        a = math.radians(-90 + (i - 2) * 32)
        petal = sd_ellipse(60 + 15 * math.cos(a), 66 + 15 * math.sin(a), 7, 14)
        c.fill(petal, with_alpha(hexc('f0a0c8'), 0.85))
    return c


# ------------------------------------------------------------------ puzzle stones

def stone_base(base, cells=80):
    c = Canvas(cells, cells)
    body = sd_round_box(40, 40, 74, 74, 22)
    c.fill(sd_translate(body, 0, 2.5), with_alpha(BLACK, 0.5), soft=2.5)
    c.fill(body, radial(30, 26, 64, shade(base, 0.35), shade(base, -0.45)))
    c.fill(sd_ellipse(31, 24, 22, 11), with_alpha(WHITE, 0.35), soft=4)
    c.fill(sd_ring(body, 1.5), with_alpha(shade(base, -0.65), 0.9))
    return c


def img_stone(k):
    c = stone_base(STONE_COLOURS[k])
    emboss_symbol(c, symbol_shape(STONE_SYMBOL[k], 40, 41, 17), colour=with_alpha(WHITE, 0.92))
    return c


def img_stone_fixed():
    c = Canvas(80, 80)
    body = sd_round_box(40, 40, 78, 78, 6)
    c.fill(body, linear(0, 0, hexc('6a6f78'), 80, 80, hexc('30333a')))
    s = 13
    for i in range(40):
        s = (s * 1103515245 + 12345) & 0x7fffffff
        x = 4 + s % 72
        s = (s * 1103515245 + 12345) & 0x7fffffff
        y = 4 + s % 72
        c.fill(sd_circle(x, y, 1 + (s % 3)), with_alpha(WHITE if s % 2 else BLACK, 0.08))
    c.fill(sd_ring(body, 2), hexc('9aa0aa'))
    mark = glyph_shape('#', 21, 21, 38, 38, 6)
    c.fill(sd_translate(mark, 0, 1.5), with_alpha(WHITE, 0.2))
    c.fill(mark, with_alpha(hexc('1c1e24'), 0.75))
    return c


def img_stone_changing(j):
    base = CHANGING_COLOURS[j]
    c = Canvas(80, 80)
    body = sd_round_box(40, 40, 74, 74, 22)
    c.fill(sd_translate(body, 0, 2.5), with_alpha(BLACK, 0.5), soft=2.5)
    c.fill(body, radial(30, 26, 64, shade(base, 0.35), shade(base, -0.45)))
    # half dark, half light: this stone turns into another on dark and on light squares
    dark_half = sd_intersect(body, sd_polygon([(0, 0), (80, 80), (0, 80)]))
    c.fill(dark_half, with_alpha(BLACK, 0.28))
    c.fill(sd_intersect(body, sd_polygon([(0, 0), (80, 0), (80, 80)])), with_alpha(WHITE, 0.14))
    c.fill(sd_ellipse(31, 24, 22, 11), with_alpha(WHITE, 0.3), soft=4)
    c.fill(sd_ring(body, 1.5), with_alpha(shade(base, -0.65), 0.9))
    c.fill(sd_ring(sd_offset(body, -5), 1.2), with_alpha(WHITE, 0.5))
    letter = glyph_shape('ABCDEF'[j], 27, 22, 26, 36, 6)
    c.fill(sd_translate(letter, 0, 2), with_alpha(BLACK, 0.4), soft=1)
    c.fill(letter, WHITE)
    return c


def img_stone_hidden():
    c = stone_base(hexc('4a4f66'))
    q = glyph_shape('?', 26, 20, 28, 40, 6.5)
    c.fill(sd_translate(q, 0, 2), with_alpha(BLACK, 0.4), soft=1)
    c.fill(q, hexc('e8ecff'))
    return c


def img_stone_remove():
    c = Canvas(80, 80)
    body = sd_round_box(40, 40, 70, 70, 20)
    for i in range(12):
        a0 = i * 30
        c.fill(sd_intersect(sd_ring(body, 2.5), sd_polygon([(40, 40), (40 + 80 * math.cos(math.radians(a0)),
                                                               40 + 80 * math.sin(math.radians(a0))),
                                                      (40 + 80 * math.cos(math.radians(a0 + 15)),
                                                       40 + 80 * math.sin(math.radians(a0 + 15)))])),
               with_alpha(hexc('ff8090'), 0.9))
    x = glyph_shape('X', 24, 24, 32, 32, 7)
    c.fill(x, hexc('ff5060'))
    return c


def img_overlay(h, v):
    # h: cannot move horizontally (bars at the left and right), v: cannot move vertically
    c = Canvas(80, 80)
    bar = with_alpha(hexc('101218'), 0.72)
    edge = with_alpha(hexc('e0e4f0'), 0.85)
    shapes = []
    if h:
        shapes += [sd_round_box(8, 40, 8, 52, 3), sd_round_box(72, 40, 8, 52, 3)]
    if v:
        shapes += [sd_round_box(40, 8, 52, 8, 3), sd_round_box(40, 72, 52, 8, 3)]
    for s in shapes:
        c.fill(s, bar)
        c.fill(sd_ring(s, 1.2), edge)
    if h and v:
        lock = sd_union(sd_round_box(40, 46, 22, 18, 4))
        shackle = sd_intersect(sd_ring(sd_circle(40, 37, 8), 4), sd_round_box(40, 33, 30, 16, 0))
        legs = sd_union(sd_round_box(34, 40, 4, 8, 0), sd_round_box(46, 40, 4, 8, 0))
        c.fill(sd_union(shackle, legs), hexc('d8dce8'))
        c.fill(lock, linear(0, 37, hexc('ffd56a'), 0, 55, hexc('c08a20')))
        c.fill(sd_circle(40, 45, 2.5), hexc('5a4010'))
    return c


def conn_mark_shape(mask):
    parts = []
    if mask & 1:
        parts.append(sd_round_box(40, 6, 22, 14, 5))
    if mask & 2:
        parts.append(sd_round_box(40, 74, 22, 14, 5))
    if mask & 4:
        parts.append(sd_round_box(6, 40, 14, 22, 5))
    if mask & 8:
        parts.append(sd_round_box(74, 40, 14, 22, 5))
    return sd_union(*parts) if parts else None


def img_conn(mask):
    c = Canvas(80, 80)
    s = conn_mark_shape(mask)
    c.fill(sd_offset(s, 2), with_alpha(BLACK, 0.6), soft=1.5)
    c.fill(s, linear(0, 0, hexc('fff6c8'), 0, 80, hexc('ffc23a')))
    # a small hub in the middle shows the stone links only where the tabs are
    c.fill(sd_circle(40, 40, 5), with_alpha(hexc('fff6c8'), 0.9))
    c.fill(sd_ring(sd_circle(40, 40, 5), 1.2), with_alpha(BLACK, 0.5))
    for bit, (x, y) in ((1, (40, 20)), (2, (40, 60)), (4, (20, 40)), (8, (60, 40))):
        if mask & bit:
            c.fill(sd_segment(40, 40, x, y, 3), with_alpha(hexc('fff6c8'), 0.75))
    return c


def img_edit_conn(mask):
    c = stone_base(hexc('7a8296'))
    if mask:
        c.draw(img_conn(mask), 0, 0)
    else:
        ring = sd_ring(sd_circle(40, 40, 12), 3)
        c.fill(ring, with_alpha(WHITE, 0.7))
    return c


def img_wall_here():
    c = Canvas(80, 80)
    c.fill(sd_ring(sd_circle(40, 40, 30), 4), with_alpha(hexc('5cf0c0'), 0.85))
    c.fill(sd_ring(sd_circle(40, 40, 30), 10), with_alpha(hexc('5cf0c0'), 0.25), soft=3)
    for (x0, y0, dx, dy) in ((4, 4, 1, 1), (76, 4, -1, 1), (4, 76, 1, -1), (76, 76, -1, -1)):
        c.fill(sd_polyline([(x0, y0 + 14 * dy), (x0, y0), (x0 + 14 * dx, y0)], 4), with_alpha(hexc('5cf0c0'), 0.9))
    return c


def img_tool(k):
    c = Canvas(64, 64)
    body = sd_round_box(32, 31, 58, 58, 12)
    c.fill(sd_translate(body, 0, 2), with_alpha(BLACK, 0.4), soft=2)
    c.fill(body, linear(0, 2, hexc('4a5a80'), 0, 62, hexc('242c48')))
    c.fill(sd_ring(body, 1.6), hexc('b8c6ff'))
    col = hexc('fff6c8')

    def arrow(x0, y0, x1, y1):
        dx, dy = x1 - x0, y1 - y0
        ll = math.hypot(dx, dy)
        ux, uy = dx / ll, dy / ll
        return sd_union(sd_segment(x0, y0, x1 - ux * 8, y1 - uy * 8, 5),
                        sd_polygon([(x1, y1), (x1 - ux * 12 - uy * 8, y1 - uy * 12 + ux * 8),
                                    (x1 - ux * 12 + uy * 8, y1 - uy * 12 - ux * 8)]))
    if k == 0:
        s = sd_union(sd_ring(sd_circle(32, 31, 16), 5), sd_segment(21, 42, 43, 20, 5))
        col = hexc('ff8090')
    elif k == 1:
        s = sd_union(arrow(32, 31, 32, 9), arrow(32, 31, 32, 53))
    elif k == 2:
        s = sd_union(arrow(32, 31, 10, 31), arrow(32, 31, 54, 31))
    elif k == 3:
        s = sd_union(arrow(32, 31, 32, 9), arrow(32, 31, 32, 53), arrow(32, 31, 10, 31), arrow(32, 31, 54, 31))
    elif k == 4:
        s, _ = text_shape('-1', 12, 17, 28, 5, widths={'-': 0.6, '1': 0.45})
    elif k == 5:
        s = sd_union(sd_ring(sd_ellipse(22, 31, 9, 8), 4.5), sd_ring(sd_ellipse(42, 31, 9, 8), 4.5))
    else:
        s, _ = text_shape('+1', 12, 17, 28, 5, widths={'+': 0.6, '1': 0.45})
    c.fill(s, col)
    return c


def img_display_box():
    return field(260, 80, 16)


def img_panel_rules():
    return panel(600, 720, 30, alpha=0.9)


# ------------------------------------------------------------------ particle textures

def img_particle_spark():
    c = Canvas(32, 32)
    c.glow(16, 16, 16, WHITE, 2.2)
    return c


def img_particle_star():
    c = Canvas(32, 32)
    c.glow(16, 16, 12, WHITE, 2.5)
    c.fill(sd_polygon(star_points(16, 16, 15, 2.5, 4, -90)), WHITE, soft=0.6)
    return c


def img_particle_smoke():
    c = Canvas(64, 64)
    for (x, y, r) in ((32, 32, 24), (24, 28, 14), (40, 36, 14), (30, 40, 12)):
        c.fill(sd_circle(x, y, r), with_alpha(WHITE, 0.35), soft=r * 0.6)
    return c


# ------------------------------------------------------------------ catalogue

def catalogue():
    jobs = {}
    for col in BRICK_COLOURS:
        jobs['brick_%s' % col] = (img_brick, 'brick_%s' % col)
        jobs['bonus_kill_%s' % col] = (img_bonus_kill, col)
        jobs['bottle_%s' % col] = (img_bottle, col)
        jobs['bottle_fill_%s' % col] = (img_bottle_fill, col)
    jobs.update({
        'brick_bomb': (img_brick_bomb,), 'brick_joker': (img_brick_joker,), 'brick_empty': (img_brick_empty,),
        'bonus_kill_h': (img_bonus_kill_dir, False), 'bonus_kill_v': (img_bonus_kill_dir, True),
        'pointbonus_20': (img_pointbonus, 3), 'pointbonus_15': (img_pointbonus, 2), 'pointbonus_10': (img_pointbonus, 1),
        'bottle_glass': (img_bottle_glass,), 'bottle_glow': (img_bottle_glow,),
        'bg_menu': (img_bg_menu,), 'bg_game': (img_bg_game,), 'bg_trouble': (img_bg_trouble,),
        'bg_puzzle': (img_bg_puzzle,), 'logo': (img_logo,), 'zen_emblem': (img_zen_emblem,),
        'popup_panel': (panel, 520, 300), 'popup_panel_tall': (panel, 520, 520),
        'popup_panel_large': (panel, 600, 704), 'panel_rules': (img_panel_rules,),
        'input_field': (field, 400, 56), 'input_field_small': (field, 140, 40), 'display_box': (img_display_box,),
        'row_stripe': (img_row_stripe,), 'combo_frame': (img_combo_frame,), 'banner': (img_banner,),
        'stone_fixed': (img_stone_fixed,), 'stone_hidden': (img_stone_hidden,), 'stone_remove': (img_stone_remove,),
        'overlay_h': (img_overlay, True, False), 'overlay_v': (img_overlay, False, True),
        'overlay_hv': (img_overlay, True, True), 'wall_here': (img_wall_here,),
        'particle_spark': (img_particle_spark,), 'particle_star': (img_particle_star,),
        'particle_smoke': (img_particle_smoke,),
    })
    for state, suffix in (('normal', ''), ('selected', '_selected'), ('disabled', '_disabled')):
        jobs['MenuButton' + suffix] = (pill_button, 400, 64, state)
        jobs['button_small' + suffix] = (pill_button, 240, 56, state)
        jobs['button_key' + suffix] = (pill_button, 112, 70, state, 16)
        jobs['button_tab' + suffix] = (pill_button, 72, 32, state, 9)
        jobs['button_exit' + suffix] = (round_button, state, icon_exit, 60, hexc('e0485a'))
        jobs['button_undo' + suffix] = (round_button, state, icon_undo, 60, hexc('4a6cf0'))
    for state, suffix in (('normal', ''), ('selected', '_selected')):
        jobs['button_retry' + suffix] = (round_button, state, icon_retry, 60, hexc('2fb35a'))
        jobs['button_arrow_l' + suffix] = (arrow_button, state, True)
        jobs['button_arrow_r' + suffix] = (arrow_button, state, False)
    for k in range(8):
        jobs['stone_%d' % k] = (img_stone, k)
    for j, ch in enumerate('ABCDEF'):
        jobs['stone_' + ch] = (img_stone_changing, j)
    for m in range(1, 16):
        name = 'conn_' + ''.join(l for b, l in ((1, 'u'), (2, 'd'), (4, 'l'), (8, 'r')) if m & b)
        jobs[name] = (img_conn, m)
    for m in range(16):
        jobs['edit_conn_%d' % m] = (img_edit_conn, m)
    for k in range(7):
        jobs['tool_%d' % k] = (img_tool, k)
    return jobs


def render(item):
    name, job = item
    canvas = job[0](*job[1:])
    canvas.save(os.path.join(OUT, name + '.png'))
    return name


def main():
    os.makedirs(OUT, exist_ok=True)
    jobs = catalogue()
    wanted = sys.argv[1:]
    items = sorted((n, j) for n, j in jobs.items() if not wanted or any(w in n for w in wanted))
    with Pool(3) as pool:
        for name in pool.imap_unordered(render, items):
            print('wrote', name + '.png')


if __name__ == '__main__':
    main()
