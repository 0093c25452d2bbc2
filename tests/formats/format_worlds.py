"""Worlds for the format tests, written into a folder: one of every kind of
finding, non-ASCII text before faulty attributes (so byte, code point and
UTF-16 columns differ), and hostile text: control characters and invalid
UTF-8 in faulty attributes and in file names."""
import os

HEADER = "<?xml ?>\r<kestrane-map title='%s' from='%s' to='%s'>\r"

SPACE = (b"<?xml ?>\r<kestrane-map title='Sol Space'>\r<location num='42'>\r"
         b"<name>High Orbit</name>\r</location>\r</kestrane-map>\r")

# One of every kind of finding but ZV301 (the space map's launch and orbit).
MIRE = "\r\n".join([
    "<?xml ?>",
    "<kestrane-map title='Mire' from='9' to='Sol.Sol Space.42'>",
    "</name>",
    "</desc>",
    "  </location>  ",
    "<location num='1'>",
    "<name>Jetty \u00e9\U0001F600</name>",
    "<exits n='2' e='8'/>",
    "</location>",
    "<location num='2'>",
    "<name>Path</name>",
    "<exits s='1' w='1'/>",
    "</location>",
    "stray text",
    "<events enter='x'/>",
    "<exits up='1'/>",
    "n='1' search='y'",
    "</kestrane-map>",
]).encode()

# Title and orbit rules, with non-ASCII text before the faulty attributes.
SHORT = ("<?xml ?>\r<kestrane-map title='\u00e9b' from='1' to='sol.\U0001F600Space.7'>\r"
         "<location num='1'>\r<name>H\u00fct</name>\r<exits \u00fc='1' nw='1' up='5'/>\r"
         "</location>\r</kestrane-map>\r").encode()

NO_HEADER = b"just words\rand more\r"

# Control characters and invalid UTF-8 in the faulty attribute values.
HOSTILE = (b"<?xml ?>\r<kestrane-map title='H\x1b]0;pwned\x07' from='\x01\x7f' "
           b"to='Sol.Sol Space.4\xff2'>\r<location num='1\x1b[2J'>\r<name>X</name>\r"
           b"<exits n='\x1b[8m9\xc3' s='\n      No errors in these files'/>\r</location>\r"
           b"</kestrane-map>\r")

# ZV201 and ZV301: the space map's title and its launch location; ZV306 and
# ZV307 in the maps orbiting it.
SPACE_WITH_LAUNCH = (b"<?xml ?>\r<kestrane-map title='Tarn space' from='12'>\r"
                     b"<location num='12'>\r<name>High Orbit</name>\r</location>\r"
                     b"</kestrane-map>\r")


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(os.fsencode(folder), name), "wb") as f:
        f.write(data)


def make_worlds(root):
    """Writes the worlds under root; returns their folder names, relative."""
    write(os.path.join(root, "maps"), b"space.loc", SPACE)
    write(os.path.join(root, "maps"), b"mire.loc", MIRE)
    write(os.path.join(root, "maps"), b"short.loc", SHORT)
    write(os.path.join(root, "maps"), b"no header.loc", NO_HEADER)
    hostile = os.path.join(root, "odd names")
    write(hostile, b"space.loc", SPACE)
    write(hostile, b"caf\xc3\xa9 %20,:.loc", HOSTILE)
    write(hostile, b"esc\x1b[2Jnl\nbad\xff.loc", HOSTILE)
    write(os.path.join(root, "tarn"), b"space.loc", SPACE_WITH_LAUNCH)
    for name, orbit in ((b"case.loc", b"tarn.Tarn space.12"), (b"form.loc", b"Tarn.Sol Space.12")):
        write(os.path.join(root, "tarn"), name,
              b"<?xml ?>\r<kestrane-map title='Bogmire' from='1' to='" + orbit +
              b"'>\r<location num='1'>\r<name>Jetty</name>\r</location>\r</kestrane-map>\r")
    return ["maps", "odd names", "tarn"]
