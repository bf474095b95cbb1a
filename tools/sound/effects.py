#!/usr/bin/python3
"""Builds the game's sound effects into Resources/Sound/SE/.

Usage: effects.py OUT_DIR [NAME ...]

Every effect is synthesised here (additive tones, filtered noise) or played
on a General MIDI instrument through FluidSynth, then given a little room
and normalised to one loudness.
"""
import sys
from concurrent.futures import ProcessPoolExecutor

import numpy as np

from audio import (SR, fit_length, trim_tail, bandpass, bell, env_ad, env_adsr, gm_notes, highpass, loudness_max_momentary,
                   lowpass, marimba, noise, note_hz, normalise, pad_to, phase_of, place, reverb,
                   silence, sine, swept_bandpass, t_axis, triangle, write_ogg)

# GM programs (0-based).
CELESTA, GLOCK, MUSIC_BOX, VIBES, MARIMBA, XYLO, HARP, PIZZ, KALIMBA, WOODBLOCK = \
    8, 9, 10, 11, 12, 13, 46, 45, 108, 115

TARGET_LUFS = -17.0   # loudest 400 ms of each effect
PEAK_LIMIT = -1.5   # Vorbis overshoots by up to ~1 dB on clicks


def glide(f0, f1, dur, shape=1.0):
    t = t_axis(dur) / dur
    return f0 * (f1 / f0) ** (t ** shape)


def mix(*clips):
    """Sums clips of different lengths, all starting at 0."""
    out = np.zeros(max(len(c) for c in clips))
    for c in clips:
        out[:len(c)] += c
    return out


def soft_pop(f0, f1, dur=0.09):
    """A round bubble pop: a sine that drops (or rises) in pitch."""
    return sine(glide(f0, f1, dur, 0.5), dur) * env_ad(dur, 0.002, dur, 5.0)


# --- the effects ------------------------------------------------------------

def se_count():
    # Countdown pip: one warm marimba-bell note with a soft octave shimmer.
    x = gm_notes([(0, 81, 100, 0.5)], MARIMBA, tail=0.4)
    x = place(x, 0.25 * bell(note_hz(93), 0.35, bright=0.4), 0)
    return reverb(pad_to(x, 0.45), 20)


def se_flip():
    # Card flip: a short airy swish that rises, ending in a light paper tick.
    d = 0.16
    swish = swept_bandpass(noise(d, 3), glide(1200, 5000, d), q=2.5) * env_adsr(d, 0.03, 0.05, 0.6, 0.08)
    swish = lowpass(swish, 7000)
    tick = bandpass(noise(0.02, 4), 2500, 6000) * env_ad(0.02, 0.001, 0.02, 4)
    x = place(swish, 0.5 * tick, 0.12)
    return reverb(x, 15)


def se_press2():
    # Button press: a round "pop".
    x = mix(soft_pop(950, 480, 0.08), 0.2 * soft_pop(1900, 960, 0.05))
    return reverb(pad_to(x, 0.12), 15)


def se_answer_o():
    # Right answer: a bright rising chime (C6 E6 G6 C7) on celesta with a bell halo.
    notes = [(0, 84, 110, 0.3), (0.12, 88, 110, 0.3), (0.24, 91, 115, 0.4), (0.36, 96, 120, 1.2)]
    x = gm_notes(notes, CELESTA, tempo_bpm=60, tail=0.9)
    halo = sum(bell(note_hz(n), 1.0, bright=0.6) for n in (96, 100, 103)) * 0.18
    x = place(x, halo, 0.36)
    return reverb(x, 35, 60)


def se_answer_x():
    # Wrong answer: two soft, low, rounded "boop"s going down. Gentle, never buzzy.
    def boop(f, d):
        tone = triangle(glide(f * 1.06, f, d, 0.3), d)
        return lowpass(tone, 1100) * env_adsr(d, 0.015, 0.05, 0.7, 0.1)
    x = silence(0.0)
    # E4 then C4: low enough to sound gentle, high enough for a tablet speaker.
    x = place(x, boop(note_hz(64), 0.18), 0.0)
    x = place(x, boop(note_hz(60), 0.3), 0.2)
    return reverb(x, 20)


