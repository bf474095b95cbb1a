#!/usr/bin/python3
"""Composes the game's music as MIDI and renders it with FluidSynth.

Usage: music.py OUT_DIR [NAME ...]   (also writes NAME.mid next to a --midi DIR if given)

Each looping track is a small song: a chord progression, an accompaniment
pattern, a bass line, light percussion and a melody built from short
rhythmic motifs (A A' B A form), all seeded so a rebuild gives the same
notes. Loops are rendered twice in a row and the second pass is kept, so
the reverb and the ringing notes at the seam are exactly what continuous
playback would give.
"""
import random
import sys
from concurrent.futures import ProcessPoolExecutor

import mido
import numpy as np

from audio import SR, loudness_integrated, normalise, render_midi, write_ogg

MAJOR = [0, 2, 4, 5, 7, 9, 11]
CHORDS = {
    "I": [0, 4, 7], "ii": [2, 5, 9], "iii": [4, 7, 11], "IV": [5, 9, 12], "V": [7, 11, 14],
    "vi": [9, 12, 16], "V7": [7, 11, 14, 17], "Imaj7": [0, 4, 7, 11], "IVmaj7": [5, 9, 12, 16],
    "ii7": [2, 5, 9, 12], "vi7": [9, 12, 16, 19], "iv": [5, 8, 12], "bVII": [10, 14, 17],
    "Isus": [0, 5, 7], "V/V": [2, 6, 9],
}

# GM programs (0-based) and drum keys.
PROG = {"piano": 0, "epiano": 4, "celesta": 8, "glock": 9, "musicbox": 10, "vibes": 11, "marimba": 12,
        "xylo": 13, "nylon": 24, "steel": 25, "acbass": 32, "fingerbass": 33, "pizz": 45, "harp": 46,
        "strings": 48, "slowstrings": 49, "choir": 52, "clarinet": 71, "flute": 73, "recorder": 74,
        "whistle": 78, "ocarina": 79, "bassoon": 70, "tuba": 58, "kalimba": 108, "oboe": 68,
        "horn": 60, "trumpet": 56, "warmpad": 89}
KICK, STICK, CLAP, HAT, SHAKER, TAMB, TRIANGLE, MARACAS, CABASA, WOOD_HI, WOOD_LO, CRASH, RIDE_BELL = \
    36, 37, 39, 42, 82, 54, 81, 70, 69, 76, 77, 49, 53
TPB = 480


class Song:
    """Collects notes and controller settings; turns them into a MIDI file."""

    def __init__(self, bpm, beats_per_bar=4):
        self.bpm = bpm
        self.bpb = beats_per_bar
        self.notes = []     # (beat, note, vel, length, channel)
        self.setup = []     # (channel, program, volume, pan, reverb)

    def channel(self, ch, program, volume=100, pan=64, reverb=40):
        self.setup.append((ch, program, volume, pan, reverb))

    def note(self, beat, note, vel, length, ch):
        self.notes.append((beat, int(note), int(max(1, min(127, vel))), length, ch))

    def midi(self, passes=1, length_beats=None, tail_beats=0):
        mf = mido.MidiFile(ticks_per_beat=TPB)
        tr = mido.MidiTrack()
        mf.tracks.append(tr)
        tr.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(self.bpm), time=0))
        ev = []
        for ch, prog, vol, pan, rev in self.setup:
            if ch != 9:
                ev.append((0, 0, mido.Message("program_change", channel=ch, program=prog)))
            for cc, val in ((7, vol), (10, pan), (91, rev), (93, 0)):
                ev.append((0, 0, mido.Message("control_change", channel=ch, control=cc, value=val)))
        span = length_beats or 0
        for p in range(passes):
            off_beats = p * span
            for beat, n, v, l, ch in self.notes:
                on = int(round((beat + off_beats) * TPB))
                off = int(round((beat + off_beats + l) * TPB))
                ev.append((on, 2, mido.Message("note_on", channel=ch, note=n, velocity=v)))
                ev.append((max(off, on + 1), 1, mido.Message("note_off", channel=ch, note=n, velocity=0)))
        ev.sort(key=lambda e: (e[0], e[1]))
        now = 0
        for tick, _, msg in ev:
            tr.append(msg.copy(time=tick - now))
            now = tick
        end = int(round((passes * span + tail_beats) * TPB))
        tr.append(mido.MetaMessage("end_of_track", time=max(0, end - now)))
        return mf


