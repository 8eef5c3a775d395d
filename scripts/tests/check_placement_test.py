"""Plants unplaced, wrongly listed and differently created component classes in a small tree and
sees the placement check tell each."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import check_placement  # noqa: E402

BASE = {
    'engine/core/Component.h': 'namespace engine {\nclass Component : public Object {\n public:\n};\n}\n',
    'engine/ui/Text.h': 'namespace engine::ui {\nclass Text final : public engine::Component {};\n}\n',
    # A singleton base template between the engine's base and a manager.
    'src/foundation/Singleton.h': 'template <class T>\nclass Singleton : public engine::Component {};\n',
    'src/session/GameData.h': 'class GameData final : public Singleton<GameData> {};\n',
    'src/stats/Stats.h': ('class CharacterStats : public engine::Component {};\n'
                          'class PlayerStats\n    : public CharacterStats,\n      public Other<int, float> {};\n'
                          'struct NotAComponent : public Other<int, float> {};\n'),
    'src/session/Scenes.cpp': ('template <class T>\nT& AddManager(const char* name) {\n'
                               '  return Create(name).AddComponent<T>();\n}\n'
                               'template <class T>\nT& AddLevelManager(const char* name) {\n'
                               '  T& m = AddManager<T>(name);\n  return m;\n}\n'
                               'void Build() {\n  AddLevelManager<GameData>("GameData");\n'
                               '  o.AddComponent<PlayerStats>();\n}\n'),
    'scripts/placement_allow.txt': ('# reasons\nSingleton: base class only derived from\n'
                                    'CharacterStats: base class only derived from\n'),
}


class PlacementCheck(unittest.TestCase):
    def tree(self, files, dump=None):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for rel, text in {**BASE, **files}.items():
            if text is None:
                continue
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        scenes = None
        if dump is not None:
            scenes = os.path.join(root, 'scenes.txt')
            with open(scenes, 'w') as f:
                f.write(''.join(t + '\n' for t in dump))
        return root, scenes

    def run_check(self, files, dump=None):
        root, scenes = self.tree(files, dump)
        return check_placement.check(root, os.path.join(root, 'scripts/placement_allow.txt'), scenes)

    def test_the_fixture_tree_holds_and_counts_only_the_classes_of_src(self):
        components, placed, faults = self.run_check({})
        self.assertEqual(faults, [])
        self.assertEqual(sorted(components), ['CharacterStats', 'GameData', 'PlayerStats', 'Singleton'])
        self.assertEqual(sorted(placed), ['GameData', 'PlayerStats'])

    def test_what_counts_as_placed(self):
        new = 'src/world/Shrine.h'
        shrine = 'class Shrine : public PlayerStats {};\n'
        cases = {
            'nothing creates it': ({new: shrine}, None, False),
            'only a test creates it': ({new: shrine, 'src/world/tests/ShrineTest.cpp': 'o.AddComponent<Shrine>();\n'},
                                       None, False),
            'a comment names it': ({new: shrine, 'src/world/Shrine.cpp': '// o.AddComponent<Shrine>();\n'},
                                   None, False),
            'a look-up is no creation': ({new: shrine, 'src/world/Shrine.cpp': 'o.GetComponent<Shrine>();\n'},
                                         None, False),
            'code adds it': ({new: shrine, 'src/world/Shrine.cpp': 'o.template AddComponent< world::Shrine >();\n'},
                             None, True),
            'a two-deep helper adds it': ({new: shrine, 'src/world/Shrine.cpp': 'AddLevelManager<Shrine>("s");\n'},
                                          None, True),
            'a table of creation by name holds the helper': (
                {new: shrine, 'src/world/Shrine.cpp': ('template <class Kind>\nvoid Place(Obj& o) { o.AddComponent<Kind>(); }\n'
                                                       'const Entry table[] = {{"Shrine", &Place<Shrine>}};\n')},
                None, True),
            'a built scene holds it': ({new: shrine}, ['Shrine'], True),
        }
        for name, (files, dump, expected) in cases.items():
            with self.subTest(name):
                components, placed, faults = self.run_check(files, dump)
                self.assertIn('Shrine', components)
                self.assertEqual('Shrine' in placed, expected)
                self.assertEqual(any('Shrine is a component class that no scene' in f for f in faults), not expected)

    def test_the_allow_list_only_shrinks_honestly(self):
        allow = 'scripts/placement_allow.txt'
        listed = BASE[allow]
        cases = {
            'a listed class is placed now': (listed + 'PlayerStats: waiting for the assembly (world)\n',
                                             'PlayerStats is placed now'),
            'a listed name is no component class': (listed + 'NotAComponent: a developer-build tool\n',
                                                    'NotAComponent is no component class'),
            'an entry without a reason': (listed + 'Shrine\n', 'Shrine has no reason'),
            'a base class nothing derives from': (listed + 'Shrine: base class only derived from\n',
                                                  'no class derives from it'),
            'a base class left off the list': ('Singleton: base class only derived from\n',
                                               'CharacterStats is a component class that no scene'),
        }
        for name, (text, fault) in cases.items():
            with self.subTest(name):
                _, _, faults = self.run_check({allow: text, 'src/world/Shrine.h': 'class Shrine : public PlayerStats {};\n'})
                self.assertTrue(any(fault in f for f in faults), faults)

    def test_an_unplaced_class_on_the_list_passes(self):
        allow = BASE['scripts/placement_allow.txt'] + 'Shrine: waiting for the assembly (world)\n'
        _, _, faults = self.run_check({'scripts/placement_allow.txt': allow,
                                       'src/world/Shrine.h': 'class Shrine : public PlayerStats {};\n'})
        self.assertEqual(faults, [])


if __name__ == '__main__':
    unittest.main()
