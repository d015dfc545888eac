"""scripts/check_layers.py on small trees: each public header is ranked in
its layer, and an include that points up the layers, sideways, or from a
public header to a layer's own header is refused."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_layers.py"


def check(files):
    """Runs the check on a tree of {path: text}; returns its exit status and output."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            target = pathlib.Path(root) / path
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text, encoding="utf-8")
        done = subprocess.run(
            [sys.executable, SCRIPT, root], capture_output=True, text=True, check=False
        )
        return done.returncode, done.stdout


# The headers of a tree that passes: each layer includes its own layer's
# public headers and those below.
GOOD = {
    "include/vapomatic/constants.hpp": "#pragma once\n",
    "include/vapomatic/thermodynamics.hpp": "#pragma once\n",
    "include/vapomatic/functions.hpp": '#include "vapomatic/thermodynamics.hpp"\n',
    "include/vapomatic/state.hpp": "#include <optional>\n",
    "include/vapomatic/vapomatic.hpp": '#include "vapomatic/functions.hpp"\n'
    '#include "vapomatic/state.hpp"\n',
    "engine/properties.cpp": '#include "vapomatic/thermodynamics.hpp"\n'
    '#include "vapomatic/constants.hpp"\n#include "engine/region1.hpp"\n',
    "transport/viscosity.cpp": '#include "vapomatic/functions.hpp"\n#include "engine/region1.hpp"\n',
    "state/state.cpp": '#include "vapomatic/vapomatic.hpp"\n',
    "tools/main.cpp": '#include "vapomatic/version.hpp"\n#include "app/units.hpp"\n',
}


class CheckLayers(unittest.TestCase):
    def test_includes_that_point_down_pass(self):
        status, output = check(GOOD)
        self.assertEqual(status, 0, output)
        self.assertIn("point down only", output)

    def test_includes_that_point_the_wrong_way_fail(self):
        cases = [
            # A lower layer's source, a header of a higher layer.
            ("engine/properties.cpp", '#include "vapomatic/vapomatic.hpp"\n',
             "engine/ includes vapomatic/vapomatic.hpp, a header of the higher layer state/"),
            ("transport/viscosity.cpp", '#include "vapomatic/state.hpp"\n',
             "transport/ includes vapomatic/state.hpp, a header of the higher layer state/"),
            # A public header above its own layer, or into a layer's own files.
            ("include/vapomatic/functions.hpp", '#include "vapomatic/state.hpp"\n',
             "vapomatic/functions.hpp includes vapomatic/state.hpp, a header of the higher"),
            ("include/vapomatic/state.hpp", '#include "state/errors.hpp"\n',
             "the public header includes state/errors.hpp, a layer's own header"),
            # Headers that no layer holds.
            ("include/vapomatic/stray.hpp", "#pragma once\n",
             "include/vapomatic/stray.hpp: a public header without a layer"),
            ("state/state.cpp", '#include "vapomatic/nothing.hpp"\n',
             "vapomatic/nothing.hpp is no public header known"),
            # The layers' own headers, up and sideways, as before.
            ("engine/region1.cpp", '#include "state/errors.hpp"\n',
             "engine/ includes state/errors.hpp, from the higher layer state/"),
            ("tools/main.cpp", '#include "chart/scene.hpp"\n',
             "tools/ includes chart/scene.hpp, from its sibling chart/"),
        ]
        for path, text, message in cases:
            with self.subTest(path=path, text=text):
                status, output = check({**GOOD, path: text})
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)


if __name__ == "__main__":
    unittest.main()