def chord_notes(key, name, low, high):
    """Chord tones of `name` in key `key`, every octave between low and high."""
    pcs = {(key + c) % 12 for c in CHORDS[name]}
    return [n for n in range(low, high + 1) if n % 12 in pcs]


def scale_notes(key, low, high):
    return [n for n in range(low, high + 1) if (n - key) % 12 in MAJOR]


def voicing(key, name, around):
    """A close voicing of the chord near the MIDI note `around`."""
    tones = chord_notes(key, name, around - 6, around + 10)
    return tones[:len(CHORDS[name])] if len(tones) >= len(CHORDS[name]) else tones


# --- accompaniment -----------------------------------------------------------

def comp_strum(song, key, prog, ch, vel=62, around=57, pattern="DxDUxUDU"):
    """Ukulele-like strum on eighth notes; D down, U up (lighter), x rest."""
    for bar, name in enumerate(prog):
        v = voicing(key, name, around)
        for i, s in enumerate(pattern):
            if s == "x":
                continue
            beat = bar * song.bpb + i * 0.5
            order = v if s == "D" else list(reversed(v))
            for j, n in enumerate(order):
                song.note(beat + j * 0.012, n, vel * (1.0 if s == "D" else 0.75), 0.45, ch)


def comp_arp(song, key, prog, ch, vel=58, around=60, step=0.5, shape=(0, 1, 2, 1)):
    for bar, name in enumerate(prog):
        v = voicing(key, name, around)
        v = v + [v[0] + 12]
        steps = int(song.bpb / step)
        for i in range(steps):
            n = v[shape[i % len(shape)] % len(v)]
            song.note(bar * song.bpb + i * step, n, vel * (1.0 if i % 2 == 0 else 0.8), step * 1.6, ch)


def comp_pad(song, key, prog, ch, vel=45, around=60):
    for bar, name in enumerate(prog):
        for n in voicing(key, name, around):
            song.note(bar * song.bpb, n, vel, song.bpb - 0.05, ch)


def comp_waltz(song, key, prog, ch, vel=55, around=62):
    for bar, name in enumerate(prog):
        v = voicing(key, name, around)
        for b in (1, 2):
            for n in v:
                song.note(bar * song.bpb + b, n, vel * (1.0 if b == 1 else 0.85), 0.8, ch)


def bass_line(song, key, prog, ch, vel=75, low=36, style="root5"):
    for bar, name in enumerate(prog):
        root = key + CHORDS[name][0]
        while root >= low + 12:
            root -= 12
        while root < low:
            root += 12
        fifth = root + 7 if root + 7 <= low + 19 else root - 5
        b0 = bar * song.bpb
        if style == "root5":
            song.note(b0, root, vel, 1.4, ch)
            song.note(b0 + 2, fifth, vel * 0.85, 1.4, ch)
        elif style == "walk":
            nxt = prog[(bar + 1) % len(prog)]
            target = key + CHORDS[nxt][0]
            while target > root + 6:
                target -= 12
            while target < root - 6:
                target += 12
            approach = target - 1 if target > root else target + 1
            for i, n in enumerate((root, root + (4 if name[0].isupper() else 3), fifth, approach)):
                song.note(b0 + i, n, vel * (1.0 if i == 0 else 0.8), 0.9, ch)
        elif style == "waltz":
            song.note(b0, root, vel, 0.9, ch)
        elif style == "long":
            song.note(b0, root, vel, song.bpb - 0.1, ch)
        elif style == "bounce":
            song.note(b0, root, vel, 0.8, ch)
            song.note(b0 + 1.5, root, vel * 0.7, 0.4, ch)
            song.note(b0 + 2, fifth, vel * 0.85, 0.8, ch)
            song.note(b0 + 3.5, root + 12 if root + 12 <= low + 24 else root, vel * 0.6, 0.4, ch)


