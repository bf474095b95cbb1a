#!/usr/bin/python3
"""Rebuilds the word pictures, the word voices and the letter names.

    tools/words/build [--all] [pictures] [voices] [slow] [letters]

With no step it does all four (slow works from the voices, so it runs after them). Pictures are always copied again; a voice or
letter clip is only made when its file is missing (so the committed clips do
not change on every run), unless --all is given: use it after changing the
voice settings, or delete the clips of the words whose reading you changed. The words are every English word of
Resources/VocabularyData/stage1..40, other1..18 and Lother1..18; each one's
emoji comes from tools/words/emoji_map.tsv. Run tools/words/setup-content
once first: it installs the emoji package and the Debian tools.
"""
import array
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
DATA = os.path.join(ROOT, 'Resources', 'VocabularyData')
PICTURES = os.path.join(ROOT, 'Resources', 'LoadImage', 'word')
VOICES = os.path.join(ROOT, 'Resources', 'Sound', 'Voice')
SLOW_VOICES = os.path.join(ROOT, 'Resources', 'Sound', 'VoiceSlow')
LETTERS = os.path.join(ROOT, 'Resources', 'Sound', 'Alphabet')
EMOJI = os.path.join(ROOT, 'tools', 'node_modules', '@lobehub', 'fluent-emoji-3d', 'assets')
CACHE = os.path.join(ROOT, 'tools', 'cache', 'words')

PICTURE_SIZE = 256
RATE = 44100
TARGET_RMS_DB = -18.0   # every clip is brought to this loudness ...
PEAK_CEILING_DB = -2.0  # ... unless that would push a peak above this
PAD_SECONDS = 0.04      # a little air before and after the word
SILENCE_LEVEL = 0.0025  # festival's background noise stays below 0.0015 of full scale
MARGIN_SECONDS = 0.02   # kept around the speech so soft consonants keep their edges
VORBIS_QUALITY = 2
SPEED = 0.85           # festival's speech rate; below 1 is slower
SLOW_TEMPO = 0.7       # the slow voice: this share of the voice's pace, pitch kept
CLICK_JUMP = 20000     # a jump between two samples (of 32768) that speech never makes: the
                       # sharpest consonant of the 540 words jumps 16000, the clicks 24000 and more


def read_table(path, columns):
    rows = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            parts = line.split('\t')
            if len(parts) < columns:
                sys.exit(f'{path}: bad line {line!r}')
            rows.append(parts)
    return rows


def all_words():
    words = []
    names = [f'stage{n}' for n in range(1, 41)]
    names += [f'{p}{k}' for p in ('other', 'Lother') for k in range(1, 19)]
    for name in names:
        with open(os.path.join(DATA, name), encoding='utf-8') as f:
            for line in f.read().split('\n'):
                w = line.split('\t')[0]
                if w not in words:
                    words.append(w)
    # words that left the lists keep their pictures and voices for old notebooks
    for row in read_table(os.path.join(HERE, 'retired.tsv'), 1):
        if row[0] not in words:
            words.append(row[0])
    return words


def emoji_file(emoji, index):
    key = '-'.join(f'{ord(c):x}' for c in emoji if c != '\ufe0f')
    if key not in index:
        return None
    return os.path.join(EMOJI, index[key])


# Pictures the package has nothing right for, made from its parts with
# ImageMagick: name -> list of (emoji, size in pixels, x, y) laid on a clear
# 256 x 256 canvas in order (('draw', ImageMagick drawing options) draws on
# what is there), or None for a recipe of its own in compose_picture.
COMPOSED = {
    # a body of water under a row of waves, not the single wave a child calls "wave"
    'sea': None,
    # the fork without the knife beside it
    'fork': None,
    # the package's foot has no toes: four are added along its front, with creases and nails
    'foot': None,
    # a boy's face and a small crown on the prince's royal jacket: the package's prince reads as a king
    'prince': None,
    # a face savouring food, with a plate of spaghetti on a fork: the face alone has no food
    'eat': [('😋', 200, 0, 0), ('🍝', 140, 116, 116)],
    # the package's feather, blue: brown and curved, it reads as a dry leaf
    'feather': None,
    # a sailor with an eye patch under the skull flag, with a parrot (no beard: "beard" is a word)
    'pirate': [('🏴\u200d☠️', 130, 8, 0), ('🧑', 170, 30, 80), ('🦜', 100, 150, 100),
               ('draw', ['-stroke', '#222222', '-strokewidth', '5', '-draw', 'line 52,150 160,128',
                         '-stroke', 'none', '-fill', '#222222', '-draw', 'ellipse 90,166 17,15 0,360'])],
    # the red circle of "red", made pink
    'pink': None,
    # the arrow of the arrow key, without the square around it ("square" is a word too)
    'arrow': None,
    # a pair for a plural word, the second one a little behind the first
    'shoes': [('👟', 170, 70, 30), ('👟', 170, 10, 80)],
    'high heels': [('👠', 170, 76, 28), ('👠', 170, 10, 78)],
    'boots': [('👢', 160, 84, 30), ('👢', 160, 16, 70)],
}


