"""Prints the site-packages directory for a package installed under a prefix.

Relative to the prefix when it lies below it. A virtual environment gets its
own site-packages; a prefix that holds the interpreter's default directory
(Debian's /usr/local/lib/python3.X/dist-packages) gets that one; Debian's
/usr gets /usr/lib/python3/dist-packages; any other prefix gets
PREFIX/lib/python3.X/site-packages, to be put on PYTHONPATH.
"""

import os
import sys
import sysconfig


def platlib(scheme, prefix):
    return sysconfig.get_path("platlib", scheme, vars={"base": prefix, "platbase": prefix})


def site_packages(prefix):
    schemes = sysconfig.get_scheme_names()
    if os.path.exists(os.path.join(prefix, "pyvenv.cfg")):
        return platlib("venv" if "venv" in schemes else "posix_prefix", prefix)
    if prefix == "/usr" and "deb_system" in schemes:
        return platlib("deb_system", prefix)
    default = sysconfig.get_path("platlib")
    if os.path.commonpath([default, prefix]) == prefix:
        return default
    return platlib("posix_prefix", prefix)


def main():
    prefix = os.path.abspath(sys.argv[1])
    path = site_packages(prefix)
    if os.path.commonpath([path, prefix]) == prefix:
        path = os.path.relpath(path, prefix)
    print(path)


if __name__ == "__main__":
    main()