def drums(song, bars, style, vel=1.0, fill_every=8):
    d = lambda beat, n, v: song.note(beat, n, v * vel, 0.1, 9)
    for bar in range(bars):
        b0 = bar * song.bpb
        if style == "pop":
            d(b0, KICK, 55)
            d(b0 + 2, KICK, 45)
            d(b0 + 1, STICK, 35)
            d(b0 + 3, STICK, 38)
            for i in range(8):
                d(b0 + i * 0.5, SHAKER, 34 if i % 2 == 0 else 22)
        elif style == "light":
            d(b0, KICK, 40)
            for i in range(8):
                d(b0 + i * 0.5, SHAKER, 26 if i % 2 == 0 else 16)
        elif style == "shaker":
            for i in range(8):
                d(b0 + i * 0.5, SHAKER, 22 if i % 2 == 0 else 14)
            if bar % 4 == 0:
                d(b0, TRIANGLE, 25)
        elif style == "wood":
            d(b0, KICK, 45)
            d(b0 + 2, KICK, 35)
            d(b0 + 1, WOOD_HI, 40)
            d(b0 + 3, WOOD_LO, 42)
            d(b0 + 3.5, WOOD_HI, 28)
            for i in range(8):
                d(b0 + i * 0.5, MARACAS, 22 if i % 2 == 0 else 14)
        elif style == "waltz":
            d(b0, KICK, 38)
            d(b0 + 1, SHAKER, 22)
            d(b0 + 2, SHAKER, 22)
            if bar % 4 == 0:
                d(b0, TRIANGLE, 22)
        if fill_every and bar % fill_every == fill_every - 1 and style in ("pop", "wood"):
            d(b0 + 3.5, TAMB, 40)


# --- melody ------------------------------------------------------------------

RHYTHMS_4 = [
    [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)],
    [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)],
    [(0, 1.5), (1.5, 0.5), (2, 1), (3, 0.5), (3.5, 0.5)],
    [(0, 1), (1, 1), (2, 2)],
    [(0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
    [(0, 0.75), (0.75, 0.25), (1, 1), (2, 0.75), (2.75, 0.25), (3, 1)],
]
ENDINGS_4 = [[(0, 1), (1, 1), (2, 2)], [(0, 2), (2, 2)], [(0, 0.5), (0.5, 0.5), (1, 3)], [(0, 4)]]
RHYTHMS_3 = [[(0, 1), (1, 1), (2, 1)], [(0, 2), (2, 1)], [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1)],
             [(0, 1.5), (1.5, 0.5), (2, 1)]]
ENDINGS_3 = [[(0, 3)], [(0, 2), (2, 1)]]