def se_turn():
    # Question leaves: a soft whoosh that falls away.
    d = 0.32
    x = swept_bandpass(noise(d, 7), glide(3500, 700, d), q=2.0) * env_adsr(d, 0.06, 0.1, 0.6, 0.16)
    x = lowpass(x, 6000)
    return reverb(x, 20)


def se_finish():
    # Round over: a glockenspiel run up to a held chord, like "ta-da".
    run = [(0, 72, 100, 0.3), (0.1, 76, 100, 0.3), (0.2, 79, 105, 0.3), (0.3, 84, 110, 0.3)]
    chord = [(0.45, n, 105, 1.4) for n in (84, 88, 91, 96)]
    x = gm_notes(run + chord, GLOCK, tempo_bpm=60, tail=1.0)
    pad = gm_notes([(0.45, n, 70, 1.2) for n in (60, 64, 67, 72)], VIBES, tempo_bpm=60, tail=0.8)
    x = place(x, 0.6 * pad, 0.0)
    return reverb(x, 35, 60)


def star(root):
    """Star pop: a sparkling bell on `root` with a quick upward twinkle."""
    x = gm_notes([(0, root, 115, 0.8)], CELESTA, tempo_bpm=60, tail=0.7)
    x = place(x, 0.5 * gm_notes([(0, root + 12, 90, 0.6)], GLOCK, tempo_bpm=60, tail=0.6), 0.0)
    for i, n in enumerate((root + 7, root + 12, root + 16, root + 19)):
        x = place(x, 0.12 * bell(note_hz(n + 12), 0.25, bright=0.3), 0.05 + 0.04 * i)
    return reverb(x, 35, 60)


def se_star1():
    return star(76)   # E5


def se_star2():
    return star(79)   # G5


def se_star3():
    # The last star goes higher and rings longer, with a little chord under it.
    x = star(84)      # C6
    x = place(x, 0.35 * gm_notes([(0.1, n, 90, 1.0) for n in (72, 76, 79)], VIBES, tempo_bpm=60, tail=0.8), 0)
    return x


def se_clear_normal():
    # Stage cleared (not perfect): a friendly harp arpeggio up and a soft landing chord.
    seq = [(i * 0.07, n, 95, 0.9) for i, n in enumerate((60, 64, 67, 72, 76, 79))]
    seq += [(0.5, n, 90, 1.0) for n in (72, 76, 79)]
    x = gm_notes(seq, HARP, tempo_bpm=60, tail=1.0)
    return reverb(x, 30, 60)


def se_fail_hit():
    # The "try again" picture drops in: a soft cushioned thud, no crunch.
    d = 0.35
    thud = sine(glide(160, 55, d, 0.4), d) * env_ad(d, 0.004, 0.3, 5.0)
    puff = lowpass(noise(d, 11), 500) * env_ad(d, 0.003, 0.12, 5.0) * 0.6
    x = thud + puff
    x = place(x, 0.25 * marimba(note_hz(50), 0.4), 0.02)
    x = place(x, 0.18 * marimba(note_hz(62), 0.3), 0.02)   # so small speakers hear the bump
    return reverb(x, 20)


def se_coin():
    # Coin: two quick bright dings (B5 then E6) with a sparkle.
    d = 0.5
    x = silence(0)
    x = place(x, 0.7 * bell(note_hz(83), 0.12, bright=1.2, decay=0.12), 0)
    x = place(x, bell(note_hz(88), d, bright=1.2, decay=0.45), 0.07)
    sparkle = highpass(noise(0.35, 5), 6000) * env_ad(0.35, 0.01, 0.3, 5) * 0.08
    x = place(x, sparkle, 0.07)
    return reverb(x, 25, 40)


