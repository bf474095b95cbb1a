#!/usr/bin/python3
"""Writes the distractor pools other1..18 and Lother1..18.

Each pool mixes the words of the stages that use it (one group per stage)
with the extra words of pool_extras.tsv (less the stage words that file
leaves out), taking them in turns so that every group is represented. The
picture pool and the listening pool of a number are two different draws of
the same candidates. The draw is seeded, so a rerun gives the same files.

An extra word is there to be plainly wrong: one that pairs.py raises beside
any answer of the pool's stages (unless decisions.tsv finds the pair fine) is
left out. The stage's own words stay, since they are what a child is learning
side by side; two of them that are kept apart (decisions.tsv) are never offered
together, because the game skips such a distractor when it draws. Run it with
WordNet installed (tools/words/setup-content installs it).
"""
import os, random, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pairs

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
DATA = os.path.join(ROOT, 'Resources', 'VocabularyData')
SIZE = 36

# distractor pool number -> stages that use it (the game's fixed table)
POOL_STAGES = {
    1: [1, 7, 12, 21, 31], 2: [2, 14, 23], 3: [3, 11], 4: [4, 9, 13, 22, 27],
    5: [5, 10, 17, 33], 6: [8, 15, 25], 7: [16, 24, 32], 8: [18, 29, 34],
    9: [26], 10: [37], 11: [28], 12: [35], 13: [6, 19], 14: [20, 40],
    15: [38], 16: [39], 17: [36], 18: [30],
}


def stage_words(n):
    with open(os.path.join(DATA, f'stage{n}'), encoding='utf-8') as f:
        return [line.split('\t')[0] for line in f.read().split('\n')]


def extras():
    out = {}
    with open(os.path.join(os.path.dirname(__file__), 'pool_extras.tsv'), encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            k, words, left_out = (line.rstrip('\n').split('\t') + ['', ''])[:3]
            out[int(k)] = ([w.strip() for w in words.split(',') if w.strip()],
                           {w.strip() for w in left_out.split(',') if w.strip()})
    return out


def draw(groups, rng):
    groups = [g[:] for g in groups]
    for g in groups:
        rng.shuffle(g)
    picked, seen = [], set()
    while len(picked) < SIZE and any(groups):
        for g in groups:
            while g:
                w = g.pop()
                if w not in seen:
                    seen.add(w)
                    picked.append(w)
                    break
            if len(picked) >= SIZE:
                break
    rng.shuffle(picked)
    return picked


def main():
    judge = pairs.Judge()
    if judge.wn is None:
        sys.exit('WordNet is not installed: run tools/words/setup-content')
    ex = extras()
    for k, stages in POOL_STAGES.items():
        extra, left_out = ex.get(k, ([], set()))
        answers = [w for s in stages for w in stage_words(s)]

        def fits(w):
            if w in left_out:
                return False
            clash = [a for a in answers if a != w and judge.clashes(a, w)]
            if clash:
                print(f'pool {k}: {w} left out (beside {", ".join(clash)})', file=sys.stderr)
            return not clash

        groups = [[w for w in stage_words(s) if w not in left_out] for s in stages]
        groups.append([w for w in extra if w not in answers and fits(w)])
        for prefix, seed in (('other', 1000 + k), ('Lother', 2000 + k)):
            words = draw(groups, random.Random(seed))
            with open(os.path.join(DATA, f'{prefix}{k}'), 'w', encoding='utf-8', newline='') as f:
                f.write('\n'.join(words))
            print(f'{prefix}{k}: {len(words)} words', file=sys.stderr)


if __name__ == '__main__':
    main()