class Melody:
    def __init__(self, key, low, high, rng, calm=False):
        self.key, self.low, self.high, self.rng, self.calm = key, low, high, rng, calm
        self.scale = scale_notes(key, low, high)
        self.prev = self.scale[len(self.scale) // 2]
        self.history = []

    def pitch(self, chord, strong, last=False):
        tones = [n for n in chord_notes(self.key, chord, self.low, self.high)]
        if last:
            roots = [n for n in tones if (n - self.key - CHORDS[chord][0]) % 12 in (0, 4, 3)]
            tones = roots or tones
        stuck = len(self.history) >= 2 and self.history[-1] == self.history[-2]
        if strong or last:
            cands = sorted(tones, key=lambda n: abs(n - self.prev) + self.rng.random() * 2.5)
            if stuck:
                cands = [n for n in cands if n != self.prev] or cands
            n = cands[0] if self.rng.random() < 0.7 else cands[min(1, len(cands) - 1)]
        else:
            i = min(range(len(self.scale)), key=lambda k: abs(self.scale[k] - self.prev))
            steps = [-1, 1, 1, -1, 2, -2] if not self.calm else [-1, 1, -1, 1, 0]
            if stuck:
                steps = [st for st in steps if st != 0]
            step = self.rng.choice(steps)
            # Turn back at the edges of the range instead of sticking there.
            if not 0 <= i + step < len(self.scale):
                step = -step
            n = self.scale[max(0, min(len(self.scale) - 1, i + step))]
        self.prev = n
        self.history.append(n)
        return n

    def bar(self, chord, rhythm, ending=False):
        out = []
        for k, (b, l) in enumerate(rhythm):
            strong = abs(b - round(b)) < 1e-6 and int(round(b)) % 2 == 0
            out.append((b, self.pitch(chord, strong, last=ending and k == len(rhythm) - 1), l))
        return out


def write_melody(song, key, prog, ch, low, high, seed, vel=88, calm=False, form="AABA", rest_prob=0.0):
    """A melody over `prog` in 4-bar phrases, shaped by `form` (e.g. 'AABA')."""
    rng = random.Random(seed)
    waltz = song.bpb == 3
    rhythms = RHYTHMS_3 if waltz else RHYTHMS_4
    endings = ENDINGS_3 if waltz else ENDINGS_4
    phrase_bars = 4
    made = {}   # section letter -> (chords, rhythm pattern, bars of notes)
    bar = 0
    prev = None
    for sec in form:
        chords = prog[bar:bar + phrase_bars]
        shift = 3 if sec == "B" else 0
        m = Melody(key, low + shift, high + shift, rng, calm)
        if prev is not None:
            m.prev = prev
        if sec in made:
            old_chords, pattern, old = made[sec]
        else:
            rA, rB = rng.choice(rhythms), rng.choice(rhythms)
            pattern = [rA, rB, rA, rng.choice(endings)]
            old_chords, old = None, None
        phrase = []
        same = old is not None
        for i, c in enumerate(chords):
            same = same and old_chords[i] == c and not (i == phrase_bars - 1 and old_chords != chords)
            if same:
                phrase.append(old[i])
                m.prev = old[i][-1][1]
            else:
                phrase.append(m.bar(c, pattern[i], ending=(i == phrase_bars - 1)))
        if sec not in made:
            made[sec] = (chords, pattern, phrase)
        prev = phrase[-1][-1][1]
        for i, notes in enumerate(phrase):
            for b, n, l in notes:
                if rest_prob and rng.random() < rest_prob and i < phrase_bars - 1:
                    continue
                accent = 1.0 if abs(b) < 1e-6 else 0.88
                song.note((bar + i) * song.bpb + b, n, vel * accent, l * 0.95, ch)
        bar += phrase_bars
    return bar


# --- the tracks ----------------------------------------------------------------

NOTE = {f"{n}{o}": 12 * (o + 1) + i for o in range(2, 8)
        for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}
_T1 = [(0, "E5", .5), (.5, "G5", .5), (1, "C6", 1), (2, "B5", .5), (2.5, "A5", .5), (3, "G5", 1)]
_T2 = [(0, "G5", .5), (.5, "F5", .5), (1, "E5", .5), (1.5, "D5", .5), (2, "B4", 1.5)]
TITLE_THEME = [
    _T1, _T2,
    [(0, "C5", .5), (.5, "E5", .5), (1, "A5", 1), (2, "G5", .5), (2.5, "E5", .5), (3, "C5", 1)],
    [(0, "F5", 1.5), (1.5, "E5", .5), (2, "F5", .5), (2.5, "A5", .5), (3, "C6", 1)],
    _T1, _T2,
    [(0, "A5", .5), (.5, "G5", .5), (1, "F5", .5), (1.5, "A5", .5), (2, "C6", 1), (3, "A5", 1)],
    [(0, "G5", 1), (1, "D5", .5), (1.5, "E5", .5), (2, "G5", 2)],
    [(0, "A5", .75), (.75, "B5", .25), (1, "C6", 1), (2, "E6", 1), (3, "C6", 1)],
    [(0, "A5", .5), (.5, "C6", .5), (1, "F6", 1), (2, "E6", .5), (2.5, "D6", .5), (3, "C6", 1)],
    [(0, "E6", 1), (1, "D6", .5), (1.5, "C6", .5), (2, "G5", 1), (3, "E5", 1)],
    [(0, "D5", .5), (.5, "E5", .5), (1, "G5", .5), (1.5, "B5", .5), (2, "D6", 2)],
    _T1, _T2,
    [(0, "A5", .5), (.5, "B5", .5), (1, "C6", 1), (2, "A5", .5), (2.5, "F5", .5), (3, "A5", 1)],
    [(0, "G5", 1), (1, "F5", .5), (1.5, "D5", .5), (2, "B4", 1), (3, "D5", .5), (3.5, "F5", .5)],
]


def track_title():
    s = Song(112)
    key = 60  # C
    prog = ["I", "V", "vi", "IV", "I", "V", "IV", "V",
            "vi", "IV", "I", "V", "I", "V", "IV", "V7"]
    s.channel(0, PROG["glock"], 127, 70, 50)
    s.channel(1, PROG["nylon"], 74, 50, 40)
    s.channel(2, PROG["pizz"], 84, 64, 30)
    s.channel(3, PROG["marimba"], 70, 84, 40)
    s.channel(9, 0, 110, 64, 30)
    # The title gets a written tune (Pimo's theme); the other tracks grow theirs from motifs.
    for bar, notes in enumerate(TITLE_THEME):
        for b, name, l in notes:
            s.note(bar * 4 + b, NOTE[name], 82 if b == 0 else 74, l * 0.95, 0)
    write_melody(s, key, prog, 3, 60, 74, seed=12, vel=62, calm=True)
    comp_strum(s, key, prog, 1, vel=60)
    bass_line(s, key, prog, 2, vel=85, low=36, style="bounce")
    drums(s, len(prog), "pop")
    return s, len(prog) * s.bpb


def track_menu():
    s = Song(100)
    key = 65  # F
    prog = ["I", "vi", "ii", "V", "I", "vi", "IV", "V",
            "IV", "V", "iii", "vi", "ii", "V", "I", "V",
            "I", "iii", "IV", "V", "vi", "IV", "ii", "V7"]
    s.channel(0, PROG["marimba"], 100, 60, 45)
    s.channel(1, PROG["steel"], 80, 40, 40)
    s.channel(2, PROG["acbass"], 100, 64, 25)
    s.channel(3, PROG["flute"], 62, 90, 55)
    s.channel(9, 0, 100, 64, 30)
    write_melody(s, key, prog, 0, 67, 84, seed=21, vel=92, form="AABBAA")
    # A soft flute answers in the B phrases only.
    b_only = ["", "", "", "", "", "", "", "", *prog[8:16], "", "", "", "", "", "", "", ""]
    for bar, c in enumerate(b_only):
        if c:
            for n in voicing(key, c, 74)[1:2]:
                s.note(bar * 4 + 2, n, 55, 2, 3)
    comp_arp(s, key, prog, 1, vel=55, around=57, shape=(0, 2, 1, 2, 3, 2, 1, 2))
    bass_line(s, key, prog, 2, vel=80, low=33, style="root5")
    drums(s, len(prog), "light")
    return s, len(prog) * s.bpb


def track_game():
    s = Song(92)
    key = 67  # G
    prog = ["Imaj7", "IVmaj7", "Imaj7", "IVmaj7", "vi7", "ii7", "IV", "V",
            "Imaj7", "IVmaj7", "iii", "vi7", "ii7", "V", "IVmaj7", "V"]
    s.channel(0, PROG["vibes"], 110, 58, 55)
    s.channel(1, PROG["slowstrings"], 48, 64, 60)
    s.channel(2, PROG["pizz"], 90, 64, 30)
    s.channel(3, PROG["nylon"], 70, 40, 40)
    s.channel(9, 0, 90, 64, 30)
    write_melody(s, key, prog, 0, 67, 81, seed=31, vel=90, calm=True, form="AABA", rest_prob=0.15)
    comp_pad(s, key, prog, 1, vel=48, around=55)
    comp_arp(s, key, prog, 3, vel=44, around=52, step=1.0, shape=(0, 1, 2, 1))
    bass_line(s, key, prog, 2, vel=70, low=31, style="root5")
    drums(s, len(prog), "shaker", vel=0.8)
    return s, len(prog) * s.bpb


def track_wrongword():
    s = Song(84)
    key = 62  # D
    prog = ["I", "iii", "IV", "I", "ii", "V", "I", "V",
            "IV", "I", "ii", "vi", "IV", "I", "ii", "V"]
    s.channel(0, PROG["musicbox"], 90, 70, 55)
    s.channel(1, PROG["epiano"], 70, 50, 45)
    s.channel(2, PROG["acbass"], 85, 64, 30)
    s.channel(3, PROG["strings"], 45, 64, 60)
    s.channel(9, 0, 85, 64, 30)
    write_melody(s, key, prog, 0, 74, 88, seed=41, vel=78, calm=True)
    comp_arp(s, key, prog, 1, vel=50, around=57, step=1.0, shape=(0, 1, 2, 3))
    comp_pad(s, key, prog, 3, vel=40, around=62)
    bass_line(s, key, prog, 2, vel=70, low=38, style="long")
    drums(s, len(prog), "shaker", vel=0.7)
    return s, len(prog) * s.bpb


def track_catroom():
    s = Song(120)
    key = 58  # Bb
    prog = ["I", "vi", "IV", "V", "I", "vi", "ii", "V",
            "IV", "I", "IV", "V", "I", "vi", "ii", "V7",
            "I", "V/V", "IV", "V"]
    s.channel(0, PROG["pizz"], 100, 60, 40)
    s.channel(1, PROG["piano"], 70, 44, 35)
    s.channel(2, PROG["bassoon"], 80, 70, 30)
    s.channel(3, PROG["clarinet"], 72, 84, 45)
    s.channel(9, 0, 100, 64, 30)
    write_melody(s, key, prog, 0, 70, 86, seed=51, vel=92, form="AABAA")
    write_melody(s, key, prog, 3, 62, 74, seed=52, vel=60, calm=True, form="CCDCC", rest_prob=0.35)
    comp_strum(s, key, prog, 1, vel=48, around=60, pattern="xDxDxDxD")
    bass_line(s, key, prog, 2, vel=72, low=34, style="walk")
    drums(s, len(prog), "wood")
    return s, len(prog) * s.bpb


def track_userdata():
    s = Song(138, beats_per_bar=3)
    key = 63  # Eb
    prog = ["I", "I", "IV", "I", "ii", "V", "I", "V",
            "vi", "iii", "IV", "I", "ii", "V", "I", "I",
            "IV", "IV", "I", "vi", "ii", "V", "I", "V7"]
    s.channel(0, PROG["kalimba"], 127, 70, 50)
    s.channel(1, PROG["harp"], 75, 50, 45)
    s.channel(2, PROG["acbass"], 70, 64, 30)
    s.channel(3, PROG["flute"], 55, 80, 55)
    s.channel(9, 0, 90, 64, 30)
    write_melody(s, key, prog, 0, 70, 87, seed=61, vel=90, form="AABBAA")
    write_melody(s, key, prog, 3, 63, 77, seed=62, vel=55, calm=True, form="CCDDCC", rest_prob=0.4)
    comp_waltz(s, key, prog, 1, vel=50, around=60)
    bass_line(s, key, prog, 2, vel=72, low=39, style="waltz")
    drums(s, len(prog), "waltz")
    return s, len(prog) * s.bpb


def jingle_win():
    s = Song(140)
    k = 60
    s.channel(0, PROG["glock"], 100, 70, 50)
    s.channel(1, PROG["strings"], 70, 50, 55)
    s.channel(2, PROG["pizz"], 100, 64, 35)
    s.channel(3, PROG["trumpet"], 62, 80, 50)
    s.channel(9, 0, 80, 64, 40)
    run = [(0, 67), (0.5, 72), (1, 76), (1.5, 79), (2, 84)]
    for b, n in run:
        s.note(b, n, 100, 0.5, 0)
        s.note(b, n - 12, 75, 0.5, 3)
    for b, n in ((2.75, 81), (3.0, 84), (3.5, 88)):
        s.note(b, n, 105, 0.4 if b < 3.5 else 3, 0)
    for n in (k + 12, k + 16, k + 19, k + 24):
        s.note(3.5, n, 105, 3.5, 0 if n == k + 24 else 1)
    s.note(3.5, k + 16, 70, 3, 3)
    for n in (k, k + 4, k + 7):
        s.note(2, n, 60, 1.3, 1)
    s.note(0, 48, 90, 0.5, 2)
    s.note(2, 55, 90, 0.5, 2)
    s.note(3.5, 48, 100, 1.5, 2)
    s.note(0, KICK, 60, 0.1, 9)
    s.note(2, KICK, 55, 0.1, 9)
    s.note(3.5, KICK, 70, 0.1, 9)
    s.note(3.5, CRASH, 40, 0.1, 9)
    s.note(3.5, TRIANGLE, 60, 0.1, 9)
    return s, 8.0


def jingle_lose():
    s = Song(96)
    s.channel(0, PROG["vibes"], 122, 70, 55)
    s.channel(1, PROG["strings"], 70, 50, 55)
    s.channel(2, PROG["pizz"], 75, 64, 35)
    s.channel(3, PROG["clarinet"], 72, 80, 45)
    # "Aww" falling gently, then a warm, hopeful resolve: "try again!"
    for b, n, l in ((0, 76, 0.5), (0.5, 74, 0.5), (1, 72, 0.5), (1.5, 71, 1.0), (2.75, 72, 0.25), (3, 74, 0.5),
                    (3.5, 72, 2.0)):
        s.note(b, n, 85, l, 0)
        s.note(b, n - 12, 55, l, 3)
    for n in (53, 57, 60):
        s.note(0, n, 50, 1.5, 1)
    for n in (53, 56, 60):
        s.note(1.5, n, 48, 1.5, 1)
    for n in (52, 55, 60):
        s.note(3.0, n, 52, 2.5, 1)
    s.note(0, 41, 80, 0.8, 2)
    s.note(1.5, 41, 75, 0.8, 2)
    s.note(3.0, 48, 80, 1.5, 2)
    return s, 6.0


LOOPS = {"MU_Title": track_title, "MU_Menu": track_menu, "MU_Game": track_game,
         "MU_WrongWord": track_wrongword, "MU_CatRoom": track_catroom, "MU_UserData": track_userdata}
JINGLES = {"MU_Result_Win": (jingle_win, 4.0), "MU_Result_Lose": (jingle_lose, 3.4)}

LOOP_LUFS = -24.0
JINGLE_LUFS = -21.0
PEAK_LIMIT = -6.0


def render_loop(song, beats, passes=2):
    audio = render_midi(song.midi(passes=passes, length_beats=beats, tail_beats=8), gain=0.5)
    period = beats * 60.0 / song.bpm
    n = int(round(period * SR))
    return audio, n


def seamless(audio, n, fade=0.04):
    """Keeps the second pass [n, 2n) and blends its last `fade` seconds into the
    end of the first pass, which is what leads into the loop's first sample.

    FluidSynth schedules events on its own audio blocks, so two passes are not
    sample-identical; without the blend the ringing notes would jump at the seam.
    """
    loop = audio[n:2 * n].copy()
    m = int(fade * SR)
    w = np.sin(np.linspace(0, np.pi / 2, m))[:, None]
    loop[-m:] = loop[-m:] * np.cos(np.linspace(0, np.pi / 2, m))[:, None] + audio[n - m:n] * w
    return loop


def build(args):
    name, out_dir = args
    if name in LOOPS:
        song, beats = LOOPS[name]()
        audio, n = render_loop(song, beats)
        loop = seamless(audio, n)
        x = normalise(loop, LOOP_LUFS, loudness_integrated, PEAK_LIMIT)
        write_ogg(f"{out_dir}/{name}.ogg", x, quality=3)
        return name, len(x) / SR, loudness_integrated(x)
    make, max_len = JINGLES[name]
    song, beats = make()
    audio = render_midi(song.midi(passes=1, length_beats=beats, tail_beats=0), gain=0.5)
    audio = audio[: int(max_len * SR)]
    fade = int(0.4 * SR)
    audio[-fade:] *= np.linspace(1, 0, fade)[:, None] ** 2
    x = normalise(audio, JINGLE_LUFS, loudness_integrated, PEAK_LIMIT)
    write_ogg(f"{out_dir}/{name}.ogg", x, quality=3)
    return name, len(x) / SR, loudness_integrated(x)


def main():
    out_dir = sys.argv[1]
    names = sys.argv[2:] or [*LOOPS, *JINGLES]
    with ProcessPoolExecutor() as pool:
        for name, dur, lufs in pool.map(build, [(n, out_dir) for n in names]):
            print(f"{name:16s} {dur:6.2f} s  {lufs:6.1f} LUFS")


if __name__ == "__main__":
    main()
