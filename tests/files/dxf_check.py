"""Loads a DXF file with ezdxf, audits it and prints its LINE entities.

Usage: dxf_check.py FILE. Prints one line per LINE entity ("x0 y0 z0 x1 y1
z1"); exits 1 with the audit's errors when the file does not load cleanly.
"""
import sys

import ezdxf


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except (IOError, ezdxf.DXFError) as error:
        print("cannot read: %s" % error, file=sys.stderr)
        return 1
    auditor = doc.audit()
    for fix in auditor.fixes:
        print("fixed: %s" % fix.message, file=sys.stderr)
    if auditor.has_errors:
        for error in auditor.errors:
            print("error: %s" % error.message, file=sys.stderr)
        return 1
    for line in doc.modelspace().query("LINE"):
        start, end = line.dxf.start, line.dxf.end
        print("%r %r %r %r %r %r" % (start.x, start.y, start.z, end.x, end.y, end.z))
    return 0


if __name__ == "__main__":
    sys.exit(main())
