#!/usr/bin/python3
"""Which words can meet on one question, and which of those pairs could both
be right.

    /usr/bin/python3 tools/words/pairs.py          # list every pair that needs a decision
    /usr/bin/python3 tools/words/pairs.py --all    # also the reviewed ones
    /usr/bin/python3 tools/words/pairs.py --apart  # write Resources/VocabularyData/apart

A question's word meets
  - in the picture quiz, every word of its stage's picture pool (otherK);
  - in the listening quiz, every word of its stage's listening pool (LotherK);
  - in a notebook replay, every word of stages 1..29 (a replay asks notebook
    words of any stage beside the words of three of the first 29 stages).
A pair that can meet must not be two names for one thing, a thing and its
kind (WordNet, wordnet.py), or two pictures a child reads as each other
(confusables.tsv), unless reviewed.tsv accepts it with a reason.

make_pools.py keeps such words out of the pools; what it cannot mend (two
such words in one stage, or in stages that meet in replays) is printed here
and failed by the content lint.

A word that left the lists (retired.tsv) may still be in a notebook, and a
replay may ask it beside the words of stages 1..29. Those it could be taken
for are written to Resources/VocabularyData/apart (--apart), one line per
retired word: the word, then tab-separated the words the replay keeps out of
its pool when it asks that word.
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

# Stages and pools whose words are actions or feelings: their words are
# looked up as verbs or adjectives, everything else as nouns.
VERB_STAGES, VERB_POOLS = {20, 40}, {14}
ADJ_STAGES, ADJ_POOLS = {38}, {15}


def read_lines(name):
    with open(os.path.join(DATA, name), encoding='utf-8') as f:
        return f.read().split('\n')


def stage_words(n):
    return [line.split('\t')[0] for line in read_lines(f'stage{n}')]


def pool_words(name):
    return [line.split('\t')[0] for line in read_lines(name)]


def read_pair_table(name):
    """Pairs of a table (first two columns, order ignored) -> the rest of the line."""
    out = {}
    with open(os.path.join(HERE, name), encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            p = line.split('\t')
            out[frozenset((p[0], p[1]))] = p[2:] if len(p) > 2 else []
    return out


def retired_words():
    """word -> part of speech, of the words that left the lists."""
    out = {}
    with open(os.path.join(HERE, 'retired.tsv'), encoding='utf-8') as f:
        for line in f:
            p = line.rstrip('\n').split('\t')
            if p[0] and not line.startswith('#'):
                out[p[0]] = p[1] if len(p) > 1 and p[1] else 'n'
    return out


def part_of_speech():
    pos = {}
    for n in range(1, 41):
        for w in stage_words(n):
            pos[w] = 'v' if n in VERB_STAGES else 'a' if n in ADJ_STAGES else 'n'
    for k in POOL_STAGES:
        words = pool_words(f'other{k}') + pool_words(f'Lother{k}') + extra_words(k)
        for w in words:
            pos.setdefault(w, 'v' if k in VERB_POOLS else 'a' if k in ADJ_POOLS else 'n')
    for w, p in retired_words().items():
        pos.setdefault(w, p)
    return pos


def extra_words(k):
    with open(os.path.join(HERE, 'pool_extras.tsv'), encoding='utf-8') as f:
        for line in f:
            p = line.rstrip('\n').split('\t')
            if not line.startswith('#') and p[0] == str(k) and len(p) > 1:
                return [w.strip() for w in p[1].split(',') if w.strip()]
    return []


def meetings():
    """(answer, distractor) -> the first place they meet, as text."""
    out = {}

    def add(a, d, where):
        if a != d:
            out.setdefault((a, d), where)

    for k, stages in POOL_STAGES.items():
        for prefix in ('other', 'Lother'):
            pool = pool_words(f'{prefix}{k}')
            for s in stages:
                for a in stage_words(s):
                    for d in pool:
                        add(a, d, f'stage{s} with {prefix}{k}')
    replay = [(s, w) for s in REPLAY_STAGES for w in stage_words(s)]
    for n in range(1, 41):
        for a in stage_words(n):
            for s, d in replay:
                add(a, d, f'replay: stage{n} with stage{s}')
    return out


class Judge:
    """Decides whether two words may stand on one question."""

    def __init__(self, wordnet=None):
        if wordnet is None:
            import wordnet as wn_module
            wordnet = wn_module.WordNet() if wn_module.available() else None
        self.wn = wordnet
        self.pos = part_of_speech()
        self.confusables = read_pair_table('confusables.tsv')
        self.reviewed = read_pair_table('reviewed.tsv')
        self._cache = {}

    def pos_set(self, w):
        p = self.pos.get(w, 'n')
        if self.wn is not None and not self.wn.senses(w, p):
            return 'nva'
        return p

    def problem(self, a, b):
        """Why a and b could both be right, or None."""
        key = frozenset((a, b))
        if key in self._cache:
            return self._cache[key]
        why = None
        if key in self.confusables:
            why = 'looks alike: ' + ' '.join(self.confusables[key])
        elif self.wn is not None:
            rel = self.wn.relation(a, self.pos_set(a), b, self.pos_set(b))
            if rel == 'synonym':
                why = 'WordNet: synonyms'
            elif rel == 'broader':
                why = f'WordNet: {a} is a broader term for {b}'
            elif rel == 'narrower':
                why = f'WordNet: {b} is a broader term for {a}'
        self._cache[key] = why
        return why

    def clashes(self, a, b):
        return self.problem(a, b) is not None and frozenset((a, b)) not in self.reviewed


def apart(judge):
    """retired word -> the words of stages 1..29 a replay must keep away from it."""
    replay = []
    for s in REPLAY_STAGES:
        for w in stage_words(s):
            if w not in replay:
                replay.append(w)
    out = {}
    for r in retired_words():
        near = sorted(w for w in replay if w != r and judge.clashes(r, w))
        if near:
            out[r] = near
    return out


def write_apart(judge):
    lines = ['\t'.join([r] + words) for r, words in sorted(apart(judge).items())]
    with open(os.path.join(DATA, 'apart'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines))
    print(f'apart: {len(lines)} retired words kept apart in replays', file=sys.stderr)


def main():
    show_all = '--all' in sys.argv
    judge = Judge()
    if judge.wn is None:
        sys.exit('WordNet is not installed (Debian package wordnet-base)')
    if '--apart' in sys.argv:
        write_apart(judge)
        return 0
    seen = set()
    bad = 0
    for (a, d), where in sorted(meetings().items(), key=lambda x: x[1]):
        key = frozenset((a, d))
        if key in seen:
            continue
        why = judge.problem(a, d)
        if why is None:
            continue
        seen.add(key)
        reviewed = key in judge.reviewed
        if reviewed and not show_all:
            continue
        bad += not reviewed
        mark = 'reviewed' if reviewed else 'CLASH'
        print(f'{mark}\t{a}\t{d}\t{where}\t{why}')
    print(f'{bad} pair(s) need a decision', file=sys.stderr)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
