"""Small synthesis kit shared by the effect and music builders.

Everything is float64 numpy at 44.1 kHz. Clips are written as WAV and then
encoded to Ogg Vorbis with oggenc.
"""
import pathlib
import subprocess
import tempfile
import zlib

import mido
import numpy as np
from scipy import signal
from scipy.io import wavfile

SR = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def t_axis(dur):
    return np.arange(int(round(dur * SR))) / SR


def silence(dur):
    return np.zeros(int(round(dur * SR)))


def note_hz(midi_note):
    return 440.0 * 2.0 ** ((midi_note - 69) / 12.0)


def phase_of(freq):
    """Phase (radians) of an oscillator whose frequency varies per sample."""
    freq = np.broadcast_to(np.asarray(freq, dtype=float), np.shape(freq))
    return 2 * np.pi * np.cumsum(freq) / SR


def sine(freq, dur):
    t = t_axis(dur)
    f = np.full_like(t, freq) if np.isscalar(freq) else freq
    return np.sin(phase_of(f))


def triangle(freq, dur):
    t = t_axis(dur)
    f = np.full_like(t, freq) if np.isscalar(freq) else freq
    ph = phase_of(f) / (2 * np.pi)
    return 4 * np.abs(ph - np.floor(ph + 0.5)) - 1


def env_ad(dur, attack=0.005, decay=None, curve=6.0):
    """Fast attack, exponential decay to silence over the clip."""
    t = t_axis(dur)
    decay = dur if decay is None else decay
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    d = np.exp(-curve * np.clip(t - attack, 0, None) / decay)
    # Fade the last few ms so nothing ends on a step.
    fade = np.clip((dur - t) / 0.004, 0, 1)
    return a * d * fade


def env_adsr(dur, attack, decay, sustain, release):
    t = t_axis(dur)
    e = np.interp(t, [0, attack, attack + decay, max(dur - release, attack + decay), dur],
                  [0, 1, sustain, sustain, 0])
    return e


def bell(freq, dur, bright=1.0, decay=None):
    """A soft glockenspiel-like tone: a few slightly inharmonic partials."""
    decay = dur if decay is None else decay
    out = np.zeros(len(t_axis(dur)))
    for ratio, amp, dk in ((1.0, 1.0, 1.0), (2.0, 0.35 * bright, 0.6), (3.01, 0.18 * bright, 0.4),
                           (4.16, 0.12 * bright, 0.25), (5.43, 0.06 * bright, 0.18)):
        if freq * ratio > 16000:
            continue
        out += amp * sine(freq * ratio, dur) * env_ad(dur, 0.002, decay * dk)
    return out


def marimba(freq, dur):
    """Wooden bar: fundamental plus a quickly dying fourth harmonic."""
    out = sine(freq, dur) * env_ad(dur, 0.002, min(dur, 0.45), 5.0)
    out += 0.35 * sine(freq * 3.93, dur) * env_ad(dur, 0.001, 0.06, 5.0)
    out += 0.15 * sine(freq * 9.2, dur) * env_ad(dur, 0.001, 0.015, 5.0)
    return out


def noise(dur, seed=1):
    return np.random.default_rng(seed).standard_normal(len(t_axis(dur)))


def bandpass(x, lo, hi, order=2):
    sos = signal.butter(order, [lo, hi], btype="bandpass", fs=SR, output="sos")
    return signal.sosfilt(sos, x)


def lowpass(x, cutoff, order=2):
    sos = signal.butter(order, cutoff, btype="lowpass", fs=SR, output="sos")
    return signal.sosfilt(sos, x)


def highpass(x, cutoff, order=2):
    sos = signal.butter(order, cutoff, btype="highpass", fs=SR, output="sos")
    return signal.sosfilt(sos, x)


