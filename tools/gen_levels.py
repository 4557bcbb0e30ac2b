#!/usr/bin/env python3
"""Writes the shipped puzzle levels into resources/levels.ini.

Each level is drawn below as nine rows (top row first) of eight characters. A solver (weighted A*)
plays the level by the game's rules (the initial "Alternative" linking variant) and proves it can be
won; "max_moves" is the solution's length plus the level's slack. The file format is the one the
editor writes: row index k holds board row 8 - k, "type"/"conn"/"move"/"wall" cells are separated
by one blank and "limit" cells are two characters wide.
"""
import heapq
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'levels.ini')
ALPHABET = '01234567.#ABCDEF'
COLS, ROWS = 8, 9

# Level fields: type (9 strings), optional conn/move/limit/wall (9 strings each, top first),
# connect, glue, visible, time, slack, colour table {letter: (black, white)}.
LEVELS = [
    dict(name='first steps', type=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '.00.0...',
    ], slack=3),
    dict(name='two colours', type=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '...1....',
        '.0...1..',
        '.0..0.1.',
    ], slack=4),
    dict(name='one way only', type=[
        '........',
        '........',
        '........',
        '........',
        '...2....',
        '........',
        '..2..3..',
        '.3..2...',
        '...#.3..',
    ], move=[
        '........',
        '........',
        '........',
        '........',
        '...|....',
        '........',
        '..-..-..',
        '.-..|...',
        '........',
    ], slack=4),
    dict(name='counted steps', type=[
        '........',
        '........',
        '........',
        '..4.....',
        '........',
        '....4...',
        '.4......',
        '.##...1.',
        '.....1.1',
    ], limit=[
        '................',
        '................',
        '................',
        '....02..........',
        '................',
        '........02......',
        '..01............',
        '................',
        '..........01....',
    ], slack=3),
    dict(name='linked', type=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '...55...',
        '........',
        '..5..5..',
        '........',
    ], conn=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '...84...',
        '........',
        '..c..c..',
        '........',
    ], slack=4),
    dict(name='light and dark', type=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '..AA....',
        '....A...',
    ], table={'A': (8, 8)}, slack=3),
    dict(name='sticky', type=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '..6.....',
        '.....6..',
        '..6..6..',
        '.##.....',
    ], connect=4, glue=3, slack=4),
    dict(name='in the dark', type=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '..2..1..',
        '.1...2..',
        '...#1.2.',
    ], visible=3, slack=6),
    dict(name='on target', type=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '.....7..',
        '..3...7.',
        '3...3..7',
    ], wall=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '........',
        '.....###',
        '.###....',
    ], slack=3),
    dict(name='against the clock', type=[
        '........',
        '........',
        '........',
        '........',
        '....0...',
        '.0....1.',
        '..1..1..',
        '...##...',
        '.0......',
    ], time=60, slack=5),
    dict(name='change of plan', type=[
        '........',
        '........',
        '........',
        '........',
        '........',
        '...B....',
        '..B.....',
        '.....B..',
        '..3...3.',
    ], table={'B': (3, 8)}, slack=4),
    dict(name='locked in', type=[
        '........',
        '........',
        '........',
        '...#....',
        '..#4#...',
        '...4.5..',
        '..#.#.5.',
        '...4....',
        '....5...',
    ], move=[
        '........',
        '........',
        '........',
        '........',
        '...|....',
        '...|....',
        '........',
        '...|....',
        '........',
    ], slack=4),
]


# ------------------------------------------------------------------ the rules, as the game plays them