def compose_picture(name, index, dst):
    """Writes the composed picture `name` to dst; returns why it failed, or ''."""
    if name not in COMPOSED:
        return f'no recipe {name!r} in COMPOSED'
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, 'out.png')
        if name == 'fork':
            src = emoji_file('🍴', index)
            # the fork is the left half of "fork and knife"; centred again
            cmd = ['convert', src, '-crop', '128x256+0+0', '+repage', '-background', 'none',
                   '-gravity', 'center', '-extent', '256x256', png]
        elif name == 'foot':
            src = emoji_file('🦶', index)
            union = os.path.join(tmp, 'union.png')
            shade = os.path.join(tmp, 'shade.png')
            toes = ['-draw', 'circle 32,200 32,180', '-draw', 'circle 58,192 58,175',
                    '-draw', 'circle 81,186 81,171', '-draw', 'circle 101,181 101,168']
            subprocess.run(['convert', src, '-alpha', 'extract', '-fill', 'white', *toes, union], check=True)
            subprocess.run(['convert', union, '-blur', '0x5', '-shade', '120x50', '-normalize', '-level', '10%,100%',
                            shade], check=True)
            cmd = ['convert', '-size', '256x256', 'gradient:#FFD54A-#F4A01C', union, '-alpha', 'off',
                   '-compose', 'CopyOpacity', '-composite', shade, '-compose', 'SoftLight', '-composite',
                   union, '-alpha', 'off', '-compose', 'CopyOpacity', '-composite', '-compose', 'over',
                   '-stroke', 'rgba(196,110,10,0.75)', '-strokewidth', '2.5', '-fill', 'none',
                   '-draw', "path 'M 45,184 Q 47,196 45,210'", '-draw', "path 'M 70,178 Q 72,189 70,201'",
                   '-draw', "path 'M 92,173 Q 94,183 92,194'",
                   '-stroke', 'none', '-fill', 'rgba(255,240,210,0.9)', '-draw', 'ellipse 24,194 8,7 0,360',
                   '-draw', 'ellipse 54,182 6,4 0,360', '-draw', 'ellipse 79,177 5,3 0,360',
                   '-draw', 'ellipse 100,173 4,3 0,360', png]
        elif name == 'prince':
            prince, boy, crown = emoji_file('🤴', index), emoji_file('👦', index), emoji_file('👑', index)
            if None in (prince, boy, crown):
                return 'a part of the recipe is missing from the package'
            cmd = ['convert', '-size', '256x256', 'xc:none',
                   '(', prince, '-crop', '256x96+0+160', '+repage', ')', '-geometry', '+0+160', '-composite',
                   '(', boy, '-resize', '150x150', ')', '-geometry', '+53+42', '-composite',
                   '(', crown, '-resize', '92x92', ')', '-geometry', '+82+0', '-composite', png]
        elif name == 'feather':
            src = emoji_file('🪶', index)
            cmd = ['convert', src, '-modulate', '110,120,200', png]
        elif name == 'pink':
            src = emoji_file('🔴', index)
            cmd = ['convert', src, '-fill', '#ff8cc6', '-colorize', '65%', png]
        elif name == 'arrow':
            src = emoji_file('➡️', index)
            mask = os.path.join(tmp, 'mask.png')
            subprocess.run(['convert', src, '-alpha', 'off', '-colorspace', 'HSL', '-channel', 'B', '-separate',
                            '+channel', '-threshold', '80%', '-morphology', 'Open', 'Disk:2', mask], check=True)
            cmd = ['convert', src, '-alpha', 'off', mask, '-compose', 'CopyOpacity', '-composite', '-compose', 'over',
                   '-channel', 'RGB', '-colorspace', 'Gray', '-level', '55%,100%', '+level-colors', '#d94e00,#ffb347',
                   '+channel', '-trim', '+repage', '-resize', '220x220', '-background', 'none', '-gravity', 'center',
                   '-extent', '256x256', png]
        elif name == 'sea':
            wave = emoji_file('🌊', index)
            cmd = ['convert', '-size', '256x256', 'xc:none',
                   '(', '-size', '228x150', 'gradient:#5fc3ff-#1257b8',
                   '(', '-size', '228x150', 'xc:black', '-fill', 'white', '-draw', 'roundrectangle 0,0 227,149 40,40', ')',
                   '-alpha', 'off', '-compose', 'CopyOpacity', '-composite', ')',
                   '-compose', 'over', '-geometry', '+14+90', '-composite']
            for x, y in ((4, 30), (82, 24), (160, 30)):
                cmd += ['(', wave, '-resize', '92x92', ')', '-geometry', f'+{x}+{y}', '-composite']
            cmd += ['-fill', 'rgba(255,255,255,0.55)', '-draw', 'roundrectangle 40,170 120,178 4,4',
                    '-draw', 'roundrectangle 140,200 220,208 4,4', png]
        else:
            cmd = ['convert', '-size', '256x256', 'xc:none']
            for part in COMPOSED[name]:
                if part[0] == 'draw':
                    cmd += part[1]
                    continue
                emoji, size, x, y = part
                src = emoji_file(emoji, index)
                if src is None:
                    return f'no picture for {emoji}'
                cmd += ['(', src, '-resize', f'{size}x{size}', ')', '-geometry', f'{x:+d}{y:+d}', '-composite']
            cmd.append(png)
        if any(part is None for part in cmd):
            return 'a part of the recipe is missing from the package'
        subprocess.run(cmd, check=True)
        subprocess.run(['cwebp', '-quiet', '-q', '85', '-alpha_q', '100', png, '-o', dst], check=True)
    return ''


