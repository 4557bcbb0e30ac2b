#!/usr/bin/env python3
"""Writes the particle descriptions (XML property lists) into resources/particles/.

Every effect has a finite "duration" so it removes itself; the flight effects ("particle_goal_*")
keep emitting for longer than the flight to the bottle, because a system whose last particle dies
removes itself and would cut the flight (and the quota it lowers) short.
The emission rate is maxParticles / particleLifespan.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'particles')

COLOURS = {
    'red': (0.95, 0.25, 0.32),
    'blue': (0.25, 0.55, 0.95),
    'green': (0.25, 0.8, 0.4),
    'orange': (1.0, 0.6, 0.15),
    'violet': (0.7, 0.38, 0.95),
}
ADDITIVE = (770, 1)
NORMAL = (770, 771)

# Longest flight ("particle_goal_duration" in game.ini) that a goal effect must outlive.
LONGEST_FLIGHT = 0.9


def base():
    return {
        'maxParticles': 60, 'duration': 0.15, 'particleLifespan': 0.6, 'particleLifespanVariance': 0.2,
        'angle': 90.0, 'angleVariance': 180.0, 'emitterType': 0,
        'blendFuncSource': ADDITIVE[0], 'blendFuncDestination': ADDITIVE[1],
        'startColorRed': 1.0, 'startColorGreen': 1.0, 'startColorBlue': 1.0, 'startColorAlpha': 1.0,
        'startColorVarianceRed': 0.0, 'startColorVarianceGreen': 0.0, 'startColorVarianceBlue': 0.0,
        'startColorVarianceAlpha': 0.0,
        'finishColorRed': 1.0, 'finishColorGreen': 1.0, 'finishColorBlue': 1.0, 'finishColorAlpha': 0.0,
        'finishColorVarianceRed': 0.0, 'finishColorVarianceGreen': 0.0, 'finishColorVarianceBlue': 0.0,
        'finishColorVarianceAlpha': 0.0,
        'startParticleSize': 24.0, 'startParticleSizeVariance': 8.0, 'finishParticleSize': 4.0,
        'finishParticleSizeVariance': 2.0,
        'sourcePositionx': 0.0, 'sourcePositiony': 0.0, 'sourcePositionVariancex': 20.0,
        'sourcePositionVariancey': 20.0,
        'rotationStart': 0.0, 'rotationStartVariance': 180.0, 'rotationEnd': 0.0, 'rotationEndVariance': 180.0,
        'gravityx': 0.0, 'gravityy': -300.0, 'speed': 160.0, 'speedVariance': 60.0,
        'radialAcceleration': 0.0, 'radialAccelVariance': 0.0, 'tangentialAcceleration': 0.0,
        'tangentialAccelVariance': 0.0, 'rotationIsDir': 0,
        'maxRadius': 0.0, 'maxRadiusVariance': 0.0, 'minRadius': 0.0, 'rotatePerSecond': 0.0,
        'rotatePerSecondVariance': 0.0,
        'textureFileName': 'particle_spark.png', 'yCoordFlipped': 1,
    }


def colour(d, prefix, rgb, alpha):
    d[prefix + 'Red'], d[prefix + 'Green'], d[prefix + 'Blue'] = rgb
    d[prefix + 'Alpha'] = alpha


def burst(rgb):
    d = base()
    d.update(maxParticles=120, duration=0.12, particleLifespan=0.5, particleLifespanVariance=0.2, speed=190.0)
    colour(d, 'startColor', rgb, 1.0)
    colour(d, 'finishColor', tuple(min(1.0, c + 0.3) for c in rgb), 0.0)
    d['startColorVarianceRed'] = d['startColorVarianceGreen'] = d['startColorVarianceBlue'] = 0.1
    d['textureFileName'] = 'particle_star.png'
    return d


def goal(rgb):
    d = base()
    d.update(maxParticles=50, duration=LONGEST_FLIGHT + 0.3, particleLifespan=0.45, particleLifespanVariance=0.1,
             angleVariance=360.0, speed=25.0, speedVariance=15.0, gravityy=0.0, startParticleSize=30.0,
             startParticleSizeVariance=6.0, finishParticleSize=6.0, sourcePositionVariancex=4.0,
             sourcePositionVariancey=4.0)
    colour(d, 'startColor', tuple(min(1.0, c + 0.15) for c in rgb), 1.0)
    colour(d, 'finishColor', rgb, 0.0)
    return d


def explosion():
    d = base()
    d.update(maxParticles=90, duration=0.15, particleLifespan=0.7, particleLifespanVariance=0.25, speed=210.0,
             speedVariance=90.0, gravityy=-120.0, startParticleSize=46.0, startParticleSizeVariance=16.0,
             finishParticleSize=70.0, finishParticleSizeVariance=20.0, sourcePositionVariancex=14.0,
             sourcePositionVariancey=14.0, textureFileName='particle_smoke.png')
    colour(d, 'startColor', (1.0, 0.75, 0.3), 1.0)
    d['startColorVarianceGreen'] = 0.2
    colour(d, 'finishColor', (0.6, 0.15, 0.05), 0.0)
    return d


def joker():
    d = burst((1.0, 1.0, 1.0))
    d.update(maxParticles=140, particleLifespan=0.7, speed=150.0)
    d['startColorVarianceRed'] = d['startColorVarianceGreen'] = d['startColorVarianceBlue'] = 0.5
    return d


def dust():
    d = base()
    d.update(maxParticles=60, duration=0.12, particleLifespan=0.6, speed=70.0, speedVariance=30.0, gravityy=-80.0,
             startParticleSize=34.0, finishParticleSize=50.0, textureFileName='particle_smoke.png',
             blendFuncSource=NORMAL[0], blendFuncDestination=NORMAL[1])
    colour(d, 'startColor', (0.6, 0.62, 0.66), 0.7)
    colour(d, 'finishColor', (0.45, 0.46, 0.5), 0.0)
    return d


def bonus():
    d = base()
    d.update(emitterType=1, maxParticles=80, duration=0.3, particleLifespan=0.8, particleLifespanVariance=0.2,
             maxRadius=70.0, maxRadiusVariance=20.0, minRadius=0.0, rotatePerSecond=360.0,
             rotatePerSecondVariance=90.0, startParticleSize=26.0, finishParticleSize=6.0,
             textureFileName='particle_star.png', sourcePositionVariancex=0.0, sourcePositionVariancey=0.0)
    colour(d, 'startColor', (1.0, 0.9, 0.4), 1.0)
    colour(d, 'finishColor', (1.0, 0.5, 0.2), 0.0)
    return d


def pointbonus():
    d = burst((1.0, 0.85, 0.3))
    d.update(maxParticles=160, particleLifespan=0.9, speed=230.0, gravityy=-420.0, startParticleSize=28.0)
    return d


def to_plist(d):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>']
    for k in sorted(d):
        v = d[k]
        lines.append('\t<key>%s</key>' % k)
        if isinstance(v, str):
            lines.append('\t<string>%s</string>' % v)
        elif isinstance(v, int):
            lines.append('\t<integer>%d</integer>' % v)
        else:
            lines.append('\t<real>%s</real>' % repr(round(v, 4)))
    lines += ['</dict>', '</plist>', '']
    return '\n'.join(lines)


def effects():
    out = {}
    for name, rgb in COLOURS.items():
        out['particle_' + name] = burst(rgb)
        out['particle_goal_' + name] = goal(rgb)
    out['particle_explosion'] = explosion()
    out['particle_joker'] = joker()
    out['particle_dust'] = dust()
    out['particle_bonus'] = bonus()
    out['particle_pointbonus'] = pointbonus()
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, d in sorted(effects().items()):
        with open(os.path.join(OUT, name + '.plist'), 'w') as f:
            f.write(to_plist(d))
        print('wrote', name + '.plist')


if __name__ == '__main__':
    main()