class Board:
    def __init__(self, lv):
        self.connect = lv.get('connect', 3)
        self.glue = lv.get('glue', self.connect)
        self.use_walls = 'wall' in lv
        self.table = [(0, 0)] * 6
        for letter, pair in lv.get('table', {}).items():
            self.table = list(self.table)
            self.table['ABCDEF'.index(letter)] = pair
        self.walls = set()
        cells = {}
        for k in range(ROWS):
            r = ROWS - 1 - k
            for c in range(COLS):
                ch = lv['type'][k][c]
                kind = ALPHABET.index(ch) if ch in ALPHABET else 8
                if 'wall' in lv and lv['wall'][k][c] == '#':
                    self.walls.add((c, r))
                if kind == 8:
                    continue
                conn = int(lv['conn'][k][c], 16) if 'conn' in lv and lv['conn'][k][c] != '.' else 0
                mv = _moves_row(lv, k)[c] if 'move' in lv else '+'
                lim_txt = lv['limit'][k][2 * c:2 * c + 2] if 'limit' in lv else '..'
                limit = -1 if lim_txt[0] == '.' else int(lim_txt)
                can_h = mv in '+-'
                can_v = mv in '+|'
                if kind == 9:
                    conn, can_h, can_v, limit = 0, True, True, -1
                cells[(c, r)] = (kind, conn, can_h, can_v, limit, False)
        self.start = cells
        cs = [c for c, r in cells]
        rs = [r for c, r in cells]
        self.area = (max(0, min(cs) - 1), max(0, min(rs) - 1), min(COLS - 1, max(cs) + 1), min(ROWS - 1, max(rs) + 1))

    @staticmethod
    def connects_to(stone, bit):
        return stone[1] == 0 or stone[1] & bit

    def group(self, cells, c, r):
        kind = cells[(c, r)][0]
        seen = set()
        todo = [(c, r)]
        while todo:
            p = todo.pop()
            if p in seen or p not in cells or cells[p][0] != kind:
                continue
            seen.add(p)
            s = cells[p]
            m = s[1] or 15
            pc, pr = p
            for bit, back, (dc, dr) in ((1, 2, (0, 1)), (2, 1, (0, -1)), (4, 8, (-1, 0)), (8, 4, (1, 0))):
                q = (pc + dc, pr + dr)
                if m & bit and 0 <= q[0] < COLS and 0 <= q[1] < ROWS and q in cells and self.connects_to(cells[q], back):
                    todo.append(q)
        return seen

    def step(self, cells, src, dst):
        """Moves the stone at src to the empty neighbour dst; returns (cells, lost)."""
        cells = dict(cells)
        kind, conn, can_h, can_v, limit, locked = cells.pop(src)
        if limit > 0:
            limit -= 1
            if limit == 0:
                can_h = can_v = False
        cells[dst] = (kind, conn, can_h, can_v, limit, locked)
        lost = False
        grp = self.group(cells, *dst)
        if len(grp) >= self.connect:
            for p in sorted(grp):
                s = cells[p]
                if s[0] >= 10:
                    black, white = self.table[s[0] - 10]
                    new = white if (p[0] + p[1]) % 2 else black
                    if new == 8:
                        del cells[p]
                        continue
                    cells[p] = (new,) + s[1:5] + (False,)
                else:
                    cells[p] = (9,) + s[1:]
                if cells[p][0] == 9 and self.use_walls and p not in self.walls:
                    lost = True
        elif len(grp) >= self.glue:
            for p in grp:
                cells[p] = cells[p][:5] + (True,)
        return cells, lost

    def moves(self, cells):
        # Stones are kept within one square of where the level's stones start; that bounds the search,
        # and any solution found this way is still a real one.
        c0, r0, c1, r1 = self.area
        for (c, r), s in cells.items():
            kind, conn, can_h, can_v, limit, locked = s
            if kind == 9 or limit == 0 or locked:
                continue
            for dc, dr, ok in ((1, 0, can_h), (-1, 0, can_h), (0, 1, can_v), (0, -1, can_v)):
                d = (c + dc, r + dr)
                if ok and c0 <= d[0] <= c1 and r0 <= d[1] <= r1 and d not in cells:
                    yield (c, r), d

    @staticmethod
    def won(cells):
        return all(s[0] in (8, 9) for s in cells.values())