def swept_bandpass(x, centres, q=4.0, block=256):
    """Band-pass whose centre frequency follows `centres` (one value per sample)."""
    out = np.zeros_like(x)
    zi = None
    for start in range(0, len(x), block):
        fc = float(np.clip(centres[min(start + block // 2, len(x) - 1)], 40, SR * 0.45))
        bw = fc / q
        sos = signal.butter(1, [max(fc - bw / 2, 20), min(fc + bw / 2, SR * 0.49)],
                            btype="bandpass", fs=SR, output="sos")
        if zi is None:
            zi = np.zeros((sos.shape[0], 2))
        out[start:start + block], zi = signal.sosfilt(sos, x[start:start + block], zi=zi)
    return out


def place(dest, clip, at):
    """Mix `clip` into `dest` starting at `at` seconds, growing dest if needed."""
    i = int(round(at * SR))
    need = i + len(clip)
    if need > len(dest):
        dest = np.concatenate([dest, np.zeros(need - len(dest))])
    dest[i:i + len(clip)] += clip
    return dest


def pad_to(x, dur):
    n = int(round(dur * SR))
    return np.concatenate([x, np.zeros(max(0, n - len(x)))])[:n] if len(x) < n else x


# --- loudness (ITU-R BS.1770 K-weighting) ---------------------------------

def _k_weight(x):
    # High shelf (+4 dB around 1.5 kHz) then a 38 Hz high-pass, designed for SR.
    g, fc, q = 4.0, 1500.0, 1 / np.sqrt(2)
    a = 10 ** (g / 40)
    w = 2 * np.pi * fc / SR
    alpha = np.sin(w) / (2 * q)
    cw = np.cos(w)
    b0 = a * ((a + 1) + (a - 1) * cw + 2 * np.sqrt(a) * alpha)
    b1 = -2 * a * ((a - 1) + (a + 1) * cw)
    b2 = a * ((a + 1) + (a - 1) * cw - 2 * np.sqrt(a) * alpha)
    a0 = (a + 1) - (a - 1) * cw + 2 * np.sqrt(a) * alpha
    a1 = 2 * ((a - 1) - (a + 1) * cw)
    a2 = (a + 1) - (a - 1) * cw - 2 * np.sqrt(a) * alpha
    y = signal.lfilter([b0 / a0, b1 / a0, b2 / a0], [1, a1 / a0, a2 / a0], x, axis=0)
    fc, q = 38.0, 0.5
    w = 2 * np.pi * fc / SR
    alpha = np.sin(w) / (2 * q)
    cw = np.cos(w)
    b = np.array([(1 + cw) / 2, -(1 + cw), (1 + cw) / 2])
    a_ = np.array([1 + alpha, -2 * cw, 1 - alpha])
    return signal.lfilter(b / a_[0], a_ / a_[0], y, axis=0)


def _blocks_ms(x):
    """Mean square per 400 ms block (75 % overlap), summed over channels."""
    y = _k_weight(x)
    if y.ndim == 1:
        y = y[:, None]
    n, hop = int(0.4 * SR), int(0.1 * SR)
    if len(y) < n:
        y = np.concatenate([y, np.zeros((n - len(y), y.shape[1]))])
    starts = range(0, len(y) - n + 1, hop)
    return np.array([np.sum(np.mean(y[s:s + n] ** 2, axis=0)) for s in starts])


def loudness_max_momentary(x):
    ms = _blocks_ms(x)
    return -0.691 + 10 * np.log10(max(ms.max(), 1e-12))


def loudness_integrated(x):
    ms = _blocks_ms(x)
    lk = -0.691 + 10 * np.log10(np.maximum(ms, 1e-12))
    ms = ms[lk > -70]
    rel = -0.691 + 10 * np.log10(ms.mean()) - 10
    lk = -0.691 + 10 * np.log10(ms)
    return -0.691 + 10 * np.log10(ms[lk > rel].mean())


def peak_db(x):
    return 20 * np.log10(max(np.max(np.abs(x)), 1e-12))


def normalise(x, loudness_db, measure, peak_limit_db):
    """Scale to the target loudness; back off if that would push the peak past the limit."""
    gain = 10 ** ((loudness_db - measure(x)) / 20)
    peak = np.max(np.abs(x)) * gain
    limit = 10 ** (peak_limit_db / 20)
    if peak > limit:
        gain *= limit / peak
    return x * gain


# --- files ----------------------------------------------------------------

def write_wav(path, x):
    data = np.clip(x, -1, 1)
    wavfile.write(str(path), SR, (data * 32767).astype(np.int16))


def read_wav(path):
    sr, data = wavfile.read(str(path))
    assert sr == SR, f"{path}: {sr} Hz"
    if data.dtype == np.int16:
        data = data / 32768.0
    elif data.dtype == np.int32:
        data = data / 2147483648.0
    return data.astype(np.float64)


def write_ogg(path, x, quality=4):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = pathlib.Path(tmp) / "clip.wav"
        write_wav(wav, x)
        # A fixed stream serial keeps rebuilds byte-identical.
        serial = str(zlib.crc32(path.name.encode()) & 0x7FFFFFFF)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--resample", str(SR), "-s", serial,
                        "-o", str(path), str(wav)], check=True)


def sox_effects(x, *effects):
    """Runs a mono/stereo clip through sox effects (e.g. 'reverb', '30')."""
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "in.wav"
        dst = pathlib.Path(tmp) / "out.wav"
        wavfile.write(str(src), SR, x.astype(np.float32))
        subprocess.run(["sox", str(src), "-b", "32", "-e", "floating-point", str(dst), *effects],
                       check=True)
        sr, y = wavfile.read(str(dst))
    return y.astype(np.float64)


def trim_tail(x, floor_db=-50.0, fade=0.05):
    """Cuts the tail once it stays below floor_db of the peak, ending on a short fade."""
    peak = np.max(np.abs(x))
    if peak == 0:
        return x
    env = np.abs(x) / peak
    idx = np.nonzero(env > 10 ** (floor_db / 20))[0]
    end = min(len(x), idx[-1] + 1 + int(0.01 * SR)) if len(idx) else len(x)
    y = x[:end].copy()
    n = min(len(y), int(fade * SR))
    y[-n:] *= np.linspace(1, 0, n) ** 2
    return y


def fit_length(x, max_dur, fade=0.15):
    """Shortens a clip to max_dur seconds with a smooth fade-out."""
    n = int(max_dur * SR)
    if len(x) <= n:
        return x
    y = x[:n].copy()
    f = int(fade * SR)
    y[-f:] *= np.linspace(1, 0, f) ** 2
    return y


def reverb(x, amount=30, room=50, wet_only=False):
    """Gentle room: sox reverb, mono in, mono out, tail kept."""
    scale = max(np.max(np.abs(x)), 1e-9) / 0.4   # headroom for the reverb's build-up
    tail = np.concatenate([x / scale, np.zeros(int(0.6 * SR))])
    y = sox_effects(tail, "reverb", *(["-w"] if wet_only else []), str(amount), "50", str(room))
    if y.ndim == 2:
        y = y.mean(axis=1)
    return trim_tail(y * scale, -55.0, 0.03)


# --- General MIDI rendering -----------------------------------------------

def render_midi(midi_file, gain=0.6, stereo=True, reverb_on=True):
    """Renders a mido.MidiFile with FluidSynth and the GM sound font."""
    with tempfile.TemporaryDirectory() as tmp:
        mid = pathlib.Path(tmp) / "in.mid"
        wav = pathlib.Path(tmp) / "out.wav"
        midi_file.save(str(mid))
        cmd = ["fluidsynth", "-ni", "-q", "-g", str(gain), "-r", str(SR), "-F", str(wav),
               "-o", "synth.reverb.active=" + ("1" if reverb_on else "0"),
               "-o", "synth.chorus.active=0", SOUNDFONT, str(mid)]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        y = read_wav(wav)
    if not stereo and y.ndim == 2:
        y = y.mean(axis=1)
    return y


def notes_to_midi(notes, tempo_bpm=120, tail_beats=4, tpb=480, programs=None):
    """notes: (beat, midi_note, velocity, beats_long, channel). programs: {channel: GM program}."""
    mf = mido.MidiFile(ticks_per_beat=tpb)
    track = mido.MidiTrack()
    mf.tracks.append(track)
    track.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(tempo_bpm), time=0))
    events = []
    for ch, prog in (programs or {}).items():
        events.append((0, 0, mido.Message("program_change", channel=ch, program=prog)))
    end = 0
    for beat, note, vel, length, ch in notes:
        on = int(round(beat * tpb))
        off = int(round((beat + length) * tpb))
        events.append((on, 2, mido.Message("note_on", channel=ch, note=note, velocity=vel)))
        events.append((off, 1, mido.Message("note_off", channel=ch, note=note, velocity=0)))
        end = max(end, off)
    events.sort(key=lambda e: (e[0], e[1]))
    now = 0
    for tick, _, msg in events:
        track.append(msg.copy(time=tick - now))
        now = tick
    track.append(mido.MetaMessage("end_of_track", time=int(tail_beats * tpb) + end - now))
    return mf


def gm_notes(notes, program, tempo_bpm=120, tail=1.0, gain=0.6):
    """Renders single-instrument notes [(beat, midi_note, velocity, beats_long)] to a mono clip."""
    mf = notes_to_midi([(b, n, v, l, 0) for b, n, v, l in notes], tempo_bpm,
                       tail_beats=tail * tempo_bpm / 60, programs={0: program})
    y = render_midi(mf, gain=gain, stereo=False, reverb_on=False)
    idx = np.nonzero(np.abs(y) > 1e-4)[0]
    if len(idx):
        y = y[idx[0]:]
    return y
