"""Tests of the pair check on small made-up lists (run by ctest:
python3 -m unittest test_pairs, from tools/words)."""
import os
import shutil
import tempfile
import unittest

import pairs
import wordnet

WN = wordnet.WordNet() if wordnet.available() else None


@unittest.skipIf(WN is None, 'WordNet is not installed (Debian package wordnet-base)')
class WordNetLinks(unittest.TestCase):
    def test_near_and_far(self):
        cases = [
            # a, its part of speech, b, its part of speech, near
            ('bird', 'n', 'owl', 'n', True),         # a kind of
            ('chicken', 'n', 'bird', 'n', True),     # through its second sense, the fowl
            ('plant', 'n', 'cactus', 'n', True),     # many steps up
            ('bike', 'n', 'bicycle', 'n', True),     # one sense shared
            ('shoes', 'n', 'shoe', 'n', True),       # plural looked up by its base form
            ('foot', 'n', 'leg', 'n', True),         # a part of
            ('hand', 'n', 'arm', 'n', True),
            ('galaxy', 'n', 'star', 'n', True),      # a member of
            ('bored', 'a', 'tired', 'a', True),      # similar adjectives
            ('write', 'v', 'pen', 'n', True),        # derived forms
            ('cat', 'n', 'dog', 'n', False),         # siblings are not near
            ('apple', 'n', 'pear', 'n', False),
            ('cat', 'n', 'tiger', 'n', False),       # only through cat's eighth sense, the big cats
            ('run', 'v', 'walk', 'v', False),
            ('happy', 'a', 'sad', 'a', False),       # opposites are plainly wrong
        ]
        for a, pa, b, pb, near in cases:
            with self.subTest(a=a, b=b):
                self.assertEqual(WN.relation(a, pa, b, pb) is not None, near)
        self.assertEqual(WN.relation('owl', 'n', 'bird', 'n'), 'bird is a broader term for owl')


class Meanings(unittest.TestCase):
    def test_containment(self):
        cases = [
            ('腳', '腳印', 'TW', True),
            ('手', '歌手', 'CN', True),
            ('狗', '貓', 'TW', False),
            ('あし', 'あしさき', 'JP', True),    # the head of a compound
            ('くち', 'くちべに', 'JP', True),
            ('は', 'はさみ', 'JP', False),        # one kana is a sound, not a word
            ('き', 'きいろ', 'JP', False),
            ('いし', 'おいしゃさん', 'JP', False),  # a run of sounds inside another word
            ('ゆき', 'ゆき', 'JP', True),
        ]
        for a, b, lang, holds in cases:
            with self.subTest(a=a, b=b):
                self.assertEqual(pairs.contains(a, b, lang), holds)
                self.assertEqual(pairs.contains(b, a, lang), holds)


