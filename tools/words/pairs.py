#!/usr/bin/python3
"""Which words can meet on one question, and which of those pairs could both
be right.

    /usr/bin/python3 tools/words/pairs.py          # every pair still to decide
    /usr/bin/python3 tools/words/pairs.py --all    # and every decided one
    /usr/bin/python3 tools/words/pairs.py --apart  # write Resources/VocabularyData/apart
    /usr/bin/python3 tools/words/pairs.py --check  # the content lint (ctest runs it)

The rule: a distractor is plainly wrong for the question. Not a synonym or
near-synonym, not a kind of the answer or the answer a kind of it, not a part
or the whole, not something the answer's picture also shows, not what a child
would say for the answer's picture.

A question's word meets
  - in the picture quiz, every word of its stage's picture pool (otherK);
  - in the listening quiz, every word of its stage's listening pool (LotherK);
  - in a notebook replay, every word of stages 1..29 (a replay asks notebook
    words of any stage, and words that have left the lists, beside the words
    of three of the first 29 stages).

A pair is raised when
  - WordNet relates the two (wordnet.py: one sense shared, one broader than
    the other, or one link apart: similar, see-also, derived forms,
    entailment, part and whole, member and group, attribute);
  - a meaning of one contains the other's in the same language (TW, CN, JP);
  - one's picture shows the other, or both show one thing that is no word of
    the game (shows.tsv: "tears" on both "cry" and "laugh").
A word WordNet does not know must be vouched for in vouched.tsv, which says
what the word is, so that a person has looked at its neighbours by hand.

Every raised pair that can meet is decided once in decisions.tsv: "apart"
(the game never offers one beside the other: Resources/VocabularyData/apart,
read at every draw) or "fine" with the reason one of them is plainly wrong
(a sense the game does not mean). A person may also keep apart a pair that
nothing raises. The lint fails on an undecided pair, on a "fine" pair that no
longer meets or is no longer raised, on a word nobody can look up, and on an
apart file that differs from the table.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, '..', '..'))
DATA = os.path.join(ROOT, 'Resources', 'VocabularyData')

POOL_STAGES = {
    1: [1, 7, 12, 21, 31], 2: [2, 14, 23], 3: [3, 11], 4: [4, 9, 13, 22, 27],
    5: [5, 10, 17, 33], 6: [8, 15, 25], 7: [16, 24, 32], 8: [18, 29, 34],
    9: [26], 10: [37], 11: [28], 12: [35], 13: [6, 19], 14: [20, 40],
    15: [38], 16: [39], 17: [36], 18: [30],
}
REPLAY_STAGES = range(1, 30)
LANGS = ('TW', 'CN', 'JP')
# The fewest distractors a pool must still offer every answer of its stages
# once the words kept apart from it are skipped.
MIN_CHOICES = 6

# Stages and pools whose words are actions or feelings: their words are
# looked up as verbs or adjectives, everything else as nouns.
VERB_STAGES, VERB_POOLS = {20, 40}, {14}
ADJ_STAGES, ADJ_POOLS = {38}, {15}


def stage_numbers():
    """The stages whose word files are there (all 40 in the game)."""
    return [n for n in range(1, 41) if os.path.exists(os.path.join(DATA, f'stage{n}'))]


def pool_stages():
    """The pools whose files are there, each with its stages that are there."""
    have = set(stage_numbers())
    return {k: [s for s in stages if s in have] for k, stages in POOL_STAGES.items()
            if os.path.exists(os.path.join(DATA, f'other{k}'))}


def read_lines(name):
    with open(os.path.join(DATA, name), encoding='utf-8') as f:
        return f.read().split('\n')


def stage_rows(n):
    return [line.split('\t') for line in read_lines(f'stage{n}')]


def stage_words(n):
    return [row[0] for row in stage_rows(n)]


def pool_words(name):
    return [line.split('\t')[0] for line in read_lines(name)]


def table(name):
    """The lines of a tab-separated table under tools/words: (line number, columns)."""
    out = []
    with open(os.path.join(HERE, name), encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if line and not line.startswith('#'):
                out.append((n, line.split('\t')))
    return out


def retired_words():
    """word -> part of speech, of the words that left the lists."""
    return {p[0]: p[1] if len(p) > 1 and p[1] else 'n' for _, p in table('retired.tsv')}


def extra_words(k):
    for _, p in table('pool_extras.tsv'):
        if p[0] == str(k) and len(p) > 1:
            return [w.strip() for w in p[1].split(',') if w.strip()]
    return []


def meanings():
    """stage word -> {language: meaning}."""
    out = {}
    for n in stage_numbers():
        for row in stage_rows(n):
            out[row[0]] = {lang: m for lang, m in zip(LANGS, row[1:4]) if m}
    return out


def part_of_speech():
    pos = {}
    for n in stage_numbers():
        for w in stage_words(n):
            pos[w] = 'v' if n in VERB_STAGES else 'a' if n in ADJ_STAGES else 'n'
    for k in pool_stages():
        words = pool_words(f'other{k}') + pool_words(f'Lother{k}') + extra_words(k)
        for w in words:
            pos.setdefault(w, 'v' if k in VERB_POOLS else 'a' if k in ADJ_POOLS else 'n')
    for w, p in retired_words().items():
        pos.setdefault(w, p)
    return pos


def known_words():
    """Every word a question or a pool can hold, and every retired word."""
    return set(part_of_speech())


def meetings():
    """(answer, distractor) -> the first place they meet, as text."""
    out = {}

    def add(a, d, where):
        if a != d:
            out.setdefault((a, d), where)

    for k, stages in pool_stages().items():
        for prefix in ('other', 'Lother'):
            pool = pool_words(f'{prefix}{k}')
            for s in stages:
                for a in stage_words(s):
                    for d in pool:
                        add(a, d, f'stage{s} with {prefix}{k}')
    replay = [(s, w) for s in stage_numbers() if s in REPLAY_STAGES for w in stage_words(s)]
    for n in stage_numbers():
        for a in stage_words(n):
            for s, d in replay:
                add(a, d, f'replay: stage{n} with stage{s}')
    for a in retired_words():
        for s, d in replay:
            add(a, d, f'replay: retired {a} with stage{s}')
    return out


def shows():
    """word -> what else its picture shows, or what a child may call it."""
    return {p[0]: {w.strip() for w in p[1].split(',') if w.strip()} for _, p in table('shows.tsv') if len(p) > 1}


def vouched():
    return {p[0]: p[1] if len(p) > 1 else '' for _, p in table('vouched.tsv')}


def decisions(errors=None):
    """frozenset(pair) -> (verdict, reason) from decisions.tsv."""
    out = {}
    for n, p in table('decisions.tsv'):
        bad = len(p) < 4 or not p[0] or not p[1] or p[0] == p[1] or p[2] not in ('apart', 'fine') or not p[3]
        key = frozenset(p[:2])
        if bad:
            if errors is not None:
                errors.append(f'decisions.tsv line {n}: want word, word, apart or fine, reason')
            continue
        if key in out and errors is not None:
            errors.append(f'decisions.tsv line {n}: {p[0]} / {p[1]} decided twice')
        out[key] = (p[2], p[3])
    return out


def contains(m1, m2, lang):
    """One meaning holds the other whole ("腳" in "腳印"). Kana spell sounds, so
    a short run of them sits inside many unrelated words ("は" tooth in "はさみ"):
    in the JP column the shorter must have two kana at least and begin or end
    the longer, as the parts of a compound do ("あし" in "あしさき")."""
    short, long_ = sorted((m1, m2), key=len)
    if short not in long_:
        return False
    if lang != 'JP' or short == long_:
        return True
    return len(short) >= 2 and (long_.startswith(short) or long_.endswith(short))


class Judge:
    """Raises the pairs that could both be right, and knows the decisions."""

    def __init__(self, wordnet=None):
        if wordnet is None:
            import wordnet as wn_module
            wordnet = wn_module.WordNet() if wn_module.available() else None
        self.wn = wordnet
        self.pos = part_of_speech()
        self.meanings = meanings()
        self.shows = shows()
        self.decided = decisions()
        self.words = set(self.pos)
        self._cache = {}

    def pos_set(self, w):
        p = self.pos.get(w, 'n')
        if self.wn is not None and not self.wn.senses(w, p):
            return 'nva'
        return p

    def unknown(self, w):
        """True when WordNet has no sense of the word at all."""
        return self.wn is not None and not self.wn.senses(w, 'nva')

    def reasons(self, a, b):
        """Why a and b could both be right on one question (empty: they cannot)."""
        key = (a, b) if a < b else (b, a)
        if key in self._cache:
            return self._cache[key]
        a, b = key
        out = []
        if self.wn is not None:
            rel = self.wn.relation(a, self.pos_set(a), b, self.pos_set(b))
            if rel:
                out.append('WordNet: ' + rel)
        ma, mb = self.meanings.get(a, {}), self.meanings.get(b, {})
        for lang in LANGS:
            if lang in ma and lang in mb and contains(ma[lang], mb[lang], lang):
                out.append(f'{lang} meanings {ma[lang]} / {mb[lang]}')
        sa, sb = self.shows.get(a, set()), self.shows.get(b, set())
        if b in sa:
            out.append(f'the {a} picture shows {b}')
        if a in sb:
            out.append(f'the {b} picture shows {a}')
        # a shared thing that is a word of the game is raised against each
        # picture by itself ("crown" beside "prince"); two pictures that both show
        # it are told apart by the rest (a boy and a girl, each crowned)
        both = sorted((sa & sb) - self.words)
        if both:
            out.append(f'both pictures show {", ".join(both)}')
        self._cache[key] = out
        return out

    def verdict(self, a, b):
        d = self.decided.get(frozenset((a, b)))
        return d[0] if d else None

    def kept_apart(self, a, b):
        return self.verdict(a, b) == 'apart'

    def clashes(self, a, b):
        """May not stand on one question: kept apart, or raised and not found fine."""
        v = self.verdict(a, b)
        if v is not None:
            return v == 'apart'
        return bool(self.reasons(a, b))


def apart_table(judge):
    """word -> the words the game never offers beside it (both ways)."""
    known = known_words()
    out = {}
    for key, (verdict, _) in judge.decided.items():
        if verdict != 'apart' or not key <= known:
            continue
        a, b = sorted(key)
        out.setdefault(a, set()).add(b)
        out.setdefault(b, set()).add(a)
    return out


def apart_text(judge):
    return '\n'.join('\t'.join([w] + sorted(near)) for w, near in sorted(apart_table(judge).items()))


def write_apart(judge):
    text = apart_text(judge)
    with open(os.path.join(DATA, 'apart'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)
    print(f'apart: {len(text.splitlines())} words with words kept away from them', file=sys.stderr)


def problems(judge, complete=True):
    """Everything the content lint fails on, as lines of text. `complete`:
    every stage and pool file must be there (a small made-up list is not)."""
    errors = []
    if complete:
        missing = [f'stage{n}' for n in range(1, 41) if n not in stage_numbers()]
        missing += [f'{p}{k}' for k in POOL_STAGES for p in ('other', 'Lother')
                    if not os.path.exists(os.path.join(DATA, f'{p}{k}'))]
        errors += [f'{name} is missing' for name in missing]
    decisions(errors)
    known = known_words()
    vouch = vouched()
    for w in sorted(known):
        if judge.unknown(w) and w not in vouch:
            errors.append(f'{w}: WordNet does not know it; vouch for it in vouched.tsv (what it is, what it sits near)')
    for w in sorted(vouch):
        if w not in known:
            errors.append(f'vouched.tsv: {w} is no word of the game')
        elif not judge.unknown(w):
            errors.append(f'vouched.tsv: WordNet knows {w} now; drop it')
    for w in sorted(judge.shows):
        if w not in known:
            errors.append(f'shows.tsv: {w} is no word of the game')
    for key, (verdict, _) in sorted(judge.decided.items(), key=lambda x: sorted(x[0])):
        a, b = sorted(key)
        for w in (a, b):
            if w not in known:
                errors.append(f'decisions.tsv: {a} / {b}: {w} is no word of the game')
    meet = meetings()
    met = {frozenset(k) for k in meet}
    seen = set()
    for (a, d), where in sorted(meet.items(), key=lambda x: x[1]):
        key = frozenset((a, d))
        if key in seen:
            continue
        seen.add(key)
        why = judge.reasons(a, d)
        if why and judge.verdict(a, d) is None:
            errors.append(f'undecided: {a} / {d} ({where}): {"; ".join(why)}')
    for key, (verdict, _) in sorted(judge.decided.items(), key=lambda x: sorted(x[0])):
        a, b = sorted(key)
        if verdict != 'fine':
            continue
        if key not in met:
            errors.append(f'decisions.tsv: {a} / {b} never meet; drop the line')
        elif not judge.reasons(a, b):
            errors.append(f'decisions.tsv: {a} / {b} is raised by nothing now; drop the line')
    try:
        with open(os.path.join(DATA, 'apart'), encoding='utf-8') as f:
            shipped = f.read()
    except FileNotFoundError:
        shipped = None
    if shipped != apart_text(judge):
        errors.append('Resources/VocabularyData/apart differs from decisions.tsv: run pairs.py --apart')
    apart = apart_table(judge)
    for k, stages in pool_stages().items():
        for prefix in ('other', 'Lother'):
            pool = set(pool_words(f'{prefix}{k}'))
            for s in stages:
                for a in stage_words(s):
                    left = pool - {a} - apart.get(a, set())
                    if len(left) < MIN_CHOICES:
                        errors.append(f'{prefix}{k}: only {len(left)} words may stand beside {a} (stage{s})')
    return errors


def main():
    judge = Judge()
    if judge.wn is None:
        sys.exit('WordNet is not installed (Debian package wordnet-base)')
    if '--apart' in sys.argv:
        write_apart(judge)
        return 0
    if '--check' in sys.argv:
        errors = problems(judge)
        for e in errors:
            print(e)
        print(f'{len(errors)} problem(s); see tools/words/README.md, "One right answer per question"', file=sys.stderr)
        return 1 if errors else 0
    show_all = '--all' in sys.argv
    seen = set()
    bad = 0
    for (a, d), where in sorted(meetings().items(), key=lambda x: x[1]):
        key = frozenset((a, d))
        if key in seen:
            continue
        seen.add(key)
        why = judge.reasons(a, d)
        verdict = judge.verdict(a, d)
        if not why and verdict is None:
            continue
        if verdict is not None and not show_all:
            continue
        bad += verdict is None
        print(f'{verdict or "UNDECIDED"}\t{a}\t{d}\t{where}\t{"; ".join(why) or "by hand"}')
    print(f'{bad} pair(s) need a decision', file=sys.stderr)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