def se_tap():
    # Light tap: a tiny wooden tick.
    x = mix(marimba(note_hz(88), 0.08) * 0.8, 0.3 * soft_pop(2400, 1800, 0.03))
    return reverb(pad_to(x, 0.1), 12)


def se_close():
    # Panel closes: a pop that falls, with a faint puff.
    d = 0.13
    x = soft_pop(700, 260, d)
    x = place(x, lowpass(noise(0.06, 9), 2500) * env_ad(0.06, 0.002, 0.06, 5) * 0.25, 0.0)
    return reverb(x, 15)


def se_jump():
    # The cat jumps: a springy "boing" that rises with a little wobble.
    d = 0.34
    t = t_axis(d)
    f = glide(260, 820, d, 0.7) * (1 + 0.03 * np.sin(2 * np.pi * 18 * t))
    x = (sine(f, d) + 0.25 * sine(2 * f, d)) * env_adsr(d, 0.01, 0.1, 0.7, 0.14)
    return reverb(lowpass(x, 4000), 20)


def se_press_start():
    # Start: a bright upward glissando on music box landing on a chord.
    seq = [(i * 0.045, n, 100, 0.3) for i, n in enumerate((72, 74, 76, 79, 81, 84, 86, 88))]
    seq += [(0.38, n, 115, 1.0) for n in (84, 88, 91)]
    x = gm_notes(seq, MUSIC_BOX, tempo_bpm=60, tail=0.8)
    d = 0.4
    whoosh = swept_bandpass(noise(d, 13), glide(800, 6000, d), q=3) * env_adsr(d, 0.2, 0.05, 0.5, 0.15) * 0.25
    x = place(x, whoosh, 0)
    return reverb(x, 30, 50)


def se_add_star():
    # A star lands on the map: a short high twinkle.
    x = gm_notes([(0, 93, 100, 0.3)], CELESTA, tempo_bpm=60, tail=0.35)
    x = place(x, 0.2 * bell(note_hz(100), 0.2, bright=0.3), 0.03)
    return reverb(x, 25)


def se_boom():
    # A new stage opens: a soft "poof" (cushioned thump plus air) under a bright sparkle burst.
    d = 0.7
    thump = sine(glide(120, 50, 0.4, 0.5), 0.4) * env_ad(0.4, 0.005, 0.35, 5)
    air = lowpass(noise(d, 17), 1800) * env_ad(d, 0.01, 0.5, 5) * 0.6
    x = place(air, thump, 0)
    for i, n in enumerate((84, 88, 91, 96, 100)):
        x = place(x, 0.22 * bell(note_hz(n), 0.6, bright=0.5), 0.06 + i * 0.035)
    return reverb(x, 40, 70)


def se_snore():
    # A small cat's snore: a breathy, purring in-breath, then a soft sigh out.
    d_in, d_out = 1.0, 0.85
    t = t_axis(d_in)
    purr = 0.5 + 0.5 * np.sin(2 * np.pi * 24 * t) ** 2          # flutter of the soft palate
    breath = bandpass(noise(d_in, 21), 250, 1400) * purr
    rumble = lowpass(triangle(np.full_like(t, 48.0), d_in), 300) * 0.35 * purr
    inhale = (breath + rumble) * env_adsr(d_in, 0.35, 0.2, 0.8, 0.3)
    sigh = swept_bandpass(noise(d_out, 22), glide(1200, 500, d_out), q=2.0)
    whistle = sine(glide(740, 560, d_out), d_out) * 0.05
    exhale = (sigh + whistle) * env_adsr(d_out, 0.08, 0.2, 0.6, 0.45) * 0.55
    x = place(inhale, exhale, d_in + 0.15)
    return reverb(lowpass(x, 3000), 20)


def se_ok():
    # Confirm: two quick marimba notes going up (G5, D6).
    x = gm_notes([(0, 79, 100, 0.2), (0.09, 86, 110, 0.4)], MARIMBA, tempo_bpm=60, tail=0.4)
    return reverb(x, 20)


