"""Plants concrete-class casts in a small tree and sees the class cast check catch them."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import check_class_casts  # noqa: E402
from check_includes_test import make_tree  # noqa: E402


class ClassCastCheck(unittest.TestCase):
    def tree(self, files):
        return make_tree({
            'src/characters/CustomCharacter.h': 'class CustomCharacter : public engine::Component {\n};\n',
            'src/characters/PlayerCharacter.h': 'class PlayerCharacter : public CustomCharacter {\n};\n',
            'src/combat/WardenCharacter.h': 'class WardenCharacter final : public PlayerCharacter {\n};\n',
            'src/combat/WardenCharacter.cpp': 'auto* w = dynamic_cast<WardenCharacter*>(c);\n',
            'src/items/CustomWeapon.h': 'class CustomWeapon : public CustomItem {\n};\n',
        }, files)

    def test_casts_in_the_own_files_to_item_kinds_and_in_tests_pass(self):
        root = self.tree({
            'src/combat/Action.cpp': 'auto* w = dynamic_cast<const CustomWeapon*>(item);\n'
                                     'auto* c = dynamic_cast<CustomCharacter*>(component);\n',
            'src/combat/tests/ActionTest.cpp': 'auto* w = dynamic_cast<WardenCharacter*>(c);\n',
            'src/combat/Comment.cpp': '// dynamic_cast<WardenCharacter*>(c) is what the hook replaced\n',
        })
        self.assertEqual(check_class_casts.check(root), [])

    def test_planted_casts_are_caught(self):
        cases = {
            'a hero class in shared combat code': (
                {'src/combat/Action.cpp': '\nif (auto* w = dynamic_cast<WardenCharacter*>(c)) {}\n'},
                'src/combat/Action.cpp:2: dynamic_cast to WardenCharacter'),
            'a const hero across lines in the base': (
                {'src/characters/Model.cpp': 'auto* h = dynamic_cast<\n    const PlayerCharacter *>(c);\n'},
                'src/characters/Model.cpp:1: dynamic_cast to PlayerCharacter'),
            'a hero class in any other folder of the game': (
                {'src/player/Hud.cpp': 'auto* w = dynamic_cast<WardenCharacter*>(c);\n'},
                'src/player/Hud.cpp:1: dynamic_cast to WardenCharacter'),
            'a class derived in another folder, cast in stats': (
                {'src/enemies/EnemyStats.h': 'class EnemyStats : public CharacterStats {\n};\n',
                 'src/stats/CharacterStats.h': 'class CharacterStats : public RPGStatCollection {\n};\n',
                 'src/stats/Vital.cpp': 'auto* s = dynamic_cast<EnemyStats*>(stats);\n'},
                'src/stats/Vital.cpp:1: dynamic_cast to EnemyStats'),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                problems = check_class_casts.check(self.tree(files))
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(expected), problems[0])


if __name__ == '__main__':
    unittest.main()