def estimate(cells):
    """Rough distance to a win: how far the loose stones of each kind lie from their median."""
    total = 0
    by_kind = {}
    for (c, r), st in cells.items():
        if st[0] not in (8, 9):
            by_kind.setdefault(st[0], []).append((c, r))
    for stones in by_kind.values():
        cs = sorted(c for c, r in stones)
        rs = sorted(r for c, r in stones)
        mc, mr = cs[len(cs) // 2], rs[len(rs) // 2]
        total += max(1, sum(abs(c - mc) + abs(r - mr) for c, r in stones) - (len(stones) - 1))
    return total


def solve(lv, limit=400000):
    """Weighted A* over the level's states; returns the length of the solution found."""
    board = Board(lv)
    if Board.won(board.start):
        raise SystemExit('level "%s" is won before the first move' % lv['name'])
    start = frozenset(board.start.items())
    counter = 0
    heap = [(estimate(board.start), 0, counter, start)]
    best = {start: 0}
    while heap:
        _, depth, _, state = heapq.heappop(heap)
        if best.get(state, 1 << 30) < depth:
            continue
        cells = dict(state)
        for src, dst in board.moves(cells):
            nxt, lost = board.step(cells, src, dst)
            if lost:
                continue
            if Board.won(nxt):
                return depth + 1
            key = frozenset(nxt.items())
            if best.get(key, 1 << 30) > depth + 1:
                best[key] = depth + 1
                if len(best) > limit:
                    raise SystemExit('level "%s": search too large' % lv['name'])
                counter += 1
                heapq.heappush(heap, (depth + 1 + 1.5 * estimate(nxt), depth + 1, counter, key))
    raise SystemExit('level "%s" cannot be won' % lv['name'])


# ------------------------------------------------------------------ writing

def spaced(row):
    return ' '.join(row)


def write_level(number, lv, shortest):
    out = ['[level%d]' % number, '; %s: solved in %d moves' % (lv['name'], shortest)]
    if 'time' in lv:
        out.append('max_time=%d' % lv['time'])
    out.append('max_moves=%d' % (shortest + lv['slack']))
    connect = lv.get('connect', 3)
    if lv.get('glue', connect) < connect:
        out.append('glue=%d' % lv['glue'])
    out.append('connect=%d' % connect)
    if 'visible' in lv:
        out.append('num_visible=%d' % lv['visible'])
    for k in range(ROWS):
        out.append('type(%d)=%s' % (k, spaced(lv['type'][k])))
    if 'conn' in lv:
        for k in range(ROWS):
            out.append('conn(%d)=%s' % (k, spaced(lv['conn'][k])))
    if 'move' in lv:
        for k in range(ROWS):
            out.append('move(%d)=%s' % (k, spaced(_moves_row(lv, k))))
    if 'limit' in lv:
        for k in range(ROWS):
            out.append('limit(%d)=%s' % (k, lv['limit'][k]))
    if 'wall' in lv:
        for k in range(ROWS):
            out.append('wall(%d)=%s' % (k, spaced(lv['wall'][k])))
    if any(ch in 'ABCDEF' for row in lv['type'] for ch in row):
        table = dict(lv.get('table', {}))
        for j, letter in enumerate('ABCDEF'):
            black, white = table.get(letter, (0, 0))
            out.append('black(%d)=%d' % (j, black))
            out.append('white(%d)=%d' % (j, white))
    return '\n'.join(out) + '\n'


def _moves_row(lv, k):
    # '.' in the drawing means "no restriction" for a stone; the file writes '+' there,
    # since '.' in a "move" row would make the stone immovable.
    return ''.join('+' if ch == '.' else ch for ch in lv['move'][k])


def main():
    parts = ['; Puzzle levels, written by tools/gen_levels.py (each proved winnable by its solver).\n']
    for i, lv in enumerate(LEVELS, start=1):
        shortest = solve(lv)
        print('level%d %-18s solved in %d moves' % (i, lv['name'], shortest))
        parts.append(write_level(i, lv, shortest))
    with open(OUT, 'w') as f:
        f.write('\n'.join(parts))


if __name__ == '__main__':
    main()
