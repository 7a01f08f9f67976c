"""The browsers' harness says why a browser did not start: Chromium's own reason, or a name that does not resolve,
rather than its driver's "Chrome instance exited"."""
import os
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402

SANDBOX_LINE = ("[0105/000000.000000:FATAL:zygote_host_impl_linux.cc(127)] No usable sandbox! Update your kernel "
                "or see the documentation of the SUID sandbox.")


class ChromiumFailureTest(unittest.TestCase):
    def test_chromiums_own_reason_is_said(self):
        log = "[1.0][INFO]: Launching chrome\n" + SANDBOX_LINE + "\n[2.0][INFO]: Done\n"
        reason = browsers.chromium_failure(RuntimeError("session not created: Chrome instance exited.\n#0 0x5"), log,
                                           True)
        self.assertIn("No usable sandbox!", reason)
        self.assertIn("Chrome instance exited", reason)
        self.assertNotIn("#0", reason)

    def test_a_localhost_that_does_not_resolve_is_said(self):
        reason = browsers.chromium_failure(RuntimeError("Can not connect to the Service /usr/bin/chromedriver"), "",
                                           False)
        self.assertIn("localhost does not resolve", reason)

    def test_the_drivers_error_alone_where_nothing_else_is_known(self):
        self.assertEqual(browsers.chromium_failure(RuntimeError("it broke\nmore"), "[1.0][INFO]: Launching\n", True),
                         "it broke")

    def test_a_chromium_that_ends_at_once_is_named_by_its_own_line(self):
        """A stand-in for Chromium that says what a Chromium with no usable sandbox says, and ends."""
        with tempfile.TemporaryDirectory() as folder:
            fake = os.path.join(folder, "chromium")
            with open(fake, "w") as f:
                f.write(f"#!/bin/sh\necho '{SANDBOX_LINE}' >&2\nexit 1\n")
            os.chmod(fake, stat.S_IRWXU)
            with self.assertRaises(RuntimeError) as raised:
                browsers.Chromium(binary=fake)
            self.assertIn("No usable sandbox!", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
