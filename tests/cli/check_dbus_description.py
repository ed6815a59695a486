"""Compares the interfaces a running program introspects as with their
description: members, argument types and directions, and the names of the
arguments a caller passes (in) or receives in a signal.
   check_dbus_description.py DESCRIPTION.xml LIVE.xml (several documents)"""
import re
import sys
import xml.etree.ElementTree as ET

PREFIX = "org.harrierdriver."


def interfaces(text):
    found = {}
    for document in re.split(r"(?=<!DOCTYPE)", text):
        document = re.sub(r"<!DOCTYPE[^>]*>", "", document).strip()
        if not document:
            continue
        for interface in ET.fromstring(document).iter("interface"):
            name = interface.get("name")
            if not name.startswith(PREFIX):
                continue
            members = set()
            for member in interface:
                if member.tag == "annotation":
                    continue
                if member.tag == "property":
                    members.add(("property", member.get("name"), member.get("type"), member.get("access")))
                    continue
                args = tuple((a.get("direction", "in" if member.tag == "method" else "out"), a.get("type"),
                              a.get("name") if member.tag == "signal" or a.get("direction", "in") == "in" else "")
                             for a in member.findall("arg"))
                # Qt lists a method's answer first; what counts is the order within each direction.
                ins = tuple(a for a in args if a[0] == "in")
                outs = tuple(a for a in args if a[0] == "out")
                members.add((member.tag, member.get("name"), ins, outs))
            found[name] = members
    return found


def main(described_path, live_path):
    described = interfaces(open(described_path).read())
    live = interfaces(open(live_path).read())
    same = True
    for name in sorted(set(described) | set(live)):
        missing = described.get(name, set()) - live.get(name, set())
        extra = live.get(name, set()) - described.get(name, set())
        for member in sorted(missing, key=str):
            print("described, not on the bus: %s %s" % (name, member))
        for member in sorted(extra, key=str):
            print("on the bus, not described: %s %s" % (name, member))
        same = same and not missing and not extra
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