def build_pictures(words):
    if not os.path.isdir(EMOJI):
        sys.exit('the emoji package is missing: run tools/words/setup-content')
    index = {}
    for f in os.listdir(EMOJI):
        if f.endswith('.webp'):
            index[f[:-5].replace('-fe0f', '')] = f
    emoji = {row[0]: row[1] for row in read_table(os.path.join(HERE, 'emoji_map.tsv'), 2)}
    os.makedirs(PICTURES, exist_ok=True)
    missing = []
    for w in words:
        if w not in emoji:
            missing.append(f'{w}: not in emoji_map.tsv')
            continue
        dst = os.path.join(PICTURES, w + '.webp')
        if emoji[w].startswith('compose:'):
            why = compose_picture(emoji[w][len('compose:'):], index, dst)
            if why:
                missing.append(f'{w}: {why}')
            continue
        src = emoji_file(emoji[w], index)
        if src is None:
            missing.append(f'{w}: no picture for {emoji[w]}')
            continue
        size = subprocess.run(['identify', '-format', '%w %h', src], capture_output=True,
                              text=True, check=True).stdout.split()
        if size == [str(PICTURE_SIZE)] * 2:
            shutil.copyfile(src, dst)
        else:
            subprocess.run(['cwebp', '-quiet', '-q', '85', '-alpha_q', '100', '-resize',
                            str(PICTURE_SIZE), str(PICTURE_SIZE), src, '-o', dst], check=True)
    keep = {w + '.webp' for w in words}
    for f in os.listdir(PICTURES):
        if f not in keep:
            os.remove(os.path.join(PICTURES, f))
    if missing:
        sys.exit('\n'.join(missing))
    print(f'pictures: {len(words)}')


