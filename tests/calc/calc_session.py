"""A headless LibreOffice Calc with the extension installed, in a throw-away
user profile, driven through python3-uno.

    with CalcSession(soffice, oxt) as calc:
        document = calc.load(path)
        document.calculateAll()

The profile lives in a temporary folder that is removed afterwards. unopkg
refuses to install into a user profile as root, so as root both unopkg and
soffice run as the user nobody (the folder is handed to it); the test talks
to soffice over a local socket, which works across users.
"""
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import time

import uno  # python3-uno
from com.sun.star.beans import PropertyValue


def _free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _property(name, value):
    item = PropertyValue()
    item.Name = name
    item.Value = value
    return item


class CalcSession:
    def __init__(self, soffice, oxt):
        self.soffice = pathlib.Path(soffice)
        self.unopkg_path = self.soffice.parent / "unopkg"
        self.oxt = pathlib.Path(oxt)

    def _as_user(self, command):
        if os.geteuid() != 0:
            return command
        return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]

    def _run(self, command, timeout=120):
        result = subprocess.run(self._as_user(command), env=self.env, capture_output=True,
                                text=True, timeout=timeout, check=False)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(map(str, command))} failed ({result.returncode}):\n"
                               f"{result.stdout}{result.stderr}")
        return result

    def __enter__(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="vapomatic-calc-"))
        self.profile = f"-env:UserInstallation=file://{self.folder}/profile"
        self.env = dict(os.environ, HOME=str(self.folder), SAL_USE_VCLPLUGIN="svp")
        self.env.pop("DISPLAY", None)
        oxt = self.folder / self.oxt.name
        shutil.copyfile(self.oxt, oxt)
        if os.geteuid() == 0:
            shutil.chown(self.folder, "nobody", "nogroup")
            shutil.chown(oxt, "nobody", "nogroup")
        headless = [self.profile, "--headless", "--invisible", "--norestore", "--nologo",
                    "--nodefault", "--nolockcheck"]
        # A profile's first start resets its extensions: start it once first.
        self._run([self.soffice, *headless, "--terminate_after_init"])
        self._run([self.unopkg_path, "add", self.profile, oxt])
        port = _free_port()
        accept = f"socket,host=127.0.0.1,port={port};urp;StarOffice.ComponentContext"
        self.process = subprocess.Popen(
            self._as_user([self.soffice, *headless, f"--accept={accept}"]), env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + 60
        while True:
            try:
                self.context = resolver.resolve(
                    f"uno:socket,host=127.0.0.1,port={port};urp;StarOffice.ComponentContext")
                break
            except Exception:  # NoConnectException until soffice listens
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self.__exit__(None, None, None)
                    raise RuntimeError("soffice did not start listening")
                time.sleep(0.1)
        self.desktop = self.context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", self.context)
        return self

    def load(self, path):
        """Opens a document hidden; a copy in the session's folder, which
        soffice (perhaps another user) can read."""
        copy = self.folder / pathlib.Path(path).name
        if pathlib.Path(path).resolve() != copy.resolve():
            shutil.copyfile(path, copy)
        if os.geteuid() == 0:
            shutil.chown(copy, "nobody", "nogroup")
        return self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(str(copy)), "_blank", 0,
                                                 (_property("Hidden", True),))

    def stop(self):
        """Ends soffice; the profile stays until the session ends."""
        try:
            if getattr(self, "desktop", None) is not None:
                self.desktop.terminate()
        except Exception:  # the bridge goes down with soffice
            pass
        self.desktop = None
        process = getattr(self, "process", None)
        if process is not None:
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.process = None

    def unopkg(self, *arguments):
        """Runs unopkg on the profile (soffice stopped); its standard output."""
        return self._run([self.unopkg_path, *arguments, self.profile]).stdout

    def __exit__(self, *exception):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)
        return False