def se_bought():
    # Hat bought: a coin cascade into a happy vibraphone chord.
    x = silence(0)
    for i, n in enumerate((83, 88, 91, 95)):
        x = place(x, 0.6 * bell(note_hz(n), 0.35, bright=1.1, decay=0.3), i * 0.06)
    chord = gm_notes([(0, n, 95, 1.0) for n in (72, 76, 79, 84)], VIBES, tempo_bpm=60, tail=0.8)
    x = place(x, 0.9 * chord, 0.24)
    return reverb(x, 30, 50)


def se_buy_fail():
    # Not enough coins: a plucked "uh-oh", a minor third down, soft and short.
    x = gm_notes([(0, 67, 95, 0.2), (0.17, 64, 90, 0.35)], PIZZ, tempo_bpm=60, tail=0.35)
    x = place(x, 0.3 * lowpass(triangle(note_hz(55), 0.3), 600) * env_ad(0.3, 0.01, 0.25), 0.17)
    return reverb(x, 20)


def se_auto_change():
    # The new hat goes on: a magic shimmer, a fast rising run of tiny bells.
    x = silence(0)
    scale = (79, 81, 84, 86, 88, 91, 93, 96, 98, 100)
    for i, n in enumerate(scale):
        x = place(x, 0.3 * bell(note_hz(n), 0.4, bright=0.5), i * 0.035)
    d = 0.6
    shimmer = highpass(noise(d, 31), 5000) * env_adsr(d, 0.15, 0.1, 0.5, 0.3) * 0.06
    x = place(x, shimmer, 0)
    x = place(x, 0.5 * gm_notes([(0, 96, 100, 0.6)], CELESTA, tempo_bpm=60, tail=0.6), 0.35)
    return reverb(x, 40, 60)


def se_no_time():
    # Time is almost up: about three seconds of soft tick-tock, a little quicker than a clock.
    x = silence(3.0)
    step = 0.25
    for i in range(12):
        f = note_hz(84 if i % 2 == 0 else 79)
        tick = mix(marimba(f, 0.09) * 0.8,
                   0.15 * bandpass(noise(0.02, 40 + i), 2000, 5000) * env_ad(0.02, 0.001, 0.02))
        x = place(x, tick * (0.85 + 0.15 * (i / 11)), i * step)
    return reverb(pad_to(x, 3.0), 12)[: int(3.05 * SR)]


def se_meow():
    """A cute cartoon meow, made like a voice: a pitched source shaped by moving formants.

    The pitch rises then falls ("mi-a-ow"), and the vowel moves from a closed
    nasal "m/i" through an open "a" to a rounded "o/u" as the mouth closes.
    """
    d = 0.66
    t = t_axis(d)
    u = t / d
    # Pitch: a kitten's voice, up to ~700 Hz then down, with a little vibrato.
    f0 = np.interp(u, [0, 0.22, 0.5, 1.0], [430, 700, 660, 400])
    f0 = f0 * (1 + 0.015 * np.sin(2 * np.pi * 6.5 * t))
    # Formant tracks (Hz): "i" (350/2400) -> "a" (1000/1500) -> "o/u" (500/850).
    f1 = np.interp(u, [0, 0.12, 0.4, 0.7, 1.0], [320, 450, 1000, 750, 450])
    f2 = np.interp(u, [0, 0.12, 0.4, 0.7, 1.0], [2400, 2200, 1500, 1100, 850])
    f3 = np.interp(u, [0, 0.5, 1.0], [3100, 2800, 2600])
    ph = phase_of(f0)
    x = np.zeros_like(t)
    for k in range(1, 40):
        fk = k * f0
        if np.all(fk > 9000):
            break
        gain = 0.006 + np.zeros_like(t)
        for fc, bw, amp in ((f1, 160, 1.0), (f2, 200, 0.6), (f3, 260, 0.2)):
            gain += amp / (1 + ((fk - fc) / bw) ** 2)
        x += gain * np.sin(k * ph) / k ** 0.3
    # The level follows the mouth below, not where a harmonic happens to meet a formant.
    level = np.sqrt(lowpass(x ** 2, 40, 2).clip(1e-9))
    x = x / level * np.sqrt(np.mean(x ** 2))
    # A touch of breath.
    x += 0.03 * bandpass(noise(d, 51), 1500, 5000) * np.interp(u, [0, 0.3, 1], [0.3, 1, 0.4])
    # "m" at the start: muffled and quiet; the mouth closes again at the end.
    muffle = np.interp(u, [0, 0.1, 0.16], [1.0, 1.0, 0.0])
    x = (1 - muffle) * x + muffle * lowpass(x, 700, 2) * 1.5
    mouth = np.interp(u, [0, 0.08, 0.3, 0.7, 1.0], [0.0, 0.3, 1.0, 0.75, 0.0]) ** 1.3
    x = lowpass(x * mouth, 6000)
    return reverb(x, 15)


