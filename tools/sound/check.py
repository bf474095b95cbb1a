#!/usr/bin/python3
"""Checks every effect and music clip: decodes, rate, length, loudness, peak, loop seam.

Usage: check.py RESOURCES_SOUND_DIR [PNG_DIR]
With PNG_DIR, also writes a spectrogram sheet of each folder there for a visual check.
Exits non-zero if a clip fails.
"""
import pathlib
import subprocess
import sys
import tempfile

import numpy as np

from audio import SR, loudness_integrated, loudness_max_momentary, read_wav

from effects import EFFECTS
from music import JINGLES, LOOPS


def decode(path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = pathlib.Path(tmp) / "x.wav"
        subprocess.run(["sox", str(path), "-b", "16", str(wav)], check=True)
        return read_wav(wav)


def info(path, key):
    return subprocess.run(["soxi", key, str(path)], check=True, capture_output=True, text=True).stdout.strip()


def seam_ratio(x):
    """Jump across the loop point relative to the clip's typical sample-to-sample change."""
    m = x if x.ndim == 1 else x.mean(axis=1)
    d = np.abs(np.diff(m))
    jump = abs(m[0] - m[-1])
    return jump / (np.percentile(d, 99) + 1e-9)


def main():
    root = pathlib.Path(sys.argv[1])
    png = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None
    bad = []
    expected = {"SE": set(EFFECTS), "BG": set(LOOPS) | set(JINGLES)}
    for folder, names in expected.items():
        for name in sorted(names - {p.stem for p in (root / folder).glob("*.ogg")}):
            print(f"missing {folder}/{name}.ogg")
            bad.append(name)
    for folder, lo, hi in (("SE", 0.05, 3.2), ("BG", 2.5, 70)):
        print(f"--- {folder}")
        clips = sorted((root / folder).glob("*.ogg"))
        for p in clips:
            name = p.stem
            rate = int(info(p, "-r"))
            x = decode(p)
            dur = len(x) / SR
            peak = 20 * np.log10(np.max(np.abs(x)) + 1e-12)
            if folder == "SE":
                loud = loudness_max_momentary(x)
            else:
                loud = loudness_integrated(x)
            # Silence inside: longest run of 200 ms blocks far below the clip's level.
            m = x if x.ndim == 1 else x.mean(axis=1)
            blk = int(0.2 * SR)
            rms = np.array([np.sqrt(np.mean(m[i:i + blk] ** 2)) for i in range(0, len(m) - blk + 1, blk)] or [0])
            quiet = np.sum(rms < 1e-3 * max(rms.max(), 1e-9))
            clipped = int(np.sum(np.abs(x) > 0.999))
            line = f"{name:16s} {rate} Hz {dur:6.2f} s  loudness {loud:6.1f}  peak {peak:5.1f} dBFS"
            problems = []
            if rate != SR:
                problems.append("rate")
            if not lo <= dur <= hi:
                problems.append("length")
            if clipped:
                problems.append(f"{clipped} clipped samples")
            if folder == "BG" and peak > -5.5:
                problems.append("music too hot")
            if quiet and name in LOOPS:
                problems.append(f"{quiet} silent blocks")
            if name in LOOPS:
                r = seam_ratio(x)
                line += f"  seam {r:4.2f}"
                if r > 1.0:
                    problems.append("seam jump")
            print(line + ("  <-- " + ", ".join(problems) if problems else ""))
            if problems:
                bad.append(name)
        if png and clips:
            png.mkdir(parents=True, exist_ok=True)
            tiles = []
            for p in clips:
                out = png / f"{folder}_{p.stem}.png"
                subprocess.run(["sox", str(p), "-n", "rate", "22050", "remix", "-", "spectrogram", "-x",
                                "300" if folder == "SE" else "900", "-y", "129", "-z", "70",
                                "-t", p.stem, "-o", str(out)], check=True)
                tiles.append(str(out))
            subprocess.run(["montage", *tiles, "-tile", "4x" if folder == "SE" else "2x", "-geometry", "+2+2",
                            str(png / f"sheet_{folder}.png")], check=True)
    if bad:
        print("FAILED:", " ".join(bad))
        sys.exit(1)
    print("all clips ok")


if __name__ == "__main__":
    main()