def scheme_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def festival(jobs, workdir, speed=SPEED):
    """jobs: list of (name, text or None, syllables or None). Writes workdir/name.wav.

    A job with syllables is said through a made-up lexicon entry; festival's
    phones for it are read back and must be exactly those syllables' phones.
    """
    lines = ['(voice_cmu_us_slt_arctic_hts)',
             # a little slower than her everyday pace, for children
             f'(set! hts_engine_params (append hts_engine_params (list \'("-r" {speed}))))']
    expected = {}
    for i, (name, text, syllables) in enumerate(jobs):
        if syllables:
            token = 'zzq' + ''.join(chr(ord('a') + int(d)) for d in str(i))
            lines.append(f"(lex.add.entry '({scheme_string(token)} n ({syllables})))")
            text = token
            expected[name] = re.sub(r'[()\d]', ' ', syllables).split()
        out = os.path.join(workdir, name + '.wav')
        lines.append(f'(set! u (utt.synth (Utterance Text {scheme_string(text)})))')
        lines.append(f"(utt.save.wave u {scheme_string(out)} 'riff)")
        if syllables:
            lines.append(f'(format t "PHONES {name}: %l\\n" (mapcar item.name '
                         f"(utt.relation.items u 'Segment)))")
    script = os.path.join(workdir, 'say.scm')
    with open(script, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    said = subprocess.run(['festival', '-b', script], check=True, capture_output=True,
                          text=True).stdout
    for line in said.splitlines():
        if line.startswith('PHONES '):
            name, phones = line[len('PHONES '):].split(':', 1)
            got = [p for p in re.sub(r'[()"]', ' ', phones).split() if p != 'pau']
            if got != expected.pop(name, got):
                sys.exit(f'festival said {name!r} as {got}, not as its lexicon entry')
    if expected:
        sys.exit(f'festival did not report the phones of {sorted(expected)}')


def level(path):
    stats = subprocess.run(['sox', path, '-n', 'stats'], capture_output=True, text=True,
                           check=True).stderr
    rms = float(re.search(r'RMS lev dB\s+(-?[\d.]+)', stats).group(1))
    peak = float(re.search(r'Pk lev dB\s+(-?[\d.]+)', stats).group(1))
    return rms, peak


def speech_span(path):
    """First and last second of a clip that rises clearly above the synthesiser's noise floor."""
    with wave.open(path, 'rb') as w:
        assert w.getsampwidth() == 2, path
        rate = w.getframerate()
        channels = w.getnchannels()
        samples = array.array('h', w.readframes(w.getnframes()))
    loud = [i for i, v in enumerate(samples) if abs(v) > SILENCE_LEVEL * 32768]
    if not loud:
        sys.exit(f'{path}: no speech')
    margin = int(MARGIN_SECONDS * rate) * channels
    first = max(loud[0] - margin, 0)
    last = min(loud[-1] + margin, len(samples) - 1)
    return first / channels / rate, (last + 1) / channels / rate


def declick(path):
    """Mends the clicks festival's HTS voice leaves in a few words ("sneeze",
    "umbrella"): a jump between two samples far beyond anything speech does,
    often driven to full scale. The few milliseconds around such jumps are
    bridged by a straight line from the sample before to the sample after.
    Returns how many clicks were mended."""
    with wave.open(path, 'rb') as w:
        params = w.getparams()
        samples = array.array('h', w.readframes(w.getnframes()))
    if params.nchannels != 1 or params.sampwidth != 2 or len(samples) < 3:
        return 0
    rate = params.framerate
    jumps = sorted(abs(samples[i] - samples[i - 1]) for i in range(1, len(samples)))
    limit = max(CLICK_JUMP, 4 * jumps[int(len(jumps) * 0.99)])
    hits = [i for i in range(1, len(samples)) if abs(samples[i] - samples[i - 1]) > limit]
    if not hits:
        return 0
    gap, pad = int(0.010 * rate), int(0.0015 * rate)
    regions = []
    for i in hits:
        if regions and i - regions[-1][1] <= gap:
            regions[-1][1] = i
        else:
            regions.append([i, i])
    for a, b in regions:
        a, b = max(a - pad, 1), min(b + pad, len(samples) - 2)
        left, right = samples[a - 1], samples[b + 1]
        for k in range(a, b + 1):
            t = (k - a + 1) / (b - a + 2)
            samples[k] = int(round(left + (right - left) * t))
    with wave.open(path, 'wb') as w:
        w.setparams(params)
        w.writeframes(samples.tobytes())
    return len(regions)


def finish(raw, dst):
    """Trims the silence, mends clicks, sets the loudness, resamples and encodes one clip."""
    trimmed = raw[:-4] + '.trim.wav'
    start, end = speech_span(raw)
    subprocess.run(['sox', raw, '-c', '1', trimmed, 'trim', f'{start:.4f}', f'={end:.4f}'],
                   check=True)
    clicks = declick(trimmed)
    if clicks:
        print(f'{os.path.basename(dst)}: {clicks} click(s) mended')
    rms, peak = level(trimmed)
    gain = TARGET_RMS_DB - rms
    if gain <= PEAK_CEILING_DB - peak:
        loudness = ['gain', f'{gain:.2f}']
    else:
        # a word with one sharp peak ("toilet", "six") would stay several dB
        # quieter than the others: sox's limiter holds the peaks under full
        # scale while the rest comes up, and the whole clip then goes down to
        # the ceiling
        loudness = ['gain', '-l', f'{gain - PEAK_CEILING_DB:.2f}', 'gain', f'{PEAK_CEILING_DB:.2f}']
    subprocess.run(['sox', trimmed, '-C', str(VORBIS_QUALITY), dst, *loudness, 'rate', '-v', str(RATE),
                    'fade', 'q', '0.005', '0', '0.01',
                    'pad', str(PAD_SECONDS), str(PAD_SECONDS)], check=True)


def speak(jobs, outdir, redo_all, pace=None):
    os.makedirs(outdir, exist_ok=True)
    os.makedirs(CACHE, exist_ok=True)
    todo = [job for job in jobs
            if redo_all or not os.path.exists(os.path.join(outdir, job[0] + '.ogg'))]
    if todo:
        with tempfile.TemporaryDirectory(dir=CACHE) as work:
            # words said at a pace of their own (say.tsv) in a festival run of their own
            pace = pace or {}
            for speed in sorted({pace.get(job[0], SPEED) for job in todo}):
                festival([job for job in todo if pace.get(job[0], SPEED) == speed], work, speed)
            with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
                futures = [pool.submit(finish, os.path.join(work, name + '.wav'),
                                       os.path.join(outdir, name + '.ogg'))
                           for name, _, _ in todo]
                for fut in futures:
                    fut.result()
    keep = {name + '.ogg' for name, _, _ in jobs}
    for f in os.listdir(outdir):
        if f not in keep:
            os.remove(os.path.join(outdir, f))
    return len(todo)


def build_voices(words, redo_all):
    rows = read_table(os.path.join(HERE, 'say.tsv'), 2)
    say = {row[0]: row[1] for row in rows}
    pace = {row[0]: float(row[2]) for row in rows if len(row) > 2 and row[2]}
    jobs = []
    for w in words:
        how = say.get(w, w)
        if how.startswith('('):
            jobs.append((w, None, how))
        else:
            jobs.append((w, how, None))
    made = speak(jobs, VOICES, redo_all, pace)
    print(f'voices: {len(jobs)}, {made} made')


def slow_down(src, dst):
    """One slow clip: the word's voice stretched in time (pitch kept), back at the voice's loudness."""
    rms, _ = level(src)
    with tempfile.TemporaryDirectory(dir=CACHE) as work:
        stretched = os.path.join(work, 'slow.wav')
        subprocess.run(['sox', src, stretched, 'tempo', '-s', str(SLOW_TEMPO)], check=True)
        slow_rms, slow_peak = level(stretched)
        gain = min(rms - slow_rms, PEAK_CEILING_DB - slow_peak)
        subprocess.run(['sox', stretched, '-C', str(VORBIS_QUALITY), dst,
                        'gain', f'{gain:.2f}', 'rate', '-v', str(RATE)], check=True)


def build_slow(words, redo_all):
    os.makedirs(SLOW_VOICES, exist_ok=True)
    os.makedirs(CACHE, exist_ok=True)
    todo = []
    for w in words:
        src = os.path.join(VOICES, w + '.ogg')
        dst = os.path.join(SLOW_VOICES, w + '.ogg')
        if not os.path.exists(src):
            sys.exit(f'{src} is missing: run the voices step first')
        if redo_all or not os.path.exists(dst):
            todo.append((src, dst))
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
        for fut in [pool.submit(slow_down, src, dst) for src, dst in todo]:
            fut.result()
    keep = {w + '.ogg' for w in words}
    for f in os.listdir(SLOW_VOICES):
        if f not in keep:
            os.remove(os.path.join(SLOW_VOICES, f))
    print(f'slow voices: {len(words)}, {len(todo)} made')


def build_letters(redo_all):
    rows = read_table(os.path.join(HERE, 'letters.tsv'), 2)
    made = speak([(letter, None, syllables) for letter, syllables in rows], LETTERS, redo_all)
    print(f'letters: {len(rows)}, {made} made')


def main():
    args = sys.argv[1:]
    redo_all = '--all' in args
    steps = [a for a in args if a != '--all'] or ['pictures', 'voices', 'slow', 'letters']
    words = all_words()
    for step in steps:
        if step == 'pictures':
            build_pictures(words)
        elif step == 'voices':
            build_voices(words, redo_all)
        elif step == 'slow':
            build_slow(words, redo_all)
        elif step == 'letters':
            build_letters(redo_all)
        else:
            sys.exit(f'unknown step {step!r}; use pictures, voices, slow or letters')


if __name__ == '__main__':
    main()
