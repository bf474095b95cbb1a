"""Word relations from the WordNet database (Debian's wordnet-base).

Two words are near when a sense of one is a sense of the other (synonyms), a
sense of one lies above a sense of the other in WordNet's tree of broader
terms (hypernyms), however many steps up ("bird" is above "owl", "plant"
above "cactus"), or one link joins them: similar adjectives, see-also,
derived forms, entailment and cause, part and whole (also a part of a kind
of the other: the foot is part of the leg), member and group, attribute. A
word's first three senses in its part of speech count (WordNet lists senses
by how often they are met), so a pair can still be near through a sense the
game does not mean (a saw's teeth); decisions.tsv says so with the reason.
Instance links (a person named Wood is an artist) are not followed.

pairs.py is the one place that applies the rule; ctest runs it.
"""
import os

WORDNET = os.environ.get('WNSEARCHDIR', '/usr/share/wordnet')
SENSES = 3  # the senses of a word that count, most common first
POS_FILES = {'n': 'noun', 'v': 'verb', 'a': 'adj'}
# Links besides broader terms that make two words near enough for one question.
LINKS = {
    '&': 'similar to', '^': 'see also', '+': 'derived from one another', '*': 'entails', '>': 'causes',
    '#m': 'a member of', '#s': 'made of', '#p': 'a part of', '%m': 'has the member', '%s': 'the stuff of',
    '%p': 'has the part', '=': 'an attribute of',
}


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
        self._ptrs = {}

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

    def _pointers(self, synset):
        """(symbol, synset) of every pointer of a synset, satellites read as adjectives."""
        if synset in self._ptrs:
            return self._ptrs[synset]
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
            out.append((sym, ('a' if tpos == 's' else tpos, target)))
        self._ptrs[synset] = out
        return out

    def _hypernyms(self, synset):
        return [t for sym, t in self._pointers(synset) if sym == '@']

    def neighbours(self, synset):
        """Synsets one link away that are not broader or narrower terms: similar
        adjectives, see-also, derived forms, entailment and cause, parts and
        wholes, members and groups, attributes."""
        return {t: LINKS[sym] for sym, t in self._pointers(synset) if sym in LINKS}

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
        """Why a and b are near in WordNet, as text (naming a and b), or None."""
        sa, sb = self.senses(a, a_pos), self.senses(b, b_pos)
        if set(sa) & set(sb):
            return 'synonyms'
        sa_set, sb_set = set(sa), set(sb)
        for s in sb:
            if self.above(s) & sa_set:
                return f'{a} is a broader term for {b}'
        for s in sa:
            if self.above(s) & sb_set:
                return f'{b} is a broader term for {a}'
        for x, sx, sy, y in ((a, sa, sb_set, b), (b, sb, sa_set, a)):
            for s in sx:
                for t, link in self.neighbours(s).items():
                    if t in sy:
                        return f'{x} {link} {y}'
                    # a part of a thing that is a kind of the other ("foot" of "leg")
                    if self.above(t) & sy and link not in ('derived from one another', 'similar to', 'see also'):
                        return f'{x} {link} a kind of {y}'
        return None
