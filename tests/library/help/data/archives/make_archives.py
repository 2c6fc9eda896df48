#!/usr/bin/env python3
"""Writes the archives the unpacking tests read. Run from this folder; needs Debian's zip tool.

Plain archives come from the zip tool itself (stored, deflated, one holding a symbolic link);
the hostile ones are crafted here entry by entry."""
import os
import shutil
import stat
import subprocess
import tempfile
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
FIXED_DATE = (2021, 3, 4, 5, 6, 8)


def zip_tool(name, options, build):
    with tempfile.TemporaryDirectory() as work:
        build(work)
        target = os.path.join(here, name)
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["zip", "-q", "-X", "-r", *options, target, "."], cwd=work, check=True)


def subtitle_tree(work):
    os.makedirs(os.path.join(work, "Movie/Extras"))
    with open(os.path.join(work, "Movie/Movie.srt"), "w") as f:
        f.write("1\n00:00:01,000 --> 00:00:02,000\nHello\n\n" * 20)
    with open(os.path.join(work, "Movie/Extras/notes.txt"), "w") as f:
        f.write("notes\n")
    os.chmod(os.path.join(work, "Movie/Movie.srt"), 0o4755)  # set-id and executable bits to drop
    os.utime(os.path.join(work, "Movie/Movie.srt"), (1600000000, 1600000000))


def with_link(work):
    subtitle_tree(work)
    os.symlink("/etc/passwd", os.path.join(work, "Movie/passwd"))


def crafted(name, entries):
    """entries: (name, data, unix mode or None, flag bits)."""
    with zipfile.ZipFile(os.path.join(here, name), "w", zipfile.ZIP_DEFLATED) as archive:
        for entry_name, data, mode, flags in entries:
            info = zipfile.ZipInfo(entry_name, FIXED_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            if mode is not None:
                info.external_attr = mode << 16
                info.create_system = 3
            info.flag_bits |= flags
            archive.writestr(info, data)


def set_encrypted_flag(name):
    """zipfile clears the flag bits it is given: bit 0 (encrypted) is set in both headers here."""
    path = os.path.join(here, name)
    with open(path, "rb") as f:
        data = bytearray(f.read())
    for signature, flag_offset in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        at = data.find(signature)
        data[at + flag_offset] |= 0x01
    with open(path, "wb") as f:
        f.write(data)


def patch(name, old, new):
    path = os.path.join(here, name)
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data.replace(old, new))


zip_tool("stored.zip", ["-0"], subtitle_tree)
zip_tool("deflated.zip", ["-9"], subtitle_tree)
zip_tool("with-link.zip", ["-9", "-y"], with_link)

regular = stat.S_IFREG | 0o644
for name, entry in {
    "absolute.zip": "/tmp/quorvanta-escaped.txt",
    "parent.zip": "../quorvanta-escaped.txt",
    "nested-parent.zip": "sub/../../quorvanta-escaped.txt",
    "backslash.zip": "..\\quorvanta-escaped.txt",
    "drive.zip": "C:quorvanta-escaped.txt",
    "dot.zip": "./a.txt",
}.items():
    crafted(name, [("ok.txt", b"fine", regular, 0), (entry, b"escaped", regular, 0)])
crafted("link-entry.zip", [("link", b"/etc", stat.S_IFLNK | 0o777, 0), ("link/passwd", b"x", regular, 0)])
crafted("fifo.zip", [("pipe", b"", stat.S_IFIFO | 0o644, 0)])
crafted("device.zip", [("disk", b"", stat.S_IFBLK | 0o644, 0)])
crafted("encrypted.zip", [("secret.txt", b"not really encrypted", regular, 0)])
set_encrypted_flag("encrypted.zip")
crafted("repeated.zip", [("a.txt", b"first", regular, 0), ("a.txt", b"second", regular, 0)])
crafted("repeated-folder.zip", [("a/", b"", stat.S_IFDIR | 0o755, 0), ("a", b"file", regular, 0)])
# The name "nul?x.txt" with its fourth byte made a NUL in both headers.
crafted("nul.zip", [("nul?x.txt", b"data", regular, 0)])
patch("nul.zip", b"nul?x.txt", b"nul\0x.txt")
crafted("many.zip", [("f%03d.txt" % i, b"x", regular, 0) for i in range(20)])
# Two MiB of zeros whose headers claim one KiB: a bomb caught on the bytes really inflated.
crafted("bomb.zip", [("zeros.bin", bytes(2 * 1024 * 1024), regular, 0)])
with open(os.path.join(here, "bomb.zip"), "rb") as f:
    data = bytearray(f.read())
size = (2 * 1024 * 1024).to_bytes(4, "little")
claimed = (1024).to_bytes(4, "little")
data = data.replace(size, claimed)
with open(os.path.join(here, "bomb.zip"), "wb") as f:
    f.write(data)
crafted("truthful-big.zip", [("zeros.bin", bytes(2 * 1024 * 1024), regular, 0)])
with open(os.path.join(here, "not-a-zip.zip"), "wb") as f:
    f.write(b"PK\x03\x04 this is no archive at all")
with open(os.path.join(here, "subtitle.rar"), "wb") as f:
    f.write(b"Rar!\x1a\x07\x00" + bytes(64))
with open(os.path.join(here, "plain.srt"), "w") as f:
    f.write("1\n00:00:01,000 --> 00:00:02,000\nPlain\n")