EFFECTS = {
    "SE_count": se_count, "SE_Flip": se_flip, "SE_Press2": se_press2, "SE_AnswerO": se_answer_o,
    "SE_AnswerX": se_answer_x, "SE_turn": se_turn, "SE_Finish": se_finish, "SE_Star1": se_star1,
    "SE_Star2": se_star2, "SE_Star3": se_star3, "SE_ClearNormal": se_clear_normal,
    "SE_FailHit": se_fail_hit, "SE_coin": se_coin, "SE_Tap": se_tap, "SE_close": se_close,
    "SE_Jump": se_jump, "SE_PressStart": se_press_start, "SE_AddStar": se_add_star,
    "SE_Boom": se_boom, "SE_Snore": se_snore, "SE_OK": se_ok, "SE_Bought": se_bought,
    "SE_BuyFail": se_buy_fail, "SE_AutoChange": se_auto_change, "SE_NoTime": se_no_time,
    "SE_Meow": se_meow,
}

# Quieter than the rest on purpose: ticking under the quiz and snoring on the map loop or repeat.
LEVEL_OFFSET = {"SE_NoTime": -3.0, "SE_Snore": -2.0}


# Longest each effect may ring; the sound font's bells would otherwise ring for seconds.
MAX_LENGTH = {"SE_count": 0.6, "SE_AnswerO": 1.4, "SE_Finish": 2.0, "SE_Star1": 1.1, "SE_Star2": 1.1,
              "SE_Star3": 1.5, "SE_ClearNormal": 1.8, "SE_AddStar": 0.6, "SE_OK": 0.6, "SE_Bought": 1.5,
              "SE_BuyFail": 0.8, "SE_PressStart": 1.5, "SE_AutoChange": 1.5, "SE_coin": 0.8,
              "SE_NoTime": 3.0, "SE_Snore": 2.3}


def build(args):
    name, out_dir = args
    x = EFFECTS[name]()
    x = x - np.mean(x)
    x = trim_tail(x, -50.0, 0.04)
    # A 3 ms fade-in: mallet attacks stay crisp but never start with a click.
    n = int(0.003 * SR)
    x[:n] *= np.sin(np.linspace(0, np.pi / 2, n)) ** 2
    x = fit_length(x, MAX_LENGTH.get(name, 1.0), 0.2 if name not in ("SE_NoTime",) else 0.05)
    x = normalise(x, TARGET_LUFS + LEVEL_OFFSET.get(name, 0.0), loudness_max_momentary, PEAK_LIMIT)
    write_ogg(f"{out_dir}/{name}.ogg", x, quality=4)
    return name, len(x) / SR, loudness_max_momentary(x), 20 * np.log10(np.max(np.abs(x)))


def main():
    out_dir = sys.argv[1]
    names = sys.argv[2:] or list(EFFECTS)
    with ProcessPoolExecutor() as pool:
        for name, dur, lufs, peak in pool.map(build, [(n, out_dir) for n in names]):
            print(f"{name:16s} {dur:5.2f} s  {lufs:6.1f} LUFS(max 400ms)  peak {peak:5.1f} dBFS")


if __name__ == "__main__":
    main()
