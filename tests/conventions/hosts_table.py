"""platform/hosts.txt, the table of hosts and shared folders, for the checks.

read(root) answers (hosts, shared): hosts maps each host folder to the shared
folders it links, in the table's order; shared maps each shared folder to the
hosts that link it. load(root) answers the same and a fault line for each
folder of platform/ that the table does not name, or None and the table's
fault.
"""
import os

TABLE = "platform/hosts.txt"


class TableError(Exception):
    pass


def read(root):
    hosts, shared = {}, {}
    with open(os.path.join(root, TABLE), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            where = "%s:%d" % (TABLE, number)
            if words[0] == "host" and len(words) >= 3:
                hosts[words[1]] = words[3:]
            elif words[0] == "shared" and len(words) == 2:
                shared[words[1]] = []
            else:
                raise TableError("%s: neither 'host FOLDER PROGRAM SHARED...' nor 'shared FOLDER'" % where)
    for host, links in hosts.items():
        for folder in links:
            if folder not in shared:
                raise TableError("%s: host %s links %s, which is no shared folder of the table" % (TABLE, host, folder))
            shared[folder].append(host)
    return hosts, shared


def load(root):
    try:
        hosts, shared = read(root)
    except (OSError, TableError) as e:
        return None, None, [str(e)]
    base = os.path.join(root, "platform")
    unlisted = sorted(name for name in os.listdir(base)
                      if os.path.isdir(os.path.join(base, name)) and name not in hosts and name not in shared)
    return hosts, shared, ["platform/%s/: is in no line of %s" % (name, TABLE) for name in unlisted]
