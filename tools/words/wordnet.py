"""Word relations from the WordNet database (Debian's wordnet-base).

Two words are related when a sense of one is a sense of the other (synonyms)
or a sense of one lies above a sense of the other in WordNet's tree of
broader terms (hypernyms, instance hypernyms), however many steps up: "bird"
is above "owl", "plant" above "cactus". A word's first three senses in its part of
speech count (WordNet lists senses by how often they are met), so a pair can
still be related through a sense the game does not mean ("egg" and "ball"
are both an ovoid); those are listed with a reason in reviewed.tsv.
Instance links (a person named Wood is an artist) are not followed.

The content lint in tests/content_words_test.cpp applies the same rule in C++;
the two must stay alike.
"""
import os

WORDNET = os.environ.get('WNSEARCHDIR', '/usr/share/wordnet')
SENSES = 3  # the senses of a word that count, most common first
POS_FILES = {'n': 'noun', 'v': 'verb', 'a': 'adj'}


def available():
    return os.path.isfile(os.path.join(WORDNET, 'data.noun'))


class WordNet:
    def __init__(self, root=WORDNET):
        self.root = root
        self.index = {}      # (pos, lemma) -> [offset, ...]
        self.exc = {}        # (pos, form) -> base form
        self.data = {}
        for pos, name in POS_FILES.items():
            with open(os.path.join(root, 'index.' + name), encoding='latin-1') as f:
                for line in f:
                    if line.startswith(' '):
                        continue
                    p = line.split()
                    n_ptr = int(p[3])
                    n_syn = int(p[2])
                    self.index[(pos, p[0])] = p[4 + n_ptr + 2:4 + n_ptr + 2 + n_syn]
            exc = os.path.join(root, name + '.exc')
            if os.path.isfile(exc):
                with open(exc, encoding='latin-1') as f:
                    for line in f:
                        p = line.split()
                        if len(p) >= 2:
                            self.exc.setdefault((pos, p[0]), p[1])
            self.data[pos] = open(os.path.join(root, 'data.' + name), 'rb')
        self._up = {}

    def lemmas(self, pos, word):
        """The index entries of a game word: the word itself and its base form,
        both where both exist ("shoes" is also a word of its own, a situation)."""
        w = word.lower().replace(' ', '_')  # WordNet's index is lower case: tv, t-shirt
        candidates = [w, self.exc.get((pos, w), '')]
        if pos == 'n':
            for suffix in ('es', 's'):
                if w.endswith(suffix):
                    candidates.append(w[:-len(suffix)])
        out = []
        for c in candidates:
            if c and (pos, c) in self.index and c not in out:
                out.append(c)
        return out

    def senses(self, word, pos_set):
        out = []
        for pos in pos_set:
            for lem in self.lemmas(pos, word):
                for off in self.index[(pos, lem)][:SENSES]:
                    if (pos, off) not in out:
                        out.append((pos, off))
        return out

    def _hypernyms(self, synset):
        pos, off = synset
        f = self.data[pos]
        f.seek(int(off))
        p = f.readline().decode('latin-1').split(' | ')[0].split()
        w_cnt = int(p[3], 16)
        i = 4 + 2 * w_cnt
        n_ptr = int(p[i])
        i += 1
        out = []
        for _ in range(n_ptr):
            sym, target, tpos = p[i], p[i + 1], p[i + 2]
            i += 4
            if sym == '@':
                out.append(('v' if tpos == 'v' else 'n' if tpos == 'n' else tpos, target))
        return out

    def above(self, synset):
        """Every synset above `synset` in the tree of broader terms."""
        if synset in self._up:
            return self._up[synset]
        seen, todo = set(), [synset]
        while todo:
            s = todo.pop()
            for h in self._hypernyms(s):
                if h not in seen:
                    seen.add(h)
                    todo.append(h)
        self._up[synset] = seen
        return seen

    def relation(self, a, a_pos, b, b_pos):
        """'synonym', 'broader' (a is broader than b), 'narrower' or None."""
        sa, sb = self.senses(a, a_pos), self.senses(b, b_pos)
        if set(sa) & set(sb):
            return 'synonym'
        sa_set = set(sa)
        for s in sb:
            if self.above(s) & sa_set:
                return 'broader'
        sb_set = set(sb)
        for s in sa:
            if self.above(s) & sb_set:
                return 'narrower'
        return None
