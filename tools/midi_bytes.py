"""Bytes of Standard MIDI Files for the tools that write example and benchmark files."""


def vlq(value):
    """A variable-length number: seven bits a byte, the high bit set on all but the last."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)
