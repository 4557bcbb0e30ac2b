#!/usr/bin/env python3
"""Synthesises every sample of the game into resources/sounds/ as 16-bit PCM mono WAV.

The wave module writes the canonical 44-byte header ("data" at offset 36), which the game's loader
requires. Samples are short and soft: 22050 Hz keeps the archive small.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'sounds')


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def env_adsr(n, attack, decay_rate):
    """Fast attack (seconds), then exponential decay (per second)."""
    a = max(1, int(attack * RATE))
    return [(i / a) if i < a else math.exp(-(i - a) / RATE * decay_rate) for i in range(n)]


def tone(freq, seconds, decay=8.0, attack=0.004, harmonics=((1, 1.0),), sweep_to=None, vibrato=0.0):
    n = int(seconds * RATE)
    env = env_adsr(n, attack, decay)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 18 * i / RATE)
        phase += 2 * math.pi * f / RATE
        s = sum(a * math.sin(phase * h) for h, a in harmonics)
        out.append(s * env[i])
    return out


def bell(freq, seconds, decay=5.0):
    return tone(freq, seconds, decay, 0.002, harmonics=((1, 1.0), (2.0, 0.35), (3.01, 0.15), (4.2, 0.06)))


def noise(seconds, decay=10.0, lowpass=0.2, seed=1):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = env_adsr(n, 0.002, decay)
    out = []
    y = 0.0
    for i in range(n):
        y += lowpass * (rnd.uniform(-1, 1) - y)
        out.append(y * env[i])
    return out


def mixdown(*tracks):
    """tracks: (offset seconds, samples, gain)."""
    n = max(int(o * RATE) + len(s) for o, s, g in tracks)
    out = [0.0] * n
    for o, s, g in tracks:
        k = int(o * RATE)
        for i, v in enumerate(s):
            out[k + i] += v * g
    return out


def note(name):
    names = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = names[name[0]] + (1 if '#' in name else 0) + (int(name[-1]) - 4) * 12
    return 440.0 * 2 ** (semis / 12.0)


def write(name, samples, peak=0.7):
    m = max(1e-9, max(abs(v) for v in samples))
    k = peak / m
    fade = min(len(samples), int(0.01 * RATE))
    for i in range(fade):
        samples[-1 - i] *= i / fade
    frames = b''.join(struct.pack('<h', int(max(-1, min(1, v * k)) * 32767)) for v in samples)
    with wave.open(os.path.join(OUT, name + '.wav'), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def chime(root):
    return mixdown((0, bell(root, 0.35, 9), 1.0), (0.04, bell(root * 1.5, 0.3, 10), 0.45))


SOUNDS = {
    'sound_cc_click': lambda: (mixdown((0, tone(1800, 0.035, 60, 0.001, ((1, 1), (2, 0.3))), 1.0),
                                       (0, noise(0.01, 200, 0.6), 0.3)), 0.5),
    'sound_cc_swap': lambda: (tone(420, 0.09, 20, 0.005, ((1, 1), (2, 0.2)), sweep_to=820), 0.45),
    'sound_cc_noswap': lambda: (mixdown((0, tone(230, 0.08, 25, 0.003, ((1, 1), (3, 0.25))), 1.0),
                                        (0.08, tone(180, 0.1, 22, 0.003, ((1, 1), (3, 0.25))), 1.0)), 0.5),
    'sound_cc_drop': lambda: (mixdown((0, tone(110, 0.12, 30, 0.002, sweep_to=60), 1.0),
                                      (0, noise(0.05, 60, 0.15, 3), 0.5)), 0.55),
    'sound_cc_score': lambda: (tone(2600, 0.018, 150, 0.001), 0.22),
    'sound_cc_bottle_fill': lambda: (tone(300, 0.13, 14, 0.005, ((1, 1), (2, 0.15)), sweep_to=900, vibrato=0.02), 0.4),
    'sound_cc_bottle_full': lambda: (mixdown(*[(i * 0.09, bell(note(n), 0.5, 6), 1.0)
                                               for i, n in enumerate(('C5', 'E5', 'G5', 'C6'))]), 0.6),
    'sound_cc_bomb': lambda: (mixdown((0, noise(0.7, 5, 0.08, 7), 1.0), (0, noise(0.15, 25, 0.5, 8), 0.5),
                                      (0, tone(70, 0.6, 6, 0.003, sweep_to=35), 0.9)), 0.8),
    'sound_cc_clear_red': lambda: (chime(note('C5')), 0.5),
    'sound_cc_clear_blue': lambda: (chime(note('D5')), 0.5),
    'sound_cc_clear_green': lambda: (chime(note('E5')), 0.5),
    'sound_cc_clear_orange': lambda: (chime(note('G5')), 0.5),
    'sound_cc_clear_violet': lambda: (chime(note('A5')), 0.5),
    'sound_cc_joker': lambda: (mixdown(*[(i * 0.035, bell(note(n), 0.25, 14), 0.8)
                                         for i, n in enumerate(('C6', 'D6', 'E6', 'G6', 'A6', 'C7'))]), 0.45),
    'sound_cc_levelclear': lambda: (mixdown(*([(i * 0.12, bell(note(n), 0.6, 5), 1.0)
                                               for i, n in enumerate(('C5', 'E5', 'G5'))] +
                                              [(0.38, bell(note('C6'), 1.0, 3), 1.0),
                                               (0.38, bell(note('E5'), 1.0, 3), 0.6),
                                               (0.38, bell(note('G5'), 1.0, 3), 0.6)])), 0.7),
    'sound_cc_bonus_appear': lambda: (mixdown((0, noise(0.3, 8, 0.05, 11), 0.5),
                                              (0, tone(300, 0.3, 6, 0.1, sweep_to=1200), 0.4),
                                              (0.22, bell(note('E6'), 0.35, 8), 0.9)), 0.55),
    'sound_cc_pointbonus_appear': lambda: (mixdown((0, bell(note('B5'), 0.2, 14), 1.0),
                                                   (0.08, bell(note('E6'), 0.3, 10), 1.0)), 0.5),
    'sound_cc_pointbonus': lambda: (mixdown((0, bell(note('E6'), 0.12, 20), 1.0),
                                            (0.06, bell(note('B6'), 0.3, 9), 1.0)), 0.55),
    'sound_cc_gameover': lambda: (mixdown(*[(i * 0.22, tone(note(n), 0.5, 4, 0.01, ((1, 1), (2, 0.3), (3, 0.1))), 1.0)
                                            for i, n in enumerate(('G4', 'D#4', 'C4'))]), 0.6),
    'sound_cc_popup': lambda: (mixdown((0, bell(note('G5'), 0.15, 16), 1.0), (0.07, bell(note('C6'), 0.2, 14), 1.0)), 0.4),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in sorted(SOUNDS.items()):
        samples, peak = make()
        write(name, list(samples), peak)
        print('wrote', name + '.wav')


if __name__ == '__main__':
    main()