@unittest.skipIf(WN is None, 'WordNet is not installed (Debian package wordnet-base)')
class Lint(unittest.TestCase):
    """Stage 1 and pool 1 only, in a folder of their own."""

    STAGE = [('cat', '貓', '猫', 'ネコ'), ('owl', '貓頭鷹', '猫头鹰', 'フクロウ'), ('sun', '太陽', '太阳', 'たいよう'),
             ('cup', '杯子', '杯子', 'コップ'), ('apple', '蘋果', '苹果', 'りんご'), ('ship', '船', '船', 'ふね'),
             ('dog', '狗', '狗', 'イヌ'), ('drum', '鼓', '鼓', 'たいこ'), ('key', '鑰匙', '钥匙', 'かぎ'),
             ('hat', '帽子', '帽子', 'ぼうし')]
    POOL = ['cat', 'owl', 'sun', 'cup', 'apple', 'ship', 'dog', 'drum', 'key', 'hat', 'bird', 'juice']

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='pimo-pairs-')
        self.data = os.path.join(self.dir, 'data')
        self.tools = os.path.join(self.dir, 'tools')
        os.makedirs(self.data)
        os.makedirs(self.tools)
        self.saved = pairs.DATA, pairs.HERE
        pairs.DATA, pairs.HERE = self.data, self.tools
        self.write_data('stage1', '\n'.join('\t'.join(r) for r in self.STAGE))
        for prefix in ('other', 'Lother'):
            self.write_data(f'{prefix}1', '\n'.join(self.POOL))
        for name in ('retired.tsv', 'pool_extras.tsv', 'shows.tsv', 'vouched.tsv', 'decisions.tsv'):
            self.write_table(name, '')

    def tearDown(self):
        pairs.DATA, pairs.HERE = self.saved
        shutil.rmtree(self.dir)

    def write_data(self, name, text):
        with open(os.path.join(self.data, name), 'w', encoding='utf-8') as f:
            f.write(text)

    def write_table(self, name, text):
        with open(os.path.join(self.tools, name), 'w', encoding='utf-8') as f:
            f.write('# a comment line\n' + text)

    def problems(self, write_apart=True):
        judge = pairs.Judge(WN)
        if write_apart:
            pairs.write_apart(judge)
        return pairs.problems(pairs.Judge(WN), complete=False)

    def test_raised_pairs_must_be_decided_and_apart_ones_reach_the_game(self):
        # owl is a kind of bird (WordNet), the cat's meaning sits in the owl's
        # (貓 in 貓頭鷹), the cup picture shows juice (shows.tsv)
        self.write_table('shows.tsv', 'cup\tjuice\n')
        got = self.problems()
        for a, b in (('bird', 'owl'), ('cat', 'owl'), ('cup', 'juice')):
            self.assertTrue(any(e.startswith(('undecided: ' + a + ' / ' + b, 'undecided: ' + b + ' / ' + a))
                                for e in got), (a, b, got))
        self.assertEqual(len(got), 3, got)
        self.write_table('decisions.tsv', 'owl\tbird\tapart\ta kind of\n'
                                          'cat\towl\tfine\t貓頭鷹 is an owl to every child\n'
                                          'cup\tjuice\tapart\tthe cup picture holds juice\n')
        self.assertEqual(self.problems(), [])
        with open(os.path.join(self.data, 'apart'), encoding='utf-8') as f:
            lines = f.read().split('\n')
        self.assertIn('bird\towl', lines)
        self.assertIn('owl\tbird', lines)
        self.assertIn('cup\tjuice', lines)
        self.assertNotIn('cat\towl', lines)

    def test_a_stale_apart_file_fails(self):
        self.write_table('decisions.tsv', 'owl\tbird\tapart\ta kind of\ncat\towl\tfine\tx\n')
        self.write_data('apart', 'bird\towl')
        self.assertIn('differs from decisions.tsv', ' '.join(self.problems(write_apart=False)))

    def test_words_nobody_can_look_up(self):
        self.write_data('other1', '\n'.join(self.POOL[:-1] + ['zorblat']))
        self.write_table('decisions.tsv', 'owl\tbird\tapart\ta kind of\ncat\towl\tfine\tx\n')
        self.assertTrue(any(e.startswith('zorblat: WordNet does not know it') for e in self.problems()))
        self.write_table('vouched.tsv', 'zorblat\ta made-up toy\ncat\ta cat\n')
        self.assertEqual(self.problems(), ['vouched.tsv: WordNet knows cat now; drop it'])

    def test_decisions_that_no_longer_matter_or_are_malformed(self):
        self.write_table('decisions.tsv', 'owl\tbird\tapart\ta kind of\ncat\towl\tfine\tx\n'
                                          'dog\tcat\tfine\tnothing raises them\n'
                                          'drum\tkey\tmaybe\t?\n'
                                          'owl\tbird\tapart\ttwice\n'
                                          'lion\tcat\tapart\tno such word\n')
        got = self.problems()
        self.assertIn('decisions.tsv: cat / dog is raised by nothing now; drop the line', got)
        self.assertTrue(any('line 5: want word, word, apart or fine, reason' in e for e in got), got)
        self.assertTrue(any('bird decided twice' in e for e in got), got)
        self.assertIn('decisions.tsv: cat / lion: lion is no word of the game', got)

    def test_a_pool_left_too_thin_for_an_answer(self):
        self.write_table('decisions.tsv', 'owl\tbird\tapart\ta kind of\ncat\towl\tfine\tx\n' +
                         ''.join(f'apple\t{w}\tapart\tto thin the pool\n' for w in self.POOL[5:]))
        got = self.problems()
        self.assertTrue(any(e.startswith('other1: only 4 words may stand beside apple') for e in got), got)

    def test_a_picture_showing_both(self):
        self.write_table('shows.tsv', 'sun\tface\ndrum\tsun\n')
        judge = pairs.Judge(WN)
        self.assertEqual(judge.reasons('drum', 'sun'), ['the drum picture shows sun'])
        self.assertEqual(judge.reasons('sun', 'key'), [])
        self.write_table('shows.tsv', 'sun\tface\nkey\tface\n')
        self.assertEqual(pairs.Judge(WN).reasons('key', 'sun'), ['both pictures show face'])


if __name__ == '__main__':
    unittest.main()
