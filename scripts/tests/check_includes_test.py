"""Plants each kind of layering fault in a small tree and sees the include check catch it."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import check_includes  # noqa: E402


def write(root, rel, text=''):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def make_tree(base, files):
    """A fresh folder holding the base files, with `files` added or replacing them."""
    root = tempfile.mkdtemp()
    for rel, text in {**base, **files}.items():
        write(root, rel, text)
    return root


class IncludeCheck(unittest.TestCase):
    def tree(self, files):
        return make_tree({
            'engine/core/Object.h': '#pragma once\n',
            'platform/scheduler/Scheduler.h': '#include "engine/core/Object.h"\n',
            'src/types/Kind.h': '#include "engine/core/Object.h"\n',
            'src/foundation/Singleton.h': '#include "types/Kind.h"\n',
            'src/stats/Health.h': '#include "foundation/Singleton.h"\n',
            'src/ui/framework/Menu.h': '#include "stats/Health.h"\n',
        }, files)

    def test_a_layered_tree_passes(self):
        self.assertEqual(check_includes.check(self.tree({})), [])

    def test_a_cpp_may_include_upwards(self):
        root = self.tree({'src/foundation/Singleton.cpp': '#include "ui/framework/Menu.h"\n'})
        self.assertEqual(check_includes.check(root), [])

    def test_test_folders_are_not_part_of_the_graph(self):
        root = self.tree({'src/foundation/tests/World.h': '#include "ui/framework/Menu.h"\n'})
        self.assertEqual(check_includes.check(root), [])

    def test_planted_violations_are_caught(self):
        cases = {
            'engine includes the game': (
                {'engine/core/Clock.h': '#include "stats/Health.h"\n'},
                'engine/core/Clock.h:1: engine/ includes "stats/Health.h"'),
            'engine includes a platform package': (
                {'engine/core/Clock.h': '#include "platform/scheduler/Scheduler.h"\n'},
                'engine/core/Clock.h:1: engine/ includes "platform/scheduler/Scheduler.h"'),
            'platform includes the game': (
                {'platform/scheduler/Tags.h': '\n#include "foundation/Singleton.h"\n'},
                'platform/scheduler/Tags.h:2: platform/ includes "foundation/Singleton.h"'),
            'the leaf includes a subsystem, even from a .cpp': (
                {'src/types/Kind.cpp': '#include "stats/Health.h"\n'},
                'src/types/Kind.cpp:1: "stats/Health.h": the leaf types/ includes stats/'),
            'a header cycle through a nested folder': (
                {'src/foundation/Singleton.h': '#include "ui/framework/Menu.h"\n'},
                'header includes between subsystems form a cycle: '
                'foundation -> ui/framework -> stats -> foundation'),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                problems = check_includes.check(self.tree(files))
                self.assertTrue(any(p.startswith(expected) for p in problems), problems)

    def test_each_screen_family_is_a_subsystem_of_its_own(self):
        screens = {
            'src/ui/screens/Owner.h': '#include "ui/screens/sheet/Tabs.h"\n',
            'src/ui/screens/sheet/Tabs.h': '#include "ui/screens/hud/Bag.h"\n',
            'src/ui/screens/hud/Bag.h': '#include "stats/Health.h"\n',
            'src/ui/screens/tests/Scene.h': '#include "ui/screens/Owner.h"\n',
        }
        self.assertEqual(check_includes.check(self.tree(screens)), [])
        cycle = check_includes.check(self.tree({**screens, 'src/ui/screens/hud/Bag.h': '#include "ui/screens/Owner.h"\n'}))
        self.assertTrue(any(p.startswith('header includes between subsystems form a cycle: ui/screens')
                            for p in cycle), cycle)
        self.assertIn('  ui/screens/hud -> ui/screens: src/ui/screens/hud/Bag.h:1: "ui/screens/Owner.h"', cycle)

    def test_the_cycle_names_the_include_of_each_step(self):
        root = self.tree({'src/foundation/Singleton.h': '#include "stats/Health.h"\n'})
        problems = check_includes.check(root)
        self.assertIn('  foundation -> stats: src/foundation/Singleton.h:1: "stats/Health.h"', problems)
        self.assertIn('  stats -> foundation: src/stats/Health.h:1: "foundation/Singleton.h"', problems)

    def test_the_command_fails_on_a_violation(self):
        root = self.tree({'engine/core/Clock.h': '#include "stats/Health.h"\n'})
        self.assertEqual(check_includes.main(['check_includes.py', root]), 1)
        self.assertEqual(check_includes.main(['check_includes.py', self.tree({})]), 0)


if __name__ == '__main__':
    unittest.main()
